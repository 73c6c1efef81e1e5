#include "TestSupport.h"

#include "data/DataTable.h"
#include "data/RowSearch.h"

#include <QtTest>
#include <memory>

namespace {

// One text column of names, and a column of numbers that is never searched.
std::shared_ptr<const DataTable> names(const QStringList& texts)
{
    auto table = std::make_shared<DataTable>();
    std::vector<std::vector<DataCell>> rows;
    for (const QString& text : texts)
        rows.push_back({{0.0f, text, ColumnType::String}, {1.0f, QString(), ColumnType::Float}});
    table->setContent({QStringLiteral("name"), QStringLiteral("value")},
                      {ColumnType::String, ColumnType::Float}, std::move(rows));
    return table;
}

} // namespace

// Finding rows by name: case, accents and compatibility forms do not count, each row is found
// once however often it holds the text, and no match runs from one row into the next.
class RowSearchTest : public QObject
{
    Q_OBJECT

private slots:
    void finds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::vector<int>>("rows");
        QTest::newRow("accent ignored") << QStringLiteral("dona") << std::vector<int>{0};
        QTest::newRow("accent typed, case ignored")
            << QStringLiteral("DOÑA ANA") << std::vector<int>{0};
        QTest::newRow("several rows, ascending")
            << QStringLiteral("an") << std::vector<int>{0, 2, 3};
        QTest::newRow("found once in a row that holds it twice")
            << QStringLiteral("na") << std::vector<int>{0, 2};
        QTest::newRow("a ligature decomposed") << QStringLiteral("fi") << std::vector<int>{4};
        QTest::newRow("not across rows") << QStringLiteral("nmmon") << std::vector<int>{};
        QTest::newRow("UTF-8 beyond Latin") << QStringLiteral("ΑΘΉ") << std::vector<int>{5};
        QTest::newRow("nothing") << QStringLiteral("zz") << std::vector<int>{};
        QTest::newRow("empty") << QString() << std::vector<int>{};
    }

    void finds()
    {
        QFETCH(QString, text);
        QFETCH(std::vector<int>, rows);
        const auto table = names({QStringLiteral("Doña Ana, NM"), QStringLiteral("Montréal"),
                                  QStringLiteral("Banana"), QStringLiteral("Lan"),
                                  QStringLiteral("ﬁeld"), QStringLiteral("Αθήνα")});
        const RowSearch search(table, 0);
        QCOMPARE(search.find(text), rows);
    }

    // A search knows the table it was made for; another table, even at the same address once
    // the first is gone, needs a new one.
    void madeForItsTable()
    {
        auto table = names({QStringLiteral("a")});
        const RowSearch search(table, 0);
        QVERIFY(search.madeFor(table));
        QVERIFY(!search.madeFor(names({QStringLiteral("a")})));
        QVERIFY(!search.madeFor(nullptr));
        QVERIFY(RowSearch(table, 7).find(QStringLiteral("a")).empty());
    }
};

PLEXIMA_TEST_MAIN(RowSearchTest)
#include "tst_rowsearch.moc"
