#pragma once

#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

// The summary tiles' grid (see statsGridLayout).
struct HomeStatsGridLayout
{
    Q_GADGET
    QML_VALUE_TYPE(homeStatsGridLayout)
    Q_PROPERTY(double leastTileWidth MEMBER leastTileWidth)
    Q_PROPERTY(int columns MEMBER columns)
    Q_PROPERTY(double spacing MEMBER spacing)
    Q_PROPERTY(double tileWidth MEMBER tileWidth)
public:
    double leastTileWidth = 0;
    int columns = 1;
    double spacing = 0;
    double tileWidth = 0;
};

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
    Q_INVOKABLE HomeStatsGridLayout statsGrid(double availableWidth, double widthFactor) const;
    Q_INVOKABLE double inventoryFillRatio(int quantity, int minQuantity) const;
    Q_INVOKABLE bool inventoryRowHealthy(double fillRatio) const;
};
