/*
 * Scans the product's source files for Arabic texts and fails for each one that has neither a
 * Sorani dictionary entry nor a dynamic rule. Two collectors find the texts, one in direct tr
 * calls and one in Arabic and English pairs kept in tables, and both decode them with the same
 * small literal reader. The lookups run inside a full composition, because modules add their parts
 * of the dictionary only while they are composed. Further tests check the dictionary parts
 * themselves and the literal reader.
 */
#include "core/sorani_translations.h"
#include "core/translation.h"
#include "full_shell_fixture.h"

#include <gtest/gtest.h>

#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>

#include <optional>
#include <span>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

struct TrText
{
    QString file;
    int line;
    // The decoded text, with escapes resolved, since it is compared with the dictionary's keys.
    QString arabic;
};

// Reads one C++ or QML string literal starting at `pos` (skipping a u/u8/L prefix or a
// QStringLiteral wrapper); returns its text and moves `pos` past it.
std::optional<QString> readLiteral(const QString& source, qsizetype& pos)
{
    // Works on pos itself, so even a call that returns nothing may have moved pos past leading
    // space or a wrapper. Callers set pos anew before each read.
    auto skipSpace = [&] {
        while (pos < source.size() && source.at(pos).isSpace())
            ++pos;
    };
    skipSpace();
    bool wrapped = false;
    for (const QString& wrapper : {u"QStringLiteral("_s, u"QString::fromUtf8("_s,
                                   u"QLatin1String("_s}) {
        if (source.mid(pos, wrapper.size()) == wrapper) {
            pos += wrapper.size();
            wrapped = true;
            skipSpace();
            break;
        }
    }
    QString text;
    // Tells an empty literal, which is a valid result, from finding no literal at all.
    bool any = false;
    // Each round reads one literal. Adjacent literals are joined as the C++ compiler would join
    // them, so a long text split over several lines comes back as one key.
    while (true) {
        skipSpace();
        // A trial position: a name such as url also starts with u, and pos must stay in front of
        // it unless a quote follows the prefix.
        qsizetype at = pos;
        if (source.mid(at, 2) == u"u8")
            at += 2;
        else if (at < source.size() && (source.at(at) == u'u' || source.at(at) == u'L'))
            ++at;
        // Single quotes count too, because QML and JavaScript allow them around strings.
        if (at >= source.size() || (source.at(at) != u'"' && source.at(at) != u'\''))
            break;
        const QChar quote = source.at(at);
        ++at;
        while (at < source.size() && source.at(at) != quote) {
            QChar c = source.at(at);
            if (c == u'\\' && at + 1 < source.size()) {
                const QChar e = source.at(++at);
                if (e == u'n')
                    text += u'\n';
                else if (e == u't')
                    text += u'\t';
                else if (e == u'u' && at + 4 < source.size()) {
                    text += QChar(source.mid(at + 1, 4).toUShort(nullptr, 16));
                    at += 4;
                } else
                    text += e;
            } else {
                text += c;
            }
            ++at;
        }
        pos = at + 1;
        any = true;
        // The suffix has to go before the next round, or it would hide a following literal that
        // belongs to the same text.
        if (source.mid(pos, 2) == u"_s")
            pos += 2;
        else if (source.mid(pos, 3) == u"_L1")
            pos += 3;
    }
    // The wrapper's closing parenthesis is not consumed; pos stops in front of it.
    if (wrapped)
        skipSpace();
    if (!any)
        return std::nullopt;
    return text;
}

// The Arabic first argument of every tr / Tr.t call in the product's sources.
std::vector<TrText> arabicTextsPassedToTr()
{
    // The lookbehind keeps names that merely end in tr, such as str(, from counting as calls. The
    // match ends just after the parenthesis, which is where the first argument starts.
    static const QRegularExpression call(u"(?<![A-Za-z0-9_])(?:Tr\\.t|tr)\\s*\\("_s);
    static const QRegularExpression arabicLetter(u"[\\x{0600}-\\x{06FF}]"_s);
    std::vector<TrText> texts;
    QDirIterator it(QStringLiteral(KORVANTA_SOURCE_DIR),
                    {u"*.cpp"_s, u"*.h"_s, u"*.qml"_s, u"*.js"_s}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The dictionary tables hold the translations themselves, so their Arabic is not a use
        // that needs checking.
        if (path.endsWith(u"/sorani_translations.cpp"_s) || path.endsWith(u"_sorani.cpp"_s))
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString source = QString::fromUtf8(file.readAll());
        auto matches = call.globalMatch(source);
        while (matches.hasNext()) {
            const auto match = matches.next();
            qsizetype pos = match.capturedEnd();
            const std::optional<QString> literal = readLiteral(source, pos);
            // A call whose first argument is a variable gives no literal here. Texts of that kind
            // are looked for in the tables by arabicTextsOfPairs.
            if (!literal || !literal->contains(arabicLetter))
                continue;
            const int line = int(source.left(match.capturedStart()).count(u'\n')) + 1;
            // Cuts the source folder and the slash after it. With /a/src, six characters long,
            // mid(7) turns /a/src/x/y.cpp into x/y.cpp.
            texts.push_back({path.mid(qsizetype(std::strlen(KORVANTA_SOURCE_DIR)) + 1), line,
                             *literal});
        }
    }
    return texts;
}

// Pairs kept in tables and passed to tr later: an Arabic literal directly followed by a
// comma and a literal without Arabic letters, its English text.
std::vector<TrText> arabicTextsOfPairs()
{
    // Group 1 is the raw text between the quotes. An escaped quote does not end it, and a line
    // break is not allowed inside, so a stray quote cannot swallow the following lines.
    static const QRegularExpression literal(
        u"(?:QStringLiteral\\(\\s*|u8?)?\"((?:[^\"\\\\\\n]|\\\\.)*)\"(?:_s|_L1)?"_s);
    static const QRegularExpression arabicLetter(u"[\\x{0600}-\\x{06FF}]"_s);
    static const QRegularExpression latinLetter(u"[A-Za-z]"_s);
    // The optional parenthesis closes a QStringLiteral around the first text. Anything else
    // between the two, such as another argument, means they are not a pair.
    static const QRegularExpression separator(u"^\\)?\\s*,\\s*$"_s);
    std::vector<TrText> texts;
    QDirIterator it(QStringLiteral(KORVANTA_SOURCE_DIR), {u"*.cpp"_s, u"*.h"_s, u"*.qml"_s},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(u"/sorani_translations.cpp"_s) || path.endsWith(u"_sorani.cpp"_s))
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString source = QString::fromUtf8(file.readAll());
        std::vector<QRegularExpressionMatch> literals;
        auto matches = literal.globalMatch(source);
        while (matches.hasNext())
            literals.push_back(matches.next());
        // Written as i + 1 < size() because size() - 1 would wrap around to a huge number for a
        // file without literals.
        for (size_t i = 0; i + 1 < literals.size(); ++i) {
            const QRegularExpressionMatch& first = literals[i];
            const QRegularExpressionMatch& second = literals[i + 1];
            if (!first.captured(1).contains(arabicLetter)
                || second.captured(1).contains(arabicLetter)
                || !second.captured(1).contains(latinLetter))
                continue;
            const QString between = source.mid(first.capturedEnd(),
                                               second.capturedStart() - first.capturedEnd());
            if (!separator.match(between).hasMatch())
                continue;
            // Reads the text again from its prefix on, because the captured group still holds
            // escapes as written: a line break is a backslash and an n there, but a single
            // character in the dictionary's key.
            qsizetype pos = first.capturedStart();
            const std::optional<QString> text = readLiteral(source, pos);
            if (!text)
                continue;
            const int line = int(source.left(first.capturedStart()).count(u'\n')) + 1;
            texts.push_back({path.mid(qsizetype(std::strlen(KORVANTA_SOURCE_DIR)) + 1), line,
                             *text});
        }
    }
    return texts;
}

// The dictionary as the application has it: core's table and every module's part.
class SoraniCoverage : public FullShellFixture
{
};

TEST_F(SoraniCoverage, EveryArabicTextPassedToTrHasSorani)
{
    QStringList gaps;
    std::vector<TrText> texts = arabicTextsPassedToTr();
    for (TrText& text : arabicTextsOfPairs())
        texts.push_back(std::move(text));
    for (const TrText& text : texts) {
        // The dynamic rules are asked only when the table has no entry, and a null string from
        // them means that no rule fits.
        if (soraniLookup(text.arabic) || !soraniDynamicTranslation(text.arabic).isNull())
            continue;
        gaps << u"%1:%2: %3"_s.arg(text.file).arg(text.line).arg(text.arabic);
    }
    // A call such as tr with an Arabic and an English literal is found by both collectors. The
    // same gap on the same line is listed once, while other places keep their own entry.
    gaps.removeDuplicates();
    EXPECT_TRUE(gaps.isEmpty())
        << "Arabic texts without a Sorani dictionary entry or rule (add them to the table of the "
           "feature that uses them, <feature>/<name>_sorani.cpp, or to src/core/sorani_translations.cpp "
           "when the shell or several features use them):\n"
        << gaps.join(u'\n').toStdString();
}

TEST_F(SoraniCoverage, ThePartsShareNoKeyHoldNoEmptyValueAndLeaveWithTheComposition)
{
    const std::vector<std::span<const SoraniEntry>> parts = soraniDictionaries();
    // With core's table alone, back() below would not be a module's part and the rest of the test
    // would prove nothing.
    ASSERT_GT(parts.size(), 1u) << "no module added its part of the dictionary";
    QSet<QString> keys;
    for (std::span<const SoraniEntry> part : parts) {
        for (const SoraniEntry& entry : part) {
            const QString key = QString::fromUtf16(entry.arabic);
            EXPECT_FALSE(keys.contains(key)) << "a key in two parts: " << key.toStdString();
            keys.insert(key);
            EXPECT_FALSE(QString::fromUtf16(entry.sorani).trimmed().isEmpty()) << "empty value for: " << key.toStdString();
            EXPECT_NE(soraniLookup(key), nullptr) << key.toStdString();
        }
    }

    // A feature's text is found while its module is composed, and not after.
    const std::span<const SoraniEntry> feature = parts.back();
    const QString text = QString::fromUtf16(feature.front().arabic);
    composition.reset();
    // Core's table is the one part that does not depend on a composition.
    EXPECT_EQ(soraniDictionaries().size(), 1u);
    EXPECT_EQ(soraniLookup(text), nullptr) << text.toStdString();
    composition = std::make_unique<FullComposition>(workshop(), path(QStringLiteral("shared-receipts")));
    // The same count as before shows that composing again adds every part back, and none of them
    // twice.
    EXPECT_EQ(soraniDictionaries().size(), parts.size());
    ASSERT_NE(soraniLookup(text), nullptr);
    EXPECT_EQ(*soraniLookup(text), QString::fromUtf16(feature.front().sorani));
}

TEST(SoraniTextReader, FindsTheTextsOfTrCalls)
{
    qsizetype pos = 0;
    // Covers leading space, a prefix, an escape and a suffix in one go. The comma must end the
    // text, so the second argument is not joined to it.
    const QString source = u" u\"سطر\\nثان\"_s, u\"x\""_s;
    EXPECT_EQ(readLiteral(source, pos), std::optional<QString>(u"سطر\nثان"_s));
    pos = 0;
    EXPECT_EQ(readLiteral(u"QStringLiteral(\"حفظ\")"_s, pos), std::optional<QString>(u"حفظ"_s));
    pos = 0;
    // A first argument that is a name gives nothing, even though a literal follows after the
    // comma.
    EXPECT_EQ(readLiteral(u"name, \"x\""_s, pos), std::nullopt);
}

} // namespace
