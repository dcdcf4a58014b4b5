/*
 * Checks when a page state rebuilds its content and changes its texts. Small subclasses count the
 * calls the base makes, while the tests emit tablesReloaded or change the app language on a real
 * workshop controller. A state follows one workshop in one way at a time: watchTables reacts to
 * reloads and language, watchLanguage to language alone, and speakFor only sets the language tr()
 * uses. Each of these calls replaces the one before.
 */
#include "core/page_state.h"
#include "core/workshop_controller.h"
#include "support/named_case.h"
#include "support/workshop_fixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// A state that counts what the base called; tr() is the base's, reached as a derived state does.
class CountingState : public PageState
{
public:
    using PageState::speakFor;
    using PageState::tr;
    using PageState::watchLanguage;
    using PageState::watchTables;

    int rebuilds = 0;
    int retranslations = 0;

protected:
    void rebuild() override { ++rebuilds; }
    void retranslate() override
    {
        // The base version still has to run after counting, so that the state behaves as an
        // ordinary one would.
        ++retranslations;
        PageState::retranslate();
    }
};

// A state whose parts follow different tables: it is handed the reload's own tables.
class PartialState : public CountingState
{
public:
    std::vector<QStringList> handed;

protected:
    void rebuildAfter(const QStringList& reloaded) override
    {
        handed.push_back(reloaded);
        // Passing the call on keeps the default behaviour, which ends in rebuild() and so raises
        // the count as well.
        CountingState::rebuildAfter(reloaded);
    }
};

class PageStateWatch : public WorkshopFixture
{
protected:
    void SetUp() override
    {
        WorkshopFixture::SetUp();
        // Set before startUp() so that the workshop starts in Arabic; switching to English in the
        // tests is then a real change.
        device.locale = u"ar_US"_s;
        startUp();
    }
    CountingState state;
};

struct ReloadCase : NamedCase
{
    QStringList watched;
    QStringList reloaded;
    int rebuilds;
};

// PageStateWatch is also used by plain TEST_F tests, so the parameter is added here through
// WithParamInterface.
class PageStateReload : public PageStateWatch, public ::testing::WithParamInterface<ReloadCase> {};

TEST_P(PageStateReload, RebuildsOnlyWhenAWatchedTableIsReloaded)
{
    state.watchTables(&workshop(), GetParam().watched);
    Q_EMIT workshop().tablesReloaded(GetParam().reloaded);
    EXPECT_EQ(state.rebuilds, GetParam().rebuilds);
}

TEST_P(PageStateReload, HandsTheReloadedTablesToAPartialRebuild)
{
    PartialState partial;
    partial.watchTables(&workshop(), GetParam().watched);
    Q_EMIT workshop().tablesReloaded(GetParam().reloaded);
    // One copy of the whole reloaded list per expected rebuild, or an empty vector for 0. The list
    // is not cut down to the watched tables: "devices" is handed over although only "debts" and
    // "customers" are watched.
    const std::vector<QStringList> expected(size_t(GetParam().rebuilds), GetParam().reloaded);
    EXPECT_EQ(partial.handed, expected);
    EXPECT_EQ(partial.rebuilds, GetParam().rebuilds) << "by default a partial rebuild builds everything";
}

// An empty watch list means every table. Otherwise one shared name is enough: "customers" is in
// both lists of the second row, while "debts" alone meets neither reloaded table.
INSTANTIATE_TEST_SUITE_P(PageState, PageStateReload, ::testing::Values(
    ReloadCase{"EveryReloadWhenNoneNamed", {}, {u"customers"_s}, 1},
    ReloadCase{"WatchedTableAmongOthers", {u"debts"_s, u"customers"_s}, {u"devices"_s, u"customers"_s}, 1},
    ReloadCase{"OtherTablesOnly", {u"debts"_s}, {u"devices"_s, u"customers"_s}, 0}),
    CaseName());

TEST_F(PageStateWatch, LanguageChangeRetranslatesAndRebuilds)
{
    // No reload is emitted in this test, so both counts come from the language change.
    state.watchTables(&workshop(), {u"debts"_s});
    ASSERT_TRUE(workshop().regional()->updateAppLanguage(u"en"_s));
    EXPECT_EQ(state.retranslations, 1);
    EXPECT_EQ(state.rebuilds, 1);
}

TEST_F(PageStateWatch, AnotherWorkshopOrNoneEndsTheEarlierWatch)
{
    state.watchTables(&workshop());
    state.watchTables(&workshop());
    Q_EMIT workshop().tablesReloaded({u"customers"_s});
    EXPECT_EQ(state.rebuilds, 1) << "watching twice must not rebuild twice";

    // speakFor ends the watch set up above, so neither the reload nor the language change is
    // noticed.
    state.speakFor(&workshop());
    Q_EMIT workshop().tablesReloaded({u"customers"_s});
    ASSERT_TRUE(workshop().regional()->updateAppLanguage(u"en"_s));
    EXPECT_EQ(state.rebuilds, 1);
    EXPECT_EQ(state.retranslations, 0);

    state.watchTables(&workshop());
    state.watchLanguage(&workshop());
    Q_EMIT workshop().tablesReloaded({u"customers"_s});
    EXPECT_EQ(state.rebuilds, 1) << "a language watch must not keep the reload watch";
    // The language was left at English above, so going back to Arabic is a change that the
    // language watch must report.
    ASSERT_TRUE(workshop().regional()->updateAppLanguage(u"ar"_s));
    EXPECT_EQ(state.retranslations, 1);

    state.watchTables(&workshop());
    state.watchTables(nullptr);
    Q_EMIT workshop().tablesReloaded({u"customers"_s});
    ASSERT_TRUE(workshop().regional()->updateAppLanguage(u"en"_s));
    // The step from 1 to 2 came with the switch to Arabic under watchLanguage. After
    // watchTables(nullptr) neither the reload nor the switch to English adds anything.
    EXPECT_EQ(state.rebuilds, 2);
    EXPECT_EQ(state.retranslations, 1);
}

// Each text is asked for both as QString and as a plain UTF-16 literal, since tr() takes either
// and both must agree. Without a workshop the answer is English.
TEST_F(PageStateWatch, TrSpeaksTheWorkshopsLanguageAndEnglishWithout)
{
    EXPECT_EQ(state.tr(u"دين"_s, u"Debt"_s), u"Debt"_s);
    EXPECT_EQ(state.tr(u"دين", u"Debt", u"قەرز"), u"Debt"_s);
    state.speakFor(&workshop());
    EXPECT_EQ(state.tr(u"دين"_s, u"Debt"_s), u"دين"_s);
    EXPECT_EQ(state.tr(u"دين", u"Debt", u"قەرز"), u"دين"_s);
    ASSERT_TRUE(workshop().regional()->updateAppLanguage(u"ckb"_s));
    EXPECT_EQ(state.tr(u"دين"_s, u"Debt"_s, u"قەرز"_s), u"قەرز"_s);
    EXPECT_EQ(state.tr(u"دين", u"Debt", u"قەرز"), u"قەرز"_s);
    // Only the agreement of the two forms is checked here, not the Kurdish text they arrive at.
    EXPECT_EQ(state.tr(u"دين", u"Debt"), state.tr(u"دين"_s, u"Debt"_s)) << "no Kurdish text: derived alike";
    ASSERT_TRUE(workshop().regional()->updateAppLanguage(u"en"_s));
    EXPECT_EQ(state.tr(u"دين"_s, u"Debt"_s), u"Debt"_s);
    EXPECT_EQ(state.tr(u"دين", u"Debt", u"قەرز"), u"Debt"_s);
}

} // namespace
