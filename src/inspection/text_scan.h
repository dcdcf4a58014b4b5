#pragma once

#include <QtCore/QList>
#include <QtCore/QStringView>

#include <array>

// Character classes of the phone's reports, ASCII only as the shell prints them: a digit in
// another script is not part of a number or a package name.
namespace TextScan {

enum CharClass : unsigned char { kOther = 0, kDigit = 1, kUnderscore = 2, kLetter = 4 };

// The class of each ASCII character; a table, since the scanners ask it of every character of
// reports that run to a megabyte.
inline constexpr auto kCharClasses = [] {
    std::array<unsigned char, 128> classes{};
    for (char16_t c = u'0'; c <= u'9'; ++c)
        classes[c] = kDigit;
    for (char16_t c = u'a'; c <= u'z'; ++c)
        classes[c] = kLetter;
    for (char16_t c = u'A'; c <= u'Z'; ++c)
        classes[c] = kLetter;
    classes[u'_'] = kUnderscore;
    return classes;
}();

inline unsigned char charClass(QChar c)
{
    return c.unicode() < 128 ? kCharClasses[c.unicode()] : static_cast<unsigned char>(kOther);
}

inline bool isAsciiLetter(QChar c)
{
    return charClass(c) == kLetter;
}

inline bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// A character of a word: a letter, a digit or "_".
inline bool isWordChar(QChar c)
{
    return charClass(c) != kOther;
}

// Hands `each` every longest run of the characters `inRun` takes, in order, as a view of
// `text`; nothing is copied.
template <class InRun, class Each>
void forEachRun(QStringView text, InRun inRun, Each each)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        if (!inRun(text[i])) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        while (i < n && inRun(text[i]))
            ++i;
        each(text.mid(start, i - start));
    }
}

// The pieces of a line between runs of white space.
inline QList<QStringView> whitespaceFields(QStringView line)
{
    QList<QStringView> parts;
    forEachRun(line, [](QChar c) { return !c.isSpace(); }, [&parts](QStringView field) { parts.append(field); });
    return parts;
}

} // namespace TextScan
