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
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

int finish(const CommandLineOptions& options)
{
    std::fputs(options.message.toLocal8Bit().constData(), options.exitCode == 0 ? stdout : stderr);
    return options.exitCode;
}

// While the toolkit connects to the window system, its messages about the platform are held
// back: when it cannot connect it ends the program with a fatal message and an abort (and the
// advice to reinstall), where the user should get one line that says what is missing and exit
// code 1. Once connected, the held messages are passed on as they came.
struct HeldMessage
{
    QtMsgType type;
    std::string category;
    QString text;
};
QtMessageHandler passOn = nullptr;
std::vector<HeldMessage> held;

void holdWhileStarting(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg) {
        QString reason = QStringLiteral("the window system could not be started");
        for (const HeldMessage& message : held) {
            if (message.text.contains(QLatin1String("could not connect to display")))
                reason = message.text.trimmed();
        }
        const QByteArray display = qgetenv("DISPLAY");
        if (display.isEmpty() && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            reason = QStringLiteral("no display to open the window on (DISPLAY is not set)");
        std::fprintf(stderr, "plexima: %s; xvfb-run -a plexima FILE runs it on a virtual display\n",
                     reason.toLocal8Bit().constData());
        std::fflush(stderr);
        std::_Exit(1);
    }
    if (context.category && std::strncmp(context.category, "qt.qpa", 6) == 0) {
        held.push_back({type, context.category, text});
        return;
    }
    passOn(type, context, text);
}

void passHeldOn()
{
    qInstallMessageHandler(passOn);
    for (const HeldMessage& message : held) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.c_str());
        passOn(message.type, context, message.text);
    }
    held.clear();
}

// Platforms that start without a window system give the view nothing to draw on, even where
// they can make an OpenGL context (offscreen borrows one from a display when there is one).
bool drawsWindows()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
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
    passOn = qInstallMessageHandler(holdWhileStarting);
    QApplication app(argc, argv);
    passHeldOn();
    // Qt takes the C library's locale from the environment; numbers in data files are read as
    // in the "C" locale whatever the user's is.
    std::setlocale(LC_NUMERIC, "C");

    const CommandLineOptions options = CommandLine::parse(QApplication::arguments());
    if (!options.run)
        return finish(options);

    // A window whose view gets no OpenGL context cannot draw or even be shown safely.
    if (!drawsWindows() || !GLWidget::openGLAvailable()) {
        std::fputs("plexima: no usable OpenGL context on this display; the 3D view needs one\n",
                   stderr);
        return 1;
    }

    Window window;
    // a picture made by a script leaves the user's recent files alone
    window.document->keepsRecent = options.screenshot.isEmpty();
    if (!options.mapSet.isEmpty())
        window.glWidget->mapSetChoice = QFileInfo(options.mapSet).absoluteFilePath();
    window.glWidget->tableChoices = options.choices;
    window.show();
    CommandLineRun run(window, options);
    run.start();
    const int code = app.exec();
    // the shell's prompt starts a line of its own
    Diagnostics::endLine();
    return code;
}
