#pragma once

#include "data/DataTable.h"
#include "planes/PlaneGeometry.h"

#include <QByteArray>
#include <QString>
#include <QTest>
#include <functional>
#include <vector>

class QWidget;

class DataTable;
class GLWidget;

Q_DECLARE_METATYPE(PlanePose)

namespace TestSupport {

// What every test process fixes before its application object exists: the view's OpenGL
// format, 96 DPI, a user locale that writes decimal commas (so that tests catch number
// parsing that follows the process locale), and settings kept apart from the user's.
void prepareProcess();

// Writes bytes to a new file in a temporary folder that lives until the process ends.
QString writeTempFile(const QString& name, const QByteArray& bytes);
// Writes bytes to the file at `path`, replacing it; false when not all of them were written.
bool writeFile(const QString& path, const QByteArray& bytes);

// Runs `function` and returns what it wrote to standard output.
QByteArray captureStdout(const std::function<void()>& function);

// A table of Float cells, one row per entry, without names or types.
DataTable floatTable(const std::vector<std::vector<float>>& values);

// Every row of a table as its cells, in order.
std::vector<std::vector<DataCell>> rowsOf(const DataTable& table);

// The process's resident memory in kilobytes, from /proc.
long residentKilobytes();

// A shown view with its context made current and its scene created, or null when this machine
// cannot make an OpenGL context (the caller then skips).
GLWidget* makeView(int width = 1024, int height = 768);

// Asks the view for a frame and runs the event loop until it was drawn and the view asks for no
// more (every flight landed, every notification sent); false after `timeoutMs`.
bool settle(GLWidget* view, int timeoutMs = 10000);

// Makes `window` the active window and waits until it is. Test programs that run side by side
// share one virtual display, where another's new window can take the focus back: it asks again
// a few times before giving up.
bool activate(QWidget& window);

} // namespace TestSupport

#define PLEXIMA_TEST_MAIN(TestObject)                                                              \
    int main(int argc, char* argv[])                                                               \
    {                                                                                              \
        TestSupport::prepareProcess();                                                             \
        QApplication app(argc, argv);                                                              \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        TestObject test;                                                                           \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
