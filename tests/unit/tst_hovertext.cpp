#include "TestSupport.h"

#include "data/DataTable.h"
#include "planes/HoverText.h"

#include <QApplication>
#include <QtTest>

class HoverTextTest : public QObject
{
    Q_OBJECT

private slots:
    void value_data();
    void value();
    void regionOfAShortRow();
};

void HoverTextTest::value_data()
{
    QTest::addColumn<float>("number");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");

    QTest::newRow("whole") << 3615.0f << int(ColumnType::Float) << QStringLiteral("3615");
    QTest::newRow("whole and large: seven digits, not the float's noise")
        << 212321000.0f << int(ColumnType::Float) << QStringLiteral("212321000");
    QTest::newRow("fraction") << 72.13f << int(ColumnType::Float) << QStringLiteral("72.13");
    QTest::newRow("negative") << -0.5f << int(ColumnType::Float) << QStringLiteral("-0.5");
    QTest::newRow("percent") << 2.1f << int(ColumnType::Percent) << QStringLiteral("2.1%");
    QTest::newRow("beyond whole numbers")
        << 1e30f << int(ColumnType::Float) << QStringLiteral("1e+30");
}

void HoverTextTest::value()
{
    QFETCH(float, number);
    QFETCH(int, type);
    QFETCH(QString, text);
    QCOMPARE(HoverText::value(DataCell{number, QString(), type}), text);
}

void HoverTextTest::regionOfAShortRow()
{
    // A row that lacks its last cells shows what it has, and no made-up zeros; names that look
    // like markup stay as they are (the tip escapes them).
    DataTable table;
    table.setContent({QStringLiteral("name"), QStringLiteral("x"), QStringLiteral("y"),
                      QStringLiteral("size"), QStringLiteral("label"), QStringLiteral("share")},
                     {ColumnType::String, ColumnType::Float, ColumnType::Float, ColumnType::Float,
                      ColumnType::String, ColumnType::Percent},
                     {{DataCell{0, QStringLiteral("<b>A</b>"), ColumnType::String},
                       DataCell{0.5f, {}, ColumnType::Float}, DataCell{0.5f, {}, ColumnType::Float},
                       DataCell{12.5f, {}, ColumnType::Float}}});
    QCOMPARE(HoverText::region(table, 0), QStringLiteral("<b>A</b>\nsize: 12.5"));
}

PLEXIMA_TEST_MAIN(HoverTextTest)
#include "tst_hovertext.moc"
