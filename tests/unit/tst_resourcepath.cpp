/*
 * Checks the order in which a relative resource path is looked up: the working directory, then the
 * program's folder, then the path unchanged. For each data row, init notes the paths, lookup
 * places empty files and resolves, and cleanup restores the process's directory and deletes what
 * lies beside the program.
 */
#include "TestSupport.h"

#include "planes/ResourcePath.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class ResourcePathTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void lookup_data();
    void lookup();

private:
    void place(const QString& root);

    QString savedDirectory;
    QString besideExecutable;
    // The process ID keeps test runs going on at the same time from sharing a folder beside the
    // program.
    const QString relativePath =
        QStringLiteral("resourcepath-test-%1/icon.tga").arg(QCoreApplication::applicationPid());
};

void ResourcePathTest::init()
{
    savedDirectory = QDir::currentPath();
    besideExecutable = QDir(QCoreApplication::applicationDirPath()).filePath(relativePath);
}

void ResourcePathTest::cleanup()
{
    QDir::setCurrent(savedDirectory);
    QFile::remove(besideExecutable);
    // rmdir removes only an empty folder, so the file has to go first.
    QDir(QCoreApplication::applicationDirPath()).rmdir(QFileInfo(relativePath).path());
}

void ResourcePathTest::place(const QString& root)
{
    QDir(root).mkpath(QFileInfo(relativePath).path());
    QFile file(QDir(root).filePath(relativePath));
    QVERIFY(file.open(QIODevice::WriteOnly));
}

void ResourcePathTest::lookup_data()
{
    QTest::addColumn<bool>("inWorkingDirectory");
    QTest::addColumn<bool>("besideProgram");
    QTest::addColumn<bool>("expectBeside");
    QTest::newRow("working directory comes first") << true << true << false;
    QTest::newRow("beside the program") << false << true << true;
    QTest::newRow("nowhere: the path as given") << false << false << false;
}

void ResourcePathTest::lookup()
{
    QFETCH(bool, inWorkingDirectory);
    QFETCH(bool, besideProgram);
    QFETCH(bool, expectBeside);

    QTemporaryDir working;
    QVERIFY(working.isValid());
    // A fresh, empty directory, so a file is found here only if this row places it.
    QVERIFY(QDir::setCurrent(working.path()));
    if (inWorkingDirectory)
        place(working.path());
    if (besideProgram)
        place(QCoreApplication::applicationDirPath());

    const QString found = ResourcePath::resolve(relativePath);
    // A hit in the working directory comes back as the relative path, not made absolute, just like
    // a miss.
    QCOMPARE(found, expectBeside ? besideExecutable : relativePath);
    QCOMPARE(ResourcePath::resolveLocal8Bit(relativePath), QFile::encodeName(found));
}

PLEXIMA_TEST_MAIN(ResourcePathTest)
#include "tst_resourcepath.moc"
