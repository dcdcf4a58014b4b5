/*
 * The desktop sheet opens the file's folder and copies the message text, while the recording sheet
 * keeps the request and gives a scripted answer.
 */
#include "platform/share_sheet.h"

#include <QtCore/QFileInfo>
#include <QtCore/QUrl>
#include <QtGui/QClipboard>
#include <QtGui/QDesktopServices>
#include <QtGui/QGuiApplication>

#include <stdexcept>

namespace {

class DesktopShareSheet final : public ShareSheet
{
public:
    QCoro::Task<ShareResult> share(ShareRequest request) override
    {
        const QFileInfo file(request.filePath);
        if (!file.exists())
            co_return ShareResult{ShareOutcome::Unavailable, QStringLiteral("the file does not exist")};
        // absolutePath() leaves out the file name, so /a/b/c.pdf opens /a/b. The clipboard is
        // written only after this succeeds, so a failed share leaves its content alone.
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(file.absolutePath())))
            co_return ShareResult{ShareOutcome::Unavailable, QStringLiteral("no file manager opened the folder")};
        if (QClipboard* clipboard = QGuiApplication::clipboard())
            clipboard->setText(request.text);
        co_return ShareResult{ShareOutcome::OpenedFolder, {}};
    }
};

} // namespace

std::unique_ptr<ShareSheet> makeDesktopShareSheet()
{
    return std::make_unique<DesktopShareSheet>();
}

QCoro::Task<ShareResult> RecordingShareSheet::share(ShareRequest request)
{
    // Recorded before the throw, so a scripted failure still shows in the list.
    requests.append(request);
    if (!throwText.isEmpty())
        throw std::runtime_error(throwText.toStdString());
    ShareResult result = answer;
    co_return result;
}
