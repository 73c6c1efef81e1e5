#include "app/Window.h"
#include "data/DataTable.h"
#include "view/GLWidget.h"

#include <QApplication>
#include <QCommandLineParser>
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

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption mapSetOption(
        QStringLiteral("map-set"),
        QApplication::translate("main", "Anchors and pictures for a CSV file without anchors."),
        QStringLiteral("DIR"));
    parser.addOption(mapSetOption);
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QApplication::translate("main", "A data file to open."));
    parser.process(app);

    Window window;
    if (parser.isSet(mapSetOption))
        window.glWidget->table->mapSetChoice =
            QFileInfo(parser.value(mapSetOption)).absoluteFilePath();
    window.show();
    // `plexima FILE` opens FILE as if it had been chosen in the dialog.
    const QStringList files = parser.positionalArguments();
    if (!files.isEmpty())
        window.loadFile(QFileInfo(files.first()).absoluteFilePath());
    return app.exec();
}
