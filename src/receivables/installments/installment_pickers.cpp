/*
 * Ranks, filters and holds the selection for two pickers, one over products with quantities and
 * one over repair tickets of a single customer. open() must come first: it copies the records that
 * can be offered, resets the search and the selection, and stores the money and translation
 * callbacks. The setters and toggles then change that state and emit changed(), after which the
 * properties are computed afresh from the copies. The path to the view is filter, score, sort,
 * then one map per row. Selections are keyed by record id, so they outlive a change of the search
 * text.
 */
#include "receivables/installments/installment_pickers.h"

#include <QtCore/QVariantMap>

#include <algorithm>

namespace {

// Keeps ASCII digits only, so "+20 (10) 55" gives "201055". QChar::isDigit would also let through
// digits of other scripts, and the same number written in two scripts would still compare as
// different.
QString digitsOf(const QString& text)
{
    QString digits;
    for (const QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    return digits;
}

} // namespace

// The points add up instead of the best match winning: a query equal to the stock code also starts
// it and is contained in it, so it earns 140 + 90 + 55 = 285, while the start of a name earns 70 +
// 45 = 115.
int scoreInstallmentProduct(const RetailProductModel& product, const QString& query, bool selected)
{
    // Every string starts with and contains the empty string, so without this return an empty
    // query would hand out prefix and substring points to all products.
    if (query.isEmpty())
        return selected ? 6 : 0;
    const QString name = product.name.trimmed().toLower();
    const QString sku = product.sku.trimmed().toLower();
    const QString category = product.category.trimmed().toLower();
    int score = 0;
    if (!sku.isEmpty() && sku == query)
        score += 140;
    if (name == query)
        score += 120;
    if (!sku.isEmpty() && sku.startsWith(query))
        score += 90;
    if (name.startsWith(query))
        score += 70;
    if (!sku.isEmpty() && sku.contains(query))
        score += 55;
    if (name.contains(query))
        score += 45;
    if (!category.isEmpty() && category.contains(query))
        score += 25;
    // Small enough to act as a nudge: a chosen product matching inside its name gets 45 + 10 = 55,
    // level with an unchosen one matching inside its stock code.
    if (selected)
        score += 10;
    return score;
}

// Same adding scheme as for products. Query "a12" on ticket "A12" whose phone contains "12" earns
// 140 + 90 + 60 + 55 = 345.
int scoreInstallmentRepair(const DeviceModel& ticket, const QString& query, bool selected)
{
    if (query.isEmpty())
        return selected ? 8 : 0;
    const QString ticketId = ticket.ticketId.trimmed().toLower();
    const QString name = ticket.customerName.trimmed().toLower();
    const QString model = ticket.deviceModel.trimmed().toLower();
    const QString phoneDigits = digitsOf(ticket.customerPhone);
    int score = 0;
    if (ticketId == query)
        score += 140;
    if (name == query)
        score += 120;
    if (ticketId.startsWith(query))
        score += 90;
    if (name.startsWith(query))
        score += 70;
    // A query of letters has no digits, which every phone with digits contains.
    if (!phoneDigits.isEmpty() && phoneDigits.contains(digitsOf(query)))
        score += 60;
    if (ticketId.contains(query))
        score += 55;
    if (name.contains(query))
        score += 45;
    if (model.contains(query))
        score += 25;
    if (selected)
        score += 10;
    return score;
}

// The prefixes keep a name made of digits from equalling a phone. Tickets with the same digits are
// one customer even under different names or phone formatting, while the same number with and
// without a country code gives two keys. Tickets with neither digits nor a name all share the key
// "name:".
QString installmentRepairCustomerKey(const DeviceModel& ticket)
{
    const QString digits = digitsOf(ticket.customerPhone);
    if (!digits.isEmpty())
        return QStringLiteral("phone:") + digits;
    return QStringLiteral("name:") + ticket.customerName.trimmed().toLower();
}

// --- products ----------------------------------------------------------------------------------

InstallmentProductsPickerState::InstallmentProductsPickerState(QObject* parent) : QObject(parent) {}

// `quantities` must not be this object's own quantities(), since the selection is cleared before
// the argument is read.
bool InstallmentProductsPickerState::open(RecordSpan<RetailProductModel> products,
                                          const QHash<qint64, qint64>& quantities, Money money, Translate tr)
{
    m_offered.clear();
    m_quantities.clear();
    m_query.clear();
    m_money = std::move(money);
    m_tr = std::move(tr);
    // Two invariants start here: each offered product has an id, which the later `*p.id` relies on
    // without a check, and a stock of at least 1, which keeps the clamp bounds below in order.
    for (const RetailProductModel& p : products)
        if (p.id && p.quantity >= 1)
            m_offered.push_back(p);
    // Walking the offered products drops quantities of products no longer on offer. A wanted 7
    // with a stock of 3 becomes 3; zero or less is not stored, because an entry in the hash means
    // "chosen" to canConfirm() and the counts.
    for (const RetailProductModel& p : m_offered) {
        const qint64 wanted = quantities.value(*p.id, 0);
        if (wanted > 0)
            m_quantities.insert(*p.id, std::clamp<qint64>(wanted, 1, p.quantity));
    }
    // Emitted last, as directly connected readers may ask for the rows at once and need the
    // complete state.
    Q_EMIT changed();
    return !m_offered.empty();
}

void InstallmentProductsPickerState::setQuery(const QString& query)
{
    // An unchanged text emits nothing, which keeps a two-way bound search field from notifying in
    // circles. The text is stored as typed; trimming and lower-casing happen when filtering.
    if (m_query == query)
        return;
    m_query = query;
    Q_EMIT changed();
}

// The pointer leads into m_offered and is invalid after the next open().
const RetailProductModel* InstallmentProductsPickerState::find(qint64 id) const
{
    for (const RetailProductModel& p : m_offered)
        if (p.id && *p.id == id)
            return &p;
    return nullptr;
}

std::vector<RetailProductModel> InstallmentProductsPickerState::filteredProducts(const QString& typed) const
{
    const QString query = typed.trimmed().toLower();
    // Sorting moves pointers instead of whole records, and the lower-cased name is made once per
    // product instead of at each comparison.
    struct Ranked
    {
        const RetailProductModel* product;
        int score;
        QString name;
    };
    std::vector<Ranked> ranked;
    for (const RetailProductModel& p : m_offered) {
        if (!query.isEmpty()) {
            // The fields are joined by spaces, so a query may run from the name into the stock
            // code, and the formatted price can be searched too. Such matches may score 0 and
            // still be listed, after the better ones.
            const QString haystack = (p.name + QLatin1Char(' ') + p.sku + QLatin1Char(' ') + p.category + QLatin1Char(' ')
                                      + (m_money ? m_money(p.sellPrice) : QString::number(p.sellPrice)))
                                         .toLower();
            if (!haystack.contains(query))
                continue;
        }
        ranked.push_back({&p, scoreInstallmentProduct(p, query, m_quantities.contains(*p.id)), p.name.toLower()});
    }
    // Highest score first, then by name; products equal in both keep the order they were offered
    // in.
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        if (a.score != b.score)
            return a.score > b.score;
        return a.name < b.name;
    });
    std::vector<RetailProductModel> out;
    out.reserve(ranked.size());
    for (const Ranked& r : ranked)
        out.push_back(*r.product);
    return out;
}

QVariantList InstallmentProductsPickerState::rows() const
{
    QVariantList out;
    const QString noSku = m_tr ? m_tr(QStringLiteral("بدون SKU"), QStringLiteral("No SKU")) : QString();
    const QString uncategorized = m_tr ? m_tr(QStringLiteral("غير مصنف"), QStringLiteral("Uncategorized")) : QString();
    const QString stock = m_tr ? m_tr(QStringLiteral("متاح"), QStringLiteral("Stock")) : QString();
    for (const RetailProductModel& p : filteredProducts(m_query)) {
        const qint64 quantity = quantityFor(*p.id);
        const QString sku = p.sku.trimmed();
        const QString category = p.category.trimmed();
        QVariantMap row;
        // Ids travel to QML as double, its number type, which is exact for whole numbers up to
        // 2^53; setQuantity() and toggle() convert them back.
        row.insert(QStringLiteral("id"), double(*p.id));
        row.insert(QStringLiteral("name"), p.name);
        row.insert(QStringLiteral("subtitle"), (sku.isEmpty() ? noSku : sku) + QStringLiteral(" • ")
                                                   + (category.isEmpty() ? uncategorized : category) + QLatin1Char('\n')
                                                   + (m_money ? m_money(p.sellPrice) : QString()));
        row.insert(QStringLiteral("quantity"), double(quantity));
        row.insert(QStringLiteral("stockText"), stock + QStringLiteral(": ") + QString::number(p.quantity));
        row.insert(QStringLiteral("selected"), quantity > 0);
        row.insert(QStringLiteral("canMinus"), quantity > 0);
        row.insert(QStringLiteral("canPlus"), quantity < p.quantity);
        out.append(row);
    }
    return out;
}

QString InstallmentProductsPickerState::subtitle() const
{
    // Counts all offered products, not just those the search leaves.
    return QString::number(m_offered.size())
           + (m_tr ? m_tr(QStringLiteral(" منتج متاح للبحث"), QStringLiteral(" searchable products")) : QString());
}

void InstallmentProductsPickerState::setQuantity(double productId, double quantity)
{
    const RetailProductModel* p = find(qint64(productId));
    if (!p)
        return;
    // Fractions are cut off before clamping: with a stock of 3, 2.9 is held as 2, 5 as 3 and -1 as
    // 0. A zero is removed instead of stored, so that each entry stays above 0.
    const qint64 held = std::clamp<qint64>(qint64(quantity), 0, p->quantity);
    if (held > 0)
        m_quantities.insert(*p->id, held);
    else
        m_quantities.remove(*p->id);
    Q_EMIT changed();
}

void InstallmentProductsPickerState::toggle(double productId)
{
    // A quantity of 1 always fits, since offered products have stock; an unknown id is ignored by
    // setQuantity().
    setQuantity(productId, quantityFor(qint64(productId)) > 0 ? 0 : 1);
}

qint64 InstallmentProductsPickerState::selectedQuantity() const
{
    qint64 sum = 0;
    for (auto it = m_quantities.cbegin(); it != m_quantities.cend(); ++it)
        sum += it.value();
    return sum;
}

double InstallmentProductsPickerState::selectedTotal() const
{
    // Runs over the offered products because the hash holds no prices; those not chosen add 0. Two
    // at 150 and one at 40 give 340, whatever the search shows.
    double total = 0.0;
    for (const RetailProductModel& p : m_offered)
        total += p.sellPrice * double(quantityFor(*p.id));
    return total;
}

QString InstallmentProductsPickerState::summary() const
{
    if (!m_tr)
        return {};
    if (m_quantities.isEmpty())
        return m_tr(QStringLiteral("لم يتم اختيار منتجات"), QStringLiteral("No products selected"));
    // The first number counts products, the second pieces: quantities 3 and 1 read as "Selected: 2
    // • Qty: 4".
    return m_tr(QStringLiteral("المحدد: "), QStringLiteral("Selected: ")) + QString::number(selectedCount())
           + m_tr(QStringLiteral(" • الكمية: "), QStringLiteral(" • Qty: ")) + QString::number(selectedQuantity())
           + QStringLiteral(" • ") + (m_money ? m_money(selectedTotal()) : QString());
}

// --- repairs -----------------------------------------------------------------------------------

InstallmentRepairsPickerState::InstallmentRepairsPickerState(QObject* parent) : QObject(parent) {}

bool InstallmentRepairsPickerState::open(RecordSpan<DeviceModel> tickets, const std::vector<qint64>& selectedIds,
                                         QHash<qint64, double> remaining, Money money, Translate tr)
{
    m_offered.clear();
    m_selectedIds.clear();
    m_query.clear();
    m_remaining = std::move(remaining);
    m_money = std::move(money);
    m_tr = std::move(tr);
    // Later code dereferences the id of each offered ticket unchecked, so tickets without one must
    // stay out.
    for (const DeviceModel& t : tickets)
        if (t.id)
            m_offered.push_back(t);
    for (qint64 id : selectedIds)
        if (id > 0)
            m_selectedIds.insert(id);
    Q_EMIT changed();
    return !m_offered.empty();
}

void InstallmentRepairsPickerState::setQuery(const QString& query)
{
    if (m_query == query)
        return;
    m_query = query;
    Q_EMIT changed();
}

// The first chosen ticket in offered order names the customer. It is worked out on each call, so
// unticking the last ticket lifts the limit with no state to reset; nullopt means no limit.
std::optional<QString> InstallmentRepairsPickerState::selectedCustomerKey() const
{
    for (const DeviceModel& t : m_offered)
        if (m_selectedIds.contains(*t.id))
            return installmentRepairCustomerKey(t);
    return std::nullopt;
}

bool InstallmentRepairsPickerState::matchesSelectedCustomer(const DeviceModel& ticket) const
{
    const std::optional<QString> key = selectedCustomerKey();
    return !key || installmentRepairCustomerKey(ticket) == *key;
}

double InstallmentRepairsPickerState::remainingFor(const DeviceModel& ticket) const
{
    // A ticket missing from the map counts as owing 0.
    return ticket.id ? m_remaining.value(*ticket.id, 0.0) : 0.0;
}

std::vector<DeviceModel> InstallmentRepairsPickerState::filteredRepairs(const QString& typed) const
{
    const QString query = typed.trimmed().toLower();
    // Taken once before the loop, as each call searches the offered tickets again.
    const std::optional<QString> key = selectedCustomerKey();
    struct Ranked
    {
        const DeviceModel* ticket;
        int score;
    };
    std::vector<Ranked> ranked;
    for (const DeviceModel& t : m_offered) {
        // The customer limit comes before the search, so it also holds for an empty query.
        if (key && installmentRepairCustomerKey(t) != *key)
            continue;
        if (!query.isEmpty()) {
            const QString haystack = (t.ticketId + QLatin1Char(' ') + t.customerName + QLatin1Char(' ') + t.customerPhone
                                      + QLatin1Char(' ') + t.deviceModel + QLatin1Char(' ') + t.issue)
                                         .toLower();
            if (!haystack.contains(query))
                continue;
        }
        ranked.push_back({&t, scoreInstallmentRepair(t, query, m_selectedIds.contains(*t.id))});
    }
    // Equal scores put the most recently updated ticket first, then keep the offered order. With
    // no query, chosen tickets score 8 and the others 0, so the chosen ones lead.
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        if (a.score != b.score)
            return a.score > b.score;
        return a.ticket->updatedAt > b.ticket->updatedAt;
    });
    std::vector<DeviceModel> out;
    out.reserve(ranked.size());
    for (const Ranked& r : ranked)
        out.push_back(*r.ticket);
    return out;
}

QVariantList InstallmentRepairsPickerState::rows() const
{
    QVariantList out;
    const QString noPhone = m_tr ? m_tr(QStringLiteral("بدون هاتف"), QStringLiteral("No phone")) : QString();
    for (const DeviceModel& t : filteredRepairs(m_query)) {
        QVariantMap row;
        row.insert(QStringLiteral("id"), double(*t.id));
        row.insert(QStringLiteral("title"), t.ticketId + QStringLiteral(" • ") + t.customerName);
        const QString phone = t.customerPhone.trimmed();
        row.insert(QStringLiteral("subtitle"), t.deviceModel + QLatin1Char('\n') + (phone.isEmpty() ? noPhone : t.customerPhone.toString()));
        row.insert(QStringLiteral("amountText"), m_money ? m_money(remainingFor(t)) : QString());
        row.insert(QStringLiteral("selected"), m_selectedIds.contains(*t.id));
        out.append(row);
    }
    return out;
}

QString InstallmentRepairsPickerState::subtitle() const
{
    if (!m_tr)
        return {};
    for (const DeviceModel& t : m_offered) {
        if (!m_selectedIds.contains(*t.id))
            continue;
        const QString name = t.customerName.trimmed();
        if (!name.isEmpty())
            return m_tr(QStringLiteral("محصور على العميل: "), QStringLiteral("Limited to customer: ")) + name;
        // Only the first chosen ticket is consulted; if its name is blank, the text falls back to
        // the count of offered tickets.
        break;
    }
    return QString::number(m_offered.size()) + m_tr(QStringLiteral(" جهاز متاح للبحث"), QStringLiteral(" searchable repairs"));
}

void InstallmentRepairsPickerState::toggle(double ticketId)
{
    const qint64 id = qint64(ticketId);
    const DeviceModel* ticket = nullptr;
    for (const DeviceModel& t : m_offered)
        if (*t.id == id)
            ticket = &t;
    if (!ticket)
        return;
    // Removal is tested first, so a chosen ticket can be unticked without the customer check.
    // Adding a ticket of another customer leaves the selection as it was, yet changed() still
    // follows, so the view reads the real state again.
    if (m_selectedIds.contains(id))
        m_selectedIds.remove(id);
    else if (matchesSelectedCustomer(*ticket))
        m_selectedIds.insert(id);
    Q_EMIT changed();
}

std::vector<DeviceModel> InstallmentRepairsPickerState::selectedRepairs() const
{
    std::vector<DeviceModel> out;
    for (const DeviceModel& t : m_offered)
        if (m_selectedIds.contains(*t.id))
            out.push_back(t);
    return out;
}

double InstallmentRepairsPickerState::selectedTotal() const
{
    double total = 0.0;
    // Sums over the chosen tickets among those offered, including any the current search hides.
    for (const DeviceModel& t : selectedRepairs())
        total += remainingFor(t);
    return total;
}

QString InstallmentRepairsPickerState::summary() const
{
    if (!m_tr)
        return {};
    if (m_selectedIds.isEmpty())
        return m_tr(QStringLiteral("لم يتم اختيار أجهزة"), QStringLiteral("No devices selected"));
    return m_tr(QStringLiteral("المحدد: "), QStringLiteral("Selected: ")) + QString::number(m_selectedIds.size())
           + QStringLiteral(" • ") + (m_money ? m_money(selectedTotal()) : QString());
}
