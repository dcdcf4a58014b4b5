/*
 * Supplies the benchmarks with workshops full of data and with controllers opened on them. Rows
 * come from one of two sources: generateLargeWorkshop inserts them directly through a connection,
 * while writeReferenceWorkshop has a Python script write a whole database file. The script's file
 * is made at most once per process, in a shared folder, and is then opened in place or copied for
 * a benchmark that wants its own. The controllers reach their data through the process-wide
 * AppDatabase, so it must be pointed at the right folder before a controller is created and
 * released only after the controller is gone. The inserted rows depend on the order of the random
 * draws, so an added draw changes the rows that come after it.
 */
#include "large_workshop.h"

#include "data/app_database.h"
#include "data/inventory_records.h"
#include "data/receivables_records.h"
#include "data/row_writes.h"
#include "data/schema.h"
#include "data/sql_connection.h"
#include "tickets/ticket_migration.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace {

// The lengths of these four arrays are repeated as plain numbers where they are drawn from:
// pick(8), pick(6), pick(10) or % 10, and pick(7). Change them along with the arrays, or an index
// runs past the end or some entries are never used.
const char* const kModels[] = {"Galaxy A52", "iPhone 12", "Redmi Note 11", "Pixel 6", "Galaxy S21", "iPhone XR",
                               "Oppo A74", "Huawei P30"};
const char* const kIssues[] = {"شاشة مكسورة", "لا يشحن", "بطارية ضعيفة", "Speaker", "كاميرا", "Water damage"};
const char* const kNames[] = {"ئاراس", "هيمن", "Lana", "محمد", "Sara", "Dilan", "علي", "Karwan", "زينب", "Omar"};
const char* const kParts[] = {"Screen", "Battery", "Charging port", "شاشة", "بطارية", "Back cover", "Camera"};

// Pads the customer's index to seven digits, so customer 42 gets 07500000042. Tickets and sales
// call it with the same index and so reach the same number as the customers row.
QString phoneOf(int customer)
{
    return QStringLiteral("0750%1").arg(customer, 7, 10, QLatin1Char('0'));
}


// The damages, expenses, installment plans and external debts: drawn from a sequence of their
// own, after every other table, so the rows of the other tables stay exactly as they were.
void generateReceivablesAndDamages(SqlConnection& db, const LargeWorkshopSize& size, qint64 start, qint64 span)
{
    std::mt19937_64 random(20261216);
    // Gives 0 to n - 1. n must be above zero, since the remainder of a division by zero is
    // undefined.
    auto pick = [&](int n) { return int(random() % quint64(n)); };
    const qint64 day = 86'400'000;
    // At least 1, because pick would otherwise be given 0 when the workshop has no parts.
    const qint64 parts = std::max(size.parts, 1);
    for (int d = 0; d < size.damages; ++d) {
        InventoryDamageModel damage;
        // Counts on the ids of the inventory items running from 1 without gaps, as it does not
        // look them up.
        damage.itemId = 1 + pick(int(parts));
        damage.itemName = QStringLiteral("Part #%1").arg(damage.itemId);
        damage.quantity = 1 + pick(2);
        damage.unitCost = 1000.0 + pick(20000);
        damage.totalCost = damage.unitCost * double(damage.quantity);
        // Damages 0, 3, 6 and so on go back to the supplier; the other two thirds are the
        // workshop's loss.
        damage.resolution = d % 3 == 0 ? InventoryDamageResolution::ReturnToSupplier : InventoryDamageResolution::WorkshopLoss;
        damage.supplierName = QStringLiteral("Zain Parts");
        damage.damagedAt = start + qint64(random() % quint64(span));
        damage.createdAt = damage.damagedAt;
        insertRow(db, Schema::table(u"inventory_damages"), withoutId(damage.toMap()));
    }
    const ExpenseRecurrenceUnit units[] = {ExpenseRecurrenceUnit::Month, ExpenseRecurrenceUnit::Week,
                                           ExpenseRecurrenceUnit::Day, ExpenseRecurrenceUnit::Year,
                                           ExpenseRecurrenceUnit::None};
    for (int e = 0; e < size.expenses; ++e) {
        ExpenseModel expense;
        expense.categoryName = QStringLiteral("Rent");
        expense.title = QStringLiteral("Expense %1").arg(e);
        expense.amount = 5000.0 + pick(200000);
        // Five units against three intervals share no factor, so 15 expenses in a row cover each
        // pairing once. Expense 7 takes units[2], Day, with interval 2: every two days.
        expense.recurrenceUnit = units[e % 5];
        expense.recurrenceInterval = 1 + e % 3;
        expense.firstDueAt = start + qint64(random() % quint64(span));
        // Every tenth expense is inactive. Those numbers also divide by 5, so the inactive ones
        // are all monthly.
        expense.isActive = e % 10 != 0;
        expense.createdAt = expense.firstDueAt;
        expense.updatedAt = expense.firstDueAt;
        insertRow(db, Schema::table(u"expenses"), withoutId(expense.toMap()));
    }
    for (int p = 0; p < size.installmentPlans; ++p) {
        InstallmentPlanModel plan;
        plan.sourceType = DebtSourceType::Standalone;
        plan.customerName = QStringLiteral("Customer %1").arg(p);
        plan.customerPhone = QStringLiteral("0770%1").arg(3000000 + p);
        plan.title = QStringLiteral("Phone plan %1").arg(p);
        plan.months = 6 + pick(7);
        plan.monthlyAmount = 25000.0;
        // With 8 months drawn the principal is 8 * 25000 = 200000, so the monthly amounts add up
        // to it exactly.
        plan.principalAmount = plan.monthlyAmount * double(plan.months);
        plan.firstDueAtMs = start + qint64(random() % quint64(span));
        plan.createdAtMs = plan.firstDueAtMs - 30 * day;
        plan.updatedAtMs = plan.createdAtMs;
        // The returned id ties the payments below to their plan, so the plan has to be inserted
        // first.
        const qint64 planId = insertRow(db, Schema::table(u"installment_plans"), withoutId(plan.toMap()));
        // The number of payments is drawn once, in the loop's first part, and lies between 1 and
        // 5. A plan has at least 6 months, so none is fully paid. Payment n falls n * 30 days
        // after the first due date.
        for (int n = 0, paid = 1 + pick(5); n < paid; ++n) {
            InstallmentPaymentModel payment;
            payment.planId = planId;
            payment.amount = plan.monthlyAmount;
            payment.createdAtMs = plan.firstDueAtMs + n * 30 * day;
            insertRow(db, Schema::table(u"installment_payments"), withoutId(payment.toMap()));
        }
    }
    for (int x = 0; x < size.externalDebts; ++x) {
        ExternalDebtModel debt;
        debt.creditorName = QStringLiteral("Shop %1").arg(x);
        debt.title = QStringLiteral("Loan %1").arg(x);
        debt.totalAmount = 100000.0 + pick(400000);
        debt.createdAt = start + qint64(random() % quint64(span));
        debt.updatedAt = debt.createdAt;
        const qint64 debtId = insertRow(db, Schema::table(u"external_debts"), withoutId(debt.toMap()));
        // Two payments of a quarter each, 20 and 40 days after the debt began, leave half of every
        // debt open.
        for (int n = 0; n < 2; ++n) {
            ExternalDebtPaymentModel payment;
            payment.externalDebtId = debtId;
            payment.amount = debt.totalAmount / 4;
            payment.createdAt = debt.createdAt + (n + 1) * 20 * day;
            insertRow(db, Schema::table(u"external_debt_payments"), withoutId(payment.toMap()));
        }
    }
}

} // namespace

void generateLargeWorkshop(SqlConnection& db, const LargeWorkshopSize& size)
{
    // 64 bits: a 32-bit draw taken modulo three years in milliseconds never passes 50 days,
    // which crowded every time into the first weeks and let rows share their times.
    std::mt19937_64 random(20260314);
    // The seed is fixed and the remainder is taken by hand, because the standard fixes the numbers
    // of mt19937_64 but not those of its distributions. n must be above zero here too.
    auto pick = [&](int n) { return int(random() % quint64(n)); };
    const qint64 start = 1672531200000;  // 2023-01-01
    const qint64 span = 3LL * 365 * 24 * 3600 * 1000;
    // The rows of a table come in over the three years in the order of their ids, each at its
    // own time within its share of the span, as a workshop writes them: no two share a time.
    auto spread = [&](int index, int count) {
        // With 1000 rows the step is 94,608,000 ms, a little over a day, and row 2 lands between 2
        // and 3 steps after the start. The two max calls keep both divisors above zero, for an
        // empty table and for more rows than milliseconds.
        const qint64 step = span / std::max(count, 1);
        return start + qint64(index) * step + qint64(random() % quint64(std::max<qint64>(step, 1)));
    };

    // Everything up to the commit at the end is one transaction, including the rows of
    // generateReceivablesAndDamages. Otherwise SQLite would commit each insert by itself, which is
    // far slower.
    SqlTransaction transaction(db);
    {
        SqlStatement st(db, QStringLiteral("INSERT INTO customers (name, phone) VALUES (?, ?)"));
        for (int c = 0; c < size.customers; ++c) {
            // The statement is prepared once and run for each row. SQLite refuses new bindings on
            // a statement that has been stepped and not reset, so the reset comes before the binds
            // here and in the loops below.
            st.reset();
            st.bind(1, QStringLiteral("%1 %2").arg(QString::fromUtf8(kNames[pick(10)])).arg(c))
                .bind(2, phoneOf(c))
                .run();
        }
    }
    {
        SqlStatement ticket(db, QStringLiteral(
            "INSERT INTO devices (ticketId, customerName, customerPhone, deviceModel, issue, partName, status, "
            "estimatedCost, paid, partCost, createdAt, updatedAt, note, imagePaths, warrantyUntilAt, technicianName) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        SqlStatement payment(db, QStringLiteral(
            "INSERT INTO device_payments (deviceId, amount, createdAt, receiptNo) VALUES (?, ?, ?, ?)"));
        for (int t = 0; t < size.tickets; ++t) {
            // Needs at least one customer whenever there are tickets.
            const int customer = pick(size.customers);
            const qint64 created = spread(t, size.tickets);
            const double cost = 5000.0 * (1 + pick(40));
            // Stored as a plain number from 0 to 4. Status 3 is the one that gets a warranty,
            // ending 90 days after the ticket was created.
            const int status = pick(5);
            ticket.reset();
            // The ticket shares its phone number with the customers row, not its name: the name
            // here is kNames[customer % 10] without the number that the customers table appends.
            // Every third ticket has a null part cost, which is not the same as a cost of 0.
            ticket.bind(1, QString::number(10000000 + t))
                .bind(2, QString::fromUtf8(kNames[customer % 10]))
                .bind(3, phoneOf(customer))
                .bind(4, QString::fromUtf8(kModels[pick(8)]))
                .bind(5, QString::fromUtf8(kIssues[pick(6)]))
                .bind(6, QString::fromUtf8(kParts[pick(7)]))
                .bind(7, status)
                .bind(8, cost)
                .bind(9, cost / 4)
                .bind(10, t % 3 == 0 ? SqlValue() : SqlValue(cost / 3))
                .bind(11, created)
                .bind(12, created + 3600000)
                .bind(13, t % 5 == 0 ? QStringLiteral("الزبون يريد الجهاز قبل الخميس") : QString())
                .bind(14, t % 4 == 0 ? QStringLiteral("[\"C:/Korvanta/images/%1-1.jpg\"]").arg(t)
                                     : QStringLiteral("[]"))
                .bind(15, status == 3 ? SqlValue(created + 90LL * 24 * 3600 * 1000) : SqlValue())
                .bind(16, t % 2 ? QStringLiteral("Rebin") : QString())
                .run();
            // About one and a half payments per ticket: none, one or two.
            const qint64 ticketRow = db.lastInsertRowId();
            // Of every 25 tickets, 12 get one payment, 12 get two and the last gets none: 36
            // payments, or 1.44 per ticket.
            const int payments = t % 25 < 12 ? 1 : t % 25 < 24 ? 2 : 0;
            for (int n = 0; n < payments; ++n) {
                payment.reset();
                // Payment n falls within the hour that begins n + 1 days after the ticket, so the
                // second is always later than the first.
                const qint64 paidAt = created + 86400000LL * (n + 1) + qint64(random() % 3600000);
                // Only a second payment carries a receipt number: ticket 17 has two, and the later
                // one is C-17.
                payment.bind(1, ticketRow).bind(2, cost / 4).bind(3, paidAt)
                    .bind(4, n == 1 ? QStringLiteral("C-%1").arg(t) : QString()).run();
            }
        }
    }
    {
        SqlStatement item(db, QStringLiteral(
            "INSERT INTO inventory_items (name, sku, category, supplierName, quantity, minQuantity, unitCost, "
            "createdAt, updatedAt) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        SqlStatement purchase(db, QStringLiteral(
            "INSERT INTO inventory_purchases (itemId, itemName, supplierName, quantity, unitCost, purchasedAt, "
            "createdAt) VALUES (?, ?, ?, ?, ?, ?, ?)"));
        SqlStatement partSale(db, QStringLiteral(
            "INSERT INTO inventory_sales (receiptNo, itemId, itemName, buyerName, quantity, unitCost, "
            "sellUnitPrice, totalCost, totalAmount, paidAmount, profit, soldAt, createdAt) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        SqlStatement partReturn(db, QStringLiteral(
            "INSERT INTO inventory_sale_returns (saleId, receiptNo, itemId, itemName, quantity, unitCost, "
            "sellUnitPrice, refundAmount, cashRefundAmount, costAmount, profitImpact, returnedAt, createdAt) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        for (int p = 0; p < size.parts; ++p) {
            // The first arg call fills %1 and %2 together and the second adds the index, which
            // keeps names apart when the same part and model are drawn again, as in "Battery Pixel
            // 6 #12".
            const QString name = QStringLiteral("%1 %2 #%3")
                                     .arg(QString::fromUtf8(kParts[pick(7)]), QString::fromUtf8(kModels[pick(8)]))
                                     .arg(p);
            const qint64 created = spread(p, size.parts);
            item.reset();
            // Part codes count up from 1000000 and those of the retail products from 2000000, so
            // the two ranges stay apart below a million parts.
            item.bind(1, name).bind(2, QString::number(1000000 + p)).bind(3, QStringLiteral("Screens"))
                .bind(4, QStringLiteral("Zain Parts")).bind(5, pick(30)).bind(6, 2).bind(7, 1000.0 + pick(50000))
                .bind(8, created).bind(9, created).run();
            // Kept in a variable because the purchase, sales and returns below each change the
            // last inserted id.
            const qint64 itemRow = db.lastInsertRowId();
            purchase.reset();
            purchase.bind(1, itemRow).bind(2, name).bind(3, QStringLiteral("Zain Parts"))
                .bind(4, 10).bind(5, 1200.0).bind(6, created).bind(7, created).run();
            // Eight counter sales per part, one sale in forty partly returned.
            for (int n = 0; n < 8; ++n) {
                // Numbers the sales across all parts, so receipt numbers do not repeat: sale 0 of
                // part 5 is P-40. As 40 is a multiple of 8, only the first sale of every fifth
                // part has a return.
                const int serial = p * 8 + n;
                // Up to a quarter of the span after the part came in, so sales of the latest parts
                // can fall beyond the three years.
                const qint64 sold = created + qint64(random() % quint64(span / 4));
                partSale.reset();
                // One unit bought at 1200 and sold at 2500 leaves a profit of 1300. Every third
                // sale names a buyer, and every seventh is wholly unpaid.
                partSale.bind(1, QStringLiteral("P-%1").arg(serial)).bind(2, itemRow).bind(3, name)
                    .bind(4, serial % 3 == 0 ? QString::fromUtf8(kNames[serial % 10]) : QString())
                    .bind(5, 1).bind(6, 1200.0).bind(7, 2500.0).bind(8, 1200.0).bind(9, 2500.0)
                    .bind(10, serial % 7 == 0 ? 0.0 : 2500.0).bind(11, 1300.0).bind(12, sold).bind(13, sold).run();
                if (serial % 40 == 0) {
                    partReturn.reset();
                    // The last inserted id is still that of the sale just written, because it is
                    // read before the return itself runs. The return mirrors the sale's single
                    // unit: 2500 refunded, 1200 of cost taken back and a profit impact of -1300.
                    partReturn.bind(1, db.lastInsertRowId()).bind(2, QStringLiteral("P-%1").arg(serial))
                        .bind(3, itemRow).bind(4, name).bind(5, 1).bind(6, 1200.0).bind(7, 2500.0)
                        .bind(8, 2500.0).bind(9, 2500.0).bind(10, 1200.0).bind(11, -1300.0)
                        .bind(12, sold + 86400000).bind(13, sold + 86400000).run();
                }
            }
        }
    }
    {
        SqlStatement product(db, QStringLiteral(
            "INSERT INTO retail_products (name, sku, category, quantity, costPrice, sellPrice, createdAt, updatedAt) "
            "VALUES (?, ?, 'Accessories', ?, ?, ?, ?, ?)"));
        for (int p = 0; p < size.retailProducts; ++p) {
            product.reset();
            product.bind(1, QStringLiteral("Case %1").arg(p)).bind(2, QString::number(2000000 + p))
                .bind(3, 100 + pick(100)).bind(4, 1500.0).bind(5, 3000.0).bind(6, start + p * 60000LL).bind(7, start + p * 60000LL).run();
        }
        SqlStatement sale(db, QStringLiteral(
            "INSERT INTO retail_sales (receiptNo, customerName, customerPhone, itemsCount, subtotal, discount, total, "
            "paidAmount, costTotal, profit, createdAt) VALUES (?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?)"));
        SqlStatement line(db, QStringLiteral(
            "INSERT INTO retail_sale_items (saleId, productId, productName, productSku, quantity, costPrice, "
            "sellPrice, lineTotal, lineCost, lineProfit, createdAt) VALUES (?, ?, ?, ?, ?, 1500, 3000, ?, ?, ?, ?)"));
        SqlStatement saleReturn(db, QStringLiteral(
            "INSERT INTO retail_sale_returns (saleId, receiptNo, refundAmount, cashRefundAmount, costAmount, "
            "returnedAt, createdAt) VALUES (?, ?, ?, ?, ?, ?, ?)"));
        SqlStatement returnLine(db, QStringLiteral(
            "INSERT INTO retail_sale_return_items (returnId, saleId, saleItemId, productId, productName, quantity, "
            "lineRefund, createdAt) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
        for (int s = 0; s < size.sales; ++s) {
            // Needs at least one retail product whenever there are sales. The named sales below
            // also need a customer to draw from.
            const int productIndex = pick(size.retailProducts);
            const int quantity = 1 + pick(3);
            const qint64 created = spread(s, size.sales);
            // Only named sales draw a customer for the phone number, so changing this condition
            // also shifts the draws of all later rows.
            const bool named = s % 3 == 0;
            sale.reset();
            sale.bind(1, QStringLiteral("R-%1").arg(s))
                .bind(2, named ? QString::fromUtf8(kNames[s % 10]) : QString())
                .bind(3, named ? phoneOf(pick(size.customers)) : QString())
                .bind(4, quantity).bind(5, 3000.0 * quantity).bind(6, 3000.0 * quantity)
                .bind(7, s % 10 == 0 ? 0.0 : 3000.0 * quantity).bind(8, 1500.0 * quantity)
                .bind(9, 1500.0 * quantity).bind(10, created).run();
            // Two or three lines per sale; one sale in fifty returns its first line.
            const qint64 saleRow = db.lastInsertRowId();
            // Even sales have two lines and odd ones three.
            const int lines = 2 + s % 2;
            qint64 firstLine = 0;
            for (int n = 0; n < lines; ++n) {
                // Wraps round the product list: of 200 products, a sale starting at index 190
                // takes 190, 27 and 64. The id written is the index plus 1, which counts on
                // product ids running from 1 without gaps.
                const int product = (productIndex + n * 37) % size.retailProducts;
                line.reset();
                line.bind(1, saleRow).bind(2, product + 1)
                    .bind(3, QStringLiteral("Case %1").arg(product)).bind(4, QString::number(2000000 + product))
                    .bind(5, quantity).bind(6, 3000.0 * quantity).bind(7, 1500.0 * quantity)
                    .bind(8, 1500.0 * quantity).bind(9, created).run();
                // The return below refers to this line by its id, which the next line's insert
                // would replace.
                if (n == 0)
                    firstLine = db.lastInsertRowId();
            }
            if (s % 50 == 0) {
                const qint64 returned = created + 3 * 86400000LL;
                saleReturn.reset();
                saleReturn.bind(1, saleRow).bind(2, QStringLiteral("R-%1").arg(s)).bind(3, 3000.0 * quantity)
                    .bind(4, 3000.0 * quantity).bind(5, 1500.0 * quantity).bind(6, returned).bind(7, returned).run();
                returnLine.reset();
                returnLine.bind(1, db.lastInsertRowId()).bind(2, saleRow).bind(3, firstLine)
                    .bind(4, productIndex + 1).bind(5, QStringLiteral("Case %1").arg(productIndex))
                    .bind(6, quantity).bind(7, 3000.0 * quantity).bind(8, returned).run();
            }
        }
        SqlStatement supplierPurchase(db, QStringLiteral(
            "INSERT INTO retail_supplier_purchases (productId, productName, supplierName, quantity, unitCost, "
            "purchasedAt, createdAt) VALUES (?, ?, 'Baghdad Accessories', 50, 1500, ?, ?)"));
        for (int p = 0; p < size.retailProducts; ++p) {
            supplierPurchase.reset();
            supplierPurchase.bind(1, p + 1).bind(2, QStringLiteral("Case %1").arg(p)).bind(3, start + p * 60000LL)
                .bind(4, start + p * 60000LL).run();
        }
    }
    // Skipped at 0, as there would be no first id to start from and the remainders below would
    // divide by zero.
    if (size.locations > 0) {
        SqlStatement location(db, QStringLiteral(
            "INSERT INTO product_locations (name, code, description, isActive, createdAt, updatedAt) "
            "VALUES (?, ?, ?, ?, ?, ?)"));
        for (int l = 0; l < size.locations; ++l) {
            location.reset();
            // Index 0, 17, 34 and so on are inactive, which makes Shelf 1, Shelf 18 and Shelf 35
            // the first such shelves.
            location.bind(1, QStringLiteral("Shelf %1").arg(l + 1)).bind(2, QStringLiteral("S%1").arg(l + 1))
                .bind(3, l % 5 == 0 ? QStringLiteral("Back room") : QString()).bind(4, l % 17 != 0)
                .bind(5, start).bind(6, start).run();
        }
        // Spread without drawing from the random sequence, so every other row stays as it was.
        const qint64 first = db.queryCount(QStringLiteral("SELECT MIN(id) FROM product_locations"));
        // Gives first up to first + locations - 1, so the location ids must be consecutive. With
        // first = 1 and 20 locations, item 45 goes to 1 + 5 = 6.
        db.execute(QStringLiteral("UPDATE inventory_items SET locationId = ? + (id % ?)"), {first, size.locations});
        db.execute(QStringLiteral("UPDATE retail_products SET locationId = ? + (id % ?)"), {first, size.locations});
    }
    generateReceivablesAndDamages(db, size, start, span);
    // A workshop that has been working with this version: its one-time upgrade of older
    // tickets and customers ran at its first start, long ago.
    db.execute(QStringLiteral("INSERT OR REPLACE INTO settings (key, value) VALUES (?, '1')"), {TicketMigration::kMarkerKey});
    transaction.commit();
}

// Unset, unreadable, zero and negative values all give 1.0, while "0.5" gives 0.5.
double largeWorkshopScale()
{
    bool ok = false;
    const double scale = qEnvironmentVariable("KORVANTA_BENCH_SCALE").toDouble(&ok);
    return ok && scale > 0 ? scale : 1.0;
}

void writeReferenceWorkshop(const QString& file, double scale)
{
    // Removing the old file first means that a file found after the run was written by this run.
    QFile::remove(file);
    QProcess generator;
    // The script's error output goes straight to the terminal while it runs. Its standard output
    // is held back and shown only on failure.
    generator.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    generator.start(QStringLiteral("python3"), {QStringLiteral(KORVANTA_BENCH_GENERATOR), file, QStringLiteral("--scale"),
                                                QString::number(scale, 'g', 6), QStringLiteral("--force")});
    // A whole workshop takes about a minute and a half on a loaded machine.
    const bool finished = generator.waitForStarted(60'000) && generator.waitForFinished(30 * 60'000);
    const QByteArray summary = generator.readAllStandardOutput();
    if (!finished || generator.exitStatus() != QProcess::NormalExit || generator.exitCode() != 0 || !QFileInfo::exists(file)) {
        std::fprintf(stderr, "The large-workshop generator failed:\n%s\n", summary.constData());
        // Ends the whole process, so no benchmark goes on to measure a missing or half-written
        // workshop.
        std::abort();
    }
}

const QString& sharedLargeWorkshopFolder()
{
    // Must come before the folder below, whose initializer uses it. The directory is deleted when
    // the program ends normally, so a workshop generated there lasts for one run.
    static QTemporaryDir dir;
    static const QString folder = [] {
        // KORVANTA_BENCH_WORKSHOP names a folder that keeps the workshop between runs (it is
        // generated there once); a run's benchmarks may change its rows.
        const QString kept = qEnvironmentVariable("KORVANTA_BENCH_WORKSHOP");
        // A database already there is used as it is. The scale is not compared, so a changed
        // KORVANTA_BENCH_SCALE takes effect only once the kept file is gone.
        if (!kept.isEmpty() && QFileInfo::exists(kept + QStringLiteral("/korvanta.db")))
            return kept;
        const QString f = kept.isEmpty() ? dir.filePath(QStringLiteral("large")) : kept;
        QDir().mkpath(f);
        writeReferenceWorkshop(f + QStringLiteral("/korvanta.db"), largeWorkshopScale());
        return f;
    }();
    return folder;
}

QString copyOfLargeWorkshop(const QString& folder)
{
    QDir().mkpath(folder);
    const QString to = folder + QStringLiteral("/korvanta.db");
    // QFile::copy does not overwrite, so a copy left from an earlier call would make the next one
    // fail.
    QFile::remove(to);
    if (!QFile::copy(sharedLargeWorkshopFolder() + QStringLiteral("/korvanta.db"), to)) {
        std::fprintf(stderr, "The large workshop could not be copied to %s\n", qPrintable(to));
        std::abort();
    }
    return folder;
}

// Steps through all remaining rows and reads each column by its own kind, so a benchmark pays for
// fetching the values and not just for finding the rows. The sum has no meaning of its own; it
// gives the reads a result. A row of 3, 2.5, "abc" and null adds 1 + 1 + 3 + 0 = 5.
qint64 touchRows(SqlStatement& st)
{
    qint64 touched = 0;
    const int columns = st.columnCount();
    while (st.step()) {
        for (int i = 0; i < columns; ++i) {
            switch (st.columnKind(i)) {
            case SqlValue::Kind::Integer:
                touched += st.columnInteger(i) & 1;
                break;
            case SqlValue::Kind::Real:
                touched += st.columnReal(i) > 0;
                break;
            case SqlValue::Kind::Text:
            case SqlValue::Kind::Blob:
                touched += qint64(st.columnUtf8(i).size());
                break;
            case SqlValue::Kind::Null:
                break;
            }
        }
    }
    return touched;
}

// Opens the shared workshop in place, so rows changed through this controller are still changed
// for the next one. A benchmark that needs untouched rows passes the folder from
// copyOfLargeWorkshop instead.
LargeWorkshopController::LargeWorkshopController() : LargeWorkshopController(sharedLargeWorkshopFolder())
{
}

// Hands out plain pointers to keys, timers and device, so these must outlive any controller made
// from the result.
WorkshopEnvironment BenchPlatform::environment()
{
    WorkshopEnvironment e;
    e.keyStore = &keys;
    e.timers = &timers;
    e.device = &device;
    return e;
}

std::unique_ptr<WorkshopController> BenchPlatform::controllerOffDisk()
{
    // Set before the controller is constructed, so timers requested from the factory during
    // construction already come from this instance. The setting is shared by the whole process.
    TimerFactory::setInstance(&timers);
    WorkshopEnvironment e = environment();
    // Answers no for every path without touching the disk.
    e.fileExists = [](const QString&) { return false; };
    return std::make_unique<WorkshopController>(e);
}

// The order matters: the database is moved to this folder and filled before the controller exists,
// and loadData then reads the finished rows.
void BenchWorkshop::openGenerated(const LargeWorkshopSize& size)
{
    AppDatabase::resetForTests(folder.path());
    generateLargeWorkshop(AppDatabase::instance().database(), size);
    workshop = controllerOffDisk();
    workshop->loadData();
}

// Takes environment() as it stands, leaving fileExists at its default, unlike controllerOffDisk.
// The startup appearance is primed before onInit runs.
LargeWorkshopController::LargeWorkshopController(const QString& folder)
{
    AppDatabase::resetForTests(folder);
    workshop = std::make_unique<WorkshopController>(environment());
    workshop->primeStartupAppearance();
    workshop->onInit();
}

LargeWorkshopController::~LargeWorkshopController()
{
    // Released by hand because members are destroyed only after this body ends, when the database
    // would already have been reset under the controller.
    workshop.reset();
    AppDatabase::resetForTests();
}

// Takes its own copy of the times, so sorting leaves the caller's order alone, and turns
// nanoseconds into milliseconds. No times at all give 0.
double percentile(std::vector<qint64> nanos, double p)
{
    if (nanos.empty())
        return 0;
    std::sort(nanos.begin(), nanos.end());
    // The position is rounded down: for ten times, p = 0.5 gives index 5, the sixth smallest. p =
    // 1 would give index 10 and is held to 9, the largest. p must not be negative.
    return double(nanos[std::min(nanos.size() - 1, size_t(p * double(nanos.size())))]) / 1e6;
}
