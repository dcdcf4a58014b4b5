/*
 * Reduces typed phone numbers to a lookup key or a "+" form, and checks international digits
 * against a country. Both conversions first map the text to ASCII digits and plus signs, then read
 * the "+" or "00" prefix, and only then drop any plus left inside, because the prefix decides how
 * the rest is treated.
 */
#include "core/phone_numbers.h"

#include <phonenumbers/phonenumber.pb.h>
#include <phonenumbers/phonenumberutil.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Only ASCII digits count: a key must compare equal however it was typed.
bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Arabic keyboards type U+0660-0669 (Persian ones U+06F0-06F9): read them as the same digits,
// or a number typed that way would lose every digit and match no customer.
QChar asciiDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'\u0660' && u <= u'\u0669')
        return QChar(u'0' + (u - u'\u0660'));
    if (u >= u'\u06F0' && u <= u'\u06F9')
        return QChar(u'0' + (u - u'\u06F0'));
    return c;
}

QString digitsAndPlus(const QString& text)
{
    QString out;
    for (const QChar raw : text.trimmed()) {
        const QChar c = asciiDigit(raw);
        if (isAsciiDigit(c) || c == u'+')
            out += c;
    }
    return out;
}

QString digitsOnly(const QString& text)
{
    QString out;
    for (const QChar raw : text) {
        const QChar c = asciiDigit(raw);
        if (isAsciiDigit(c))
            out += c;
    }
    return out;
}

} // namespace

QString normalizePhoneNumber(const QString& phone, const QString& defaultDialCode)
{
    QString text = digitsAndPlus(phone);
    if (text.isEmpty())
        return QString();
    if (text.startsWith(u'+'))
        text.remove(0, 1);
    else if (text.startsWith(u"00"_s))
        text.remove(0, 2);
    const QString digits = digitsOnly(text);
    if (digits.isEmpty())
        return QString();
    const QString dial = digitsOnly(defaultDialCode);
    if (dial.isEmpty())
        return digits;
    // With dial code 49, "+49 30 1234" becomes "49301234", then "301234", then "0301234"; "0049
    // 030 1234" already has its zero and gives the same key. The size test keeps a number that is
    // nothing but the dial code from turning into "0".
    if (digits.startsWith(dial) && digits.size() > dial.size()) {
        const QString rest = digits.mid(dial.size());
        return rest.startsWith(u'0') ? rest : u'0' + rest;
    }
    // National numbers pass unchanged, and foreign ones keep their calling code without the "+".
    return digits;
}

// Unlike digitsOnly(), this drops Arabic and Persian digits instead of converting them.
QString asciiDigits(const QString& text)
{
    QString digits;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9')
            digits.append(c);
    }
    return digits;
}

QString phoneForInternationalWithDial(const QString& phone, const QString& dialCode)
{
    QString text = digitsAndPlus(phone);
    bool international = false;
    if (text.startsWith(u'+')) {
        international = true;
        text.remove(0, 1);
    } else if (text.startsWith(u"00"_s)) {
        international = true;
        text.remove(0, 2);
    }
    const QString digits = digitsOnly(text);
    const QString dial = digitsOnly(dialCode);
    if (digits.isEmpty())
        return QString();
    // An empty dial code has to leave here, since every number would match it as a prefix below.
    if (international || dial.isEmpty())
        return u'+' + digits;
    // A national trunk "0" written after the country code is dropped.
    if (digits.startsWith(dial + u'0') && digits.size() > dial.size() + 1)
        return u'+' + dial + digits.mid(dial.size() + 1);
    // A national number may happen to begin with the dial code's digits, so more than four must
    // follow it: for 49, "49301234" gives "+49301234", but "493012" gives "+49493012".
    if (digits.startsWith(dial) && digits.size() > dial.size() + 4)
        return u'+' + digits;
    return u'+' + dial + (digits.startsWith(u'0') ? digits.mid(1) : digits);
}

bool isValidPhoneOfCountry(const QString& internationalDigits, const QString& countryCode, const QString& dialCode)
{
    using i18n::phonenumbers::PhoneNumber;
    using i18n::phonenumbers::PhoneNumberUtil;
    const QString digits = digitsOnly(internationalDigits);
    if (digits.isEmpty())
        return false;
    const PhoneNumberUtil* util = PhoneNumberUtil::GetInstance();
    PhoneNumber number;
    // "ZZ" is the library's unknown region, so the country comes from the digits after the "+"
    // alone.
    if (util->Parse(("+"_L1 + digits).toStdString(), "ZZ", &number) != PhoneNumberUtil::NO_PARSING_ERROR)
        return false;
    const std::string region = countryCode.trimmed().toUpper().toStdString();
    // The library returns 0 for a region it does not know; the calling code is then compared
    // instead.
    if (util->GetCountryCodeForRegion(region) == 0)
        return QString::number(number.country_code()) == digitsOnly(dialCode) && util->IsValidNumber(number);
    return util->IsValidNumberForRegion(number, region);
}
