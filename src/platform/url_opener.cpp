/*
 * Hands each link to QDesktopServices unchanged and returns its answer, so a failed launch reaches
 * the caller.
 */
#include "platform/url_opener.h"

#include <QtGui/QDesktopServices>

namespace {

class DesktopUrlOpener final : public UrlOpener
{
public:
    bool openUrl(const QUrl& url) override { return QDesktopServices::openUrl(url); }
};

} // namespace

std::unique_ptr<UrlOpener> makeDesktopUrlOpener()
{
    return std::make_unique<DesktopUrlOpener>();
}
