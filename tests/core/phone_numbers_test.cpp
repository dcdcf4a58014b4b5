/*
 * Runs a table of typed phone numbers, each with a dial code, through three functions.
 * normalizePhoneNumber and phoneForReceipt must both give the row's key, so a receipt shows the
 * same digits that the key holds, and phoneForInternationalWithDial must give the form with a
 * leading plus. The rows pin down where the two forms part ways as well as where they agree.
 */
#include "core/phone_numbers.h"
#include "support/named_case.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace Qt::Literals::StringLiterals;

namespace {

struct PhoneCase : NamedCase
{
    QString phone;
    // May be written with its own plus, as in the +966 row, or be empty when no code is set.
    QString dial;
    QString key;
    QString international;
};

class PhoneNumbers : public ::testing::TestWithParam<PhoneCase> {};

TEST_P(PhoneNumbers, GiveOneKeyAndOneInternationalForm)
{
    const PhoneCase& c = GetParam();
    EXPECT_EQ(normalizePhoneNumber(c.phone, c.dial), c.key);
    EXPECT_EQ(phoneForReceipt(c.phone, c.dial), c.key);
    EXPECT_EQ(phoneForInternationalWithDial(c.phone, c.dial), c.international);
}

// With code 964, +964, 00964 and a bare 964 in front all give way to a trunk zero, so +964 770 123
// 4567 has the key 07701234567. A zero that was not typed is not added: 770 123 4567 keeps the key
// 7701234567, though its international form is the same. Another country's number keeps its code,
// and Arabic-Indic digits turn into ASCII ones. Input without digits gives two empty strings, not
// a lone plus.
INSTANTIATE_TEST_SUITE_P(DialCodes, PhoneNumbers, ::testing::Values(
    PhoneCase{"IraqPlus", u"+964 770 123 4567"_s, u"964"_s, u"07701234567"_s, u"+9647701234567"_s},
    PhoneCase{"IraqDoubleZero", u"00964 770 123 4567"_s, u"964"_s, u"07701234567"_s,
              u"+9647701234567"_s},
    PhoneCase{"IraqBareCountryCode", u"964 770 123 4567"_s, u"964"_s, u"07701234567"_s,
              u"+9647701234567"_s},
    PhoneCase{"IraqNational", u"0770-123-4567"_s, u"964"_s, u"07701234567"_s,
              u"+9647701234567"_s},
    PhoneCase{"IraqWithoutTrunkZero", u"770 123 4567"_s, u"964"_s, u"7701234567"_s,
              u"+9647701234567"_s},
    PhoneCase{"IraqTrunkZeroAfterCode", u"964 0 770 123 4567"_s, u"964"_s, u"07701234567"_s,
              u"+9647701234567"_s},
    PhoneCase{"IraqArabicIndicDigits", u"٠٧٧٠ ١٢٣ ٤٥٦٧"_s, u"964"_s, u"07701234567"_s,
              u"+9647701234567"_s},
    PhoneCase{"ForeignNumberKeepsItsCode", u"+44 20 7946 0000"_s, u"964"_s, u"442079460000"_s,
              u"+442079460000"_s},
    PhoneCase{"ForeignMobile", u"+44 7911 123 456"_s, u"964"_s, u"447911123456"_s,
              u"+447911123456"_s},
    PhoneCase{"TooShortToCarryTheCode", u"964 1234"_s, u"964"_s, u"01234"_s, u"+9649641234"_s},
    PhoneCase{"DialCodeAlone", u"964"_s, u"964"_s, u"964"_s, u"+964964"_s},
    PhoneCase{"NanpNationalLooksInternational", u"123 4567"_s, u"1"_s, u"0234567"_s,
              u"+1234567"_s},
    PhoneCase{"DominicanDialCode", u"809 555 1234"_s, u"1809"_s, u"8095551234"_s,
              u"+18098095551234"_s},
    PhoneCase{"SaudiNational", u"050 123 4567"_s, u"+966"_s, u"0501234567"_s,
              u"+966501234567"_s},
    PhoneCase{"PlusInsideIsDropped", u"0770+123"_s, u"964"_s, u"0770123"_s, u"+964770123"_s},
    PhoneCase{"NoDialKeepsAllDigits", u"+964 770 123 4567"_s, QString(), u"9647701234567"_s,
              u"+9647701234567"_s},
    PhoneCase{"NoDialNationalStaysAsTyped", u"0 770 123 4567"_s, QString(), u"07701234567"_s,
              u"+07701234567"_s},
    PhoneCase{"Empty", QString(), u"964"_s, QString(), QString()},
    PhoneCase{"LonePlus", u"+"_s, u"964"_s, QString(), QString()},
    PhoneCase{"LettersOnly", u"abc"_s, u"964"_s, QString(), QString()}),
    CaseName());

} // namespace
