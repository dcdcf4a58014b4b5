#pragma once

#include "inventory/inventory_operations.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>

// The state behind the add/edit form of a location. The name is checked only when saving;
// the code's case and uniqueness are the save operation's to judge.
class ProductLocationFormState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(InventoryOperations* operations READ operations WRITE setOperations NOTIFY operationsChanged REQUIRED)
    Q_PROPERTY(bool isEdit READ isEdit NOTIFY loaded)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY codeChanged)
    Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY descriptionChanged)
    Q_PROPERTY(bool isActive READ isActive WRITE setIsActive NOTIFY isActiveChanged)
    Q_PROPERTY(QString nameError READ nameError NOTIFY nameErrorChanged)
    Q_PROPERTY(bool isSaving READ isSaving NOTIFY isSavingChanged)

public:
    explicit ProductLocationFormState(QObject* parent = nullptr);

    InventoryOperations* operations() const { return m_operations; }
    void setOperations(InventoryOperations* operations) { m_operations = operations; Q_EMIT operationsChanged(); }
    bool isEdit() const { return m_location.id.has_value(); }
    QString name() const { return m_name; }
    void setName(const QString& v);
    QString code() const { return m_code; }
    void setCode(const QString& v);
    QString description() const { return m_description; }
    void setDescription(const QString& v);
    bool isActive() const { return m_isActive; }
    void setIsActive(bool v);
    QString nameError() const { return m_nameError; }
    bool isSaving() const { return m_saving; }

    // 0: a new location.
    Q_INVOKABLE void load(double locationId);
    // True when the location was stored; the page closes itself then. Otherwise every input
    // stays as typed.
    Q_INVOKABLE bool save();

Q_SIGNALS:
    void operationsChanged();
    void loaded();
    void nameChanged();
    void codeChanged();
    void descriptionChanged();
    void isActiveChanged();
    void nameErrorChanged();
    void isSavingChanged();
    void saved();

private:
    void setNameError(const QString& error);
    void setSaving(bool saving);

    QPointer<InventoryOperations> m_operations;
    ProductLocationModel m_location;
    QString m_name;
    QString m_code;
    QString m_description;
    bool m_isActive = true;
    QString m_nameError;
    bool m_saving = false;
};
