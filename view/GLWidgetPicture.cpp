#include "view/GLWidget.h"

#include "common/SceneTypes.h"
#include "planes/planeBase.h"
#include "view/PlaneScene.h"

#include <array>

namespace {

// The window shows the framebuffer's colours as they are, whatever its alpha holds.
QImage opaque(const QImage& image)
{
    QImage copy = image;
    switch (copy.format()) {
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
        copy.reinterpretAsFormat(QImage::Format_RGBX8888);
        break;
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        copy.reinterpretAsFormat(QImage::Format_RGB32);
        break;
    default:
        break;
    }
    return copy.convertToFormat(QImage::Format_RGB32);
}

} // namespace

QImage GLWidget::renderPicture()
{
    if (!scene)
        return {};
    // The handles belong to navigating, not to the picture: hidden while it is drawn, and
    // back as they were after.
    const std::vector<planeBase*> planes = scene->allPlanes();
    std::vector<std::array<int, 5>> states;
    states.reserve(planes.size());
    bool anyShown = false;
    for (const planeBase* p : planes) {
        std::array<int, 5> s{};
        for (size_t i = 0; i < s.size(); ++i) {
            s[i] = p->icons[i].state;
            anyShown = anyShown || s[i] != IconState::Hidden;
        }
        states.push_back(s);
    }
    if (anyShown) {
        for (planeBase* p : planes)
            p->hideIcons();
    }
    const QImage picture = opaque(grabFramebuffer());
    if (anyShown) {
        for (size_t k = 0; k < planes.size(); ++k) {
            for (size_t i = 0; i < states[k].size(); ++i)
                planes[k]->icons[i].setState(states[k][i]);
        }
        update();
    }
    return picture;
}
