#pragma once

#include "app/Window.h"
#include "view/GLWidget.h"

#include <QByteArray>
#include <QComboBox>
#include <QStringList>
#include <QTest>
#include <memory>

// Data files the panel tests load, and a shown main window whose view runs its frames.
namespace PanelFixture {

// region (string), short (string), x, y, size (float), share (percent): two records.
inline const QByteArray regions = "region;short;x;y;size;share\n"
                                  "string;string;float;float;float;percent\n"
                                  "North;N;0.2;0.3;12.5;40\n"
                                  "South;S;0.5;0.6;800;60\n";

// The texts of a chooser or plane list, in order.
inline QStringList entries(const QComboBox* box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// The main window, shown, with its scene made and frames running; null without OpenGL.
inline std::unique_ptr<Window> makeWindow()
{
    auto window = std::make_unique<Window>();
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        return nullptr;
    GLWidget* view = window->glWidget;
    const bool running =
        QTest::qWaitFor([view] { return view->scene != nullptr && view->frameCount > 0; }, 5000);
    if (!running)
        return nullptr;
    return window;
}

} // namespace PanelFixture
