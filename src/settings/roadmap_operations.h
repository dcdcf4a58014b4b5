#pragma once

#include "core/subscription.h"
#include "core/remote_values.h"
#include "settings/roadmap_content.h"

#include <QCoro/QCoroTask>

#include <QtCore/QObject>
#include <QtCore/QVariant>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <vector>

class QJSEngine;
class QQmlEngine;
class WorkshopController;

// The vendor's roadmap: the built-in one until a read succeeds, the GET of the backend's
// roadmap service, its 60-second reuse with one read shared by callers that do not force, a
// forced read taking over, and the last good roadmap for an unforced read that fails; and the
// roadmap sheet, one at a time, always over a roadmap read just now.
class RoadmapOperations : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(RoadmapOps)
    QML_SINGLETON
    // The roadmap the pane shows (see RoadmapContent::toVariantMap): the built-in one until a
    // read succeeds, then the last roadmap read.
    Q_PROPERTY(QVariant roadmapContent READ roadmapContent NOTIFY roadmapContentChanged)
    Q_PROPERTY(bool roadmapLoadedFromServer READ roadmapLoadedFromServer NOTIFY roadmapContentChanged)
    // What the open sheet shows, fixed when it opened: tagline, versionText, latest (texts),
    // countText, groups ({number, title, items}).
    Q_PROPERTY(QVariantMap sheet READ sheet NOTIFY sheetChanged)
public:
    static constexpr qint64 kReuseMs = 60000;
    static constexpr int kTimeoutMs = 5000;
    static constexpr qint64 kMaxReplyBytes = 512 * 1024;

    explicit RoadmapOperations(WorkshopController& workshop, QObject* parent = nullptr);
    ~RoadmapOperations() override;

    static void setQmlInstance(RoadmapOperations* operations);
    static RoadmapOperations* qmlInstance();
    static RoadmapOperations* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    // Puts the start-up load into the controller's hooks.
    void install();

    // The roadmap loaded and shown, or none (with the offline message when asked).
    QCoro::Task<std::optional<RoadmapContent>> loadRoadmapContent(bool forceRefresh = false,
                                                                  bool notifyOnFailure = false);
    // The pane's refresh: a forced load with the notice, started without waiting.
    Q_INVOKABLE void refreshRoadmap();
    Q_INVOKABLE QString roadmapOfflineMessage() const;

    // The reuse and sharing layer; `serial` orders the reads behind an answer.
    struct Answer
    {
        std::optional<RoadmapContent> content;
        quint64 serial = 0;
    };
    QCoro::Task<Answer> fetchRoadmapContentFromApi(bool force);
    // One GET of the service; none for every failure.
    QCoro::Task<std::optional<RoadmapContent>> fetchRoadmapContentFromApiNetwork();
    QString buildRoadmapApiUrl() const;

    const RoadmapContent& content() const { return m_content; }
    QVariant roadmapContent() const { return m_contentMap; }
    bool roadmapLoadedFromServer() const { return m_loadedFromServer; }
    // Puts a roadmap on screen as a read would (the screenshot tool's pictures).
    void show(const RoadmapContent& content);

    // The roadmap sheet: nothing while one is being prepared or open; else a forced load with
    // the notice, and the sheet only over the roadmap it brought. True when the sheet was
    // asked for; the host reports its closing with roadmapSheetClosed().
    QCoro::Task<bool> openRoadmapSheet();
    // Asks the host for the sheet over this roadmap (the opening's last step; the screenshot
    // tool's pictures call it directly).
    void presentSheet(const RoadmapContent& content);
    Q_INVOKABLE void startOpeningRoadmapSheet();
    Q_INVOKABLE void roadmapSheetClosed();
    bool isRoadmapSheetOpen() const { return m_sheetOpen; }
    QVariantMap sheet() const { return m_sheet; }
    // The sheet's texts for a roadmap in the current language and the version name given.
    QVariantMap sheetFor(const RoadmapContent& content, const QString& versionName) const;

Q_SIGNALS:
    void roadmapContentChanged();
    void sheetChanged();
    // The shell's host opens the sheet over `sheet`.
    void sheetRequested();

private:
    using Read = SharedRead<std::optional<RoadmapContent>>;
    QCoro::Task<void> runRead(std::shared_ptr<Read> read);

    WorkshopController& m_workshop;
    RoadmapContent m_content = RoadmapContent::builtIn();
    QVariant m_contentMap = m_content.toVariantMap();
    bool m_loadedFromServer = false;
    bool m_sheetOpen = false;
    QVariantMap m_sheet;
    std::optional<RoadmapContent> m_cached;
    qint64 m_fetchedAtMs = 0;
    quint64 m_cacheSerial = 0;    // the read that set the cache
    quint64 m_shownSerial = 0;    // the read behind the roadmap on screen
    quint64 m_lastSerial = 0;
    std::shared_ptr<Read> m_inFlight;
    // Its places in the controller's hooks; they leave with these operations.
    std::vector<Subscription> m_hookSubscriptions;
};
