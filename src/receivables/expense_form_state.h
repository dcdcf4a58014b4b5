#pragma once

#include "core/page_state.h"
#include "data/receivables_records.h"
#include "receivables/expense_form_schedule.h"
#include "receivables/expense_operations.h"

#include <QtCore/QDate>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

// Behind ExpenseFormPage: adds an expense (load(0)) or edits one. The form checks what its own
// fields hold (an amount, a count of times) and shows the message under the field; every other
// check is saveExpense's. A refused save keeps everything as typed.
class ExpenseFormState : public PageState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ExpenseOperations* operations READ operations WRITE setOperations NOTIFY operationsChanged REQUIRED)
    Q_PROPERTY(bool isEdit READ isEdit NOTIFY loaded)
    Q_PROPERTY(QString heading READ heading NOTIFY textsChanged)
    Q_PROPERTY(QString amountText READ amountText WRITE setAmountText NOTIFY amountTextChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(QString note READ note WRITE setNote NOTIFY noteChanged)
    Q_PROPERTY(bool isActive READ isActive WRITE setIsActive NOTIFY isActiveChanged)
    // categoryId, name, selected; the categories taken when the form opened.
    Q_PROPERTY(QVariantList categories READ categories NOTIFY choiceChanged)
    // The name of the chosen category: the title field's hint.
    Q_PROPERTY(QString titleHint READ titleHint NOTIFY choiceChanged)
    Q_PROPERTY(bool isSaving READ isSaving NOTIFY isSavingChanged)
    Q_PROPERTY(ExpenseFormSchedule* schedule READ schedule CONSTANT)
    // The amount's message from the last refused save, cleared once the amount passes.
    Q_PROPERTY(QString amountError READ amountError NOTIFY errorsChanged)

public:
    explicit ExpenseFormState(QObject* parent = nullptr);

    ExpenseOperations* operations() const { return m_operations; }
    void setOperations(ExpenseOperations* operations);

    // 0 for a new expense. False when there is no category to file an expense under.
    Q_INVOKABLE bool load(double expenseId);
    Q_INVOKABLE void chooseCategory(double categoryId);
    // False: nothing written, a message says why.
    Q_INVOKABLE bool save();

    bool isEdit() const { return m_editing.has_value(); }
    QString heading() const;
    QString amountText() const { return m_amountText; }
    void setAmountText(const QString& text);
    QString title() const { return m_title; }
    void setTitle(const QString& text);
    QString note() const { return m_note; }
    void setNote(const QString& text);
    bool isActive() const { return m_isActive; }
    void setIsActive(bool active);
    QVariantList categories() const;
    QString titleHint() const;
    bool isSaving() const { return m_isSaving; }
    QString amountError() const { return m_amountError; }
    ExpenseFormSchedule* schedule() { return &m_schedule; }

    // What the form holds, as the record it would hand to saveExpense.
    ExpenseModel record() const;

Q_SIGNALS:
    void operationsChanged();
    void loaded();
    void textsChanged();
    void amountTextChanged();
    void titleChanged();
    void noteChanged();
    void isActiveChanged();
    void choiceChanged();
    void isSavingChanged();
    void errorsChanged();
    // A save was refused by the field checks; the page shows the first field in error.
    void refused();
    void saved();

private:
    friend class ExpenseFormSchedule;

    // The amount field's message as it holds now: none, a refusal, or the bound's.
    QString amountCheck() const;
    QString timesCheck() const;
    void recheck();
    using PageState::tr;
    void retranslate() override;
    const ExpenseCategoryModel* resolvedCategory() const;

    QPointer<ExpenseOperations> m_operations;
    std::optional<ExpenseModel> m_editing;
    std::vector<ExpenseCategoryModel> m_categories;
    qint64 m_categoryId = 0;
    ExpenseRecurrenceUnit m_unit = ExpenseRecurrenceUnit::None;
    QString m_amountText;
    QString m_title;
    QString m_note;
    QString m_timesText = QStringLiteral("1");
    bool m_isActive = true;
    QDate m_dueDate;
    bool m_isSaving = false;
    QString m_amountError;
    QString m_timesError;
    ExpenseFormSchedule m_schedule{*this};
};

// Behind ExpenseCategoryFormPage: adds a category (load(0)) or edits one; a refused save keeps
// the input.
class ExpenseCategoryFormState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ExpenseOperations* operations READ operations WRITE setOperations NOTIFY operationsChanged REQUIRED)
    Q_PROPERTY(bool isEdit READ isEdit NOTIFY loaded)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString note READ note WRITE setNote NOTIFY noteChanged)
    Q_PROPERTY(bool isSaving READ isSaving NOTIFY isSavingChanged)

public:
    explicit ExpenseCategoryFormState(QObject* parent = nullptr);

    ExpenseOperations* operations() const { return m_operations; }
    void setOperations(ExpenseOperations* operations);

    Q_INVOKABLE void load(double categoryId);
    Q_INVOKABLE bool save();

    bool isEdit() const { return m_editing.has_value(); }
    QString name() const { return m_name; }
    void setName(const QString& name);
    QString note() const { return m_note; }
    void setNote(const QString& note);
    bool isSaving() const { return m_isSaving; }

Q_SIGNALS:
    void operationsChanged();
    void loaded();
    void nameChanged();
    void noteChanged();
    void isSavingChanged();
    void saved();

private:
    QPointer<ExpenseOperations> m_operations;
    std::optional<ExpenseCategoryModel> m_editing;
    QString m_name;
    QString m_note;
    bool m_isSaving = false;
};
