#pragma once

#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

#include <vector>

#include "core/counted_list_model.h"
#include "core/page_state.h"
#include "receivables/expense_operations.h"

// The rows of the expenses list: one card per expense that passes the search and the
// category filter, in display order.
class ExpenseCardsModel : public CountedListModel
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Role {
        ExpenseIdRole = Qt::UserRole + 1,
        HeadingRole,
        CategoryNameRole,
        AmountTextRole,
        UnitIconRole,
        RecurrenceLabelRole,
        DueTextRole,
        IsActiveRole,
        NoteRole,
    };
    struct Card
    {
        double expenseId = 0;
        QString heading;
        QString categoryName;
        QString amountText;
        QString unitIcon;
        QString recurrenceLabel;
        QString dueText;
        bool isActive = true;
        QString note;
    };

    using CountedListModel::CountedListModel;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    void reset(std::vector<Card> cards);

private:
    std::vector<Card> m_cards;
};

// Behind ExpensesPage: the banner, the tiles, the search box, the category chips, the
// manager sheet's rows and the cards, all computed again whenever the expenses, the
// categories, the filter or the language change.
class ExpensesPageState : public PageState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ExpenseOperations* operations READ operations WRITE setOperations NOTIFY operationsChanged REQUIRED)
    Q_PROPERTY(QString monthTotalText READ monthTotalText NOTIFY figuresChanged)
    Q_PROPERTY(QString todayTotalText READ todayTotalText NOTIFY figuresChanged)
    Q_PROPERTY(int activeCount READ activeCount NOTIFY figuresChanged)
    Q_PROPERTY(int categoryCount READ categoryCount NOTIFY figuresChanged)
    Q_PROPERTY(int upcomingCount READ upcomingCount NOTIFY figuresChanged)
    Q_PROPERTY(bool hasCategories READ hasCategories NOTIFY figuresChanged)
    // "No matching results" while expenses exist, else "No expenses recorded".
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY figuresChanged)
    // "All" first, then one chip per category: categoryId, label, count, selected.
    Q_PROPERTY(QVariantList categoryChips READ categoryChips NOTIFY figuresChanged)
    // The manager sheet: categoryId, name, countText.
    Q_PROPERTY(QVariantList categoryRows READ categoryRows NOTIFY figuresChanged)
    Q_PROPERTY(ExpenseCardsModel* cards READ cards CONSTANT)
    // The operations' expenseSearchQuery, written whole at every change of the box.
    Q_PROPERTY(QString searchQuery READ searchQuery WRITE setSearchQuery NOTIFY searchQueryChanged)
    Q_PROPERTY(bool canClearSearch READ canClearSearch NOTIFY searchQueryChanged)

public:
    explicit ExpensesPageState(QObject* parent = nullptr);

    ExpenseOperations* operations() const { return m_operations; }
    void setOperations(ExpenseOperations* operations);

    QString monthTotalText() const { return m_monthTotalText; }
    QString todayTotalText() const { return m_todayTotalText; }
    int activeCount() const { return m_activeCount; }
    int categoryCount() const { return m_categoryCount; }
    int upcomingCount() const { return m_upcomingCount; }
    bool hasCategories() const { return m_categoryCount > 0; }
    QString emptyText() const { return m_emptyText; }
    QVariantList categoryChips() const { return m_categoryChips; }
    QVariantList categoryRows() const { return m_categoryRows; }
    ExpenseCardsModel* cards() { return &m_cards; }
    QString searchQuery() const;
    void setSearchQuery(const QString& query);
    bool canClearSearch() const;

    // What the box shows after the query changed: emptied once the query trims to nothing.
    Q_INVOKABLE QString searchBoxText(const QString& shown) const;
    Q_INVOKABLE void clearSearch();
    // 0 shows every category.
    Q_INVOKABLE void chooseCategory(double categoryId);
    // Started by the card's pause button; the list shows the outcome after the reload.
    Q_INVOKABLE bool setExpenseActive(double expenseId, bool active);
    Q_INVOKABLE bool deleteExpense(double expenseId);
    Q_INVOKABLE bool deleteCategory(double categoryId);

Q_SIGNALS:
    void operationsChanged();
    void figuresChanged();
    void searchQueryChanged();

private:
    void rebuild() override;
    using PageState::tr;

    QPointer<ExpenseOperations> m_operations;
    QMetaObject::Connection m_changes;
    QMetaObject::Connection m_queryChanges;
    QString m_monthTotalText;
    QString m_todayTotalText;
    int m_activeCount = 0;
    int m_categoryCount = 0;
    int m_upcomingCount = 0;
    QString m_emptyText;
    QVariantList m_categoryChips;
    QVariantList m_categoryRows;
    ExpenseCardsModel m_cards;
};

// The icon of a recurrence unit, the same on the cards, the chips and the form.
QString expenseUnitIcon(ExpenseRecurrenceUnit unit);
