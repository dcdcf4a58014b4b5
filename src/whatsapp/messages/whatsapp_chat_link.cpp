/*
 * Builds the chat address; percent-encoding keeps characters such as "&" (sent as %26) inside the
 * text parameter.
 */
#include "whatsapp/messages/whatsapp_chat_link.h"

QUrl whatsappChatLink(const QString& number, const QString& text)
{
    QString link = QStringLiteral("https://wa.me/") + number;
    if (!text.isEmpty())
        link += QStringLiteral("?text=") + QString::fromLatin1(QUrl::toPercentEncoding(text));
    return QUrl(link, QUrl::StrictMode);
}
