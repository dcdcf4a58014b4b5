#include "platform/picture_address.h"

#include "platform/address_rules.h"

#include <QtCore/QDir>
#include <QtCore/QRegularExpression>
#include <QtCore/QUrl>

QString outsidePictureAddress(const QString& address)
{
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty())
        return {};
    const QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return {};
    const QString scheme = url.scheme();  // QUrl keeps schemes in lower case
    if (scheme == u"https" || (scheme == u"http" && AddressRules::isLoopbackHost(url.host())))
        return trimmed;
    return {};
}

bool isLocalPicturePath(const QString& path)
{
    const QString trimmed = path.trimmed();
    if (trimmed.isEmpty())
        return false;
    // Two separators first: a share of another machine on Windows ("//host", "\\host", "\\?\UNC").
    const auto separator = [](QChar c) { return c == u'/' || c == u'\\'; };
    if (trimmed.size() >= 2 && separator(trimmed[0]) && separator(trimmed[1]))
        return false;
    // A scheme is two characters or more before a colon; one letter and a colon is a drive.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    if (scheme.match(trimmed).hasMatch())
        return false;
    const bool windowsDrive = trimmed.size() >= 3 && trimmed[0].isLetter() && trimmed[1] == u':' && separator(trimmed[2]);
    return windowsDrive || QDir::isAbsolutePath(trimmed);
}
