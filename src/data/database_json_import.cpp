// The backup document read back into the store: every value checked against its column,
// every row written in one transaction, the installation's own secret settings kept.
#include "data/database_json.h"
#include "data/shaped_export.h"
#include "data/json_progress_counter.h"

#include "data/app_database.h"
#include "data/import_checks.h"
#include "data/json_limits.h"
#include "data/json_stream.h"
#include "data/schema.h"
#include "data/schema_upgrades.h"
#include "data/row_writes.h"
#include "platform/clock.h"

#include <QtCore/QDateTime>
#include <QtCore/QDebug>
#include <QtCore/QIODevice>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <unordered_map>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace {

// Delete order: children before parents, as the document's readers expect nothing else.
const char* const kDeleteOrder[] = {
    "discount_coupons", "raffle_campaigns", "installment_payments", "installment_plans",
    "external_debt_payments", "external_debts", "expenses", "expense_categories",
    "retail_supplier_purchases", "retail_sale_return_items", "retail_sale_returns", "retail_sale_items",
    "retail_sales", "retail_products", "inventory_assemblies", "inventory_damages",
    "inventory_sale_returns", "inventory_sales", "inventory_purchases", "inventory_items",
    "product_locations", "device_payments", "devices", "customers",
};

// Inserted before the move of older assemblies' products, which needs items and products.
const char* const kInsertBeforeAssemblyMove[] = {
    "customers", "devices", "device_payments", "product_locations", "inventory_items",
    "inventory_purchases", "inventory_sales", "inventory_sale_returns", "inventory_damages",
    "inventory_assemblies", "retail_products",
};

const char* const kInsertAfterAssemblyMove[] = {
    "retail_sales", "retail_sale_items", "retail_sale_returns", "retail_sale_return_items",
    "installment_plans", "installment_payments", "raffle_campaigns", "discount_coupons",
    "external_debts", "external_debt_payments", "expense_categories", "expenses",
    "retail_supplier_purchases",
};

QString kindOf(const Json& v)
{
    switch (v.type()) {
    case Json::value_t::null:
        return QStringLiteral("null");
    case Json::value_t::boolean:
        return QStringLiteral("true or false");
    case Json::value_t::string:
        return QStringLiteral("a text");
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
        return QStringLiteral("an integer");
    case Json::value_t::number_float:
        return QStringLiteral("a real number");
    case Json::value_t::array:
        return QStringLiteral("a list");
    case Json::value_t::object:
        return QStringLiteral("an object");
    default:
        return QStringLiteral("an unknown value");
    }
}

const QString& tooDeepProblem()
{
    static const QString problem = QStringLiteral("nested deeper than %1 levels").arg(kMaxJsonDepth);
    return problem;
}

// Why a value (of any kind, nested or not) could not be written back to a backup; empty when
// it can. Walks nested values with a stack of its own, so an over-deep value is refused at
// the limit without any recursion.
QString unwritableValue(const Json& value)
{
    struct Entry
    {
        const Json* container;
        Json::const_iterator next;
    };
    auto scalarFault = [](const Json& v) -> QString {
        if (v.is_number_float() && !std::isfinite(v.get<double>()))
            return QStringLiteral("the number is not finite");
        if (v.is_string() && !isValidUtf8(v.get_ref<const std::string&>()))
            return QStringLiteral("the text is not valid UTF-8");
        return {};
    };
    if (!value.is_structured())
        return scalarFault(value);
    std::vector<Entry> stack;
    stack.push_back({&value, value.cbegin()});
    while (!stack.empty()) {
        Entry& top = stack.back();
        if (top.next == top.container->cend()) {
            stack.pop_back();
            continue;
        }
        if (top.container->is_object() && !isValidUtf8(top.next.key()))
            return QStringLiteral("a member name is not valid UTF-8");
        const Json& child = *top.next;
        ++top.next;
        if (!child.is_structured()) {
            if (QString fault = scalarFault(child); !fault.isEmpty())
                return fault;
            continue;
        }
        if (int(stack.size()) + 1 > kMaxJsonDepth)
            return tooDeepProblem();
        stack.push_back({&child, child.cbegin()});
    }
    return {};
}

} // namespace

// The rows of an import, as the import's own state holds them.
namespace DatabaseJsonRows {

// The columns of one table with their names as the document spells them.
struct ColumnIndex
{
    explicit ColumnIndex(const Schema::Table& t) : table(t)
    {
        for (size_t i = 0; i < t.columns.size(); ++i) {
            names.push_back(t.columns[i].name.toStdString());
            byName.emplace(names.back(), int(i));
        }
    }
    int find(const std::string& name) const
    {
        const auto it = byName.find(name);
        return it == byName.end() ? -1 : it->second;
    }
    // The column of the row's member at `position`. Rows of one document nearly always list
    // the same members in the same order, so the previous row's layout is tried first.
    int find(const std::string& name, size_t position, const std::vector<int>& previous) const
    {
        if (position < previous.size() && names[size_t(previous[position])] == name)
            return previous[position];
        return find(name);
    }
    const Schema::Table& table;
    std::vector<std::string> names;
    std::unordered_map<std::string, int> byName;
};

constexpr double kIntegerLimit = 9223372036854775808.0;  // 2^63

// A value for a column: the kind the column holds, so that every row written can be read back
// by its record and written to a backup again. Text columns also take numbers (the store
// keeps their text form).
void checkValue(const ColumnIndex& index, int columnIndex, const Json& v, int row)
{
    const Schema::Column& column = index.table.columns[size_t(columnIndex)];
    auto refuse = [&](const QString& problem) { throw ImportError(index.table.name, row, column.name, problem); };
    // A whole number is needed where the store or the record takes nothing else.
    const bool wholeOnly = column.wholeNumber;
    // An id past the tables' range would be stored as it is, and every later start would
    // plan its reads over the span up to it.
    if (column.isRowId) {
        if (const QString problem = ImportChecks::rowIdProblem(v); !problem.isEmpty())
            refuse(problem);
    }
    switch (v.type()) {
    case Json::value_t::null:
        if (column.notNull && !column.isRowId)
            refuse(QStringLiteral("a value is required"));
        return;
    case Json::value_t::number_integer:
        return;
    case Json::value_t::number_unsigned:
        if (v.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<qint64>::max()))
            refuse(QStringLiteral("the number is too large"));
        return;
    case Json::value_t::number_float: {
        const double d = v.get<double>();
        // An infinite value would leave the store as null in the next backup, which then
        // cannot be restored.
        if (!std::isfinite(d))
            refuse(QStringLiteral("the number is not finite"));
        if (column.type == Schema::ColumnType::Integer) {
            if (!(d > -kIntegerLimit && d < kIntegerLimit))
                refuse(QStringLiteral("the number is too large"));
            if (wholeOnly && std::trunc(d) != d)
                refuse(QStringLiteral("expected a whole number, found %1").arg(d));
        }
        return;
    }
    case Json::value_t::string: {
        if (column.type != Schema::ColumnType::Text)
            refuse(QStringLiteral("expected a number, found a text"));
        const std::string& text = v.get_ref<const std::string&>();
        if (!isValidUtf8(text))
            refuse(QStringLiteral("the text is not valid UTF-8"));
        // The record reading this column parses it; past the limit the text could not be
        // shown, only carried from backup to backup.
        if (column.jsonText && !jsonTextWithinDepth(text))
            refuse(QStringLiteral("the JSON text is ") + tooDeepProblem());
        if (column.jsonText) {
            if (const QString problem = ImportChecks::textValueProblem(v); !problem.isEmpty())
                refuse(QStringLiteral("holds ") + problem);
        }
        return;
    }
    default:
        refuse(QStringLiteral("expected %1, found %2")
                   .arg(column.type == Schema::ColumnType::Text ? QStringLiteral("a text")
                                                                : QStringLiteral("a number"),
                        kindOf(v)));
    }
}

// The one check of a row before it is written: every member names a column of the table and
// holds a value of the column's kind, and every column that needs a value and has no default
// gets one. `layout` receives the column of each member, in order (`previous`: the layout of
// the row before, tried first). Throws ImportError naming the row (its 1-based position).
void checkRow(const ColumnIndex& index, const Json::object_t& row, int position, const std::vector<int>& previous,
              std::vector<int>& layout, std::vector<bool>& present)
{
    std::fill(present.begin(), present.end(), false);
    layout.clear();
    for (const auto& [name, value] : row) {
        const int i = index.find(name, layout.size(), previous);
        if (i < 0)
            throw ImportError(index.table.name, position, QString::fromStdString(name),
                              QStringLiteral("the table has no such column"));
        checkValue(index, i, value, position);
        present[size_t(i)] = true;
        layout.push_back(i);
    }
    for (size_t i = 0; i < present.size(); ++i) {
        const Schema::Column& c = index.table.columns[i];
        if (!present[i] && c.notNull && !c.hasDefault)
            throw ImportError(index.table.name, position, c.name, QStringLiteral("a value is required"));
    }
}

// A settings member of any kind but an object would leave the store without settings.
void checkSettings(const Json& settings)
{
    const QString table = QStringLiteral("settings");
    for (const auto& [key, value] : settings.get_ref<const Json::object_t&>()) {
        if (!isValidUtf8(key))
            throw ImportError(table, 0, QString::fromStdString(key), QStringLiteral("the name is not valid UTF-8"));
        if (const QString fault = unwritableValue(value); !fault.isEmpty())
            throw ImportError(table, 0, QString::fromStdString(key), fault);
        // Settings keep lists, catalogues and templates as JSON inside their text; the settings
        // load parses them at every start, so one it could not read is refused here.
        if (const QString problem = ImportChecks::textValueProblem(value); !problem.isEmpty())
            throw ImportError(table, 0, QString::fromStdString(key), QStringLiteral("holds ") + problem);
    }
}

void bindJson(SqlStatement& st, int index, const Json& v)
{
    switch (v.type()) {
    case Json::value_t::number_integer:
        st.bind(index, SqlValue(v.get<qint64>()));
        break;
    case Json::value_t::number_unsigned:
        st.bind(index, SqlValue(qint64(v.get<std::uint64_t>())));
        break;
    case Json::value_t::number_float:
        st.bind(index, SqlValue(v.get<double>()));
        break;
    case Json::value_t::string:
        st.bindUtf8(index, v.get_ref<const std::string&>());
        break;
    default:
        st.bind(index, SqlValue());
        break;
    }
}


// The statements of one set of members: a plain insert, and the insert that replaces an
// earlier row holding the same id or unique value, prepared only once a row needs it.
// Replacing costs SQLite several times a plain insert on every row, and a document normally
// holds no such row at all.
struct RowInserts
{
    SqlStatement insert;
    QString replaceSql;
    std::optional<SqlStatement> replace;
};

// One table's rows as an import writes them: each checked, then inserted, replacing an earlier
// row with the same id or unique value. One prepared statement per set of members: documents
// normally use one.
class TableWriter
{
public:
    explicit TableWriter(const Schema::Table& table) : m_index(table), m_present(table.columns.size()) {}

    void add(SqlConnection& db, const Json& element, int position)
    {
        if (!element.is_object())
            return;
        const auto& object = element.get_ref<const Json::object_t&>();
        checkRow(m_index, object, position, m_previous, m_layout, m_present);
        if (!m_current || m_layout != m_previous)
            m_current = &statementsFor(db);
        std::swap(m_layout, m_previous);
        SqlStatement& st = m_current->insert;
        st.reset();
        int i = 0;
        for (const auto& [name, value] : object)
            bindJson(st, ++i, value);
        if (st.runUnlessConstraint())
            return;
        // The row takes the place of an earlier one (or SQLite refuses it the same way).
        if (!m_current->replace)
            m_current->replace.emplace(db, m_current->replaceSql);
        SqlStatement& replace = *m_current->replace;
        replace.reset();
        i = 0;
        for (const auto& [name, value] : object)
            bindJson(replace, ++i, value);
        replace.run();
    }

private:
    // The statements of the row just checked (its layout in m_layout).
    RowInserts& statementsFor(SqlConnection& db)
    {
        m_key.assign(reinterpret_cast<const char*>(m_layout.data()), m_layout.size() * sizeof(int));
        auto it = m_statements.find(m_key);
        if (it != m_statements.end())
            return it->second;
        QStringList names;
        QStringList marks;
        for (const int column : m_layout) {
            // Only names the table knows reach the statement (checked before), quoted.
            names << quotedIdentifier(m_index.table.columns[size_t(column)].name);
            marks << QStringLiteral("?");
        }
        const QString values = names.isEmpty()
            ? QStringLiteral("INTO %1 DEFAULT VALUES").arg(quotedIdentifier(m_index.table.name))
            : QStringLiteral("INTO %1 (%2) VALUES (%3)")
                  .arg(quotedIdentifier(m_index.table.name), names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
        return m_statements
            .emplace(m_key, RowInserts{SqlStatement(db, QStringLiteral("INSERT ") + values),
                                       QStringLiteral("INSERT OR REPLACE ") + values, std::nullopt})
            .first->second;
    }

    ColumnIndex m_index;
    std::vector<bool> m_present;
    std::vector<int> m_layout;
    std::vector<int> m_previous;
    std::unordered_map<std::string, RowInserts> m_statements;
    RowInserts* m_current = nullptr;
    std::string m_key;
};

} // namespace DatabaseJsonRows

namespace {

QString settingText(const Json& v)
{
    switch (v.type()) {
    case Json::value_t::null:
        return {};
    case Json::value_t::string:
        return QString::fromStdString(v.get<std::string>());
    case Json::value_t::boolean:
        return v.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        // Checked before: finite, valid UTF-8 and within the nesting limit, so dumping it
        // neither throws nor recurses far.
        return QString::fromStdString(v.dump());
    }
}

} // namespace

// ---- the import ----------------------------------------------------------------------------

namespace {

// The order of the document's table members, as indexes into exportedTables().
int tableIndexOf(std::string_view member)
{
    static const std::unordered_map<std::string, int> indexes = [] {
        std::unordered_map<std::string, int> byMember;
        const auto& tables = DatabaseJson::exportedTables();
        for (size_t i = 0; i < tables.size(); ++i)
            byMember.emplace(tables[i].first.toStdString(), int(i));
        return byMember;
    }();
    const auto it = indexes.find(std::string(member));
    return it == indexes.end() ? -1 : it->second;
}

// A plain backup document read member by member into an import: the tables row by row, the
// version and the settings whole, anything else parsed and dropped.
class DocumentMembers final : public JsonMemberReader
{
public:
    explicit DocumentMembers(DocumentImport& import) : m_import(import) {}

    Take member(const std::string& name) override
    {
        if (name == "version" || name == "settings")
            return Take::Whole;
        return tableIndexOf(name) >= 0 ? Take::Elements : Take::Skip;
    }
    void value(const std::string& name, Json& value) override
    {
        if (name == "version")
            m_import.setVersion(value);
        else if (name == "settings")
            m_import.setSettings(std::move(value));
        else
            m_import.setTableValue(tableIndexOf(name), value);
    }
    void element(const std::string& name, std::size_t position, Json& element) override
    {
        m_import.addRow(tableIndexOf(name), position, element);
    }

private:
    DocumentImport& m_import;
};

// The rows of a document's table lists, counted without building them.
class RowCounter final : public JsonMemberReader
{
public:
    Take member(const std::string& name) override { return tableIndexOf(name) >= 0 ? Take::Count : Take::Skip; }
    void value(const std::string&, Json&) override {}
    void endElements(const std::string&, std::size_t count) override { rows += qint64(count); }
    qint64 rows = 0;
};

} // namespace

ImportError importErrorAt(const JsonStreamError& error, std::size_t below)
{
    const QString problem = error.kind() == JsonStreamError::Kind::TooDeep ? tooDeepProblem()
                            : error.kind() == JsonStreamError::Kind::Repeated
                                ? QString::fromStdString(error.what())
                                : QStringLiteral("not valid JSON (%1)").arg(QString::fromStdString(error.what()));
    const std::vector<JsonPathStep>& all = error.path();
    if (all.size() < below)
        return ImportError(problem);
    const std::vector<JsonPathStep> path(all.begin() + std::ptrdiff_t(below), all.end());
    if (path.size() >= 2 && path[0].key == "settings")
        return ImportError(QStringLiteral("settings"), 0, QString::fromStdString(path[1].key), problem);
    if (!path.empty()) {
        if (const int table = tableIndexOf(path[0].key); table >= 0) {
            const auto& [member, tableName] = DatabaseJson::exportedTables()[size_t(table)];
            if (path.size() >= 3)
                return ImportError(tableName, int(path[1].position), QString::fromStdString(path[2].key), problem);
            return ImportError(member, 0, {}, problem);
        }
    }
    return ImportError(problem);
}

struct DocumentImport::State
{
    State(SqlConnection& connection, const DatabaseJson::Progress& progress, qint64 totalRows)
        : db(connection), transaction(connection, SqlTransaction::Kind::Immediate), counter(progress, totalRows)
    {
    }

    SqlConnection& db;
    SqlTransaction transaction;
    DatabaseJsonRows::ProgressCounter counter;
    int version = 0;
    std::vector<std::unique_ptr<DatabaseJsonRows::TableWriter>> writers =
        std::vector<std::unique_ptr<DatabaseJsonRows::TableWriter>>(DatabaseJson::exportedTables().size());
    std::vector<std::pair<QString, QString>> keptSettings;
    std::optional<Json> settings;
    bool finished = false;
};

DocumentImport::DocumentImport(SqlConnection& db, const DatabaseJson::Progress& progress, qint64 totalRows)
    : d(std::make_unique<State>(db, progress, totalRows))
{
    for (const char* table : kDeleteOrder)
        db.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    for (const SqlRow& row : db.query(QStringLiteral("SELECT key, value FROM settings"))) {
        const QString key = row.value(0).toText();
        if (DatabaseJson::isInstallationSecretSetting(key))
            d->keptSettings.emplace_back(key, row.value(1).toText());
    }
    db.exec(QStringLiteral("DELETE FROM settings"));
}

DocumentImport::~DocumentImport() = default;

void DocumentImport::setVersion(const Json& value)
{
    if (value.is_null()) {
        d->version = 0;
        return;
    }
    if (!value.is_number())
        throw ImportError(QStringLiteral("version"), 0, {}, QStringLiteral("expected a number, found %1").arg(kindOf(value)));
    const double v = value.get<double>();
    d->version = v > 1e9 ? 1000000000 : v < -1e9 ? -1000000000 : int(std::trunc(v));
}

int DocumentImport::tableOf(std::string_view member)
{
    return tableIndexOf(member);
}

void DocumentImport::setTableValue(int table, const Json& value)
{
    if (value.is_null())
        return;
    const QString& member = DatabaseJson::exportedTables().at(size_t(table)).first;
    if (!value.is_array())
        throw ImportError(member, 0, {}, QStringLiteral("expected a list, found %1").arg(kindOf(value)));
    std::size_t position = 0;
    for (const Json& element : value)
        addRow(table, ++position, element);
}

void DocumentImport::addRow(int table, std::size_t position, const Json& element)
{
    std::unique_ptr<DatabaseJsonRows::TableWriter>& writer = d->writers.at(size_t(table));
    if (!writer)
        writer = std::make_unique<DatabaseJsonRows::TableWriter>(Schema::table(DatabaseJson::exportedTables()[size_t(table)].second));
    d->counter.step();
    writer->add(d->db, element, int(std::min<std::size_t>(position, std::size_t(std::numeric_limits<int>::max()))));
}

void DocumentImport::setSettings(Json settings)
{
    // A settings member that is there but not an object is refused like a table member that
    // is not a list: taken as "no settings" it would silently delete every setting.
    if (settings.is_null()) {
        d->settings.reset();
        return;
    }
    if (!settings.is_object())
        throw ImportError(QStringLiteral("settings"), 0, {}, QStringLiteral("expected an object, found %1").arg(kindOf(settings)));
    DatabaseJsonRows::checkSettings(settings);
    d->settings = std::move(settings);
}

SqlConnection& DocumentImport::connection()
{
    return d->db;
}

void DocumentImport::finish()
{
    if (d->finished)
        throw std::logic_error("The import has already finished");
    SqlConnection& db = d->db;
    // Older documents keep assemblies' products among the spare parts. The move reads only the
    // parts, the assemblies and the products, which no later table changes, so it runs once
    // every row is in, whatever order the document gave its tables in.
    if (d->version < DatabaseJson::kFormatVersion)
        SchemaUpgrades::migrateLegacyInventoryAssemblyFinalItemsToRetailProducts(db);
    SqlStatement insertSetting(db, QStringLiteral("INSERT OR REPLACE INTO settings (key, value) VALUES (?, ?)"));
    for (const auto& [key, value] : d->keptSettings) {
        insertSetting.reset();
        insertSetting.bind(1, key).bind(2, value).run();
    }
    if (d->settings) {
        for (const auto& [key, value] : d->settings->items()) {
            const QString name = QString::fromStdString(key);
            if (DatabaseJson::isInstallationSecretSetting(name))
                continue;
            insertSetting.reset();
            insertSetting.bind(1, name).bind(2, settingText(value)).run();
        }
    }
    d->transaction.commit();
    d->finished = true;
    d->counter.finish();
}

namespace {

// One whole document imported as it is read, from a text in memory or from a file.
template <typename Text>
void importDocument(SqlConnection& db, Text&& text, const DatabaseJson::Progress& progress, qint64 totalRows)
{
    DocumentImport import(db, progress, totalRows);
    DocumentMembers members(import);
    bool isObject = false;
    try {
        isObject = readJsonMembers(text, {}, members).found;
    } catch (const JsonStreamError& e) {
        throw importErrorAt(e);
    }
    if (!isObject)
        throw ImportError(QStringLiteral("the document is not a JSON object"));
    import.finish();
}

}  // namespace

void JsonBackup::importJsonText(std::string_view text, const DatabaseJson::Progress& progress)
{
    importJsonTextOn(m_store.database(), text, progress);
}

void importJsonTextOn(SqlConnection& db, std::string_view text, const DatabaseJson::Progress& progress)
{
    // The rows are counted first only when someone follows the progress.
    qint64 total = 0;
    if (progress) {
        RowCounter counter;
        try {
            readJsonMembers(text, {}, counter);
        } catch (const JsonStreamError& e) {
            throw importErrorAt(e);
        }
        total = counter.rows;
    }
    importDocument(db, text, progress, total);
}

void importJsonDeviceOn(SqlConnection& db, QIODevice& text, const DatabaseJson::Progress& progress, qint64 totalRows)
{
    importDocument(db, text, progress, totalRows);
}

void JsonBackup::importJson(const Json& data, const DatabaseJson::Progress& progress)
{
    importJsonOn(m_store.database(), data, progress);
}

void importJsonOn(SqlConnection& db, const Json& data, const DatabaseJson::Progress& progress)
{
    if (!data.is_object())
        throw ImportError(QStringLiteral("the document is not a JSON object"));
    qint64 totalRows = 0;
    for (const auto& [member, tableName] : DatabaseJson::exportedTables()) {
        if (const auto it = data.find(member.toStdString()); it != data.end() && it->is_array())
            totalRows += qint64(it->size());
    }
    DocumentImport import(db, progress, totalRows);
    if (const auto it = data.find("version"); it != data.end())
        import.setVersion(*it);
    // The tables in the order their rows are inserted: parents before the rows that name them.
    const auto insertTables = [&](const auto& order) {
        const auto& tables = DatabaseJson::exportedTables();
        for (const char* tableName : order) {
            const auto named = std::find_if(tables.begin(), tables.end(),
                                            [tableName](const auto& t) { return t.second == QLatin1String(tableName); });
            if (const auto it = data.find(named->first.toStdString()); it != data.end())
                import.setTableValue(int(named - tables.begin()), *it);
        }
    };
    insertTables(kInsertBeforeAssemblyMove);
    insertTables(kInsertAfterAssemblyMove);
    if (const auto it = data.find("settings"); it != data.end())
        import.setSettings(*it);
    import.finish();
}
