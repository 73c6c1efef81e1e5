// The links of a still scene as a kept picture. The links are the first thing a frame draws
// after the clear, with depth writes on; the planes then blend over them back to front, tested
// against their depth, and carry their handles in their own pictures. So a frame whose links
// would be drawn exactly as before can copy the colour and depth they left and draw the planes
// over it as usual: the same pixels, without rasterising a curve.
#include "common/OpenGL.h"

#include "view/PlaneScene.h"

#include "planes/planeBase.h"

LinkPictureKey PlaneScene::linkPictureKey()
{
    LinkPictureKey key;
    glGetIntegerv(GL_VIEWPORT, key.viewport.data());
    glGetFloatv(GL_PROJECTION_MATRIX, key.projection.data());
    key.planeSet = planeSet;
    key.poses.reserve(linkRecords.size() * 5);
    for (const LinkRecord& record : linkRecords) {
        const PlanePose pose = record.plane ? record.plane->pose() : PlanePose{};
        key.poses.insert(key.poses.end(), {pose.x, pose.y, pose.z, pose.rotX, pose.rotY});
    }
    findHighlight();
    key.highlightRecord = highlightRecord;
    key.highlightItem = highlightItem;
    key.rowCount = linkRowCount;
    key.moving = planeMoving();
    key.movingBudget = movingLinkBudget;
    return key;
}

void PlaneScene::drawLinksOrKept()
{
    if (!keepLinkPicture || !KeptFrame::possible()) {
        linkPicture.forget();
        drawLinks();
        return;
    }
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    const LinkPictureKey key = linkPictureKey();
    if (linkPicture.restore(key, static_cast<GLuint>(target))) {
        buildLinkChain();
        linksDrawn = linkPicture.links();
        linksThinned = false;
        // the state drawing them leaves behind
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_TEXTURE_2D);
        glLineWidth(1.2f);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        return;
    }
    drawLinks();
    // A moving scene draws other links next frame; a scene without links has nothing to keep.
    if (key.moving || linksDrawn == 0 ||
        !linkPicture.keep(key, static_cast<GLuint>(target), linksDrawn))
        linkPicture.forget();
}
