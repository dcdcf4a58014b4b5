#pragma once

#include <nlohmann/json.hpp>

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <map>
#include <optional>

class ToolsStoreClient;

// The order sheet of one service: its fields and quantity, the purchase terms, the total and
// the `place_order` request. The idempotency key belongs to the order (the service, quantity
// and fields) and is kept by the client while its outcome is unknown (a time-out, a lost
// connection, a sheet closed before the reply), so a retry from this sheet or a new one cannot
// charge twice; a reply, or the order found in the orders list, makes the next press a new
// order. While the same order is on its way from an earlier sheet, this one says so and sends
// nothing; when that order turns out placed, this sheet confirms it as its own.
class ToolsStoreOrderSheetState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The tools store opens its order sheets")
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString groupName READ groupName CONSTANT)
    Q_PROPERTY(QString imageUrl READ imageUrl CONSTANT)
    Q_PROPERTY(QString info READ info CONSTANT)
    Q_PROPERTY(QString estimatedTime READ estimatedTime CONSTANT)
    Q_PROPERTY(QString priceText READ priceText CONSTANT)
    Q_PROPERTY(QString policyDescription READ policyDescription NOTIFY textsChanged)
    Q_PROPERTY(QString policyWarning READ policyWarning NOTIFY textsChanged)
    Q_PROPERTY(bool showsStepper READ showsStepper CONSTANT)
    Q_PROPERTY(int quantity READ quantity WRITE setQuantity NOTIFY changed)
    Q_PROPERTY(int minQuantity READ minQuantity CONSTANT)
    Q_PROPERTY(int maxQuantity READ maxQuantity CONSTANT)
    // Per field: name, label (" *" after a required one), options (a choice when not empty),
    // maxLength, description.
    Q_PROPERTY(QVariantList fields READ fields CONSTANT)
    Q_PROPERTY(QString deliveryEmail READ deliveryEmail CONSTANT)
    Q_PROPERTY(bool checkoutOpen READ checkoutOpen CONSTANT)
    Q_PROPERTY(QString closedNotice READ closedNotice NOTIFY textsChanged)
    Q_PROPERTY(bool termsAccepted READ termsAccepted WRITE setTermsAccepted NOTIFY changed)
    Q_PROPERTY(bool submitting READ submitting NOTIFY changed)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed)
    Q_PROPERTY(QString buttonLabel READ buttonLabel NOTIFY changed)
    Q_PROPERTY(bool canPlace READ canPlace NOTIFY changed)
    // The same order is being sent from an earlier sheet: the words that say so, or empty.
    Q_PROPERTY(QString inFlightNotice READ inFlightNotice NOTIFY changed)
public:
    // `storeData` is the page's last reply (its policy, delivery e-mail and checkout switch).
    ToolsStoreOrderSheetState(ToolsStoreClient* client, nlohmann::ordered_json service,
                              const nlohmann::ordered_json& storeData, QObject* parent = nullptr);

    QString name() const;
    QString groupName() const;
    QString imageUrl() const { return m_imageUrl; }
    QString info() const;
    QString estimatedTime() const;
    QString priceText() const;
    QString policyDescription() const;
    QString policyWarning() const;
    bool showsStepper() const { return m_minQuantity < m_maxQuantity; }
    int quantity() const { return m_quantity; }
    void setQuantity(int quantity);
    int minQuantity() const { return m_minQuantity; }
    int maxQuantity() const { return m_maxQuantity; }
    QVariantList fields() const;
    QString deliveryEmail() const { return m_deliveryEmail; }
    bool checkoutOpen() const { return m_checkoutOpen; }
    QString closedNotice() const;
    bool termsAccepted() const { return m_termsAccepted; }
    void setTermsAccepted(bool accepted);
    bool submitting() const { return m_submitting; }
    QString errorCode() const { return m_errorCode; }
    QString errorMessage() const;
    QString buttonLabel() const;
    // A service without a price it can be shown at is never ordered (the backend would charge
    // its own).
    bool hasPrice() const { return m_unitPrice.has_value(); }
    bool canPlace() const { return m_checkoutOpen && hasPrice() && m_termsAccepted && !m_submitting && !isSentElsewhere(); }
    // What the sheet orders now, as the client keeps orders apart.
    QString orderIdentity() const;
    bool isSentElsewhere() const;
    QString inFlightNotice() const;

    Q_INVOKABLE QString fieldValue(const QString& name) const;
    Q_INVOKABLE void setFieldValue(const QString& name, const QString& value);
    Q_INVOKABLE void increase() { setQuantity(m_quantity + 1); }
    Q_INVOKABLE void decrease() { setQuantity(m_quantity - 1); }
    // Ignored while an order is being placed or checkout is closed.
    Q_INVOKABLE void placeOrder();
    QCoro::Task<void> runPlaceOrder();

Q_SIGNALS:
    void changed();
    void textsChanged();
    // The order was placed: its number (empty when the reply named none) and the e-mail its
    // result goes to.
    void placed(const QString& orderId, const QString& email);

private:
    QString tr(const QString& ar, const QString& en) const;
    nlohmann::ordered_json enteredValues() const;
    void orderPlacedElsewhere(const QString& identity, const QString& orderId, const QString& email);

    QPointer<ToolsStoreClient> m_client;
    nlohmann::ordered_json m_service;
    std::vector<nlohmann::ordered_json> m_fields;
    std::map<QString, QString> m_values;  // by field name; a later field of the same name wins
    nlohmann::ordered_json m_policy;
    QString m_imageUrl;
    std::optional<double> m_unitPrice;
    QString m_deliveryEmail;
    QString m_termsVersion;
    int m_minQuantity = 1;
    int m_maxQuantity = 1;
    int m_quantity = 1;
    bool m_checkoutOpen = false;
    bool m_termsAccepted = false;
    bool m_submitting = false;
    QString m_errorCode;
};
