/*
 * Holds what the deposit dialog shows and checks what the user enters. The constructor reads
 * providers, currency and minimum from the deposit configuration; after that the typed amount, the
 * chosen provider and the validation code are what changes. Fee, total and labels are not stored
 * but worked out at each read, so the changed signal is what makes the view read them again.
 * submit() either sets a validation code or emits submitted for its listener to act on; no payment
 * is started here.
 */
#include "tools_store/tools_store_deposit.h"

#include "core/workshop_controller.h"
#include "platform/url_opener.h"
#include "tools_store/rules/tools_store_account_rules.h"
#include "tools_store/rules/tools_store_catalog.h"
#include "tools_store/tools_store_client.h"
#include "whatsapp/messages/whatsapp_chat_link.h"

#include <cmath>

using nlohmann::ordered_json;

ToolsStoreDepositDialogState::ToolsStoreDepositDialogState(ToolsStoreClient* client, ordered_json config,
                                                           QString deliveryEmail, QString workshopName, QObject* parent)
    : QObject(parent),
      m_client(client),
      m_deliveryEmail(std::move(deliveryEmail)),
      m_workshopName(std::move(workshopName))
{
    // A configuration that is not an object, or has no providers, goes on as a null value instead
    // of failing in at().
    m_providers = toolsStoreMaps(config.is_object() && config.contains("providers") ? config.at("providers") : ordered_json());
    // The first provider starts out selected. With none the id is empty, and submit() has no
    // payment method to pass on.
    m_selectedProviderId = m_providers.empty() ? QString() : toolsStoreText(m_providers.front(), "id");
    m_currency = config.is_object() && config.contains("currency") ? toolsStoreText(config, "currency") : QStringLiteral("USD");
    m_minimum = toolsStoreNumber(config, "minimumAmount");
    // The finance number is read for USD only; in other currencies the member is left as it was.
    if (m_currency == u"USD")
        m_financeNumber = toolsStoreText(config, "financialWhatsapp").trimmed();
    // The field starts at the minimum: 1000 gives "1000" in IQD and 5 gives "5.00" in other
    // currencies. The 'f' format keeps large amounts out of exponent notation. A minimum of 0
    // fills in nothing.
    if (m_minimum > 0)
        m_amountText = m_currency == u"IQD" ? QString::number(std::round(m_minimum), 'f', 0)
                                            : QString::number(m_minimum, 'f', 2);
    // Texts are translated when read, so a language change needs no recalculation, only the
    // signals that make the view read again.
    if (m_client)
        connect(&m_client->workshop().settings().regional(), &RegionalSettingsGroup::appLanguageChanged, this, [this] {
            Q_EMIT textsChanged();
            Q_EMIT changed();
        });
}

QString ToolsStoreDepositDialogState::tr(const QString& ar, const QString& en) const
{
    return m_client ? m_client->workshop().tr(ar, en) : en;
}

QString ToolsStoreDepositDialogState::money(double amount) const
{
    return toolsStoreFormatAmount(amount, m_currency) + u' ' + m_currency;
}

// The returned reference points into m_providers or to the static empty object, which outlives the
// call. Callers can therefore read fees without first checking that a provider is selected.
const ordered_json& ToolsStoreDepositDialogState::selectedProvider() const
{
    static const ordered_json none = ordered_json::object();
    for (const ordered_json& provider : m_providers) {
        if (toolsStoreText(provider, "id") == m_selectedProviderId)
            return provider;
    }
    return none;
}

QString ToolsStoreDepositDialogState::minimumLine() const
{
    return tr(QStringLiteral("الحد الأدنى"), QStringLiteral("Minimum")) + u' ' + money(m_minimum);
}

void ToolsStoreDepositDialogState::setAmountText(const QString& text)
{
    // Setting the same text again does nothing, so a text field bound both ways does not loop and
    // a validation message stays until the text really changes.
    if (text == m_amountText)
        return;
    m_amountText = text;
    m_validation.clear();
    Q_EMIT changed();
}

namespace {

// Text that cannot be read as an amount counts as 0, so the rows still have figures while the
// field is empty or half typed. submit() does the real check.
ToolsStoreDepositAmounts depositDialogAmounts(const QString& typed, const ordered_json& provider, const QString& currency)
{
    return toolsStoreDepositAmounts(toolsStoreTypedAmount(typed).value_or(0), toolsStoreNumber(provider, "fixedFee"),
                                    toolsStoreNumber(provider, "percentageFee"), currency);
}

// One of the two fees above zero is enough: 0 fixed with 2.9 percent counts as a fee.
bool depositDialogHasFee(const ordered_json& provider)
{
    return toolsStoreNumber(provider, "fixedFee") > 0 || toolsStoreNumber(provider, "percentageFee") > 0;
}

} // namespace

QString ToolsStoreDepositDialogState::amountRow() const
{
    return money(depositDialogAmounts(m_amountText, selectedProvider(), m_currency).amount);
}

bool ToolsStoreDepositDialogState::hasFee() const
{
    return depositDialogHasFee(selectedProvider());
}

QString ToolsStoreDepositDialogState::feeLabel() const
{
    const ordered_json& provider = selectedProvider();
    if (!depositDialogHasFee(provider))
        return tr(QStringLiteral("رسوم الدفع (بدون رسوم)"), QStringLiteral("Payment fee (No fee)"));
    // The closing bracket belongs to this part and the opening one is added below, which keeps
    // both out of the translated text. A percentage of 2.9 ends the label with "+ 2.90%)".
    const QString parts = toolsStoreFormatAmount(toolsStoreNumber(provider, "fixedFee"), m_currency) + QStringLiteral(" + ")
                          + QString::number(toolsStoreNumber(provider, "percentageFee"), 'f', 2) + QStringLiteral("%)");
    return tr(QStringLiteral("رسوم الدفع"), QStringLiteral("Payment fee")) + QStringLiteral(" (") + parts;
}

QString ToolsStoreDepositDialogState::feeRow() const
{
    return money(depositDialogAmounts(m_amountText, selectedProvider(), m_currency).fee);
}

QString ToolsStoreDepositDialogState::totalRow() const
{
    return money(depositDialogAmounts(m_amountText, selectedProvider(), m_currency).total);
}

QVariantList ToolsStoreDepositDialogState::providers() const
{
    QVariantList tiles;
    for (const ordered_json& provider : m_providers) {
        const QString id = toolsStoreText(provider, "id");
        const ToolsStoreTextPair label = toolsStoreDepositProviderLabel(id, toolsStoreText(provider, "name"));
        const bool fee = depositDialogHasFee(provider);
        // The figures read left to right inside a right-to-left label ("رسوم 0.30 USD + 2.90%"
        // would otherwise be reordered around its Latin runs).
        const QString figures = money(toolsStoreNumber(provider, "fixedFee")) + QStringLiteral(" + ")
                                + QString::number(toolsStoreNumber(provider, "percentageFee"), 'f', 2) + u'%';
        // 0x2066 and 0x2069 are Unicode's left-to-right isolate and its end mark. They are added
        // only for Arabic and Kurdish; other languages get the bare figures.
        const bool rightToLeft = m_client && (m_client->workshop().isArabicLanguage() || m_client->workshop().isKurdishLanguage());
        const QString pill = !fee ? tr(QStringLiteral("بدون رسوم"), QStringLiteral("No fee"))
                                  : tr(QStringLiteral("رسوم"), QStringLiteral("Fee")) + u' '
                                        + (rightToLeft ? QChar(0x2066) + figures + QChar(0x2069) : figures);
        // Picks the artwork by provider id. An id not listed here still gets a tile, with the
        // generic brand.
        const char* brand = id == u"wayl" || id == u"alqaseh" ? "cards"
                            : id == u"zaincash"               ? "zaincash"
                            : id == u"nowpayments"            ? "usdt"
                            : id == u"binancepay"             ? "binance"
                                                              : "generic";
        // A provider without an id is not shown as selected, even while the selected id is empty
        // too.
        tiles.append(QVariantMap{{QStringLiteral("id"), id},
                                 {QStringLiteral("label"), tr(label.first, label.second)},
                                 {QStringLiteral("feePill"), pill},
                                 {QStringLiteral("hasFee"), fee},
                                 {QStringLiteral("selected"), !id.isEmpty() && id == m_selectedProviderId},
                                 {QStringLiteral("brand"), QString::fromLatin1(brand)}});
    }
    return tiles;
}

void ToolsStoreDepositDialogState::selectProvider(const QString& id)
{
    // Choosing the current provider again is ignored unless a validation message is showing; then
    // it goes on, to clear the message.
    if (id == m_selectedProviderId && m_validation.isEmpty())
        return;
    m_selectedProviderId = id;
    m_validation.clear();
    Q_EMIT changed();
}

// The stored code is translated at each read, so a message already showing follows a language
// change. amount_invalid has no test of its own and takes the last line.
QString ToolsStoreDepositDialogState::validationMessage() const
{
    if (m_validation.isEmpty())
        return {};
    if (m_validation == u"below_minimum")
        return tr(QStringLiteral("المبلغ أقل من الحد الأدنى المسموح."), QStringLiteral("The amount is below the allowed minimum."));
    if (m_validation == u"provider_required")
        return tr(QStringLiteral("اختر طريقة الدفع."), QStringLiteral("Choose a payment method."));
    return tr(QStringLiteral("أدخل مبلغاً صالحاً للإيداع."), QStringLiteral("Enter a valid deposit amount."));
}

QString ToolsStoreDepositDialogState::payLabel() const
{
    return tr(QStringLiteral("متابعة للدفع"), QStringLiteral("Continue to pay")) + QStringLiteral("  ") + totalRow();
}

void ToolsStoreDepositDialogState::submit()
{
    // The three failures set a code and reach the changed signal at the end. The valid case
    // returns early, leaving the dialog's state as it is.
    switch (toolsStoreCheckDeposit(m_amountText, m_minimum, m_selectedProviderId)) {
    case ToolsStoreDepositInput::AmountInvalid:
        m_validation = QStringLiteral("amount_invalid");
        break;
    case ToolsStoreDepositInput::BelowMinimum:
        m_validation = QStringLiteral("below_minimum");
        break;
    case ToolsStoreDepositInput::ProviderRequired:
        m_validation = QStringLiteral("provider_required");
        break;
    case ToolsStoreDepositInput::Valid:
        // The dereference relies on the check above having accepted the same text as an amount.
        // What goes out is the typed amount, without the fee that totalRow() includes.
        Q_EMIT submitted(*toolsStoreTypedAmount(m_amountText), m_selectedProviderId);
        return;
    }
    Q_EMIT changed();
}

void ToolsStoreDepositDialogState::contactFinance()
{
    if (!m_client)
        return;
    WorkshopController& w = m_client->workshop();
    const QString title = tr(QStringLiteral("تعذر فتح واتساب"), QStringLiteral("Could not open WhatsApp"));
    // The number is checked before the opener, so a badly configured number gets its own message
    // and no link is built from it.
    const std::optional<QString> digits = toolsStoreFinanceDigits(m_financeNumber);
    if (!digits) {
        w.showSnack(title, tr(QStringLiteral("رقم القسم المالي غير مهيأ بصورة صحيحة."),
                              QStringLiteral("The finance department number is not configured correctly.")));
        return;
    }
    const ToolsStoreFinanceMessage message = toolsStoreFinanceMessage(m_deliveryEmail, m_workshopName);
    UrlOpener* opener = m_client->urlOpener();
    // A missing opener and a failed opening share one message. The null test comes first, so the
    // link is built only when there is an opener to take it.
    if (!opener || !opener->openUrl(whatsappChatLink(*digits, w.tr(message.arabic, message.english, message.kurdish))))
        w.showSnack(title, tr(QStringLiteral("تحقق من تثبيت واتساب ثم حاول مجدداً."),
                              QStringLiteral("Check that WhatsApp is installed, then try again.")));
}
