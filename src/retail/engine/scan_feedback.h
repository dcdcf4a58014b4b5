#pragma once

#include <QtCore/QObject>
#include <QtCore/QUrl>

#include <functional>
#include <memory>

class QSoundEffect;

// The confirmation beep of a scan. The sound is loaded once, when the cashier first shows,
// and replayed from its start on every scan; when the player cannot play (no audio device,
// the file refused), the system alert sound stands in, so a scan is never left silent.
class ScanFeedback : public QObject
{
    Q_OBJECT

public:
    explicit ScanFeedback(QObject* parent = nullptr);
    ~ScanFeedback() override;

    // Creates and configures the player once; a failed setup is not tried again.
    void prepare();
    // Restarts the beep, or the fallback when the player is missing or not ready.
    void play();
    // Frees the player (the controller's close).
    void dispose();

    bool isPrepared() const { return m_prepared; }
    // Tests: the sound the player loads, and what stands in for it.
    void setSource(const QUrl& source) { m_source = source; }
    void setFallback(std::function<void()> fallback) { m_fallback = std::move(fallback); }

    static QUrl defaultSource();

private:
    std::unique_ptr<QSoundEffect> m_player;
    QUrl m_source;
    std::function<void()> m_fallback;
    bool m_prepared = false;
};
