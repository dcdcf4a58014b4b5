#pragma once

#include "reports/printed_reports.h"
#include "reports/printed/statistics_report.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

// The steps of the statistics print behind its sheets: the period, the custom range when
// that period is chosen, the confirmation, then the print. Each step waits for the person;
// a step cancelled (or a host gone with its dialogs) ends the run with nothing printed.
class StatsPrintFlow : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PrintedReports* operations READ operations WRITE setOperations NOTIFY operationsChanged)
    // Each period: value (its index), label and icon, in the sheet's order.
    Q_PROPERTY(QVariantList periods READ periods NOTIFY textsChanged)
    Q_PROPERTY(QString confirmationMessage READ confirmationMessage NOTIFY stepChanged)
    // The custom picker: the days it offers and the range it opens on, as {year, month, day}.
    Q_PROPERTY(QVariantMap pickerFirstDay READ pickerFirstDay NOTIFY stepChanged)
    Q_PROPERTY(QVariantMap pickerLastDay READ pickerLastDay NOTIFY stepChanged)
    Q_PROPERTY(QVariantMap pickerStart READ pickerStart NOTIFY stepChanged)
    Q_PROPERTY(QVariantMap pickerEnd READ pickerEnd NOTIFY stepChanged)
    // "ar" for Arabic and Kurdish interfaces, else "en".
    Q_PROPERTY(QString pickerLanguage READ pickerLanguage NOTIFY textsChanged)
    Q_PROPERTY(Step step READ step NOTIFY stepChanged)

public:
    enum class Step { Idle, Period, Range, Confirm };
    Q_ENUM(Step)

    explicit StatsPrintFlow(QObject* parent = nullptr);

    PrintedReports* operations() const { return m_operations; }
    void setOperations(PrintedReports* operations);
    Step step() const { return m_step; }

    QVariantList periods() const;
    QString confirmationMessage() const;
    QVariantMap pickerFirstDay() const;
    QVariantMap pickerLastDay() const;
    QVariantMap pickerStart() const;
    QVariantMap pickerEnd() const;
    QString pickerLanguage() const;
    StatsReportRange range() const { return m_range; }
    QString periodLabel() const { return m_label; }

    // The sheet opens: a new run.
    Q_INVOKABLE void begin();
    // The period at `index` of `periods`: the custom one asks for the range, the others go
    // straight to the confirmation.
    Q_INVOKABLE void choosePeriod(int index);
    // The custom range, in either order.
    Q_INVOKABLE void chooseRange(int firstYear, int firstMonth, int firstDay, int lastYear, int lastMonth, int lastDay);
    // "Print" in the confirmation: the print starts and the run ends.
    Q_INVOKABLE void confirm();
    // The sheet closed, the picker was cancelled or the confirmation said no.
    Q_INVOKABLE void cancel();
    // A dialog of `step` (a Step) closed: the run ends unless it already went on.
    Q_INVOKABLE void cancelAt(int step);

Q_SIGNALS:
    void operationsChanged();
    void textsChanged();
    void stepChanged();
    void rangeRequested();
    void confirmationRequested();

private:
    QDate today() const;
    void setStep(Step step);

    QPointer<PrintedReports> m_operations;
    Step m_step = Step::Idle;
    StatsReportPeriod m_period = StatsReportPeriod::Daily;
    QString m_label;
    StatsReportRange m_range;
};
