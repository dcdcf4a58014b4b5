#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

class DeviceFormState;
class TicketOperations;
class WorkshopController;

// One section of the device form: its own inputs and rules. A section belongs to its form,
// reads the other sections through it and is redrawn with it: any change of the form's inputs
// notifies every section, since figures such as the profit preview read several of them.
class DeviceFormSection : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    explicit DeviceFormSection(DeviceFormState& form);

Q_SIGNALS:
    void changed();

protected:
    DeviceFormState& form() const { return m_form; }
    TicketOperations* operations() const;
    WorkshopController* workshop() const;
    QString localized(const QString& ar, const QString& en) const;
    void notice(const QString& titleAr, const QString& titleEn, const QString& ar, const QString& en) const;
    // The form's two change signals: a text input changed, or a switch, a list or a figure.
    void emitTextsChanged() const;
    void emitStateChanged() const;
    // Money inputs hold what the money formatter makes of the typed text; the field shows it
    // back even when the text it was given differs only in what the formatter drops.
    void setMoneyText(QString& field, const QString& value) const;

private:
    DeviceFormState& m_form;
};
