#include "app/CommandLine.h"
#include "app/CommandLineRun.h"
#include "app/Window.h"
#include "app/WindowDocument.h"
#include "common/Diagnostics.h"
#include "data/DataTable.h"
#include "view/GLWidget.h"

#include <QApplication>
#include <QFileInfo>
#include <clocale>
#include <cstdio>

namespace {

int finish(const CommandLineOptions& options)
{
    std::fputs(options.message.toLocal8Bit().constData(), options.exitCode == 0 ? stdout : stderr);
    return options.exitCode;
}

} // namespace

int main(int argc, char* argv[])
{
    // Help, the version and usage errors are answered before any window system is touched, so
    // they work without a display. The toolkit's own options (-platform and the like) are left
    // out of this first look; the toolkit takes them out itself below.
    {
        const QCoreApplication probe(argc, argv);
        const CommandLineOptions early =
            CommandLine::parse(CommandLine::withoutToolkitOptions(QCoreApplication::arguments()));
        if (!early.run)
            return finish(early);
    }

    GLWidget::setDefaultSurfaceFormat();
    QApplication app(argc, argv);
    // Qt takes the C library's locale from the environment; numbers in data files are read as
    // in the "C" locale whatever the user's is.
    std::setlocale(LC_NUMERIC, "C");

    const CommandLineOptions options = CommandLine::parse(QApplication::arguments());
    if (!options.run)
        return finish(options);

    // A window whose view gets no OpenGL context cannot draw or even be shown safely.
    if (!GLWidget::openGLAvailable()) {
        std::fputs("plexima: no usable OpenGL context on this display; the 3D view needs one\n",
                   stderr);
        return 1;
    }

    Window window;
    // a picture made by a script leaves the user's recent files alone
    window.document->keepsRecent = options.screenshot.isEmpty();
    if (!options.mapSet.isEmpty())
        window.glWidget->mapSetChoice = QFileInfo(options.mapSet).absoluteFilePath();
    window.show();
    CommandLineRun run(window, options);
    run.start();
    const int code = app.exec();
    // the shell's prompt starts a line of its own
    Diagnostics::endLine();
    return code;
}
