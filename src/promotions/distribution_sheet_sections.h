#pragma once

#include "promotions/rules/coupon_eligibility.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

class DistributionSheetState;

// One source a customer may qualify from (repairs or purchases): whether it counts, by visits
// or by amount, and the required figure as typed. A switch or a criterion refreshes the
// sheet's preview; typing does not (the distribution reads every field again).
class DistributionSheetSource : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool on READ on WRITE setOn NOTIFY choicesChanged)
    // "visits" or "amount".
    Q_PROPERTY(QString criterion READ criterion WRITE setCriterion NOTIFY choicesChanged)
    Q_PROPERTY(QString visitsText READ visitsText WRITE setVisitsText NOTIFY fieldsChanged)
    Q_PROPERTY(QString amountText READ amountText WRITE setAmountText NOTIFY fieldsChanged)

public:
    explicit DistributionSheetSource(DistributionSheetState& sheet);

    bool on() const { return m_on; }
    void setOn(bool on);
    const QString& criterion() const { return m_criterion; }
    void setCriterion(const QString& criterion);
    const QString& visitsText() const { return m_visitsText; }
    void setVisitsText(const QString& text);
    const QString& amountText() const { return m_amountText; }
    void setAmountText(const QString& text);

    // The start values: counted, by one visit.
    void reset();
    // The condition as the preview and the distribution read it.
    EligibilityCondition condition() const;

Q_SIGNALS:
    void choicesChanged();
    void fieldsChanged();

private:
    DistributionSheetState& m_sheet;
    bool m_on = true;
    QString m_criterion = QStringLiteral("visits");
    QString m_visitsText = QStringLiteral("1");
    QString m_amountText;
};

// Who qualifies under the sheet's rule as it was last refreshed, and the texts around it.
class DistributionSheetPreview : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(QString headline READ headline NOTIFY changed)
    Q_PROPERTY(QString names READ names NOTIFY changed)
    Q_PROPERTY(QString zeroReason READ zeroReason NOTIFY changed)
    Q_PROPERTY(QString buttonText READ buttonText NOTIFY changed)
    Q_PROPERTY(QString messagesChipText READ messagesChipText NOTIFY changed)

public:
    explicit DistributionSheetPreview(DistributionSheetState& sheet);

    int count() const;
    QString headline() const;
    QString names() const;
    QString zeroReason() const;
    QString buttonText() const;
    QString messagesChipText() const;

Q_SIGNALS:
    void changed();

private:
    DistributionSheetState& m_sheet;
};
