/*
 * Holds the input of one customer payment and works out how it spreads over the pending tickets.
 * open or openWith takes the tickets and resets everything; the setters then store formatted text,
 * and the allocation methods recompute the shares from that text whenever a line, a row or a check
 * asks for them. Every accepted edit drops the last error and draft, so a draft stands only for
 * the input it was built from. submit runs the checks in order and, when they pass, fills the
 * draft that the details page turns into a receipt.
 */
#include "receivables/customer_collection_state.h"

#include "core/money_format.h"
#include "core/money_input_formatter.h"
#include "core/workshop_controller.h"
#include "receivables/customer_operations.h"
#include "tickets/rules/ticket_rules.h"

#include <QtCore/QLocale>

#include <cmath>

CustomerCollectionState::CustomerCollectionState(QObject* parent) : PageState(parent) {}

// Set this before open, which finds no tickets without it. Tickets already taken stay; only the
// language source and the money formatting follow the new object, hence the changed signal for the
// text lines.
void CustomerCollectionState::setOperations(CustomerOperations* operations)
{
    if (m_operations == operations)
        return;
    m_operations = operations;
    speakFor(m_operations ? &m_operations->workshop() : nullptr);
    Q_EMIT operationsChanged();
    Q_EMIT changed();
}

void CustomerCollectionState::open(const QString& customerName, const QString& customerPhone)
{
    openWith(customerName, m_operations ? m_operations->customerPendingDevices(customerPhone) : std::vector<DeviceModel>{});
}

void CustomerCollectionState::openWith(const QString& customerName, std::vector<DeviceModel> pending)
{
    m_customerName = customerName;
    m_pending = std::move(pending);
    m_total = 0;
    m_fields.clear();
    // The total sums what is left on each ticket. The fields are keyed by id, so a ticket without
    // one gets no entry here and is skipped by rows, manualAllocations and submit.
    for (const DeviceModel& d : m_pending) {
        m_total += remainingOf(d);
        if (d.id)
            m_fields.insert(*d.id, QString());
    }
    // The sheet starts with the full remaining total as the amount and an equal spread, so m_total
    // must be summed before this line.
    m_amountText = inputMoneyText(m_total);
    m_method = CustomerCollectionDistributionMethod::Equal;
    m_error.clear();
    m_draft.clear();
    Q_EMIT changed();
    Q_EMIT rowsChanged();
}

// Asks for the paid sums at each call, while m_total stays as it was at opening. Without
// operations it falls back to the ticket's own cost less paid, never below 0: cost 50 with 60 paid
// gives 0.
double CustomerCollectionState::remainingOf(const DeviceModel& d) const
{
    return m_operations ? remainingFromSums(d, m_operations->workshop().lists().tickets().paidSums()) : std::max(0.0, d.estimatedCost - d.paid);
}

QString CustomerCollectionState::inputMoneyText(double amount)
{
    const double rounded = roundMoney(amount);
    // The 0.001 margin keeps floating point noise from counting as cents, so whole amounts show no
    // decimals.
    const bool cents = std::abs(rounded - std::trunc(rounded)) >= 0.001;
    QString text = QString::number(rounded, 'f', cents ? 2 : 0);
    // The sign is set aside before grouping; left in, "-123456" would become "-,123,456".
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative)
        text.remove(0, 1);
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    QString whole = dot < 0 ? text : text.left(dot);
    const QString fraction = dot < 0 ? QString() : text.mid(dot);
    // Commas go in from the right, so an insertion does not shift the positions still to come.
    // "1234567" has 7 characters: i = 4 gives "1234,567", i = 1 gives "1,234,567". With 3 digits
    // or fewer the loop does not run.
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, QLatin1Char(','));
    return (negative ? QStringLiteral("-") : QString()) + whole + fraction;
}

// Emits nothing; the callers signal once their own change is complete.
void CustomerCollectionState::clearError()
{
    m_error.clear();
    m_draft.clear();
}

QString CustomerCollectionState::customerLine() const
{
    return tr(QStringLiteral("العميل"), QStringLiteral("Customer")) + QStringLiteral(": ") + m_customerName;
}

QString CustomerCollectionState::totalLine() const
{
    return tr(QStringLiteral("إجمالي المتبقي"), QStringLiteral("Total remaining")) + QStringLiteral(": ")
           + (m_operations ? m_operations->workshop().regional()->formatMoney(m_total) : QString::number(m_total));
}

void CustomerCollectionState::setAmountText(const QString& typed)
{
    // Grouped as it is typed, so that what the field shows is what the checks read.
    const QString text = MoneyInputFormatter::format(typed);
    if (text == m_amountText) {
        // The stored text is unchanged but the field shows something else, for instance after a
        // character the formatter removed. The signal makes the field read the stored text again.
        if (text != typed)
            Q_EMIT changed();
        return;
    }
    m_amountText = text;
    clearError();
    Q_EMIT changed();
    // The rows carry the equal shares, which depend on the entered amount.
    Q_EMIT rowsChanged();
}

void CustomerCollectionState::setMethod(int method)
{
    // 1 selects manual and any other number equal. The typed ticket amounts are kept, so they are
    // still there on switching back.
    const auto next = method == 1 ? CustomerCollectionDistributionMethod::Manual : CustomerCollectionDistributionMethod::Equal;
    if (next == m_method)
        return;
    m_method = next;
    clearError();
    Q_EMIT changed();
    Q_EMIT rowsChanged();
}

void CustomerCollectionState::setTicketAmount(double rowId, const QString& typed)
{
    const QString text = MoneyInputFormatter::format(typed);
    const qint64 id = qint64(rowId);
    // An unknown id is ignored, which keeps m_fields to the tickets taken at opening; an unchanged
    // text signals nothing.
    if (!m_fields.contains(id) || m_fields.value(id) == text)
        return;
    m_fields.insert(id, text);
    clearError();
    // rowsChanged is left out on purpose: it would have the whole row list read again in the
    // middle of typing. Use ticketAmount for the current text.
    Q_EMIT changed();
}

// Empty or unreadable text counts as 0, which submit refuses.
double CustomerCollectionState::enteredAmount() const
{
    return roundMoney(tryParseMoneyText(m_amountText).value_or(0.0));
}

CollectionAllocations CustomerCollectionState::equalAllocations(double amount) const
{
    // Written as a negation so that NaN is turned away along with zero and negative amounts.
    if (!(amount > 0))
        return {};
    // The amount is capped at the total: 150 entered against 100 remaining is spread as 100.
    // isBalanced still compares with the uncapped 150.
    return suggestEqualCollectionAllocations(m_pending, std::min(amount, m_total),
                                             m_operations ? RecordSpan<DevicePaymentModel>(m_operations->workshop().lists().tickets().devicePayments())
                                                          : RecordSpan<DevicePaymentModel>());
}

CollectionAllocations CustomerCollectionState::manualAllocations() const
{
    // Follows the order of m_pending, because the hash has no stable order. Blank, unreadable,
    // zero and negative entries are left out, so an empty result means nothing was typed that
    // counts.
    CollectionAllocations out;
    for (const DeviceModel& d : m_pending) {
        if (!d.id)
            continue;
        const double value = roundMoney(tryParseMoneyText(normalizeMoneyText(m_fields.value(*d.id)).trimmed()).value_or(0.0));
        if (value > 0)
            out.emplace_back(*d.id, value);
    }
    return out;
}

namespace {
double sumOf(const CollectionAllocations& a)
{
    double s = 0;
    for (const auto& e : a)
        s += e.second;
    return s;
}
// A ticket with no allocation yields 0, so callers can ask for any id without testing first.
double shareOf(const CollectionAllocations& a, qint64 id)
{
    for (const auto& e : a)
        if (e.first == id)
            return e.second;
    return 0;
}
} // namespace

QVariantList CustomerCollectionState::rows() const
{
    QVariantList out;
    const WorkshopController* w = m_operations ? &m_operations->workshop() : nullptr;
    auto money = [w](double v) { return w ? w->regional()->formatMoney(v) : QString::number(v, 'f', 2); };
    // Computed once for all rows. The share is the equal one even in manual mode; the typed amount
    // travels separately as fieldText.
    const CollectionAllocations equal = equalAllocations(enteredAmount());
    for (const DeviceModel& d : m_pending) {
        if (!d.id)
            continue;
        const double share = shareOf(equal, *d.id);
        out.append(QVariantMap{
            {QStringLiteral("rowId"), double(*d.id)},
            {QStringLiteral("title"), QStringLiteral("#") + d.ticketId + QStringLiteral(" • ") + d.deviceModel},
            {QStringLiteral("remainingLine"),
             tr(QStringLiteral("المتبقي"), QStringLiteral("Remaining")) + QStringLiteral(": ") + money(remainingOf(d))},
            {QStringLiteral("hasShare"), share > 0},
            {QStringLiteral("shareText"), money(share)},
            {QStringLiteral("fieldText"), m_fields.value(*d.id)}});
    }
    return out;
}

QString CustomerCollectionState::enteredLine() const
{
    const double v = enteredAmount();
    return tr(QStringLiteral("المبلغ المدخل"), QStringLiteral("Entered amount")) + QStringLiteral(": ")
           + (m_operations ? m_operations->workshop().regional()->formatMoney(v) : QString::number(v));
}

QString CustomerCollectionState::distributedLine() const
{
    const double v = sumOf(m_method == CustomerCollectionDistributionMethod::Equal ? equalAllocations(enteredAmount())
                                                                                  : manualAllocations());
    return tr(QStringLiteral("المبلغ الموزع"), QStringLiteral("Distributed amount")) + QStringLiteral(": ")
           + (m_operations ? m_operations->workshop().regional()->formatMoney(v) : QString::number(v));
}

// With nothing entered and nothing distributed both sides are 0 and the result is true, so this
// does not replace the checks in submit.
bool CustomerCollectionState::isBalanced() const
{
    const double distributed = sumOf(m_method == CustomerCollectionDistributionMethod::Equal ? equalAllocations(enteredAmount())
                                                                                            : manualAllocations());
    return std::abs(distributed - enteredAmount()) <= kManualDistributionTolerance;
}

// Overwrites every ticket's field with its equal share, and blanks those that get none. The method
// is not changed here; the shares become ordinary typed text that manualAllocations reads.
void CustomerCollectionState::suggestEqual()
{
    const CollectionAllocations equal = equalAllocations(enteredAmount());
    for (const DeviceModel& d : m_pending) {
        if (!d.id)
            continue;
        const double share = shareOf(equal, *d.id);
        m_fields.insert(*d.id, share > 0 ? inputMoneyText(share) : QString());
    }
    clearError();
    Q_EMIT changed();
    Q_EMIT rowsChanged();
}

bool CustomerCollectionState::submit()
{
    auto fail = [this](const QString& ar, const QString& en) {
        m_error = tr(ar, en);
        m_draft.clear();
        Q_EMIT changed();
        return false;
    };
    const double amount = enteredAmount();
    if (!(amount > 0))
        return fail(QStringLiteral("أدخل مبلغاً صحيحاً أكبر من صفر"), QStringLiteral("Enter a valid amount greater than zero"));
    // Must come before the allocations: equalAllocations caps at the total, so an amount of 150
    // against 100 would otherwise give a draft whose amount exceeds its shares.
    if (amount > m_total + kMoneyTolerance)
        return fail(QStringLiteral("المبلغ أكبر من إجمالي المتبقي"), QStringLiteral("Amount is greater than total remaining"));
    const CollectionAllocations allocations =
        m_method == CustomerCollectionDistributionMethod::Equal ? equalAllocations(amount) : manualAllocations();
    if (allocations.empty())
        return fail(QStringLiteral("لم يتم تحديد توزيع صالح للمبلغ"), QStringLiteral("No valid amount distribution was specified"));
    for (const DeviceModel& d : m_pending) {
        if (!d.id)
            continue;
        // remainingOf is read now, so a payment recorded since the sheet was opened can make a
        // share too large even though the total check passed.
        if (shareOf(allocations, *d.id) > remainingOf(d) + kMoneyTolerance)
        {
            m_error = tr(QStringLiteral("توزيع غير صالح على الجهاز %1"), QStringLiteral("Invalid distribution for device %1"))
                          .arg(d.ticketId);
            m_draft.clear();
            Q_EMIT changed();
            return false;
        }
    }
    // Only typed amounts are compared with the entered sum; equal shares are derived from it.
    if (m_method == CustomerCollectionDistributionMethod::Manual && std::abs(sumOf(allocations) - amount) > kManualDistributionTolerance)
        return fail(QStringLiteral("مجموع التوزيع اليدوي لا يساوي المبلغ المدخل"),
                    QStringLiteral("Manual distribution total does not match entered amount"));
    QVariantList list;
    // Ids go out as doubles, the number type of QML. createReceipt reads these same keys and takes
    // method 0 as equal.
    for (const auto& [id, value] : allocations)
        list.append(QVariantMap{{QStringLiteral("id"), double(id)}, {QStringLiteral("amount"), value}});
    m_error.clear();
    m_draft = {{QStringLiteral("amount"), amount}, {QStringLiteral("method"), int(m_method)}, {QStringLiteral("allocations"), list}};
    Q_EMIT changed();
    return true;
}
