#pragma once

#include "compatibility/rules/compatibility_records.h"
#include "core/remote_values.h"

#include <QCoro/QCoroTask>

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

class QJSEngine;
class CloudSession;
class QQmlEngine;
class WorkshopController;

// The compatibility service of the vendor backend for the whole run: the overview with its
// per-account cache, the search, one shared request per key, and the signed-in state the page
// follows. Every failure completes as a result that carries its code; nothing is thrown.
class CompatibilityOperations : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(CompatibilityOps)
    QML_SINGLETON
    Q_PROPERTY(bool isCloudSignedIn READ isCloudSignedIn NOTIFY isCloudSignedInChanged)
    Q_PROPERTY(bool isCloudBusy READ isCloudBusy NOTIFY isCloudBusyChanged)
public:
    static constexpr qint64 kOverviewFreshMs = 300000;  // inclusive
    static constexpr int kTimeoutMs = 8000;
    static constexpr int kSearchLimit = 60;
    static constexpr qint64 kMaxReplyBytes = 4 * 1024 * 1024;
    static constexpr int kMaxReplyDepth = 64;

    // `cloud`: the session the requests carry; null when the cloud is not composed (never signed
    // in then).
    CompatibilityOperations(WorkshopController& workshop, CloudSession* cloud, QObject* parent = nullptr);
    ~CompatibilityOperations() override;

    static void setQmlInstance(CompatibilityOperations* operations);
    static CompatibilityOperations* qmlInstance();
    static CompatibilityOperations* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    WorkshopController& workshop() const { return m_workshop; }
    CloudSession* cloudSession() const { return m_cloud; }

    // The overview of the signed-in account: from the cache while it is at most 300 s old,
    // else shared with a request in flight, else a new request. `force` skips both.
    virtual QCoro::Task<CompatibilitySearchResult> fetchCompatibilityOverview(bool force);
    // One search of a leaf; shared with the same search in flight unless forced. Never cached.
    virtual QCoro::Task<CompatibilitySearchResult> searchCompatibility(QString categoryKey, bool force, QString query,
                                                                       QString subCategoryKey);

    // One request each, without cache or sharing.
    QCoro::Task<CompatibilitySearchResult> fetchOverviewFromNetwork();
    QCoro::Task<CompatibilitySearchResult> fetchSearchFromNetwork(QString categoryKey, QString query,
                                                                  QString subCategoryKey);
    // The request addresses; empty when no usable address can be built.
    QString buildStatusApiUrl() const;
    QString buildSearchApiUrl(const QString& categoryKey, const QString& query, const QString& subCategoryKey) const;
    static QString searchKey(const QString& categoryKey, const QString& query, const QString& subCategoryKey);
    QString overviewKey() const;

    bool isCloudSignedIn() const { return m_signedIn; }
    bool isCloudBusy() const { return m_busy; }
    // The cloud operations report their flags here (the module connects them).
    void setCloudSignedIn(bool signedIn);
    void setCloudBusy(bool busy);
    // The gate's button: the interactive Google sign-in, not awaited; nothing while busy.
    Q_INVOKABLE void signInToGoogleDrive();
    // The screenshot tool's answers in place of the backend: the overview, and every search
    // answered from `search` filtered by leaf and query. Nothing is sent while they are set.
    void useCannedAnswers(CompatibilitySearchResult overview, CompatibilitySearchResult search);

    // The selection click of a card: a desktop has no haptic motor, so it does nothing.
    Q_INVOKABLE void selectionClick() const {}

Q_SIGNALS:
    void isCloudSignedInChanged();
    void isCloudBusyChanged();
    // The shell's host pushes the page as a page of its own.
    void pageRequested();

private:
    using Read = SharedRead<CompatibilitySearchResult>;
    QCoro::Task<CompatibilitySearchResult> exchange(QString url, QByteArray body, const char* subject);
    QCoro::Task<void> run(std::shared_ptr<Read> read, std::function<QCoro::Task<CompatibilitySearchResult>()> request);
    std::shared_ptr<Read> start(const QString& key, std::function<QCoro::Task<CompatibilitySearchResult>()> request);
    QString baseAddress() const;

    WorkshopController& m_workshop;
    CloudSession* m_cloud = nullptr;
    QHash<QString, CompatibilitySearchResult> m_overviewCache;
    QHash<QString, qint64> m_overviewCacheAtMs;
    QHash<QString, std::shared_ptr<Read>> m_inFlight;
    struct Canned
    {
        CompatibilitySearchResult overview;
        CompatibilitySearchResult search;
    };
    std::unique_ptr<Canned> m_canned;
    bool m_signedIn = false;
    bool m_busy = false;
    // Not a QPointer: the destructor resumes the awaits on m_inFlight before ~QObject clears one.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
