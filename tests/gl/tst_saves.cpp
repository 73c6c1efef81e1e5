#include "PanelFixture.h"
#include "TestSupport.h"

#include "app/Window.h"
#include "panel/StatusLabel.h"
#include "view/GLWidget.h"
#include "viewfile/ViewFile.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <sys/mount.h>
#include <sys/stat.h>
#include <type_traits>
#include <unistd.h>

using PanelFixture::makeWindow;

namespace {

// A small file system of its own at a folder, mounted for as long as this lives; needs the
// right to mount (root in a test machine), else isMounted() is false.
class SmallMount
{
public:
    SmallMount(const QString& folder, const char* options) : where(QFile::encodeName(folder))
    {
        mounted = ::mount("tmpfs", where.constData(), "tmpfs", 0, options) == 0;
    }
    ~SmallMount()
    {
        if (mounted)
            ::umount2(where.constData(), MNT_DETACH);
    }
    SmallMount(const SmallMount&) = delete;
    SmallMount& operator=(const SmallMount&) = delete;
    bool isMounted() const { return mounted; }
    // Mounted again read-only, with what it holds.
    bool makeReadOnly()
    {
        return ::mount("tmpfs", where.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    QByteArray where;
    bool mounted = false;
};

// Fills a file system until nothing more goes in.
void fill(const QString& folder)
{
    QFile filler(QDir(folder).filePath(QStringLiteral("filler")));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return;
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size()) {
    }
}

// The lines a call wrote on standard output about saving (not the map's count of pictures, nor
// the Control key's "navigate").
QStringList linesOf(const QByteArray& output)
{
    QStringList lines;
    for (const QByteArray& line : output.split('\n'))
        if (line.contains("save") || line.contains("saving"))
            lines << QString::fromLocal8Bit(line);
    return lines;
}

} // namespace

// Every save either writes its file, whole, or says why in one line, in the status line and on
// standard output alike, leaving what was there before as it was.
class SavesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void failures_data();
    void failures();
    void twiceInQuickSuccession();
    void throughTheDialogTwice();

private:
    // The sample with a map plane, in a window whose dialogs answer `path`.
    std::unique_ptr<Window> sceneWindow();
    QString sample;
};

void SavesTest::initTestCase()
{
    sample = QFINDTESTDATA("../examples/usa-states.txt");
    QVERIFY(!sample.isEmpty());
}

std::unique_ptr<Window> SavesTest::sceneWindow()
{
    auto w = makeWindow();
    if (!w)
        return nullptr;
    w->loadFile(sample);
    QTest::mouseClick(w->landAddButton, Qt::LeftButton);
    if (!QTest::qWaitFor([&w] { return w->viewSettled(); }, 20000))
        return nullptr;
    return w;
}

void SavesTest::failures_data()
{
    QTest::addColumn<bool>("picture");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("reason");
    for (const bool picture : {false, true}) {
        const char* kind = picture ? "picture" : "view";
        // the system's reasons come in the user's language; only the program's own is checked
        QTest::addRow("%s: full disk", kind) << picture << "full" << QString();
        QTest::addRow("%s: folder gone", kind) << picture << "vanished" << QString();
        QTest::addRow("%s: read-only target", kind) << picture << "read-only" << QString();
        QTest::addRow("%s: name too long", kind) << picture << "long" << QString();
        QTest::addRow("%s: named pipe", kind) << picture << "pipe"
                                              << "a named pipe";
    }
}

void SavesTest::failures()
{
    QFETCH(bool, picture);
    QFETCH(QString, failure);
    QFETCH(QString, reason);
    auto window = sceneWindow();
    if (!window)
        QSKIP("no OpenGL context on this machine");
    Window& w = *window;

    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString folder = root.filePath(QStringLiteral("target"));
    QVERIFY(QDir().mkpath(folder));
    const QString suffix = picture ? QStringLiteral(".png") : QStringLiteral(".plexima");
    QString target = QDir(folder).filePath(QStringLiteral("saved") + suffix);
    const QByteArray before = "what was there before";

    std::unique_ptr<SmallMount> mount;
    if (failure == QLatin1String("full") || failure == QLatin1String("read-only")) {
        const bool readOnly = failure == QLatin1String("read-only");
        mount = std::make_unique<SmallMount>(folder, "size=64k");
        if (!mount->isMounted()) {
            if (!readOnly || geteuid() == 0)
                QSKIP("mounting a small file system needs root");
            // without root a folder without write permission serves
            QVERIFY(TestSupport::writeFile(target, before));
            QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        } else {
            QVERIFY(TestSupport::writeFile(target, before));
            if (readOnly)
                QVERIFY(mount->makeReadOnly());
            else
                fill(folder);
        }
    } else if (failure == QLatin1String("long")) {
        target = QDir(folder).filePath(QString(300, QLatin1Char('n')) + suffix);
    } else if (failure == QLatin1String("pipe")) {
        QVERIFY(mkfifo(QFile::encodeName(target).constData(), 0600) == 0);
    } else {
        QVERIFY(TestSupport::writeFile(target, before));
    }

    // the folder goes while the dialog is open
    w.chooseSaveFile = [&](const QString&, const QString&, const QString&) {
        if (failure == QLatin1String("vanished"))
            QDir(folder).removeRecursively();
        return target;
    };
    const QByteArray output = TestSupport::captureStdout([&] {
        if (picture)
            w.savePictureAs();
        else
            w.saveViewAs();
    });
    QFile::setPermissions(folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    const QStringList lines = linesOf(output);
    QCOMPARE(lines.size(), 1);
    const QString said = lines.first();
    const QString start = (picture ? QStringLiteral("cannot save the picture ")
                                   : QStringLiteral("cannot save the view ")) +
                          target + QStringLiteral(": ");
    QVERIFY2(said.startsWith(start) && said.size() > start.size() + 3, qPrintable(said));
    QVERIFY2(said.contains(reason), qPrintable(said));
    QCOMPARE(w.statusLabel->text().simplified(), said.simplified());
    // what was there is left as it was, and nothing half-written beside it
    if (failure != QLatin1String("long") && failure != QLatin1String("pipe") &&
        failure != QLatin1String("vanished")) {
        QFile kept(target);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), before);
        QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        left.removeAll(QStringLiteral("filler"));
        QCOMPARE(left, QStringList{QFileInfo(target).fileName()});
    }
}

// Saves one after another, to new files and over the last one, each write its file and say so.
void SavesTest::twiceInQuickSuccession()
{
    auto window = sceneWindow();
    if (!window)
        QSKIP("no OpenGL context on this machine");
    Window& w = *window;
    QTemporaryDir folder;
    QString name;
    w.chooseSaveFile = [&](const QString&, const QString&, const QString&) {
        return folder.filePath(name);
    };
    for (const char* next : {"a", "b", "a", "a.plexima"}) {
        name = QString::fromLatin1(next);
        const QByteArray output = TestSupport::captureStdout([&] { w.saveViewAs(); });
        const QString path = folder.filePath(
            name.endsWith(QLatin1String(".plexima")) ? name : name + QStringLiteral(".plexima"));
        QCOMPARE(linesOf(output), QStringList{QStringLiteral("view saved: ") + path});
        ViewFile view;
        QString reason;
        QVERIFY2(ViewFile::read(path, view, reason), qPrintable(reason));
        QCOMPARE(view.planes.size(), size_t(1));
    }
    for (const char* next : {"p", "p"}) {
        name = QString::fromLatin1(next);
        const QByteArray output = TestSupport::captureStdout([&] { w.savePictureAs(); });
        const QString path = folder.filePath(name + QStringLiteral(".png"));
        QCOMPARE(linesOf(output), QStringList{QStringLiteral("picture saved: ") + path});
        QVERIFY(!QImage(path).isNull());
    }
    // a dialog closed without a name says so too
    w.chooseSaveFile = [](const QString&, const QString&, const QString&) { return QString(); };
    QCOMPARE(linesOf(TestSupport::captureStdout([&] { w.saveViewAs(); })),
             QStringList{QStringLiteral("view not saved: no file was chosen")});
}

// Ctrl+Shift+S and a path chosen in the real dialog, three times: the second and third time
// onto the file the first wrote, which the window asks about (the name with its suffix), the
// answer No saving nothing and saying so, Yes replacing it.
void SavesTest::throughTheDialogTwice()
{
    auto window = sceneWindow();
    if (!window)
        QSKIP("no OpenGL context on this machine");
    Window& w = *window;
    QTemporaryDir folder;
    QStringList answered;
    // Answers the modal windows as they come up: the file dialog with the path, as typing it and
    // Enter would leave it; the question whether to replace with No (its default) or Yes.
    const auto whenShown = [](auto* kind, auto act) {
        auto* poll = new QTimer;
        poll->setInterval(20);
        QObject::connect(poll, &QTimer::timeout, [poll, act] {
            using Modal = std::remove_pointer_t<decltype(kind)>;
            auto* modal = qobject_cast<Modal*>(QApplication::activeModalWidget());
            if (!modal || !modal->isVisible())
                return;
            poll->stop();
            poll->deleteLater();
            act(modal);
        });
        poll->start();
    };
    const auto answer = [&](const QString& path, bool replace) {
        whenShown(static_cast<QFileDialog*>(nullptr), [&, path, replace](QFileDialog* dialog) {
            if (QFileInfo::exists(path + QStringLiteral(".plexima")))
                whenShown(static_cast<QMessageBox*>(nullptr), [&, replace](QMessageBox* question) {
                    answered << question->text();
                    question->button(replace ? QMessageBox::Yes : QMessageBox::No)->click();
                });
            dialog->selectFile(path);
            QMetaObject::invokeMethod(dialog, "accept");
        });
    };
    const QString path = folder.filePath(QStringLiteral("typed"));
    const QString written = path + QStringLiteral(".plexima");
    bool replace = false;
    const auto pressKeys = [&] {
        // the keys go to the window that has the keyboard, as a user's do
        QVERIFY(TestSupport::activate(w));
        answer(path, replace);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w, Qt::Key_S,
                        Qt::ControlModifier | Qt::ShiftModifier);
    };

    QByteArray output = TestSupport::captureStdout(pressKeys);
    QVERIFY2(linesOf(output) == QStringList{QStringLiteral("view saved: ") + written},
             output.constData());
    QVERIFY(QFileInfo(written).isFile());
    const QDateTime first = QFileInfo(written).lastModified();

    // again, onto the same name: the question comes, and Enter keeps the file
    output = TestSupport::captureStdout(pressKeys);
    QCOMPARE(answered.size(), 1);
    QVERIFY2(answered.first().contains(QStringLiteral("already exists")),
             qPrintable(answered.first()));
    QCOMPARE(linesOf(output), QStringList{QStringLiteral("view not saved: no file was chosen")});

    // and Yes replaces it
    replace = true;
    output = TestSupport::captureStdout(pressKeys);
    QCOMPARE(linesOf(output), QStringList{QStringLiteral("view saved: ") + written});
    QVERIFY(QFileInfo(written).lastModified() >= first);
}

PLEXIMA_TEST_MAIN(SavesTest)
#include "tst_saves.moc"
