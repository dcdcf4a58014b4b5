/*
 * Holds the label count a user picks for one barcode and hands it to a print callback. The count
 * is kept as text, so the field may be empty or hold 0 while it is being edited. count() parses
 * that text on each read, while the buttons, the chips and finishEditing write a clamped number
 * back through setCount. countChanged also refreshes the button caption and the chips, which are
 * derived from the text. print and close share one flag, so whichever comes first ends the sheet.
 */
#include "printing/stock_barcode_print_sheet_state.h"

#include "core/workshop_controller.h"
#include "printing/stock_labels.h"

#include <QtCore/QTimer>
#include <QtCore/QVariantMap>

#include <algorithm>

StockBarcodePrintSheetState::StockBarcodePrintSheetState(const WorkshopController* workshop, QString code,
                                                         QString name, QString priceText, int stockQuantity,
                                                         PrintAction print, QObject* parent)
    : QObject(parent), m_workshop(workshop), m_code(std::move(code)), m_name(std::move(name)),
      m_priceText(std::move(priceText)), m_stockQuantity(stockQuantity), m_print(std::move(print))
{
    // The button caption and the stock chip hold translated words but notify through countChanged,
    // so a language switch has to emit both signals.
    if (workshop)
        connect(&workshop->settings().regional(), &RegionalSettingsGroup::appLanguageChanged, this, [this] {
            Q_EMIT textsChanged();
            Q_EMIT countChanged();
        });
}

QString StockBarcodePrintSheetState::trText(const char* ar, const char* en) const
{
    if (!m_workshop)
        return QString::fromUtf8(en);
    return m_workshop->tr(QString::fromUtf8(ar), QString::fromUtf8(en));
}

QString StockBarcodePrintSheetState::displayName() const
{
    const QString trimmed = m_name.trimmed();
    return trimmed.isEmpty() ? trText("منتج بدون اسم", "Unnamed product") : trimmed;
}

// Keeps the ASCII digits and drops the rest, so "-5" gives 5. No digits at all, or a number too
// large for 64 bits, gives 1; a larger value that still parses is capped so that it fits an int.
int StockBarcodePrintSheetState::parseCount(const QString& text)
{
    QString digits;
    for (const QChar c : text.trimmed())
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    bool ok = false;
    const qlonglong value = digits.toLongLong(&ok);
    if (!ok)
        return 1;
    return int(std::min<qlonglong>(value, 1'000'000'000));
}

std::vector<int> StockBarcodePrintSheetState::chipValues(int stockQuantity)
{
    std::vector<int> values{1, 2, 5, 10};
    if (stockQuantity > 0) {
        // A stock above kMaxStockLabelCount is offered as that maximum. A stock of 5 adds nothing,
        // because 5 is already in the list.
        const int stock = std::clamp(stockQuantity, 0, kMaxStockLabelCount);
        if (std::find(values.begin(), values.end(), stock) == values.end())
            values.push_back(stock);
    }
    values.erase(std::remove_if(values.begin(), values.end(),
                                [](int v) { return v < 1 || v > kMaxStockLabelCount; }),
                 values.end());
    return values;
}

// Does not clamp: an empty field, "0" or "999" stays as typed until something goes through
// setCount.
void StockBarcodePrintSheetState::setCountText(const QString& text)
{
    // The field takes digits only, three at most.
    QString digits;
    for (const QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9') && digits.size() < 3)
            digits += c;
    if (digits == m_countText)
        return;
    m_countText = digits;
    Q_EMIT countChanged();
}

void StockBarcodePrintSheetState::setCount(int value)
{
    const QString text = QString::number(clampStockLabelCount(value));
    if (text == m_countText)
        return;
    m_countText = text;
    Q_EMIT countChanged();
}

QString StockBarcodePrintSheetState::printButtonText() const
{
    const QString n = QString::number(clampStockLabelCount(count()));
    return trText("طباعة %1 باركود", "Print %1 barcode(s)").arg(n);
}

QVariantList StockBarcodePrintSheetState::chips() const
{
    QVariantList out;
    const int current = count();
    for (const int value : chipValues(m_stockQuantity)) {
        // A stock of 10 or less gets no stock wording: with 7 in stock the chip just reads 7.
        const bool isStock = m_stockQuantity > 10 && value == std::clamp(m_stockQuantity, 0, kMaxStockLabelCount)
            && value > 10;
        const QString label = isStock ? trText("كمية المخزون %1", "Stock %1").arg(value) : QString::number(value);
        out.append(QVariantMap{{QStringLiteral("value"), value},
                               {QStringLiteral("label"), label},
                               {QStringLiteral("selected"), value == current}});
    }
    return out;
}

void StockBarcodePrintSheetState::decrement()
{
    // With "1" in the field this asks for 0, which setCount lifts back to 1, so nothing changes
    // and no signal goes out.
    setCount(count() - 1);
}

void StockBarcodePrintSheetState::increment()
{
    setCount(count() + 1);
}

void StockBarcodePrintSheetState::finishEditing()
{
    setCount(count());
}

void StockBarcodePrintSheetState::chooseCount(int value)
{
    setCount(value);
}

void StockBarcodePrintSheetState::print()
{
    if (m_closed || !hasBarcode())
        return;
    // The field may still hold an entry such as 0 that was never normalised, so the count is
    // clamped again here.
    const int chosen = clampStockLabelCount(count());
    // Set before the signal, so a close() called in response returns at once instead of emitting a
    // second time.
    m_closed = true;
    Q_EMIT closeRequested();
    // The job runs on its own after the sheet has gone and outlives it.
    if (PrintAction action = m_print)
        QTimer::singleShot(0, [action, chosen] { action(chosen); });
}

void StockBarcodePrintSheetState::close()
{
    if (m_closed)
        return;
    m_closed = true;
    Q_EMIT closeRequested();
}
