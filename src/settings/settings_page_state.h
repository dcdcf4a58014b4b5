#pragma once

#include "settings/settings_operations.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

class SettingsOperations;
class Timer;
class WorkshopController;

// The settings page's grid: one column below 980, else items (W − 48) / 2 wide, clamped to
// 320–620, two a row below 1,920 and three from there on.
struct SettingsPageLayout
{
    bool twoColumn = false;
    qreal itemWidth = 0;
    int itemsPerRow = 1;
};
SettingsPageLayout settingsPageLayout(qreal availableWidth);

// The editing state of one settings page: the four identity fields as typed, their debounced
// save, and the grid of the width it is given. Pending edits are stored when the page goes.
class SettingsPageState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SettingsOperations* operations READ operations WRITE setOperations NOTIFY operationsChanged REQUIRED)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY fieldsRefilled)
    Q_PROPERTY(QString phone READ phone WRITE setPhone NOTIFY fieldsRefilled)
    Q_PROPERTY(QString address READ address WRITE setAddress NOTIFY fieldsRefilled)
    Q_PROPERTY(QString storeSlug READ storeSlug WRITE setStoreSlug NOTIFY fieldsRefilled)
    Q_PROPERTY(bool isDirty READ isDirty NOTIFY dirtyChanged)
    Q_PROPERTY(qreal availableWidth READ availableWidth WRITE setAvailableWidth NOTIFY layoutChanged)
    Q_PROPERTY(bool isTwoColumn READ isTwoColumn NOTIFY layoutChanged)
    Q_PROPERTY(qreal itemWidth READ itemWidth NOTIFY layoutChanged)
    Q_PROPERTY(int itemsPerRow READ itemsPerRow NOTIFY layoutChanged)

public:
    static constexpr int kWorkshopSaveDelayMs = 500;

    explicit SettingsPageState(QObject* parent = nullptr);
    ~SettingsPageState() override;

    SettingsOperations* operations() const { return m_operations; }
    // The fields start as the stored identity of the operations' workshop.
    void setOperations(SettingsOperations* operations);

    const QString& name() const { return m_name; }
    const QString& phone() const { return m_phone; }
    const QString& address() const { return m_address; }
    const QString& storeSlug() const { return m_storeSlug; }
    // A field's text as typed: shown at once everywhere, stored 500 ms after the last edit.
    void setName(const QString& text);
    void setPhone(const QString& text);
    void setAddress(const QString& text);
    void setStoreSlug(const QString& text);
    // Only the cursor moved in one of the four fields: that too schedules a save.
    Q_INVOKABLE void noteCursorMoved();
    // Refills the four fields from the stored identity before the section opens; a typed slug
    // that normalises to the stored one stays as typed.
    Q_INVOKABLE void syncWorkshopFields();
    // The save button: the pending save now, with its message.
    Q_INVOKABLE void saveWorkshopInfo();
    // The page goes: a pending edit is stored at once, without a message. Called again (or by
    // the destructor) it does nothing.
    Q_INVOKABLE void close();
    bool isDirty() const { return m_dirty; }
    bool isSyncing() const { return m_syncing; }

    qreal availableWidth() const { return m_width; }
    void setAvailableWidth(qreal width);
    bool isTwoColumn() const { return m_layout.twoColumn; }
    qreal itemWidth() const { return m_layout.itemWidth; }
    int itemsPerRow() const { return m_layout.itemsPerRow; }

Q_SIGNALS:
    void operationsChanged();
    void fieldsRefilled();
    void dirtyChanged();
    void layoutChanged();

private:
    void onWorkshopFieldsChanged();
    void saveWorkshopIdentity(bool showFeedback);
    void setDirty(bool dirty);

    QPointer<SettingsOperations> m_operations;
    QPointer<WorkshopController> m_workshop;
    std::unique_ptr<Timer> m_saveTimer;
    QString m_name;
    QString m_phone;
    QString m_address;
    QString m_storeSlug;
    bool m_syncing = false;
    bool m_dirty = false;
    bool m_closed = false;
    qreal m_width = 0;
    SettingsPageLayout m_layout;
};
