// The discounts' pictures: the page empty and with a coupon in every status, the coupon form,
// the distribution sheet (customers eligible, nobody with each reason, sending) and the delete
// question. The prize draws': the pane with a campaign in every status, the campaign form,
// and the wheel without participants, with 12 and with 50, turning and drawn.
#include "app/shots_support.h"

#include "core/workshop_controller.h"
#include "data/app_database.h"
#include "data/row_writes.h"
#include "data/schema.h"

#include <QtCore/QDateTime>
#include <QtCore/QVariant>

#include <algorithm>

namespace {

const char* const kDiscountsPage = "qrc:/Korvanta/Promotions/DiscountsPage.qml";
const char* const kCouponForm = "qrc:/Korvanta/Promotions/DiscountCouponFormPage.qml";
// One day in milliseconds. The 64-bit type matters: 30 * kDay is 2,592,000,000, more than a 32-bit
// int can hold.
constexpr qint64 kDay = 86'400'000;

// The sample's coupons and, added once, one paused, one scheduled and one used up, each tied
// to a customer of the sample.
void everyStatus(WorkshopController& w)
{
    answered(w);
    SqlConnection& db = AppDatabase::instance().database();
    // One code stands for all three rows, since they are inserted together. A row added to the
    // table below will not reach a database that already holds KRV-PAUSE7.
    if (db.query(QStringLiteral("SELECT 1 FROM discount_coupons WHERE code = 'KRV-PAUSE7'")).empty()) {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        struct Row
        {
            // The two day fields are offsets from now, negative for the past, so the statuses stay
            // the same whenever the pictures are taken.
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
        // Each row differs in the one thing that decides its status: KRV-PAUSE7 is inside its
        // window but inactive, KRV-SOON42 is active but starts in 5 days, and KRV-USED99 is active
        // and inside its window with 1 of 1 uses spent. Each window is 30 days long.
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
            // The product is worked out as a double and then cut to whole milliseconds, so a
            // fraction of a day would work too. For KRV-PAUSE7, -3 days becomes -259,200,000 ms.
            c.startsAt = now + qint64(r.startDays * double(kDay));
            c.expiresAt = now + qint64(r.expiresDays * double(kDay));
            c.usageLimit = r.limit;
            c.usedCount = r.used;
            c.minAmount = r.minAmount;
            c.note = QString::fromUtf8(r.note);
            c.createdAt = c.updatedAt = now - kDay;
            // Written straight to the table, past the operations and their checks, and without an
            // id, so that the database gives the row its own.
            insertRow(db, Schema::table(u"discount_coupons"), withoutId(c.toMap()));
        }
    }
    // The rows above went only into the database, while the pictures' helpers read the loaded
    // lists. Without this reload the new coupons would not be found there.
    w.loadData();
}

// Null when no object of that name exists under the root, which is why sheetWith tests the result
// before using it.
QObject* sheetState(QObject& root)
{
    return root.findChild<QObject*>(QStringLiteral("distributionState"));
}

// Does nothing when the page is not found, so the picture is then taken without the sheet.
void openSheet(QObject& root)
{
    if (QObject* page = findNamed(&root, u"discountsPage"))
        QMetaObject::invokeMethod(page, "openDistribution");
}

// One source section (repairs or purchases) of the sheet's state.
QObject* source(QObject& sheet, const char* name)
{
    // The name must be one of the state's object properties, such as "repairs" or "purchases"; a
    // property that does not exist converts to null.
    return qvariant_cast<QObject*>(sheet.property(name));
}

// The sheet, then `change` on its state.
std::function<void(QObject&)> sheetWith(std::function<void(QObject&)> change)
{
    // The change is captured by value because the returned function runs after sheetWith has
    // ended. The sheet is opened before its state is looked up, so the change lands on the sheet
    // as opened.
    return [change](QObject& root) {
        openSheet(root);
        if (QObject* s = sheetState(root))
            change(*s);
    };
}

// Loads the first coupon of the loaded list into the form, and leaves the form as it is when the
// list is empty. The function is given only the page's root, so it reaches the lists through the
// controller's QML instance.
void loadNewestCoupon(QObject& root)
{
    QObject* form = root.findChild<QObject*>(QStringLiteral("couponForm"));
    const auto& coupons = WorkshopController::qmlInstance()->lists().promotions().discountCoupons();
    if (form && !coupons.empty())
        QMetaObject::invokeMethod(form, "load", Q_ARG(double, double(coupons.front().id.value_or(0))));
}

// The id is wrapped in a QVariant here, unlike in loadNewestCoupon: an untyped parameter of a QML
// function is a QVariant to invokeMethod, and the argument type has to match for the call to be
// made.
void askDelete(QObject& root)
{
    const auto& coupons = WorkshopController::qmlInstance()->lists().promotions().discountCoupons();
    if (QObject* page = findNamed(&root, u"discountsPage"); page && !coupons.empty())
        QMetaObject::invokeMethod(page, "confirmDelete", Q_ARG(QVariant, double(coupons.front().id.value_or(0))));
}

const char* const kRafflesPage = "qrc:/Korvanta/Promotions/RafflesPage.qml";
const char* const kRaffleForm = "qrc:/Korvanta/Promotions/RaffleCampaignFormPage.qml";
const char* const kRaffleWheel = "qrc:/Korvanta/Promotions/RaffleWheelPage.qml";

// Latin names first: an Arabic literal is never followed by a Latin one here (that reads as a
// text pair to translate).
const char* const kCustomerNames[] = {
    "Omar Khalid", "Lana Aziz", "Rawa Jamal", "Karwan Othman", "Dilan Sherko", "Hana Rebwar", "Aram Hussein",
    "Shvan Kamal", "Sozan Ali", "Bnar Omer", "Zryan Faraj", "Rezhna Hassan", "Hemin Salah", "Sarwar Aziz",
    "Tara Nawzad",
    "سارة أحمد", "علي حسن", "حيدر كريم", "زينب محمد", "مريم يوسف", "مصطفى عادل", "نور الهدى عبد الرحمن",
    "فاطمة علي", "أحمد جاسم", "ياسر نبيل", "رقية حميد", "حسين عباس", "دعاء سمير", "إيمان قاسم",
    "محمد الكبيسي",
};

// A campaign titled `title` whose window lies `daysAgo` days back (nothing of the sample falls
// in it), with `participants` customers who each brought one repair in it; added once.
qint64 wheelCampaign(const char* title, int daysAgo, int participants, bool sendWhatsapp = false)
{
    // The search for an earlier campaign reads the loaded lists, not the database. A campaign
    // inserted since the last loadData is not seen, so the callers use a different title for each
    // call between two reloads.
    SqlConnection& db = AppDatabase::instance().database();
    const QString name = QString::fromUtf8(title);
    for (const RaffleCampaignModel& c : WorkshopController::qmlInstance()->lists().promotions().raffleCampaigns())
        if (c.title == name && c.id)
            return *c.id;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    RaffleCampaignModel c;
    c.title = name;
    c.prizeName = QStringLiteral("Samsung Galaxy Buds");
    // With 400 days back the window runs from 400 to 370 days ago, with 500 from 500 to 470.
    // Windows at least 30 days apart do not share repairs, so each wheel gets only its own
    // participants.
    c.startAt = now - qint64(daysAgo) * kDay;
    c.endAt = c.startAt + 30 * kDay;
    c.includeMaintenance = true;
    c.winnersCount = 3;
    c.sendWhatsapp = sendWhatsapp;
    c.conditionsNote = QStringLiteral("One repair or more during the month.");
    c.createdAt = c.updatedAt = c.startAt;
    const qint64 id = insertRow(db, Schema::table(u"raffle_campaigns"), withoutId(c.toMap()));
    for (int i = 0; i < participants; ++i) {
        DeviceModel d;
        // Each day back has a block of 100 numbers: 400 gives 70040000 onwards and 500 gives
        // 70050000 onwards. Campaigns one day apart would therefore collide beyond 100
        // participants.
        d.ticketId = QString::number(70'000'000 + daysAgo * 100 + i);
        // The 30 names are used in turn, and from the second round on a number is added: i = 30
        // gives "Omar Khalid 2". The 50 participants so have 50 different names.
        d.customerName = QString::fromUtf8(kCustomerNames[i % std::size(kCustomerNames)])
                         + (i >= int(std::size(kCustomerNames)) ? QStringLiteral(" %1").arg(i / int(std::size(kCustomerNames)) + 1)
                                                                : QString());
        // Built from the same offset as the ticket number, padded to 7 digits: 400 days back and i
        // = 0 give 07702040000. No two rows share a phone, so each one stands for a separate
        // customer.
        d.customerPhone = QStringLiteral("0770%1").arg(2'000'000 + daysAgo * 100 + i, 7, 10, QLatin1Char('0'));
        d.deviceModel = QStringLiteral("iPhone 13");
        d.issue = QStringLiteral("Screen");
        // Costs run from 25,000 to 65,000 in nine steps and then repeat, and each repair is paid
        // in full.
        d.estimatedCost = 25'000 + 5'000 * (i % 9);
        d.paid = d.estimatedCost;
        d.status = 3;
        // The first repair falls one day after the start and the others follow an hour apart; the
        // 50th comes 49 hours later, far inside the 30 days. The LL suffix keeps the product
        // 64-bit, as an int would overflow from i = 597.
        d.createdAt = d.updatedAt = c.startAt + kDay + i * 3'600'000LL;
        insertRow(db, Schema::table(u"devices"), withoutId(d.toMap()));
    }
    return id;
}

// The sample's two campaigns (one ready to draw, one running), and, added once, a scheduled
// one with a WhatsApp greeting, a drawn one with its winners and a purchases-only one.
void everyRaffleStatus(WorkshopController& w)
{
    answered(w);
    SqlConnection& db = AppDatabase::instance().database();
    // This title stands for both campaigns below, which are inserted together, so running the
    // preparation again adds neither twice.
    if (db.query(QStringLiteral("SELECT 1 FROM raffle_campaigns WHERE title = 'Eid al-Adha gift'")).empty()) {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        RaffleCampaignModel scheduled;
        scheduled.title = QStringLiteral("Eid al-Adha gift");
        scheduled.prizeName = QStringLiteral("Anker power bank");
        scheduled.startAt = now + 5 * kDay;
        scheduled.endAt = now + 35 * kDay;
        scheduled.includeMaintenance = true;
        scheduled.maintenanceCriterion = QStringLiteral("amount");
        scheduled.maintenanceAmountThreshold = 50'000;
        scheduled.includePurchases = true;
        scheduled.purchaseVisitThreshold = 2;
        scheduled.winnersCount = 2;
        scheduled.sendWhatsapp = true;
        scheduled.createdAt = scheduled.updatedAt = now - kDay;
        insertRow(db, Schema::table(u"raffle_campaigns"), withoutId(scheduled.toMap()));

        RaffleCampaignModel drawn;
        drawn.title = QStringLiteral("سحب العيد");
        drawn.prizeName = QStringLiteral("شاحن لاسلكي سريع");
        drawn.startAt = now - 60 * kDay;
        drawn.endAt = now - 30 * kDay;
        drawn.includeMaintenance = true;
        drawn.winnersCount = 2;
        // Set before the winners are written, because each of them takes its time from it. It lies
        // one day after the window's end, 29 days ago against 30.
        drawn.drawnAt = now - 29 * kDay;
        // The winners are filled by position, and their number matches winnersCount above.
        drawn.winnersJson = RaffleCampaignModel::winnersToJson(
            {{QStringLiteral("سارة أحمد"), QStringLiteral("07701234567"), 3, 145'000, 1, 20'000, *drawn.drawnAt},
             {QStringLiteral("Omar Khalid"), QStringLiteral("07709876543"), 2, 90'000, 0, 0, *drawn.drawnAt}});
        drawn.conditionsNote = QStringLiteral("الفائزون يستلمون الجائزة من المحل خلال أسبوع.");
        drawn.createdAt = drawn.updatedAt = now - 2 * kDay;
        insertRow(db, Schema::table(u"raffle_campaigns"), withoutId(drawn.toMap()));
    }
    w.loadData();
}

// Prepares the three wheels by size: 12, 50 and no participants. "Quiet month" gets no repairs, so
// its wheel stays empty. One reload at the end serves all three, and on a later run the titles are
// found in the lists and nothing is added.
void wheelPrepared(WorkshopController& w)
{
    answered(w);
    wheelCampaign("Spring draw", 400, 12);
    wheelCampaign("Summer grand draw", 500, 50, true);
    wheelCampaign("Quiet month", 600, 0);
    w.loadData();
}

// Every picture of the turning wheel spins a campaign of its own: the spin of the picture
// before draws its campaign while this one is taken. Same window as "Spring draw", so the
// same twelve customers take part.
void spinPrepared(WorkshopController& w)
{
    // Has to come first: it ends with a reload, so "Spring draw" is in the lists for the loop to
    // find and copy.
    wheelPrepared(w);
    for (const RaffleCampaignModel& c : w.lists().promotions().raffleCampaigns()) {
        if (c.title != QStringLiteral("Spring draw"))
            continue;
        RaffleCampaignModel copy = c;
        // Without its id the copy is inserted as a new row. The space at the end of its title
        // keeps the two apart, since titles are compared exactly: wheelOf("Spring draw") does not
        // pick the copy, and wheelCampaign does not mistake it for the original.
        copy.id.reset();
        copy.title = QStringLiteral("Spring draw ");
        insertRow(AppDatabase::instance().database(), Schema::table(u"raffle_campaigns"), withoutId(copy.toMap()));
        // One copy per call is enough. There is no check for an earlier copy, so the copies add up
        // over the pictures and wheelOf takes the one with the highest id.
        break;
    }
    w.loadData();
}

// The wheel page of the newest campaign titled `title`; `spin` presses "Pick winner".
std::function<void(QObject&)> wheelOf(const char* title, bool spin = false)
{
    // Only the pointer to the title is captured, so the text must outlive the returned function;
    // the callers pass string literals.
    return [title, spin](QObject& root) {
        const QString name = QString::fromUtf8(title);
        QObject* page = findNamed(&root, u"raffleWheelPage");
        // Zero means that no campaign has the title, and the page's campaign is then left unset.
        // Otherwise the highest id wins, which among several "Spring draw " copies is the latest
        // one inserted.
        qint64 newest = 0;
        for (const RaffleCampaignModel& c : WorkshopController::qmlInstance()->lists().promotions().raffleCampaigns())
            if (c.title == name && c.id)
                newest = std::max(newest, *c.id);
        if (page && newest > 0)
            page->setProperty("campaignId", double(newest));
        // Pressed after the campaign has been set on the page, so that the draw runs on that
        // campaign.
        if (spin)
            if (QObject* state = page ? page->findChild<QObject*>(QStringLiteral("wheelState")) : nullptr)
                QMetaObject::invokeMethod(state, "pickWinners");
    };
}

// The drawn campaign of the pane, on its wheel.
void drawnWheel(QObject& root)
{
    // The loop does not stop at the first match: with several drawn campaigns, the last one in the
    // list stays on the wheel.
    QObject* page = findNamed(&root, u"raffleWheelPage");
    for (const RaffleCampaignModel& c : WorkshopController::qmlInstance()->lists().promotions().raffleCampaigns())
        if (page && c.isDrawn() && c.id)
            page->setProperty("campaignId", double(*c.id));
}

void loadEditedRaffle(QObject& root)
{
    // Finds the campaign by the title everyRaffleStatus gives it, so the entry that uses this
    // needs that preparation. Without a match the form stays as it opened.
    QObject* form = root.findChild<QObject*>(QStringLiteral("raffleForm"));
    for (const RaffleCampaignModel& c : WorkshopController::qmlInstance()->lists().promotions().raffleCampaigns())
        if (form && c.title == QStringLiteral("Eid al-Adha gift") && c.id)
            QMetaObject::invokeMethod(form, "load", Q_ARG(double, double(*c.id)));
}

void askDeleteRaffle(QObject& root)
{
    // Asks about the first campaign of the loaded list and does nothing when the list is empty.
    const auto& campaigns = WorkshopController::qmlInstance()->lists().promotions().raffleCampaigns();
    if (QObject* page = findNamed(&root, u"rafflesPage"); page && !campaigns.empty())
        QMetaObject::invokeMethod(page, "confirmDelete", Q_ARG(QVariant, double(campaigns.front().id.value_or(0))));
}

// The coupon banner at the widths it is given where money is taken: the cashier's checkout
// sheet, the device form's money section and a wide form; offered, then applied.
const char* const kCouponBannerView =
    "Column { x: 24; y: 24; spacing: 16\n"
    "  property var offer: ({ title: Tr.t('لدى الزبون خصم', 'Customer has a discount'),"
    "    detail: Tr.t('كوبون KRV-7Q2M • 10% • خصم 5,000 د.ع', 'Coupon KRV-7Q2M • 10% • Discount 5,000 IQD'),"
    "    accent: 'green', applicable: true, applied: false,"
    "    skipLabel: Tr.t('عدم التطبيق', 'Do not apply'), applyLabel: Tr.t('تطبيق الخصم', 'Apply discount') })\n"
    "  property var applied: ({ title: Tr.t('تم تطبيق الخصم المستحق', 'Eligible discount applied'),"
    "    detail: Tr.t('كوبون KRV-7Q2M • 10% • خصم 5,000 د.ع', 'Coupon KRV-7Q2M • 10% • Discount 5,000 IQD'),"
    "    accent: 'green', applicable: true, applied: true,"
    "    skipLabel: Tr.t('إزالة الخصم', 'Remove discount'), applyLabel: Tr.t('تم التطبيق', 'Applied') })\n"
    "  Repeater { model: [300, 380, 560]\n"
    "    Row { required property int modelData; spacing: 16\n"
    "      EligibleDiscountBanner { width: parent.modelData; offer: parent.parent.offer }\n"
    "      EligibleDiscountBanner { width: parent.modelData; offer: parent.parent.applied } } }\n"
    "}";

} // namespace

// The table of pictures, each with its page, the function that prepares the data and, where
// needed, one that acts on the loaded page. The members are positional, so nullptr and 0 fill the
// places before a later one. The flag after the delay is true where the preparation adds rows of
// its own and false where it is `answered` alone. CouponBanner has no page and brings its QML as
// text instead.
std::vector<ShotPage> promotionsShots()
{
    return {
        {"Discounts", kDiscountsPage, everyStatus, {1000, 1366}, 300, true},
        {"DiscountsEmpty", kDiscountsPage, answered, {1366}, 300, false},
        {"CouponBanner", nullptr, answered, {1366}, 150, false, kCouponBannerView, 600},
        {"DiscountsDelete", kDiscountsPage, everyStatus, {1366}, 300, true, nullptr, 0, askDelete},
        {"DiscountCouponForm", kCouponForm, everyStatus, {1000, 1366}, 300, true, nullptr, 1000, loadNewestCoupon},
        {"DiscountCouponFormNarrow", kCouponForm, everyStatus, {600}, 300, true, nullptr, 1000, loadNewestCoupon},
        // The sample's tickets have phones: customers qualify.
        {"DiscountSheet", kDiscountsPage, everyStatus, {1366}, 400, true, nullptr, 1000, openSheet},
        {"DiscountSheetNoSource", kDiscountsPage, everyStatus, {1366}, 400, true, nullptr, 1000, sheetWith([](QObject& s) {
             // With both sources off, the rule has nothing left to qualify a customer by.
             source(s, "repairs")->setProperty("on", false);
             source(s, "purchases")->setProperty("on", false);
         })},
        {"DiscountSheetNoTransactions", kDiscountsPage, answered, {1366}, 400, false, nullptr, 1000, openSheet},
        {"DiscountSheetRuleNotMet", kDiscountsPage, everyStatus, {1366}, 400, true, nullptr, 1000, sheetWith([](QObject& s) {
             // Both thresholds are raised, because a customer might otherwise still qualify
             // through the other source.
             source(s, "repairs")->setProperty("visitsText", QStringLiteral("500"));
             source(s, "purchases")->setProperty("visitsText", QStringLiteral("500"));
             // The criterion ends on visits, the one the 500 above belongs to.
             source(s, "repairs")->setProperty("criterion", QStringLiteral("amount"));
             source(s, "repairs")->setProperty("criterion", QStringLiteral("visits"));
         })},
        {"DiscountSheetAmounts", kDiscountsPage, everyStatus, {1366}, 400, true, nullptr, 1000, sheetWith([](QObject& s) {
             // Only the sheet's fields are set here; the distribution itself is not started, so no
             // coupon is written and no message sent.
             source(s, "repairs")->setProperty("criterion", QStringLiteral("amount"));
             s.setProperty("discountType", QStringLiteral("fixed"));
             s.setProperty("sendWhatsapp", true);
         })},
        {"Raffles", kRafflesPage, everyRaffleStatus, {1000, 1366}, 300, true},
        {"RafflesEmpty", kRafflesPage, answered, {1366}, 300, false},
        {"RafflesDelete", kRafflesPage, everyRaffleStatus, {1366}, 300, true, nullptr, 0, askDeleteRaffle},
        {"RaffleForm", kRaffleForm, answered, {1366}, 300, false, nullptr, 1100},
        {"RaffleFormEdit", kRaffleForm, everyRaffleStatus, {1000, 1366}, 300, true, nullptr, 1100, loadEditedRaffle},
        {"RaffleFormNarrow", kRaffleForm, answered, {600}, 300, false, nullptr, 1100},
        {"RaffleWheelEmpty", kRaffleWheel, wheelPrepared, {1366}, 300, true, nullptr, 900, wheelOf("Quiet month")},
        {"RaffleWheel12", kRaffleWheel, wheelPrepared, {1366}, 300, true, nullptr, 900, wheelOf("Spring draw")},
        {"RaffleWheel50", kRaffleWheel, wheelPrepared, {1366}, 300, true, nullptr, 900, wheelOf("Summer grand draw")},
        // Part way through the 4.2 s spin.
        {"RaffleWheelSpinning", kRaffleWheel, spinPrepared, {1366}, 1200, true, nullptr, 900, wheelOf("Spring draw ", true)},
        {"RaffleWheelDrawn", kRaffleWheel, everyRaffleStatus, {1366}, 300, true, nullptr, 900, drawnWheel},
    };
}
