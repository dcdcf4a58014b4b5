#pragma once

#include <QtCore/QList>
#include <QtCore/QUrl>

#include <memory>

// Opening a link in the application the system has for its scheme (a telephone link in the
// dialer, a chat link in the browser).
class UrlOpener
{
public:
    virtual ~UrlOpener() = default;
    // False when nothing was launched.
    virtual bool openUrl(const QUrl& url) = 0;
};

// The desktop's opener (QDesktopServices).
std::unique_ptr<UrlOpener> makeDesktopUrlOpener();

// An opener that records the links and answers as a test scripts it.
class RecordingUrlOpener final : public UrlOpener
{
public:
    bool answer = true;
    QList<QUrl> opened;
    bool openUrl(const QUrl& url) override
    {
        opened.append(url);
        return answer;
    }
};
