#pragma once

#include "core/page_state.h"
#include "inventory/inventory_operations.h"

#include <QtCore/QDate>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>

#include <optional>

// What the purchase and the sale forms share: the chosen spare part (by id, looked up afresh in
// the loaded list so its figures follow every reload), the texts of the part field, the date
// row and the saving flag. Checks run when Save is pressed, but for the note of a count field
// whose text is not a whole number, shown as it is typed.
class PartFormState : public PageState
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(InventoryOperations* operations READ operations WRITE setOperations NOTIFY operationsChanged REQUIRED)
    Q_PROPERTY(double selectedItemId READ selectedItemId NOTIFY selectionChanged)
    Q_PROPERTY(bool hasItems READ hasItems NOTIFY selectionChanged)
    Q_PROPERTY(bool hasItem READ hasItem NOTIFY selectionChanged)
    Q_PROPERTY(QString itemTitle READ itemTitle NOTIFY selectionChanged)
    Q_PROPERTY(QString itemDetail READ itemDetail NOTIFY selectionChanged)
    Q_PROPERTY(QString itemError READ itemError NOTIFY errorsChanged)
    Q_PROPERTY(QString dateText READ dateText NOTIFY dateChanged)
    Q_PROPERTY(QString dateIso READ dateIso NOTIFY dateChanged)
    Q_PROPERTY(int firstYear READ firstYear CONSTANT)
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)

public:
    explicit PartFormState(QObject* parent = nullptr);

    InventoryOperations* operations() const { return m_operations; }
    void setOperations(InventoryOperations* operations);
    // Starts the form: the part with `initialItemId` when it is loaded, else the most recently
    // updated part; the day is today.
    Q_INVOKABLE void load(double initialItemId);

    double selectedItemId() const { return m_selectedId ? double(*m_selectedId) : 0.0; }
    bool hasItems() const;
    bool hasItem() const { return selectedItem() != nullptr; }
    QString itemTitle() const;
    QString itemDetail() const;
    QString itemError() const { return m_itemError; }
    QString dateText() const;
    QString dateIso() const { return m_day.toString(Qt::ISODate); }
    // The date row picks from 1 January ten years back to 1 January ten years on.
    int firstYear() const;
    bool saving() const { return m_saving; }

    // The part chosen in the picker (0 or an unknown id: nothing happens).
    Q_INVOKABLE void pickItem(double itemId);
    Q_INVOKABLE void pickDay(int year, int month, int day);
    // True when the picker may open; otherwise the notice says why.
    Q_INVOKABLE bool canPickItem() const;

    // The loaded part with the chosen id; none when nothing is chosen or the part has gone.
    const InventoryItemModel* selectedItem() const;

Q_SIGNALS:
    void operationsChanged();
    void selectionChanged();
    void errorsChanged();
    void dateChanged();
    void savingChanged();
    void saved();

protected:
    // The part a form starts with: the one with `initialItemId` when it is loaded, else the
    // most recently updated part.
    virtual const InventoryItemModel* initialItem(double initialItemId) const;
    // Chooses a part (or none) without filling anything from it.
    void setSelectedItemId(std::optional<qint64> id);
    // A part just became the chosen one: fill what the form takes from it.
    virtual void applyItem(const InventoryItemModel& /*item*/, bool /*initial*/) {}
    virtual void reset() {}
    // The chosen day at the present hour and minute, in local time.
    qint64 chosenTimeMs() const;
    using PageState::tr;
    // The chosen part's current figures after a reload, and none once it is deleted.
    void rebuild() override;
    void retranslate() override;
    // The note of a count field whose text is not a whole number.
    QString wholeNumberNote() const;
    // That note under a count field, kept in step with its text as it is typed.
    void followQuantityNote(QString& error, const QString& text);
    void setSaving(bool saving);
    // The text of the part check, set by the derived save.
    QString m_itemError;
    QPointer<InventoryOperations> m_operations;
    // Set once a save has written: a second press can never write again.
    bool m_done = false;

private:
    std::optional<qint64> m_selectedId;
    QDate m_day;
    bool m_saving = false;
};

// A quantity as the forms read it: a whole number as tryParseWholeNumberText takes it (digits,
// "12,000" grouping, Arabic-Indic digits), 0 for a blank field. None for any other text
// ("5a.7", "-5", "1.5"): the form refuses it rather than keeping only its digits.
std::optional<qint64> parseQuantityText(const QString& text);
