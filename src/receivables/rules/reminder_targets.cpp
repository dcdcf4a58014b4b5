/*
 * Gathers what customers owe into one reminder target per phone number, for installments and for
 * debts. Both paths filter their items, group them by normalized digits in groupByPhone, sort the
 * items inside each target and then sort the targets, largest amount first. The digits are the
 * grouping key, so differently written forms of a number meet in one target once they normalize
 * alike, and items without a usable number are left out.
 */
#include "receivables/rules/reminder_targets.h"

#include "core/phone_numbers.h"
#include "receivables/rules/debt_entries.h"

#include <QtCore/QHash>

#include <algorithm>

QString reminderPhoneDigits(const QString& phone, const QString& dialCode)
{
    QString digits;
    for (const QChar c : phoneForInternationalWithDial(phone, dialCode))
        if (c >= u'0' && c <= u'9')
            digits.append(c);
    // An empty result means no usable number, and groupByPhone skips the item. The length is
    // checked after the other characters are dropped, so a plus sign or spaces don't count towards
    // the 8 to 16.
    return digits.size() >= 8 && digits.size() <= 16 ? digits : QString();
}

namespace {

// Groups in order of first appearance; a group's name is the first non-blank one met.
template <typename Target, typename Item, typename PhoneOf, typename NameOf, typename Add>
std::vector<Target> groupByPhone(const std::vector<Item>& items, const QString& dialCode, PhoneOf phoneOf,
                                 NameOf nameOf, Add add)
{
    std::vector<Target> out;
    QHash<QString, size_t> at;
    for (const Item& item : items) {
        const QString digits = reminderPhoneDigits(phoneOf(item), dialCode);
        if (digits.isEmpty())
            continue;
        auto found = at.constFind(digits);
        if (found == at.constEnd()) {
            // Stores the position the new target is about to take, so this must come before the
            // push_back. A position stays right when `out` grows and moves its elements; a pointer
            // would not.
            found = at.insert(digits, out.size());
            Target t;
            t.customerPhone = digits;
            out.push_back(std::move(t));
        }
        Target& target = out[found.value()];
        // A blank name trims to empty, so the next item of the same number gets to supply one.
        if (target.customerName.isEmpty())
            target.customerName = nameOf(item).trimmed();
        add(target, item);
    }
    return out;
}

} // namespace

std::vector<InstallmentReminderTarget> installmentReminderTargets(const std::vector<InstallmentPlanProgress>& progresses,
                                                                  const QString& dialCode)
{
    std::vector<InstallmentPlanProgress> due;
    // Both are needed for a reminder: a plan that owes money but has nothing due yet is left out
    // here, before its amounts can reach a target's sums.
    for (const InstallmentPlanProgress& p : progresses)
        if (p.remainingAmount > 0.001 && p.dueNowAmount > 0.001)
            due.push_back(p);
    auto out = groupByPhone<InstallmentReminderTarget>(
        due, dialCode, [](const InstallmentPlanProgress& p) { return p.plan.customerPhone; },
        [](const InstallmentPlanProgress& p) { return p.plan.customerName; },
        [](InstallmentReminderTarget& t, const InstallmentPlanProgress& p) { t.progresses.push_back(p); });
    for (InstallmentReminderTarget& t : out)
        std::stable_sort(t.progresses.begin(), t.progresses.end(), installmentProgressLess);
    // Targets compare by the sums over their plans: two plans with 20 and 30 due put a customer
    // ahead of one with a single 40. Ties go to the larger remaining amount, then to the most
    // recently created plan.
    std::stable_sort(out.begin(), out.end(), [](const InstallmentReminderTarget& a, const InstallmentReminderTarget& b) {
        if (a.dueNowAmount() != b.dueNowAmount())
            return a.dueNowAmount() > b.dueNowAmount();
        if (a.remainingAmount() != b.remainingAmount())
            return a.remainingAmount() > b.remainingAmount();
        return a.latestDateMs() > b.latestDateMs();
    });
    return out;
}

namespace {

template <typename Entries>
std::vector<DebtReminderTarget> debtReminderTargetsOf(const Entries& entries, const QString& dialCode)
{
    std::vector<DebtEntry> owed;
    // External entries are dropped before grouping, so a party with no other kind of entry gets no
    // target.
    for (const DebtEntry& e : entries)
        if (e.sourceType != DebtSourceType::External)
            owed.push_back(e);
    auto out = groupByPhone<DebtReminderTarget>(
        owed, dialCode, [](const DebtEntry& e) { return e.partyPhone; }, [](const DebtEntry& e) { return e.partyName; },
        [](DebtReminderTarget& t, const DebtEntry& e) { t.entries.push_back(e); });
    for (DebtReminderTarget& t : out)
        std::stable_sort(t.entries.begin(), t.entries.end(),
                         [](const DebtEntry& a, const DebtEntry& b) { return a.dateMs > b.dateMs; });
    // Runs after the entries are in place, since a target's amount and date are asked of the
    // target itself. Full ties keep the order in which the numbers first appeared.
    std::stable_sort(out.begin(), out.end(), [](const DebtReminderTarget& a, const DebtReminderTarget& b) {
        if (a.remainingAmount() != b.remainingAmount())
            return a.remainingAmount() > b.remainingAmount();
        return a.latestDateMs() > b.latestDateMs();
    });
    return out;
}

} // namespace

std::vector<DebtReminderTarget> debtReminderTargets(const std::vector<DebtEntry>& entries, const QString& dialCode)
{
    return debtReminderTargetsOf(entries, dialCode);
}

std::vector<DebtReminderTarget> debtReminderTargets(const DebtList& entries, const QString& dialCode)
{
    return debtReminderTargetsOf(entries, dialCode);
}
