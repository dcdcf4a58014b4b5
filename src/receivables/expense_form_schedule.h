#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

class ExpenseFormState;

// When the expense falls due: once or again every day, week, month or year, how many times
// in each, and the first due day. A view over the form's own inputs (the form's save reads
// them with the rest); its signals follow the form's.
class ExpenseFormSchedule : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    // unit, label, icon, selected, in the order one-time, daily, weekly, monthly, yearly.
    Q_PROPERTY(QVariantList unitChoices READ unitChoices NOTIFY choiceChanged)
    Q_PROPERTY(bool showsTimes READ showsTimes NOTIFY choiceChanged)
    Q_PROPERTY(QString timesText READ timesText WRITE setTimesText NOTIFY timesTextChanged)
    Q_PROPERTY(QString timesLabel READ timesLabel NOTIFY choiceChanged)
    Q_PROPERTY(QString timesHint READ timesHint NOTIFY choiceChanged)
    // Shown while the times field holds anything but a whole number, and refused on save.
    Q_PROPERTY(QString timesError READ timesError NOTIFY errorsChanged)
    Q_PROPERTY(QString dueDateText READ dueDateText NOTIFY dueDateChanged)
    // "yyyy-MM-dd", for the date picker to open on.
    Q_PROPERTY(QString dueDateIso READ dueDateIso NOTIFY dueDateChanged)

public:
    explicit ExpenseFormSchedule(ExpenseFormState& form);

    Q_INVOKABLE void chooseUnit(int unit);
    // A day picked in the calendar (month 1 to 12); the expense falls due at its 00:00.
    Q_INVOKABLE void setDueDate(int year, int month, int day);

    QVariantList unitChoices() const;
    bool showsTimes() const;
    QString timesText() const;
    void setTimesText(const QString& text);
    QString timesLabel() const;
    QString timesHint() const;
    QString timesError() const;
    QString dueDateText() const;
    QString dueDateIso() const;

Q_SIGNALS:
    void choiceChanged();
    void timesTextChanged();
    void dueDateChanged();
    void errorsChanged();

private:
    ExpenseFormState& m_form;
};
