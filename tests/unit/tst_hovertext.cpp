/*
 * Compares the lines of a hover tip with literal strings, for single values, map regions, bars,
 * points and pie slices. Several tests fill a DataTable in memory with setContent and ask for one
 * row's text; numbersAsWritten loads a temporary file instead, so that reading the file is tested
 * too. A missing number is a NaN. Where a slot has a partner ending in _data, Qt Test calls the
 * partner first and then the slot once per row, and the slot fetches its columns by name.
 */
#include "TestSupport.h"

#include "data/DataTable.h"
#include "planes/HoverText.h"
#include "planes/PieLayout.h"

#include <QApplication>
#include <QtTest>
#include <limits>

class HoverTextTest : public QObject
{
    Q_OBJECT

private slots:
    void value_data();
    void value();
    void regionOfAShortRow();
    void longTextsClipped_data();
    void longTextsClipped();
    void barSaysWhatIsMissing_data();
    void barSaysWhatIsMissing();
    void pointOfAScatterPlot_data();
    void pointOfAScatterPlot();
    void sliceCountsMissingValues();
    void numbersAsWritten_data();
    void numbersAsWritten();
};

void HoverTextTest::value_data()
{
    // Each name and type must match a QFETCH in value(), and the values streamed in must have
    // exactly that type; hence the int() around the ColumnType values.
    QTest::addColumn<float>("number");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");

    QTest::newRow("whole") << 3615.0f << int(ColumnType::Float) << QStringLiteral("3615");
    // Floats of this size lie 16 apart, so the cell really holds 212320992. Rounded to seven
    // significant digits that is 212321000 again, the text wanted here.
    QTest::newRow("whole and large: seven digits, not the float's noise")
        << 212321000.0f << int(ColumnType::Float) << QStringLiteral("212321000");
    QTest::newRow("fraction") << 72.13f << int(ColumnType::Float) << QStringLiteral("72.13");
    QTest::newRow("negative") << -0.5f << int(ColumnType::Float) << QStringLiteral("-0.5");
    // The number is already in percent: it gets the sign and is not multiplied by 100.
    QTest::newRow("percent") << 2.1f << int(ColumnType::Percent) << QStringLiteral("2.1%");
    QTest::newRow("small fraction")
        << 0.000123f << int(ColumnType::Float) << QStringLiteral("0.000123");
    QTest::newRow("beyond whole numbers")
        << 1e30f << int(ColumnType::Float) << QStringLiteral("1e+30");
    // A NaN becomes a word instead of a number, and in the percent row below no % sign follows it.
    QTest::newRow("missing") << std::numeric_limits<float>::quiet_NaN() << int(ColumnType::Float)
                             << QStringLiteral("missing");
    QTest::newRow("missing percent") << std::numeric_limits<float>::quiet_NaN()
                                     << int(ColumnType::Percent) << QStringLiteral("missing");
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
    // Six columns are declared but the row stops after its fourth cell, so label and share have no
    // cell to read. The x and y cells exist, yet the tip leaves them out.
    table.setContent({QStringLiteral("name"), QStringLiteral("x"), QStringLiteral("y"),
                      QStringLiteral("size"), QStringLiteral("label"), QStringLiteral("share")},
                     {ColumnType::String, ColumnType::Float, ColumnType::Float, ColumnType::Float,
                      ColumnType::String, ColumnType::Percent},
                     {{DataCell{0, QStringLiteral("<b>A</b>"), ColumnType::String},
                       DataCell{0.5f, {}, ColumnType::Float}, DataCell{0.5f, {}, ColumnType::Float},
                       DataCell{12.5f, {}, ColumnType::Float}}});
    QCOMPARE(HoverText::region(table, 0), QStringLiteral("<b>A</b>\nsize: 12.5"));
}

void HoverTextTest::longTextsClipped_data()
{
    QTest::addColumn<QString>("item");
    QTest::newRow("a region's name") << QStringLiteral("region");
    QTest::newRow("a bar's title") << QStringLiteral("bar");
    QTest::newRow("a point's title") << QStringLiteral("point");
    QTest::newRow("a column's name") << QStringLiteral("column");
}

// A tip shows at most a few hundred characters of any text, however long the cell or the name
// in the file; a short text is shown whole.
void HoverTextTest::longTextsClipped()
{
    QFETCH(QString, item);
    // 10 MiB, with a character outside the basic plane where the cut falls
    const QString huge = QString(HoverText::maxTextLength - 1, QLatin1Char('a')) +
                         QString::fromUcs4(U"\U0001F600") + QString(10 << 20, QLatin1Char('b'));
    const bool longName = item == QLatin1String("column");
    DataTable table;
    table.setContent(
        {QStringLiteral("name"), QStringLiteral("label"), longName ? huge : QStringLiteral("size")},
        {ColumnType::String, ColumnType::String, ColumnType::Float},
        {{DataCell{0, longName ? QStringLiteral("A") : huge, ColumnType::String},
          DataCell{0, QStringLiteral("A"), ColumnType::String},
          DataCell{12.5f, {}, ColumnType::Float}}});
    // bar takes the title column, the value column and the row; point takes a list of value
    // columns and the row. The item "column" ends up in region, with the long text in the header
    // of column 2.
    const QString text = item == QLatin1String("bar")     ? HoverText::bar(table, 0, 2, 0)
                         : item == QLatin1String("point") ? HoverText::point(table, {2}, 0)
                                                          : HoverText::region(table, 0);
    QVERIFY2(text.size() < 3 * HoverText::maxTextLength, qPrintable(QString::number(text.size())));
    // The character after the letters takes two UTF-16 units, at indexes maxTextLength - 1 and
    // maxTextLength. A cut after maxTextLength units would keep half of it, so the text has to
    // stop one unit earlier, before the ellipsis.
    QVERIFY(text.contains(QString(HoverText::maxTextLength - 1, QLatin1Char('a')) + QChar(0x2026)));
    // The parts are clipped, not the finished tip: the value still follows a long title or column
    // name.
    QVERIFY(text.endsWith(QStringLiteral(": 12.5")));
    QCOMPARE(HoverText::clipped(QStringLiteral("Oregon")), QStringLiteral("Oregon"));
}

void HoverTextTest::barSaysWhatIsMissing_data()
{
    QTest::addColumn<bool>("joined");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");
    // rows: placed with a value; placed without one; a name the map set lacks
    QTest::newRow("on the map") << true << 0 << QStringLiteral("Aland\nrate: 5");
    QTest::newRow("missing value") << true << 1 << QStringLiteral("Borduria\nrate: missing");
    QTest::newRow("not on the map")
        << true << 2 << QStringLiteral("Atlantis\nrate: 7\nnot on the map");
    // a table without places says nothing of maps
    QTest::newRow("no places") << false << 2 << QStringLiteral("Atlantis\nrate: 7");
}

void HoverTextTest::barSaysWhatIsMissing()
{
    QFETCH(bool, joined);
    QFETCH(int, row);
    QFETCH(QString, text);
    const float none = std::numeric_limits<float>::quiet_NaN();
    const auto name = [](const char* s) {
        return DataCell{0, QString::fromLatin1(s), ColumnType::String};
    };
    const auto number = [](float v) { return DataCell{v, {}, ColumnType::Float}; };
    DataTable table;
    // The third and fourth columns hold the place. Their headers change with the joined flag, x
    // and y for a map table, p and q for a plain one, while the cells stay the same.
    table.setContent({QStringLiteral("land"), QStringLiteral("short"),
                      QString::fromLatin1(joined ? "x" : "p"),
                      QString::fromLatin1(joined ? "y" : "q"), QStringLiteral("rate")},
                     {ColumnType::String, ColumnType::String, ColumnType::Float, ColumnType::Float,
                      ColumnType::Float},
                     {{name("Aland"), name("AL"), number(0.5f), number(0.5f), number(5)},
                      {name("Borduria"), name("BO"), number(0.2f), number(0.2f), number(none)},
                      {name("Atlantis"), name(""), number(none), number(none), number(7)}});
    // With the flag set, the NaN place of row 2 adds the line "not on the map"; with it cleared
    // the same row ends after its rate.
    table.joined = joined;
    QCOMPARE(HoverText::bar(table, 0, 4, row), text);
}

void HoverTextTest::pointOfAScatterPlot_data()
{
    QTest::addColumn<bool>("named");
    QTest::addColumn<int>("sizeColumn");
    QTest::addColumn<QString>("text");
    QTest::newRow("named, sized")
        << true << 3 << QStringLiteral("Oregon\nincome: 4660\nilliteracy: 0.6%\npopulation: 2284");
    QTest::newRow("without a size column")
        << true << -1 << QStringLiteral("Oregon\nincome: 4660\nilliteracy: 0.6%");
    // Index 1 is written as "row 2", counted from one; the 41 in the first column does not serve
    // as a title.
    QTest::newRow("first column of numbers: numbered")
        << false << -1 << QStringLiteral("row 2\nincome: 4660\nilliteracy: 0.6%");
}

// A point says its row's name when the first column is text, else the row's number, then the
// value of each column it is plotted by.
void HoverTextTest::pointOfAScatterPlot()
{
    QFETCH(bool, named);
    QFETCH(int, sizeColumn);
    QFETCH(QString, text);
    const auto title = [named](const char* name, float code) {
        return named ? DataCell{0, QString::fromLatin1(name), ColumnType::String}
                     : DataCell{code, {}, ColumnType::Float};
    };
    DataTable table;
    table.setContent(
        {QStringLiteral("name"), QStringLiteral("income"), QStringLiteral("illiteracy"),
         QStringLiteral("population")},
        {named ? ColumnType::String : ColumnType::Float, ColumnType::Float, ColumnType::Percent,
         ColumnType::Float},
        {{title("Ohio", 39), DataCell{4561, {}, ColumnType::Float},
          DataCell{0.8f, {}, ColumnType::Percent}, DataCell{10735, {}, ColumnType::Float}},
         {title("Oregon", 41), DataCell{4660, {}, ColumnType::Float},
          DataCell{0.6f, {}, ColumnType::Percent}, DataCell{2284, {}, ColumnType::Float}}});
    // A size column of -1 goes into the list like the others, so point() must skip it and not
    // index the row with it. The lines follow the list's order.
    QCOMPARE(HoverText::point(table, {1, 2, sizeColumn}, 1), text);
}

void HoverTextTest::sliceCountsMissingValues()
{
    const PieLayout pie({30, 90}, 120);
    QCOMPARE(HoverText::slice(QStringLiteral("rate"), pie, 0, {30, 0}),
             QStringLiteral("rate\nsum: 30\nshare: 25%"));
    // The last argument is a sum and a count of missing rows. The count of 2 adds a line, which
    // the count of 0 above does not.
    QCOMPARE(HoverText::slice(QStringLiteral("rate"), pie, 1, {90, 2}),
             QStringLiteral("rate\nsum: 90\nshare: 75%\nmissing: 2 rows"));
    // Two rows of two columns, so column 1 holds NaN and 3. The NaN is counted and kept out of the
    // sum, which it would otherwise turn into NaN.
    const DataTable table =
        TestSupport::floatTable({{1, std::numeric_limits<float>::quiet_NaN()}, {2, 3}});
    QCOMPARE(HoverText::columnTotal(table, 0).missing, 0);
    QCOMPARE(HoverText::columnTotal(table, 1).missing, 1);
    QCOMPARE(HoverText::columnTotal(table, 1).sum, 3.0);
}

// What the user reads back is what the file says, though cells keep floats: numbers with more
// digits than a float holds, and sums of decimals, in both readers.
void HoverTextTest::numbersAsWritten_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("data file") << QStringLiteral("t.txt")
                               << QByteArray("name;n;share\nstring;float;float\n"
                                             "a;203062512;20.1\nb;83237124;38.4\n");
    QTest::newRow("CSV") << QStringLiteral("t.csv")
                         << QByteArray("name,n,share\na,203062512,20.1\nb,83237124,38.4\n");
    // The semicolon separates cells here, as the comma marks decimals; 38,4 in the file still
    // shows as 38.4 in the tip.
    QTest::newRow("CSV, decimal commas")
        << QStringLiteral("t.csv")
        << QByteArray("name;n;share\na;203062512;20,1\nb;83237124;38,4\n");
}

void HoverTextTest::numbersAsWritten()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    const QString path = dir.filePath(fileName);
    QVERIFY(TestSupport::writeFile(path, content));
    DataTable table;
    QVERIFY(table.load(path));
    QCOMPARE(HoverText::bar(table, 0, 1, 0), QStringLiteral("a\nn: 203062512"));
    // A float cannot hold this number: the nearest ones are 83237120 and 83237128. The final 4 has
    // to come from something more exact than the float.
    QCOMPARE(HoverText::bar(table, 0, 1, 1), QStringLiteral("b\nn: 83237124"));
    QCOMPARE(HoverText::bar(table, 0, 2, 1), QStringLiteral("b\nshare: 38.4"));
    // the float keeps what the charts draw
    QCOMPARE(table.getValue(1, 1), 83237124.0f);
    // Adding the floats nearest to 20.1 and 38.4 gives about 58.500002, which QCOMPARE on doubles
    // rejects.
    QCOMPARE(HoverText::columnTotal(table, 2).sum, 58.5);
    // 203062512 + 83237124 = 286299636, while a sum of the rounded floats would end in 632.
    QCOMPARE(HoverText::columnTotal(table, 1).sum, 286299636.0);
}

PLEXIMA_TEST_MAIN(HoverTextTest)
#include "tst_hovertext.moc"
