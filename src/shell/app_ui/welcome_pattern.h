#pragma once

#include <QtQuick/QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The faint white pattern behind the home greeting panel: diagonal lines every 22 units, a
// grid of dots, two soft curves and two rings near the top-right corner. Drawn in the item's
// own coordinates (never mirrored), clipped to the panel's rounded corners; it takes no input.
class WelcomeCardPattern : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
public:
    explicit WelcomeCardPattern(QQuickItem* parent = nullptr);

    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void radiusChanged();

private:
    qreal m_radius = 0;
};
