#include "TestSupport.h"

#include "data/DateText.h"
#include "planes/DateTicks.h"

#include <QtTest>

namespace {

double at(const char* text)
{
    return DateText::seconds(text, text + std::strlen(text), DateText::Iso);
}

} // namespace

// Dates written back as text, and the round dates an axis of dates is ticked at.
class DateTicksTest : public QObject
{
    Q_OBJECT

private slots:
    void text_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a day") << "2026-12-30"
                               << "2026-12-30";
        QTest::newRow("minutes") << "2026-12-30T14:05:00"
                                 << "2026-12-30 14:05";
        QTest::newRow("seconds") << "2026-12-30 14:05:30"
                                 << "2026-12-30 14:05:30";
        QTest::newRow("before 1970") << "1969-12-31T23:59"
                                     << "1969-12-31 23:59";
        QTest::newRow("a leap day, long ago") << "1600-02-29"
                                              << "1600-02-29";
    }
    void text()
    {
        QFETCH(QString, written);
        QFETCH(QString, shown);
        const QByteArray bytes = written.toUtf8();
        QCOMPARE(DateText::text(at(bytes.constData())), shown);
    }

    void ticks_data()
    {
        QTest::addColumn<QString>("low");
        QTest::addColumn<QString>("high");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("years") << "1990-05-01"
                               << "2026-12-30"
                               << QStringList{QStringLiteral("1990"), QStringLiteral("2000"),
                                              QStringLiteral("2010"), QStringLiteral("2020"),
                                              QStringLiteral("2030")};
        QTest::newRow("months") << "2026-01-15"
                                << "2026-12-30"
                                << QStringList{QStringLiteral("2026-01"), QStringLiteral("2026-04"),
                                               QStringLiteral("2026-07"), QStringLiteral("2026-10"),
                                               QStringLiteral("2027-01")};
        QTest::newRow("days") << "2026-12-28"
                              << "2026-12-31"
                              << QStringList{
                                     QStringLiteral("2026-12-28"), QStringLiteral("2026-12-29"),
                                     QStringLiteral("2026-12-30"), QStringLiteral("2026-12-31")};
        QTest::newRow("hours") << "2026-12-30T08:10:00"
                               << "2026-12-30T13:00:00"
                               << QStringList{QStringLiteral("08:00"), QStringLiteral("09:00"),
                                              QStringLiteral("10:00"), QStringLiteral("11:00"),
                                              QStringLiteral("12:00"), QStringLiteral("13:00")};
        QTest::newRow("one day alone")
            << "2026-12-30"
            << "2026-12-30"
            << QStringList{QStringLiteral("2026-12-29"), QStringLiteral("2026-12-30"),
                           QStringLiteral("2026-12-31")};
    }
    void ticks()
    {
        QFETCH(QString, low);
        QFETCH(QString, high);
        QFETCH(QStringList, labels);
        const DateTicks::Ticks ticks =
            DateTicks::between(at(low.toUtf8().constData()), at(high.toUtf8().constData()), 6);
        QStringList read(ticks.labels.begin(), ticks.labels.end());
        QCOMPARE(read, labels);
        QCOMPARE(ticks.values.size(), ticks.labels.size());
        QVERIFY(ticks.values.front() <= at(low.toUtf8().constData()));
        QVERIFY(ticks.values.back() >= at(high.toUtf8().constData()));
    }
};

PLEXIMA_TEST_MAIN(DateTicksTest)
#include "tst_dateticks.moc"
