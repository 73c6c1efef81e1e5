/*
 * Checks the way from typed text to a plane request: PanelNumbers turns text into whole numbers
 * and numbers into proposed text, PlacementValidator judges a field while it is typed in, and
 * PlaneRequestCheck::refusal gives the reason a request is turned down, or an empty string. The
 * refusal tests build small tables whose rows may be shorter than the column list, because a
 * missing field is one of the reasons. Expected reasons are fragments of the message, and a
 * message must stay on one line.
 */
#include "TestSupport.h"

#include "common/SceneTypes.h"
#include "data/DataTable.h"
#include "panel/PanelNumbers.h"
#include "panel/PlacementValidator.h"
#include "panel/PlaneRequestCheck.h"
#include "view/PlaneRequest.h"

#include <QApplication>
#include <QtTest>
#include <climits>

// How the panel reads its fields and which requests it lets through to the planes.
class PanelInputTest : public QObject
{
    Q_OBJECT

private slots:
    void wholeNumber_data();
    void wholeNumber();
    void proposal_data();
    void proposal();
    void refusal_data();
    void refusal();
    void mapNeedsPlaces_data();
    void mapNeedsPlaces();
    void placementTyped_data();
    void placementTyped();
    void placementRefused_data();
    void placementRefused();
};

// The reader skips leading blanks, takes a sign and digits, and stops at the first character that
// does not fit. What follows is ignored, and no digits at all means 0.
void PanelInputTest::wholeNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");
    QTest::newRow("plain") << QStringLiteral("-10") << -10;
    QTest::newRow("fraction cut") << QStringLiteral("2.5") << 2;
    // Cut at the point, not rounded down: rounding down would give -2.
    QTest::newRow("negative fraction toward zero") << QStringLiteral("-1.9") << -1;
    QTest::newRow("minus a half") << QStringLiteral("-0.5") << 0;
    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("no digits") << QStringLiteral("abc") << 0;
    QTest::newRow("leading blanks and plus") << QStringLiteral("  +7") << 7;
    QTest::newRow("stops at letters") << QStringLiteral("12abc") << 12;
    QTest::newRow("blank inside") << QStringLiteral("1 2") << 1;
    QTest::newRow("decimal comma") << QStringLiteral("3,9") << 3;
    // Reading stops at the x, so only the leading 0 counts.
    QTest::newRow("no hex") << QStringLiteral("0x1F") << 0;
    QTest::newRow("sign alone") << QStringLiteral("-") << 0;
    // Numbers outside the int range end at its limits instead of wrapping round to some
    // harmless-looking value. placementRefused_data() relies on this with INT_MAX.
    QTest::newRow("too large clamps") << QStringLiteral("99999999999999999999") << INT_MAX;
    QTest::newRow("too small clamps") << QStringLiteral("-99999999999") << INT_MIN;
    // The euro sign is no digit, so the 5 after it is never reached.
    QTest::newRow("non-Latin-1 first") << QStringLiteral("\u20AC5") << 0;
}

void PanelInputTest::wholeNumber()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    QCOMPARE(PanelNumbers::wholeNumber(text), expected);
}

void PanelInputTest::proposal_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("start x") << -2.0f << QStringLiteral("-2");
    QTest::newRow("start z") << -10.0f << QStringLiteral("-10");
    QTest::newRow("zero") << 0.0f << QStringLiteral("0");
    QTest::newRow("fraction") << 0.5f << QStringLiteral("0.5");
    // Six significant digits are kept, in the style of printf's %g, so larger values turn to
    // exponent form; whole numbers get no decimal point.
    QTest::newRow("seven digits") << 1234567.0f << QStringLiteral("1.23457e+06");
}

void PanelInputTest::proposal()
{
    QFETCH(float, value);
    QFETCH(QString, expected);
    QCOMPARE(PanelNumbers::proposal(value), expected);
}

namespace {

// A table of `rows`, each with that many cells; names c1, c2, ... for the widest row.
DataTable tableOfRows(const QList<int>& rowSizes, int columns)
{
    DataTable table;
    std::vector<std::vector<DataCell>> records;
    for (int c = 0; c < columns; ++c) {
        table.columnNames.push_back(QStringLiteral("c%1").arg(c + 1));
        table.columnTypes.push_back(ColumnType::Float);
    }
    // The cells stay default ones, since only their number matters to these checks.
    for (int size : rowSizes)
        records.emplace_back(static_cast<size_t>(size), DataCell{});
    table.setContent(table.columnNames, table.columnTypes, std::move(records));
    return table;
}

} // namespace

void PanelInputTest::refusal_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QList<int>>("columns");
    QTest::addColumn<QList<int>>("rowSizes");
    QTest::addColumn<QString>("reason"); // a part of the line, empty when accepted

    // The highest index is 3, so each row needs at least four cells.
    const QList<int> map{0, 2, 3};
    QTest::newRow("map, full rows") << int(PlaneKind::Map) << map << QList<int>{4, 6} << QString();
    // With no rows there is none that could lack a field, so the request passes.
    QTest::newRow("map, no rows") << int(PlaneKind::Map) << map << QList<int>{} << QString();
    QTest::newRow("map, second row short")
        << int(PlaneKind::Map) << map << QList<int>{4, 3} << QStringLiteral("line 4");
    QTest::newRow("map, empty line as a row")
        << int(PlaneKind::Map) << map << QList<int>{1} << QStringLiteral("line 3");

    QTest::newRow("bar, label and value there")
        << int(PlaneKind::Bar) << QList<int>{0, 2} << QList<int>{3, 3} << QString();
    // The label of a bar comes from the column after the title. With the title at index 2 that is
    // index 3, column 4 in the message, and the row has only three cells.
    QTest::newRow("bar, title is the last column")
        << int(PlaneKind::Bar) << QList<int>{2, 1} << QList<int>{3} << QStringLiteral("column 4");
    QTest::newRow("bar, a row without the label")
        << int(PlaneKind::Bar) << QList<int>{0, 2} << QList<int>{3, 3, 1}
        << QStringLiteral("line 5 of the data file has no field for column 2 (\"c2\")");
    // Cells 0 and 1 cover title and label, so the missing one is the value at index 2.
    QTest::newRow("bar, a row without the value")
        << int(PlaneKind::Bar) << QList<int>{0, 2} << QList<int>{2} << QStringLiteral("value");
    // The same columns as in the refused row above, accepted because no row needs the label.
    QTest::newRow("bar, no rows, title last")
        << int(PlaneKind::Bar) << QList<int>{2, 1} << QList<int>{} << QString();

    // Accepted even though column index 5 does not exist in a table of three columns.
    QTest::newRow("pie, never refused")
        << int(PlaneKind::Pie) << QList<int>{5} << QList<int>{1} << QString();

    // short rows only leave points out
    QTest::newRow("scatter, x, y and size")
        << int(PlaneKind::Scatter) << QList<int>{0, 1, 2} << QList<int>{3, 1} << QString();
    QTest::newRow("scatter, x alone")
        << int(PlaneKind::Scatter) << QList<int>{0} << QList<int>{3}
        << QStringLiteral("cannot add scatter plot plane: it needs an x and a y column");
    // Two entries are x and y, a third is the size; a fourth is refused even though its column
    // exists.
    QTest::newRow("scatter, a fourth column")
        << int(PlaneKind::Scatter) << QList<int>{0, 1, 2, 0} << QList<int>{3}
        << QStringLiteral("at most one size column");
    QTest::newRow("scatter, y beyond the columns")
        << int(PlaneKind::Scatter) << QList<int>{0, 3} << QList<int>{3}
        << QStringLiteral("takes its y from column 4, which is no column of numbers");
}

void PanelInputTest::refusal()
{
    QFETCH(int, kind);
    QFETCH(QList<int>, columns);
    QFETCH(QList<int>, rowSizes);
    QFETCH(QString, reason);

    PlaneRequest request;
    request.kind = kind;
    request.columns.assign(columns.begin(), columns.end());
    // Always three columns, whatever the row sizes, so index 3 is the first one beyond the table.
    const QString got = PlaneRequestCheck::refusal(request, tableOfRows(rowSizes, 3));
    if (reason.isEmpty()) {
        QCOMPARE(got, QString());
    } else {
        QVERIFY2(got.contains(reason), qPrintable(got));
        QVERIFY(!got.contains(QLatin1Char('\n')));
    }
}

void PanelInputTest::mapNeedsPlaces_data()
{
    QTest::addColumn<bool>("csv");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("joined");
    QTest::addColumn<QString>("joinRefusal");
    QTest::addColumn<QString>("reason"); // a part of the line, empty when accepted

    const QStringList plain{QStringLiteral("state"), QStringLiteral("income"),
                            QStringLiteral("frost"), QStringLiteral("area")};
    const QStringList placed{QStringLiteral("state"), QStringLiteral("short"), QStringLiteral("x"),
                             QStringLiteral("y")};
    QTest::newRow("csv without places")
        << true << plain << false << QString()
        << QStringLiteral("no places on a map. Give the file x and y columns");
    // The same input as the row before: both fragments belong to one message, which offers two
    // ways out.
    QTest::newRow("csv without places says how to join")
        << true << plain << false << QString() << QStringLiteral("--map-set DIR");
    // A reason kept from the join attempt is passed on in brackets.
    QTest::newRow("csv whose join was refused")
        << true << plain << false << QStringLiteral("not joined: no name matches")
        << QStringLiteral("(not joined: no name matches)");
    QTest::newRow("csv with x and y") << true << placed << false << QString() << QString();
    QTest::newRow("csv joined to a map set") << true << placed << true << QString() << QString();
    // a native file keeps its rule: places in columns 3 and 4, whatever their names
    QTest::newRow("native file") << false << plain << false << QString() << QString();
}

void PanelInputTest::mapNeedsPlaces()
{
    QFETCH(bool, csv);
    QFETCH(QStringList, names);
    QFETCH(bool, joined);
    QFETCH(QString, joinRefusal);
    QFETCH(QString, reason);
    // Two full rows of four cells, so the check for short rows cannot refuse and only the rule
    // about places is tested.
    DataTable table = tableOfRows({4, 4}, 4);
    table.columnNames.assign(names.begin(), names.end());
    table.columnTypes[0] = ColumnType::String;
    table.csv = csv;
    table.joined = joined;
    table.joinRefusal = joinRefusal;
    PlaneRequest request;
    request.kind = PlaneKind::Map;
    request.columns = {0, 2, 3};
    const QString got = PlaneRequestCheck::refusal(request, table);
    if (reason.isEmpty()) {
        QCOMPARE(got, QString());
    } else {
        QVERIFY2(got.startsWith(QStringLiteral("cannot add landscape plane: ")), qPrintable(got));
        QVERIFY2(got.contains(reason), qPrintable(got));
        QVERIFY(!got.contains(QLatin1Char('\n')));
    }
}

// Invalid means the text cannot become a good value by typing on, Intermediate that it still may.
// Text that wholeNumber() would quietly read as another number is Invalid here.
void PanelInputTest::placementTyped_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("state");

    const int position = PanelNumbers::positionLimit;
    const int rotation = PanelNumbers::rotationLimit;
    QTest::newRow("proposal") << position << QStringLiteral("-10") << int(QValidator::Acceptable);
    // Judged by the number that wholeNumber() reads from it, here 1.
    QTest::newRow("fraction, read as its whole part")
        << position << QStringLiteral("1.9") << int(QValidator::Acceptable);
    QTest::newRow("minus a half") << rotation << QStringLiteral("-0.5")
                                  << int(QValidator::Acceptable);
    QTest::newRow("blanks and plus")
        << position << QStringLiteral(" +7") << int(QValidator::Acceptable);
    QTest::newRow("at the limit") << position << QStringLiteral("-999")
                                  << int(QValidator::Acceptable);
    QTest::newRow("past the limit")
        << position << QStringLiteral("1000") << int(QValidator::Invalid);
    QTest::newRow("eleven digits")
        << position << QStringLiteral("99999999999") << int(QValidator::Invalid);
    QTest::newRow("past a turn") << rotation << QStringLiteral("361") << int(QValidator::Invalid);
    QTest::newRow("nan") << position << QStringLiteral("nan") << int(QValidator::Invalid);
    QTest::newRow("inf") << rotation << QStringLiteral("-inf") << int(QValidator::Invalid);
    // wholeNumber() would stop at the e and read 1, so the exponent is refused instead of placing
    // the plane somewhere else.
    QTest::newRow("exponent") << position << QStringLiteral("1e9") << int(QValidator::Invalid);
    QTest::newRow("letters after digits")
        << position << QStringLiteral("12abc") << int(QValidator::Invalid);
    // An empty field has to be allowed for a moment, or the user could not clear it to type a new
    // number.
    QTest::newRow("empty, being typed") << position << QString() << int(QValidator::Intermediate);
    QTest::newRow("sign alone, being typed")
        << position << QStringLiteral("-") << int(QValidator::Intermediate);
}

void PanelInputTest::placementTyped()
{
    QFETCH(int, limit);
    QFETCH(QString, text);
    QFETCH(int, state);
    PlacementValidator validator(limit, nullptr);
    // validate() takes text and cursor position by non-const reference, so both must be variables.
    // The cursor stands at the end, as after typing.
    int position = int(text.size());
    QCOMPARE(int(validator.validate(text, position)), state);
}

void PanelInputTest::placementRefused_data()
{
    QTest::addColumn<int>("field"); // 0 to 4: position x, y, z, rotation x, y
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("reason"); // a part of the line, empty when accepted

    // The limits themselves are allowed: -999 for a position and 360 for a rotation.
    QTest::newRow("position within") << 2 << -999 << QString();
    QTest::newRow("rotation within") << 4 << 360 << QString();
    QTest::newRow("position beyond the view's depth")
        << 2 << 1000 << QStringLiteral("position z must lie between -999 and 999");
    // INT_MAX is what wholeNumber() returns for too many digits, so such text ends in a refusal.
    QTest::newRow("field text past the int range")
        << 0 << INT_MAX << QStringLiteral("position x must lie between -999 and 999");
    QTest::newRow("rotation past a turn")
        << 3 << -361 << QStringLiteral("rotation x must lie between -360 and 360");
}

void PanelInputTest::placementRefused()
{
    QFETCH(int, field);
    QFETCH(int, value);
    QFETCH(QString, reason);

    // A request every plane kind could otherwise be built from.
    for (int kind : {int(PlaneKind::Map), int(PlaneKind::Bar), int(PlaneKind::Pie)}) {
        PlaneRequest request;
        request.kind = kind;
        // These columns suit the table below, one row of four cells, so only the placement can be
        // refused. That holds for pies too, whose columns are not checked.
        request.columns =
            kind == PlaneKind::Map ? std::vector<int>{0, 2, 3} : std::vector<int>{0, 2};
        // Same order as the numbers in the `field` column. The four fields not chosen keep their
        // defaults, which must lie within the limits for the accepted rows to pass.
        int* fields[] = {&request.posX, &request.posY, &request.posZ, &request.rotX, &request.rotY};
        *fields[field] = value;
        const QString got = PlaneRequestCheck::refusal(request, tableOfRows({4}, 4));
        if (reason.isEmpty()) {
            QCOMPARE(got, QString());
        } else {
            QVERIFY2(got.contains(reason), qPrintable(got));
            QVERIFY(!got.contains(QLatin1Char('\n')));
        }
    }
}

PLEXIMA_TEST_MAIN(PanelInputTest)
#include "tst_panelinput.moc"
