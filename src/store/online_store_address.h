#pragma once

#include <QCoro/QCoroTask>

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

class OnlineStoreOperations;

// The store's public address (`StoreOps.address`): the link customers open, its host, and the
// copy and the opening of it, each after a publish so that the page shows what the workshop
// sees here. It builds on the store's slug, so it lives inside the store's operations.
class OnlineStoreAddress : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString publicUrl READ publicUrl NOTIFY changed)

public:
    explicit OnlineStoreAddress(OnlineStoreOperations& store);

    // The link, with the first-visit setup step when `includeSetup`; empty when unusable.
    Q_INVOKABLE QString buildPublicUrl(bool includeSetup = false) const;
    QString publicUrl() const { return buildPublicUrl(false); }
    QString publicHost() const;
    // Publishes, then puts the link on the clipboard ("Copied") or opens it in the browser.
    QCoro::Task<bool> copyPublicUrl(bool includeSetup = false);
    QCoro::Task<bool> openPublicPage(bool includeSetup = false);
    Q_INVOKABLE void requestCopyPublicUrl();
    Q_INVOKABLE void requestOpenPublicPage();

Q_SIGNALS:
    void changed();

private:
    OnlineStoreOperations& m_store;
};
