#pragma once

#include <nlohmann/json.hpp>

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

#include <vector>

class ToolsStoreClient;

// The deposit dialog: the amount with its fee and total as typed, the payment providers, and
// for dollar deposits the finance department's WhatsApp. It sends nothing: a valid input ends
// in `submitted`, which the page turns into the deposit.
class ToolsStoreDepositDialogState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The tools store opens its deposit dialog")
    Q_PROPERTY(QString currency READ currency CONSTANT)
    Q_PROPERTY(QString minimumLine READ minimumLine NOTIFY textsChanged)
    Q_PROPERTY(QString amountText READ amountText WRITE setAmountText NOTIFY changed)
    Q_PROPERTY(QString amountRow READ amountRow NOTIFY changed)
    Q_PROPERTY(QString feeLabel READ feeLabel NOTIFY changed)
    Q_PROPERTY(QString feeRow READ feeRow NOTIFY changed)
    Q_PROPERTY(bool hasFee READ hasFee NOTIFY changed)
    Q_PROPERTY(QString totalRow READ totalRow NOTIFY changed)
    // Per provider: id, label, feePill, hasFee, selected, brand ("cards", "zaincash", "usdt",
    // "binance" or "generic").
    Q_PROPERTY(QVariantList providers READ providers NOTIFY changed)
    Q_PROPERTY(QString selectedProviderId READ selectedProviderId WRITE selectProvider NOTIFY changed)
    Q_PROPERTY(QString validationMessage READ validationMessage NOTIFY changed)
    Q_PROPERTY(QString payLabel READ payLabel NOTIFY changed)
    Q_PROPERTY(bool canPay READ canPay CONSTANT)
    Q_PROPERTY(bool showsFinance READ showsFinance CONSTANT)
public:
    ToolsStoreDepositDialogState(ToolsStoreClient* client, nlohmann::ordered_json config, QString deliveryEmail,
                                 QString workshopName, QObject* parent = nullptr);

    QString currency() const { return m_currency; }
    QString minimumLine() const;
    QString amountText() const { return m_amountText; }
    void setAmountText(const QString& text);
    QString amountRow() const;
    QString feeLabel() const;
    QString feeRow() const;
    bool hasFee() const;
    QString totalRow() const;
    QVariantList providers() const;
    QString selectedProviderId() const { return m_selectedProviderId; }
    void selectProvider(const QString& id);
    QString validation() const { return m_validation; }
    QString validationMessage() const;
    QString payLabel() const;
    bool canPay() const { return !m_providers.empty(); }
    bool showsFinance() const { return m_currency == u"USD" && !m_financeNumber.isEmpty(); }
    QString financeNumber() const { return m_financeNumber; }

    // Checks the input; a valid one ends in `submitted`.
    Q_INVOKABLE void submit();
    // Opens the finance department's chat with the prefilled message.
    Q_INVOKABLE void contactFinance();

Q_SIGNALS:
    void changed();
    void textsChanged();
    void submitted(double amount, const QString& provider);

private:
    QString tr(const QString& ar, const QString& en) const;
    const nlohmann::ordered_json& selectedProvider() const;
    QString money(double amount) const;

    QPointer<ToolsStoreClient> m_client;
    std::vector<nlohmann::ordered_json> m_providers;
    QString m_currency;
    double m_minimum = 0;
    QString m_financeNumber;
    QString m_deliveryEmail;
    QString m_workshopName;
    QString m_amountText;
    QString m_selectedProviderId;
    QString m_validation;
};
