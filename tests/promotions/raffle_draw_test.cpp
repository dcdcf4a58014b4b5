// The prize draws over a real store: who takes part in a campaign (one table of rules over
// one small workshop), the draw with a scripted random source, the draw after the wheel's
// spin, and the campaign's save with its checks and the form's readings.

#include "promotions_fixture.h"

#include "platform/secure_random.h"
#include "promotions/raffle_form_state.h"
#include "promotions/raffle_wheel_state.h"
#include "promotions/raffles_page_state.h"
#include "support/named_case.h"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>
#include <QtGui/QImage>

#include <functional>

namespace raffle_draw_test {

// Draws the given values in turn, the last one for ever.
class ScriptedRandom final : public SecureRandom
{
public:
    explicit ScriptedRandom(std::vector<quint32> script) : m_script(std::move(script)) {}
    // The index stops at the last element, so a script of {3, 4} gives 3, 4, 4 and so on. The
    // script needs at least one value, because size() - 1 wraps around for an empty one.
    quint32 next32() override { return m_script[std::min(m_calls++, m_script.size() - 1)]; }

private:
    std::vector<quint32> m_script;
    size_t m_calls = 0;
};

// One expected participant. The rows of a case are compared by position, so they stand in the
// order of the ranking.
struct Expected
{
    const char* name;
    const char* phone;
    qint64 maintenanceVisits;
    double maintenanceAmount;
    qint64 purchaseVisits;
    double purchaseAmount;
};

// A small workshop around a window that ended yesterday:
// - Ali: a ticket exactly at the start (estimate 500, 200 paid: counts 500) and one exactly at
//   the end under his "+964" number, without a name (estimate 500, 700 paid later: counts
//   700); one retail sale typed "Ali R".
// - Bana: tickets one millisecond before the start and after the end.
// - Caro: a ticket inside the window that was not repaired.
// - Dana: one ticket typed with another name; her saved customer names her.
// - Eve: one spare-part sale; her saved customer has a blank name.
// - Zed: a saved customer without any activity.
class RaffleFixture : public PromotionsFixture
{
protected:
    void SetUp() override
    {
        PromotionsFixture::SetUp();
        // The country decides how phones are normalised. With Iraq set, "+964 770 111 1111" and
        // "07701111111" become the same customer; without it, Ali's two tickets might not be
        // merged.
        workshop().regional()->updateCountrySelection(QStringLiteral("IQ"));
        // The window is counted back from the fixture's clock and has already ended, so a campaign
        // over it can be drawn at once. Both ends belong to it, which the tickets on and just
        // outside the limits test.
        start = clock.nowMs() - 10 * kDay;
        end = clock.nowMs() - kDay;
        ticket(QStringLiteral("07701111111"), QStringLiteral("Ali"), start, 500, 200, 1);
        // The id is needed because this ticket's money sits in a payment row and not in its own
        // paid field, which is 0. For a ticket the larger of estimate and payments counts, so Ali
        // has 500 from the first and 700 from this one, 1200 together.
        const qint64 second = ticket(QStringLiteral("+964 770 111 1111"), QString(), end, 500, 0, 0);
        DevicePaymentModel payment;
        payment.deviceId = second;
        payment.amount = 700;
        payment.createdAt = end;
        insertRow(db(), Schema::table(u"device_payments"), withoutId(payment.toMap()));
        // One millisecond off on either side. These tickets are worth 900 each, so a window that
        // took in one of them by mistake would add Bana to the results.
        ticket(QStringLiteral("07702222222"), QStringLiteral("Bana"), start - 1, 900, 0, 2);
        ticket(QStringLiteral("07702222222"), QStringLiteral("Bana"), end + 1, 900, 0, 2);
        // Status 4 keeps Caro out although the date fits and the ticket is paid; the tickets that
        // count have status 0, 1 or 2.
        ticket(QStringLiteral("07703333333"), QStringLiteral("Caro"), start + kDay, 800, 800, 4);
        ticket(QStringLiteral("07704444444"), QStringLiteral("typed name"), start + kDay, 100, 0, 2);
        RetailSaleModel sale = records::sale(QStringLiteral("R-1"), 50, start + 2 * kDay);
        sale.customerPhone = QStringLiteral("07701111111");
        sale.customerName = QStringLiteral("Ali R");
        insertRow(db(), Schema::table(u"retail_sales"), withoutId(sale.toMap()));
        // Spare-part sales live in a table of their own with other column names for the buyer. Eve
        // has no other activity, so she is found only if this table is read too.
        InventorySaleModel part;
        part.receiptNo = QStringLiteral("P-1");
        part.itemName = QStringLiteral("Screen");
        part.buyerName = QStringLiteral("Eve");
        part.buyerPhone = QStringLiteral("07705555555");
        part.quantity = 1;
        part.totalAmount = 300;
        part.soldAt = part.createdAt = start + 3 * kDay;
        insertRow(db(), Schema::table(u"inventory_sales"), withoutId(part.toMap()));
        // A saved name replaces the typed one, which makes "typed name" appear as Dana. A saved
        // name of blanks must not do so, or Eve would lose hers, and Zed shows that a saved
        // customer alone does not take part.
        for (const auto& [name, phone] : {std::pair{"Dana", "07704444444"}, {"  ", "07705555555"}, {"Zed", "07709999999"}})
            insertRow(db(), Schema::table(u"customers"),
                      withoutId(records::customer(QString::fromUtf8(name), QString::fromLatin1(phone)).toMap()));
        workshop().loadData();
        // Messages from the set-up are dropped, so a test that expects silence can check for an
        // empty list.
        snacks->clear();
    }
    qint64 ticket(const QString& phone, const QString& name, qint64 at, double estimated, double paid, qint64 status)
    {
        // Numbers start at 50,000,000, apart from the 30,000,000 range of the base fixture's
        // addTicket(), so the two helpers can be used together.
        DeviceModel d = records::ticket(QString::number(50'000'000 + ++m_tickets), at);
        d.customerPhone = phone;
        d.customerName = name;
        d.estimatedCost = estimated;
        d.paid = paid;
        d.status = status;
        return insertRow(db(), Schema::table(u"devices"), withoutId(d.toMap()));
    }
    // Repairs by one visit, purchases off, one winner, ended yesterday.
    RaffleCampaignModel campaign() const
    {
        RaffleCampaignModel c;
        c.title = QStringLiteral("Ramadan");
        c.prizeName = QStringLiteral("AirPods");
        c.startAt = start;
        c.endAt = end;
        c.includeMaintenance = true;
        c.createdAt = c.updatedAt = start;
        return c;
    }
    qint64 addCampaign(const RaffleCampaignModel& c)
    {
        // Written straight to the store, so a test can add campaigns with whatever window,
        // thresholds and dates it needs, past the checks of the save.
        const qint64 id = store().promotions().insertRaffleCampaign(c);
        workshop().loadData();
        snacks->clear();
        return id;
    }
    // The id must belong to a loaded campaign, as the lookup is dereferenced without a check.
    // Tests call this again after a draw, save or reload instead of keeping the reference.
    const RaffleCampaignModel& stored(qint64 id) { return *ops().raffles().raffleCampaignById(id); }
    std::vector<RaffleWinnerModel> draw(const RaffleCampaignModel& c) { return QCoro::waitFor(ops().raffles().drawRaffleWinners(c)); }
    static std::vector<QString> namesOf(const std::vector<RaffleWinnerModel>& winners)
    {
        std::vector<QString> names;
        for (const RaffleWinnerModel& w : winners)
            names.push_back(w.customerName);
        return names;
    }

    qint64 start = 0;
    qint64 end = 0;

private:
    int m_tickets = 0;
};

// --- participants -------------------------------------------------------------------------------

struct ParticipantsCase : NamedCase
{
    std::function<void(RaffleCampaignModel&)> rule;
    std::vector<Expected> expected;
};

class RaffleParticipants : public RaffleFixture, public ::testing::WithParamInterface<ParticipantsCase> {};

TEST_P(RaffleParticipants, MergesEveryTransactionOfAPhoneInsideTheWindow)
{
    RaffleCampaignModel c = campaign();
    GetParam().rule(c);
    // Stored and loaded first, so the rule is applied to the values as they come back from the
    // store.
    const qint64 id = addCampaign(c);
    const std::vector<RaffleParticipant>& got = ops().raffles().raffleParticipantsFor(stored(id));
    // Stops on a different size, because the loop below indexes both lists with the same i.
    ASSERT_EQ(got.size(), GetParam().expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        const Expected& e = GetParam().expected[i];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(got[i].customerName, QString::fromUtf8(e.name));
        EXPECT_EQ(got[i].customerPhone, QString::fromLatin1(e.phone));
        EXPECT_EQ(got[i].maintenanceVisits, e.maintenanceVisits);
        EXPECT_DOUBLE_EQ(got[i].maintenanceAmount, e.maintenanceAmount);
        EXPECT_EQ(got[i].purchaseVisits, e.purchaseVisits);
        EXPECT_DOUBLE_EQ(got[i].purchaseAmount, e.purchaseAmount);
    }
}

// In these rows the participants stand in falling order of their money from the enabled sources:
// with both on, Ali R has 1250, Eve 300 and Dana 100. With purchases alone, Eve's 300 comes before
// Ali R's 50, and his repairs read as 0 since that source is off.
INSTANTIATE_TEST_SUITE_P(Rules, RaffleParticipants, ::testing::Values(
    ParticipantsCase{{"RepairsByOneVisit"}, [](RaffleCampaignModel&) {},
                     {{"Ali", "07701111111", 2, 1200, 0, 0}, {"Dana", "07704444444", 1, 100, 0, 0}}},
    ParticipantsCase{{"RepairsByTwoVisits"}, [](RaffleCampaignModel& c) { c.maintenanceVisitThreshold = 2; },
                     {{"Ali", "07701111111", 2, 1200, 0, 0}}},
    ParticipantsCase{{"RepairsByAmountReachedExactly"},
                     [](RaffleCampaignModel& c) {
                         // Blanks and a capital letter must not turn the criterion into something
                         // else; it is read as "amount".
                         c.maintenanceCriterion = QStringLiteral(" Amount ");
                         // Exactly what Ali's two tickets add up to, so the threshold has to count
                         // as reached when it is equalled. Dana's 100 falls short.
                         c.maintenanceAmountThreshold = 1200;
                     },
                     {{"Ali", "07701111111", 2, 1200, 0, 0}}},
    ParticipantsCase{{"BothSourcesLastTypedNameWins"},
                     [](RaffleCampaignModel& c) { c.includePurchases = true; },
                     {{"Ali R", "07701111111", 2, 1200, 1, 50}, {"Eve", "07705555555", 0, 0, 1, 300},
                      {"Dana", "07704444444", 1, 100, 0, 0}}},
    ParticipantsCase{{"ZeroRepairAmountTakesBuyersToo"},
                     [](RaffleCampaignModel& c) {
                         // An amount threshold of 0 is met by somebody with no repairs at all, so
                         // Eve qualifies through the repair rule. The purchase rule asks for five
                         // visits and nobody has them, which shows that meeting one of the two
                         // enabled rules is enough.
                         c.maintenanceCriterion = QStringLiteral("amount");
                         c.maintenanceAmountThreshold = 0;
                         c.includePurchases = true;
                         c.purchaseVisitThreshold = 5;
                     },
                     {{"Ali R", "07701111111", 2, 1200, 1, 50}, {"Eve", "07705555555", 0, 0, 1, 300},
                      {"Dana", "07704444444", 1, 100, 0, 0}}},
    ParticipantsCase{{"PurchasesOnly"},
                     [](RaffleCampaignModel& c) {
                         c.includeMaintenance = false;
                         c.includePurchases = true;
                     },
                     {{"Eve", "07705555555", 0, 0, 1, 300}, {"Ali R", "07701111111", 0, 0, 1, 50}}},
    ParticipantsCase{{"NeitherSource"}, [](RaffleCampaignModel& c) { c.includeMaintenance = false; }, {}}),
    CaseName());

TEST_F(RaffleFixture, ParticipantsAreWorkedOutOncePerReloadAndFollowAnEdit)
{
    const qint64 id = addCampaign(campaign());
    // Kept as an address, so the next line can tell a cached list from an equal one that was
    // worked out again. It is not used after the reload below, which may replace the list.
    const std::vector<RaffleParticipant>* first = &ops().raffles().raffleParticipantsFor(stored(id));
    EXPECT_EQ(first, &ops().raffles().raffleParticipantsFor(stored(id)));
    ASSERT_EQ(first->size(), 2u);

    // A new ticket reaches the participants after the reload that reads it.
    ticket(QStringLiteral("07706666666"), QStringLiteral("Fay"), start + kDay, 5000, 0, 1);
    workshop().loadData();
    EXPECT_EQ(ops().raffles().raffleParticipantsFor(stored(id)).size(), 3u);
    EXPECT_EQ(ops().raffles().raffleParticipantsFor(stored(id)).front().customerName, QStringLiteral("Fay"));

    // A changed rule is never answered from the cache of the old one.
    RaffleCampaignModel stricter = stored(id);
    // A copy with the same id and another rule, which was not saved. A cache keyed by id alone
    // would answer with the three participants of the old rule; with two visits required, only Ali
    // is left.
    stricter.maintenanceVisitThreshold = 2;
    EXPECT_EQ(ops().raffles().raffleParticipantsFor(stricter).size(), 1u);
}

// --- draw ----------------------------------------------------------------------------------------

struct DrawCase : NamedCase
{
    qint64 winnersCount;
    std::vector<const char*> winners;
};

class RaffleDraws : public RaffleFixture, public ::testing::WithParamInterface<DrawCase> {};

// Three participants ranked Ali R, Eve, Dana. The script draws j = 0 of 3 (3 mod 3), then
// j = 0 of 2: [Dana, Eve, Ali R] after the first swap, [Eve, Dana, Ali R] after the second.
TEST_P(RaffleDraws, ShufflesFromTheEndAndTakesTheFirstWinners)
{
    RaffleCampaignModel c = campaign();
    c.includePurchases = true;
    c.winnersCount = GetParam().winnersCount;
    const qint64 id = addCampaign(c);
    ScriptedRandom random({3, 4});
    // The source is shared by the whole program and keeps a bare pointer to this local, so it is
    // reset right after the draw, before `random` is destroyed and before another test draws.
    SecureRandom::setInstance(&random);
    const std::vector<RaffleWinnerModel> winners = draw(stored(id));
    SecureRandom::setInstance(nullptr);

    std::vector<QString> expected;
    for (const char* name : GetParam().winners)
        expected.push_back(QString::fromUtf8(name));
    EXPECT_EQ(namesOf(winners), expected);
    // The winners are checked twice, as the call returned them and as the campaign holds them
    // afterwards, so a draw that forgets to store its result fails here.
    EXPECT_EQ(namesOf(stored(id).winners()), expected);
    EXPECT_EQ(stored(id).drawnAt, clock.nowMs());
    EXPECT_EQ(stored(id).updatedAt, clock.nowMs());
    EXPECT_EQ(snacks->last().at(0).toString(), QStringLiteral("Winners picked"));
    EXPECT_EQ(lastSnack(), QStringLiteral("%1 winner(s) were picked.").arg(expected.size()));
    EXPECT_FALSE(workshop().status().isBusy());
}

// Fewer than one winner is raised to one, and ten out of three participants gives three. The last
// row also shows the full order after both swaps of the shuffle.
INSTANTIATE_TEST_SUITE_P(Counts, RaffleDraws, ::testing::Values(
    DrawCase{{"ZeroDrawsOne"}, 0, {"Eve"}},
    DrawCase{{"Two"}, 2, {"Eve", "Dana"}},
    DrawCase{{"MoreThanParticipantsDrawsAllShuffled"}, 10, {"Eve", "Dana", "Ali R"}}),
    CaseName());

TEST_F(RaffleFixture, TheStoredWinnersReadBackInTheirOrderAndKeys)
{
    const qint64 id = addCampaign(campaign());
    ScriptedRandom random({5});  // j = 1 of 2: nobody moves
    SecureRandom::setInstance(&random);
    draw(stored(id));
    SecureRandom::setInstance(nullptr);

    const auto json = nlohmann::ordered_json::parse(stored(id).winnersJson.toStdString());
    ASSERT_EQ(json.size(), 1u);
    std::vector<std::string> keys;
    // ordered_json keeps the keys as they stand in the text, so this comparison covers their order
    // as well as their names. A sorting JSON type would hide a change of order.
    for (const auto& [key, value] : json[0].items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"customerName", "customerPhone", "maintenanceVisits", "maintenanceAmount",
                                              "purchaseVisits", "purchaseAmount", "wonAt"}));
    EXPECT_EQ(json[0]["customerName"], "Ali");
    EXPECT_EQ(json[0]["customerPhone"], "07701111111");
    EXPECT_EQ(json[0]["maintenanceVisits"], 2);
    EXPECT_DOUBLE_EQ(json[0]["maintenanceAmount"].get<double>(), 1200);
    EXPECT_EQ(json[0]["wonAt"], clock.nowMs());
}

TEST_F(RaffleFixture, ADrawnCampaignAnswersItsWinnersWithoutAWrite)
{
    const qint64 id = addCampaign(campaign());
    // Uses the ordinary random source, so the winner may be Ali or Dana. The second call is
    // therefore compared with this result and not with a fixed name.
    const std::vector<RaffleWinnerModel> first = draw(stored(id));
    ASSERT_EQ(first.size(), 1u);
    const qint64 drawnAt = *stored(id).drawnAt;
    const qint64 version = workshop().settings().cloud().localDataVersionMs();
    snacks->clear();

    clock.advance(60'000);
    // A ticket dated inside the window but entered after the draw, worth more than the others
    // together. If the campaign were drawn again, this customer would be among the candidates.
    ticket(QStringLiteral("07707777777"), QStringLiteral("Late"), start + kDay, 99'999, 0, 1);
    workshop().loadData();
    const std::vector<RaffleWinnerModel> again = draw(stored(id));
    EXPECT_EQ(namesOf(again), namesOf(first));
    EXPECT_EQ(*stored(id).drawnAt, drawnAt);
    // The clock has moved on a minute, so an updatedAt still equal to the old drawnAt shows that
    // the row was not written again. The empty message list and the unchanged data version say the
    // same.
    EXPECT_EQ(stored(id).updatedAt, drawnAt);
    EXPECT_TRUE(snacks->isEmpty());
    EXPECT_EQ(workshop().settings().cloud().localDataVersionMs(), version);
    // The participants follow the lists; the winners stay.
    EXPECT_EQ(ops().raffles().raffleParticipantsFor(stored(id)).size(), 3u);
}

TEST_F(RaffleFixture, TooEarlyOrNobodyEligibleWritesNothing)
{
    RaffleCampaignModel running = campaign();
    running.endAt = clock.nowMs();  // the last millisecond of the window is still inside it
    const qint64 runningId = addCampaign(running);
    EXPECT_TRUE(draw(stored(runningId)).empty());
    EXPECT_EQ(lastSnack(), QStringLiteral("Winners can be picked only after the prize draw period ends."));
    EXPECT_FALSE(stored(runningId).isDrawn());

    RaffleCampaignModel strict = campaign();
    // Nine visits are more than the two that Ali has, so the period is over but there is nobody to
    // draw from.
    strict.maintenanceVisitThreshold = 9;
    const qint64 strictId = addCampaign(strict);
    EXPECT_TRUE(draw(stored(strictId)).empty());
    EXPECT_EQ(lastSnack(), QStringLiteral("No customers match this prize draw conditions."));
    // Asks the store itself and accepts both forms of "not drawn", a missing value and 0.
    EXPECT_EQ(count("SELECT COUNT(*) FROM raffle_campaigns WHERE drawnAt IS NOT NULL AND drawnAt > 0"), 0);

    // One millisecond later the running one can be drawn.
    clock.advance(1);
    EXPECT_EQ(draw(stored(runningId)).size(), 1u);
}

TEST_F(RaffleFixture, TheSpinDrawsAfterItsTimeEvenWhenTheWheelWasClosed)
{
    const qint64 id = addCampaign(campaign());
    // Held by pointer so that the test can destroy it in the middle of the spin, as closing the
    // page would.
    auto wheel = std::make_unique<RaffleWheelState>();
    wheel->setOperations(&ops());
    wheel->setCampaignId(double(id));
    ASSERT_TRUE(wheel->canDraw());
    EXPECT_EQ(wheel->buttonText(), QStringLiteral("Pick winner"));
    QSignalSpy spun(wheel.get(), &RaffleWheelState::spinStarted);
    // Starts the turning and nothing more. The draw follows when the operations' own timer runs
    // out, which is why it does not need the wheel to stay open.
    ASSERT_TRUE(wheel->pickWinners());
    EXPECT_EQ(spun.size(), 1);
    EXPECT_TRUE(wheel->isDrawing());
    EXPECT_FALSE(wheel->canDraw());
    // A second press while the wheel turns starts nothing.
    EXPECT_FALSE(wheel->pickWinners());
    // The same refusal one level down: the operations remember that this campaign is spinning, so
    // a second wheel could not start another draw either.
    EXPECT_FALSE(ops().raffles().spinRaffleWheel(double(id)));

    wheel.reset();
    // The fixture's timers move by hand. One millisecond short of the spin the campaign is still
    // undrawn, and the next one triggers the draw, with no real waiting.
    timers.advance(RaffleOperations::kRaffleSpinMs - 1);
    EXPECT_FALSE(stored(id).isDrawn());
    timers.advance(1);
    EXPECT_TRUE(stored(id).isDrawn());
    EXPECT_FALSE(ops().raffles().isDrawingRaffle(id));
    EXPECT_EQ(stored(id).winners().size(), 1u);

    RaffleWheelState reopened;
    reopened.setOperations(&ops());
    reopened.setCampaignId(double(id));
    EXPECT_EQ(reopened.buttonText(), QStringLiteral("Winners picked"));
    EXPECT_FALSE(reopened.canDraw());
    ASSERT_EQ(reopened.winners().size(), 1);
    // Reopened, the wheel rests with its winner's segment under the pointer at the top: the
    // segment i spans [i, i + 1) / n of a turn clockwise from there, and the disc is turned by
    // the rest.
    const QStringList labels = reopened.labels();
    // The labels hold trimmed names, so the winner's name is trimmed as well before it is looked
    // up.
    const qsizetype winner = labels.indexOf(stored(id).winners().front().customerName.trimmed());
    ASSERT_GE(winner, 0);
    // Turning the disc clockwise by r brings the point at 1 - r under the pointer. With two labels
    // and the second as winner, the middle of its segment is at 0.75, so the disc rests at 0.25
    // and 0.75 * 2 = 1.5 lies in segment 1, half a segment from its edge.
    double underPointer = 1.0 - reopened.restTurns();
    // Removes whole turns and brings a negative result back into [0, 1). A rest of 5.25 turns
    // gives -4.25, and taking away its floor of -5 leaves 0.75.
    underPointer -= std::floor(underPointer);
    EXPECT_EQ(int(underPointer * labels.size()), int(winner));
    EXPECT_NEAR(underPointer * labels.size() - double(winner), 0.5, 1e-9) << "the middle of the segment";
}

// The hub reads the workshop's logo and name when they change, with no reload between.
TEST_F(RaffleFixture, TheWheelFollowsTheWorkshopLogoAndName)
{
    const qint64 id = addCampaign(campaign());
    RaffleWheelState wheel;
    wheel.setOperations(&ops());
    wheel.setCampaignId(double(id));
    ASSERT_TRUE(wheel.logoSource().isEmpty());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("logo.png"));
    QImage logo(16, 16, QImage::Format_ARGB32);
    logo.fill(Qt::darkGreen);
    // A real image on disk, so that the setting names a logo that can actually be loaded.
    ASSERT_TRUE(logo.save(path));

    // Created after the wheel is set up, so it counts only what the three settings below cause:
    // one signal each, three in the end.
    QSignalSpy changed(&wheel, &RaffleWheelState::changed);
    ASSERT_TRUE(workshop().saveSetting(Setting::workshopLogoPath, path));
    EXPECT_EQ(wheel.logoSource(), QUrl::fromLocalFile(path).toString());
    EXPECT_EQ(changed.size(), 1);
    ASSERT_TRUE(workshop().saveSetting(Setting::workshopName, QStringLiteral("zagros fix")));
    // The hub shows one letter when there is no logo, the first of the name in upper case.
    EXPECT_EQ(wheel.logoInitial(), QStringLiteral("Z"));
    ASSERT_TRUE(workshop().saveSetting(Setting::workshopLogoPath, QString()));
    EXPECT_TRUE(wheel.logoSource().isEmpty());
    EXPECT_EQ(changed.size(), 3);
    EXPECT_TRUE(wheel.found());
}

TEST_F(RaffleFixture, TheWheelOfAMissingOrRunningCampaign)
{
    RaffleWheelState missing;
    missing.setOperations(&ops());
    missing.setCampaignId(999);
    EXPECT_FALSE(missing.found());
    EXPECT_EQ(missing.emptyText(), QStringLiteral("Prize draw not found"));

    RaffleCampaignModel running = campaign();
    running.endAt = clock.nowMs() + kDay;  // Bana's later ticket now falls inside
    const qint64 id = addCampaign(running);
    RaffleWheelState wheel;
    wheel.setOperations(&ops());
    wheel.setCampaignId(double(id));
    EXPECT_EQ(wheel.buttonText(), QStringLiteral("Period not ended"));
    EXPECT_FALSE(wheel.canDraw());
    // Bana qualifies through the ticket one millisecond after the old end; the one before the
    // start stays out. The labels follow the ranking by money: 1200, 900 and 100.
    EXPECT_EQ(wheel.labels(), (QStringList{QStringLiteral("Ali"), QStringLiteral("Bana"), QStringLiteral("Dana")}));
    EXPECT_EQ(wheel.countLine(), QStringLiteral("3 eligible • 1 winners"));
    EXPECT_EQ(wheel.emptyText(), QStringLiteral("Tap pick winner to start the wheel."));

    // Deleted while its wheel is open.
    ASSERT_TRUE(ops().raffles().deleteRaffle(double(id)));
    EXPECT_FALSE(wheel.found());
}

// --- pane ----------------------------------------------------------------------------------------

TEST_F(RaffleFixture, ThePaneReadsEachCampaignsState)
{
    RaffleCampaignModel scheduled = campaign();
    // A title of blanks counts as none, so the card further down must show the prize, "Charger",
    // in its place.
    scheduled.title = QStringLiteral("  ");
    scheduled.prizeName = QStringLiteral("Charger");
    scheduled.startAt = clock.nowMs() + kDay;
    scheduled.endAt = clock.nowMs() + 2 * kDay;
    scheduled.sendWhatsapp = true;
    addCampaign(scheduled);
    RaffleCampaignModel active = campaign();
    // Ends at this very moment and therefore still runs; a millisecond earlier it would count as
    // ready to draw.
    active.endAt = clock.nowMs();
    active.includePurchases = true;
    active.purchaseCriterion = QStringLiteral("amount");
    active.purchaseAmountThreshold = 250;
    // The three campaigns start with the same updatedAt. Shifting it by 1 and 2 ms gives the page
    // a definite order, in which the last one added comes first.
    active.updatedAt = start + 1;
    addCampaign(active);
    RaffleCampaignModel ready = campaign();
    ready.updatedAt = start + 2;
    const qint64 readyId = addCampaign(ready);

    RafflesPageState page;
    page.setOperations(&ops());
    EXPECT_EQ(page.allCount(), 3);
    // The scheduled campaign is part of allCount but of none of the other three figures, so here
    // they add up to two and not three.
    EXPECT_EQ(page.activeCount(), 1);
    EXPECT_EQ(page.readyCount(), 1);
    EXPECT_EQ(page.completedCount(), 0);
    const auto& cards = page.cards()->cards();
    ASSERT_EQ(cards.size(), 3u);
    // Latest change first: the ready one, the active one, the scheduled one.
    EXPECT_EQ(cards[0].statusText, QStringLiteral("Ready to draw"));
    EXPECT_EQ(cards[0].statusColor, QStringLiteral("#F97316"));
    EXPECT_TRUE(cards[0].canOpenWheel);
    // Ali and Dana, by the plain rule of one repair. The number comes from the participants and
    // not from the number of winners to draw.
    EXPECT_EQ(cards[0].eligibleText, QStringLiteral("2 eligible"));
    EXPECT_EQ(cards[0].repairsRule, QStringLiteral("Repairs: 1 transactions"));
    EXPECT_EQ(cards[0].purchasesRule, QStringLiteral("Purchases off"));
    EXPECT_EQ(cards[1].statusText, QStringLiteral("Active"));
    EXPECT_EQ(cards[1].statusColor, QStringLiteral("#E11D48"));
    EXPECT_FALSE(cards[1].canOpenWheel);
    EXPECT_EQ(cards[1].purchasesRule, QStringLiteral("Purchases: ") + workshop().regional()->formatMoney(250));
    EXPECT_EQ(cards[2].statusText, QStringLiteral("Scheduled"));
    EXPECT_EQ(cards[2].statusColor, QStringLiteral("#64748B"));
    EXPECT_EQ(cards[2].title, QStringLiteral("Charger"));
    EXPECT_TRUE(cards[2].sendWhatsapp);

    // The draw stamps updatedAt with the present time, so this campaign keeps the first place and
    // can be read at index 0 again. The cards are fetched anew below, since the draw changed them.
    draw(stored(readyId));
    EXPECT_EQ(page.completedCount(), 1);
    EXPECT_EQ(page.readyCount(), 0);
    const auto& after = page.cards()->cards();
    EXPECT_EQ(after[0].statusText, QStringLiteral("Drawn"));
    EXPECT_TRUE(after[0].isDrawn);
    EXPECT_EQ(after[0].winnerNames.size(), 1);
}

// --- save ----------------------------------------------------------------------------------------

struct RefusalCase : NamedCase
{
    std::function<void(RaffleCampaignModel&)> change;
    const char* message;
};

class RaffleSaveRefusals : public RaffleFixture, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RaffleSaveRefusals, ShowTheirMessageAndWriteNothing)
{
    // campaign() would be accepted as it stands, so a refusal is due to the one change made by the
    // case.
    RaffleCampaignModel c = campaign();
    GetParam().change(c);
    EXPECT_FALSE(ops().raffles().saveRaffleCampaign(c));
    EXPECT_EQ(lastSnack(), QString::fromUtf8(GetParam().message));
    EXPECT_EQ(count("SELECT COUNT(*) FROM raffle_campaigns"), 0);
    EXPECT_FALSE(workshop().status().isBusy());
}

// Equal start and end are refused in the same words as a reversed pair: the end has to lie
// strictly after the start.
INSTANTIATE_TEST_SUITE_P(Checks, RaffleSaveRefusals, ::testing::Values(
    RefusalCase{{"PrizeOfSpaces"}, [](RaffleCampaignModel& c) { c.prizeName = QStringLiteral("   "); }, "Enter the prize first"},
    RefusalCase{{"NoSource"}, [](RaffleCampaignModel& c) { c.includeMaintenance = false; },
                "Enable maintenance or purchases as at least one condition."},
    RefusalCase{{"EqualEnds"}, [](RaffleCampaignModel& c) { c.endAt = c.startAt; },
                "Prize draw end date must be after the start date."},
    RefusalCase{{"EndBeforeStart"}, [](RaffleCampaignModel& c) { c.endAt = c.startAt - 1; },
                "Prize draw end date must be after the start date."}),
    CaseName());

struct ReadingCase : NamedCase
{
    // The first three are texts as typed into the form, the other three the numbers they must be
    // stored as.
    const char* visits;
    const char* amount;
    const char* winners;
    qint64 storedVisits;
    double storedAmount;
    qint64 storedWinners;
};

class RaffleFormReadings : public RaffleFixture, public ::testing::WithParamInterface<ReadingCase> {};

TEST_P(RaffleFormReadings, StoreWhatTheFieldsMean)
{
    RaffleFormState form;
    form.setOperations(&ops());
    // An id of 0 opens the form for a new campaign, with its defaults filled in.
    form.load(0);
    form.setPrize(QStringLiteral(" Headphones "));
    form.maintenance()->setVisitsText(QString::fromUtf8(GetParam().visits));
    form.purchases()->setOn(true);
    form.purchases()->setCriterion(QStringLiteral("amount"));
    form.purchases()->setAmountText(QString::fromUtf8(GetParam().amount));
    form.setWinnersText(QString::fromUtf8(GetParam().winners));
    ASSERT_TRUE(form.save());
    const RaffleCampaignModel& saved = workshop().lists().promotions().raffleCampaigns().front();
    EXPECT_EQ(saved.prizeName, QStringLiteral("Headphones"));
    EXPECT_EQ(saved.maintenanceVisitThreshold, GetParam().storedVisits);
    EXPECT_DOUBLE_EQ(saved.purchaseAmountThreshold, GetParam().storedAmount);
    EXPECT_EQ(saved.winnersCount, GetParam().storedWinners);
    EXPECT_EQ(saved.purchaseCriterion, QStringLiteral("amount"));
}

// Visits and winners have a floor of 1, so "0", letters and an empty field all give 1. The amount
// has a floor of 0, so "-5" and an empty field give 0.
INSTANTIATE_TEST_SUITE_P(Fields, RaffleFormReadings, ::testing::Values(
    ReadingCase{{"Typed"}, "3", "99.5", "2", 3, 99.5, 2},
    ReadingCase{{"ZeroGivesOne"}, "0", "", "0", 1, 0, 1},
    ReadingCase{{"LettersGiveOne"}, "abc", "-5", "x", 1, 0, 1},
    ReadingCase{{"EmptyGivesOne"}, "", "250", "", 1, 250, 1}),
    CaseName());

TEST_F(RaffleFixture, ANewFormRunsFromTodayForSevenDaysAndMovesTheEndPastANewStart)
{
    RaffleFormState form;
    form.setOperations(&ops());
    form.load(0);
    // Midnight in local time on the day of the fixture's clock. The form starts its window here
    // and not at the current time of day, so what happened earlier today is included.
    const qint64 today = QDateTime(QDateTime::fromMSecsSinceEpoch(clock.nowMs()).date(), QTime(0, 0)).toMSecsSinceEpoch();
    EXPECT_EQ(form.startAt(), today);
    EXPECT_EQ(form.endAt(), today + 7 * kDay);
    EXPECT_FALSE(form.isEditing());
    EXPECT_TRUE(form.maintenance()->on());

    // Nine days on, two past the default end, so the new start overtakes it. The end then moves to
    // one day after the new start, not to the seven days that a new form gets.
    const QDate later = QDate::fromJulianDay(QDateTime::fromMSecsSinceEpoch(today).date().toJulianDay() + 9);
    form.pickDateTime(QStringLiteral("starts"), later.year(), later.month(), later.day(), 14, 30);
    const qint64 newStart = QDateTime(later, QTime(14, 30)).toMSecsSinceEpoch();
    EXPECT_EQ(form.startAt(), newStart);
    EXPECT_EQ(form.endAt(), newStart + kDay);
    // An end before the start is taken as picked; the save refuses it.
    form.pickDateTime(QStringLiteral("ends"), later.year(), later.month(), later.day(), 9, 0);
    form.setPrize(QStringLiteral("Gift"));
    EXPECT_FALSE(form.save());
    EXPECT_EQ(lastSnack(), QStringLiteral("Prize draw end date must be after the start date."));
}

TEST_F(RaffleFixture, AnEditShowsTheStoredAmountAndKeepsCreationAndTheDraw)
{
    RaffleCampaignModel c = campaign();
    c.maintenanceCriterion = QStringLiteral("amount");
    c.maintenanceAmountThreshold = 99.5;
    c.includePurchases = true;
    c.purchaseCriterion = QStringLiteral("amount");
    c.purchaseAmountThreshold = 250;
    const qint64 id = addCampaign(c);

    RaffleFormState form;
    form.setOperations(&ops());
    form.load(double(id));
    EXPECT_TRUE(form.isEditing());
    // Decimals appear only where the amount has a fraction: 99.5 is shown as "99.50" and 250 as
    // "250". What the field shows is read back on save, so a rounded text would change the stored
    // threshold.
    EXPECT_EQ(form.maintenance()->amountText(), QStringLiteral("99.50"));
    EXPECT_EQ(form.purchases()->amountText(), QStringLiteral("250"));

    // The campaign is drawn while the form is open (a second window, a sync).
    draw(stored(id));
    // Copied before the save, so the comparison is with the result of the draw and not with
    // whatever the campaign holds later.
    const QString winners = stored(id).winnersJson;
    const qint64 drawnAt = *stored(id).drawnAt;
    // Separates the time of the save from that of the draw, so updatedAt and drawnAt can be told
    // apart.
    clock.advance(5000);
    ASSERT_TRUE(form.save());
    EXPECT_DOUBLE_EQ(stored(id).maintenanceAmountThreshold, 99.5);
    EXPECT_EQ(stored(id).createdAt, start);
    EXPECT_EQ(stored(id).updatedAt, clock.nowMs());
    EXPECT_EQ(stored(id).winnersJson, winners);
    EXPECT_EQ(stored(id).drawnAt, drawnAt);
    EXPECT_EQ(lastSnack(), QStringLiteral("Prize draw saved successfully"));
}

TEST_F(RaffleFixture, AnEditOfACampaignDeletedMeanwhileWritesNothing)
{
    const qint64 id = addCampaign(campaign());
    // A copy, because the loaded campaign disappears with the deletion on the next line.
    const RaffleCampaignModel stale = stored(id);
    ASSERT_TRUE(ops().raffles().deleteRaffleCampaign(stale));
    EXPECT_EQ(lastSnack(), QStringLiteral("Prize draw deleted"));
    // The copy still carries its id, so this is an edit and not a new campaign. With the row gone
    // it has to fail; inserting it again would bring a deleted draw back.
    EXPECT_FALSE(ops().raffles().saveRaffleCampaign(stale));
    EXPECT_TRUE(lastSnack().startsWith(QStringLiteral("Could not save prize draw: "))) << lastSnack().toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM raffle_campaigns"), 0);
}

} // namespace raffle_draw_test
