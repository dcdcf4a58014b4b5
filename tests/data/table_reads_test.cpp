#include "data/records.h"
#include "data/table_reads.h"
#include "support/temp_folder.h"
#include "support/named_case.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <thread>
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

// Readers of the parts of one table, each with its cache over one set of common texts: every
// text comes back as read, whichever reader meets it first and whoever else reads at the same
// time, and a text one reader kept comes to the next as the same string, in the columns that
// repeat their texts as in those read past the cache.
struct CommonTextsCase : NamedCase
{
    int column;
    std::function<std::string(int row)> text;
    bool sharedAcrossReaders;
};

class CommonTexts : public ::testing::TestWithParam<CommonTextsCase> {};

TEST_P(CommonTexts, EveryPartReadsItsTextsAndSharesTheOnesMetBefore)
{
    constexpr int kRows = 20'000;
    const CommonTextsCase& c = GetParam();
    const auto expected = [&](int row) {
        const std::string utf8 = c.text(row);
        return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    };

    // One reader after the other: the second finds every text the first kept.
    {
        SqlTextCache::Common common;
        SqlTextCache first(&common);
        SqlTextCache second(&common);
        std::vector<QString> kept(kRows);
        for (int row = 0; row < kRows; ++row) {
            kept[size_t(row)] = first.text(c.column, c.text(row));
            ASSERT_EQ(kept[size_t(row)], expected(row)) << row;
        }
        int sharedRows = 0;
        for (int row = kRows - 1; row >= 0; --row) {
            const QString text = second.text(c.column, c.text(row));
            ASSERT_EQ(text, expected(row)) << row;
            sharedRows += text.constData() == kept[size_t(row)].constData() ? 1 : 0;
        }
        if (c.sharedAcrossReaders) {
            EXPECT_EQ(sharedRows, kRows);
        }
    }

    // Side by side on threads of their own, as the parts of a table are read: the texts stay
    // right, and every text is still shared within its reader.
    {
        SqlTextCache::Common common;
        std::vector<std::vector<QString>> read(4, std::vector<QString>(kRows));
        std::vector<std::thread> readers;
        for (size_t r = 0; r < read.size(); ++r) {
            readers.emplace_back([&, r] {
                SqlTextCache cache(&common);
                for (int row = 0; row < kRows; ++row)
                    read[r][size_t(row)] = cache.text(c.column, c.text(row));
            });
        }
        for (std::thread& reader : readers)
            reader.join();
        for (size_t r = 0; r < read.size(); ++r) {
            QHash<QString, const QChar*> blocks;
            for (int row = 0; row < kRows; ++row) {
                const QString& text = read[r][size_t(row)];
                ASSERT_EQ(text, expected(row)) << r << " " << row;
                const QChar* block = blocks.value(text, text.constData());
                blocks.insert(text, block);
                if (c.sharedAcrossReaders) {
                    ASSERT_EQ(text.constData(), block) << r << " " << row;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Columns, CommonTexts,
    ::testing::Values(
        CommonTextsCase{"ModelNames", 0, [](int row) { return "Galaxy A" + std::to_string(row % 300); }, true},
        CommonTextsCase{"ArabicPhonesOfCustomers", 3,
                        [](int row) { return "هاتف ٠٧٥٠ " + std::to_string((row * 7919) % 1500); }, true},
        CommonTextsCase{"LongTexts", 63,
                        [](int row) { return std::string(200, 'x') + std::to_string(row % 50); }, true},
        // Runs of digits alone, after two-byte letters and after a four-byte character (which
        // the general comparison takes), each moving where the characters and the bytes meet.
        CommonTextsCase{"PhoneNumbers", 4, [](int row) { return "0770" + std::to_string(1000000 + (row * 31) % 4000); },
                        true},
        CommonTextsCase{"EightAndSixteenDigits", 5,
                        [](int row) {
                            const std::string digits = std::to_string(10000000 + row % 700);
                            return row % 2 == 0 ? digits : digits + digits;
                        },
                        true},
        CommonTextsCase{"ArabicThenDigits", 6,
                        [](int row) { return "شاشة سامسونج " + std::to_string(123456789 + row % 900); }, true},
        CommonTextsCase{"EmojiThenLatin", 7,
                        [](int row) { return "\xF0\x9F\x98\x80 Galaxy Note " + std::to_string(row % 400) + " édition"; },
                        true},
        // A column numbered past the common texts' stripes.
        CommonTextsCase{"ColumnBeyondTheStripes", 64, [](int row) { return "Galaxy A" + std::to_string(row % 301); },
                        true},
        // Never repeated: read past the cache once its trial ends.
        CommonTextsCase{"UniqueReceiptNumbers", 5, [](int row) { return "R-" + std::to_string(row); }, false}),
    CaseName());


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

// ---- the values of a stepped row -----------------------------------------------------------

namespace {

// The awkward values a list's rows hold: nulls, empty and non-Latin texts, texts that look like
// numbers, the extreme integers and reals, blobs with a zero byte.
std::vector<SqlValue> awkwardValues()
{
    return {SqlValue(),
            SqlValue(QString()),
            SqlValue(QStringLiteral("زينب")),
            SqlValue(QStringLiteral("ئاراس")),
            SqlValue(QString::fromUtf8("\xF0\x9F\x98\x80 emoji")),
            SqlValue(QStringLiteral("12")),
            SqlValue(qint64(0)),
            SqlValue(qint64(std::numeric_limits<qint64>::max())),
            SqlValue(qint64(std::numeric_limits<qint64>::min())),
            SqlValue(qint64(9'007'199'254'740'993)),
            SqlValue(-1.5),
            SqlValue(1e300),
            SqlValue(QByteArray("\x00\x01", 2))};
}

// What a statement's current row gives for column `i`, read the way the list readers read it:
// its kind first, then its value in that kind's form.
SqlValue readAsListsDo(const SqlStatement& st, int i)
{
    switch (st.columnKind(i)) {
    case SqlValue::Kind::Integer: return SqlValue(st.columnInteger(i));
    case SqlValue::Kind::Real: return SqlValue(st.columnReal(i));
    case SqlValue::Kind::Text: {
        const std::string_view utf8 = st.columnUtf8(i);
        return SqlValue(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
    }
    case SqlValue::Kind::Blob: return st.column(i);
    case SqlValue::Kind::Null: break;
    }
    return SqlValue();
}

// The same, each value asked for once, its kind and its value together.
SqlValue readStored(const SqlStatement& st, int i)
{
    const SqlStoredValue stored = st.columnStored(i);
    switch (stored.kind) {
    case SqlValue::Kind::Integer: return SqlValue(stored.integer);
    case SqlValue::Kind::Real: return SqlValue(stored.real);
    case SqlValue::Kind::Text: return SqlValue(QString::fromUtf8(stored.utf8.data(), qsizetype(stored.utf8.size())));
    case SqlValue::Kind::Blob: return st.column(i);
    case SqlValue::Kind::Null: break;
    }
    return SqlValue();
}

struct RowReadCase : NamedCase
{
    // Reads the table `t` (columns a, b, c; each row's values awkwardValues() from a place of
    // its own) and gives every row read, in order.
    std::function<std::vector<std::vector<SqlValue>>(SqlConnection&)> read;
};

std::vector<SqlValue> rowOf(const SqlStatement& st)
{
    return {readAsListsDo(st, 0), readAsListsDo(st, 1), readAsListsDo(st, 2)};
}

std::vector<std::vector<SqlValue>> readAll(SqlStatement& st)
{
    std::vector<std::vector<SqlValue>> rows;
    while (st.step())
        rows.push_back(rowOf(st));
    return rows;
}

const QString kSelectRows = QStringLiteral("SELECT a, b, c FROM t ORDER BY id");

class RowValues : public TempFolderTest, public ::testing::WithParamInterface<RowReadCase>
{
};

// Each way of stepping gives every row's own values, never those of the row before it, of
// another statement's row, or of a statement that ended.
TEST_P(RowValues, EachRowGivesItsOwnValues)
{
    SqlConnection db(path(QStringLiteral("rows.db")), SqlConnection::Mode::ReadWriteCreate);
    db.exec(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, a, b, c)"));
    const std::vector<SqlValue> values = awkwardValues();
    const size_t n = values.size();
    std::vector<std::vector<SqlValue>> expected;
    for (size_t row = 0; row < n; ++row) {
        std::vector<SqlValue> own = {values[row], values[(row + 5) % n], values[(row + 9) % n]};
        db.execute(QStringLiteral("INSERT INTO t (a, b, c) VALUES (?, ?, ?)"), own);
        expected.push_back(std::move(own));
    }
    EXPECT_EQ(GetParam().read(db), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Stepping, RowValues,
    ::testing::Values(
        RowReadCase{"OneStatement", [](SqlConnection& db) {
                        SqlStatement st(db, kSelectRows);
                        return readAll(st);
                    }},
        // Two statements over the same rows, stepped in turn on one thread: every other read
        // is of the other statement's row.
        RowReadCase{"TwoStatementsInTurn", [](SqlConnection& db) {
                        SqlStatement first(db, kSelectRows);
                        SqlStatement second(db, QStringLiteral("SELECT a, b, c FROM t ORDER BY id DESC"));
                        std::vector<std::vector<SqlValue>> forward;
                        std::vector<std::vector<SqlValue>> backward;
                        while (first.step()) {
                            EXPECT_TRUE(second.step());
                            const SqlValue a = readAsListsDo(first, 0);
                            backward.push_back(rowOf(second));
                            forward.push_back({a, readAsListsDo(first, 1), readAsListsDo(first, 2)});
                        }
                        std::reverse(backward.begin(), backward.end());
                        EXPECT_EQ(backward, forward);
                        return forward;
                    }},
        // Half the rows, a reset, then every row again from the first.
        RowReadCase{"ResetHalfWay", [](SqlConnection& db) {
                        SqlStatement st(db, kSelectRows);
                        std::vector<std::vector<SqlValue>> half;
                        for (int i = 0; i < 4 && st.step(); ++i)
                            half.push_back(rowOf(st));
                        st.reset();
                        std::vector<std::vector<SqlValue>> rows = readAll(st);
                        EXPECT_EQ(std::vector<std::vector<SqlValue>>(rows.begin(), rows.begin() + 4), half);
                        return rows;
                    }},
        // One statement per row, each ended before the next is made (and so often made where
        // the last one was), and the same statement taken again from those the connection keeps.
        RowReadCase{"AStatementPerRow", [](SqlConnection& db) {
                        std::vector<std::vector<SqlValue>> rows;
                        for (qint64 id = 1;; ++id) {
                            SqlStatement st(db, QStringLiteral("SELECT a, b, c FROM t WHERE id = ?"));
                            st.bind(1, SqlValue(id));
                            if (!st.step())
                                break;
                            rows.push_back(rowOf(st));
                            SqlStatement other(db, QStringLiteral("SELECT a, b, c FROM t WHERE id = ") + QString::number(id));
                            EXPECT_TRUE(other.step());
                            EXPECT_EQ(rowOf(other), rows.back());
                        }
                        return rows;
                    }},
        // Each row read twice over, as a list's reader and then its order keys read the
        // columns they share.
        RowReadCase{"EveryColumnTwice", [](SqlConnection& db) {
                        SqlStatement st(db, kSelectRows);
                        std::vector<std::vector<SqlValue>> rows;
                        while (st.step()) {
                            rows.push_back(rowOf(st));
                            EXPECT_EQ(rowOf(st), rows.back());
                        }
                        return rows;
                    }},
        // Each value's kind and value asked for together, before and after the kind alone.
        RowReadCase{"KindAndValueTogether", [](SqlConnection& db) {
                        SqlStatement st(db, kSelectRows);
                        std::vector<std::vector<SqlValue>> rows;
                        while (st.step()) {
                            std::vector<SqlValue> row = {readStored(st, 0), readStored(st, 1), readStored(st, 2)};
                            EXPECT_EQ(rowOf(st), row);
                            EXPECT_EQ(readStored(st, 2), row[2]);
                            rows.push_back(std::move(row));
                        }
                        return rows;
                    }},
        // The rows through a query of seventy columns, the first three of them the row's.
        RowReadCase{"SeventyColumns", [](SqlConnection& db) {
                        QStringList columns = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
                        for (int i = 3; i < 70; ++i)
                            columns << QStringLiteral("CASE %1 % 3 WHEN 0 THEN a WHEN 1 THEN b ELSE c END").arg(i);
                        SqlStatement st(db, QStringLiteral("SELECT ") + columns.join(u',') + QStringLiteral(" FROM t ORDER BY id"));
                        std::vector<std::vector<SqlValue>> rows;
                        while (st.step()) {
                            std::vector<SqlValue> row = rowOf(st);
                            for (int i = 69; i >= 3; --i) {
                                EXPECT_EQ(readAsListsDo(st, i), row[size_t(i % 3)]) << "column " << i;
                                EXPECT_EQ(readStored(st, i), row[size_t(i % 3)]) << "column " << i;
                            }
                            EXPECT_EQ(rowOf(st), row);
                            rows.push_back(std::move(row));
                        }
                        return rows;
                    }}),
    CaseName());

// Records of every field kind, written with the awkward values, come back from the list read
// (by position, its texts shared) equal to the records written, as a read through row maps
// gives them too.
TEST_F(RowValues, ListReadsGiveTheRecordsWritten)
{
    SqlConnection db(path(QStringLiteral("list.db")), SqlConnection::Mode::ReadWriteCreate);
    const std::span<const RecordColumn<DeviceModel>> columns = DeviceModel::columns();
    QStringList declared;
    for (const RecordColumn<DeviceModel>& column : columns)
        declared << QString::fromUtf16(column.name) + u' ' + QLatin1String(column.declaration);
    db.exec(QStringLiteral("CREATE TABLE items (") + declared.join(QStringLiteral(", ")) + u')');

    const QStringList texts = {QString(), QStringLiteral("زينب"), QStringLiteral("ئاراس"), QStringLiteral("12"),
                               QString::fromUtf8("\xF0\x9F\x98\x80"), QStringLiteral("شاشة سامسونج")};
    const qint64 integers[] = {0, 1, -5, std::numeric_limits<qint64>::max(), 9'007'199'254'740'993};
    const double reals[] = {0.0, -1.5, 1e15, 0.1};
    std::vector<DeviceModel> written;
    for (int row = 0; row < 300; ++row) {
        // The record read from a row map of varied values: what a list read must give for it.
        SqlRow source;
        for (const RecordColumn<DeviceModel>& column : columns) {
            if (!column.inRecord())
                continue;
            const QString name = QString::fromUtf16(column.name);
            const QString declaration = QLatin1String(column.declaration);
            SqlValue value;
            const int pick = row * 3 + int(name.size());
            if (name == u"id")
                value = SqlValue(qint64(row + 1));
            else if (declaration.contains(QLatin1String("UNIQUE")))
                value = SqlValue(QStringLiteral("تذكرة-%1").arg(row));
            else if (pick % 7 == 0 && !declaration.contains(QLatin1String("NOT NULL")))
                value = SqlValue();
            else if (declaration.startsWith(QLatin1String("TEXT")))
                value = SqlValue(texts[pick % texts.size()]);
            else if (declaration.startsWith(QLatin1String("REAL")))
                value = SqlValue(reals[size_t(pick) % std::size(reals)]);
            else
                value = SqlValue(integers[size_t(pick) % std::size(integers)]);
            // A value the field refuses (a JSON list's column holding a plain text) is left out.
            try {
                DeviceModel probe;
                SqlValue copy = value;
                column.read(probe, copy, {DeviceModel::kRecordName, column.latinName});
            } catch (const RecordError&) {
                value = SqlValue();
            }
            source.append(name, value);
        }
        const DeviceModel record = recordFromRow<DeviceModel>(source);
        const SqlRow stored = recordToRow(record);
        QStringList names;
        QStringList marks;
        std::vector<SqlValue> args;
        for (int i = 0; i < stored.size(); ++i) {
            names << stored.name(i);
            marks << QStringLiteral("?");
            args.push_back(stored.value(i));
        }
        db.execute(QStringLiteral("INSERT INTO items (") + names.join(u',') + QStringLiteral(") VALUES (")
                       + marks.join(u',') + u')',
                   args);
        written.push_back(record);
    }

    SqlStatement byPosition(db, QStringLiteral("SELECT * FROM items ORDER BY id"));
    const std::vector<DeviceModel> read = readRecords<DeviceModel>(byPosition);
    SqlStatement byName(db, QStringLiteral("SELECT * FROM items ORDER BY id"));
    ASSERT_EQ(read.size(), written.size());
    for (size_t i = 0; i < read.size(); ++i) {
        ASSERT_TRUE(byName.step());
        const std::string expected = describe(recordToRow(written[i]));
        EXPECT_EQ(describe(recordToRow(read[i])), expected) << "row " << i;
        EXPECT_EQ(describe(recordToRow(recordFromRow<DeviceModel>(byName.row()))), expected) << "row " << i;
    }
}

} // namespace

// ---- the shared texts of a long read -----------------------------------------------------

namespace {

// The columns of a ticket that a long read shares between rows, as stored in one row.
struct StoredTicketTexts
{
    std::string customerName;
    std::optional<std::string> customerPhone;  // none: stored as NULL
    std::string attachments;                   // a JSON list as stored
    std::string imagePaths;
};

struct LongReadCase : NamedCase
{
    int rows;
    std::function<StoredTicketTexts(int row)> texts;
};

class LongReads : public TempFolderTest, public ::testing::WithParamInterface<LongReadCase>
{
};

// One of `count` customers, picked at random for each row (so some repeat early on).
int pickOf(int row, int count)
{
    return int(((quint32(row) * 2654435761u) >> 11) % quint32(count));
}

std::string pickedName(int row, int names)
{
    return "زبون " + std::to_string(pickOf(row, names));
}

// Thousands of tickets whose customers' names and phones repeat, with lists of attachments
// and photos: the list read (its texts and lists shared, the customers' looked up ahead once
// their columns keep thousands) gives every ticket as a read through row maps does, and every
// customer's name once, shared by all of that customer's tickets.
TEST_P(LongReads, EveryRowKeepsItsOwnTextsAndRepeatedOnesAreShared)
{
    SqlConnection db(path(QStringLiteral("long.db")), SqlConnection::Mode::ReadWriteCreate);
    // The columns without their declarations, so that a text column may hold NULL too.
    QStringList declared;
    for (const RecordColumn<DeviceModel>& column : DeviceModel::columns())
        declared << QString::fromUtf16(column.name) + (column.name == std::u16string_view(u"id") ? QStringLiteral(" INTEGER PRIMARY KEY") : QString());
    db.exec(QStringLiteral("CREATE TABLE tickets (") + declared.join(QStringLiteral(", ")) + u')');
    const LongReadCase& c = GetParam();
    {
        SqlTransaction write(db);
        for (int row = 0; row < c.rows; ++row) {
            const StoredTicketTexts t = c.texts(row);
            SqlStatement insert(db, QStringLiteral(
                "INSERT INTO tickets (id, ticketId, customerName, customerPhone, deviceModel, issue, status, "
                "estimatedCost, paid, createdAt, updatedAt, note, imagePaths, attachments) "
                "VALUES (?, ?, ?, ?, 'Galaxy A54', 'شاشة', 1, 0, 0, ?, ?, '', ?, ?)"));
            insert.bind(1, SqlValue(qint64(row + 1)));
            insert.bind(2, SqlValue(QString::number(100000 + row)));
            insert.bindUtf8(3, t.customerName);
            if (t.customerPhone)
                insert.bindUtf8(4, *t.customerPhone);
            else
                insert.bind(4, SqlValue());
            insert.bind(5, SqlValue(qint64(row)));
            insert.bind(6, SqlValue(qint64(row)));
            insert.bindUtf8(7, t.imagePaths);
            insert.bindUtf8(8, t.attachments);
            insert.run();
        }
        write.commit();
    }

    SqlStatement byPosition(db, QStringLiteral("SELECT * FROM tickets ORDER BY id"));
    const std::vector<DeviceModel> read = readRecords<DeviceModel>(byPosition);
    ASSERT_EQ(read.size(), size_t(c.rows));
    SqlStatement byName(db, QStringLiteral("SELECT * FROM tickets ORDER BY id"));
    QHash<QString, const QChar*> blocks;
    for (int row = 0; row < c.rows; ++row) {
        ASSERT_TRUE(byName.step());
        const StoredTicketTexts t = c.texts(row);
        const DeviceModel& ticket = read[size_t(row)];
        ASSERT_EQ(ticket.customerName.toString(), QString::fromStdString(t.customerName)) << "row " << row;
        ASSERT_EQ(ticket.customerPhone.toString(), QString::fromStdString(t.customerPhone.value_or(""))) << "row " << row;
        ASSERT_EQ(describe(recordToRow(ticket)), describe(recordToRow(recordFromRow<DeviceModel>(byName.row()))))
            << "row " << row;
        const QString name = ticket.customerName.toString();
        // A text that starts with a byte-order mark is read as it is, but not found again.
        if (!name.isEmpty() && !t.customerName.starts_with("\xEF\xBB\xBF")) {
            const QChar* block = blocks.value(name, name.constData());
            blocks.insert(name, block);
            ASSERT_EQ(name.constData(), block) << "row " << row << " holds its own copy of " << t.customerName;
        }
    }
}

const char* const kAttachmentLists[] = {
    "[]", "[\"كيبل\", \"كارت ذاكرة\"]", "[\"كيبل\"]", " [ \"غطاء\" ] ", "[\"a\\\"b\"]", "[\"\\u0627\"]", "",
};

INSTANTIATE_TEST_SUITE_P(
    Tickets, LongReads,
    ::testing::Values(
        LongReadCase{"ThousandsOfCustomers", 30'000,
                     [](int row) {
                         return StoredTicketTexts{pickedName(row, 6000), "0790" + std::to_string(pickOf(row, 6000) % 5000),
                                                  kAttachmentLists[row % std::size(kAttachmentLists)], "[]"};
                     }},
        // Every name as long as the one before it and the next ticket's customer another one:
        // the store hands each row's text over in the same place, so a text looked up ahead for
        // one row must never stand for the next row's.
        LongReadCase{"NamesOfOneLengthChangingEveryRow", 30'000,
                     [](int row) {
                         char name[16];
                         std::snprintf(name, sizeof name, "C%06d", pickOf(row, 7000));
                         return StoredTicketTexts{name, std::string(name) + "p", "[]", "[]"};
                     }},
        // Empty names and missing phones between the repeated ones, which are not looked up.
        LongReadCase{"EmptiesAndNullsBetween", 30'000,
                     [](int row) {
                         const bool empty = row % 3 == 1;
                         return StoredTicketTexts{empty ? std::string() : pickedName(row, 6000),
                                                  row % 4 == 2 ? std::nullopt : std::optional<std::string>(pickedName(row, 5000)),
                                                  kAttachmentLists[(row / 3) % std::size(kAttachmentLists)], "[]"};
                     }},
        // Names in every script a workshop writes, letters of two, three and four bytes, and
        // bytes that are no text at all, each after a Latin start or at the very start.
        LongReadCase{"MixedScriptsAndBrokenBytes", 30'000,
                     [](int row) {
                         static const char* const starts[] = {"Ali ", "ئاراس ێ", "\xE2\x82\xAC", "Sara \xF0\x9F\x98\x80",
                                                              "x\xC0\x80", "\xEF\xBB\xBF", "ab\xE2\x82", "\xFF"};
                         const int pick = pickOf(row, 6000);
                         return StoredTicketTexts{starts[pick % std::size(starts)] + std::to_string(pick),
                                                  std::string(starts[(pick + 1) % std::size(starts)]) + "0750",
                                                  "[]", "[]"};
                     }},
        // A photo of its own on every ticket: its column's lists never repeat.
        LongReadCase{"PhotoPathsOfTheirOwn", 12'000,
                     [](int row) {
                         return StoredTicketTexts{pickedName(row, 6000), "0770",
                                                  kAttachmentLists[row % std::size(kAttachmentLists)],
                                                  "[\"/photos/" + std::to_string(row) + ".jpg\"]"};
                     }}),
    CaseName());

} // namespace
