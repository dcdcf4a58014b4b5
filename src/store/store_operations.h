#pragma once

#include "cloud/rules/tracking_profile.h"
#include "store/online_store_address.h"
#include "store/online_store_orders.h"
#include "store/rules/store_catalog.h"

#include <QCoro/QCoroTask>
#include <nlohmann/json_fwd.hpp>

#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QVariantList>
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <utility>

class CloudSession;
class QJSEngine;
class QQmlEngine;
class UrlOpener;
class WorkshopController;

// The workshop's online store for the whole run: its name, slug and reservation, the publish of
// the whole store to the backend, the public address (`address`), and the orders read back. Publishes go
// one at a time: a background trigger while one is on the wire is merged into one more publish
// of the newest state, and a publish the user asked for waits for the wire and sends its own.
class OnlineStoreOperations : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(StoreOps)
    QML_SINGLETON
    Q_PROPERTY(OnlineStoreOrders* orders READ ordersObject CONSTANT)
    Q_PROPERTY(bool onlineStoreHasReservedSlug READ onlineStoreHasReservedSlug NOTIFY storeChanged)
    Q_PROPERTY(QString effectiveOnlineStoreName READ effectiveOnlineStoreName NOTIFY storeChanged)
    Q_PROPERTY(QString workshopStoreSlug READ defaultWorkshopStoreSlug NOTIFY storeChanged)
    Q_PROPERTY(OnlineStoreAddress* address READ addressObject CONSTANT)
    Q_PROPERTY(QColor primaryColor READ primaryColor NOTIFY storeChanged)
    Q_PROPERTY(QColor accentColor READ accentColor NOTIFY storeChanged)
    // The products of the last publish the backend kept in this run; -1 ("—") before one, so
    // the figure never counts as published what was only added here.
    Q_PROPERTY(int publishedProductCount READ publishedProductCount NOTIFY publishedProductCountChanged)
    Q_PROPERTY(QString publishedProductText READ publishedProductText NOTIFY publishedProductCountChanged)
    Q_PROPERTY(int categoryCount READ categoryCount NOTIFY catalogChanged)

public:
    static constexpr int kPublishTimeoutMs = 8000;
    // The echo carries the stored catalog with its pictures back.
    static constexpr qint64 kMaxPublishReplyBytes = 64LL * 1024 * 1024;

    OnlineStoreOperations(WorkshopController& workshop, UrlOpener* urlOpener, QObject* parent = nullptr);
    ~OnlineStoreOperations() override;

    static void setQmlInstance(OnlineStoreOperations* operations);
    static OnlineStoreOperations* qmlInstance();
    static OnlineStoreOperations* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    // The cloud session the store publishes and reads orders under (the store's module gives
    // it; null: no session, so nothing is published).
    void setCloudSession(CloudSession* cloud) { m_cloud = cloud; }
    CloudSession* cloudSession() const { return m_cloud; }
    // Tests shorten the limits to see a held reply time out.
    void setTimeouts(int publishMs, int ordersMs)
    {
        m_publishTimeoutMs = publishMs;
        m_orders.setTimeout(ordersMs);
    }

    // --- identity ------------------------------------------------------------------------------
    QString defaultWorkshopStoreSlug() const;
    // The stored slug setting as it stands (may be blank).
    QString storedSlug() const;
    QString effectiveOnlineStoreName() const;
    bool onlineStoreHasReservedSlug() const;
    QString storeProfileApiUrl() const;
    QString storeOrderApiUrl() const;  // without its session (for checks); empty when unusable
    Q_INVOKABLE QString normalizeWorkshopStoreSlug(const QString& text) const;
    QColor primaryColor() const;
    QColor accentColor() const;

    // --- the catalog, with its indexes built once per change of the lists --------------------
    const OnlineStoreCatalog& catalog() const;
    int publishedProductCount() const;
    QString publishedProductText() const;
    int categoryCount() const;
    nlohmann::ordered_json buildOnlineStoreCatalogPayload() const;
    nlohmann::ordered_json buildStoreProfilePayload() const;

    // --- publishing ------------------------------------------------------------------------------
    // One publish of the whole store; true when the backend stored all of it. With feedback
    // it says how it went. Never throws.
    QCoro::Task<bool> syncWorkshopStoreProfile(bool showFeedback);
    // What the background triggers call: nothing before the slug is reserved or while nothing
    // can be published; merged into the next publish while one is on the wire. Shows nothing.
    void startBackgroundPublish();
    // Stores the store's name and slug (a reserved slug stays) in one write, and with
    // `syncAfterSave` starts a background publish. False when the write failed.
    bool saveOnlineStoreSettings(bool showFeedback, const QString& storeName, const QString& slug, bool syncAfterSave = true);
    QCoro::Task<bool> reserveOnlineStore(QString storeName, QString slug);
    QCoro::Task<bool> publishWorkshopStoreProfile();
    // Whether a publish is on the wire now (tests and the page read it).
    bool isPublishing() const { return m_onWire; }
    // Where this installation's media folders are (the user's documents when empty).
    void setDocumentsDirectory(const QString& path) { m_documentsDirectory = path; }
    // The workshop's logo path when it lies directly in this installation's logo folder, else
    // empty: the store reads and publishes no other file (a restored path may name another
    // computer's folder or a network share).
    QString managedLogoPath() const;

    // --- the public address ----------------------------------------------------------------------
    OnlineStoreAddress& address() { return m_address; }
    const OnlineStoreAddress& address() const { return m_address; }
    OnlineStoreAddress* addressObject() { return &m_address; }

    // --- orders ----------------------------------------------------------------------------------
    OnlineStoreOrders& orders() { return m_orders; }
    const OnlineStoreOrders& orders() const { return m_orders; }
    OnlineStoreOrders* ordersObject() { return &m_orders; }

Q_SIGNALS:
    void storeChanged();
    void catalogChanged();
    void publishedProductCountChanged();
    // A publish left the wire (its result).
    void publishFinished(bool stored);

private:
    // The orders read under this store's identity and session, with its feedback; the address
    // publishes first and says how it went the same way.
    friend class OnlineStoreOrders;
    friend class OnlineStoreAddress;

    // The session's token; empty without one.
    QString sessionToken() const;
    QCoro::Task<bool> publishInTurn(bool showFeedback);
    QCoro::Task<bool> sendPublish(bool showFeedback);
    void markCatalogDirty();
    // The retail list changed: the catalog follows when a row it lists was among the rows.
    void retailListChanged();
    void fail(bool showFeedback, const QString& titleAr, const QString& titleEn, const QString& ar, const QString& en);
    void publishError(bool showFeedback, const QString& error);
    QString tr(const QString& ar, const QString& en) const;

    WorkshopController& m_workshop;
    UrlOpener* m_urlOpener = nullptr;
    CloudSession* m_cloud = nullptr;
    int m_publishTimeoutMs = kPublishTimeoutMs;
    mutable OnlineStoreCatalog m_catalog;
    mutable bool m_catalogDirty = true;
    // The retail rows moved in their list: the catalog's index of them is taken again.
    mutable bool m_retailMoved = false;
    // The retail products the store lists, as the catalog was last built.
    mutable QSet<qint64> m_listedRetailIds;
    mutable TrackingLogoCache m_logoCache;
    // The store's address as last worked out, and the tracking address it came from: every
    // product write asks for it, and parsing the address each time cost more than the write.
    mutable std::optional<std::pair<QString, QString>> m_profileUrl;
    QString m_documentsDirectory;
    bool m_onWire = false;
    std::optional<int> m_publishedProductCount;
    bool m_backgroundPending = false;
    OnlineStoreAddress m_address{*this};
    // Last: gone before anything it reads of the store.
    OnlineStoreOrders m_orders{*this};
};
