#include "core/translation.h"

#include "core/sorani_translations.h"

#include <QtCore/QHash>
#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>

#include <vector>

using namespace Qt::Literals::StringLiterals;

QString normalizeLanguage(const QString& value)
{
    // tr runs for every text of every view: the stored forms need no work.
    if (value == u"ar" || value == u"en" || value == u"ckb")
        return value;
    QString code = value.trimmed().toLower();
    code.replace(u'_', u'-');
    const qsizetype dash = code.indexOf(u'-');
    if (dash >= 0)
        code.truncate(dash);
    if (code == u"ar")
        return u"ar"_s;
    if (code == u"ckb" || code == u"ku")
        return u"ckb"_s;
    return u"en"_s;
}

QString deviceLanguageCode()
{
    // QLocale already maps retired codes (iw, in, ji ...) to their current form.
    return normalizeLanguage(QLocale::system().name());
}

bool isArabicLanguage(const QString& language)
{
    return normalizeLanguage(language) != u"en";
}

bool isKurdishLanguage(const QString& language)
{
    return normalizeLanguage(language) == u"ckb";
}

namespace {

// Compiled patterns, by pattern text. Only the one-time set-up of compiledRules() below fills it
// (a function-local static, which C++ initialises once even when two threads reach it), so a
// worker may translate too (the phone inspection builds its report on one) without a lock.
const QRegularExpression& compiledPattern(const QString& pattern)
{
    static QHash<QString, QRegularExpression> cache;
    auto it = cache.constFind(pattern);
    if (it == cache.constEnd()) {
        // A bare "$" would also match before a final line break; the rules mean the end.
        QString source = pattern;
        if (source.endsWith(u'$') && !source.endsWith(u"\\$"))
            source = source.chopped(1) + u"\\z"_s;
        QRegularExpression expression(source);
        expression.optimize();
        it = cache.insert(pattern, expression);
    }
    return *it;
}

struct CompiledRule
{
    // A copy (it shares the compiled pattern): a reference into the cache would not survive the
    // cache's growth, which moves its entries.
    QRegularExpression expression;
    QString templ;
    // The fixed text before the first group and after the last one: a text that does not
    // start and end with them cannot match, and the expression is not run.
    QString prefix;
    QString suffix;
};

QString unescaped(QStringView fixed)
{
    QString out;
    for (qsizetype i = 0; i < fixed.size(); ++i) {
        if (fixed[i] == u'\\' && i + 1 < fixed.size())
            ++i;
        out += fixed[i];
    }
    return out;
}

CompiledRule compileRule(const SoraniDynamicTranslation& rule)
{
    const QString pattern = QString::fromUtf16(rule.pattern);
    const QStringView body = QStringView(pattern).mid(1).chopped(1);
    const QString group = u"(.+?)"_s;
    const qsizetype first = body.indexOf(group);
    const qsizetype last = body.lastIndexOf(group);
    CompiledRule compiled{compiledPattern(pattern), QString::fromUtf16(rule.templ), {}, {}};
    if (first >= 0) {
        compiled.prefix = unescaped(body.left(first));
        compiled.suffix = unescaped(body.mid(last + group.size()));
    }
    return compiled;
}

// The rule list with each rule's expression resolved through the cache once, so that a miss
// in the dictionary does not hash every pattern text again.
const std::vector<CompiledRule>& compiledRules()
{
    static const std::vector<CompiledRule> rules = [] {
        std::vector<CompiledRule> list;
        const auto& source = soraniDynamicTranslations();
        list.reserve(source.size());
        for (const SoraniDynamicTranslation& rule : source)
            list.push_back(compileRule(rule));
        return list;
    }();
    return rules;
}

} // namespace

QString soraniDynamicTranslation(const QString& arabic)
{
    for (const CompiledRule& rule : compiledRules()) {
        if (!arabic.startsWith(rule.prefix) || !arabic.endsWith(rule.suffix))
            continue;
        const QRegularExpressionMatch match =
            rule.expression.match(arabic, 0, QRegularExpression::NormalMatch,
                                   QRegularExpression::AnchorAtOffsetMatchOption);
        if (!match.hasMatch())
            continue;
        QString text = rule.templ;
        const int groups = rule.expression.captureCount();
        for (int j = 0; j < groups; ++j)
            text.replace(u"@@"_s + QString::number(j) + u"@@"_s, match.captured(j + 1));
        return text;
    }
    return QString();
}

QString translate(const QString& language, const QString& ar, const QString& en,
                  const QString& ckb)
{
    const QString lang = normalizeLanguage(language);
    if (lang == u"en")
        return en;
    if (lang != u"ckb")
        return ar;
    QString candidate;
    if (!ckb.isNull()) {
        candidate = ckb;
    } else {
        const QString* entry = soraniLookup(ar);
        candidate = entry ? *entry : soraniDynamicTranslation(ar);
    }
    return candidate.isEmpty() ? ar : candidate;
}

QString translate(const QString& language, const char16_t* ar, const char16_t* en, const char16_t* ckb)
{
    const QString lang = normalizeLanguage(language);
    if (lang == u"en")
        return QString::fromUtf16(en);
    if (lang != u"ckb")
        return QString::fromUtf16(ar);
    return translate(lang, QString::fromUtf16(ar), QString::fromUtf16(en), ckb ? QString::fromUtf16(ckb) : QString());
}

QString appLanguageLabel(const QString& currentLanguage, const QString& code)
{
    const QString lang = normalizeLanguage(code);
    if (lang == u"en")
        return translate(currentLanguage, u"الإنجليزية"_s, u"English"_s, u"ئینگلیزی"_s);
    if (lang == u"ckb")
        return translate(currentLanguage, u"الكوردية (السورانية)"_s, u"Kurdish (Sorani)"_s,
                         u"کوردی (سۆرانی)"_s);
    return translate(currentLanguage, u"العربية"_s, u"Arabic"_s, u"عەرەبی"_s);
}
