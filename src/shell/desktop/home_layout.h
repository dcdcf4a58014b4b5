#pragma once

#include <QtCore/QObject>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

// Layout arithmetic of the home canvas for QML: body columns, hero arrangement, the quick
// management grid, the summary tiles and the inventory snapshot rows.
class HomeLayout : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit HomeLayout(QObject* parent = nullptr);

    Q_INVOKABLE bool bodyTwoColumns(double bodyWidth) const;
    Q_INVOKABLE bool heroSignalBeside(double heroInnerWidth) const;
    Q_INVOKABLE int quickActionColumns(double innerWidth) const;
    Q_INVOKABLE double cellWidth(double innerWidth, int columns, double gap) const;
    // {leastTileWidth, columns, spacing, tileWidth}
    Q_INVOKABLE QVariantMap statsGrid(double availableWidth, double widthFactor) const;
    Q_INVOKABLE double inventoryFillRatio(int quantity, int minQuantity) const;
    Q_INVOKABLE bool inventoryRowHealthy(double fillRatio) const;
};
