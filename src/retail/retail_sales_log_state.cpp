/*
 * Turns the loaded retail sales into what three views show: the log with its month and total
 * figures, the details of one sale, and the sheet that takes units back. Each reads through
 * RetailOperations, shapes the result into display texts and variant maps, then signals the
 * change. Reloads of the sale tables and changes of the number or date format lead back into the
 * same build steps, which reuse rows whose source values are unchanged. Operations have to be set
 * before a load can find its sale. On the return sheet each edit of the selection recomputes the
 * preview, and confirming hands that selection to RetailSales.
 */
#include "retail/retail_sales_log_state.h"

#include "core/workshop_controller.h"
#include "platform/clock.h"

#include <QtCore/QDateTime>

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

// Amounts at or below this count as nothing when deciding whether to show them, so a rounding
// remainder of 0.0004 raises no debt text while 0.01 does. It decides texts, rows and tones here;
// the amounts themselves are passed on unrounded.
constexpr double kShownAbove = 0.001;

// Falls back to the English text when there are no operations to ask for the language.
QString trOf(const RetailOperations* operations, const char16_t* ar, const char16_t* en)
{
    const QString a = QString::fromUtf16(ar);
    const QString e = QString::fromUtf16(en);
    return operations ? operations->workshop().tr(a, e) : e;
}

// Matches by prefix, so one reloaded table whose name begins with retail_sale is enough, whether
// it holds sales, their lines or their returns.
bool touchesSales(const QStringList& tables)
{
    for (const QString& t : tables)
        if (t.startsWith(u"retail_sale"))
            return true;
    return false;
}

// The base watches the reloads and the language; a change of the number, date or money format
// changes every shown figure too.
template <class Owner>
void followNumberFormat(Owner* owner, RetailOperations* operations, QMetaObject::Connection& connection)
{
    // The old connection goes first, so a replaced controller can no longer refresh this owner.
    // With null operations the handle stays empty. The owner is also the connection's context
    // object, so Qt drops the connection when the owner is destroyed.
    QObject::disconnect(connection);
    connection = {};
    if (operations)
        connection = QObject::connect(&operations->workshop(), &WorkshopController::numberDateLocaleChanged, owner,
                                      [owner] { owner->refresh(); });
}

} // namespace

// --- the log ------------------------------------------------------------------------------

RetailSalesLogModel::RetailSalesLogModel(QObject* parent) : CountedListModel(parent) {}

QHash<int, QByteArray> RetailSalesLogModel::roleNames() const
{
    return {{SaleIdRole, "saleId"},         {ReceiptTextRole, "receiptText"}, {MetaTextRole, "metaText"},
            {CustomerTextRole, "customerText"}, {ReturnedTextRole, "returnedText"}, {NetTotalTextRole, "netTotalText"},
            {DebtTextRole, "debtText"},     {ProfitTextRole, "profitText"},   {ProfitNegativeRole, "profitNegative"}};
}

// Texts are formatted at each ask and not kept, so a row always reflects the sale and return sums
// loaded at that moment.
QVariant RetailSalesLogModel::data(const QModelIndex& index, int role) const
{
    if (!holdsRow(index) || !m_operations)
        return {};
    const WorkshopController& w = m_operations->workshop();
    const size_t position = size_t(index.row());
    // The row count was fixed at the last setRows, while the list is read live. A row beyond the
    // end of the present list gives an empty value instead of reading outside it.
    if (position >= w.lists().retail().retailSales().size())
        return {};
    const RetailSaleModel& sale = w.lists().retail().retailSales()[position];
    const auto tr = [this](const char16_t* ar, const char16_t* en) { return trOf(m_operations, ar, en); };
    const QString colon = QStringLiteral(": ");
    const RetailSaleFigures::ReturnSums& sums = m_operations->sales().returnSumsForSale(sale.id);
    switch (role) {
    case SaleIdRole:
        // The id travels as a double, which holds whole numbers exactly up to 2^53, and comes back
        // through load(double). A sale without an id gives 0.
        return double(sale.id.value_or(0));
    case ReceiptTextRole:
        return tr(u"وصل", u"Receipt") + QStringLiteral(" #") + sale.receiptNo;
    case MetaTextRole:
        return w.regional()->formatDateTimeFromMillis(sale.createdAt) + QStringLiteral(" • ") + tr(u"العناصر", u"Items") + colon
               + QString::number(sale.itemsCount);
    case CustomerTextRole:
        return sale.customerName.trimmed().isEmpty() ? QString() : tr(u"العميل", u"Customer") + colon + sale.customerName.trimmed();
    case ReturnedTextRole:
        // An empty text means there is nothing to show; the customer and debt texts follow the
        // same convention.
        return sums.refund > kShownAbove ? tr(u"مرتجع", u"Returned") + colon + w.regional()->formatMoney(sums.refund) : QString();
    case NetTotalTextRole:
        return w.regional()->formatMoney(RetailSaleFigures::netTotal(sale, sums));
    case DebtTextRole: {
        const double remaining = RetailSaleFigures::remaining(sale, sums);
        return remaining > kShownAbove ? tr(u"دين", u"Debt") + colon + w.regional()->formatMoney(remaining) : QString();
    }
    case ProfitTextRole:
        return w.regional()->formatMoney(RetailSaleFigures::netProfit(sale, sums));
    case ProfitNegativeRole:
        return RetailSaleFigures::netProfit(sale, sums) < 0;
    default:
        return {};
    }
}

// The operations pointer is replaced inside the callback given to resetRows, so the row count and
// the source of the rows change in one call.
void RetailSalesLogModel::setRows(RetailOperations* operations, size_t rows)
{
    resetRows(rows, [&] { m_operations = operations; });
}

RetailSalesLogState::RetailSalesLogState(QObject* parent) : PageState(parent) {}

void RetailSalesLogState::rebuildAfter(const QStringList& reloaded)
{
    if (touchesSales(reloaded))
        refresh();
}

void RetailSalesLogState::setOperations(RetailOperations* operations)
{
    // A false answer ends the call here, leaving the format connection and the rows as they are.
    if (!watchOperations(m_operations, operations, &RetailSalesLogState::operationsChanged))
        return;
    followNumberFormat(this, operations, m_numberFormat);
    refresh();
}

void RetailSalesLogState::refresh()
{
    // Without operations the rows and figures of the last refresh stay as they were.
    if (!m_operations)
        return;
    const WorkshopController& w = m_operations->workshop();
    const auto& sales = w.lists().retail().retailSales();

    // The controller keeps the sales latest first (then the higher id), the order the log shows.
    m_sales.setRows(m_operations, sales.size());

    // This month's figures and the total add up the shares the operations keep per sale.
    const RetailSales::PeriodFigures month = m_operations->sales().monthRetailFigures();
    m_monthRevenue = month.revenue;
    m_monthProfit = month.profit;
    m_totalProfit = m_operations->sales().totalRetailProfit();
    // A return of an older sale changes the total profit alone: the month's texts stay.
    const RegionalSettings regional = w.regional()->settings();
    // Compared before m_figuresIn is overwritten in the next statement, because all three figures
    // below need to know whether their texts were made in the present settings. Swapping the two
    // would make it true every time and leave old formats on screen.
    const bool formatted = m_figuresIn == regional;
    m_figuresIn = regional;
    const auto show = [&](double amount, quint64& shownFrom, QString& text) {
        const quint64 bits = std::bit_cast<quint64>(amount);
        // The null test covers a figure that was never formatted, whose remembered bits mean
        // nothing yet. Otherwise a text is made again only for new settings or a different amount:
        // a return on last month's sale reformats the total and leaves both month texts alone.
        if (!formatted || bits != shownFrom || text.isNull()) {
            text = w.regional()->formatMoney(amount);
            shownFrom = bits;
        }
    };
    show(m_monthRevenue, m_shownFigures[0], m_monthSalesText);
    show(m_monthProfit, m_shownFigures[1], m_monthProfitText);
    m_monthProfitNegative = m_monthProfit < 0;
    show(m_totalProfit, m_shownFigures[2], m_totalProfitText);
    Q_EMIT figuresChanged();
}

// --- the details sheet ----------------------------------------------------------------------

RetailSaleDetailsState::RetailSaleDetailsState(QObject* parent) : PageState(parent) {}

void RetailSaleDetailsState::rebuildAfter(const QStringList& reloaded)
{
    // Calls build and not refresh, so the kept words, days and rows survive a reload and only
    // changed values are formatted again.
    if (touchesSales(reloaded))
        build();
}

void RetailSaleDetailsState::setOperations(RetailOperations* operations)
{
    if (!watchOperations(m_operations, operations, &RetailSaleDetailsState::operationsChanged))
        return;
    followNumberFormat(this, operations, m_numberFormat);
    refresh();
}

void RetailSaleDetailsState::load(double saleId)
{
    // Starts from a blank record, so an id that is not loaded cannot leave the previous sale on
    // the sheet. The sale found is copied, because the loaded list may be replaced while the sheet
    // is open.
    m_sale = RetailSaleModel();
    if (m_operations) {
        if (const RetailSaleModel* found = m_operations->sales().retailSaleById(qint64(saleId)))
            m_sale = *found;
    }
    // Another sale: its pieces are built afresh, in the words and days already made.
    m_shownRows.clear();
    m_shownLines.clear();
    m_shownReturns.clear();
    build();
}

void RetailSaleDetailsState::refresh()
{
    dropShown();
    build();
}

// Forgets everything made in one language and one set of formats. Anything new that is kept as
// finished text has to be dropped here too, or it outlives a change of language.
void RetailSaleDetailsState::dropShown()
{
    m_shownIn.reset();
    m_shownRows.clear();
    m_shownLines.clear();
    m_shownReturns.clear();
    // A null string marks a word as not made yet. word() tests isNull, so an empty but non-null
    // string here would be shown as the word itself.
    for (QString& text : m_words)
        text = QString();
    m_labels.clear();
    m_shownDays.clear();
}

const QString& RetailSaleDetailsState::word(Word which, const char16_t* ar, const char16_t* en)
{
    QString& text = m_words[which];
    if (text.isNull())
        text = tr(ar, en);
    return text;
}

const QString& RetailSaleDetailsState::label(const char* name, const char16_t* ar, const char16_t* en)
{
    // Names are compared by their characters, since equal literals need not share an address. The
    // reference returned points into m_labels and may not survive a later label() that adds an
    // entry, so a caller should copy it at once.
    for (const auto& [kept, text] : m_labels)
        if (std::strcmp(kept, name) == 0)
            return text;
    return m_labels.emplace_back(name, tr(ar, en)).second;
}

// Keeps the texts of the last few days used, most recent first. Since the text shows only the
// date, 09:15 and 17:40 of one day share an entry. A hit is rotated to the front, which shifts the
// entries before it back by one and leaves the longest unused day last. It needs m_operations,
// which build checks before asking.
QString RetailSaleDetailsState::dateText(qint64 ms)
{
    for (auto kept = m_shownDays.begin(); kept != m_shownDays.end(); ++kept) {
        if (ms >= kept->from && ms < kept->to) {
            std::rotate(m_shownDays.begin(), kept, kept + 1);
            return m_shownDays.front().text;
        }
    }
    const QString text = m_operations->workshop().regional()->formatDateTimeFromMillis(ms);
    // The text shows the local date alone.
    const QDate day = QDateTime::fromMSecsSinceEpoch(ms).date();
    // An empty text or an invalid day is returned but not kept, as it has no usable range to be
    // found by.
    if (!text.isEmpty() && day.isValid()) {
        if (m_shownDays.size() == kShownDays)
            m_shownDays.pop_back();
        // The range runs from local midnight up to, but not including, the start of the next day.
        // Asking Qt for both starts, and not adding 24 hours, keeps it right on days when the
        // clocks change.
        m_shownDays.insert(m_shownDays.begin(),
                           ShownDay{day.startOfDay().toMSecsSinceEpoch(), day.addDays(1).startOfDay().toMSecsSinceEpoch(), text});
    }
    return text;
}

namespace {

// Compares doubles by their exact bits, so the smallest difference counts as a new value: 0.1 +
// 0.2 and 0.3 get different keys. A NaN matches itself this way, which == would deny.
quint64 keyOf(double value)
{
    return std::bit_cast<quint64>(value);
}

// Covers the fields of a line that both sheets put in their rows. A further field shown there must
// be compared here as well, or a kept row goes on showing its old value.
bool showsSameLine(const RetailSaleItemModel& a, const RetailSaleItemModel& b)
{
    return a.id == b.id && a.productName == b.productName && a.quantity == b.quantity && keyOf(a.sellPrice) == keyOf(b.sellPrice);
}

// The same rule for return entries: the refund, the cash part and the date are what their rows are
// made from.
bool showsSameReturn(const RetailSaleReturnModel& a, const RetailSaleReturnModel& b)
{
    return a.id == b.id && keyOf(a.refundAmount) == keyOf(b.refundAmount) && keyOf(a.cashRefundAmount) == keyOf(b.cashRefundAmount)
           && a.returnedAt == b.returnedAt;
}

} // namespace

// Works out the whole sheet again from the loaded sale, its return sums, lines and returns. The
// lists are emptied first and refilled, with each piece taken from the previous build when its
// source values match and formatted anew when they do not. One changed() at the end announces
// everything.
void RetailSaleDetailsState::build()
{
    m_summaryRows.clear();
    m_items.clear();
    m_returns.clear();
    m_receiptLine.clear();
    m_returnable = false;
    // With no operations or no sale id the sheet is announced as empty, so the previous sale's
    // rows do not linger.
    if (!m_operations || !m_sale.id) {
        Q_EMIT changed();
        return;
    }
    // The stored row when it is still loaded, else the record the sheet was opened with.
    if (const RetailSaleModel* found = m_operations->sales().retailSaleFor(m_sale))
        m_sale = *found;
    const WorkshopController& w = m_operations->workshop();
    const RegionalSettings regional = w.regional()->settings();
    if (m_shownIn != regional) {
        dropShown();
        // Has to follow dropShown, which resets it. The other way round each build would find a
        // mismatch and throw its kept rows away.
        m_shownIn = regional;
    }
    const QString colon = QStringLiteral(": ");
    const RetailSaleFigures::ReturnSums& sums = m_operations->sales().returnSumsForSale(m_sale.id);

    m_receiptLine = word(ReceiptWord, u"رقم الوصل", u"Receipt") + colon + m_sale.receiptNo;
    const double returned = sums.refund;
    const double cash = sums.cashRefund;
    const double remaining = RetailSaleFigures::remaining(m_sale, sums);
    const double profit = RetailSaleFigures::netProfit(m_sale, sums);
    std::vector<ShownRow> rows;
    // Eleven is the most rows a sale can give: nine fixed ones, plus returned and cashRefund when
    // their amounts are large enough to show.
    rows.reserve(11);
    // `key` is what the value is formatted from: an equal key shows the row built before, and
    // a row of a new value keeps the label it had (the rows are dropped when the language changes).
    // Each kept row is taken at most once (the names differ), so it is moved, not copied.
    const auto row = [&](const char* name, quint64 key, const char16_t* ar, const char16_t* en, const auto& value, const char* tone) {
        // There are three outcomes: an equal key reuses the kept row whole, a new key patches the
        // value in the kept map, and a name not shown last time builds the map from nothing. The
        // value is a callable, so the first outcome formats nothing.
        ShownRow* before = nullptr;
        for (ShownRow& kept : m_shownRows) {
            if (std::strcmp(kept.name, name) == 0) {
                before = &kept;
                break;
            }
        }
        if (before && before->key == key) {
            m_summaryRows.append(before->row);
            rows.push_back(std::move(*before));
            return;
        }
        if (before && before->row.typeId() == QMetaType::QVariantMap) {
            // A new value under the same label and name: the row built before takes it (and
            // its tone, where that changed) in place of a map built anew.
            QVariantMap map = before->row.toMap();
            // Lets go of the kept variant's share of the map before the insert. Qt's maps are
            // copied on write, so as long as the variant still held it, the insert would copy the
            // whole map.
            before->row = QVariant();
            map.insert(QStringLiteral("value"), value());
            if (std::strcmp(before->tone, tone) != 0)
                map.insert(QStringLiteral("tone"), QString::fromLatin1(tone));
            QVariant built(map);
            m_summaryRows.append(built);
            rows.push_back({name, key, tone, std::move(built), std::move(before->label)});
            return;
        }
        // Takes a copy, either of the kept label or of the one label() returns by reference, so
        // later additions to m_labels cannot touch it.
        QString shownLabel = before ? before->label : label(name, ar, en);
        QVariant built = QVariantMap{{QStringLiteral("label"), shownLabel},
                                     {QStringLiteral("value"), value()},
                                     {QStringLiteral("tone"), QString::fromLatin1(tone)},
                                     {QStringLiteral("name"), QString::fromLatin1(name)}};
        m_summaryRows.append(built);
        rows.push_back({name, key, tone, std::move(built), std::move(shownLabel)});
    };
    // Wraps the amount in a callable so that formatMoney runs only when row needs a new text. The
    // amount is captured by value; w is captured by reference and outlives each use within build.
    const auto money = [&w](double amount) { return [&w, amount] { return w.regional()->formatMoney(amount); }; };
    const double netTotal = RetailSaleFigures::netTotal(m_sale, sums);
    const double netPaid = RetailSaleFigures::effectivePaid(m_sale, sums);
    row("date", quint64(m_sale.createdAt), u"التاريخ", u"Date", [&] { return dateText(m_sale.createdAt); },
        "normal");
    row("itemsCount", quint64(m_sale.itemsCount), u"عدد القطع", u"Items count", [&] { return QString::number(m_sale.itemsCount); }, "normal");
    row("subtotal", keyOf(m_sale.subtotal), u"الإجمالي قبل الخصم", u"Subtotal", money(m_sale.subtotal), "normal");
    row("discount", keyOf(m_sale.discount), u"الخصم", u"Discount", money(m_sale.discount), "normal");
    row("total", keyOf(m_sale.total), u"الإجمالي النهائي", u"Total", money(m_sale.total), "normal");
    // When the amount falls back to nothing the row is simply not added, and so is not kept
    // either. Its words stay in m_labels should it appear again.
    if (returned > kShownAbove)
        row("returned", keyOf(returned), u"قيمة المرتجع", u"Returned value", money(returned), "red");
    row("netTotal", keyOf(netTotal), u"صافي الفاتورة", u"Net invoice", money(netTotal), "green");
    row("netPaid", keyOf(netPaid), u"المدفوع الصافي", u"Net paid", money(netPaid), "normal");
    if (cash > kShownAbove)
        row("cashRefund", keyOf(cash), u"مبلغ مسترد", u"Cash refund", money(cash), "blue");
    // The tones follow from the values the keys hold.
    row("remaining", keyOf(remaining), u"المتبقي", u"Remaining", money(remaining), remaining > kShownAbove ? "red" : "grey");
    row("netProfit", keyOf(profit), u"الربح الصافي", u"Net profit", money(profit), profit < 0 ? "red" : "green");
    // Replaces the kept rows only after the last call of row, which searches the old ones and
    // moves out of them.
    m_shownRows = std::move(rows);

    std::vector<ShownLine> lines;
    size_t next = 0;
    for (const RetailSaleItemModel& line : m_operations->sales().saleItemsForRetailSale(m_sale)) {
        const qint64 back = m_operations->sales().retailSaleItemReturnedQuantity(line);
        // One line with units left is enough to make the sale returnable; canOpenReturn relies on
        // this flag.
        m_returnable = m_returnable || m_operations->sales().retailSaleItemReturnableQuantity(line) > 0;
        QVariant shown;
        // The lines come in the same order as before: the next kept one is mostly the one.
        for (size_t k = 0; k < m_shownLines.size(); ++k) {
            // Searches in a circle from the line after the last match. With three kept lines and
            // next at 1 the order tried is 1, 2, 0. A match at 2 sets next to 3, which the modulo
            // turns into 0. An unchanged sale thus costs one comparison per line.
            const ShownLine& kept = m_shownLines[(next + k) % m_shownLines.size()];
            if (kept.back == back && showsSameLine(kept.line, line)) {
                shown = kept.row;
                next = (next + k) % m_shownLines.size() + 1;
                break;
            }
        }
        if (!shown.isValid()) {
            // Floored at zero, so the row cannot show negative units. A line of 5 with 2 returned
            // at a price of 4.00 shows 3/5 and a value of 12.00.
            const qint64 net = std::max<qint64>(0, line.quantity - back);
            shown = QVariantMap{
                {QStringLiteral("name"), line.productName},
                {QStringLiteral("detail"), word(NetQtyWord, u"صافي الكمية", u"Net qty") + colon + QString::number(net)
                                               + QStringLiteral("/") + QString::number(line.quantity) + QStringLiteral(" • ")
                                               + word(SellWord, u"سعر البيع", u"Sell") + colon
                                               + w.regional()->formatMoney(line.sellPrice)},
                {QStringLiteral("returnedText"),
                 back > 0 ? word(ReturnedWord, u"مرتجع", u"Returned") + colon + QString::number(back) : QString()},
                {QStringLiteral("valueText"), w.regional()->formatMoney(std::max(0.0, double(net) * line.sellPrice))}};
        }
        m_items.append(shown);
        lines.push_back({line, back, std::move(shown)});
    }
    m_shownLines = std::move(lines);

    std::vector<ShownReturn> returns;
    const auto latest = m_operations->sales().returnsForRetailSale(m_sale.id);
    // The list is newest first, so the limit keeps the latest returns and leaves out the older
    // ones. The summary above still counts them, as it uses the sums of the whole sale.
    for (size_t i = 0; i < latest.size() && i < kReturnRows; ++i) {
        const RetailSaleReturnModel& r = latest[i];
        QVariant shown;
        for (const ShownReturn& kept : m_shownReturns) {
            if (showsSameReturn(kept.entry, r)) {
                shown = kept.row;
                break;
            }
        }
        if (!shown.isValid()) {
            // A return with some cash in it is tagged as cash: a refund of 10 with 2 paid out
            // shows Cash, although the other 8 was not paid out.
            const bool isCash = r.cashRefundAmount > kShownAbove;
            shown = QVariantMap{{QStringLiteral("refundText"), w.regional()->formatMoney(r.refundAmount)},
                                {QStringLiteral("dateText"), dateText(r.returnedAt)},
                                {QStringLiteral("tagText"), isCash ? word(CashWord, u"نقدي", u"Cash")
                                                                   : word(DebtReducedWord, u"خفض دين", u"Debt reduced")},
                                {QStringLiteral("isCash"), isCash}};
        }
        m_returns.append(shown);
        returns.push_back({r, std::move(shown)});
    }
    m_shownReturns = std::move(returns);
    Q_EMIT changed();
}

void RetailSaleDetailsState::printReceipt()
{
    if (m_operations && m_sale.id)
        m_operations->printRetailSaleReceipt(m_sale);
}

// Answers from the flag of the last build. Asking has a side effect: a refusal shows its notice,
// so this belongs to the user's action and not to a binding that is evaluated repeatedly.
bool RetailSaleDetailsState::canOpenReturn()
{
    if (!m_operations)
        return false;
    if (m_returnable)
        return true;
    m_operations->workshop().showSnack(tr(u"معلومة", u"Info"),
                                       tr(u"كل عناصر هذه الفاتورة مرتجعة مسبقاً",
                                            u"All items in this invoice have already been returned"),
                                       false);
    return false;
}

// --- the return sheet -----------------------------------------------------------------------

RetailSaleReturnState::RetailSaleReturnState(QObject* parent) : PageState(parent) {}

void RetailSaleReturnState::rebuildAfter(const QStringList& reloaded)
{
    if (touchesSales(reloaded))
        rebuild();
}

void RetailSaleReturnState::setOperations(RetailOperations* operations)
{
    if (!watchOperations(m_operations, operations, &RetailSaleReturnState::operationsChanged))
        return;
    disconnect(m_numberFormat);
    m_numberFormat = {};
    if (m_operations)
        m_numberFormat = connect(&m_operations->workshop(), &WorkshopController::numberDateLocaleChanged, this, [this] {
            // The kept rows hold formatted prices, so they must go before rebuild gets a chance to
            // match them.
            m_shownLines.clear();
            rebuild();
        });
    m_shownLines.clear();
    rebuild();
}

void RetailSaleReturnState::retranslate()
{
    // The kept rows contain words of the previous language and would otherwise be matched and
    // shown again.
    m_shownLines.clear();
    rebuild();
}

void RetailSaleReturnState::load(double saleId)
{
    m_saleId = qint64(saleId);
    // The sale is copied as it was opened, so the sheet can find its present row later and still
    // has a record to show if that row is no longer loaded. The selection and the note belong to
    // one sale, so both start empty.
    m_openedWith.reset();
    if (m_operations)
        if (const RetailSaleModel* found = m_operations->sales().retailSaleById(m_saleId))
            m_openedWith = *found;
    m_selected.clear();
    if (!m_note.isEmpty()) {
        m_note.clear();
        Q_EMIT noteChanged();
    }
    rebuild();
}

// A line that was never chosen counts as 0 units.
qint64 RetailSaleReturnState::selectedOf(qint64 lineId) const
{
    for (const auto& [id, units] : m_selected)
        if (id == lineId)
            return units;
    return 0;
}

int RetailSaleReturnState::selectedUnits() const
{
    qint64 sum = 0;
    for (const auto& entry : m_selected)
        sum += std::max<qint64>(0, entry.second);
    return int(sum);
}

// Puts the chosen lines in the order the sheet lists them, whatever order they were picked in:
// picks (7, 1) then (5, 2) with lines listed 5, 7 give (5, 2), (7, 1).
RetailReturnQuantities RetailSaleReturnState::quantities() const
{
    RetailReturnQuantities out;
    for (const RetailSaleItemModel& line : m_returnable)
        if (const qint64 units = selectedOf(line.id.value_or(0)); units > 0)
            out.emplace_back(*line.id, units);
    // Chosen lines that are no longer listed, for instance because a reload found them fully
    // returned, are added at the end. They reach returnRetailSale and its checks instead of
    // silently vanishing.
    for (const auto& [id, units] : m_selected) {
        const bool listed = std::any_of(out.begin(), out.end(), [id = id](const auto& e) { return e.first == id; });
        if (!listed && units > 0)
            out.emplace_back(id, units);
    }
    return out;
}

// Derives the returnable lines, the preview figures and the rows from the sale and m_selected. The
// selection itself is left untouched, so it survives reloads and format changes.
void RetailSaleReturnState::rebuild()
{
    m_returnable.clear();
    m_lines.clear();
    m_figures = RetailSaleMoney::ReturnFigures();
    const RetailSaleModel* sale = nullptr;
    if (m_operations && m_saleId > 0) {
        // Looks the sale up by the record it was opened with, or by id when it was not loaded at
        // opening. Failing both, the opened copy stands in, which keeps the sheet filled.
        sale = m_openedWith ? m_operations->sales().retailSaleFor(*m_openedWith) : m_operations->sales().retailSaleById(m_saleId);
        if (!sale && m_openedWith)
            sale = &*m_openedWith;
    }
    if (!sale) {
        Q_EMIT changed();
        return;
    }
    const QString colon = QStringLiteral(": ");
    std::vector<RetailSaleMoney::Request> requests;
    for (const RetailSaleItemModel& line : m_operations->sales().saleItemsForRetailSale(*sale)) {
        if (m_operations->sales().retailSaleItemReturnableQuantity(line) <= 0)
            continue;
        m_returnable.push_back(line);
        if (const qint64 units = selectedOf(line.id.value_or(0)); units > 0)
            requests.emplace_back(line, units);
    }
    // The same order and lines the confirmation hands to the return, so the held last line
    // and the split are the ones stored.
    m_figures = m_operations->sales().previewRetailSaleReturn(*sale, requests);
    const WorkshopController& w = m_operations->workshop();
    const RegionalSettings regional = w.regional()->settings();
    if (m_shownIn != regional) {
        m_shownLines.clear();
        m_shownIn = regional;
    }
    std::vector<ShownLine> shown;
    shown.reserve(m_returnable.size());
    // Steps through m_figures.lines alongside the rows. Requests were added only for lines with
    // chosen units and in this same order, so only those lines advance it: with A 0, B 2 and C 1
    // chosen, A gets no refund, B takes figure 0 and C takes figure 1.
    size_t figure = 0;
    size_t next = 0;
    for (const RetailSaleItemModel& line : m_returnable) {
        const qint64 lineId = line.id.value_or(0);
        const qint64 returnable = m_operations->sales().retailSaleItemReturnableQuantity(line);
        const qint64 already = m_operations->sales().retailSaleItemReturnedQuantity(line);
        const qint64 selected = selectedOf(lineId);
        double refund = 0.0;
        if (selected > 0 && figure < m_figures.lines.size())
            refund = m_figures.lines[figure++].lineRefund;
        // The refund is part of the comparison because it comes from a preview of the whole
        // selection, so a line's amount may move when another line is changed.
        ShownLine now{line, returnable, already, selected, std::bit_cast<quint64>(refund), QVariant()};
        // The lines come in the order they were shown in: the next kept one is mostly the one.
        for (size_t k = 0; k < m_shownLines.size(); ++k) {
            const ShownLine& kept = m_shownLines[(next + k) % m_shownLines.size()];
            if (kept.returnable == returnable && kept.already == already && kept.selected == selected && kept.refund == now.refund
                && showsSameLine(kept.line, line)) {
                now.row = kept.row;
                next = (next + k) % m_shownLines.size() + 1;
                break;
            }
        }
        if (now.row.isValid()) {
            m_lines.append(now.row);
            shown.push_back(std::move(now));
            continue;
        }
        now.row = QVariantMap{
            {QStringLiteral("lineId"), double(lineId)},
            {QStringLiteral("name"), line.productName},
            {QStringLiteral("returnableText"), tr(u"المتبقي للإرجاع", u"Returnable") + colon + QString::number(returnable)
                                                   + QStringLiteral(" / ") + QString::number(line.quantity)},
            {QStringLiteral("alreadyText"), already > 0 ? tr(u"مرتجع سابقاً", u"Already returned") + colon + QString::number(already)
                                                        : QString()},
            {QStringLiteral("priceText"), w.regional()->formatMoney(line.sellPrice)},
            {QStringLiteral("selected"), int(selected)},
            {QStringLiteral("returnable"), int(returnable)},
            {QStringLiteral("refundText"), w.regional()->formatMoney(selected >= 1 ? refund : 0.0)}};
        m_lines.append(now.row);
        shown.push_back(std::move(now));
    }
    m_shownLines = std::move(shown);
    Q_EMIT changed();
}

QString RetailSaleReturnState::subtitle() const
{
    const RetailSaleModel* sale = m_operations && m_openedWith ? m_operations->sales().retailSaleFor(*m_openedWith) : nullptr;
    const QString receipt = sale ? sale->receiptNo.toString() : (m_openedWith ? m_openedWith->receiptNo.toString() : QString());
    int lines = 0;
    // The number of chosen lines only picks the wording, while the text shows units: two lines
    // with 1 and 2 units read as Selected: 3.
    for (const auto& entry : m_selected)
        lines += entry.second > 0 ? 1 : 0;
    const QString tail = lines > 0 ? tr(u"المحدد", u"Selected") + QStringLiteral(": ") + QString::number(selectedUnits())
                                   : tr(u"اختر المنتجات", u"Select items");
    return QStringLiteral("#") + receipt + QStringLiteral(" • ") + tail;
}

QString RetailSaleReturnState::money(double amount) const
{
    // Without operations there are no regional settings to format by, so the amount is shown
    // plainly with two decimals.
    return m_operations ? m_operations->workshop().regional()->formatMoney(amount) : QString::number(amount, 'f', 2);
}

QString RetailSaleReturnState::refundText() const { return money(m_figures.refund); }
QString RetailSaleReturnState::debtReductionText() const { return money(m_figures.debtReduction); }
QString RetailSaleReturnState::cashRefundText() const { return money(m_figures.cashRefund); }
QString RetailSaleReturnState::profitImpactText() const { return money(m_figures.profitImpact); }

// The step buttons and selectAll end here, so this is where a quantity is held to what can still
// be returned: asking for 5 of a line with 3 left stores 3. Zero or less removes the line from the
// selection.
void RetailSaleReturnState::setQuantity(double lineIdArg, int quantity)
{
    const qint64 lineId = qint64(lineIdArg);
    if (lineId <= 0)
        return;
    const auto line = std::find_if(m_returnable.begin(), m_returnable.end(), [lineId](const RetailSaleItemModel& l) { return l.id == lineId; });
    // A line that is not listed has a maximum of 0, so a positive request for it stores 0 units.
    // The sums and the request lists skip such an entry.
    const qint64 max = line == m_returnable.end() ? 0 : m_operations->sales().retailSaleItemReturnableQuantity(*line);
    auto entry = std::find_if(m_selected.begin(), m_selected.end(), [lineId](const auto& e) { return e.first == lineId; });
    if (quantity <= 0) {
        if (entry != m_selected.end())
            m_selected.erase(entry);
    } else {
        const qint64 units = std::clamp<qint64>(quantity, 0, max);
        if (entry != m_selected.end())
            entry->second = units;
        else
            m_selected.emplace_back(lineId, units);
    }
    rebuild();
}

void RetailSaleReturnState::increase(double lineId)
{
    // May ask for one unit too many; the clamp in setQuantity stops it at the line's maximum.
    setQuantity(lineId, int(selectedOf(qint64(lineId)) + 1));
}

void RetailSaleReturnState::decrease(double lineId)
{
    // Going from 1 to 0 removes the entry, and a line already at 0 asks for -1, which changes
    // nothing in the selection.
    setQuantity(lineId, int(selectedOf(qint64(lineId)) - 1));
}

void RetailSaleReturnState::selectAll(double lineId)
{
    const auto line = std::find_if(m_returnable.begin(), m_returnable.end(), [id = qint64(lineId)](const RetailSaleItemModel& l) { return l.id == id; });
    if (line != m_returnable.end())
        setQuantity(lineId, int(m_operations->sales().retailSaleItemReturnableQuantity(*line)));
}

// Fills m_selected directly instead of calling setQuantity for each line. That call ends in
// rebuild, which clears and refills m_returnable and would invalidate the loop running over it.
void RetailSaleReturnState::returnAll()
{
    m_selected.clear();
    for (const RetailSaleItemModel& line : m_returnable)
        if (line.id)
            m_selected.emplace_back(*line.id, m_operations->sales().retailSaleItemReturnableQuantity(line));
    rebuild();
}

bool RetailSaleReturnState::confirm()
{
    // m_saving turns away a second confirm arriving while the first is still running, for instance
    // from a handler of the signals below, so one selection is not sent twice.
    if (!m_operations || m_saving || selectedUnits() == 0)
        return false;
    const RetailSaleModel* loaded = m_openedWith ? m_operations->sales().retailSaleFor(*m_openedWith) : nullptr;
    // A copy, because the write is followed by a reload that may replace the list loaded points
    // into.
    const RetailSaleModel sale = loaded ? *loaded : m_openedWith.value_or(RetailSaleModel());
    // The signals and the return's own notices can run code that destroys this object. After the
    // write, members may be touched only if this guarded pointer is still set; otherwise just the
    // result is passed back.
    QPointer<RetailSaleReturnState> self(this);
    m_saving = true;
    Q_EMIT savingChanged();
    Q_EMIT changed();
    const bool done = m_operations->sales().returnRetailSale(sale, quantities(), m_note);
    if (!self)
        return done;
    m_saving = false;
    Q_EMIT savingChanged();
    Q_EMIT changed();
    // Announced after m_saving is cleared, so a handler sees the sheet at rest. After a refusal
    // the selection and the note remain, and the user can correct them and try again.
    if (done)
        Q_EMIT saved();
    return done;
}
