#pragma once

#include "core/remote_values.h"
#include "settings/roadmap_content.h"

#include <QCoro/QCoroTask>

#include <QtCore/QObject>

#include <memory>
#include <optional>

class WorkshopController;

// The vendor's roadmap: the built-in one until a read succeeds, the GET of the backend's
// roadmap service, its 60-second reuse with one read shared by callers that do not force, a
// forced read taking over, and the last good roadmap for an unforced read that fails. The
// controller's `roadmapContent` (a map, see RoadmapContent::toVariantMap) is what the shell
// shows; the typed roadmap and the cache live here.
class RoadmapOperations : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 kReuseMs = 60000;
    static constexpr int kTimeoutMs = 5000;
    static constexpr qint64 kMaxReplyBytes = 512 * 1024;

    explicit RoadmapOperations(WorkshopController& workshop, QObject* parent = nullptr);
    ~RoadmapOperations() override;

    // Shows the built-in roadmap and puts the start-up load into the controller's hooks.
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

private:
    using Read = SharedRead<std::optional<RoadmapContent>>;
    QCoro::Task<void> runRead(std::shared_ptr<Read> read);
    void show(const RoadmapContent& content);

    WorkshopController& m_workshop;
    RoadmapContent m_content = RoadmapContent::builtIn();
    std::optional<RoadmapContent> m_cached;
    qint64 m_fetchedAtMs = 0;
    quint64 m_cacheSerial = 0;    // the read that set the cache
    quint64 m_shownSerial = 0;    // the read behind the roadmap on screen
    quint64 m_lastSerial = 0;
    std::shared_ptr<Read> m_inFlight;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
