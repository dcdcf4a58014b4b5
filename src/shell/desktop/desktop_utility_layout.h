#pragma once

#include <QtCore/QObject>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

// Layout arithmetic of the desktop shell's panels for QML: the metrics strip, the top
// header band, the utility panes' headers and stock rows. Every figure comes from the
// tested rules; QML only places items with them.
class DesktopPanelLayout : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit DesktopPanelLayout(QObject* parent = nullptr);

    // {targetWidth, columns, gap, cardWidth}
    Q_INVOKABLE QVariantMap metrics(double availableWidth, double widthFactor, bool compact) const;
    Q_INVOKABLE bool headerUsesOneRow(double bandWidth) const;
    Q_INVOKABLE bool paneActionsBeside(double headerInnerWidth) const;
    // {fillRatio, shortage, isEmpty}
    Q_INVOKABLE QVariantMap lowStockRow(int quantity, int minQuantity) const;
    Q_INVOKABLE QString roadmapTagline(const QString& arabic, const QString& english,
                                       bool isArabicLanguage) const;
    // " • " between the parts, each kept in its own direction (see joinedDisplayLine).
    Q_INVOKABLE QString line(const QStringList& parts, bool rightToLeft) const;
};
