#include "data/records.h"
#include "data/table_reads.h"
#include "support/temp_folder.h"
#include "support/named_case.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <ostream>

namespace {

struct CollationCase : NamedCase
{
    const char* collation;
    bool noCase;
};

// Values of every kind SQLite orders, with the traps of text order: ASCII case, letters
// beyond ASCII whose case NOCASE leaves alone, characters outside the basic plane (whose
// UTF-16 and UTF-8 orders differ), prefixes, integers beside reals, and huge numbers.
std::vector<SqlValue> trickyValues()
{
    return {SqlValue(),
            SqlValue(qint64(3)),
            SqlValue(3.0),
            SqlValue(2.999999),
            SqlValue(3.5),
            SqlValue(qint64(-7)),
            SqlValue(-7.25),
            SqlValue(qint64(9'007'199'254'740'993)),
            SqlValue(9'007'199'254'740'992.0),
            SqlValue(1e300),
            SqlValue(qint64(std::numeric_limits<qint64>::min())),
            SqlValue(QStringLiteral("sara")),
            SqlValue(QStringLiteral("Sara")),
            SqlValue(QStringLiteral("SARA")),
            SqlValue(QStringLiteral("Sar")),
            SqlValue(QStringLiteral("sarah")),
            SqlValue(QStringLiteral("_x")),
            SqlValue(QStringLiteral("[x")),
            SqlValue(QStringLiteral("Ölçü")),
            SqlValue(QStringLiteral("ölçü")),
            SqlValue(QStringLiteral("زينب")),
            SqlValue(QStringLiteral("ئاراس")),
            SqlValue(QString::fromUtf8("\xF0\x9F\x98\x80 emoji")),
            SqlValue(QString::fromUtf8("\xEF\xBC\xA1 fullwidth")),
            SqlValue(QString()),
            SqlValue(QByteArray("\x01\x02", 2)),
            SqlValue(QByteArray("\x01", 1))};
}

class OrderLikeSqlite : public TempFolderTest, public ::testing::WithParamInterface<CollationCase>
{
};

// Each value with the row id as tie-break: the whole order must come out as SQLite's.
TEST_P(OrderLikeSqlite, SortsEveryKindOfValueAsTheStoreDoes)
{
    SqlConnection db(path(QStringLiteral("order.db")), SqlConnection::Mode::ReadWriteCreate);
    db.exec(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, v)"));
    const std::vector<SqlValue> values = trickyValues();
    for (const SqlValue& v : values)
        db.execute(QStringLiteral("INSERT INTO t (v) VALUES (?)"), {v});

    for (const char* direction : {"ASC", "DESC"}) {
        const QString clause = QStringLiteral("v COLLATE %1 %2, id ASC").arg(QLatin1String(GetParam().collation),
                                                                         QLatin1String(direction));
        TableOrder order;
        order.table = QStringLiteral("t");
        order.orderBy = clause;
        order.terms = {OrderTerm{QStringLiteral("v"), GetParam().noCase, QLatin1String(direction) == u"DESC"},
                       OrderTerm{QStringLiteral("id"), false, false}};
        std::vector<qint64> expected;
        std::vector<std::pair<qint64, std::vector<OrderValue>>> rows;
        SqlStatement st(db, QStringLiteral("SELECT id, v FROM t ORDER BY ") + clause);
        const OrderColumns columns(st, order);
        while (st.step()) {
            expected.push_back(st.columnInteger(0));
            rows.emplace_back(st.columnInteger(0), columns.read(st));
        }
        std::reverse(rows.begin(), rows.end());
        std::stable_sort(rows.begin(), rows.end(),
                         [&](const auto& a, const auto& b) { return order.compare(a.second.data(), b.second.data()) < 0; });
        std::vector<qint64> sorted;
        for (const auto& row : rows)
            sorted.push_back(row.first);
        EXPECT_EQ(sorted, expected) << direction;
    }
}

INSTANTIATE_TEST_SUITE_P(Collations, OrderLikeSqlite,
                         ::testing::Values(CollationCase{"Binary", "BINARY", false},
                                           CollationCase{"NoCase", "NOCASE", true}),
                         CaseName());

} // namespace

namespace {

// A product's name on each of its sale lines: thousands of texts, each seen many times. Every
// look-up gives the text read, and a text seen before comes back as the same string.
TEST(SqlTextCache, SharesTextsOfAColumnWithThousandsOfRepeatedValues)
{
    SqlTextCache cache;
    constexpr int kTexts = 10'000;
    std::vector<QString> first(kTexts);
    int repeated = 0;
    int shared = 0;
    quint32 seed = 12345;
    for (int n = 0; n < 6 * kTexts; ++n) {
        seed = seed * 1664525u + 1013904223u;  // lines pick their products at random
        const int which = int((seed >> 8) % kTexts);
        const std::string utf8 = "قطعة " + std::to_string(which);
        const QString text = cache.text(0, utf8);
        ASSERT_EQ(text, QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
        if (first[size_t(which)].isNull()) {
            first[size_t(which)] = text;
        } else {
            ++repeated;
            shared += text.constData() == first[size_t(which)].constData() ? 1 : 0;
        }
    }
    EXPECT_GT(repeated, 4 * kTexts);
    EXPECT_EQ(shared, repeated);

    // A column whose texts never repeat is read as it stands, and stays right past the trial.
    for (int n = 0; n < 3 * kTexts; ++n) {
        const std::string utf8 = "R-" + std::to_string(n);
        ASSERT_EQ(cache.text(1, utf8), QString::fromStdString(utf8));
    }
}


// ---- records read by position -----------------------------------------------------------

std::string describe(const SqlValue& value)
{
    static const char* const kinds[] = {"null", "integer", "real", "text", "blob"};
    return std::string(kinds[int(value.kind())]) + " '" + value.toText().toStdString() + "'";
}

std::string describe(const SqlRow& row)
{
    std::string out;
    for (int i = 0; i < row.size(); ++i)
        out += row.name(i).toStdString() + "=" + describe(row.value(i)) + "; ";
    return out;
}

// Each column of a record, holding each kind of stored value in turn, reads by position
// into the same fields as through a row map, or is refused with the same error.
template <typename Record>
void expectPositionalReadsAsRowMaps(SqlConnection& db)
{
    const std::vector<SqlValue> probes = {
        SqlValue(), SqlValue(qint64(0)), SqlValue(qint64(1)), SqlValue(qint64(-5)),
        SqlValue(qint64(std::numeric_limits<qint64>::min())), SqlValue(2.0), SqlValue(7.75), SqlValue(-0.5),
        SqlValue(1e300), SqlValue(QString()), SqlValue(QStringLiteral("Galaxy A54")), SqlValue(QStringLiteral("12")),
        SqlValue(QStringLiteral("[]")), SqlValue(QStringLiteral(" [ \"a.jpg\" , \" b \", \"\" ] ")),
        SqlValue(QStringLiteral("[\"a\\\"b.jpg\"]")), SqlValue(QStringLiteral("[\"صورة.jpg\"]")),
        SqlValue(QStringLiteral("[\"a\",]")), SqlValue(QStringLiteral("[\"a\" \"b\"]")), SqlValue(QStringLiteral("[1, \"a\"]")),
        SqlValue(QStringLiteral("[\"a\"] tail")), SqlValue(QStringLiteral("\f[\"a\"]")), SqlValue(QByteArray("\x01\x02", 2)),
    };
    const std::span<const RecordColumn<Record>> columns = Record::columns();
    QStringList selected;
    std::vector<const RecordColumn<Record>*> read;
    for (const RecordColumn<Record>& column : columns) {
        if (!column.inRecord())
            continue;
        selected << QStringLiteral("? AS ") + QString::fromUtf16(column.name);
        read.push_back(&column);
    }
    const QString sql = QStringLiteral("SELECT ") + selected.join(QStringLiteral(", "));
    const auto outcome = [](auto readRecord) -> std::string {
        try {
            return describe(readRecord().toMap());
        } catch (const RecordError& e) {
            return std::string("refused: ") + e.what();
        }
    };
    for (size_t target = 0; target < read.size(); ++target) {
        for (const SqlValue& probe : probes) {
            SqlStatement statement(db, sql);
            for (size_t k = 0; k < read.size(); ++k)
                statement.bind(int(k) + 1, k == target ? probe : SqlValue());
            ASSERT_TRUE(statement.step());
            PositionalReader<Record> reader(statement);
            EXPECT_EQ(outcome([&] { return reader.read(statement); }),
                      outcome([&] { return recordFromRow<Record>(statement.row()); }))
                << Record::kRecordName << "." << read[target]->latinName << " holding " << describe(probe);
        }
    }
}

class PositionalReads : public TempFolderTest {};

TEST_F(PositionalReads, EveryColumnReadsAsItsRowMapWhateverItHolds)
{
    SqlConnection db(path(QStringLiteral("reads.db")), SqlConnection::Mode::ReadWriteCreate);
    expectPositionalReadsAsRowMaps<DeviceModel>(db);             // texts, numbers, flags, lists, optionals
    expectPositionalReadsAsRowMaps<RetailSaleItemModel>(db);
    expectPositionalReadsAsRowMaps<InstallmentPlanModel>(db);    // a fallback and a lower bound
    expectPositionalReadsAsRowMaps<InventoryAssemblyModel>(db);  // a missing list read as "[]"
    expectPositionalReadsAsRowMaps<ExpenseModel>(db);
}

// A query's column names are matched as the general text comparison matches them, whichever
// form the name comes in, case folded or not, ASCII or beyond it.
TEST_F(PositionalReads, ColumnNamesMatchAsTextsDo)
{
    SqlConnection db(path(QStringLiteral("names.db")), SqlConnection::Mode::ReadWriteCreate);
    SqlStatement statement(db, QStringLiteral("SELECT 1 AS id, 2 AS updatedAt, 3 AS \"créé\", 4 AS \"\""));
    ASSERT_EQ(statement.columnCount(), 4);
    const QString wide = QStringLiteral("UPDATEDAT");
    const QString accented = QStringLiteral("CRÉÉ");
    const QByteArray utf8 = QByteArrayLiteral("cr\xc3\xa9\xc3\xa9");
    struct Case
    {
        int column;
        QAnyStringView name;
        Qt::CaseSensitivity cs;
    };
    const Case cases[] = {
        {0, QLatin1StringView("id"), Qt::CaseSensitive},       {0, QLatin1StringView("ID"), Qt::CaseSensitive},
        {0, QLatin1StringView("ID"), Qt::CaseInsensitive},     {0, QLatin1StringView("i"), Qt::CaseInsensitive},
        {0, QLatin1StringView("idx"), Qt::CaseSensitive},      {1, QStringView(wide), Qt::CaseInsensitive},
        {1, QStringView(wide), Qt::CaseSensitive},             {1, QLatin1StringView("updatedAt"), Qt::CaseSensitive},
        {2, QUtf8StringView(utf8), Qt::CaseSensitive},         {2, QStringView(accented), Qt::CaseInsensitive},
        {2, QStringView(accented), Qt::CaseSensitive},         {2, QLatin1StringView("cree"), Qt::CaseInsensitive},
        {2, QLatin1StringView("cr\xe9\xe9"), Qt::CaseSensitive}, {3, QLatin1StringView(""), Qt::CaseSensitive},
        {3, QLatin1StringView("x"), Qt::CaseSensitive},
    };
    for (const Case& c : cases) {
        const bool expected = QAnyStringView::compare(statement.columnName(c.column), c.name, c.cs) == 0;
        EXPECT_EQ(statement.columnNamed(c.column, c.name, c.cs), expected)
            << "column " << c.column << " against " << c.name.toString().toStdString()
            << (c.cs == Qt::CaseSensitive ? " (exact)" : " (case folded)");
    }
}

} // namespace
