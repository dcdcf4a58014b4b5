#pragma once

#include "receivables/installments/installment_pickers.h"

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

#include <vector>

class InstallmentDialogState;

// The new installment dialog's sections. Each is a view over the dialog's own inputs (the
// dialog keeps them, since a switch of what is financed or a pick of tickets changes several
// sections at once) and announces `changed` whenever the dialog does.

// What is financed: the chosen products or tickets, their summary and the two pickers.
class InstallmentDialogSelection : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString pickerButtonText READ pickerButtonText NOTIFY changed)
    Q_PROPERTY(bool hasAny READ hasAny NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
    Q_PROPERTY(QString heading READ heading NOTIFY changed)
    Q_PROPERTY(QString line READ line NOTIFY changed)
    // name, amountText: the first five chosen.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(QString moreText READ moreText NOTIFY changed)
    Q_PROPERTY(InstallmentProductsPickerState* productsPicker READ productsPicker CONSTANT)
    Q_PROPERTY(InstallmentRepairsPickerState* repairsPicker READ repairsPicker CONSTANT)

public:
    explicit InstallmentDialogSelection(InstallmentDialogState& dialog);

    QString pickerButtonText() const;
    bool hasAny() const;
    QString emptyText() const;
    QString heading() const;
    QString line() const;
    QVariantList rows() const;
    QString moreText() const;

    // The pickers over the lists on offer and the current choice; false when there is
    // nothing to offer (no picker shows). Applying takes the picker's choice.
    Q_INVOKABLE bool openProductsPicker();
    Q_INVOKABLE bool openRepairsPicker();
    Q_INVOKABLE void applyProductsPicker();
    Q_INVOKABLE void applyRepairsPicker();
    Q_INVOKABLE void clear();

    InstallmentProductsPickerState* productsPicker() { return &m_productsPicker; }
    InstallmentRepairsPickerState* repairsPicker() { return &m_repairsPicker; }

    std::vector<RetailProductModel> selectedProducts() const;
    std::vector<DeviceModel> selectedRepairs() const;
    qint64 productQuantity(const RetailProductModel& product) const;
    // The form of a product's row id and quantity that tests and QML pass.
    void setProductQuantities(const QHash<qint64, qint64>& quantities);
    void setSelectedRepairIds(const std::vector<qint64>& ids);

Q_SIGNALS:
    void changed();

private:
    InstallmentDialogState& m_dialog;
    InstallmentProductsPickerState m_productsPicker;
    InstallmentRepairsPickerState m_repairsPicker;
};

// Who pays: typed by hand or taken from the saved customers (a repair's comes with its ticket).
class InstallmentDialogCustomer : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool saved READ saved NOTIFY changed)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString phone READ phone WRITE setPhone NOTIFY changed)
    Q_PROPERTY(QString hint READ hint NOTIFY changed)

public:
    explicit InstallmentDialogCustomer(InstallmentDialogState& dialog);

    bool saved() const;
    const QString& name() const;
    void setName(const QString& text);
    const QString& phone() const;
    void setPhone(const QString& text);
    QString hint() const;

    Q_INVOKABLE void chooseManualEntry();
    // False, with "No customers", when nobody is saved; else the picker may open.
    Q_INVOKABLE bool canPickSaved() const;
    Q_INVOKABLE void takeSaved(const QString& name, const QString& phone);

Q_SIGNALS:
    void changed();

private:
    InstallmentDialogState& m_dialog;
};

// The live preview of the plan the inputs draw; empty texts while they draw none.
class InstallmentDialogPreview : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool hasDraft READ hasDraft NOTIFY changed)
    Q_PROPERTY(QString amount READ amount NOTIFY changed)
    Q_PROPERTY(QString interest READ interest NOTIFY changed)
    Q_PROPERTY(QString total READ total NOTIFY changed)
    Q_PROPERTY(QString monthly READ monthly NOTIFY changed)

public:
    explicit InstallmentDialogPreview(InstallmentDialogState& dialog);

    bool hasDraft() const;
    QString amount() const;
    QString interest() const;
    QString total() const;
    QString monthly() const;

Q_SIGNALS:
    void changed();

private:
    InstallmentDialogState& m_dialog;
};
