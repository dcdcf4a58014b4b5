#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>

class WhatsappCenterState;

// The next-action card's texts for the link's state: link first, then turn on the automatic
// messages, then review the templates. Worked out at each read from the center; nothing is kept.
class WhatsappNextAction : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(QString icon READ icon NOTIFY changed)
    Q_PROPERTY(QColor color READ color NOTIFY changed)
    Q_PROPERTY(bool hasButton READ hasButton NOTIFY changed)
    Q_PROPERTY(QString tooltip READ tooltip NOTIFY changed)

public:
    WhatsappNextAction(const WhatsappCenterState& center, QObject* parent);

    QString title() const;
    QString text() const;
    QString icon() const;
    QColor color() const;
    // Only once linked: the button opens the section to visit next.
    bool hasButton() const;
    QString tooltip() const;

Q_SIGNALS:
    void changed();

private:
    QString tr(const char16_t* ar, const char16_t* en) const;

    const WhatsappCenterState& m_center;
};
