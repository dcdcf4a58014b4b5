#pragma once

#include <QtCore/QString>

// A customer is found by phone number, so two ways of writing one number must give one key:
// the national form with its leading "0", digits only, for the workshop's dial code.

// The key of a typed number for a dial code (digits of the country's calling code, may be
// empty); "" when the number holds no digit.
QString normalizePhoneNumber(const QString& phone, const QString& defaultDialCode);

// The form printed on receipts, labels and reports: the key itself.
inline QString phoneForReceipt(const QString& phone, const QString& defaultDialCode)
{
    return normalizePhoneNumber(phone, defaultDialCode);
}

// The ASCII digits of `text` in their order, everything else left out.
QString asciiDigits(const QString& text);

// "+" and the full international digits, for numbers that leave the workshop (WhatsApp,
// chat links, calls); "" when the number holds no digit.
QString phoneForInternationalWithDial(const QString& phone, const QString& dialCode);

// Whether the international digits (no "+") are a number of the country of the ISO code, by the
// numbering plans libphonenumber carries: its length and ranges there. A record the plans know
// no region of (the satellite and international networks) takes a valid number of its own
// calling code (`dialCode`, digits).
bool isValidPhoneOfCountry(const QString& internationalDigits, const QString& countryCode, const QString& dialCode);
