#include "data/app_database.h"
#include "data/compact_optional.h"
#include "data/record_fields.h"
#include "data/record_text.h"
#include "data/record_text_list.h"
#include "data/ticket_paid_sums.h"
#include "support/named_case.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace {

struct TextCase
{
    const char* name;
    QString text;
};

// Texts in every form a QString arrives in: null, empty, static data, a block with spare
// capacity (what decoding Arabic from UTF-8 leaves), a reserved block and a substring that
// starts inside another string's block.
std::vector<TextCase> textCases()
{
    QString reserved = QStringLiteral("Galaxy A54");
    reserved.reserve(64);
    const QString whole = QStringLiteral("prefix-Redmi Note 12");
    return {
        {"null", QString()},
        {"empty", QString(QLatin1String(""))},
        {"static literal", QStringLiteral("iPhone 13")},
        {"decoded Arabic", QString::fromUtf8("شاشة مكسورة")},
        {"reserved", reserved},
        {"substring", QStringView(whole).mid(7).toString()},
        {"outside the basic plane", QString::fromUtf8("\xF0\x9F\x98\x80 emoji")},
    };
}

TEST(RecordText, HoldsEveryFormOfTextAndSharesItsCharacters)
{
    for (const TextCase& c : textCases()) {
        SCOPED_TRACE(c.name);
        QString source = c.text;
        const RecordText text = source;
        EXPECT_EQ(text.toString(), c.text);
        EXPECT_EQ(text.isEmpty(), c.text.isEmpty());
        EXPECT_EQ(text.size(), c.text.size());
        EXPECT_TRUE(text == c.text);
        // Empty and null are one value, read as the null QString.
        if (c.text.isEmpty()) {
            EXPECT_TRUE(text.toString().isNull());
        }
        // Every QString made from it shares its block.
        if (!c.text.isEmpty()) {
            EXPECT_EQ(text.toString().constData(), text.constData());
            EXPECT_EQ(QString(text).constData(), text.constData());
        }
        // A changed copy, or a changed source, leaves the text as it was.
        QString changed = text;
        changed.append(QLatin1Char('!'));
        source.append(QLatin1Char('?'));
        EXPECT_EQ(text.toString(), c.text);
        // A copy and a text made again from its QString share the block.
        const RecordText copy = text;
        const RecordText again = text.toString();
        EXPECT_EQ(copy.constData(), text.constData());
        EXPECT_EQ(again.constData(), text.constData());
        EXPECT_EQ(copy, text);
    }
}

TEST(RecordText, OrdersAndHashesAsQString)
{
    const std::vector<TextCase> cases = textCases();
    for (const TextCase& a : cases) {
        for (const TextCase& b : cases) {
            const RecordText x = a.text;
            const RecordText y = b.text;
            EXPECT_EQ(x < y, a.text < b.text) << a.name << " < " << b.name;
            EXPECT_EQ(x == y, a.text == b.text) << a.name << " == " << b.name;
            const auto sign = [](int n) { return (n > 0) - (n < 0); };
            EXPECT_EQ(sign(x.compare(y.view())), sign(a.text.compare(b.text))) << a.name << " vs " << b.name;
        }
        EXPECT_EQ(qHash(RecordText(a.text), 7), qHash(a.text, 7)) << a.name;
    }
}

TEST(RecordText, CompactedStringsAreSharedAsTheyAre)
{
    for (const TextCase& c : textCases()) {
        SCOPED_TRACE(c.name);
        const QString compact = RecordText::compacted(c.text);
        EXPECT_EQ(compact, c.text);
        // Made once in the held form: each text made from it takes that block.
        const RecordText first = compact;
        const RecordText second = compact;
        if (!c.text.isEmpty()) {
            EXPECT_EQ(first.constData(), compact.constData());
            EXPECT_EQ(second.constData(), compact.constData());
        }
    }
}

TEST(CompactOptional, ReadsAndComparesAsStdOptional)
{
    const std::vector<std::optional<qint64>> integers = {std::nullopt, 0, -1, 5, std::numeric_limits<qint64>::max(),
                                                         std::numeric_limits<qint64>::min() + 1};
    for (const auto& a : integers) {
        const CompactOptional<qint64> x = a;
        EXPECT_EQ(x.has_value(), a.has_value());
        EXPECT_EQ(x.value_or(42), a.value_or(42));
        EXPECT_EQ(std::optional<qint64>(x), a);
        for (const auto& b : integers) {
            const CompactOptional<qint64> y = b;
            EXPECT_EQ(x == y, a == b);
            EXPECT_EQ(x < y, a < b);
            EXPECT_EQ(x <= y, a <= b);
            EXPECT_EQ(x == b, a == b);
        }
    }
    const std::vector<std::optional<double>> reals = {std::nullopt, 0.0, -0.0, 2.5, -1e300,
                                                      std::numeric_limits<double>::infinity(), std::nan("")};
    for (const auto& a : reals) {
        const CompactOptional<double> x = a;
        EXPECT_EQ(x.has_value(), a.has_value());
        if (a && !std::isnan(*a)) {
            EXPECT_EQ(*x, *a);
        }
        if (a && std::isnan(*a)) {
            EXPECT_TRUE(std::isnan(*x)) << "a NaN is a value, not an absent one";
        }
    }
    // The one pattern kept for "no value": the smallest integer reads as absent.
    EXPECT_FALSE(CompactOptional<qint64>(std::numeric_limits<qint64>::min()).has_value());
    CompactOptional<qint64> cleared = 7;
    cleared = std::nullopt;
    EXPECT_FALSE(cleared.has_value());
    EXPECT_THROW((void)cleared.value(), std::bad_optional_access);
}

// Lists as a ticket's photos and attachments hold them: none, one empty text, texts longer
// than one length byte holds, Arabic, a NUL inside a text, and many texts.
TEST(RecordTextList, GivesBackTheListItWasMadeFrom)
{
    QStringList many;
    for (int i = 0; i < 300; ++i)
        many << QStringLiteral("C:\\Users\\Workshop\\images\\%1.jpg").arg(i);
    const std::vector<std::pair<const char*, QStringList>> cases = {
        {"none", {}},
        {"one empty text", {QString()}},
        {"empty texts", {QString(), QString(), QStringLiteral("x")}},
        {"Arabic", {QString::fromUtf8("شاحن"), QString::fromUtf8("غطاء خلفي")}},
        {"long", {QString(200, QLatin1Char('a')), QString(20000, QChar(0x0634))}},
        {"a NUL inside", {QStringLiteral("a") + QChar(0) + QStringLiteral("b")}},
        {"outside the basic plane", {QString::fromUtf8("\xF0\x9F\x98\x80 emoji")}},
        {"many", many},
    };
    for (const auto& [name, texts] : cases) {
        SCOPED_TRACE(name);
        const RecordTextList list = texts;
        EXPECT_EQ(list.toList(), texts);
        EXPECT_EQ(list.size(), texts.size());
        EXPECT_EQ(list.isEmpty(), texts.isEmpty());
        EXPECT_EQ(list.join(QStringLiteral(" | ")), texts.join(QStringLiteral(" | ")));
        const RecordTextList copy = list;
        EXPECT_TRUE(copy == list);
        EXPECT_TRUE(copy == texts);
        RecordTextList grown = list;
        grown << QStringLiteral("one more");
        EXPECT_EQ(grown.toList(), texts + QStringList{QStringLiteral("one more")});
        EXPECT_EQ(list.toList(), texts) << "a change leaves the copies as they were";
        EXPECT_FALSE(grown == list);
    }
    EXPECT_FALSE(RecordTextList{QString()} == RecordTextList()) << "one empty text is not the empty list";
    EXPECT_FALSE((RecordTextList{QStringLiteral("ab")}) == (RecordTextList{QStringLiteral("a"), QStringLiteral("b")}));
}

DevicePaymentModel paymentOf(qint64 deviceId, double amount)
{
    DevicePaymentModel p;
    p.deviceId = deviceId;
    p.amount = amount;
    return p;
}

// The sums per ticket add each ticket's payments in the order of the list, so they equal the
// sums a walk over the list gives, to the last bit: with ticket ids close together, as row ids
// are, and with ids spread far apart.
struct PaidSumsCase : NamedCase
{
    qint64 spread;  // added to ticket 7's id and taken from ticket -2's
};

class TicketPaidSumsTable : public ::testing::TestWithParam<PaidSumsCase> {};

TEST_P(TicketPaidSumsTable, SumsEachTicketsPaymentsInListOrder)
{
    const qint64 seven = 7 + GetParam().spread;
    const qint64 minusTwo = -2 - GetParam().spread;
    std::vector<DevicePaymentModel> payments;
    const auto pay = [&payments](qint64 deviceId, double amount) { payments.push_back(paymentOf(deviceId, amount)); };
    pay(seven, 0.1);
    pay(3, 5000);
    pay(seven, 0.2);
    pay(minusTwo, 1);
    pay(seven, 0.3);
    pay(3, 250.5);
    const TicketPaidSums sums(payments);
    EXPECT_EQ(sums.tickets(), 3u);
    EXPECT_EQ(sums.of(seven), 0.1 + 0.2 + 0.3);
    EXPECT_EQ(sums.of(3), 5250.5);
    EXPECT_EQ(sums.of(minusTwo), 1.0);
    EXPECT_EQ(sums.of(4), 0.0);
    EXPECT_EQ(sums.of(std::nullopt), 0.0);
    TicketPaidSums patched = sums;
    patched.add(4, 10);
    patched.add(seven, 1);
    EXPECT_EQ(patched.of(4), 10.0);
    EXPECT_EQ(patched.of(seven), 0.1 + 0.2 + 0.3 + 1);
    EXPECT_EQ(patched.of(3), 5250.5);
    EXPECT_EQ(TicketPaidSums().of(1), 0.0);
}

INSTANTIATE_TEST_SUITE_P(Ids, TicketPaidSumsTable,
                         ::testing::Values(PaidSumsCase{"CloseTogether", 0},
                                           PaidSumsCase{"FarApart", 1'000'000'000'000},
                                           PaidSumsCase{"AtTheEndsOfTheRange", std::numeric_limits<qint64>::max() - 7}),
                         CaseName());

// Payments put in one by one after the table was built (as a reload patches it) leave every
// ticket's sum as a table built again from the whole list gives it, to the last bit: tickets
// paid before and tickets paid for the first time, a few or enough to join the table, their
// ids above, below and between the ones it held.
struct PaidSumsPatchCase : NamedCase
{
    int newTickets;
    qint64 firstId;
    qint64 step;  // between the new tickets' ids
};

class TicketPaidSumsPatch : public ::testing::TestWithParam<PaidSumsPatchCase> {};

TEST_P(TicketPaidSumsPatch, PaymentsAddedOneByOneEqualATableBuiltAgain)
{
    std::vector<DevicePaymentModel> payments;
    const auto pay = [&payments](qint64 deviceId, double amount) { payments.push_back(paymentOf(deviceId, amount)); };
    for (qint64 id = 100; id < 400; id += 3)
        pay(id, 0.1 * double(id));
    TicketPaidSums patched(payments);
    std::vector<qint64> ids;
    for (int i = 0; i < GetParam().newTickets; ++i) {
        const qint64 id = GetParam().firstId + GetParam().step * i;
        ids.push_back(id);
        // A new ticket, then one held before, then the new one again.
        for (const auto& [ticket, amount] : {std::pair{id, 0.3 + i}, std::pair{qint64(100 + 3 * (i % 100)), 0.7},
                                             std::pair{id, 1.1}}) {
            pay(ticket, amount);
            patched.add(ticket, amount);
        }
    }
    const TicketPaidSums built(payments);
    EXPECT_EQ(patched.tickets(), built.tickets());
    for (qint64 id = 0; id < 400; ++id)
        ASSERT_EQ(patched.of(id), built.of(id)) << "ticket " << id;
    for (qint64 id : ids) {
        ASSERT_EQ(patched.of(id), built.of(id)) << "ticket " << id;
        ASSERT_NE(patched.of(id), 0.0) << "ticket " << id;
        EXPECT_EQ(patched.of(id + 1), built.of(id + 1)) << "ticket " << id + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(NewTickets, TicketPaidSumsPatch,
                         ::testing::Values(PaidSumsPatchCase{"OneAboveTheOthers", 1, 1000, 1},
                                           PaidSumsPatchCase{"FewAboveTheOthers", 20, 1000, 7},
                                           PaidSumsPatchCase{"ManyAboveTheOthers", 700, 1000, 1},
                                           PaidSumsPatchCase{"ManyDescending", 700, 5000, -1},
                                           PaidSumsPatchCase{"ManyBetweenTheOthers", 150, 101, 2},
                                           PaidSumsPatchCase{"ManyBelowTheOthers", 600, -600, 1}),
                         CaseName());

class CompactRecords : public TempFolderTest
{
};

// Tickets read from a real store file keep their texts, and the rows that repeat a text (a
// customer's Arabic name on each of their tickets) share one block of it.
TEST_F(CompactRecords, StoredTextsReadBackWholeAndRepeatedOnesShareOneBlock)
{
    AppDatabase& store = AppDatabase::instance();
    const QString name = QString::fromUtf8("زينب علي");
    for (int i = 0; i < 3; ++i) {
        DeviceModel d;
        d.ticketId = QStringLiteral("1000%1").arg(i);
        d.customerName = name;
        d.customerPhone = QStringLiteral("07701234567");
        d.deviceModel = QStringLiteral("Galaxy A54");
        d.issue = QString::fromUtf8("شاشة مكسورة \xF0\x9F\x98\x80");
        d.createdAt = d.updatedAt = 1'700'000'000'000 + i;
        d.expectedDeliveryAt = i == 1 ? std::optional<qint64>() : std::optional<qint64>(1'700'100'000'000);
        d.partCost = i == 2 ? std::optional<double>(12.5) : std::nullopt;
        store.tickets().insertDevice(d);
    }
    const std::vector<DeviceModel> devices = store.reads().getDevices();
    ASSERT_EQ(devices.size(), 3u);
    for (const DeviceModel& d : devices) {
        EXPECT_EQ(d.customerName, name);
        EXPECT_EQ(d.issue.toString(), QString::fromUtf8("شاشة مكسورة \xF0\x9F\x98\x80"));
        EXPECT_TRUE(d.note.isEmpty());
        EXPECT_EQ(d.customerName.constData(), devices.front().customerName.constData());
        EXPECT_EQ(d.expectedDeliveryAt.has_value(), d.ticketId != QStringLiteral("10001"));
        EXPECT_EQ(d.partCost.has_value(), d.ticketId == QStringLiteral("10002"));
    }
}

// A ticket's stored lists (image paths, attachments) read by the store's reader as the JSON
// reading of the same text gives them: Windows paths with their escapes, Arabic texts, the
// escapes the fast reading leaves to the parser, and bytes that are not UTF-8.
TEST_F(CompactRecords, StoredListsReadAsTheJsonReadingOfTheirText)
{
    AppDatabase& store = AppDatabase::instance();
    DeviceModel d;
    d.ticketId = QStringLiteral("10000");
    d.createdAt = d.updatedAt = 1'700'000'000'000;
    store.tickets().insertDevice(d);
    const QByteArray texts[] = {
        R"(["C:\\Users\\Workshop\\images\\1_1.jpg", "C:\\Users\\Workshop\\images\\1_2.jpg"])",
        "[\"\xd9\x83\xd9\x81\xd8\xb1\", \" \xd8\xb3\xd9\x85\xd8\xa7\xd8\xb9\xd8\xa9 \"]",
        R"([" a \"quoted\" \/ name\t", "\n", "b\\"])",
        R"(["caf\u00e9", "x"])",
        R"(["bad \q escape"])",
        R"(["one",])",
        R"(["unterminated \"])",
        "[\"\xff\xfe broken\", \"ok\"]",
        "[\"\xed\xa0\x80 surrogate\"]",
        "  [ \"spaced\" ,\t\"out\" ]  ",
    };
    for (const QByteArray& text : texts) {
        SCOPED_TRACE(text.toStdString());
        store.database().execute(QStringLiteral("UPDATE devices SET imagePaths = CAST(? AS TEXT)"), {SqlValue(text)});
        const std::vector<DeviceModel> devices = store.reads().getDevices();
        ASSERT_EQ(devices.size(), 1u);
        EXPECT_EQ(devices.front().imagePaths, parseStringList(SqlValue(QString::fromUtf8(text))));
    }
}

} // namespace
