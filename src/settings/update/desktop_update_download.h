#pragma once

#include "settings/update/desktop_update_rules.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

// The installer's download as the updater shows it: whether one runs, and how far it got.
// The updater owns it and is the only one that moves it; the settings section reads it.
class DesktopUpdateDownload : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(qint64 downloadedBytes READ downloadedBytes NOTIFY progressChanged)
    Q_PROPERTY(qint64 totalBytes READ totalBytes NOTIFY progressChanged)
    // The expected size is known (the bar shows a value).
    Q_PROPERTY(bool hasTotal READ hasTotal NOTIFY progressChanged)
    Q_PROPERTY(QString progressLabel READ progressLabel NOTIFY textsChanged)

public:
    // `translate` gives the interface's words; the updater passes its own.
    explicit DesktopUpdateDownload(UpdateTranslate translate, QObject* parent = nullptr);

    bool running() const { return m_running; }
    double progress() const { return m_progress; }
    qint64 downloadedBytes() const { return m_downloadedBytes; }
    qint64 totalBytes() const { return m_totalBytes; }
    bool hasTotal() const { return m_totalBytes >= 1; }
    QString progressLabel() const;

    void setRunning(bool running);
    // `progress` is held to 0..1.
    void setProgress(double progress, qint64 downloaded, qint64 total);

Q_SIGNALS:
    void runningChanged();
    void progressChanged();
    // The label's words changed: the counts moved or the interface's language did.
    void textsChanged();

private:
    UpdateTranslate m_translate;
    bool m_running = false;
    double m_progress = 0.0;
    qint64 m_downloadedBytes = 0;
    qint64 m_totalBytes = 0;
};
