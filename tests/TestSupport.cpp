#include "TestSupport.h"

#include "common/Diagnostics.h"

#include "ResidentMemory.h"

#include "data/DataTable.h"
#include "view/GLWidget.h"
#include "view/PlaneScene.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QOpenGLContext>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <clocale>
#include <cstdio>
#include <dlfcn.h>
#include <unistd.h>

namespace TestSupport {

void prepareProcess()
{
#if defined(__SANITIZE_ADDRESS__)
    // Mesa unloads its driver when the last context goes; the leak checker then cannot name
    // the driver's own allocations. Keeping it loaded lets the suppressions match them.
    dlopen("swrast_dri.so", RTLD_NOW | RTLD_NODELETE);
    dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_NODELETE);
#endif
    GLWidget::setDefaultSurfaceFormat();
    // Settings the window keeps (its recent files) go to a test folder under a test
    // organisation, never into the user's own.
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("PleximaTest"));
    // Without a display the tests that need no OpenGL still run, on Qt's offscreen platform.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // One logical pixel per device pixel, unless a run asks for another scale on purpose.
    if (qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR")) {
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
        qputenv("QT_SCALE_FACTOR", "1");
    }
    // A decimal-comma locale where the machine has one; Qt copies it into the C library.
    qputenv("LC_ALL", "de_DE.UTF-8");
    qputenv("LANG", "de_DE.UTF-8");
    std::setlocale(LC_ALL, "de_DE.UTF-8");
}

QString writeTempFile(const QString& name, const QByteArray& bytes)
{
    static QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    file.write(bytes);
    return path;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

QByteArray captureStdout(const std::function<void()>& function)
{
    // what is captured starts a line
    Diagnostics::endLine();
    char path[] = "/tmp/plexima-stdout-XXXXXX";
    const int fd = mkstemp(path);
    const int saved = dup(STDOUT_FILENO);
    dup2(fd, STDOUT_FILENO);
    function();
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    QFile file(QString::fromLocal8Bit(path));
    QByteArray text;
    if (file.open(QIODevice::ReadOnly))
        text = file.readAll();
    close(fd);
    unlink(path);
    return text;
}

std::vector<std::vector<DataCell>> rowsOf(const DataTable& table)
{
    std::vector<std::vector<DataCell>> rows;
    for (int r = 0; r < table.getRowCount(); ++r)
        rows.push_back(table.getRow(r));
    return rows;
}

DataTable floatTable(const std::vector<std::vector<float>>& values)
{
    DataTable table;
    std::vector<std::vector<DataCell>> records;
    for (const auto& row : values) {
        std::vector<DataCell> cells;
        for (float v : row)
            cells.push_back({v, QString(), ColumnType::Float});
        records.push_back(cells);
    }
    table.setContent(table.columnNames, table.columnTypes, std::move(records));
    return table;
}

long residentKilobytes()
{
    return ResidentMemory::kiB();
}

GLWidget* makeView(int width, int height)
{
    auto* view = new GLWidget;
    view->resize(width, height);
    view->show();
    if (!QTest::qWaitForWindowExposed(view) || !view->context() || !view->context()->isValid()) {
        delete view;
        return nullptr;
    }
    // Wait until the first frames have run, so the scene exists and the size is known.
    const bool running =
        QTest::qWaitFor([view] { return view->scene != nullptr && view->frameCount > 0; }, 5000);
    if (!running) {
        delete view;
        return nullptr;
    }
    view->makeCurrent();
    return view;
}

bool settle(GLWidget* view, int timeoutMs)
{
    const quint64 before = view->frameCount;
    view->requestFrame();
    return QTest::qWaitFor([&] { return view->frameCount > before && view->settled(); }, timeoutMs);
}

bool activate(QWidget& window)
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        window.raise();
        window.activateWindow();
        if (QTest::qWaitForWindowActive(&window, 2000))
            return true;
    }
    return false;
}

} // namespace TestSupport
