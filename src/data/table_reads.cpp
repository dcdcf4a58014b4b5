/*
 * Turns a fixed list of ORDER BY clauses into SQL texts and into in-memory comparisons that follow
 * SQLite's own sorting. The clauses are parsed once, at the first lookup, and the parsed orders
 * are shared from then on. OrderColumns finds an order's columns in a query's result and reads a
 * row's key from them, TableOrder::compare() ranks two keys term by term, and OrderKeys gathers
 * keys and finds a row's place by binary search. The comparisons must keep to SQLite's rules, or a
 * row would be placed where a fresh read does not put it.
 */
#include "data/table_reads.h"

#include <QtCore/QHash>
#include <QtCore/QStringList>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

// The order of every record table's reader: the pages first see the records this way. Every
// order ends on the row id, so no two rows ever tie: a row changed after a read can then
// always be placed where a fresh read would put it, instead of the whole table being read
// again. Where the leading term has an index, the id tie-break is the order that index
// already gives (its entries end on the row id), so the query plan stays the same.
const char* const kOrders[][2] = {
    {"devices", "createdAt DESC, id DESC"},
    {"customers", "name COLLATE NOCASE ASC, id ASC"},
    {"device_payments", "createdAt DESC, id DESC"},
    {"product_locations", "isActive DESC, name COLLATE NOCASE ASC, code COLLATE NOCASE ASC, id ASC"},
    {"inventory_items", "updatedAt DESC, name COLLATE NOCASE ASC, id ASC"},
    {"inventory_purchases", "purchasedAt DESC, id DESC"},
    {"inventory_sales", "soldAt DESC, id DESC"},
    {"inventory_sale_returns", "returnedAt DESC, id DESC"},
    {"inventory_damages", "damagedAt DESC, id DESC"},
    {"inventory_assemblies", "assembledAt DESC, id DESC"},
    {"retail_products", "updatedAt DESC, name COLLATE NOCASE ASC, id ASC"},
    {"retail_sales", "createdAt DESC, id DESC"},
    {"retail_sale_items", "createdAt DESC, id DESC"},
    {"retail_sale_returns", "returnedAt DESC, id DESC"},
    {"retail_sale_return_items", "createdAt DESC, id DESC"},
    {"retail_supplier_purchases", "purchasedAt DESC, id DESC"},
    {"expense_categories", "name COLLATE NOCASE ASC, id ASC"},
    {"expenses", "isActive DESC, firstDueAt DESC, id DESC"},
    {"external_debts", "isActive DESC, updatedAt DESC, id DESC"},
    {"external_debt_payments", "createdAt DESC, id DESC"},
    {"installment_plans", "isActive DESC, firstDueAtMs ASC, createdAtMs DESC, id DESC"},
    {"installment_payments", "createdAtMs DESC, id DESC"},
    {"raffle_campaigns", "updatedAt DESC, endAt DESC, id DESC"},
    {"discount_coupons", "updatedAt DESC, expiresAt DESC, id DESC"},
};

// The terms of one of the fixed clauses above: "column [COLLATE NOCASE|BINARY] [ASC|DESC]".
std::vector<OrderTerm> parseTerms(const QString& clause)
{
    // Example: "name COLLATE NOCASE ASC" gives column name with noCase set and descending left
    // alone. ASC and BINARY set nothing, so they rely on the defaults of OrderTerm. A word outside
    // this small grammar throws, so a mistyped clause cannot quietly sort in another way than
    // SQLite.
    std::vector<OrderTerm> terms;
    for (const QString& part : clause.split(QLatin1Char(','))) {
        // Splitting at commas leaves a space before the second and later terms; without
        // simplified() their first word, the column, would be empty.
        const QStringList words = part.simplified().split(QLatin1Char(' '));
        OrderTerm term;
        term.column = words.value(0);
        for (qsizetype i = 1; i < words.size(); ++i) {
            const QString word = words[i].toUpper();
            if (word == QLatin1String("COLLATE") && i + 1 < words.size()) {
                // Steps over the collation's name here, so the loop does not meet it again as a
                // direction word and throw.
                const QString collation = words[++i].toUpper();
                if (collation == QLatin1String("NOCASE"))
                    term.noCase = true;
                else if (collation != QLatin1String("BINARY"))
                    throw std::logic_error("unknown collation in a reader's order");
            } else if (word == QLatin1String("DESC")) {
                term.descending = true;
            } else if (word != QLatin1String("ASC")) {
                throw std::logic_error("unreadable term in a reader's order");
            }
        }
        terms.push_back(term);
    }
    return terms;
}

const QHash<QString, TableOrder>& orders()
{
    // Built on first use and not changed afterwards, so the pointers and references handed out by
    // the two lookups stay valid until the program ends. An unreadable clause therefore throws at
    // the first lookup, whichever table was asked for.
    static const QHash<QString, TableOrder> all = [] {
        QHash<QString, TableOrder> result;
        for (const auto& [table, clause] : kOrders) {
            TableOrder order;
            order.table = QString::fromLatin1(table);
            order.orderBy = QString::fromLatin1(clause);
            order.terms = parseTerms(order.orderBy);
            // The cached text is still empty at this point, so selectById() builds it from the
            // table name, which must be set first. Later calls return this text without formatting
            // it again.
            order.selectByIdText = order.selectById();
            result.insert(order.table, order);
        }
        return result;
    }();
    return all;
}

// Only ASCII letters fold. The bytes of a multi-byte UTF-8 character pass unchanged, so an
// accented capital and its small form stay different, as under SQLite's NOCASE.
unsigned char foldAscii(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

// SQLite's NOCASE: bytes with A-Z folded, up to the shorter length (or a NUL byte), then
// the shorter first.
int compareNoCase(const QByteArray& a, const QByteArray& b)
{
    const auto* x = reinterpret_cast<const unsigned char*>(a.constData());
    const auto* y = reinterpret_cast<const unsigned char*>(b.constData());
    const qsizetype n = std::min(a.size(), b.size());
    qsizetype i = 0;
    // Example: "Ab" against "abc" matches for both bytes of the shorter text, leaves r at 0, and
    // the lengths 2 and 3 then give -1. A NUL byte in both texts at the same place also ends the
    // loop with r at 0, so what follows it is not compared.
    while (i < n && x[i] != 0 && foldAscii(x[i]) == foldAscii(y[i]))
        ++i;
    const int r = i < n ? int(foldAscii(x[i])) - int(foldAscii(y[i])) : 0;
    if (r != 0)
        return r;
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

int compareBytes(const QByteArray& a, const QByteArray& b)
{
    const qsizetype n = std::min(a.size(), b.size());
    // memcmp compares unsigned bytes and may return any magnitude, hence the reduction to -1 or 1
    // below. The check on n keeps a null or empty buffer out of the call.
    const int r = n ? std::memcmp(a.constData(), b.constData(), size_t(n)) : 0;
    if (r != 0)
        return r < 0 ? -1 : 1;
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

int sign(double d)
{
    return d < 0 ? -1 : d > 0 ? 1 : 0;
}

// An integer against a real, exactly (a double cannot hold every 64-bit integer).
int compareIntegerReal(qint64 i, double r)
{
    if (std::isnan(r))
        return 1;
    // These two limits are -2^63 and 2^63. Beyond them the answer is known without converting, and
    // the conversion to qint64 below would be undefined. The lower limit itself fits in a qint64
    // and goes on; the upper one does not fit, hence >=.
    if (r < -9223372036854775808.0)
        return 1;
    if (r >= 9223372036854775808.0)
        return -1;
    const qint64 whole = qint64(r);
    if (i != whole)
        return i < whole ? -1 : 1;
    // The cast cut the fraction off towards zero, so with equal whole parts the fraction decides.
    // 2 against 2.5 leaves 0.5 and gives -1; -2 against -2.5 leaves -0.5 and gives 1.
    return sign(-(r - double(whole)));
}

// SQLite's order across types: NULL first, then numbers, then text, then blobs. Integer and real
// share a rank so that they are compared by value.
int kindRank(SqlValue::Kind kind)
{
    switch (kind) {
    case SqlValue::Kind::Null:
        return 0;
    case SqlValue::Kind::Integer:
    case SqlValue::Kind::Real:
        return 1;
    case SqlValue::Kind::Text:
        return 2;
    case SqlValue::Kind::Blob:
        return 3;
    }
    return 0;
}

} // namespace

OrderValue OrderValue::fromColumn(const SqlStatement& statement, int column)
{
    OrderValue v;
    v.m_kind = statement.columnKind(column);
    switch (v.m_kind) {
    case SqlValue::Kind::Null:
        break;
    case SqlValue::Kind::Integer:
        v.m_integer = statement.columnInteger(column);
        break;
    case SqlValue::Kind::Real:
        v.m_real = statement.columnReal(column);
        break;
    case SqlValue::Kind::Text: {
        // QByteArray copies the viewed bytes, so the key does not depend on how long the statement
        // keeps them.
        const std::string_view text = statement.columnUtf8(column);
        v.m_bytes = QByteArray(text.data(), qsizetype(text.size()));
        break;
    }
    case SqlValue::Kind::Blob:
        v.m_bytes = statement.column(column).blob();
        break;
    }
    return v;
}

OrderValue OrderValue::fromValue(const SqlValue& value)
{
    OrderValue v;
    v.m_kind = value.kind();
    switch (v.m_kind) {
    case SqlValue::Kind::Null:
        break;
    case SqlValue::Kind::Integer:
        v.m_integer = value.integer();
        break;
    case SqlValue::Kind::Real:
        v.m_real = value.real();
        break;
    case SqlValue::Kind::Text:
        // Stored as UTF-8, the same form fromColumn() uses, so a key made from a record's value
        // and one read from a row compare byte for byte.
        v.m_bytes = value.text().toUtf8();
        break;
    case SqlValue::Kind::Blob:
        v.m_bytes = value.blob();
        break;
    }
    return v;
}

int OrderValue::compare(const OrderValue& a, const OrderValue& b, bool noCase)
{
    const int ra = kindRank(a.m_kind);
    const int rb = kindRank(b.m_kind);
    // Past this test both values are of one rank, so a number below meets only a number, and the
    // other kinds meet only their own kind.
    if (ra != rb)
        return ra < rb ? -1 : 1;
    switch (a.m_kind) {
    case SqlValue::Kind::Null:
        return 0;
    case SqlValue::Kind::Integer:
        if (b.m_kind == SqlValue::Kind::Integer)
            return a.m_integer < b.m_integer ? -1 : a.m_integer > b.m_integer ? 1 : 0;
        return compareIntegerReal(a.m_integer, b.m_real);
    case SqlValue::Kind::Real:
        // The exact comparison takes the integer first, so the arguments are swapped and the
        // result is negated.
        if (b.m_kind == SqlValue::Kind::Integer)
            return -compareIntegerReal(b.m_integer, a.m_real);
        return sign(a.m_real - b.m_real);
    case SqlValue::Kind::Text:
        // noCase matters for text alone; blobs are compared by their bytes even under a NOCASE
        // term.
        return noCase ? compareNoCase(a.m_bytes, b.m_bytes) : compareBytes(a.m_bytes, b.m_bytes);
    case SqlValue::Kind::Blob:
        return compareBytes(a.m_bytes, b.m_bytes);
    }
    return 0;
}

QString TableOrder::selectAll() const
{
    // Both names come from the fixed list above, never from input.
    return QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(table, orderBy);
}

// Ignores the reader's order and walks the table by rowid from the highest down, which SQLite can
// do without sorting.
QString TableOrder::selectByRowIdDown() const
{
    return QStringLiteral("SELECT * FROM %1 ORDER BY rowid DESC").arg(table);
}

QString TableOrder::countAll() const
{
    return QStringLiteral("SELECT count(*) FROM %1").arg(table);
}

// True for orders such as "createdAt DESC, id DESC". False for "updatedAt DESC, name COLLATE
// NOCASE ASC, id ASC", which has three terms, and for the customers, whose first term ascends.
bool TableOrder::isNewestFirstByColumn() const
{
    return terms.size() == 2 && terms[0].descending && !terms[0].noCase && terms[0].column != u"id"
           && terms[1].column == u"id" && terms[1].descending;
}

namespace {

// The WHERE clause of a range of the order's first column, its bounds bound values.
QString leadingRangeClause(const TableOrder& order, bool atLeast, bool below)
{
    // The range includes its lower bound and excludes its upper one, so neighbouring ranges that
    // share a bound do not overlap. The lower bound is bound first; with `below` alone, the upper
    // bound is the first parameter. A row whose leading column is NULL meets neither condition and
    // drops out once a bound is given.
    QStringList bounds;
    if (atLeast)
        bounds.append(order.terms[0].column + QStringLiteral(" >= ?"));
    if (below)
        bounds.append(order.terms[0].column + QStringLiteral(" < ?"));
    return bounds.isEmpty() ? QString() : QStringLiteral(" WHERE ") + bounds.join(QStringLiteral(" AND "));
}

} // namespace

QString TableOrder::selectLeadingRange(bool atLeast, bool below) const
{
    // The names come from the fixed list above.
    return QStringLiteral("SELECT * FROM %1%2 ORDER BY %3").arg(table, leadingRangeClause(*this, atLeast, below), orderBy);
}

// Uses the same clause as selectLeadingRange(), so with equal flags and bound values it counts the
// rows that query returns.
QString TableOrder::countLeadingRange(bool atLeast, bool below) const
{
    return QStringLiteral("SELECT count(*) FROM %1%2").arg(table, leadingRangeClause(*this, atLeast, below));
}

QString TableOrder::selectById() const
{
    if (!selectByIdText.isEmpty())
        return selectByIdText;
    return QStringLiteral("SELECT * FROM %1 WHERE id = ?").arg(table);
}

// Both pointers must lead to one value per term, in term order. The first term that differs
// decides, and a descending term flips the sign: with createdAt DESC, 200 against 100 compares as
// 1 and returns -1, so the newer row comes first.
int TableOrder::compare(const OrderValue* a, const OrderValue* b) const
{
    for (size_t i = 0; i < terms.size(); ++i) {
        const int c = OrderValue::compare(a[i], b[i], terms[i].noCase);
        if (c != 0)
            return terms[i].descending ? -c : c;
    }
    return 0;
}

// Returns null for a table without an order, for callers that can go on without one; tableOrder()
// throws instead. The name must match exactly, including case.
const TableOrder* findTableOrder(const QString& table)
{
    const auto& all = orders();
    const auto it = all.constFind(table);
    return it == all.constEnd() ? nullptr : &it.value();
}

const TableOrder& tableOrder(const QString& table)
{
    const TableOrder* order = findTableOrder(table);
    if (!order)
        throw std::logic_error("no reader order for this table");
    return *order;
}

OrderKeys::OrderKeys(const TableOrder* order) : m_order(order), m_width(order ? order->terms.size() : 0) {}

// The key must hold m_width values. The first and last keys are copied even when the full list is
// not kept, so the next append can still check the order. m_strict drops to false at the first row
// that ties with or precedes the one before it, and later appends do not raise it again.
void OrderKeys::appendStored(const OrderValue* key)
{
    if (m_strict && m_rows > 0 && m_order->compare(m_last.data(), key) >= 0)
        m_strict = false;
    if (m_rows == 0)
        m_first.assign(key, key + m_width);
    m_last.assign(key, key + m_width);
    // Keys lie end to end in one flat vector: with a width of 2, row 3 starts at value 6.
    // insertRun(), assign() and erase() rely on this layout.
    if (m_kept)
        m_values.insert(m_values.end(), key, key + m_width);
    ++m_rows;
}

void OrderKeys::appendStoredIntegers(const qint64* key)
{
    // As appendStored() of the same values: compared with the row before term by term (two
    // integers compare as numbers whatever the collation), then kept as the last row.
    if (m_strict && m_rows > 0) {
        int c = 0;
        for (size_t i = 0; i < m_width && c == 0; ++i) {
            const OrderValue& last = m_last[i];
            // The last row may have come through appendStored() with a text, real or null value,
            // so anything but an integer takes the general comparison.
            if (last.isInteger())
                c = last.integer() < key[i] ? -1 : last.integer() > key[i] ? 1 : 0;
            else
                c = OrderValue::compare(last, OrderValue::fromInteger(key[i]), m_order->terms[i].noCase);
            if (m_order->terms[i].descending)
                c = -c;
        }
        if (c >= 0)
            m_strict = false;
    }
    if (m_rows == 0) {
        // Resizing and setting values in place lets m_first and m_last reuse their memory. Only
        // these two and the row count change here; m_values is left alone.
        m_first.resize(m_width);
        for (size_t i = 0; i < m_width; ++i)
            m_first[i].setInteger(key[i]);
    }
    m_last.resize(m_width);
    for (size_t i = 0; i < m_width; ++i)
        m_last[i].setInteger(key[i]);
    ++m_rows;
}

// `index` counts rows, and the new keys go in before that row. Each key must hold exactly m_width
// values, or the rows behind it would be read from the wrong offset. Without kept keys only the
// count grows.
void OrderKeys::insertRun(size_t index, std::vector<std::vector<OrderValue>> keys)
{
    if (m_kept) {
        // The keys are flattened first so that the values behind the insertion point shift once,
        // not once per key.
        std::vector<OrderValue> values;
        values.reserve(keys.size() * m_width);
        for (std::vector<OrderValue>& key : keys)
            values.insert(values.end(), std::make_move_iterator(key.begin()), std::make_move_iterator(key.end()));
        m_values.insert(m_values.begin() + qsizetype(index * m_width), std::make_move_iterator(values.begin()),
                        std::make_move_iterator(values.end()));
    }
    m_rows += keys.size();
}

// Overwrites one existing row's key in place, so the row count stays as it is. When the new key
// sorts elsewhere, the row has to be erased and inserted instead, since lowerBound() needs sorted
// rows.
void OrderKeys::assign(size_t index, std::vector<OrderValue> key)
{
    if (m_kept)
        std::move(key.begin(), key.end(), m_values.begin() + qsizetype(index * m_width));
}

// The row must exist: m_rows is decremented without a check.
void OrderKeys::erase(size_t index)
{
    if (m_kept) {
        const auto begin = m_values.begin() + qsizetype(index * m_width);
        m_values.erase(begin, begin + qsizetype(m_width));
    }
    --m_rows;
}

// Finds the first row that does not come before `key`, or rows() when they all do. The rows must
// already be in the table's order. With createdAt values 300, 200, 100 descending and a key of
// 150, the middle row 200 comes before it, then 100 does not, and the answer is 2.
size_t OrderKeys::lowerBound(const OrderValue* key) const
{
    size_t low = 0;
    size_t high = rows();
    while (low < high) {
        const size_t middle = low + (high - low) / 2;
        if (m_order->compare(row(middle), key) < 0)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

// Looks the columns up once, so reading a row needs no name search. The positions fit only
// statements that return their columns in the same order as this one. A missing column throws
// here, before a key is read.
OrderColumns::OrderColumns(const SqlStatement& statement, const TableOrder& order)
{
    for (const OrderTerm& term : order.terms) {
        int position = -1;
        for (int i = 0; i < statement.columnCount(); ++i) {
            if (statement.columnNamed(i, term.column, Qt::CaseInsensitive)) {
                position = i;
                break;
            }
        }
        if (position < 0)
            throw std::logic_error("a reader's order names a column its query does not return");
        m_positions.push_back(position);
    }
}

std::vector<OrderValue> OrderColumns::read(const SqlStatement& statement) const
{
    std::vector<OrderValue> key;
    readInto(statement, key);
    return key;
}

// Fills the caller's vector, so a loop over many rows can reuse one buffer where read() makes a
// new vector each time.
void OrderColumns::readInto(const SqlStatement& statement, std::vector<OrderValue>& key) const
{
    key.resize(m_positions.size());
    for (size_t i = 0; i < m_positions.size(); ++i)
        key[i] = OrderValue::fromColumn(statement, m_positions[i]);
}

// The quick path for keys made of integers alone; `key` needs room for one number per term. On
// false, the earlier entries may already be overwritten, so the caller has to discard them and
// read the row with readInto().
bool OrderColumns::readIntegers(const SqlStatement& statement, qint64* key) const
{
    for (size_t i = 0; i < m_positions.size(); ++i) {
        const SqlStoredValue stored = statement.columnStored(m_positions[i]);
        if (stored.kind != SqlValue::Kind::Integer)
            return false;
        key[i] = stored.integer;
    }
    return true;
}

void adviseHugePages(void* block, size_t bytes)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // 2 MiB, or 2097152 bytes. A smaller block cannot hold one whole page of that size, so it is
    // left as it is.
    constexpr size_t kHugePage = size_t(2) << 20;
    if (!block || bytes < kHugePage)
        return;
    // Only the whole pages inside the block: the advice applies to pages, and the pages at
    // either end may hold someone else's memory.
    static const size_t page = size_t(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<uintptr_t>(block);
    // The start is rounded up and the end down. With 4096-byte pages, a 2 MiB block at address
    // 5000 gives first = 8192 and end = 2101248, which is 511 whole pages.
    const uintptr_t first = (start + page - 1) / page * page;
    const uintptr_t end = (start + bytes) / page * page;
    if (end > first)
        madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);  // advice only: a refusal changes nothing
#else
    (void)block;
    (void)bytes;
#endif
}
