#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

class WhatsappOperations;
Q_MOC_INCLUDE("whatsapp/whatsapp_operations.h")

// The templates panel: the catalogue in two groups (the six maintenance statuses, the other
// messages), one template chosen, and the marks of the templates the workshop rewrote.
class WhatsappTemplatesPanelState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(WhatsappOperations* operations READ operations WRITE setOperations NOTIFY operationsChanged)
    Q_PROPERTY(int group READ group WRITE setGroup NOTIFY changed)
    Q_PROPERTY(int maintenanceCount READ maintenanceCount CONSTANT)
    Q_PROPERTY(int otherCount READ otherCount CONSTANT)
    // One map per template of the group: id, title, selected, custom.
    Q_PROPERTY(QVariantList chips READ chips NOTIFY changed)
    Q_PROPERTY(QString selectedId READ selectedId NOTIFY changed)
    Q_PROPERTY(QString selectedTitle READ selectedTitle NOTIFY changed)
    Q_PROPERTY(QString selectedDescription READ selectedDescription NOTIFY changed)
    Q_PROPERTY(bool selectedCustom READ selectedCustom NOTIFY changed)

public:
    explicit WhatsappTemplatesPanelState(QObject* parent = nullptr);

    WhatsappOperations* operations() const { return m_operations; }
    void setOperations(WhatsappOperations* operations);
    int group() const { return m_group; }
    // A group tab: its first template becomes the chosen one.
    void setGroup(int group);
    Q_INVOKABLE void selectTemplate(const QString& id);

    int maintenanceCount() const;
    int otherCount() const;
    QVariantList chips() const;
    QString selectedId() const;
    QString selectedTitle() const;
    QString selectedDescription() const;
    bool selectedCustom() const;

Q_SIGNALS:
    void operationsChanged();
    void changed();

private:
    int selectedIndex() const;
    QList<int> shown() const;
    bool isCustom(const QString& id) const;

    QPointer<WhatsappOperations> m_operations;
    QList<QMetaObject::Connection> m_connections;
    int m_group = 0;
    QString m_selectedId;
};

// The template editor: the text in force when it opens, the variables with what each holds,
// save and restore.
class WhatsappTemplateEditorState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(WhatsappOperations* operations READ operations WRITE setOperations NOTIFY operationsChanged)
    Q_PROPERTY(QString templateId READ templateId NOTIFY loaded)
    Q_PROPERTY(QString title READ title NOTIFY loaded)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    // One map per variable: name ("{name}"), description.
    Q_PROPERTY(QVariantList variables READ variables NOTIFY loaded)
    Q_PROPERTY(bool rightToLeft READ rightToLeft NOTIFY loaded)
    Q_PROPERTY(bool descriptionsAlignRight READ descriptionsAlignRight NOTIFY loaded)
    // Placeholders of the text that no sender of the template fills, named with the ones it
    // knows, shown under the field as they are typed; empty when there are none (the save
    // refuses the text while there are).
    Q_PROPERTY(QString placeholderProblem READ placeholderProblem NOTIFY textChanged)

public:
    explicit WhatsappTemplateEditorState(QObject* parent = nullptr);

    WhatsappOperations* operations() const { return m_operations; }
    void setOperations(WhatsappOperations* operations);
    // Opens on the template's text in force; false for an id outside the catalogue.
    Q_INVOKABLE bool load(const QString& id);
    // True when the text was stored (the editor then closes).
    Q_INVOKABLE bool save();
    // The built-in text back in the field; the dialog stays open.
    Q_INVOKABLE bool restoreDefault();
    // The field is released when the dialog closes.
    Q_INVOKABLE void clear();

    QString templateId() const { return m_id; }
    QString title() const { return m_title; }
    QString text() const { return m_text; }
    void setText(const QString& text);
    QVariantList variables() const { return m_variables; }
    bool rightToLeft() const { return m_rightToLeft; }
    bool descriptionsAlignRight() const { return m_alignRight; }
    QString placeholderProblem() const;

Q_SIGNALS:
    void operationsChanged();
    void loaded();
    void textChanged();

private:
    QPointer<WhatsappOperations> m_operations;
    QString m_id;
    QString m_title;
    QString m_text;
    QVariantList m_variables;
    bool m_rightToLeft = false;
    bool m_alignRight = false;
};

// The follow-up panel: the switch and the delay with its options.
class WhatsappFollowUpPanelState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(WhatsappOperations* operations READ operations WRITE setOperations NOTIFY operationsChanged)
    Q_PROPERTY(bool enabled READ enabled NOTIFY changed)
    // One map per option: days, label; ascending, the stored delay among them.
    Q_PROPERTY(QVariantList delayOptions READ delayOptions NOTIFY changed)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY changed)

public:
    explicit WhatsappFollowUpPanelState(QObject* parent = nullptr);

    WhatsappOperations* operations() const { return m_operations; }
    void setOperations(WhatsappOperations* operations);
    Q_INVOKABLE void setFollowUpEnabled(bool enabled);
    Q_INVOKABLE void chooseDelay(int index);

    bool enabled() const;
    QVariantList delayOptions() const;
    int currentIndex() const;

Q_SIGNALS:
    void operationsChanged();
    void changed();

private:
    QList<int> days() const;

    QPointer<WhatsappOperations> m_operations;
    QList<QMetaObject::Connection> m_connections;
};
