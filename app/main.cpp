#include "app/Window.h"
#include "view/GLWidget.h"

#include <QApplication>
#include <QFileInfo>
#include <QStringList>
#include <clocale>

int main(int argc, char* argv[])
{
    GLWidget::setDefaultSurfaceFormat();
    QApplication app(argc, argv);
    // Qt takes the C library's locale from the environment; numbers in data files are read as
    // in the "C" locale whatever the user's is.
    std::setlocale(LC_NUMERIC, "C");

    Window window;
    window.show();
    // `plexima FILE` opens FILE as if it had been chosen in the dialog.
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() > 1)
        window.loadFile(QFileInfo(arguments.at(1)).absoluteFilePath());
    return app.exec();
}
