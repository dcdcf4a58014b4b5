/*
 * Turns loosely typed variants, and the texts in them, into plain values, with a default in place
 * of an error. The scalar readers test the variant's type first, and remoteValueText is the shared
 * way to a text: integers, booleans, keyed strings and lists of lines go through it, so a nested
 * list or object reads as empty in them. The two functions at the end work on text already
 * extracted, one accepting or refusing it as it stands, the other rewriting it to fit. No state is
 * kept between calls.
 */
#include "core/remote_values.h"

#include <QtCore/QMetaType>

#include <algorithm>

namespace {

// Bool is left out on purpose of the numeric path: remoteInt and remoteDouble both give 0 for a
// boolean true.
bool isIntegerType(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

bool isRealType(const QVariant& value)
{
    return value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float;
}

} // namespace

QString remoteValueText(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::QString:
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toString();
    default:
        return QString();
    }
}

// The type decides how strict the reading is: the real 1.5 gives 1, but the text "1.5" gives 0
// because it is not a whole number.
qint64 remoteInt(const QVariant& value)
{
    if (isIntegerType(value))
        return value.toLongLong();
    if (isRealType(value)) {
        const double real = value.toDouble();
        // NaN is the only value unequal to itself. The bounds lie just inside the range of qint64,
        // since casting a real outside that range is undefined.
        if (!(real == real) || real >= 9.2e18 || real <= -9.2e18)
            return 0;
        return qint64(real);
    }
    QString text = remoteValueText(value).trimmed();
    bool negative = false;
    // The sign is taken off before the "0x" test, so "-0x1F" is parsed as 1F and negated to -31. A
    // second sign, as in "+-5", is refused below because toLongLong would accept it.
    if (text.startsWith(u'+') || text.startsWith(u'-')) {
        negative = text.startsWith(u'-');
        text = text.mid(1);
    }
    if (text.isEmpty() || text.startsWith(u'+') || text.startsWith(u'-'))
        return 0;
    bool ok = false;
    qint64 parsed = 0;
    if (text.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive))
        parsed = text.mid(2).toLongLong(&ok, 16);
    else
        parsed = text.toLongLong(&ok, 10);
    if (!ok)
        return 0;
    return negative ? -parsed : parsed;
}

// Numbers are matched through their text, so 1 and 1.0 are both true, while 2 gives the fallback.
bool remoteBool(const QVariant& value, bool fallback)
{
    const QString text = remoteValueText(value).trimmed().toLower();
    if (text == u"1" || text == u"true" || text == u"yes" || text == u"on")
        return true;
    if (text == u"0" || text == u"false" || text == u"no" || text == u"off")
        return false;
    return fallback;
}

double remoteDouble(const QVariant& value)
{
    if (isIntegerType(value) || isRealType(value)) {
        const double real = value.toDouble();
        return real == real ? real : 0.0;
    }
    if (value.typeId() != QMetaType::QString)
        return 0.0;
    bool ok = false;
    const double parsed = value.toString().trimmed().toDouble(&ok);
    return ok && parsed == parsed ? parsed : 0.0;
}

// A key whose value is blank, a list or an object is passed over for the next one, whereas
// remoteFirstPresent stops at any value that is not null.
QString remoteString(const QVariantMap& map, std::initializer_list<const char*> keys)
{
    for (const char* key : keys) {
        const QString text = remoteValueText(map.value(QString::fromLatin1(key))).trimmed();
        if (!text.isEmpty())
            return text;
    }
    return QString();
}

// Only a single text is split at line breaks; a list element containing one stays one item.
QStringList remoteStringList(const QVariant& value)
{
    QStringList items;
    if (value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList) {
        for (const QVariant& element : value.toList()) {
            const QString text = remoteValueText(element).trimmed();
            if (!text.isEmpty())
                items.append(text);
        }
        return items;
    }
    QString text = remoteValueText(value);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text = text.trimmed();
    if (text.isEmpty())
        return items;
    for (const QString& line : text.split(u'\n')) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            items.append(trimmed);
    }
    return items;
}

QVariant remoteFirstPresent(const QVariantMap& map, std::initializer_list<const char*> keys)
{
    for (const char* key : keys) {
        const auto found = map.constFind(QString::fromLatin1(key));
        if (found != map.constEnd() && found->isValid() && !found->isNull())
            return *found;
    }
    return QVariant();
}

namespace {

bool isRemoteControlChar(char16_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

} // namespace

// The length counts UTF-16 units, so a character outside the basic plane counts as two.
bool isAcceptableRemoteText(const QString& text, qsizetype maxChars)
{
    if (text.size() > maxChars)
        return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (isRemoteControlChar(u) && u != u'\t' && u != u'\n' && u != u'\r')
            return false;
    }
    return true;
}

// With maxChars 3, "ab cd" is gathered as "ab c", cut to "ab " and trimmed to "ab"; the last trim
// is needed because the cut can leave a blank at the end.
QString cleanedRemoteText(const QString& text, qsizetype maxChars)
{
    QString cleaned;
    cleaned.reserve(std::min(text.size(), maxChars + 1));
    bool blank = true;  // no blank at the start, none twice
    for (const QChar c : text) {
        // Gathering stops one unit past the limit, which is enough to show that a cut is needed
        // without walking the rest of a long text.
        if (cleaned.size() > maxChars)
            break;
        const bool space = isRemoteControlChar(c.unicode()) || c.isSpace();
        if (space) {
            if (!blank)
                cleaned.append(u' ');
            blank = true;
            continue;
        }
        cleaned.append(c);
        blank = false;
    }
    if (cleaned.size() > maxChars) {
        cleaned.truncate(maxChars);
        // Never half of a character outside the basic plane.
        if (!cleaned.isEmpty() && cleaned.back().isHighSurrogate())
            cleaned.chop(1);
    }
    return cleaned.trimmed();
}
