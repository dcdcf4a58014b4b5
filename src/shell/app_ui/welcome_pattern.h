#pragma once

#include "shell/app_ui/painted_items.h"

#include <QtQml/qqmlregistration.h>

// The faint white pattern behind the home greeting panel: diagonal lines every 22 units, a
// grid of dots, two soft curves and two rings near the top-right corner. Drawn in the item's
// own coordinates (never mirrored), clipped to the panel's rounded corners; it takes no input.
// A panel-wide picture, kept once as its node's texture (see PaintedPicture).
class WelcomeCardPattern : public PaintedPicture
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
public:
    explicit WelcomeCardPattern(QQuickItem* parent = nullptr);

    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);

protected:
    void paintPicture(QPainter* painter) override;

Q_SIGNALS:
    void radiusChanged();

private:
    qreal m_radius = 0;
};
