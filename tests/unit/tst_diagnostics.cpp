// The diagnostic lines on standard output: lines that start with their line feed and lines that
// end with it, mixed, never run into each other.
#include "TestSupport.h"

#include "common/Diagnostics.h"

#include <QtTest>

class DiagnosticsTest : public QObject
{
    Q_OBJECT

private slots:
    void linesNeverJoin_data()
    {
        QTest::addColumn<QList<QByteArray>>("messages");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("open line, then a line with its own feed")
            << QList<QByteArray>{"\nload map/a.tga", "50 rows\n"}
            << QByteArray("\nload map/a.tga\n50 rows\n");
        QTest::newRow("open lines one after another")
            << QList<QByteArray>{"\nload map/a.tga", "\nload map/b.tga"}
            << QByteArray("\nload map/a.tga\nload map/b.tga");
        QTest::newRow("closed lines stay as written")
            << QList<QByteArray>{"50 rows\n", "2\n", "\nnavigate"}
            << QByteArray("50 rows\n2\n\nnavigate");
        QTest::newRow("a message in pieces")
            << QList<QByteArray>{"\nError: ", ""} << QByteArray("\nError: ");
    }

    void linesNeverJoin()
    {
        QFETCH(QList<QByteArray>, messages);
        QFETCH(QByteArray, expected);
        const QByteArray written = TestSupport::captureStdout([&] {
            for (const QByteArray& message : messages)
                Diagnostics::out("%s", message.constData());
        });
        QCOMPARE(written, expected);
    }

    // What comes after a capture that left its line open starts a line.
    void endLineClosesOnlyAnOpenLine()
    {
        TestSupport::captureStdout([] { Diagnostics::out("\nload map/a.tga"); });
        const QByteArray written = TestSupport::captureStdout([] {
            Diagnostics::endLine();
            Diagnostics::out("done\n");
            Diagnostics::endLine();
        });
        QCOMPARE(written, QByteArray("done\n"));
    }
};

QTEST_GUILESS_MAIN(DiagnosticsTest)
#include "tst_diagnostics.moc"
