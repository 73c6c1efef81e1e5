// Placeholder bodies of the panel; replaced by the load tab and the plane tabs.
#include "app/Window.h"

// The four create methods each make only an empty page without a parent, so it belongs to no
// widget until it is placed in one.
void Window::createLoadTab()
{
    loadPage = new QWidget;
}
void Window::createLandTab()
{
    landPage = new QWidget;
}
void Window::createBarTab()
{
    barPage = new QWidget;
}
void Window::createPieTab()
{
    piePage = new QWidget;
}
// From here down the bodies are empty: a call returns with nothing changed.
void Window::buildPlaneTab(PlaneTabWidgets) {}
void Window::setInputfile() {}
void Window::addLandPlane() {}
void Window::addBarPlane() {}
void Window::addPiePlane() {}
void Window::addPieTitle() {}
void Window::removeLandPlane() {}
void Window::removeBarPlane() {}
void Window::removePiePlane() {}
void Window::removeItem() {}
void Window::removeSelectedPieElement() {}
void Window::animateMap() {}
void Window::animatePie() {}
void Window::animateBar() {}
void Window::setVisibility() {}
