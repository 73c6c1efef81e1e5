#include "app/CommandLine.h"
#include "app/CommandLineRun.h"
#include "app/Window.h"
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
    // Help and the version are answered before any window system is touched, so they work
    // without a display. Usage errors wait for the toolkit, which takes its own options
    // (-platform and the like) out of the arguments first.
    {
        const QCoreApplication probe(argc, argv);
        const CommandLineOptions early = CommandLine::parse(QCoreApplication::arguments());
        if (!early.run && early.exitCode == 0)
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

    Window window;
    if (!options.mapSet.isEmpty())
        window.glWidget->mapSetChoice = QFileInfo(options.mapSet).absoluteFilePath();
    window.show();
    CommandLineRun run(window, options);
    run.start();
    return app.exec();
}
