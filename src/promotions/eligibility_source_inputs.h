#pragma once

#include "promotions/rules/coupon_eligibility.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

// One source a customer may qualify from (repairs or purchases) as a form edits it: whether it
// counts, by visits or by amount, and the required figures as typed. The distribution sheet
// and the prize draw form each hold two.
class EligibilitySourceInputs : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool on READ on WRITE setOn NOTIFY choicesChanged)
    // "visits" or "amount".
    Q_PROPERTY(QString criterion READ criterion WRITE setCriterion NOTIFY choicesChanged)
    Q_PROPERTY(QString visitsText READ visitsText WRITE setVisitsText NOTIFY fieldsChanged)
    Q_PROPERTY(QString amountText READ amountText WRITE setAmountText NOTIFY fieldsChanged)

public:
    explicit EligibilitySourceInputs(bool on, QObject* parent = nullptr);

    bool on() const { return m_on; }
    void setOn(bool on);
    const QString& criterion() const { return m_criterion; }
    // Any other text reads as "visits".
    void setCriterion(const QString& criterion);
    const QString& visitsText() const { return m_visitsText; }
    void setVisitsText(const QString& text);
    const QString& amountText() const { return m_amountText; }
    void setAmountText(const QString& text);

    // Every input at once, as a form opens.
    void assign(bool on, const QString& criterion, const QString& visitsText, const QString& amountText);
    // The condition the inputs ask for (the figures parsed as they are typed).
    EligibilityCondition condition() const;

Q_SIGNALS:
    // The switch or the criterion.
    void choicesChanged();
    // A typed figure.
    void fieldsChanged();

private:
    bool m_on;
    QString m_criterion = QStringLiteral("visits");
    QString m_visitsText = QStringLiteral("1");
    QString m_amountText;
};
