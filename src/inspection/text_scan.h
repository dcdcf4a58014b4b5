#pragma once

#include <QtCore/QList>
#include <QtCore/QStringView>

// Character classes of the phone's reports, ASCII only as the shell prints them: a digit in
// another script is not part of a number or a package name.
namespace TextScan {

inline bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

inline bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// A character of a word: a letter, a digit or "_".
inline bool isWordChar(QChar c)
{
    return isAsciiLetter(c) || isAsciiDigit(c) || c == u'_';
}

// The pieces of a line between runs of white space.
inline QList<QStringView> whitespaceFields(QStringView line)
{
    QList<QStringView> parts;
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (i < n) {
        while (i < n && line[i].isSpace())
            ++i;
        const qsizetype start = i;
        while (i < n && !line[i].isSpace())
            ++i;
        if (i > start)
            parts.append(line.mid(start, i - start));
    }
    return parts;
}

} // namespace TextScan
