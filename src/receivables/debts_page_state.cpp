/*
 * Turns the operations' debt list into the texts, tabs and cards that a QML page binds to. A
 * change of operations, tab, language or debts ends in rebuild(), which picks the shown rows,
 * works out the page's texts and hands the card model a maker that reads entries through
 * entryAt(). Cards are made on demand from the list as it stands at that moment, so rebuild() has
 * to follow each change of the list for the row mapping to fit it. The card actions take a row of
 * the selected tab, map it through the same entryAt() and pass the entry to the operations or
 * their messaging.
 */
#include "receivables/debts_page_state.h"

#include "core/money_format.h"
#include "core/workshop_controller.h"
#include "receivables/debt_messaging.h"

#include <QtCore/QDebug>

// The switch has no default, so a compiler that checks enum switches can point out a kind added
// without a look. A value outside the enumerators gets empty texts and an invalid colour.
DebtSourceLook debtSourceLook(DebtSourceType type)
{
    switch (type) {
    case DebtSourceType::Standalone:
        return {QStringLiteral("تقسيط"), QStringLiteral("Installment"), QStringLiteral("calendar"), QColor(0xFF059669)};
    case DebtSourceType::Device:
        return {QStringLiteral("صيانة"), QStringLiteral("Repair"), QStringLiteral("smartphone"), QColor(0xFFEF4444)};
    case DebtSourceType::RetailProduct:
        return {QStringLiteral("منتج"), QStringLiteral("Product"), QStringLiteral("box"), QColor(0xFF0EA5E9)};
    case DebtSourceType::InventorySale:
        return {QStringLiteral("قطع غيار"), QStringLiteral("Spare parts"), QStringLiteral("package"), QColor(0xFF059669)};
    case DebtSourceType::RetailSale:
        return {QStringLiteral("كاشير"), QStringLiteral("Cashier"), QStringLiteral("shopping-bag"), QColor(0xFF0EA5E9)};
    case DebtSourceType::External:
        return {QStringLiteral("دين خارجي"), QStringLiteral("External debt"), QStringLiteral("users"), QColor(0xFF475569)};
    }
    return {};
}

// --- cards -----------------------------------------------------------------------------------

QVariant DebtCardsModel::data(const QModelIndex& index, int role) const
{
    // Before the first reset there is no maker, and calling an empty std::function would throw.
    if (!holdsRow(index) || !m_maker)
        return {};
    // The card is made for the first role asked and kept, so the thirteen roles of one delegate
    // cost a single call of the maker. The cache is mutable because data() is const.
    auto found = m_made.constFind(index.row());
    if (found == m_made.constEnd())
        found = m_made.insert(index.row(), m_maker(index.row()));
    const Card& c = found.value();
    switch (role) {
    case PartyNameRole: return c.partyName;
    case MetaLineRole: return c.metaLine;
    case TitleRole: return c.title;
    case SubtitleRole: return c.subtitle;
    case TotalTextRole: return c.totalText;
    case PaidTextRole: return c.paidText;
    case RemainingTextRole: return c.remainingText;
    case AccentRole: return c.accent;
    case IconRole: return c.icon;
    case SourceKindRole: return c.sourceKind;
    case SourceIconRole: return c.sourceIcon;
    case SourceTooltipRole: return c.sourceTooltip;
    case CanWhatsAppRole: return c.canWhatsApp;
    default: return {};
    }
}

// Delegates bind to these names at run time, so renaming one here breaks them without a C++
// compile error.
QHash<int, QByteArray> DebtCardsModel::roleNames() const
{
    return {{PartyNameRole, "partyName"},       {MetaLineRole, "metaLine"},
            {TitleRole, "title"},               {SubtitleRole, "subtitle"},
            {TotalTextRole, "totalText"},       {PaidTextRole, "paidText"},
            {RemainingTextRole, "remainingText"}, {AccentRole, "accent"},
            {IconRole, "icon"},                 {SourceKindRole, "sourceKind"},
            {SourceIconRole, "sourceIcon"},     {SourceTooltipRole, "sourceTooltip"},
            {CanWhatsAppRole, "canWhatsApp"}};
}

void DebtCardsModel::reset(int rows, CardMaker maker)
{
    // Maker and cache are replaced together: a card kept from the old maker would otherwise be
    // served for a row number that now means another entry.
    resetRows(std::size_t(rows), [&] {
        m_maker = std::move(maker);
        m_made.clear();
    });
}

void DebtCardsModel::refresh(int rows, CardMaker maker)
{
    if (rows != rowCount()) {
        reset(rows, std::move(maker));
        return;
    }
    m_maker = std::move(maker);
    if (!m_maker) {
        m_made.clear();
        return;
    }
    std::vector<int> changed;
    // Only cards already made are compared. With 500 rows and 8 cards made, the new maker runs 8
    // times here; the other rows are made from it when they are first asked for.
    for (auto it = m_made.begin(); it != m_made.end(); ++it) {
        Card now = m_maker(it.key());
        if (now == it.value())
            continue;
        it.value() = std::move(now);
        changed.push_back(it.key());
    }
    // Announced after the loop, not inside it: a view may answer dataChanged by calling data(),
    // which can insert into m_made and invalidate the iterator in use.
    for (const int row : changed)
        Q_EMIT dataChanged(index(row), index(row));
}

// --- the page --------------------------------------------------------------------------------

DebtsPageState::DebtsPageState(QObject* parent) : PageState(parent) {}

void DebtsPageState::setOperations(DebtOperations* operations)
{
    if (operations == m_operations)
        return;
    // Without this, a change in the former operations would still rebuild the page. Disconnecting
    // an empty connection, as on the first call, does nothing.
    disconnect(m_changes);
    disconnect(m_language);
    m_operations = operations;
    speakFor(m_operations ? &m_operations->workshop() : nullptr);
    if (m_operations) {
        m_changes = connect(m_operations, &DebtOperations::debtsChanged, this, &DebtsPageState::rebuild);
        m_language = connect(&m_operations->workshop(), &WorkshopController::numberDateLocaleChanged, this,
                             &DebtsPageState::rebuild);
    }
    Q_EMIT operationsChanged();
    // Null operations are accepted too: the page then becomes an empty list with zero totals.
    rebuild();
}

void DebtsPageState::setSelectedSource(int source)
{
    // Anything outside the range means "All": -7 becomes -1. The upper bound is External itself,
    // so a kind numbered after it would also be taken for "All" until the bound is moved.
    const int value = source < 0 || source > int(DebtSourceType::External) ? -1 : source;
    if (value == m_selected)
        return;
    m_selected = value;
    // No signal is emitted here, because rebuild() ends with figuresChanged, which is also the
    // notify signal of selectedSource.
    rebuild();
}

// Without operations there is no regional format to ask, so 12.5 becomes plain "12.50".
QString DebtsPageState::money(double amount) const
{
    return m_operations ? m_operations->workshop().regional()->formatMoney(amount) : QString::number(amount, 'f', 2);
}

// Maps a row of the selected tab to its entry, or null. With m_rows holding 2 and 5, row 1 gives
// entry 5; under "All" row 1 is entry 1. The pointer leads into the operations' list, so it must
// not be kept across a reload.
const DebtEntry* DebtsPageState::entryAt(int row) const
{
    if (!m_operations || row < 0 || row >= m_shownRows)
        return nullptr;
    const auto& entries = m_operations->debtEntries();
    const size_t at = m_selected < 0 ? size_t(row) : m_rows[size_t(row)];
    // Checked against the list's present size, since the row mapping dates from the last rebuild()
    // and the list may be shorter by now.
    return at < entries.size() ? &entries[at] : nullptr;
}

DebtCardsModel::Card DebtsPageState::cardFor(const DebtEntry& e) const
{
    const WorkshopController* w = m_operations ? &m_operations->workshop() : nullptr;
    const DebtSourceLook look = debtSourceLook(e.sourceType);
    DebtCardsModel::Card c;
    const QString name = e.partyName.trimmed();
    c.partyName = !name.isEmpty() ? name
                  : e.sourceType == DebtSourceType::External
                      ? tr(QStringLiteral("جهة غير مسماة"), QStringLiteral("Unnamed party"))
                      : tr(QStringLiteral("عميل غير مسمى"), QStringLiteral("Unnamed customer"));
    const QString date = w ? w->regional()->formatDateTimeFromMillis(e.dateMs) : QString();
    c.metaLine = tr(look.labelAr, look.labelEn) + QStringLiteral(" • ") + e.reference + QStringLiteral(" • ") + date;
    c.title = e.title;
    c.subtitle = e.subtitle;
    c.totalText = money(e.totalAmount);
    c.paidText = money(e.paidAmount);
    c.remainingText = money(e.remainingAmount);
    c.accent = look.accent;
    c.icon = look.icon;
    // The same trimmed test as in contactWhatsApp(), so a phone made of spaces alone counts as
    // none in both.
    c.canWhatsApp = !e.partyPhone.trimmed().isEmpty();
    // The first two kinds are those for which sourceRowId() returns an id to open; the remaining
    // kinds offer the receipt instead.
    if (e.sourceType == DebtSourceType::Device) {
        c.sourceKind = QStringLiteral("device");
        c.sourceIcon = QStringLiteral("external-link");
        c.sourceTooltip = tr(QStringLiteral("فتح الجهاز"), QStringLiteral("Open device"));
    } else if (e.sourceType == DebtSourceType::External) {
        c.sourceKind = QStringLiteral("external");
        c.sourceIcon = QStringLiteral("pencil");
        c.sourceTooltip = tr(QStringLiteral("تعديل الدين"), QStringLiteral("Edit debt"));
    } else {
        c.sourceKind = QStringLiteral("print");
        c.sourceIcon = QStringLiteral("printer");
        c.sourceTooltip = tr(QStringLiteral("طباعة الوصل"), QStringLiteral("Print"));
    }
    return c;
}

// The order matters: the row mapping comes first because the card maker reads it through
// entryAt(), and figuresChanged comes last so that bindings read a finished set of figures.
void DebtsPageState::rebuild()
{
    m_rows.clear();
    // A const object of the list's own type, so that the conditional below can yield a reference
    // and the operations' list is not copied.
    static const DebtList none;
    const DebtList& entries = m_operations ? m_operations->debtEntries() : none;
    const double total = m_operations ? m_operations->totalDebtAmount() : 0.0;
    double filteredTotal = 0.0;
    if (m_selected < 0) {
        // "All" shows the list as it stands, so its rows are the list's own and its sum the
        // ledger's total (added up in the same order): a payment on a large workshop walks
        // no entry here.
        m_shownRows = int(entries.size());
        filteredTotal = total;
    } else {
        // Keeps indexes, not entries, in the list's order. For entries of kinds Device,
        // RetailSale, Device and the Device tab, m_rows becomes 0 and 2, and the sum adds those
        // two remainders.
        for (size_t i = 0; i < entries.size(); ++i) {
            const DebtEntry& e = entries[i];
            if (int(e.sourceType) != m_selected)
                continue;
            m_rows.push_back(i);
            filteredTotal += e.remainingAmount;
        }
        m_shownRows = int(m_rows.size());
    }
    // Counts the whole list whatever the tab; the tab's own number of cards is m_shownRows.
    m_entryCount = int(entries.size());
    m_totalText = money(total);
    // Under "All" the tab's sum is the total itself, already formatted.
    m_filteredText = tr(QStringLiteral("المتبقي"), QStringLiteral("Remaining")) + QStringLiteral(": ")
                     + (m_selected < 0 ? m_totalText : money(filteredTotal));

    struct Tab
    {
        int source;
        const char16_t* ar;
        const char16_t* en;
        const char* icon;
        QRgb accent;
    };
    // The position here is also the index into TabsShown::counts, which has five places, so
    // another tab needs that array enlarged.
    static const Tab kTabs[] = {
        {-1, u"الكل", u"All", "grid-pattern", 0xFFEF4444},
        {int(DebtSourceType::Device), u"أجهزة", u"Devices", "smartphone", 0xFFEF4444},
        {int(DebtSourceType::InventorySale), u"قطع", u"Parts", "package", 0xFF059669},
        {int(DebtSourceType::RetailSale), u"كاشير", u"Cashier", "shopping-bag", 0xFF0EA5E9},
        {int(DebtSourceType::External), u"خارجي", u"External", "users", 0xFF475569},
    };
    // The tabs change with their counts, the tab selected and the language alone: a payment
    // that leaves every count as it was keeps them.
    TabsShown shown;
    // The counts come from the ledger and not from the rows picked above, which cover the selected
    // tab alone.
    for (size_t i = 0; i < std::size(kTabs); ++i)
        shown.counts[i] = kTabs[i].source < 0 ? m_entryCount
                                              : (m_operations ? m_operations->ledger().countFor(DebtSourceType(kTabs[i].source)) : 0);
    shown.selected = m_selected;
    // One label is enough to notice a language switch, since its two texts differ.
    shown.firstLabel = tr(QString::fromUtf16(kTabs[0].ar), QString::fromUtf16(kTabs[0].en));
    if (!m_tabsShown || !(*m_tabsShown == shown)) {
        m_tabs.clear();
        for (size_t i = 0; i < std::size(kTabs); ++i) {
            const Tab& t = kTabs[i];
            m_tabs.append(QVariantMap{{QStringLiteral("source"), t.source},
                                      {QStringLiteral("label"), tr(QString::fromUtf16(t.ar), QString::fromUtf16(t.en))},
                                      {QStringLiteral("count"), shown.counts[i]},
                                      {QStringLiteral("icon"), QString::fromLatin1(t.icon)},
                                      {QStringLiteral("accent"), QColor(t.accent)},
                                      {QStringLiteral("selected"), t.source == m_selected}});
        }
        m_tabsShown = std::move(shown);
    }

    if (m_selected < 0) {
        m_headerTitle = tr(QStringLiteral("الديون المفتوحة"), QStringLiteral("Open debts"));
        m_headerAccent = QColor(0xFFEF4444);
        m_emptyText = tr(QStringLiteral("لا توجد ديون حالياً"), QStringLiteral("No debts at the moment"));
    } else {
        const DebtSourceLook look = debtSourceLook(DebtSourceType(m_selected));
        m_headerTitle = tr(look.labelAr, look.labelEn);
        m_headerAccent = look.accent;
        m_emptyText = tr(QStringLiteral("لا توجد ديون ضمن تبويب ") + look.labelAr,
                         QStringLiteral("No debts in ") + look.labelEn + QStringLiteral(" tab"));
    }
    // A tab's own icon appears only when that tab is selected while the list as a whole still
    // holds debts.
    m_emptyIcon = m_entryCount == 0 || m_selected < 0 ? QStringLiteral("check-circle")
                                                      : debtSourceLook(DebtSourceType(m_selected)).icon;
    // The same tab keeps the cards shown and patches those that changed (their amounts after
    // a payment, their texts after a language change); another tab starts its list afresh.
    auto maker = [this](int row) {
        // Looked up at each call, as a pointer captured by the maker would dangle after a reload.
        // A row that no longer has an entry gives an empty card.
        const DebtEntry* e = entryAt(row);
        return e ? cardFor(*e) : DebtCardsModel::Card();
    };
    if (m_cardsTab == m_selected)
        m_cards.refresh(m_shownRows, std::move(maker));
    else
        m_cards.reset(m_shownRows, std::move(maker));
    m_cardsTab = m_selected;
    Q_EMIT figuresChanged();
}

QString DebtsPageState::remainingText(int row) const
{
    const DebtEntry* e = entryAt(row);
    return tr(QStringLiteral("المتبقي"), QStringLiteral("Remaining")) + QStringLiteral(": ")
           + money(e ? e->remainingAmount : 0.0);
}

// Plain digits without the regional format that remainingText() uses: 1234.5 gives "1234.50". A
// row without an entry gives an empty text, where remainingText() shows zero.
QString DebtsPageState::paymentFieldText(int row) const
{
    const DebtEntry* e = entryAt(row);
    return e ? QString::number(e->remainingAmount, 'f', 2) : QString();
}

bool DebtsPageState::acceptsPayment(int row, const QString& text) const
{
    const DebtEntry* e = entryAt(row);
    if (!e)
        return false;
    const double amount = ::parseMoneyText(text);
    // The margin lets through an amount that passes the balance by a floating-point residue: with
    // 50 remaining, 50.0005 is taken and 50.01 is refused.
    return amount > 0 && amount <= e->remainingAmount + 0.001;
}

// The range test is acceptsPayment()'s; here the parsed amount goes straight to the operation,
// whose result is returned.
bool DebtsPageState::recordPayment(int row, const QString& text)
{
    const DebtEntry* e = entryAt(row);
    if (!e || !m_operations)
        return false;
    // A copy: the payment reloads the lists, which rebuilds the list the entry lives in.
    const DebtEntry entry = *e;
    return m_operations->recordPayment(entry, ::parseMoneyText(text));
}

void DebtsPageState::contactWhatsApp(int row)
{
    const DebtEntry* e = entryAt(row);
    if (!e || !m_operations || e->partyPhone.trimmed().isEmpty())
        return;
    // Copied as in recordPayment(), so the messaging calls do not depend on the list staying in
    // place.
    const DebtEntry entry = *e;
    DebtMessaging& messaging = m_operations->messaging();
    messaging.contactCustomerWhatsApp(entry.partyPhone.trimmed(), messaging.buildDebtWhatsAppMessage(entry));
}

double DebtsPageState::sourceRowId(int row) const
{
    const DebtEntry* e = entryAt(row);
    if (!e)
        return 0;
    // The id travels as a double, QML's number type, which holds whole numbers exactly up to 2^53.
    return e->sourceType == DebtSourceType::Device || e->sourceType == DebtSourceType::External ? double(e->sourceId)
                                                                                                  : 0;
}

// The kind is not looked at here; cardFor() marks the cards this action belongs to with "print".
void DebtsPageState::printSource(int row)
{
    const DebtEntry* e = entryAt(row);
    if (!e || !m_operations)
        return;
    m_operations->printSaleReceipt(*e);
}
