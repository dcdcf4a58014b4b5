/*
 * Turns one service's JSON and the store's last reply into the state of an order form, and sends
 * the order through the client. The constructor reads limits, price and terms once; the setters
 * then bound what the user enters and emit `changed`. `canPlace` is the gate to `runPlaceOrder`,
 * which checks the fields and awaits the client. While `m_submitting` is set the setters refuse
 * edits, so the quantity and values stay those of the order sent. The sheet's own reply and the
 * client's `orderPlaced` signal both end in `placed`.
 */
#include "tools_store/tools_store_order_sheet_state.h"

#include "cloud/vendor_client/backend_errors.h"
#include "core/workshop_controller.h"
#include "inspection/rules/imei_check.h"
#include "platform/picture_address.h"
#include "tools_store/rules/tools_store_catalog.h"
#include "tools_store/tools_store_client.h"

#include <QtCore/QDebug>

#include <algorithm>
#include <climits>
#include <cmath>

using nlohmann::ordered_json;

namespace {

// An integer read from its text: 3 and "3" read, 3.5, 3.0 and other texts do not.
std::optional<int> orderSheetInteger(const ordered_json& value)
{
    // A number beyond the range of int is clamped, not wrapped: 3000000000 reads as 2147483647.
    // The same digits as text fail toInt() and read as nothing, so the caller's fallback applies.
    if (value.is_number_integer())
        return int(std::clamp<long long>(value.get<long long>(), INT_MIN, INT_MAX));
    if (!value.is_string())
        return std::nullopt;
    bool ok = false;
    const int number = QString::fromStdString(value.get<std::string>()).toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

// Needs a real JSON boolean: the text "true" and the number 1 both count as false.
bool orderSheetTrue(const ordered_json& object, const char* key)
{
    const ordered_json& value = toolsStoreMember(object, key);
    return value.is_boolean() && value.get<bool>();
}

int orderSheetMaxLength(const ordered_json& field)
{
    const std::optional<int> length = orderSheetInteger(toolsStoreMember(field, "maxLength"));
    // An unreadable length gives 500, 2000 is cut to 500 and 0 is raised to 1, so a field can hold
    // at least one character.
    return std::clamp(length.value_or(500), 1, 500);
}

// An IMEI as typed, with Arabic-Indic digits read as 0-9 (a keyboard in Arabic types them).
QString imeiDigits(const QString& value)
{
    QString digits = value;
    for (QChar& c : digits) {
        // Two blocks of digits are mapped by their distance from their own zero: U+0663 and U+06F3
        // both lie 3 above it and become '3'. Other characters, spaces and dashes included, stay
        // as typed.
        if (c.unicode() >= 0x0660 && c.unicode() <= 0x0669)
            c = QChar(u'0' + (c.unicode() - 0x0660));
        else if (c.unicode() >= 0x06F0 && c.unicode() <= 0x06F9)
            c = QChar(u'0' + (c.unicode() - 0x06F0));
    }
    return digits;
}

QString orderSheetCurrency(const ordered_json& service)
{
    const QString code = toolsStoreText(service, "currency");
    return code.isEmpty() ? QStringLiteral("USD") : code;
}

} // namespace

ToolsStoreOrderSheetState::ToolsStoreOrderSheetState(ToolsStoreClient* client, ordered_json service,
                                                     const ordered_json& storeData, QObject* parent)
    : QObject(parent), m_client(client), m_service(std::move(service))
{
    m_fields = toolsStoreMaps(toolsStoreMember(m_service, "fields"));
    // Each named field starts with an empty entry. setFieldValue() accepts only names found here,
    // and two fields of one name share a single entry.
    for (const ordered_json& field : m_fields)
        m_values[toolsStoreText(field, "name")] = QString();
    m_imageUrl = outsidePictureAddress(toolsStoreText(m_service, "imageUrl"));
    m_minQuantity = orderSheetInteger(toolsStoreMember(m_service, "minQuantity")).value_or(1);
    // Without a readable maximum the quantity is fixed at the minimum: a service giving only
    // minQuantity 5 is ordered by 5, and showsStepper() is false.
    m_maxQuantity = orderSheetInteger(toolsStoreMember(m_service, "maxQuantity")).value_or(m_minQuantity);
    m_unitPrice = toolsStoreOrderablePrice(m_service);
    m_quantity = m_minQuantity;
    const ordered_json& policy = toolsStoreMember(storeData, "purchasePolicy");
    m_policy = policy.is_object() ? policy : ordered_json::object();
    m_termsVersion = toolsStoreText(m_policy, "version").trimmed();
    m_deliveryEmail = toolsStoreText(storeData, "deliveryEmail").trimmed();
    // Checkout opens only with the switch on, an address for the result and a version of the
    // terms, which goes out with the order. It is decided once: a later store reply does not alter
    // an open sheet.
    m_checkoutOpen = orderSheetTrue(storeData, "purchaseEnabled") && !m_deliveryEmail.isEmpty() && !m_termsVersion.isEmpty();
    if (m_client) {
        // Both signals are needed, as the translated texts are split between them: the policy and
        // closed notice follow `textsChanged`, while the error, button label and in-flight notice
        // follow `changed`.
        connect(&m_client->workshop().settings().regional(), &RegionalSettingsGroup::appLanguageChanged, this, [this] {
            Q_EMIT textsChanged();
            Q_EMIT changed();
        });
        // An order starting or ending in another sheet can change isSentElsewhere(), and with it
        // `canPlace` and the in-flight notice, without any edit here.
        connect(m_client, &ToolsStoreClient::orderSendingChanged, this, &ToolsStoreOrderSheetState::changed);
        connect(m_client, &ToolsStoreClient::orderPlaced, this, &ToolsStoreOrderSheetState::orderPlacedElsewhere);
    }
}

QString ToolsStoreOrderSheetState::tr(const QString& ar, const QString& en) const
{
    return m_client ? m_client->workshop().tr(ar, en) : en;
}

// Serves both the order's identity and the request, so the two agree on what is ordered. Values
// are trimmed, and an IMEI typed in Arabic-Indic digits gives the same order as one typed in 0-9.
// The names go in sorted by the map, whatever the order of the service's fields.
ordered_json ToolsStoreOrderSheetState::enteredValues() const
{
    ordered_json values = ordered_json::object();
    for (const auto& [name, value] : m_values) {
        // An IMEI goes in the digits 0-9, however it was typed.
        const QString sent = toolsStoreIsImeiField(name) ? imeiDigits(value.trimmed()) : value.trimmed();
        values[name.toStdString()] = sent.toStdString();
    }
    return values;
}

QString ToolsStoreOrderSheetState::orderIdentity() const
{
    return ToolsStoreClient::orderIdentity(toolsStoreText(m_service, "id"), m_quantity, enteredValues());
}

bool ToolsStoreOrderSheetState::isSentElsewhere() const
{
    // `m_submitting` is tested first so that this sheet's own request is not taken for one sent
    // from elsewhere.
    return !m_submitting && m_client && m_client->isSendingOrder(orderIdentity());
}

QString ToolsStoreOrderSheetState::inFlightNotice() const
{
    if (!isSentElsewhere())
        return {};
    return tr(QStringLiteral("هذا الطلب قيد الإرسال بالفعل. انتظر وصول الرد."),
              QStringLiteral("This order is already being sent. Wait for its answer."));
}

// The identity is worked out from the present quantity and values. If the user has edited either
// since the other order was sent, the two no longer match and the signal is ignored.
void ToolsStoreOrderSheetState::orderPlacedElsewhere(const QString& identity, const QString& orderId, const QString& email)
{
    // This sheet's own reply confirms itself; an earlier sheet's, or the orders list, confirms
    // the same order here, so that pressing again cannot place it twice.
    if (m_submitting || identity != orderIdentity())
        return;
    m_errorCode.clear();
    Q_EMIT changed();
    Q_EMIT placed(orderId, email.isEmpty() ? m_deliveryEmail : email);
}

QString ToolsStoreOrderSheetState::name() const
{
    return toolsStoreText(m_service, "name");
}

QString ToolsStoreOrderSheetState::groupName() const
{
    return toolsStoreText(m_service, "groupName");
}

QString ToolsStoreOrderSheetState::info() const
{
    return toolsStoreText(m_service, "info").trimmed();
}

QString ToolsStoreOrderSheetState::estimatedTime() const
{
    return toolsStoreText(m_service, "estimatedTime").trimmed();
}

QString ToolsStoreOrderSheetState::priceText() const
{
    if (!m_unitPrice) {
        const auto [ar, en] = toolsStorePriceUnavailable();
        return tr(ar, en);
    }
    const QString currency = orderSheetCurrency(m_service);
    return toolsStoreFormatAmount(*m_unitPrice, currency) + u' ' + currency;
}

QString ToolsStoreOrderSheetState::policyDescription() const
{
    const bool arabic = !m_client || m_client->workshop().isArabicLanguage();
    return toolsStoreText(m_policy, arabic ? "descriptionAr" : "descriptionEn").trimmed();
}

QString ToolsStoreOrderSheetState::policyWarning() const
{
    const bool arabic = !m_client || m_client->workshop().isArabicLanguage();
    return toolsStoreText(m_policy, arabic ? "warningAr" : "warningEn").trimmed();
}

void ToolsStoreOrderSheetState::setQuantity(int quantity)
{
    // The inner max keeps the bounds in order, which std::clamp requires: a minimum of 5 with a
    // maximum of 2 gives the range 5 to 5. Clamping before the comparison means that increase() at
    // the upper limit changes nothing and emits nothing.
    quantity = std::clamp(quantity, m_minQuantity, std::max(m_minQuantity, m_maxQuantity));
    if (quantity == m_quantity || m_submitting)
        return;
    m_quantity = quantity;
    Q_EMIT changed();
}

QVariantList ToolsStoreOrderSheetState::fields() const
{
    QVariantList list;
    for (const ordered_json& field : m_fields) {
        QStringList options;
        const ordered_json& given = toolsStoreMember(field, "options");
        // Anything but an array leaves the options empty, which makes the field a free entry. An
        // option that is not text is shown as its JSON, so the number 64 becomes "64".
        if (given.is_array()) {
            for (const ordered_json& option : given)
                options.append(option.is_string() ? QString::fromStdString(option.get<std::string>())
                                                  : QString::fromStdString(option.dump()));
        }
        const QString name = toolsStoreText(field, "name");
        const bool required = orderSheetTrue(field, "required");
        list.append(QVariantMap{{QStringLiteral("name"), name},
                                {QStringLiteral("label"), required ? name + QStringLiteral(" *") : name},
                                {QStringLiteral("options"), options},
                                {QStringLiteral("maxLength"), orderSheetMaxLength(field)},
                                {QStringLiteral("description"), toolsStoreText(field, "description").trimmed()}});
    }
    return list;
}

QString ToolsStoreOrderSheetState::fieldValue(const QString& name) const
{
    const auto found = m_values.find(name);
    return found == m_values.end() ? QString() : found->second;
}

void ToolsStoreOrderSheetState::setFieldValue(const QString& name, const QString& value)
{
    const auto found = m_values.find(name);
    if (found == m_values.end() || found->second == value || m_submitting)
        return;
    int maxLength = 500;
    // The loop runs to the end on purpose: among fields of the same name, the last one sets the
    // limit.
    for (const ordered_json& field : m_fields) {
        if (toolsStoreText(field, "name") == name)
            maxLength = orderSheetMaxLength(field);
    }
    // The text is cut after the comparison above: with a limit of 3 and "abc" stored, "abcd" is
    // cut back to "abc" and `changed` is still emitted.
    found->second = value.left(maxLength);
    Q_EMIT changed();
}

QString ToolsStoreOrderSheetState::closedNotice() const
{
    if (m_checkoutOpen)
        return {};
    // One reason is shown, the missing address first. With the address present, a known terms
    // version leaves the switch as the cause; otherwise the terms text is shown, even if the
    // switch is off too.
    if (m_deliveryEmail.isEmpty()) {
        const auto [ar, en] = toolsStoreErrorMessage(QStringLiteral("delivery_email_required"));
        return tr(ar, en);
    }
    if (!m_termsVersion.isEmpty())
        return tr(QStringLiteral("استقبال الطلبات متوقف مؤقتاً."), QStringLiteral("Checkout is temporarily paused."));
    return tr(QStringLiteral("تعذر تحميل شروط المنتج. أعد فتح المتجر."),
              QStringLiteral("Product terms could not be loaded. Reopen the store."));
}

void ToolsStoreOrderSheetState::setTermsAccepted(bool accepted)
{
    if (accepted == m_termsAccepted || m_submitting)
        return;
    m_termsAccepted = accepted;
    Q_EMIT changed();
}

QString ToolsStoreOrderSheetState::errorMessage() const
{
    if (m_errorCode.isEmpty())
        return {};
    const auto [ar, en] = toolsStoreErrorMessage(m_errorCode);
    return tr(ar, en);
}

QString ToolsStoreOrderSheetState::buttonLabel() const
{
    // A closed checkout hides the price state, and a missing price replaces the total, so
    // `m_unitPrice` is read below only when it holds a value. Three at 2.5 are totalled as 7.5
    // before formatting.
    if (!m_checkoutOpen)
        return tr(QStringLiteral("الطلب غير متاح"), QStringLiteral("Checkout unavailable"));
    if (!m_unitPrice)
        return priceText();
    const QString currency = orderSheetCurrency(m_service);
    const QString total = toolsStoreFormatAmount(double(m_quantity) * *m_unitPrice, currency) + u' ' + currency;
    return tr(QStringLiteral("إتمام الطلب"), QStringLiteral("Place order")) + QStringLiteral(" - ") + total;
}

void ToolsStoreOrderSheetState::placeOrder()
{
    runPlaceOrder();
}

// The coroutine runs at once up to its first wait, so `m_submitting` is already set when
// placeOrder() returns and a second press stops at the first check. Nobody awaits the task, so
// failures have to end in `m_errorCode` here.
QCoro::Task<void> ToolsStoreOrderSheetState::runPlaceOrder()
{
    if (m_submitting || !canPlace() || !m_client)
        co_return;
    // Fields are checked in the service's order and the first failure ends the attempt. A required
    // value of spaces alone counts as missing, while an optional IMEI left empty passes.
    for (const ordered_json& field : m_fields) {
        const QString name = toolsStoreText(field, "name");
        const QString value = fieldValue(name).trimmed();
        if (orderSheetTrue(field, "required") && value.isEmpty()) {
            m_errorCode = QStringLiteral("required_field_missing");
            Q_EMIT changed();
            co_return;
        }
        // An order for a wrong IMEI is still charged and cannot be refunded: a number whose
        // check digit fails is refused here, before anything is sent.
        if (!value.isEmpty() && toolsStoreIsImeiField(name) && !ImeiChecks::imeiLuhnValid(imeiDigits(value))) {
            m_errorCode = QStringLiteral("invalid_imei");
            Q_EMIT changed();
            co_return;
        }
    }

    // The sheet can be destroyed during the wait below. This guarded pointer lives in the
    // coroutine, so it can be tested afterwards before any member is touched.
    QPointer<ToolsStoreOrderSheetState> self(this);
    QPointer<ToolsStoreClient> client = m_client;
    m_submitting = true;
    m_errorCode.clear();
    Q_EMIT changed();

    std::optional<ordered_json> reply;
    QString code;
    try {
        // The client keeps the order's key, and handles its reply, also once this sheet is gone.
        auto request = client->placeOrder(toolsStoreText(m_service, "id"), m_quantity, enteredValues(), m_termsVersion);
        reply = co_await request;
    } catch (const ToolsStoreRequestError& e) {
        // The client's own code is kept as it is, for errorMessage() to put into words; the
        // handlers below supply fixed codes.
        code = e.code();
    } catch (const BackendTimeoutError&) {
        code = QStringLiteral("request_timeout");
    } catch (const std::exception& e) {
        // No reply reached us: the order may or may not stand.
        qWarning().noquote() << "Tools store order failed:" << e.what();
        code = QStringLiteral("request_failed");
    } catch (...) {
        qWarning().noquote() << "Tools store order failed: unknown error";
        code = QStringLiteral("request_failed");
    }
    if (!self)
        co_return;  // the sheet closed meanwhile
    m_submitting = false;
    // A failure leaves quantity and fields as they were, so pressing again without an edit repeats
    // an order of the same identity.
    if (!reply) {
        m_errorCode = code;
        Q_EMIT changed();
        co_return;
    }
    const ordered_json& order = toolsStoreMember(*reply, "order");
    const QString id = toolsStoreText(order, "id").trimmed();
    // An address named in the reply wins even when it is empty; the store's address stands in only
    // when the reply's order has no such key.
    const QString email = order.is_object() && order.contains("deliveryEmail")
                              ? toolsStoreText(order, "deliveryEmail").trimmed()
                              : m_deliveryEmail;
    Q_EMIT changed();
    Q_EMIT placed(id, email);
}
