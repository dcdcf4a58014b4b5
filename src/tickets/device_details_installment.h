#pragma once

#include "receivables/plans/installment_plans.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

class DeviceDetailsState;
class WorkshopController;

// The plan drawn in the delivery's installment dialog: the term, the interest as a percent or
// a total, how they combine, and the figures the plan comes to for the balance being settled.
// It belongs to the details page's state and is redrawn with its dialogs.
class DeviceDetailsInstallment : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS

    Q_PROPERTY(QString termText READ termText WRITE setTermText NOTIFY changed)
    Q_PROPERTY(QString termError READ termError NOTIFY changed)
    Q_PROPERTY(QString percentText READ percentText WRITE setPercentText NOTIFY changed)
    Q_PROPERTY(QString totalInterestText READ totalInterestText WRITE setTotalInterestText NOTIFY changed)
    Q_PROPERTY(int installmentMode READ installmentMode WRITE setInstallmentMode NOTIFY changed)
    Q_PROPERTY(bool hasDraft READ hasDraft NOTIFY changed)
    Q_PROPERTY(QString previewInterest READ previewInterest NOTIFY changed)
    Q_PROPERTY(QString previewTotal READ previewTotal NOTIFY changed)
    Q_PROPERTY(QString previewMonthly READ previewMonthly NOTIFY changed)

public:
    explicit DeviceDetailsInstallment(DeviceDetailsState& details);

    // A new dialog over this balance: four months, no interest, by duration.
    void start(double remaining);

    QString termText() const { return m_termText; }
    void setTermText(const QString& text);
    QString termError() const;
    QString percentText() const { return m_percentText; }
    void setPercentText(const QString& text);
    QString totalInterestText() const { return m_totalInterestText; }
    void setTotalInterestText(const QString& text);
    int installmentMode() const { return int(m_mode); }
    void setInstallmentMode(int mode);

    std::optional<InstallmentPlanDraft> draft() const;
    bool hasDraft() const { return draft().has_value(); }
    QString previewInterest() const;
    QString previewTotal() const;
    QString previewMonthly() const;

Q_SIGNALS:
    void changed();

private:
    WorkshopController* workshop() const;
    QString localized(const QString& ar, const QString& en) const;
    void emitDialogChanged() const;

    DeviceDetailsState& m_details;
    double m_remaining = 0.0;
    QString m_termText = QStringLiteral("4");
    QString m_percentText = QStringLiteral("0");
    QString m_totalInterestText = QStringLiteral("0");
    InstallmentCalculationMode m_mode = InstallmentCalculationMode::Duration;
};
