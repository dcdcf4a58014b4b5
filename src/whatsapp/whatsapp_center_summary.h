#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>

class WhatsappCenterState;

// The center's status summary at the top of the page: whether WhatsApp is ready, the linked
// number, the pill and its colour. Worked out at each read from the center; nothing is kept.
class WhatsappCenterSummary : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString line READ line NOTIFY changed)
    Q_PROPERTY(QString pill READ pill NOTIFY changed)
    Q_PROPERTY(QColor color READ color NOTIFY changed)

public:
    WhatsappCenterSummary(const WhatsappCenterState& center, QObject* parent);

    QString title() const;
    // The linked number once connected, else how often it needs linking.
    QString line() const;
    QString pill() const;
    QColor color() const;

Q_SIGNALS:
    void changed();

private:
    QString tr(const char16_t* ar, const char16_t* en) const;

    const WhatsappCenterState& m_center;
};
