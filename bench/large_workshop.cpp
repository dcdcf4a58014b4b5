#include "large_workshop.h"

#include "data/app_database.h"
#include "data/sql_connection.h"

#include <QtCore/QTemporaryDir>

#include <random>

namespace {

const char* const kModels[] = {"Galaxy A52", "iPhone 12", "Redmi Note 11", "Pixel 6", "Galaxy S21", "iPhone XR",
                               "Oppo A74", "Huawei P30"};
const char* const kIssues[] = {"شاشة مكسورة", "لا يشحن", "بطارية ضعيفة", "Speaker", "كاميرا", "Water damage"};
const char* const kNames[] = {"ئاراس", "هيمن", "Lana", "محمد", "Sara", "Dilan", "علي", "Karwan", "زينب", "Omar"};
const char* const kParts[] = {"Screen", "Battery", "Charging port", "شاشة", "بطارية", "Back cover", "Camera"};

QString phoneOf(int customer)
{
    return QStringLiteral("0750%1").arg(customer, 7, 10, QLatin1Char('0'));
}

} // namespace

void generateLargeWorkshop(SqlConnection& db, const LargeWorkshopSize& size)
{
    std::mt19937 random(20260314);
    auto pick = [&](int n) { return int(random() % unsigned(n)); };
    const qint64 start = 1672531200000;  // 2023-01-01
    const qint64 span = 3LL * 365 * 24 * 3600 * 1000;

    SqlTransaction transaction(db);
    {
        SqlStatement st(db, QStringLiteral("INSERT INTO customers (name, phone) VALUES (?, ?)"));
        for (int c = 0; c < size.customers; ++c) {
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
            const int customer = pick(size.customers);
            const qint64 created = start + qint64(random() % quint64(span));
            const double cost = 5000.0 * (1 + pick(40));
            const int status = pick(5);
            ticket.reset();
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
            if (t % 2 == 0) {
                payment.reset();
                payment.bind(1, db.lastInsertRowId()).bind(2, cost / 2).bind(3, created + 86400000)
                    .bind(4, QString()).run();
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
        for (int p = 0; p < size.parts; ++p) {
            const QString name = QStringLiteral("%1 %2 #%3")
                                     .arg(QString::fromUtf8(kParts[pick(7)]), QString::fromUtf8(kModels[pick(8)]))
                                     .arg(p);
            const qint64 created = start + qint64(random() % quint64(span));
            item.reset();
            item.bind(1, name).bind(2, QString::number(1000000 + p)).bind(3, QStringLiteral("Screens"))
                .bind(4, QStringLiteral("Zain Parts")).bind(5, pick(30)).bind(6, 2).bind(7, 1000.0 + pick(50000))
                .bind(8, created).bind(9, created).run();
            purchase.reset();
            purchase.bind(1, db.lastInsertRowId()).bind(2, name).bind(3, QStringLiteral("Zain Parts"))
                .bind(4, 10).bind(5, 1200.0).bind(6, created).bind(7, created).run();
        }
    }
    {
        SqlStatement product(db, QStringLiteral(
            "INSERT INTO retail_products (name, sku, category, quantity, costPrice, sellPrice, createdAt, updatedAt) "
            "VALUES (?, ?, 'Accessories', ?, ?, ?, ?, ?)"));
        for (int p = 0; p < size.retailProducts; ++p) {
            product.reset();
            product.bind(1, QStringLiteral("Case %1").arg(p)).bind(2, QString::number(2000000 + p))
                .bind(3, 100 + pick(100)).bind(4, 1500.0).bind(5, 3000.0).bind(6, start).bind(7, start).run();
        }
        SqlStatement sale(db, QStringLiteral(
            "INSERT INTO retail_sales (receiptNo, customerName, customerPhone, itemsCount, subtotal, discount, total, "
            "paidAmount, costTotal, profit, createdAt) VALUES (?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?)"));
        SqlStatement line(db, QStringLiteral(
            "INSERT INTO retail_sale_items (saleId, productId, productName, productSku, quantity, costPrice, "
            "sellPrice, lineTotal, lineCost, lineProfit, createdAt) VALUES (?, ?, ?, ?, ?, 1500, 3000, ?, ?, ?, ?)"));
        for (int s = 0; s < size.sales; ++s) {
            const int productIndex = pick(size.retailProducts);
            const int quantity = 1 + pick(3);
            const qint64 created = start + qint64(random() % quint64(span));
            const bool named = s % 3 == 0;
            sale.reset();
            sale.bind(1, QStringLiteral("R-%1").arg(s))
                .bind(2, named ? QString::fromUtf8(kNames[s % 10]) : QString())
                .bind(3, named ? phoneOf(pick(size.customers)) : QString())
                .bind(4, quantity).bind(5, 3000.0 * quantity).bind(6, 3000.0 * quantity)
                .bind(7, s % 10 == 0 ? 0.0 : 3000.0 * quantity).bind(8, 1500.0 * quantity)
                .bind(9, 1500.0 * quantity).bind(10, created).run();
            line.reset();
            line.bind(1, db.lastInsertRowId()).bind(2, productIndex + 1)
                .bind(3, QStringLiteral("Case %1").arg(productIndex)).bind(4, QString::number(2000000 + productIndex))
                .bind(5, quantity).bind(6, 3000.0 * quantity).bind(7, 1500.0 * quantity)
                .bind(8, 1500.0 * quantity).bind(9, created).run();
        }
    }
    transaction.commit();
}

const QString& sharedLargeWorkshopFolder()
{
    static QTemporaryDir dir;
    static const QString folder = [] {
        const QString f = dir.filePath(QStringLiteral("large"));
        AppDatabase::resetForTests(f);
        generateLargeWorkshop(AppDatabase::instance().database());
        AppDatabase::resetForTests();
        return f;
    }();
    return folder;
}
