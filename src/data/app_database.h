#pragma once

#include "data/records.h"
#include "data/sql_connection.h"

#include <nlohmann/json_fwd.hpp>

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <atomic>
#include <mutex>
#include <thread>

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

class QIODevice;

// What rides in a store write's own transaction beside its rows, so that a change and its side
// rows reach the disk in one commit or not at all:
// - `couponId`: one use of that coupon, spent first (useDiscountCoupon): a coupon used up
//   meanwhile, or gone, refuses the whole write with kCouponNotUsableCode;
// - `counters`: settings rows that are part of the write (a counter drawn for it): refused,
//   the whole write is refused.
// The data version is not among them: the operation's VersionedWrite writes it around the
// store write, after the write's last row.
struct WriteAlongside
{
    std::optional<qint64> couponId;
    qint64 couponUsedAt = 0;  // the coupon's update time
    std::vector<std::pair<QString, QString>> counters;
};

// The refusal of a write whose coupon has no use left (or is gone) when the write runs.
inline const QString kCouponNotUsableCode = QStringLiteral("DISCOUNT_COUPON_NOT_USABLE");

// The one local store: a single SQLite file in "databases" under the application-support
// folder, opened once on first use and kept open for the life of the process.
class AppDatabase
{
public:
    static constexpr int kSchemaVersion = 30;
    static inline const QString kFileName = QStringLiteral("korvanta.db");
    static inline const QString kFolderName = QStringLiteral("databases");

    static AppDatabase& instance();

    // The open connection; the first call opens (and creates, moves or checks) the file.
    // Throws when the store cannot be opened; nothing is kept then, so the next call tries
    // the whole opening again.
    SqlConnection& database();
    bool isOpen() const { return bool(m_connection); }

    // Every settings row as key -> value.
    QHash<QString, QString> getSettings();
    // Writes one settings row, replacing a row with the same key.
    void saveSetting(const QString& key, const QString& value);
    // saveSetting for each row, with no transaction of its own: inside a caller's, the rows
    // are part of its commit.
    void writeSettingRows(const std::vector<std::pair<QString, QString>>& rows);

    // Table readers: every row of one table, in the order the pages first show them.
    // A row its record cannot read fails the whole read (RecordError).
    std::vector<DeviceModel> getDevices();
    std::vector<CustomerModel> getCustomers();
    std::vector<DevicePaymentModel> getDevicePayments();
    std::vector<ProductLocationModel> getProductLocations();
    std::vector<InventoryItemModel> getInventoryItems();
    std::vector<InventoryPurchaseModel> getInventoryPurchases();
    std::vector<InventorySaleModel> getInventorySales();
    std::vector<InventorySaleReturnModel> getInventorySaleReturns();
    std::vector<InventoryDamageModel> getInventoryDamages();
    std::vector<InventoryAssemblyModel> getInventoryAssemblies();
    std::vector<RetailProductModel> getRetailProducts();
    std::vector<RetailSaleModel> getRetailSales();
    std::vector<RetailSaleItemModel> getRetailSaleItems();
    std::vector<RetailSaleReturnModel> getRetailSaleReturns();
    std::vector<RetailSaleReturnItemModel> getRetailSaleReturnItems();
    std::vector<RetailSupplierPurchaseModel> getRetailSupplierPurchases();
    std::vector<ExpenseCategoryModel> getExpenseCategories();
    std::vector<ExpenseModel> getExpenses();
    std::vector<ExternalDebtModel> getExternalDebts();
    std::vector<ExternalDebtPaymentModel> getExternalDebtPayments();
    std::vector<InstallmentPlanModel> getInstallmentPlans();
    std::vector<InstallmentPaymentModel> getInstallmentPayments();
    std::vector<RaffleCampaignModel> getRaffleCampaigns();
    std::vector<DiscountCouponModel> getDiscountCoupons();
    // The saved names of one scope ("inventory" or "retail"); blank names are left out.
    std::vector<InventorySupplierProfile> getSupplierDirectory(const QString& scope);
    std::vector<CategoryUsageProfile> getCategoryDirectory(const QString& scope);

    // Core writes. Row maps come from the records; multi-table operations run in one
    // transaction, and a refusal throws StoreError with its code, leaving everything as it was.
    qint64 insertDevice(const DeviceModel& device);
    int updateDevice(const DeviceModel& device);
    // Replaces every customer; a later customer with an already inserted phone replaces it.
    void replaceCustomers(const std::vector<CustomerModel>& customers);
    int updateRetailProduct(const RetailProductModel& product);
    int updateInventoryItem(const InventoryItemModel& item);
    // The customer row with exactly `phone` gets `name` (and that phone), or a new row is
    // inserted; answers that row's id. No transaction of its own: callers put it in theirs.
    qint64 upsertCustomer(const QString& name, const QString& phone);
    // The stock moves of every write of the app, inside the caller's transaction. Relative and
    // guarded, never a quantity read earlier, so a sale made meanwhile is counted:
    // INVENTORY_ITEM_NOT_FOUND when the part is gone, INVENTORY_STOCK_INSUFFICIENT when fewer
    // than `quantity` units are left. Adding has no upper limit (returns give back what left).
    void takeInventoryStock(qint64 itemId, qint64 quantity, qint64 timeMs);
    void addInventoryStock(qint64 itemId, qint64 quantity, qint64 timeMs);
    // A cashier sale in one transaction: the header, then per line the guarded stock step
    // (quantity - n while at least n are left) and the line row, then the customer of
    // `customerPhone` (upsertCustomer) when it is not empty. RETAIL_SALE_ITEMS_EMPTY,
    // RETAIL_SALE_ITEM_INVALID, RETAIL_PRODUCT_NOT_FOUND, RETAIL_STOCK_INSUFFICIENT or a
    // store error, and nothing is kept. The lines' saleId and the header's id are ignored.
    // Answers the new sale id. `alongside` rides in the same commit (see WriteAlongside): its
    // coupon use and counter before the header, so the sale and the coupon it spent reach the
    // disk together.
    qint64 insertRetailSaleAndConsumeStock(const std::vector<RetailSaleItemModel>& items, const RetailSaleModel& sale,
                                           WriteAlongside* alongside = nullptr);
    // The product form's writes, each in one transaction with the settings rows beside it (a
    // stock-code counter drawn for the row). The insert answers the new id; the update
    // writes the quantity only when `writeQuantity` (the form changed it), so a sale made
    // while the form was open is kept, and answers the rows changed (0: the product is gone).
    qint64 insertRetailProduct(const RetailProductModel& product, const WriteAlongside* alongside = nullptr);
    int updateRetailProductFromForm(const RetailProductModel& product, bool writeQuantity,
                                    const WriteAlongside* alongside = nullptr);
    // Whether a ticket holds exactly this id, through the unique index on ticketId.
    bool ticketIdExists(const QString& ticketId);
    // A ticket save in one transaction: the coupon use and counters of `alongside`, the
    // customer of the ticket (upsertCustomer), for a new ticket one unit off each item of
    // `itemIds` (in order; an id twice takes two, each only while the row still has a unit:
    // StoreError "INVENTORY_OUT_OF_STOCK:" + the id of one without), the ticket row (inserted
    // when it has no id, else updated by its id: DEVICE_NOT_FOUND when that row is gone). Any
    // refusal keeps nothing. Answers the ticket's row id.
    qint64 saveDeviceWithCustomer(const DeviceModel& device, const std::vector<qint64>& itemIds, qint64 stockUpdatedAt,
                                  WriteAlongside* alongside = nullptr);
    // The customer of `phone` (as given) with its tickets and their payments; answers the
    // number of tickets deleted.
    int deleteCustomerWithDevices(const QString& phone);
    // The customer row with its tickets (by its trimmed phone); 0 when there is no such row.
    int deleteCustomerWithDevicesById(qint64 customerId);
    // The payments, then `timeMs` as the update time of every ticket they touch, in one
    // transaction: DEVICE_NOT_FOUND:<id> for a ticket that is not stored, and nothing is kept.
    void insertDevicePaymentsBatch(const std::vector<DevicePaymentModel>& payments, qint64 timeMs);
    // One ticket with its payments (those of collection receipts too), in one transaction:
    // the payments first, then the ticket row. Answers the number of ticket rows deleted.
    int deleteDeviceById(qint64 id);
    // A new plan row from the record's map without its id (abort on a conflict).
    qint64 insertInstallmentPlan(const InstallmentPlanModel& plan);
    int updateInstallmentPlan(const InstallmentPlanModel& plan);
    // INSTALLMENT_PLAN_MISSING_ID for a plan not yet stored.
    qint64 recordInstallmentPayment(const InstallmentPlanModel& plan, double amount, qint64 timeMs);
    int updateExpense(const ExpenseModel& expense);
    qint64 insertExpense(const ExpenseModel& expense);
    int deleteExpenseById(qint64 id);
    int deleteDiscountCouponById(qint64 id);
    // Every column of the coupon's row by its id (abort on a conflict); answers the rows changed.
    int updateDiscountCoupon(const DiscountCouponModel& coupon);
    // A new coupon row from the record's map without its id (abort on a conflict: a code
    // already stored raises an error); answers the new row id.
    qint64 insertDiscountCoupon(const DiscountCouponModel& coupon);
    // Every coupon of one distribution in one transaction: a failure on any of them (a
    // duplicate code) leaves none. Answers the new row ids in order.
    std::vector<qint64> insertDiscountCoupons(const std::vector<DiscountCouponModel>& coupons);
    // One more use of the stored coupon, relative and guarded (never a count read earlier): it
    // rises by one while it is below the coupon's limit, with `timeMs` as its update time.
    // kCouponNotUsableCode when no row changed (used up meanwhile or gone). No transaction of
    // its own: callers put it in theirs (WriteAlongside).
    void useDiscountCoupon(qint64 couponId, qint64 timeMs);
    // useDiscountCoupon on its own, in one transaction.
    void markDiscountCouponUsed(qint64 couponId, qint64 timeMs);
    // The steps of `alongside` that are part of a write, inside the caller's open transaction
    // and before the write's rows: the coupon use, then the counters.
    void writeAlongside(const WriteAlongside& alongside);
    int deleteRaffleCampaignById(qint64 id);
    // A new campaign row from the record's map without its id (abort on a conflict); answers
    // the new row id.
    qint64 insertRaffleCampaign(const RaffleCampaignModel& campaign);
    // Every column of the campaign's row by its id (abort on a conflict); answers the rows
    // changed (0 when it is gone).
    int updateRaffleCampaign(const RaffleCampaignModel& campaign);
    // Deletes an assembly and returns its stock: ASSEMBLY_NOT_FOUND, or a code of
    // revertInventoryAssemblyInTxn.
    int deleteInventoryAssemblyAndRevert(qint64 assemblyId);
    // Takes the produced units off the final product and gives every consumed part back,
    // inside the caller's transaction: ASSEMBLY_FINAL_PRODUCT_NOT_FOUND,
    // ASSEMBLY_FINAL_STOCK_INSUFFICIENT (some units were sold), ASSEMBLY_COMPONENT_NOT_FOUND.
    void revertInventoryAssemblyInTxn(const InventoryAssemblyModel& assembly, qint64 nowMs);

    // Shelf locations. Insert and update write the record's row without its id; update
    // answers 0 for a location that is gone.
    qint64 insertProductLocation(const ProductLocationModel& location);
    int updateProductLocation(const ProductLocationModel& location);
    // PRODUCT_LOCATION_IN_USE while any spare part or retail product points at `id`; nothing
    // is deleted then. A location already gone answers 0.
    int deleteProductLocationById(qint64 id);
    // In one transaction: exactly `itemIds` of the spare parts and `productIds` of the retail
    // products point to `locationId` afterwards; every row linked, kept or unlinked gets
    // `timeMs` as its update time. Any number of ids.
    void replaceProductLocationLinks(const std::vector<qint64>& itemIds, qint64 locationId,
                                     const std::vector<qint64>& productIds, qint64 timeMs);

    // The whole store as one JSON document (format version 22): the 24 data tables in id
    // order and the settings, read in one transaction so the document shows one moment.
    // Installation secrets (DatabaseJson::isInstallationSecretSetting) are left out.
    // Stored texts that are not UTF-8 are given with replacement characters (and logged);
    // this never throws on what the store holds.
    nlohmann::ordered_json exportJson();
    // The same document written as JSON text to `out` while the tables are read, never held
    // whole in memory: `indent` spaces per level as dump(indent) gives (-1: one line).
    // `exportedAt` is the time the read began. Throws when `out` refuses the text.
    void exportJsonTo(QIODevice& out, int indent = 2, const std::function<void(long long, long long)>& progress = {});
    // Replaces the 24 tables and the settings by a document of that form (older versions
    // included), in one transaction. Every value is checked first: a bad document throws
    // ImportError naming the table, row and column, and nothing changes. Values that could
    // not be backed up again (an infinite number, a text that is not UTF-8, nesting past
    // kMaxJsonDepth) are refused too. Installation secrets in the document are ignored and
    // the stored ones kept.
    void importJson(const nlohmann::ordered_json& document,
                    const std::function<void(long long, long long)>& progress = {});
    // A backup file's text: parsed with the nesting limit (an over-deep or broken text is
    // refused, naming where, before any document is built), then imported as above.
    void importJsonText(std::string_view text, const std::function<void(long long, long long)>& progress = {});

    // The folder the store lives in.
    QString databaseDirectoryPath() const;

    // Whether the file at `path` holds any of the workshop's data; `fallback` when the file
    // cannot be examined. Opens the file read-only and never changes it.
    static bool databaseHasUserData(const QString& path, bool fallback);
    // A path with its separators and "." / ".." segments normalised and lower-cased, for
    // comparing folders.
    static QString normalizeWindowsPath(const QString& path);

    // Tests: closes the store and points the next opening at `directory` (the standard
    // folder when empty).
    static void resetForTests(const QString& directory = {});

private:
    AppDatabase() = default;
    void init();
    void migrateLegacyWindowsDatabaseIfNeeded(const QString& currentFolder);
    static void replaceWithCopyOf(const QString& sourceFile, const QString& currentFolder);

    std::unique_ptr<SqlConnection> m_connection;
    QString m_directoryOverride;
    bool m_opening = false;
};

// SQLite's integrity_check of a store file, run on a second, read-only connection in a thread
// of its own: it reads every page and every index of a large workshop, and start-up must not
// wait for it. A check that cannot run at all is a finding too. This is the one place work
// leaves the event loop's thread; the thread only reads through its own connection and hands
// its verdict back as a queued signal.
class StoreIntegrityCheck : public QObject
{
    Q_OBJECT

public:
    explicit StoreIntegrityCheck(QObject* parent = nullptr);
    // Interrupts a check still running and waits for its thread; no signal follows.
    ~StoreIntegrityCheck() override;

    // Starts checking the file at `path`; a check already running is left to finish first.
    void start(const QString& path);
    bool isRunning() const { return m_thread.joinable() && !m_done; }

Q_SIGNALS:
    // On the thread that owns this object: "ok", or the check's first finding (or why the
    // check could not run or the file could not be read at all), never "ok" then.
    void finished(const QString& verdict);

private:
    void run(const QString& path);

    std::thread m_thread;
    std::mutex m_mutex;
    SqlConnection* m_running = nullptr;  // guarded by m_mutex
    bool m_cancelled = false;            // guarded by m_mutex
    std::atomic<bool> m_done{false};
};
