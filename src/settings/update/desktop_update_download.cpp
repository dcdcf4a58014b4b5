/*
 * Keeps the state of one installer download and raises a signal only when a value really changes.
 * The label is built from the byte counts on each read, so every progress change also raises
 * textsChanged.
 */
#include "settings/update/desktop_update_download.h"

#include <algorithm>
#include <utility>

DesktopUpdateDownload::DesktopUpdateDownload(UpdateTranslate translate, QObject* parent)
    : QObject(parent),
      m_translate(std::move(translate))
{
    connect(this, &DesktopUpdateDownload::progressChanged, this, &DesktopUpdateDownload::textsChanged);
}

QString DesktopUpdateDownload::progressLabel() const
{
    return desktopUpdateDownloadProgressLabel(m_downloadedBytes, m_totalBytes, m_translate);
}

void DesktopUpdateDownload::setRunning(bool running)
{
    if (m_running == running)
        return;
    m_running = running;
    Q_EMIT runningChanged();
}

void DesktopUpdateDownload::setProgress(double progress, qint64 downloaded, qint64 total)
{
    // Clamped before the comparison, so 1.2 is stored as 1.0 and repeating it with the same counts
    // raises nothing.
    progress = std::clamp(progress, 0.0, 1.0);
    if (progress == m_progress && downloaded == m_downloadedBytes && total == m_totalBytes)
        return;
    m_progress = progress;
    m_downloadedBytes = downloaded;
    m_totalBytes = total;
    Q_EMIT progressChanged();
}
