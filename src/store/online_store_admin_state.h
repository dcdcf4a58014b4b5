#pragma once

#include "store/store_operations.h"

#include <QCoro/QCoroTask>

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

// The state behind OnlineStoreAdminPage: which stage shows (the sign-in gate, the first setup,
// the dashboard), the setup's two fields and the address preview, the selected tab and the
// page's one busy flag that guards reserving and publishing.
class OnlineStoreAdminState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(OnlineStoreOperations* operations READ operations WRITE setOperations NOTIFY operationsChanged REQUIRED)
    // The cloud session's state, bound from the cloud singleton.
    Q_PROPERTY(bool signedIn READ signedIn WRITE setSignedIn NOTIFY stageChanged)
    Q_PROPERTY(Stage stage READ stage NOTIFY stageChanged)
    Q_PROPERTY(QString storeName READ storeName WRITE setStoreName NOTIFY storeNameChanged)
    Q_PROPERTY(QString slugText READ slugText WRITE setSlugText NOTIFY slugTextChanged)
    Q_PROPERTY(QString previewAddress READ previewAddress NOTIFY previewChanged)
    Q_PROPERTY(QString addressPrefix READ addressPrefix NOTIFY previewChanged)
    Q_PROPERTY(Tab selectedTab READ selectedTab WRITE setSelectedTab NOTIFY selectedTabChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    enum class Stage { Gate, Setup, Dashboard };
    Q_ENUM(Stage)
    enum class Tab { Design, Categories, Products, Orders };
    Q_ENUM(Tab)

    explicit OnlineStoreAdminState(QObject* parent = nullptr);

    OnlineStoreOperations* operations() const { return m_operations; }
    void setOperations(OnlineStoreOperations* operations);
    bool signedIn() const { return m_signedIn; }
    void setSignedIn(bool signedIn);
    Stage stage() const;
    const QString& storeName() const { return m_storeName; }
    void setStoreName(const QString& name);
    const QString& slugText() const { return m_slugText; }
    // Keeps only Latin letters, digits, blanks, "_" and "-", typed or pasted.
    void setSlugText(const QString& text);
    QString previewAddress() const;
    QString addressPrefix() const;
    Tab selectedTab() const { return m_selectedTab; }
    // Choosing Orders while no order is loaded reads them, silently.
    void setSelectedTab(Tab tab);
    bool busy() const { return m_busy; }

    // Fills the fields from the store's name and slug.
    Q_INVOKABLE void initialize();
    // After the first frame: the orders of a reserved store, silently.
    Q_INVOKABLE void refreshOrdersOnOpen();
    // Each ignores a press while one runs; the operations say how it went.
    Q_INVOKABLE void reserve();
    Q_INVOKABLE void publish();
    // The design's Save: the store name (the slug stays as stored), said when done.
    Q_INVOKABLE bool saveDesign();

Q_SIGNALS:
    void operationsChanged();
    void stageChanged();
    void storeNameChanged();
    void slugTextChanged();
    void previewChanged();
    void selectedTabChanged();
    void busyChanged();
    void reserveFinished(bool reserved);
    void publishFinished(bool published);

private:
    QCoro::Task<void> runReserve(QString name, QString slug);
    QCoro::Task<void> runPublish(QString name);
    void setBusy(bool busy);

    QPointer<OnlineStoreOperations> m_operations;
    QMetaObject::Connection m_storeConnection;
    bool m_signedIn = false;
    QString m_storeName;
    QString m_slugText;
    Tab m_selectedTab = Tab::Design;
    bool m_busy = false;
};
