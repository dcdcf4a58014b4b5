#include "data/database_json.h"

#include "data/app_database.h"
#include "data/schema.h"
#include "data/schema_upgrades.h"
#include "data/row_writes.h"
#include "platform/clock.h"

#include <QtCore/QDateTime>

#include <cmath>
#include <limits>
#include <unordered_map>

using Json = nlohmann::ordered_json;

namespace DatabaseJson {

const std::vector<std::pair<QString, QString>>& exportedTables()
{
    static const std::vector<std::pair<QString, QString>> tables = {
        {QStringLiteral("devices"), QStringLiteral("devices")},
        {QStringLiteral("devicePayments"), QStringLiteral("device_payments")},
        {QStringLiteral("customers"), QStringLiteral("customers")},
        {QStringLiteral("productLocations"), QStringLiteral("product_locations")},
        {QStringLiteral("inventoryItems"), QStringLiteral("inventory_items")},
        {QStringLiteral("inventoryPurchases"), QStringLiteral("inventory_purchases")},
        {QStringLiteral("inventorySales"), QStringLiteral("inventory_sales")},
        {QStringLiteral("inventorySaleReturns"), QStringLiteral("inventory_sale_returns")},
        {QStringLiteral("inventoryDamages"), QStringLiteral("inventory_damages")},
        {QStringLiteral("inventoryAssemblies"), QStringLiteral("inventory_assemblies")},
        {QStringLiteral("retailProducts"), QStringLiteral("retail_products")},
        {QStringLiteral("retailSales"), QStringLiteral("retail_sales")},
        {QStringLiteral("retailSaleItems"), QStringLiteral("retail_sale_items")},
        {QStringLiteral("retailSaleReturns"), QStringLiteral("retail_sale_returns")},
        {QStringLiteral("retailSaleReturnItems"), QStringLiteral("retail_sale_return_items")},
        {QStringLiteral("retailSupplierPurchases"), QStringLiteral("retail_supplier_purchases")},
        {QStringLiteral("expenseCategories"), QStringLiteral("expense_categories")},
        {QStringLiteral("expenses"), QStringLiteral("expenses")},
        {QStringLiteral("externalDebts"), QStringLiteral("external_debts")},
        {QStringLiteral("externalDebtPayments"), QStringLiteral("external_debt_payments")},
        {QStringLiteral("installmentPlans"), QStringLiteral("installment_plans")},
        {QStringLiteral("installmentPayments"), QStringLiteral("installment_payments")},
        {QStringLiteral("raffleCampaigns"), QStringLiteral("raffle_campaigns")},
        {QStringLiteral("discountCoupons"), QStringLiteral("discount_coupons")},
    };
    return tables;
}

bool isInstallationSecretSetting(const QString& key)
{
    static const QStringList keys = {
        QStringLiteral("installId"),
        QStringLiteral("cloudSessionTokenLocalV1"),
        QStringLiteral("cloudSessionEmailLocalV1"),
        QStringLiteral("cloudAuthProviderLocalV1"),
        QStringLiteral("appleCloudUserIdentifierLocalV1"),
        QStringLiteral("cloudWorkshopIdLocalV1"),
        QStringLiteral("cloudServerRevisionLocalV1"),
    };
    return keys.contains(key) || key.startsWith(QLatin1String("sec_"));
}

} // namespace DatabaseJson

ImportError::ImportError(const QString& table, int row, const QString& column, const QString& problem)
    : std::runtime_error(
          (row > 0 ? QStringLiteral("The backup cannot be restored: %1, row %2, column \"%3\": %4")
                         .arg(table)
                         .arg(row)
                         .arg(column, problem)
                   : QStringLiteral("The backup cannot be restored: %1: %2").arg(table, problem))
              .toStdString()),
      m_table(table), m_row(row), m_column(column)
{
}

ImportError::ImportError(const QString& problem)
    : std::runtime_error(QStringLiteral("The backup cannot be restored: %1").arg(problem).toStdString())
{
}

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

// The rows of one table as the document holds them, checked before anything is written.
struct TableRows
{
    const Schema::Table* table = nullptr;
    const Json* list = nullptr;  // nullptr: the member was absent or null
};

// Column index by name, so that large documents do not compare names column by column.
struct ColumnIndex
{
    explicit ColumnIndex(const Schema::Table& t) : table(t)
    {
        for (size_t i = 0; i < t.columns.size(); ++i)
            byName.emplace(t.columns[i].name.toStdString(), int(i));
    }
    int find(const std::string& name) const
    {
        const auto it = byName.find(name);
        return it == byName.end() ? -1 : it->second;
    }
    const Schema::Table& table;
    std::unordered_map<std::string, int> byName;
};

constexpr double kIntegerLimit = 9223372036854775808.0;  // 2^63

// A value for a column: the kind the column holds, so that every row written can be read back
// by its record. Text columns also take numbers (the store keeps their text form).
void checkValue(const ColumnIndex& index, const Schema::Column& column, const Json& v, int row)
{
    auto refuse = [&](const QString& problem) { throw ImportError(index.table.name, row, column.name, problem); };
    // A whole number is needed where the store or the record takes nothing else.
    const bool wholeOnly = column.isRowId || (index.table.name == u"devices" && column.name == u"status");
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
        if (column.type == Schema::ColumnType::Integer) {
            const double d = v.get<double>();
            if (!(d > -kIntegerLimit && d < kIntegerLimit))
                refuse(QStringLiteral("the number is too large"));
            if (wholeOnly && std::trunc(d) != d)
                refuse(QStringLiteral("expected a whole number, found %1").arg(d));
        }
        return;
    }
    case Json::value_t::string:
        if (column.type == Schema::ColumnType::Text)
            return;
        refuse(QStringLiteral("expected a number, found a text"));
        return;
    default:
        refuse(QStringLiteral("expected %1, found %2")
                   .arg(column.type == Schema::ColumnType::Text ? QStringLiteral("a text")
                                                                : QStringLiteral("a number"),
                        kindOf(v)));
    }
}

void checkRows(const TableRows& rows)
{
    if (!rows.list)
        return;
    const ColumnIndex index(*rows.table);
    std::vector<bool> present(rows.table->columns.size());
    int position = 0;
    for (const Json& element : *rows.list) {
        ++position;
        if (!element.is_object())
            continue;
        std::fill(present.begin(), present.end(), false);
        for (const auto& [name, value] : element.items()) {
            const int i = index.find(name);
            if (i < 0)
                throw ImportError(rows.table->name, position, QString::fromStdString(name),
                                  QStringLiteral("the table has no such column"));
            checkValue(index, rows.table->columns[size_t(i)], value, position);
            present[size_t(i)] = true;
        }
        for (size_t i = 0; i < present.size(); ++i) {
            const Schema::Column& c = rows.table->columns[i];
            if (!present[i] && c.notNull && !c.hasDefault)
                throw ImportError(rows.table->name, position, c.name, QStringLiteral("a value is required"));
        }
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

// Inserts the rows of one checked table, replacing earlier rows with the same id or unique
// value. One prepared statement per set of members: documents normally use one.
void insertRows(SqlConnection& db, const TableRows& rows)
{
    if (!rows.list)
        return;
    const ColumnIndex index(*rows.table);
    std::unordered_map<std::string, SqlStatement> statements;
    std::string key;
    for (const Json& element : *rows.list) {
        if (!element.is_object())
            continue;
        key.clear();
        for (const auto& [name, value] : element.items()) {
            key += name;
            key += '\x1f';
        }
        auto it = statements.find(key);
        if (it == statements.end()) {
            QStringList names;
            QStringList marks;
            for (const auto& [name, value] : element.items()) {
                // Only names the table knows reach the statement (checked before), quoted.
                names << quotedIdentifier(rows.table->columns[size_t(index.find(name))].name);
                marks << QStringLiteral("?");
            }
            const QString sql = names.isEmpty()
                ? QStringLiteral("INSERT OR REPLACE INTO %1 DEFAULT VALUES").arg(quotedIdentifier(rows.table->name))
                : QStringLiteral("INSERT OR REPLACE INTO %1 (%2) VALUES (%3)")
                      .arg(quotedIdentifier(rows.table->name), names.join(QLatin1Char(',')),
                           marks.join(QLatin1Char(',')));
            it = statements.emplace(key, SqlStatement(db, sql)).first;
        }
        SqlStatement& st = it->second;
        st.reset();
        int i = 0;
        for (const auto& [name, value] : element.items())
            bindJson(st, ++i, value);
        st.run();
    }
}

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
        return QString::fromStdString(v.dump());
    }
}

QString exportedAtText()
{
    // The clock holds milliseconds, so the microsecond digits never appear.
    return Clock::instance().nowLocal().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

} // namespace

Json AppDatabase::exportJson()
{
    SqlConnection& db = database();
    // One read transaction: a backup taken while the user edits sees one moment of every table.
    SqlTransaction snapshot(db, SqlTransaction::Kind::Deferred);
    Json document = Json::object();
    document["version"] = DatabaseJson::kFormatVersion;
    document["exportedAt"] = nullptr;
    for (const auto& [member, tableName] : DatabaseJson::exportedTables()) {
        const Schema::Table& table = Schema::table(tableName);
        QStringList names;
        std::vector<std::string> keys;
        for (const Schema::Column& c : table.columns) {
            names << quotedIdentifier(c.name);
            keys.push_back(c.name.toStdString());
        }
        SqlStatement st(db, QStringLiteral("SELECT %1 FROM %2 ORDER BY id ASC")
                                .arg(names.join(QLatin1Char(',')), quotedIdentifier(table.name)));
        Json list = Json::array();
        while (st.step()) {
            Json row = Json::object();
            auto& object = row.get_ref<Json::object_t&>();
            object.reserve(keys.size());
            for (size_t i = 0; i < keys.size(); ++i) {
                const int col = int(i);
                switch (st.columnKind(col)) {
                case SqlValue::Kind::Null:
                    object.emplace_back(keys[i], nullptr);
                    break;
                case SqlValue::Kind::Integer:
                    object.emplace_back(keys[i], st.columnInteger(col));
                    break;
                case SqlValue::Kind::Real:
                    object.emplace_back(keys[i], st.columnReal(col));
                    break;
                case SqlValue::Kind::Text:
                case SqlValue::Kind::Blob:
                    object.emplace_back(keys[i], std::string(st.columnUtf8(col)));
                    break;
                }
            }
            list.push_back(std::move(row));
        }
        document[member.toStdString()] = std::move(list);
    }
    Json settings = Json::object();
    SqlStatement st(db, QStringLiteral("SELECT key, value FROM settings ORDER BY key"));
    while (st.step()) {
        const QString key = st.column(0).toText();
        if (!DatabaseJson::isInstallationSecretSetting(key))
            settings[key.toStdString()] = st.column(1).toText().toStdString();
    }
    document["settings"] = std::move(settings);
    snapshot.commit();
    document["exportedAt"] = exportedAtText().toStdString();
    return document;
}

void AppDatabase::importJson(const Json& data)
{
    if (!data.is_object())
        throw ImportError(QStringLiteral("the document is not a JSON object"));

    int version = 0;
    if (const auto it = data.find("version"); it != data.end() && !it->is_null()) {
        if (!it->is_number())
            throw ImportError(QStringLiteral("version"), 0, {}, QStringLiteral("expected a number, found %1").arg(kindOf(*it)));
        const double v = it->get<double>();
        version = v > 1e9 ? 1000000000 : v < -1e9 ? -1000000000 : int(std::trunc(v));
    }

    std::unordered_map<std::string, TableRows> rowsByTable;
    for (const auto& [member, tableName] : DatabaseJson::exportedTables()) {
        TableRows rows;
        rows.table = &Schema::table(tableName);
        if (const auto it = data.find(member.toStdString()); it != data.end() && !it->is_null()) {
            if (!it->is_array())
                throw ImportError(member, 0, {}, QStringLiteral("expected a list, found %1").arg(kindOf(*it)));
            rows.list = &*it;
        }
        rowsByTable.emplace(tableName.toStdString(), rows);
    }
    // Every value is checked before the first write: a single bad row refuses the whole document.
    for (const auto& [name, rows] : rowsByTable)
        checkRows(rows);

    const Json* settings = nullptr;
    if (const auto it = data.find("settings"); it != data.end() && it->is_object())
        settings = &*it;

    SqlConnection& db = database();
    SqlTransaction transaction(db, SqlTransaction::Kind::Immediate);
    for (const char* table : kDeleteOrder)
        db.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));

    std::vector<std::pair<QString, QString>> keptSettings;
    for (const SqlRow& row : db.query(QStringLiteral("SELECT key, value FROM settings"))) {
        const QString key = row.value(0).toText();
        if (DatabaseJson::isInstallationSecretSetting(key))
            keptSettings.emplace_back(key, row.value(1).toText());
    }
    db.exec(QStringLiteral("DELETE FROM settings"));

    for (const char* table : kInsertBeforeAssemblyMove)
        insertRows(db, rowsByTable.at(table));
    if (version < DatabaseJson::kFormatVersion)
        SchemaUpgrades::migrateLegacyInventoryAssemblyFinalItemsToRetailProducts(db);
    for (const char* table : kInsertAfterAssemblyMove)
        insertRows(db, rowsByTable.at(table));

    SqlStatement insertSetting(db, QStringLiteral("INSERT OR REPLACE INTO settings (key, value) VALUES (?, ?)"));
    for (const auto& [key, value] : keptSettings) {
        insertSetting.reset();
        insertSetting.bind(1, key).bind(2, value).run();
    }
    if (settings) {
        for (const auto& [key, value] : settings->items()) {
            const QString name = QString::fromStdString(key);
            if (DatabaseJson::isInstallationSecretSetting(name))
                continue;
            insertSetting.reset();
            insertSetting.bind(1, name).bind(2, settingText(value)).run();
        }
    }
    transaction.commit();
}
