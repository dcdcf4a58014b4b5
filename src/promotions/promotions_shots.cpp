// The discounts' pictures: the page empty and with a coupon in every status, the coupon form,
// the distribution sheet (customers eligible, nobody with each reason, sending) and the delete
// question.
#include "app/shots_support.h"

#include "core/workshop_controller.h"
#include "data/app_database.h"
#include "data/row_writes.h"
#include "data/schema.h"

#include <QtCore/QDateTime>
#include <QtCore/QVariant>

namespace {

const char* const kDiscountsPage = "qrc:/Korvanta/Promotions/DiscountsPage.qml";
const char* const kCouponForm = "qrc:/Korvanta/Promotions/DiscountCouponFormPage.qml";
constexpr qint64 kDay = 86'400'000;

// The sample's coupons and, added once, one paused, one scheduled and one used up, each tied
// to a customer of the sample.
void everyStatus(WorkshopController& w)
{
    answered(w);
    SqlConnection& db = AppDatabase::instance().database();
    if (db.query(QStringLiteral("SELECT 1 FROM discount_coupons WHERE code = 'KRV-PAUSE7'")).empty()) {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        struct Row
        {
            const char* code;
            const char* name;
            const char* phone;
            bool active;
            double startDays;
            double expiresDays;
            qint64 limit;
            qint64 used;
            double minAmount;
            const char* note;
        };
        const Row rows[] = {
            {"KRV-PAUSE7", "سارة أحمد", "07701234567", false, -3, 27, 1, 0, 0, ""},
            {"KRV-SOON42", "Omar Khalid", "07709876543", true, 5, 35, 2, 0, 25000, "Next screen replacement"},
            {"KRV-USED99", "", "07501112233", true, -10, 20, 1, 1, 0, ""},
        };
        for (const Row& r : rows) {
            DiscountCouponModel c;
            c.code = QString::fromUtf8(r.code);
            c.customerName = QString::fromUtf8(r.name);
            c.customerPhone = QString::fromUtf8(r.phone);
            c.discountType = QStringLiteral("percent");
            c.discountValue = 12.5;
            c.target = QStringLiteral("maintenance");
            c.isActive = r.active;
            c.startsAt = now + qint64(r.startDays * double(kDay));
            c.expiresAt = now + qint64(r.expiresDays * double(kDay));
            c.usageLimit = r.limit;
            c.usedCount = r.used;
            c.minAmount = r.minAmount;
            c.note = QString::fromUtf8(r.note);
            c.createdAt = c.updatedAt = now - kDay;
            insertRow(db, Schema::table(u"discount_coupons"), withoutId(c.toMap()));
        }
    }
    w.loadData();
}

QObject* sheetState(QObject& root)
{
    return root.findChild<QObject*>(QStringLiteral("distributionState"));
}

void openSheet(QObject& root)
{
    if (QObject* page = findNamed(&root, u"discountsPage"))
        QMetaObject::invokeMethod(page, "openDistribution");
}

// The sheet, then `change` on its state.
std::function<void(QObject&)> sheetWith(std::function<void(QObject&)> change)
{
    return [change](QObject& root) {
        openSheet(root);
        if (QObject* s = sheetState(root))
            change(*s);
    };
}

void loadNewestCoupon(QObject& root)
{
    QObject* form = root.findChild<QObject*>(QStringLiteral("couponForm"));
    const auto& coupons = WorkshopController::qmlInstance()->discountCoupons();
    if (form && !coupons.empty())
        QMetaObject::invokeMethod(form, "load", Q_ARG(double, double(coupons.front().id.value_or(0))));
}

void askDelete(QObject& root)
{
    const auto& coupons = WorkshopController::qmlInstance()->discountCoupons();
    if (QObject* page = findNamed(&root, u"discountsPage"); page && !coupons.empty())
        QMetaObject::invokeMethod(page, "confirmDelete", Q_ARG(QVariant, double(coupons.front().id.value_or(0))));
}

} // namespace

std::vector<ShotPage> promotionsShots()
{
    return {
        {"Discounts", kDiscountsPage, everyStatus, {1000, 1366}, 300, true},
        {"DiscountsEmpty", kDiscountsPage, answered, {1366}, 300, false},
        {"DiscountsDelete", kDiscountsPage, everyStatus, {1366}, 300, true, nullptr, 0, askDelete},
        {"DiscountCouponForm", kCouponForm, everyStatus, {1000, 1366}, 300, true, nullptr, 1000, loadNewestCoupon},
        {"DiscountCouponFormNarrow", kCouponForm, everyStatus, {600}, 300, true, nullptr, 1000, loadNewestCoupon},
        // The sample's tickets have phones: customers qualify.
        {"DiscountSheet", kDiscountsPage, everyStatus, {1366}, 400, true, nullptr, 1000, openSheet},
        {"DiscountSheetNoSource", kDiscountsPage, everyStatus, {1366}, 400, true, nullptr, 1000, sheetWith([](QObject& s) {
             s.setProperty("repairsOn", false);
             s.setProperty("purchasesOn", false);
         })},
        {"DiscountSheetNoTransactions", kDiscountsPage, answered, {1366}, 400, false, nullptr, 1000, openSheet},
        {"DiscountSheetRuleNotMet", kDiscountsPage, everyStatus, {1366}, 400, true, nullptr, 1000, sheetWith([](QObject& s) {
             s.setProperty("repairsVisitsText", QStringLiteral("500"));
             s.setProperty("purchasesVisitsText", QStringLiteral("500"));
             s.setProperty("repairsCriterion", QStringLiteral("amount"));
             s.setProperty("repairsCriterion", QStringLiteral("visits"));
         })},
        {"DiscountSheetAmounts", kDiscountsPage, everyStatus, {1366}, 400, true, nullptr, 1000, sheetWith([](QObject& s) {
             s.setProperty("repairsCriterion", QStringLiteral("amount"));
             s.setProperty("discountType", QStringLiteral("fixed"));
             s.setProperty("sendWhatsapp", true);
         })},
    };
}
