#pragma once

#include <QCoro/QCoroTask>

#include <QtCore/QList>
#include <QtCore/QString>

#include <memory>

// Handing one file to the system's share sheet, with a message text, a subject and a title.
struct ShareRequest
{
    QString filePath;
    QString mimeType;
    QString text;
    QString subject;
    QString title;
};

enum class ShareOutcome {
    Shared,          // the sheet reports the file sent
    Dismissed,       // the person closed the sheet
    OpenedFolder,    // no sheet here: the file's folder is open and the text on the clipboard
    Unavailable,     // nothing could take the file
};

struct ShareResult
{
    ShareOutcome outcome = ShareOutcome::Unavailable;
    QString detail;  // why, for Unavailable
};

class ShareSheet
{
public:
    virtual ~ShareSheet() = default;
    // Throws std::runtime_error when the system refuses to answer.
    virtual QCoro::Task<ShareResult> share(ShareRequest request) = 0;
};

// The desktop's form: Linux has no share sheet, so the file's folder opens in the file
// manager and the message text goes on the clipboard for the person to paste.
std::unique_ptr<ShareSheet> makeDesktopShareSheet();

// A sheet that records its requests and answers as a test scripts it.
class RecordingShareSheet final : public ShareSheet
{
public:
    ShareResult answer{ShareOutcome::Shared, {}};
    QString throwText;  // thrown when not empty
    QList<ShareRequest> requests;

    QCoro::Task<ShareResult> share(ShareRequest request) override;
};
