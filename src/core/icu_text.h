#pragma once

#include <QtCore/QString>

#include <unicode/unistr.h>

// An ICU string's text as a QString: both hold UTF-16, so the characters are copied as they are.
inline QString fromIcu(const icu::UnicodeString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}
