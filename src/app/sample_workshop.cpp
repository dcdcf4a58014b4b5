/*
 * Fills a store with a made-up phone repair shop: settings, customers, tickets, stock, sales,
 * expenses, installment plans, coupons, raffles and debts. Constant tables supply much of the
 * data, and one function turns them into models and writes them in an order where a parent row
 * exists before the rows that carry its id. Dates are offsets from the `nowMs` passed in, so the
 * data has the same age whenever it is seeded. The middle part runs under one transaction; the
 * later sections run after its commit and read back tickets written earlier.
 */
#include "app/sample_workshop.h"

#include "data/app_database.h"
#include "data/records.h"
#include "data/row_writes.h"
#include "data/schema.h"

#include <array>
#include <vector>

namespace {

// Times are in milliseconds. The 64-bit type matters: fifty days is 50 * 86,400,000 =
// 4,320,000,000, which is past the range of a 32-bit int.
constexpr qint64 kMinute = 60'000;
constexpr qint64 kHour = 60 * kMinute;
constexpr qint64 kDay = 24 * kHour;

// Plain pointers to literals let the table be built at compile time; text() makes the strings when
// a row is written. Tickets and plans refer to a customer by position, so inserting or reordering
// entries gives those rows other owners.
struct SampleCustomer
{
    const char* name;
    const char* phone;
};

// Customers of a workshop that serves Arabic, Kurdish and English speakers alike.
constexpr std::array<SampleCustomer, 24> kCustomers{{
    {"أحمد كريم", "07701234501"},     {"سارة محمود", "07712345602"},    {"Omar Khalid", "07501122303"},
    {"زينب علي", "07809876504"},      {"حسين جبار", "07723456705"},     {"Karwan Aziz", "07504455606"},
    {"مريم عباس", "07736543207"},     {"علي حسن", "07707778808"},       {"Shilan Rashid", "07518889909"},
    {"فاطمة ناصر", "07811112210"},    {"مصطفى سعد", "07744445511"},     {"نور الهدى", "07705556612"},
    {"Dilan Omar", "07523334413"},    {"يوسف إبراهيم", "07819998814"},  {"هدى فاضل", "07756667715"},
    {"عبدالله رائد", "07702223316"},  {"Rebin Salar", "07536665517"},   {"رقية مهدي", "07827776618"},
    {"كرار حيدر", "07768887719"},     {"Lana Hiwa", "07547774420"},     {"محمد جاسم", "07709990021"},
    {"آية سلمان", "07833332222"},     {"Ahmed Saleh", "07771110023"},   {"بشرى قاسم", "07558886624"},
}};

// One row becomes one ticket. The customer position must stay within the 24 entries, since the
// lookup is unchecked. The last sixteen rows return to customers 0 to 15, so those have more than
// one ticket.
struct SampleTicket
{
    int customer;        // index into kCustomers
    const char* model;
    const char* issue;
    // Stored as it stands and compared with DeviceStatus values during seeding, so the numbers
    // have to follow that enum.
    qint64 status;
    double cost;
    double paidAtIntake;
    // Fractions are allowed: 0.1 day is 8,640,000 ms, or 2.4 hours before `nowMs`.
    double ageDays;      // how long ago it came in
    const char* technician;
    // Negative hours put the slot in the past: -5 is five hours ago and 1.5 is ninety minutes
    // ahead.
    double scheduleHours;  // technician slot relative to now; 0 means none
};

// Newest first in this table is not required: the readers order by creation time.
constexpr std::array<SampleTicket, 40> kTickets{{
    {0, "iPhone 13 Pro", "Screen replacement", 1, 185000, 50000, 0.1, "حيدر الفني", 3},
    {1, "Galaxy A54", "تبديل بطارية", 0, 45000, 0, 0.2, "", 0},
    {2, "Redmi Note 12", "Charging port", 2, 30000, 30000, 0.4, "Karwan", -5},
    {3, "iPhone 11", "تبديل شاشة", 1, 120000, 40000, 0.6, "حيدر الفني", 1.5},
    {4, "Galaxy S22 Ultra", "Back glass", 0, 95000, 0, 0.8, "", 0},
    {5, "Pixel 7", "Camera not focusing", 2, 70000, 20000, 1.1, "Karwan", -20},
    {6, "iPhone 14", "Face ID", 1, 150000, 0, 1.4, "علي الفني", 26},
    {7, "Redmi 12C", "لا يشحن", 3, 25000, 25000, 1.7, "", 0},
    {8, "Galaxy A34", "Speaker crackling", 2, 35000, 10000, 2.0, "", 0},
    {9, "iPhone 12 mini", "تبديل بطارية", 3, 65000, 65000, 2.3, "حيدر الفني", 0},
    {10, "Honor X8", "Software reset", 3, 15000, 15000, 2.5, "", 0},
    {11, "Galaxy A14", "Screen replacement", 1, 55000, 0, 2.8, "Karwan", -2},
    {12, "Oppo A78", "Water damage", 4, 40000, 0, 3.0, "", 0},
    {13, "iPhone XR", "تبديل شاشة", 3, 90000, 90000, 3.3, "علي الفني", 0},
    {14, "Poco X5 Pro", "Charging IC", 1, 60000, 20000, 3.6, "حيدر الفني", 6},
    {15, "Galaxy Note 20", "Back glass", 2, 80000, 80000, 4.0, "", 0},
    {16, "iPhone 15 Pro Max", "Camera lens", 0, 210000, 100000, 4.2, "Karwan", 30},
    {17, "Redmi Note 11", "مايكروفون", 3, 20000, 20000, 4.6, "", 0},
    {18, "Galaxy A54", "Screen replacement", 1, 110000, 30000, 6.0, "علي الفني", -30},
    {19, "iPhone 13", "Battery health", 2, 70000, 0, 6.5, "", 0},
    {20, "Vivo Y36", "تبديل شاشة", 0, 50000, 0, 7.0, "", 0},
    {21, "Galaxy S21 FE", "Motherboard", 1, 175000, 75000, 8.0, "حيدر الفني", -60},
    {22, "iPhone 11 Pro", "Speaker", 3, 45000, 45000, 9.0, "", 0},
    {23, "Infinix Hot 30", "Screen replacement", 4, 35000, 0, 10.0, "", 0},
    {0, "iPad Air 4", "Screen glass", 3, 160000, 160000, 11.0, "Karwan", 0},
    {1, "Redmi Note 12", "Back cover", 3, 20000, 20000, 12.0, "", 0},
    {2, "Galaxy A24", "تبديل بطارية", 2, 40000, 40000, 13.0, "", 0},
    {3, "iPhone 14 Pro", "Screen replacement", 3, 260000, 260000, 14.0, "علي الفني", 0},
    {4, "Galaxy Z Flip 4", "Hinge", 4, 150000, 0, 15.0, "", 0},
    {5, "Realme C55", "Charging port", 3, 25000, 25000, 16.0, "", 0},
    {6, "iPhone 12", "Face ID", 1, 130000, 50000, 18.0, "حيدر الفني", -100},
    {7, "Galaxy A54", "Camera", 3, 60000, 60000, 20.0, "", 0},
    {8, "Huawei Nova 9", "Software", 3, 15000, 15000, 21.0, "", 0},
    {9, "iPhone SE 2022", "تبديل شاشة", 3, 70000, 70000, 23.0, "", 0},
    {10, "Redmi 13C", "Screen replacement", 0, 45000, 0, 24.0, "", 0},
    {11, "Galaxy S23", "Back glass", 3, 90000, 90000, 26.0, "Karwan", 0},
    {12, "iPhone 13 Pro", "Battery", 3, 75000, 75000, 28.0, "", 0},
    {13, "Poco F5", "Speaker", 4, 30000, 0, 29.0, "", 0},
    {14, "Galaxy A73", "Screen replacement", 3, 115000, 115000, 33.0, "", 0},
    {15, "iPhone 15", "Charging port", 3, 55000, 55000, 40.0, "علي الفني", 0},
}};

// Becomes a row of inventory_items. Supplier, shelf and dates are derived from the row's position,
// so moving an entry changes those too. The first four also get stock history.
struct SamplePart
{
    const char* sku;
    const char* name;
    const char* category;
    qint64 quantity;
    qint64 minQuantity;
    double unitCost;
};

// Quantities fall on each side of the minimum: CHG-RN12 has none left, SCR-A54 has 1 against 3,
// BAT-S22U is exactly at 3, and BAT-IP11 has 9 against 5. Changing them changes what a shortage
// list built from these rows can show.
constexpr std::array<SamplePart, 12> kParts{{
    {"SCR-IP13P", "شاشة iPhone 13 Pro OLED", "شاشات", 2, 4, 95000},
    {"SCR-A54", "Galaxy A54 screen", "Screens", 1, 3, 48000},
    {"BAT-IP11", "بطارية iPhone 11", "بطاريات", 9, 5, 18000},
    {"CHG-RN12", "Redmi Note 12 charging board", "Charging", 0, 2, 7000},
    {"BG-IP12", "iPhone 12 back glass", "Back glass", 6, 3, 12000},
    {"FLX-TC", "فليكس شحن Type-C", "فلكسات", 14, 6, 3500},
    {"BAT-S22U", "Galaxy S22 Ultra battery", "Batteries", 3, 3, 26000},
    {"CAM-IP14", "عدسة كاميرا iPhone 14", "كاميرات", 5, 2, 9000},
    {"SPK-RM", "سماعة داخلية Redmi", "سماعات", 11, 4, 2500},
    {"GLUE-B7", "B-7000 glue", "Tools", 20, 5, 2000},
    {"CAM-PX7", "Pixel 7 camera module", "Cameras", 1, 2, 40000},
    {"FID-IP13", "Face ID flex iPhone 13", "Flex", 4, 2, 22000},
}};

// Becomes a row of retail_products. Position matters here as well: the first two products get a
// sale, and the first five a purchase at their cost price.
struct SampleProduct
{
    const char* sku;
    const char* name;
    const char* category;
    qint64 quantity;
    qint64 minQuantity;
    double costPrice;
    double sellPrice;
};

// CSE-IP15 is out of stock, CBL-ANK1 is below its minimum with 3 against 6, and CBL-LT2 stands
// exactly on it at 5. Each selling price is above the cost price, so the sales built from them
// show a profit.
constexpr std::array<SampleProduct, 12> kProducts{{
    {"CHR-20W", "شاحن سريع 20W", "شواحن", 18, 5, 6000, 12000},
    {"CBL-ANK1", "Anker USB-C cable 1 m", "Cables", 3, 6, 4000, 8000},
    {"CSE-IP15", "كفر iPhone 15 شفاف", "كفرات", 0, 4, 2500, 7000},
    {"GLS-A54", "Galaxy A54 tempered glass", "Screen guards", 25, 10, 1000, 4000},
    {"JBL-T520", "سماعة بلوتوث JBL Tune", "سماعات", 4, 2, 35000, 55000},
    {"PWB-20K", "Power bank 20000 mAh", "Power banks", 2, 3, 18000, 30000},
    {"CAR-HLD", "حامل موبايل للسيارة", "اكسسوارات", 9, 3, 5000, 10000},
    {"CSE-APP", "AirPods Pro case", "Cases", 6, 2, 3000, 8000},
    {"CHR-CAR", "شاحن سيارة مزدوج", "شواحن", 1, 3, 4500, 9000},
    {"SD-128", "Memory card 128 GB", "Storage", 12, 4, 9000, 16000},
    {"STD-DSK", "ستاند مكتبي للموبايل", "اكسسوارات", 7, 2, 3000, 7500},
    {"CBL-LT2", "Lightning cable 2 m", "Cables", 5, 5, 3500, 7000},
}};

QString text(const char* utf8) { return QString::fromUtf8(utf8); }

// One Arabic letter is enough, so mixed text counts as Arabic; Latin text, spaces and an empty
// string do not. Seeding uses it to pick the language of the warranty note: "تبديل بطارية" gets
// the Arabic note and "Battery" the English one.
bool isArabicScript(const QString& s)
{
    for (QChar c : s)
        if (c.script() == QChar::Script_Arabic)
            return true;
    return false;
}

} // namespace

// `nowMs` is the reference for the dates written here; the function reads no clock itself.
// Settings and customers are written before the transaction opens. Ticket and receipt numbers are
// fixed, so a second run on the same store produces the same ones again. Two queries near the end
// pick tickets from the whole devices table, and tickets already there could change what they
// find.
void seedSampleWorkshop(AppDatabase& store, qint64 nowMs)
{
    store.saveSetting(QStringLiteral("workshopName"), QStringLiteral("مركز النور لصيانة الموبايل"));
    store.saveSetting(QStringLiteral("workshopPhone"), QStringLiteral("07701112233"));
    store.saveSetting(QStringLiteral("workshopAddress"), QStringLiteral("بغداد - الكرادة، شارع 62"));
    store.saveSetting(QStringLiteral("countryCode"), QStringLiteral("IQ"));
    store.saveSetting(QStringLiteral("currencyCode"), QStringLiteral("IQD"));

    std::vector<CustomerModel> customers;
    for (const SampleCustomer& c : kCustomers) {
        CustomerModel customer;
        customer.name = text(c.name);
        customer.phone = text(c.phone);
        customers.push_back(customer);
    }
    store.tickets().replaceCustomers(customers);

    SqlConnection& db = store.database();
    // Filled while the tickets are inserted but written only after the commit below, so it is
    // declared outside the block.
    std::vector<DevicePaymentModel> payments;
    {
        SqlTransaction transaction(db);
        int serial = 0;
        for (const SampleTicket& t : kTickets) {
            const SampleCustomer& c = kCustomers[std::size_t(t.customer)];
            DeviceModel d;
            d.createdAt = nowMs - qint64(t.ageDays * double(kDay));
            // The youngest ticket is 2.4 hours old, so an update one hour after creation still
            // lies in the past.
            d.updatedAt = d.createdAt + kHour;
            // Numbers run in steps of 37, from 24110037 to 24111480 for the forty tickets. The two
            // tickets added later start at 24119000, clear of this range.
            d.ticketId = QStringLiteral("%1").arg(24110000 + ++serial * 37);
            d.customerName = text(c.name);
            d.customerPhone = text(c.phone);
            d.deviceModel = text(t.model);
            d.issue = text(t.issue);
            d.status = t.status;
            d.estimatedCost = t.cost;
            d.paid = t.paidAtIntake;
            d.technicianName = text(t.technician);
            // Zero means no slot, so both fields keep their defaults even where a technician is
            // named, as on the iPhone 12 mini.
            if (t.scheduleHours != 0) {
                d.technicianScheduledAt = nowMs + qint64(t.scheduleHours * double(kHour));
                d.technicianDurationMin = 45;
            }
            // Delivery is taken as two days after intake. A ticket of 14 days gets 2 + 90 days and
            // is covered for another 78; one of 23 days gets 2 + 10, so its cover ended 11 days
            // ago. The test is strict: a ticket of exactly 20 days still gets the 90.
            if (t.status == qint64(DeviceStatus::Delivered)) {
                // Three months of warranty from delivery: the older tickets have run out.
                d.warrantyUntilAt = d.createdAt + 2 * kDay + (t.ageDays > 20 ? 10 : 90) * kDay;
                d.warrantyNote = isArabicScript(d.issue) ? QStringLiteral("ضمان على القطعة") : QStringLiteral("Part warranty");
            }
            // Three days after intake is already past for older tickets: one that came in 8 days
            // ago would have been expected 5 days ago.
            if (t.status == qint64(DeviceStatus::Repairing) || t.status == qint64(DeviceStatus::Ready))
                d.expectedDeliveryAt = d.createdAt + 3 * kDay;
            const qint64 id = store.tickets().insertDevice(d);
            // A second payment on some tickets, as a customer who pays half on pickup.
            if (t.status == qint64(DeviceStatus::Delivered) && t.paidAtIntake > 0 && serial % 4 == 0) {
                // Of the forty tickets, numbers 8, 28, 32, 36 and 40 pass all three tests. The
                // payment is dated a day after intake, and the youngest of them is 1.7 days old,
                // so that date is still in the past.
                DevicePaymentModel p;
                p.deviceId = id;
                p.amount = 5000;
                p.createdAt = d.createdAt + kDay;
                payments.push_back(p);
            }
        }

        const Schema::Table& locations = Schema::table(u"product_locations");
        // Later code picks shelves by position: 0 and 1 for spare parts, 2 for retail products.
        // Keep the order, and at least three entries.
        const std::array<std::pair<const char*, const char*>, 3> shelves{{
            {"A1", "الرف A - الشاشات"}, {"B2", "Drawer B - batteries"}, {"SHOW", "واجهة العرض"}}};
        std::vector<qint64> locationIds;
        for (const auto& [code, name] : shelves) {
            ProductLocationModel l;
            l.name = text(name);
            l.code = text(code);
            l.createdAt = nowMs - 60 * kDay;
            l.updatedAt = l.createdAt;
            locationIds.push_back(insertRow(db, locations, withoutId(l.toMap())));
        }

        const Schema::Table& items = Schema::table(u"inventory_items");
        // Ids and names grow together, so one index gives both a part's id and its name in the
        // history loops below.
        std::vector<qint64> partIds;
        std::vector<QString> partNames;
        int index = 0;
        for (const SamplePart& p : kParts) {
            InventoryItemModel item;
            item.name = text(p.name);
            item.sku = text(p.sku);
            item.category = text(p.category);
            item.quantity = p.quantity;
            item.minQuantity = p.minQuantity;
            item.unitCost = p.unitCost;
            // Even positions go to one supplier and odd ones to the other; the phone on the next
            // line uses the same test, so name and phone stay paired.
            item.supplierName = index % 2 ? QStringLiteral("Baghdad Mobile Parts") : QStringLiteral("شركة الرافدين للقطع");
            item.supplierPhone = index % 2 ? QStringLiteral("07801230000") : QStringLiteral("07704560000");
            // Every third part has no shelf. Positions 0, 1, 2, 3, 4 and 5 give A1, B2, none, B2,
            // A1 and none.
            if (index % 3 != 2)
                item.locationId = locationIds[std::size_t(index % 2)];
            item.createdAt = nowMs - (50 - index) * kDay;
            item.updatedAt = item.createdAt;
            partIds.push_back(insertRow(db, items, withoutId(item.toMap())));
            partNames.push_back(item.name);
            ++index;
        }

        // A little stock history for the spare parts' logs: purchases, sales (one partly
        // returned, one on credit) and a damage of each kind.
        for (std::size_t i = 0; i < partIds.size() && i < 4; ++i) {
            // The four purchases run from 20 to 17 days ago, with quantities 5 to 8 and unit costs
            // 12.5 to 15.5. The loop bound also keeps `20 - i` positive, which matters because `i`
            // is unsigned. Nothing in this function adds the purchases to the part's quantity,
            // which is set from kParts.
            InventoryPurchaseModel purchase;
            purchase.itemId = partIds[i];
            purchase.itemName = partNames[i];
            purchase.supplierName = i % 2 ? QStringLiteral("Baghdad Mobile Parts") : QStringLiteral("شركة الرافدين للقطع");
            purchase.quantity = qint64(5 + i);
            purchase.unitCost = 12.5 + double(i);
            purchase.purchasedAt = nowMs - qint64(20 - i) * kDay;
            purchase.createdAt = purchase.purchasedAt;
            insertRow(db, Schema::table(u"inventory_purchases"), withoutId(purchase.toMap()));
        }
        std::vector<qint64> saleIds;
        for (std::size_t i = 0; i < partIds.size() && i < 3; ++i) {
            // Each sale is three units at 18, so 54 in total, and taking off 30 of cost leaves 24
            // profit. These sums are written by hand and have to be changed together.
            InventorySaleModel sale;
            sale.receiptNo = QStringLiteral("PS-%1").arg(1001 + int(i));
            sale.itemId = partIds[i];
            sale.itemName = partNames[i];
            sale.buyerName = i == 1 ? QStringLiteral("Karwan Aziz") : QStringLiteral("علي حسن");
            sale.quantity = 3;
            sale.unitCost = 10;
            sale.sellUnitPrice = 18;
            sale.totalCost = 30;
            sale.totalAmount = 54;
            // Only the third sale is short: 54 - 20 leaves 34 owed.
            sale.paidAmount = i == 2 ? 20 : 54;
            sale.profit = 24;
            sale.soldAt = nowMs - qint64(6 - i) * kDay;
            sale.createdAt = sale.soldAt;
            saleIds.push_back(insertRow(db, Schema::table(u"inventory_sales"), withoutId(sale.toMap())));
        }
        if (!saleIds.empty()) {
            // Takes back one of the three units of the first sale: 18 refunded in cash, 10 of
            // cost, and a profit effect of 8. It is dated 4 days ago, after the sale of 6 days
            // ago. Sale and part both come from the front of their lists, so they belong together.
            InventorySaleReturnModel back;
            back.saleId = saleIds.front();
            back.itemId = partIds.front();
            back.itemName = partNames.front();
            back.quantity = 1;
            back.unitCost = 10;
            back.sellUnitPrice = 18;
            back.refundAmount = 18;
            back.cashRefundAmount = 18;
            back.costAmount = 10;
            back.profitImpact = 8;
            back.returnedAt = nowMs - 4 * kDay;
            back.createdAt = back.returnedAt;
            insertRow(db, Schema::table(u"inventory_sale_returns"), withoutId(back.toMap()));
        }
        for (std::size_t i = 0; i < partIds.size() && i < 2; ++i) {
            InventoryDamageModel damage;
            damage.itemId = partIds[i];
            damage.itemName = partNames[i];
            damage.quantity = 1;
            damage.unitCost = 15;
            damage.totalCost = 15;
            damage.resolution = i == 0 ? InventoryDamageResolution::WorkshopLoss : InventoryDamageResolution::ReturnToSupplier;
            damage.deviceTicketId = i == 0 ? QStringLiteral("T-1042") : QString();
            damage.damagedAt = nowMs - qint64(3 + i) * kDay;
            damage.createdAt = damage.damagedAt;
            insertRow(db, Schema::table(u"inventory_damages"), withoutId(damage.toMap()));
        }

        const Schema::Table& products = Schema::table(u"retail_products");
        index = 0;
        for (const SampleProduct& p : kProducts) {
            RetailProductModel product;
            product.name = text(p.name);
            product.sku = text(p.sku);
            product.category = text(p.category);
            product.quantity = p.quantity;
            product.minQuantity = p.minQuantity;
            product.costPrice = p.costPrice;
            product.sellPrice = p.sellPrice;
            // Products at positions 3, 7 and 11 have no shelf; the others go to the third one.
            if (index % 4 != 3)
                product.locationId = locationIds[2];
            product.createdAt = nowMs - (45 - index) * kDay;
            product.updatedAt = product.createdAt;
            const qint64 productId = insertRow(db, products, withoutId(product.toMap()));
            // Restocking purchases for the first products, from two suppliers, the first saved.
            if (index < 5) {
                // Purchases are 2 to 6 days old, with quantities 10, 15, 20, 25 and 30 and
                // invoices INV-310 to INV-314. The supplier at even positions has a phone; the
                // other one has none.
                RetailSupplierPurchaseModel purchase;
                purchase.productId = productId;
                purchase.productName = product.name;
                purchase.supplierName = index % 2 == 0 ? QStringLiteral("مؤسسة النور للإكسسوارات") : QStringLiteral("Gulf Mobile Supply");
                purchase.supplierPhone = index % 2 == 0 ? QStringLiteral("07701234567") : QString();
                purchase.invoiceNo = QStringLiteral("INV-%1").arg(310 + index);
                purchase.quantity = 10 + index * 5;
                purchase.unitCost = product.costPrice;
                purchase.purchasedAt = nowMs - qint64(2 + index) * kDay;
                purchase.createdAt = purchase.purchasedAt;
                insertRow(db, Schema::table(u"retail_supplier_purchases"), withoutId(purchase.toMap()));
            }
            // A sale of the first two products today: units sold on their cards, today's figures.
            if (index < 2) {
                // Totals are derived from the product's prices: position 0 sells two at 12,000 for
                // 24,000, costs 12,000 and earns 12,000. The sale is paid in full, so nothing is
                // left owing.
                RetailSaleModel sale;
                sale.receiptNo = QStringLiteral("5120774%1").arg(index);
                sale.itemsCount = 2;
                sale.subtotal = 2 * product.sellPrice;
                sale.total = sale.subtotal;
                sale.paidAmount = sale.total;
                sale.costTotal = 2 * product.costPrice;
                sale.profit = sale.total - sale.costTotal;
                sale.createdAt = nowMs - qint64(index + 1) * 3'600'000;
                RetailSaleItemModel line;
                // The sale has to be inserted before its line, which stores the new sale id.
                line.saleId = insertRow(db, Schema::table(u"retail_sales"), withoutId(sale.toMap()));
                line.productId = productId;
                line.productName = product.name;
                line.productSku = product.sku;
                line.quantity = 2;
                line.sellPrice = product.sellPrice;
                line.costPrice = product.costPrice;
                line.lineTotal = sale.total;
                line.lineCost = sale.costTotal;
                line.lineProfit = sale.profit;
                line.createdAt = sale.createdAt;
                insertRow(db, Schema::table(u"retail_sale_items"), withoutId(line.toMap()));
            }
            ++index;
        }
        // Name and phone repeat the even-position supplier of the purchases exactly; if one
        // literal changes, change the other too, or the directory entry no longer matches them.
        db.execute(QStringLiteral("INSERT INTO supplier_directory (scope, name, phone, createdAt, updatedAt) VALUES (?, ?, ?, ?, ?)"),
                   {QStringLiteral("retail"), QStringLiteral("مؤسسة النور للإكسسوارات"), QStringLiteral("07701234567"), nowMs, nowMs});

        const Schema::Table& categories = Schema::table(u"expense_categories");
        const std::array<const char*, 3> categoryNames{{"Tools", "إيجار", "كهرباء"}};
        std::vector<qint64> categoryIds;
        for (const char* name : categoryNames) {
            ExpenseCategoryModel category;
            category.name = text(name);
            category.createdAt = nowMs - 90 * kDay;
            category.updatedAt = category.createdAt;
            categoryIds.push_back(insertRow(db, categories, withoutId(category.toMap())));
        }
        struct SampleExpense
        {
            int category;
            const char* title;
            double amount;
            ExpenseRecurrenceUnit unit;
            double ageDays;
        };
        const std::array<SampleExpense, 4> expenses{{
            {1, "إيجار المحل", 750000, ExpenseRecurrenceUnit::Month, 20},
            {2, "اشتراك المولدة", 120000, ExpenseRecurrenceUnit::Month, 12},
            {0, "Hot-air station", 185000, ExpenseRecurrenceUnit::None, 6},
            {2, "Internet", 45000, ExpenseRecurrenceUnit::Month, 3},
        }};
        for (const SampleExpense& e : expenses) {
            ExpenseModel expense;
            expense.categoryId = categoryIds[std::size_t(e.category)];
            expense.categoryName = text(categoryNames[std::size_t(e.category)]);
            expense.title = text(e.title);
            expense.amount = e.amount;
            expense.recurrenceUnit = e.unit;
            // The first due date also serves as the creation date, so an expense of 20 days ago
            // was first due on the day it was entered.
            expense.firstDueAt = nowMs - qint64(e.ageDays * double(kDay));
            expense.createdAt = expense.firstDueAt;
            expense.updatedAt = expense.createdAt;
            store.receivables().insertExpense(expense);
        }

        const Schema::Table& plans = Schema::table(u"installment_plans");
        struct SamplePlan
        {
            int customer;
            const char* title;
            double principal;
            qint64 months;
            bool active;
        };
        const std::array<SamplePlan, 3> planRows{{
            {5, "iPhone 14 Pro screen", 260000, 4, true},
            {13, "تقسيط سماعة JBL", 55000, 2, true},
            {20, "Galaxy S23 back glass", 90000, 3, false},
        }};
        for (const SamplePlan& p : planRows) {
            InstallmentPlanModel plan;
            plan.sourceType = DebtSourceType::Standalone;
            plan.customerName = text(kCustomers[std::size_t(p.customer)].name);
            plan.customerPhone = text(kCustomers[std::size_t(p.customer)].phone);
            plan.title = text(p.title);
            plan.principalAmount = p.principal;
            plan.months = p.months;
            // 260,000 over 4 months is 65,000 a month, 55,000 over 2 is 27,500, and 90,000 over 3
            // is 30,000. `months` is the divisor, so a row must not have zero.
            plan.monthlyAmount = p.principal / double(p.months);
            plan.firstDueAtMs = nowMs + 10 * kDay;
            plan.createdAtMs = nowMs - 20 * kDay;
            plan.updatedAtMs = plan.createdAtMs;
            plan.isActive = p.active;
            insertRow(db, plans, withoutId(plan.toMap()));
        }

        const Schema::Table& coupons = Schema::table(u"discount_coupons");
        // Start and end are days from `nowMs`, negative for the past. `value` is a percentage or
        // an amount according to `type`.
        struct SampleCoupon
        {
            const char* code;
            const char* type;
            const char* title;
            double value;
            double startsDays;
            double expiresDays;
            qint64 limit;
            qint64 used;
        };
        // The first two coupons are still running with uses left, 12 of 50 and 41 of 100. WELCOME
        // ended two days ago and has used all 30.
        const std::array<SampleCoupon, 3> couponRows{{
            {"EID2026", "percent", "خصم العيد", 10, -5, 20, 50, 12},
            {"SCREEN5K", "fixed", "Screen repair 5,000 off", 5000, -30, 30, 100, 41},
            {"WELCOME", "percent", "أول زيارة", 15, -60, -2, 30, 30},
        }};
        for (const SampleCoupon& c : couponRows) {
            DiscountCouponModel coupon;
            coupon.code = text(c.code);
            coupon.title = text(c.title);
            coupon.discountType = text(c.type);
            coupon.discountValue = c.value;
            coupon.startsAt = nowMs + qint64(c.startsDays * double(kDay));
            coupon.expiresAt = nowMs + qint64(c.expiresDays * double(kDay));
            coupon.usageLimit = c.limit;
            coupon.usedCount = c.used;
            coupon.createdAt = coupon.startsAt;
            coupon.updatedAt = coupon.createdAt;
            insertRow(db, coupons, withoutId(coupon.toMap()));
        }

        const Schema::Table& raffles = Schema::table(u"raffle_campaigns");
        struct SampleRaffle
        {
            const char* title;
            const char* prize;
            double startDays;
            double endDays;
        };
        // One campaign ended ten days ago; the other began a week ago and has 21 days left.
        const std::array<SampleRaffle, 2> raffleRows{{
            {"سحب رمضان", "سماعة AirPods", -40, -10},
            {"Winter raffle", "Power bank 20000 mAh", -7, 21},
        }};
        for (const SampleRaffle& r : raffleRows) {
            RaffleCampaignModel raffle;
            raffle.title = text(r.title);
            raffle.prizeName = text(r.prize);
            raffle.startAt = nowMs + qint64(r.startDays * double(kDay));
            raffle.endAt = nowMs + qint64(r.endDays * double(kDay));
            raffle.includeMaintenance = true;
            raffle.includePurchases = true;
            raffle.maintenanceVisitThreshold = 2;
            raffle.winnersCount = 1;
            raffle.createdAt = raffle.startAt;
            raffle.updatedAt = raffle.createdAt;
            insertRow(db, raffles, withoutId(raffle.toMap()));
        }
        // Commits what was written since the transaction was opened. The payment batch comes after
        // it, outside the block.
        transaction.commit();
    }
    store.tickets().insertDevicePaymentsBatch(payments, nowMs - kHour);

    // The first customer paid part of what two open tickets owe with one collection receipt,
    // and bought at the counter once.
    const QString firstPhone = text(kCustomers[0].phone);
    std::vector<DevicePaymentModel> collection;
    // Only tickets owing more than 10,000 qualify, so a payment of 10,000 never settles one in
    // full. The first customer's iPhone 13 Pro owes 185,000 - 50,000 = 135,000 and passes. If
    // nothing matches, the batch is empty.
    for (const SqlRow& row : db.query(QStringLiteral("SELECT id, estimatedCost - paid FROM devices WHERE customerPhone = ? "
                                                     "AND status <> 4 AND estimatedCost - paid > 10000 ORDER BY createdAt DESC LIMIT 2"),
                                      {firstPhone})) {
        DevicePaymentModel p;
        p.deviceId = row.value(0).toInteger();
        p.amount = 10000;
        p.createdAt = nowMs - 2 * kHour;
        p.receiptNo = QStringLiteral("00004127");
        p.distributionMethod = QStringLiteral("equal");
        collection.push_back(p);
    }
    store.tickets().insertDevicePaymentsBatch(collection, nowMs - 2 * kHour);
    RetailSaleModel sale;
    sale.receiptNo = QStringLiteral("RS-000318");
    sale.customerName = text(kCustomers[0].name);
    sale.customerPhone = firstPhone;
    sale.itemsCount = 2;
    // 27,000 less the 2,000 discount is the 25,000 total, paid in full; less 16,000 of cost it
    // leaves 9,000.
    sale.subtotal = 27000;
    sale.discount = 2000;
    sale.total = 25000;
    sale.paidAmount = 25000;
    sale.costTotal = 16000;
    sale.profit = 9000;
    sale.createdAt = nowMs - 3 * kDay;
    insertRow(db, Schema::table(u"retail_sales"), withoutId(sale.toMap()));

    // A cashier sale on credit, two external debts (one partly repaid) and a plan over the
    // second delivered ticket still owing, for the debts list.
    RetailSaleModel credit = sale;
    credit.receiptNo = QStringLiteral("RS-000342");
    credit.customerName = text(kCustomers[3].name);
    credit.customerPhone = text(kCustomers[3].phone);
    credit.total = 48000;
    credit.subtotal = 48000;
    credit.discount = 0;
    // 48,000 less 18,000 leaves 30,000 owed, which makes this a credit sale.
    credit.paidAmount = 18000;
    credit.createdAt = nowMs - 2 * kDay;
    insertRow(db, Schema::table(u"retail_sales"), withoutId(credit.toMap()));
    struct SampleDebt
    {
        const char* name;
        const char* phone;
        const char* title;
        double total;
        double paid;
        double ageDays;
    };
    const std::array<SampleDebt, 2> debtRows{{
        {"محل الأمين للاتصالات", "07705550142", "سلفة شاشات", 150000, 50000, 6},
        {"Karwan Mobile", "07501239876", "Loan for a soldering station", 85000, 0, 12},
    }};
    for (const SampleDebt& d : debtRows) {
        ExternalDebtModel debt;
        debt.creditorName = text(d.name);
        debt.creditorPhone = text(d.phone);
        debt.title = text(d.title);
        debt.totalAmount = d.total;
        debt.createdAt = nowMs - qint64(d.ageDays * double(kDay));
        debt.updatedAt = debt.createdAt;
        const qint64 id = insertRow(db, Schema::table(u"external_debts"), withoutId(debt.toMap()));
        // A debt with nothing repaid gets no payment row. The first keeps 150,000 - 50,000 =
        // 100,000 open, and its payment is dated a day after the debt, which is 5 days ago.
        if (d.paid > 0) {
            ExternalDebtPaymentModel payment;
            payment.externalDebtId = id;
            payment.amount = d.paid;
            payment.createdAt = debt.createdAt + kDay;
            insertRow(db, Schema::table(u"external_debt_payments"), withoutId(payment.toMap()));
        }
    }
    // Two screens picked up but not fully paid; the older goes on a plan below.
    for (int i = 0; i < 2; ++i) {
        // These tickets owe 65,000 - 25,000 = 40,000 and 40,000 - 10,000 = 30,000. The delivered
        // tickets in kTickets are paid in full, so of the seeded tickets only these two match the
        // balance test of the query below.
        DeviceModel d;
        d.ticketId = QString::number(24119000 + 37 * i);
        d.customerName = text(kCustomers[std::size_t(7 + i)].name);
        d.customerPhone = text(kCustomers[std::size_t(7 + i)].phone);
        d.deviceModel = i == 0 ? QStringLiteral("iPhone 12") : QStringLiteral("Redmi Note 11");
        d.issue = i == 0 ? QStringLiteral("كسر الشاشة") : QStringLiteral("Charging port");
        d.status = qint64(DeviceStatus::Delivered);
        d.estimatedCost = i == 0 ? 65000 : 40000;
        d.paid = i == 0 ? 25000 : 10000;
        // These come to 4 and 10 days ago; the order decides which ticket the plan is for.
        d.createdAt = nowMs - (4 + 6 * i) * kDay;
        d.updatedAt = d.createdAt + kDay;
        store.tickets().insertDevice(d);
    }
    // Newest first and skipping one gives the second newest delivered ticket still owing, here the
    // Redmi Note 11 from 10 days ago. With fewer than two matches the loop body does not run and
    // no plan is written.
    for (const SqlRow& row : db.query(QStringLiteral("SELECT id, ticketId, customerName, customerPhone, estimatedCost - paid "
                                                     "FROM devices WHERE status = 3 AND estimatedCost - paid > 0 "
                                                     "ORDER BY createdAt DESC LIMIT 1 OFFSET 1"))) {
        InstallmentPlanModel plan;
        plan.sourceType = DebtSourceType::Device;
        // Ties the plan to its ticket; the standalone plans above set no source id.
        plan.sourceId = row.value(0).toInteger();
        plan.referenceNo = row.value(1).toText();
        plan.customerName = row.value(2).toText();
        plan.customerPhone = row.value(3).toText();
        plan.title = plan.referenceNo;
        plan.principalAmount = row.value(4).toReal();
        plan.months = 2;
        plan.monthlyAmount = plan.principalAmount / 2;
        // Already five days past, unlike the standalone plans, whose first due date is ten days
        // ahead.
        plan.firstDueAtMs = nowMs - 5 * kDay;
        plan.createdAtMs = nowMs - 35 * kDay;
        plan.updatedAtMs = plan.createdAtMs;
        insertRow(db, Schema::table(u"installment_plans"), withoutId(plan.toMap()));
    }
}
