#pragma once

#include <QtCore/QObject>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

#include <utility>
#include <vector>

class InventoryAssemblyFormState;

// A part of the assembly form's state that the page reads by section (`form.figures.unitCostText`).
// It holds no data of its own: it reads the form's, and says `changed` when the form's signal
// for its values does.
class InventoryAssemblyFormSection : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    explicit InventoryAssemblyFormSection(InventoryAssemblyFormState& form);

Q_SIGNALS:
    void changed();

protected:
    QString tr(const QString& ar, const QString& en) const;

    InventoryAssemblyFormState& m_form;
};

// The retail product the assembly adds to: a picked one, or a new one named by the form.
class InventoryAssemblyProduct : public InventoryAssemblyFormSection
{
    Q_OBJECT
    QML_ANONYMOUS
    // Q_OBJECT declares a tr of its own.
    using InventoryAssemblyFormSection::tr;
    Q_PROPERTY(bool hasProduct READ hasProduct NOTIFY changed)
    Q_PROPERTY(double productId READ productId NOTIFY changed)
    Q_PROPERTY(QString productTitle READ productTitle NOTIFY changed)
    Q_PROPERTY(QString productDetail READ productDetail NOTIFY changed)

public:
    explicit InventoryAssemblyProduct(InventoryAssemblyFormState& form);

    bool hasProduct() const;
    double productId() const;
    QString productTitle() const;
    QString productDetail() const;
    // The retail picker's answer: the product and its texts fill the fields.
    Q_INVOKABLE void pickFinalProduct(double productId);
    Q_INVOKABLE void clearFinalProduct();
};

// The spare parts with their quantity per produced unit, and the short-part marks.
class InventoryAssemblyComponents : public InventoryAssemblyFormSection
{
    Q_OBJECT
    QML_ANONYMOUS
    // Q_OBJECT declares a tr of its own.
    using InventoryAssemblyFormSection::tr;
    Q_PROPERTY(QVariantList componentRows READ componentRows NOTIFY changed)
    Q_PROPERTY(int componentCount READ componentCount NOTIFY changed)

public:
    explicit InventoryAssemblyComponents(InventoryAssemblyFormState& form);

    QVariantList componentRows() const;
    int componentCount() const;
    qint64 restoredQuantity(qint64 itemId) const;
    qint64 requiredQuantity(int index) const;
    bool isShort(int index) const;
    bool hasStockIssue() const;
    std::vector<std::pair<qint64, qint64>> componentQuantities() const;

    // The picker's answer: the part joins the list, or its quantity per unit goes up by one.
    Q_INVOKABLE void addComponent(double itemId);
    Q_INVOKABLE void changeComponentQuantity(int index, int step);
    Q_INVOKABLE void removeComponent(int index);
    // True when the part picker may open; otherwise the notice says why.
    Q_INVOKABLE bool canPickComponent() const;
};

// The live figures: costs, profit and margin of the produced quantity.
class InventoryAssemblyFigures : public InventoryAssemblyFormSection
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString componentsCostText READ componentsCostText NOTIFY changed)
    Q_PROPERTY(QString unitCostText READ unitCostText NOTIFY changed)
    Q_PROPERTY(QString totalCostText READ totalCostText NOTIFY changed)
    Q_PROPERTY(bool showsProfit READ showsProfit NOTIFY changed)
    Q_PROPERTY(QString unitProfitText READ unitProfitText NOTIFY changed)
    Q_PROPERTY(QString totalProfitText READ totalProfitText NOTIFY changed)
    Q_PROPERTY(QString marginText READ marginText NOTIFY changed)
    Q_PROPERTY(bool profitPositive READ profitPositive NOTIFY changed)

public:
    explicit InventoryAssemblyFigures(InventoryAssemblyFormState& form);

    // The figures, unrounded; only their texts are formatted.
    qint64 producedQuantity() const;
    double componentsUnitCost() const;
    double extraUnitCost() const;
    double suggestedSellPrice() const;
    double unitCost() const { return componentsUnitCost() + extraUnitCost(); }
    double totalCost() const { return unitCost() * double(producedQuantity()); }
    double profitPerUnit() const { return suggestedSellPrice() - unitCost(); }
    double totalProfit() const { return profitPerUnit() * double(producedQuantity()); }
    double marginPercent() const;

    QString componentsCostText() const;
    QString unitCostText() const;
    QString totalCostText() const;
    bool showsProfit() const { return suggestedSellPrice() > 0; }
    QString unitProfitText() const;
    QString totalProfitText() const;
    QString marginText() const;
    bool profitPositive() const { return profitPerUnit() >= 0; }
};
