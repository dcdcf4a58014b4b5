#pragma once

#include <QtCore/QString>
#include <QtCore/QUrl>

// WhatsApp's click-to-chat address of a number (digits), with the text, percent-encoded as a
// query component, when it is not empty.
QUrl whatsappChatLink(const QString& number, const QString& text);
