/*
 * Works out the figures of an installment plan and stores the plan for a repair ticket or a retail
 * product. buildInstallmentPlanDraft is plain arithmetic without storage or messages; its draft is
 * then handed to createInstallmentPlanForSource, which checks the input, writes plan and customer
 * together and reloads the lists. Refusals before the write only show a message, while later
 * outcomes also have to clear the busy flag. The return value tells whether the plan was stored,
 * not whether the reload worked.
 */
#include "receivables/plans/installment_plans.h"

#include "core/money_format.h"
#include "core/number_date_format.h"
#include "core/operation_support.h"
#include "core/workshop_controller.h"
#include "data/app_database.h"
#include "data/store_error.h"
#include "platform/clock.h"

#include <QtCore/QDebug>

#include <algorithm>

// Returns nothing when there is no amount to split or the manual interest is negative. For
// example, 1000 at 10 percent over 10 months gives an increase of 100, a total of 1100 and 110 a
// month.
std::optional<InstallmentPlanDraft> buildInstallmentPlanDraft(InstallmentCalculationMode mode, qint64 months,
                                                              double totalInterest, double baseAmount,
                                                              double percent)
{
    InstallmentPlanDraft draft;
    draft.baseAmount = roundMoney(baseAmount);
    // Written as a negated comparison so that NaN is refused too; a plain test for at most 0.001
    // would let it pass.
    if (!(draft.baseAmount > 0.001))
        return std::nullopt;
    // At least one month is kept, which also rules out dividing by zero below.
    draft.months = std::clamp<qint64>(months, 1, kMaxInstallmentMonths);
    draft.calculationMode = mode;
    switch (mode) {
    // Splits the base amount as it is, leaving rate and increase at the draft's initial values.
    case InstallmentCalculationMode::Duration:
        break;
    case InstallmentCalculationMode::Percent:
        draft.ratePercent = std::clamp(percent, 0.0, 100.0);
        draft.increaseAmount = roundMoney(draft.ratePercent / 100.0 * draft.baseAmount);
        break;
    case InstallmentCalculationMode::ManualPerAmount:
        if (totalInterest < 0.0)
            return std::nullopt;
        // The rate is only carried along in this mode; the increase is the interest amount as
        // entered, not computed from the percentage.
        draft.ratePercent = percent;
        draft.increaseAmount = roundMoney(totalInterest);
        break;
    }
    draft.totalAmount = roundMoney(draft.baseAmount + draft.increaseAmount);
    // std::clamp needs a lower bound no greater than the upper one, so a total under 0.01 serves
    // as its own floor. Otherwise a tiny share is raised: 0.05 over 12 months is about 0.004 and
    // becomes 0.01.
    const double floor = draft.totalAmount < 0.01 ? draft.totalAmount : 0.01;
    draft.monthlyAmount = roundMoney(std::clamp(draft.totalAmount / double(draft.months), floor, draft.totalAmount));
    return draft;
}

bool createInstallmentPlanForSource(WorkshopController& w, const QString& customerName, const QString& customerPhone,
                                    const InstallmentPlanDraft& draft, const QString& referenceNo, qint64 sourceId,
                                    DebtSourceType sourceType, const QString& title)
{
    const QString name = customerName.trimmed();
    const QString phone = customerPhone.trimmed();
    const QString trimmedTitle = title.trimmed();
    const QString reference = referenceNo.trimmed();
    const QString errorTitle = w.tr(QStringLiteral("خطأ"), QStringLiteral("Error"));
    // Shows the message and returns false, so that a check can refuse in a single return
    // statement.
    auto refuse = [&](const QString& ar, const QString& en) {
        w.showSnack(errorTitle, w.tr(ar, en));
        return false;
    };
    if (name.isEmpty())
        return refuse(QStringLiteral("أدخل اسم العميل."), QStringLiteral("Enter the customer name."));
    if (trimmedTitle.isEmpty())
        return refuse(QStringLiteral("أدخل عنوان خطة التقسيط."), QStringLiteral("Enter an installment title."));
    // The existence query further down knows just these two sources and treats whatever is not a
    // device as a retail product, so a new source type needs a change in both places.
    if (sourceType != DebtSourceType::Device && sourceType != DebtSourceType::RetailProduct)
        return refuse(QStringLiteral("اختر منتجاً أو صيانة لإنشاء التقسيط."),
                      QStringLiteral("Choose a product or repair to create installments."));
    if (sourceId <= 0)
        return refuse(QStringLiteral("اختر مصدر التقسيط."), QStringLiteral("Choose the installment source."));
    // Every figure of the plan is stored: none may be infinite, NaN or past what is kept.
    if (OperationSupport::refuseUnstorableMoney(w, {draft.baseAmount, draft.increaseAmount, draft.ratePercent,
                                                    draft.totalAmount, draft.monthlyAmount}))
        return false;
    // The draft arrives as an ordinary argument and may not come from the builder, so its amounts
    // are tested again.
    if (!(draft.totalAmount > 0.001) || !(draft.monthlyAmount > 0.0))
        return refuse(QStringLiteral("لا يوجد مبلغ صالح للتقسيط."), QStringLiteral("There is no valid amount to split."));

    // Set only after the last early refusal. From here on, both the failed write and the normal
    // end must reset it, or the workshop would stay busy.
    w.status().setIsBusy(true);
    const QDateTime now = Clock::instance().nowLocal();
    const qint64 nowMs = now.toMSecsSinceEpoch();
    InstallmentPlanModel plan;
    plan.sourceType = sourceType;
    plan.sourceId = sourceId;
    // A blank reference is replaced by one made from the creation time in milliseconds, such as
    // INS-1700000000000.
    plan.referenceNo = reference.isEmpty() ? QStringLiteral("INS-%1").arg(nowMs) : reference;
    plan.customerName = name;
    plan.customerPhone = phone;
    plan.title = trimmedTitle;
    // The principal is the total to be paid, increase included, while baseAmount keeps the figure
    // before it and amountPerBase the whole increase. For 1000 at 10 percent these are 1100, 1000
    // and 100.
    plan.principalAmount = draft.totalAmount;
    plan.monthlyAmount = draft.monthlyAmount;
    plan.months = draft.months;
    plan.calculationMode = draft.calculationMode;
    plan.ratePercent = draft.ratePercent;
    plan.baseAmount = draft.baseAmount;
    plan.amountPerBase = draft.increaseAmount;
    // Counted from the same clock reading as the creation time, so the first installment falls due
    // one month after the plan was made.
    plan.firstDueAtMs = addMonths(now, 1).toMSecsSinceEpoch();
    plan.createdAtMs = nowMs;
    plan.updatedAtMs = nowMs;
    plan.isActive = true;
    try {
        // The plan, its customer and the data version in one commit.
        OperationSupport::VersionedWrite::run(w, nowMs, "a new installment plan", [&] {
            SqlConnection& db = w.db().database();
            // The plan hangs on its source: a ticket or product deleted since the dialog read
            // the lists refuses it, and nothing is stored.
            const bool device = sourceType == DebtSourceType::Device;
            const QString exists = device ? QStringLiteral("SELECT EXISTS(SELECT 1 FROM devices WHERE id = ?)")
                                          : QStringLiteral("SELECT EXISTS(SELECT 1 FROM retail_products WHERE id = ?)");
            // Checked inside the write itself, before the insert, so the throw leaves through the
            // catch below with no plan inserted.
            if (db.queryCount(exists, {sourceId}) == 0)
                throw StoreError(device ? QStringLiteral("DEVICE_NOT_FOUND:") + QString::number(sourceId)
                                        : QStringLiteral("RETAIL_PRODUCT_NOT_FOUND"));
            w.db().receivables().insertInstallmentPlan(plan);
            // The customer is found by the normalised phone, as tickets and the cashier save
            // it, so "0770 123 4567" and "07701234567" are one customer; the plan keeps the
            // phone as typed.
            if (!phone.isEmpty())
                w.db().tickets().upsertCustomer(name, w.regional()->normalizePhoneNumber(phone));
        });
    } catch (const std::exception& e) {
        qWarning().noquote() << "Creating an installment plan failed:" << e.what();
        const QString code = OperationSupport::describe(e);
        // A code known to commonStoreRefusal gets its text from there, and the missing product
        // gets its own here. Any other code is shown after the general message.
        std::optional<QString> known = OperationSupport::commonStoreRefusal(w, code);
        if (code == u"RETAIL_PRODUCT_NOT_FOUND")
            known = w.tr(QStringLiteral("لم يعد هذا المنتج موجوداً"), QStringLiteral("This product no longer exists"));
        w.showSnack(errorTitle, known ? *known
                                      : w.tr(QStringLiteral("تعذر إنشاء خطة التقسيط"), QStringLiteral("Could not create installment plan"))
                                            + QStringLiteral(": ") + code);
        w.status().setIsBusy(false);
        return false;
    }
    // The plan is stored: a failed refresh is a notice, never a failure that a retry would
    // answer with a second plan.
    bool refreshed = true;
    try {
        w.loadData();
    } catch (const std::exception& e) {
        refreshed = false;
        qWarning().noquote() << "Refreshing after a new installment plan failed:" << e.what();
        w.showSnack(w.tr(QStringLiteral("تنبيه"), QStringLiteral("Notice")),
                    w.tr(QStringLiteral("تم إنشاء خطة التقسيط، لكن تعذر تحديث القوائم: "),
                         QStringLiteral("The installment plan was created, but the lists could not be refreshed: "))
                        + QString::fromUtf8(e.what()));
    }
    // Shown only when the reload worked, so the user sees either this or the notice above. The
    // result is true in both cases.
    if (refreshed)
        w.showSnack(w.tr(QStringLiteral("تم"), QStringLiteral("Done")),
                    w.tr(QStringLiteral("تم إنشاء خطة التقسيط."), QStringLiteral("Installment plan created.")), false);
    w.status().setIsBusy(false);
    return true;
}
