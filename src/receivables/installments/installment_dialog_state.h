#pragma once

#include "core/page_state.h"
#include "receivables/installments/installment_operations.h"
#include "receivables/installments/installment_dialog_sections.h"
#include "receivables/plans/installment_plans.h"

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

class WorkshopController;

// Behind the new installment dialog: what is financed (products with quantities, or repair
// tickets of one customer that still owe money), who pays, the term and the interest, the
// live preview and whether "Save plan" may be pressed. The lists on offer are taken once when
// it opens; the plan is created only after the dialog has closed on "Save plan".
class InstallmentDialogState : public PageState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(InstallmentOperations* operations READ operations WRITE setOperations NOTIFY changed REQUIRED)
    Q_PROPERTY(bool repairSource READ repairSource NOTIFY changed)
    Q_PROPERTY(bool hasProducts READ hasProducts NOTIFY changed)
    Q_PROPERTY(bool hasRepairs READ hasRepairs NOTIFY changed)
    // 0 no interest, 1 interest percent, 2 total interest.
    Q_PROPERTY(int mode READ mode NOTIFY changed)
    Q_PROPERTY(QString termText READ termText WRITE setTermText NOTIFY changed)
    // The note under the term while its text is not a whole number; no plan is drawn meanwhile.
    Q_PROPERTY(QString termError READ termError NOTIFY changed)
    Q_PROPERTY(QString percentText READ percentText WRITE setPercentText NOTIFY changed)
    Q_PROPERTY(QString interestText READ interestText WRITE setInterestText NOTIFY changed)
    Q_PROPERTY(bool canSave READ canSave NOTIFY changed)
    Q_PROPERTY(bool closing READ closing NOTIFY changed)
    Q_PROPERTY(InstallmentDialogSelection* selection READ selection CONSTANT)
    Q_PROPERTY(InstallmentDialogCustomer* customer READ customer CONSTANT)
    Q_PROPERTY(InstallmentDialogPreview* preview READ preview CONSTANT)

public:
    explicit InstallmentDialogState(QObject* parent = nullptr);

    InstallmentOperations* operations() const { return m_operations; }
    void setOperations(InstallmentOperations* operations);

    // Takes the lists on offer and starts from the first values; false, with "No source",
    // when there is neither a sellable product nor a ticket owing money.
    Q_INVOKABLE bool open();

    bool repairSource() const { return m_source == DebtSourceType::Device; }
    bool hasProducts() const { return !m_products.empty(); }
    bool hasRepairs() const { return !m_repairs.empty(); }
    int mode() const { return int(m_mode); }
    const QString& termText() const { return m_term; }
    // Kept as typed.
    void setTermText(const QString& text);
    QString termError() const;
    const QString& percentText() const { return m_percent; }
    void setPercentText(const QString& text);
    const QString& interestText() const { return m_interest; }
    void setInterestText(const QString& text);

    // Switching what is financed; the chosen one again does nothing.
    Q_INVOKABLE void chooseRepairSource(bool repair);
    Q_INVOKABLE void chooseMode(int mode);

    InstallmentDialogSelection* selection() { return &m_selection; }
    InstallmentDialogCustomer* customer() { return &m_customer; }
    InstallmentDialogPreview* preview() { return &m_preview; }

    bool canSave() const;
    bool closing() const { return m_closing; }

    // A money field's text as the money input formatter rewrites it.
    Q_INVOKABLE QString formatMoneyInput(const QString& text) const;

    // The first close request only: true when the dialog should close.
    Q_INVOKABLE bool requestClose();
    // After the dialog closed on "Save plan": the draft of the final state, stored. False when
    // there was no draft or the creation was refused.
    Q_INVOKABLE bool save();

    // The derived values, for the preview and the plan.
    double sourceAmount() const;
    QString sourceTitle() const;
    QString sourceReferenceNo() const;
    qint64 sourceIdForPlan() const;
    std::optional<InstallmentPlanDraft> buildDraft() const;
    const std::vector<RetailProductModel>& availableProducts() const { return m_products; }
    const std::vector<DeviceModel>& availableRepairs() const { return m_repairs; }

Q_SIGNALS:
    void changed();

private:
    friend class InstallmentDialogSelection;
    friend class InstallmentDialogCustomer;
    friend class InstallmentDialogPreview;

    WorkshopController* workshop() const;
    using PageState::tr;
    void retranslate() override { Q_EMIT changed(); }
    QString money(double amount) const;
    void syncRepairCustomerFields();

    QPointer<InstallmentOperations> m_operations;
    std::vector<RetailProductModel> m_products;
    std::vector<DeviceModel> m_repairs;
    QHash<qint64, double> m_remaining;  // by ticket row id
    DebtSourceType m_source = DebtSourceType::RetailProduct;
    InstallmentCalculationMode m_mode = InstallmentCalculationMode::Duration;
    bool m_saved = false;
    QString m_name;
    QString m_phone;
    QString m_term = QStringLiteral("4");
    QString m_percent = QStringLiteral("0");
    QString m_interest = QStringLiteral("0");
    QHash<qint64, qint64> m_quantities;
    QSet<qint64> m_repairIds;
    bool m_closing = false;
    InstallmentDialogSelection m_selection{*this};
    InstallmentDialogCustomer m_customer{*this};
    InstallmentDialogPreview m_preview{*this};
};
