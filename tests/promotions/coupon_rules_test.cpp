// The rules of one coupon: the save checks in the order the user reads them, the codes and
// their fallbacks, and the card's status text and colour.

#include "platform/secure_random.h"
#include "promotions/coupon_rules.h"
#include "support/named_case.h"

#include <gtest/gtest.h>

#include <QtCore/QRegularExpression>

#include <vector>

namespace coupon_rules_test {

// Every window in these tests is set around this fixed time in milliseconds, so no result depends
// on when the tests run. A day is 24 * 60 * 60 * 1000 = 86,400,000 of them.
constexpr qint64 kNow = 1'700'000'000'000;
constexpr qint64 kDay = 86'400'000;

// Draws the given values in turn, the last one for ever.
class ScriptedRandom final : public SecureRandom
{
public:
    // The script must hold at least one value, because next32() works out its last index as size()
    // - 1.
    explicit ScriptedRandom(std::vector<quint32> script) : m_script(std::move(script)) {}
    quint32 next32() override
    {
        // The index stops at the last entry while m_calls goes on counting. A script of {0}
        // therefore yields 0 for ever, and calls() still reports the full number of draws.
        const quint32 v = m_script[std::min(m_calls, m_script.size() - 1)];
        ++m_calls;
        return v;
    }
    size_t calls() const { return m_calls; }

private:
    std::vector<quint32> m_script;
    size_t m_calls = 0;
};

// The starting point of the cases: each one changes only the fields it is about. It has no id, so
// it counts as a new coupon, and its code is the one stored under id 8 in the save checks, which
// matters there.
DiscountCouponModel savable()
{
    DiscountCouponModel c;
    c.code = QStringLiteral("KRV-ABC234");
    c.customerPhone = QStringLiteral("07701234567");
    c.discountType = QStringLiteral("percent");
    c.discountValue = 10;
    c.startsAt = kNow;
    c.expiresAt = kNow + kDay;
    return c;
}

DiscountCouponModel stored(qint64 id, const QString& code)
{
    DiscountCouponModel c = savable();
    c.id = id;
    c.code = code;
    return c;
}

// The phone is kept beside the coupon because the check takes it as its own argument. In "NoPhone"
// the coupon still has its customerPhone and is refused all the same, since the argument is empty.
struct SaveCase : NamedCase
{
    DiscountCouponModel coupon;
    QString phone;      // as normalised
    QString refusal;    // English; empty: savable
};

// Changes a fresh savable() each time, so no case can see the edits of another.
DiscountCouponModel with(std::function<void(DiscountCouponModel&)> change)
{
    DiscountCouponModel c = savable();
    change(c);
    return c;
}

const QString kPhone = QStringLiteral("07701234567");

class SaveChecks : public ::testing::TestWithParam<SaveCase> {};

TEST_P(SaveChecks, RefuseWithTheFirstFailedCheck)
{
    const auto& c = GetParam();
    // The first code is stored in lower case with blanks around it, so a match with "Krv-Taken"
    // shows that both sides are compared trimmed and without case. The second belongs to id 8, and
    // a case that sets that id is editing this very coupon.
    const std::vector<DiscountCouponModel> loaded{stored(7, QStringLiteral(" krv-taken ")), stored(8, QStringLiteral("KRV-ABC234"))};
    const auto refusal = discountCouponSaveRefusal(c.coupon, c.phone, loaded);
    // No refusal becomes an empty string, which is how a case says that the coupon may be saved.
    EXPECT_EQ(refusal ? refusal->en : QString(), c.refusal);
}

// The first two cases carry several mistakes at once to pin the order. "BlankCodeFirst" also lacks
// a phone and a value, yet only the code is named; "NoPhone" also has the value 0, yet the phone
// is named. The id 8 in the others keeps the coupon's own code from being reported as taken. The
// bounds are tried on both sides: 100 percent is saved and 100.5 is not, while an expiry equal to
// the start is already too early.
INSTANTIATE_TEST_SUITE_P(Save, SaveChecks, ::testing::Values(
    SaveCase{{"BlankCodeFirst"}, with([](auto& c) { c.code = QStringLiteral("  "); c.discountValue = 0; }), QString(),
             QStringLiteral("Enter coupon code")},
    SaveCase{{"NoPhone"}, with([](auto& c) { c.id = 8; c.discountValue = 0; }), QString(),
             QStringLiteral("Choose a customer or enter phone")},
    SaveCase{{"NegativeValue"}, with([](auto& c) { c.id = 8; c.discountValue = -5; }), kPhone, QStringLiteral("Enter discount value")},
    SaveCase{{"PercentAbove100"}, with([](auto& c) { c.id = 8; c.discountValue = 100.5; }), kPhone,
             QStringLiteral("Percent cannot exceed 100%")},
    SaveCase{{"Percent100Saved"}, with([](auto& c) { c.id = 8; c.discountValue = 100; }), kPhone, QString()},
    SaveCase{{"FixedHasNoBound"}, with([](auto& c) { c.id = 8; c.discountType = QStringLiteral("fixed"); c.discountValue = 20000; }),
             kPhone, QString()},
    SaveCase{{"StartEqualToExpiry"}, with([](auto& c) { c.id = 8; c.expiresAt = c.startsAt; }), kPhone,
             QStringLiteral("Coupon expiry must be after the start date.")},
    SaveCase{{"CodeTakenInAnyCase"}, with([](auto& c) { c.code = QStringLiteral("Krv-Taken"); }), kPhone,
             QStringLiteral("Coupon code is already used")},
    SaveCase{{"NewCouponUnderAStoredCode"}, savable(), kPhone, QStringLiteral("Coupon code is already used")},
    SaveCase{{"OwnUnchangedCode"}, with([](auto& c) { c.id = 8; c.code = QStringLiteral(" krv-abc234 "); }), kPhone, QString()}),
    CaseName());

TEST(StoredCoupon, TrimsUpperCasesAndHoldsEveryNumberInItsRange)
{
    DiscountCouponModel c = savable();
    c.code = QStringLiteral("  krv-abc234 ");
    c.title = QStringLiteral(" Eid ");
    c.note = QStringLiteral(" note ");
    // Each number is put just outside its range: -3 and -2 come back as 0, and a usage limit of 0
    // comes back as 1, the fewest uses a stored coupon can have.
    c.minAmount = -3;
    c.usageLimit = 0;
    c.usedCount = -2;
    // A target that is not known falls back to "both".
    c.target = QStringLiteral("anything");
    c.createdAt = 5;
    const DiscountCouponModel s = storedDiscountCoupon(c, kPhone, kNow);
    EXPECT_EQ(s.code, QStringLiteral("KRV-ABC234"));
    EXPECT_EQ(s.title, QStringLiteral("Eid"));
    EXPECT_EQ(s.note, QStringLiteral("note"));
    EXPECT_EQ(s.minAmount, 0);
    EXPECT_EQ(s.usageLimit, 1);
    EXPECT_EQ(s.usedCount, 0);
    EXPECT_EQ(s.target, QStringLiteral("both"));
    EXPECT_EQ(s.updatedAt, kNow);
    EXPECT_EQ(s.createdAt, kNow);  // a new coupon
    // Only the id differs from the first call, and c still has createdAt 5 because the function
    // returned a separate coupon. With an id the old creation time stays; without one it was
    // replaced by the save time.
    c.id = 3;
    EXPECT_EQ(storedDiscountCoupon(c, kPhone, kNow).createdAt, 5);
}

TEST(CouponCodes, DrawSixCharactersOfTheAlphabetAndSkipLoadedCodes)
{
    // 0 draws "A", 31 draws "9"; the first candidate is taken (compared without case or blanks).
    ScriptedRandom random({0, 0, 0, 0, 0, 0, 31});
    const std::vector<DiscountCouponModel> loaded{stored(1, QStringLiteral(" krv-aaaaaa "))};
    CouponCodeSet codes(loaded);
    // Six zeros make KRV-AAAAAA, which is taken. The seventh value, 31, is then repeated for all
    // six characters of the second candidate, giving KRV-999999 after 2 * 6 = 12 draws.
    EXPECT_EQ(codes.nextSingle(random, kNow), QStringLiteral("KRV-999999"));
    EXPECT_EQ(random.calls(), 12u);

    SecureRandom& system = SecureRandom::instance();
    // The class holds 24 letters and 8 digits, 32 characters in all, which fits 0 drawing "A" and
    // 31 drawing "9". I, O, 0 and 1 are left out of it.
    const QRegularExpression form(QStringLiteral("^KRV-[ABCDEFGHJKLMNPQRSTUVWXYZ2-9]{6}$"));
    // The real source gives different codes on each run, so only their form can be checked, not
    // their values.
    for (int i = 0; i < 200; ++i)
        EXPECT_TRUE(form.match(drawCouponCode(system)).hasMatch());
}

TEST(CouponCodes, FallBackOnlyAfterEveryAttemptHitATakenCode)
{
    ScriptedRandom random({0});  // always "KRV-AAAAAA", which is taken
    // The second code is there for its count: with two codes in the set, the number that the run's
    // fallback adds can be told apart from an attempt or an index.
    const std::vector<DiscountCouponModel> loaded{stored(1, QStringLiteral("KRV-AAAAAA")), stored(2, QStringLiteral("X"))};
    CouponCodeSet codes(loaded);
    // The fallback is made of the last six digits of the time: 1,234,567,890 gives 567890.
    EXPECT_EQ(codes.nextSingle(random, 1'234'567'890), QStringLiteral("KRV-567890"));
    // A single code gets 40 attempts of six draws, 240 in all, before the fallback is used. A run
    // gets 80 attempts, so 480 more draws follow below.
    EXPECT_EQ(random.calls(), 40u * 6);
    // The run's fallback adds the number of codes in use, and the code joins them.
    EXPECT_EQ(codes.nextForRun(random, 1'000'000'042), QStringLiteral("KRV-422"));
    EXPECT_EQ(random.calls(), 40u * 6 + 80u * 6);
    EXPECT_TRUE(codes.contains(QStringLiteral("krv-422")));
    // The time is the same as before, so only the count keeps the two codes apart. The first was
    // 42 followed by 2, for the two loaded codes; that code joined the set, so now 42 is followed
    // by 3. The code from nextSingle() was not counted, or the first would have ended in 3
    // already.
    EXPECT_EQ(codes.nextForRun(random, 1'000'000'042), QStringLiteral("KRV-423"));
}

struct StatusCase : NamedCase
{
    bool active;
    qint64 startsAt;
    qint64 expiresAt;
    qint64 limit;
    qint64 used;
    const char* text;
    const char* color;
};

class CouponStatusView : public ::testing::TestWithParam<StatusCase> {};

// The text is made from the status, while the colour is worked out from the coupon itself. Three
// paused coupons show why both are checked: all read "Paused", but only the one that is still in
// its window with a use left is orange, and the others are grey.
TEST_P(CouponStatusView, TextAndColourAreWorkedOutApart)
{
    const auto& c = GetParam();
    DiscountCouponModel coupon = savable();
    coupon.isActive = c.active;
    coupon.startsAt = c.startsAt;
    coupon.expiresAt = c.expiresAt;
    coupon.usageLimit = c.limit;
    coupon.usedCount = c.used;
    EXPECT_EQ(discountCouponStatusText(discountCouponStatus(coupon, kNow)).en, QLatin1String(c.text));
    EXPECT_EQ(discountCouponStatusColor(coupon, kNow), QLatin1String(c.color));
}

// Both ends of the window are tried to the millisecond. A coupon that expires at kNow is still
// active and one that expired at kNow - 1 is not; one that starts at kNow + 1 is still scheduled.
// Uses above the limit, 3 of 1, read as used just like 2 of 2.
INSTANTIATE_TEST_SUITE_P(Status, CouponStatusView, ::testing::Values(
    StatusCase{{"Usable"}, true, kNow - kDay, kNow + kDay, 1, 0, "Active", "#16A34A"},
    StatusCase{{"LastMillisecond"}, true, kNow - kDay, kNow, 1, 0, "Active", "#16A34A"},
    StatusCase{{"Scheduled"}, true, kNow + 1, kNow + kDay, 1, 0, "Scheduled", "#2563EB"},
    StatusCase{{"UsedUpStillActive"}, true, kNow - kDay, kNow + kDay, 2, 2, "Used", "#64748B"},
    StatusCase{{"LimitLoweredBelowUses"}, true, kNow - kDay, kNow + kDay, 1, 3, "Used", "#64748B"},
    StatusCase{{"Expired"}, true, kNow - 2 * kDay, kNow - 1, 1, 0, "Expired", "#64748B"},
    StatusCase{{"PausedInWindow"}, false, kNow - kDay, kNow + kDay, 1, 0, "Paused", "#F97316"},
    StatusCase{{"PausedAfterExpiry"}, false, kNow - 2 * kDay, kNow - 1, 1, 0, "Paused", "#64748B"},
    StatusCase{{"PausedUsedUp"}, false, kNow - kDay, kNow + kDay, 1, 1, "Paused", "#64748B"}),
    CaseName());

TEST(CouponTexts, ValuesTargetsAndUsesLeft)
{
    // A formatter with a sign of its own shows in the expected texts where the functions call it:
    // fixed values come out as "$5000.00", percentages without the sign.
    auto money = [](double v) { return QStringLiteral("$") + QString::number(v, 'f', 2); };
    DiscountCouponModel c = savable();
    c.discountValue = 12.5;
    EXPECT_EQ(discountCouponDiscountText(c, money).en, QStringLiteral("12.5% OFF"));
    EXPECT_EQ(discountCouponValueLabel(c, money), QStringLiteral("12.5%"));
    c.discountValue = 150;  // shown as stored, uncapped
    EXPECT_EQ(discountCouponDiscountText(c, money).en, QStringLiteral("150% OFF"));
    // A percentage keeps one decimal at most, so 12.34 is shown as 12.3, and a whole one such as
    // 15 has none.
    c.discountValue = 12.34;
    EXPECT_EQ(discountCouponValueLabel(c, money), QStringLiteral("12.3%"));
    c.discountValue = 15;
    EXPECT_EQ(discountCouponValueLabel(c, money), QStringLiteral("15%"));
    c.discountType = QStringLiteral("fixed");
    c.discountValue = 5000;
    EXPECT_EQ(discountCouponDiscountText(c, money).en, QStringLiteral("$5000.00 off"));
    EXPECT_EQ(discountCouponValueLabel(c, money), QStringLiteral("$5000.00"));

    EXPECT_EQ(discountCouponTargetText(QStringLiteral("maintenance")).en, QStringLiteral("Next repair"));
    EXPECT_EQ(discountCouponTargetText(QStringLiteral("purchases")).en, QStringLiteral("Next purchase"));
    // A target that is not known reads like "both", in line with how it is stored.
    EXPECT_EQ(discountCouponTargetText(QStringLiteral("other")).en, QStringLiteral("Repair or purchase"));
    EXPECT_EQ(discountCouponTargetLabel(QStringLiteral("maintenance")).ar, QStringLiteral("الصيانة القادمة"));
    EXPECT_EQ(discountCouponTargetLabel(QStringLiteral("both")).en, QStringLiteral("next repair or purchase"));

    c.usageLimit = 2;
    c.usedCount = 5;
    // 2 - 5 would be -3; the uses left stop at 0.
    EXPECT_EQ(discountCouponUsesLeft(c), 0);

    EXPECT_EQ(couponNumberFieldText(12.4), QStringLiteral("12.40"));
    EXPECT_EQ(couponNumberFieldText(12), QStringLiteral("12"));
    // Input without a digit and a plain 0 both give 1, so the result can be used as a count or a
    // limit straight away. A blank between digits or a letter after them does not spoil the
    // number.
    for (const auto& [text, value] : std::vector<std::pair<QString, qint64>>{
             {QStringLiteral("0"), 1}, {QStringLiteral("abc"), 1}, {QString(), 1}, {QStringLiteral("1 2"), 12}, {QStringLiteral("3x"), 3}})
        EXPECT_EQ(parsePositiveWholeNumber(text), value) << text.toStdString();
}

// The two counters look at each coupon independently, so their sum can exceed the number of
// coupons. The first coupon is used up and expired, and adds one to each; the paused one is
// neither, and adds to none.
TEST(CouponCounters, UsedAndExpiredCanCountOneCouponTwice)
{
    DiscountCouponModel both = savable();
    both.usageLimit = 1;
    both.usedCount = 1;
    both.expiresAt = kNow - 1;
    DiscountCouponModel paused = savable();
    paused.isActive = false;
    paused.expiresAt = kNow + kDay;
    const std::vector<DiscountCouponModel> coupons{both, paused};
    EXPECT_EQ(usedDiscountCouponCount(coupons), 1);
    EXPECT_EQ(expiredDiscountCouponCount(coupons, kNow), 1);
}

} // namespace
