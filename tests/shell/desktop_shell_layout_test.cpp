/*
 * Exercises the desktop shell from the inside out: functions that turn a window size into
 * measures, the quick actions feature modules register, and a DesktopShellLayout attached to a
 * real workshop. A RegisteredPanes object keeps its entries in the shell's lists while it lives,
 * so fixtures add features by holding one and remove them by dropping it. Counters are read
 * through callbacks, which lets a test change a figure and ask for the list again. The ShellLayout
 * fixture needs its order: services, then the panes that read them, then the layout, and the
 * reverse on the way down.
 */
#include "compatibility/compatibility_module.h"
#include "inspection/inspection_module.h"
#include "shell/desktop_shell_layout.h"
#include "receivables/expense_operations.h"
#include "inventory/inventory_module.h"
#include "inventory/inventory_operations.h"
#include "promotions/promotions_module.h"
#include "rates/rates_module.h"
#include "rates/rates_operations.h"
#include "settings/settings_module.h"
#include "whatsapp/whatsapp_module.h"
#include "whatsapp/messages/whatsapp_link.h"
#include "receivables/receivables_module.h"
#include "reports/reports_module.h"
#include "shell/desktop/pane_host.h"
#include "settings/update/desktop_update_rules.h"
#include "shell/registered_panes.h"
#include "store/store_module.h"
#include "technicians/technicians_module.h"
#include "tickets/tickets_module.h"
#include "tools_store/tools_store_module.h"

#include "support/workshop_fixture.h"
#include "support/named_case.h"
#include "support/records.h"

#include <QtCore/QMetaEnum>
#include <QtTest/QSignalSpy>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

namespace {

const QString kTivrano = QStringLiteral("tivrano");

// Takes the place of the shell's translator: of the two texts it is handed it returns the second,
// so badges and labels can be expected in English without any language setting.
QString english(const QString&, const QString& en)
{
    return en;
}

// --- the frame by window size ---------------------------------------------------------------

struct FrameCase : NamedCase
{
    double width;
    double height;
    // When this is false the test skips sidebarWidth, sidebarCompact, dense and isShort, so what a
    // deck row gives for those four has no effect.
    bool usesSidebar;
    double sidebarWidth;  // expanded; 0 under the deck
    bool headerCompact;
    bool sidebarCompact;
    bool dense;
    bool isShort;
    bool deckCompact;
};
class ShellFrameBySize : public ::testing::TestWithParam<FrameCase> {};

TEST_P(ShellFrameBySize, ChoosesTheFrameAndItsDensity)
{
    const FrameCase& c = GetParam();
    const ShellFrame f = desktopShellFrame(c.width, c.height);
    EXPECT_EQ(f.usesSidebar, c.usesSidebar);
    if (c.usesSidebar) {
        EXPECT_EQ(f.sidebarExpandedWidth, c.sidebarWidth);
    }
    EXPECT_EQ(f.headerCompact, c.headerCompact);
    // The metrics strip has no column in the table, because its density is tied to the frame:
    // compact under the deck, roomy beside the sidebar.
    EXPECT_EQ(f.metricsCompact, !c.usesSidebar);
    if (c.usesSidebar) {
        EXPECT_EQ(f.sidebarCompact, c.sidebarCompact);
        EXPECT_EQ(f.dense, c.dense);
        EXPECT_EQ(f.isShort, c.isShort);
    }
    EXPECT_EQ(f.deckCompact, c.deckCompact);
}

// Most rows stand on either side of a breakpoint: 979/980 for the deck's density, 1219/1220 for
// deck or sidebar, 1379/1380 for the header, and 1449/1450 for the sidebar's density and its step
// from 268 to 286. A compact sidebar is dense even at a height of 900; at 1500 wide it is the
// height that decides, with 760 giving dense and 680 giving both dense and short.
INSTANTIATE_TEST_SUITE_P(Widths, ShellFrameBySize, ::testing::Values(
    FrameCase{"Deck979IsCompact", 979, 900, false, 0, true, false, false, false, true},
    FrameCase{"Deck980", 980, 900, false, 0, true, false, false, false, false},
    FrameCase{"Deck1219", 1219, 900, false, 0, true, false, false, false, false},
    FrameCase{"Sidebar1220", 1220, 900, true, 268, true, true, true, false, false},
    FrameCase{"HeaderCompact1379", 1379, 900, true, 268, true, true, true, false, false},
    FrameCase{"HeaderRoomy1380", 1380, 900, true, 268, false, true, true, false, false},
    FrameCase{"SidebarCompact1449", 1449, 900, true, 268, false, true, true, false, false},
    FrameCase{"Sidebar1450", 1450, 900, true, 286, false, false, false, false, false},
    FrameCase{"LowWindowIsDense", 1500, 760, true, 286, false, false, true, false, false},
    FrameCase{"ShortWindow", 1500, 680, true, 286, false, false, true, true, false},
    FrameCase{"Sidebar1999", 1999, 900, true, 306, false, false, false, false, false},
    FrameCase{"Sidebar2000", 2000, 900, true, 332, false, false, false, false, false}),
    CaseName());

TEST(ShellFrame, OuterMarginsAndGapsFollowTheWidth)
{
    EXPECT_EQ(desktopShellFrame(999, 900).outerMargin, 8);
    EXPECT_EQ(desktopShellFrame(1000, 900).outerMargin, 10);
    EXPECT_EQ(desktopShellFrame(1300, 900).outerMargin, 14);
    EXPECT_EQ(desktopShellFrame(1800, 900).outerMargin, 18);
    EXPECT_EQ(desktopShellFrame(1699, 900).blockGap, 10);
    EXPECT_EQ(desktopShellFrame(1700, 900).blockGap, 14);
    EXPECT_EQ(desktopShellFrame(1700, 900).columnGap, 18);
    // Unlike the stepped margins above, the top margin is a scaled size: a base of 12 gives 12 *
    // 0.88 = 10.56 at 800 and 12 * 1.16 = 13.92 at 2560.
    EXPECT_NEAR(desktopShellFrame(800, 900).topMargin, 10.56, 1e-9);
    EXPECT_NEAR(desktopShellFrame(2560, 900).topMargin, 13.92, 1e-9);
}

TEST(SidebarSizes, ShortWindowTakesTheSmallestHeaderBases)
{
    const DesktopScaleProfile profile(1500);  // factor 1.05
    // The four flags after the width are compact, dense, short and collapsed, in that order. With
    // the factor of 1.05 the logo comes to 35.7 and the insets to 12.6 and 10.5.
    const SidebarBrandSizes brand = sidebarSizes(profile, 286, false, true, true, false).brand;
    EXPECT_NEAR(brand.logo, 34 * 1.05, 1e-9);
    EXPECT_NEAR(brand.insetTop, 12 * 1.05, 1e-9);
    EXPECT_NEAR(brand.insetBottom, 10 * 1.05, 1e-9);
    const SidebarSizes roomy = sidebarSizes(profile, 286, false, false, false, false);
    EXPECT_TRUE(roomy.quick.showsSubtitle);
    EXPECT_EQ(roomy.nav.labelLines, 4);
    // Differs from the roomy call in the dense flag alone, so the lost subtitle and the drop from
    // four label lines to two come from density and not from the width or the scale.
    const SidebarSizes dense = sidebarSizes(profile, 286, false, true, false, false);
    EXPECT_FALSE(dense.quick.showsSubtitle);
    EXPECT_EQ(dense.nav.labelLines, 2);
    // Collapsed: S(80, 72, 88), raised to the minimum at 800 and lowered to the maximum at 2560.
    EXPECT_EQ(sidebarSizes(DesktopScaleProfile(800), 268, true, true, false, true).width, 72);
    EXPECT_EQ(sidebarSizes(DesktopScaleProfile(2560), 332, false, false, false, true).width, 88);
}

// --- badges -----------------------------------------------------------------------------------

// The figures the features' badges read, as each case sets them.
struct Figures
{
    std::optional<qint64> debtEntries;  // none: the ledger gives no count
    qint64 activeInstallmentPlans = 0;
    qint64 activeExpenses = 0;
    qint64 warrantiesNeedingAttention = 0;
    qint64 lowStockAlerts = 0;
    qint64 assemblies = 0;
    qint64 endedRaffleCampaigns = 0;
    qint64 activeDiscountCoupons = 0;
    qint64 productsWithoutLocation = 0;
    qint64 lowRetailStock = 0;
    bool isWhatsappConnected = false;
    bool mayShowTivrano = false;
};

struct BadgeCase : NamedCase
{
    // A plain function pointer, which a lambda without captures converts to. It edits the Figures
    // it is given, so the table can be built long before a fixture exists.
    void (*set)(Figures&);
    bool home;  // the home list instead of the groups
    const char* key;
    QString badge;
};
// The shell's lists with every feature's entries in them, as their modules give them, each
// reading its figure from `figures`.
class QuickActions : public ::testing::Test
{
protected:
    // Whether the ledger gives a count is settled when this is called, but the values are read
    // later, each time a callback runs. The debtEntries callback dereferences the optional, so the
    // figure must stay set once a callback has been made for it.
    ReceivablesModule::BadgeCounts receivablesCounts()
    {
        ReceivablesModule::BadgeCounts counts{{}, {}, [this] { return figures.activeInstallmentPlans; }, {},
                                              [this] { return figures.activeExpenses; }, {}};
        if (figures.debtEntries)
            counts.debtEntries = [this] { return *figures.debtEntries; };
        return counts;
    }

    // Declared ahead of the panes because their callbacks reach it through `this`: it is built
    // before them and destroyed after them, so no callback can outlive the figures it reads.
    Figures figures;
    RegisteredPanes receivables{ReceivablesModule::shellPanes(receivablesCounts())};
    RegisteredPanes inventory{InventoryModule::shellPanes({[this] { return figures.lowStockAlerts; },
                                                          [this] { return figures.assemblies; },
                                                          [this] { return figures.productsWithoutLocation; },
                                                          [this] { return figures.lowRetailStock; },
                                                          {}})};
    RegisteredPanes tickets{TicketsModule::shellPanes([this] { return figures.warrantiesNeedingAttention; })};
    RegisteredPanes technicians{TechniciansModule::shellPanes()};
    RegisteredPanes compatibility{CompatibilityModule::shellPanes()};
    RegisteredPanes toolsStore{ToolsStoreModule::shellPanes()};
    RegisteredPanes onlineStore{StoreModule::shellPanes()};
    RegisteredPanes inspection{InspectionModule::shellPanes()};
    RegisteredPanes promotions{PromotionsModule::shellPanes({[this] { return figures.endedRaffleCampaigns; },
                                                            [this] { return figures.activeDiscountCoupons; },
                                                            {}})};
    RegisteredPanes whatsapp{WhatsappModule::shellPanes([this] { return figures.isWhatsappConnected; })};
    RegisteredPanes rates{RatesModule::shellPanes([this] { return figures.mayShowTivrano; })};
    RegisteredPanes settings{SettingsModule::shellPanes()};
};
// WithParamInterface adds the parameter alone. TestWithParam would bring in a second
// ::testing::Test base beside the one QuickActions already has.
class QuickActionBadges : public QuickActions, public ::testing::WithParamInterface<BadgeCase> {};

TEST_P(QuickActionBadges, ShowTheRuleOfTheirCounter)
{
    // The case is applied after the fixture has registered its panes. Most figures need nothing
    // more, since their callbacks read the new value when the lists are built below.
    GetParam().set(figures);
    // Given again as the figures stand: a count the ledger does not give leaves the entry
    // without one.
    RegisteredPanes receivablesAsSet{ReceivablesModule::shellPanes(receivablesCounts())};
    std::vector<QuickActionItem> items;
    if (GetParam().home) {
        items = homeQuickActions(english);
    } else {
        for (const ActionGroup& g : desktopActionGroups(english))
            items.insert(items.end(), g.items.begin(), g.items.end());
    }
    const auto it = std::find_if(items.begin(), items.end(), [](const QuickActionItem& i) { return i.key == GetParam().key; });
    // Has to be the fatal form: if the key is missing, the next line would dereference the end
    // iterator.
    ASSERT_NE(it, items.end());
    EXPECT_EQ(it->badge, GetParam().badge);
}

// The capped and uncapped forms are told apart by counts of 100 and more. The same 150 installment
// plans read "99+" in the group and "150" on the home list, so the form belongs to the place and
// not to the figure. WhatsApp shows a state text instead of a count.
INSTANTIATE_TEST_SUITE_P(Badges, QuickActionBadges, ::testing::Values(
    BadgeCase{"Debts99", [](Figures& f) { f.debtEntries = 99; }, false, "debts", "99"},
    BadgeCase{"Debts100IsCapped", [](Figures& f) { f.debtEntries = 100; }, false, "debts", "99+"},
    BadgeCase{"DebtsWithoutTheirSubsystemShowNothing", [](Figures&) {}, false, "debts", ""},
    BadgeCase{"WarrantiesAreUncapped", [](Figures& f) { f.warrantiesNeedingAttention = 150; }, false, "warranties", "150"},
    BadgeCase{"ZeroShowsNoBadge", [](Figures& f) { f.activeExpenses = 0; }, false, "expenses", ""},
    BadgeCase{"Installments150InTheGroupIsCapped", [](Figures& f) { f.activeInstallmentPlans = 150; }, false, "installments", "99+"},
    BadgeCase{"Installments150AtHomeIsNot", [](Figures& f) { f.activeInstallmentPlans = 150; }, true, "installments", "150"},
    BadgeCase{"StorehouseCountsLowRetailStock", [](Figures& f) { f.lowRetailStock = 4; }, true, "storehouse", "4"},
    BadgeCase{"WhatsappLinked", [](Figures& f) { f.isWhatsappConnected = true; }, false, "whatsapp", "On"},
    BadgeCase{"WhatsappNotLinked", [](Figures&) {}, false, "whatsapp", "Link"},
    BadgeCase{"TechniciansCarryNone", [](Figures&) {}, false, "technicians", ""}),
    CaseName());

TEST_F(QuickActions, StockAlertsTurnToTheirAlertLookWhileThereAreAlerts)
{
    const auto find = [] {
        // Position 4 of the first group is lowStock, after debts, installments, expenses and
        // warranties. The item is returned by value, so it stays valid after the list it came from
        // is gone, and every call builds the list anew and sees the current figures.
        return desktopActionGroups(english).front().items.at(4);
    };
    EXPECT_EQ(find().accent, QColor("#10B981"));
    figures.lowStockAlerts = 3;
    EXPECT_EQ(find().accent, QColor("#059669"));
    EXPECT_EQ(find().icon, QStringLiteral("package-alert"));
    EXPECT_EQ(find().badge, QStringLiteral("3"));
}

TEST_F(QuickActions, GroupsAndHomeListKeepTheirFixedOrder)
{
    // Needed for the full order below: while the gate is closed, tivrano is left out of both lists
    // and the entries behind it move up by one.
    figures.mayShowTivrano = true;
    QStringList keys;
    for (const ActionGroup& g : desktopActionGroups(english)) {
        // The colon marks a group's key within the flat list, so an action that slips into the
        // neighbouring group fails the comparison even if the order of the actions is unchanged.
        keys << g.key + ":";
        for (const QuickActionItem& i : g.items)
            keys << i.key;
    }
    EXPECT_EQ(keys, (QStringList{"operations:", "debts", "installments", "expenses", "warranties", "lowStock", "assemblies",
                                 "raffles", "discounts", "productLocations", "communication:", "whatsapp", "tracking", "tivrano",
                                 "growth:", "toolsStore", "onlineStore", "compatibility", "administration:", "technicians",
                                 "settings", "roadmap", "feedback"}));
    QStringList home;
    for (const QuickActionItem& i : homeQuickActions(english))
        home << i.key;
    EXPECT_EQ(home, (QStringList{"newDevice", "newCustomer", "storehouse", "toolsStore", "productLocations", "tivrano",
                                 "assemblies", "installments", "expenses", "raffles", "discounts"}));
    EXPECT_EQ(utilityPanes().size(), 19u);
}

// A layout QML builds is read while its properties are still being set, before the shell
// gives it the workshop: those reads find the quick actions empty rather than counting every
// badge twice. One given no workshop lists them, and says so, once QML completes it, as a
// layout made outside QML lists them on its first read.
TEST_F(QuickActions, ALayoutQmlBuildsListsItsActionsOnceComplete)
{
    figures.activeExpenses = 3;
    DesktopShellLayout built;
    // Puts the layout in the state QML leaves it in while it sets properties; until
    // componentComplete the reads below must come back empty.
    built.classBegin();
    EXPECT_TRUE(built.lists()->actionGroups().isEmpty());
    EXPECT_TRUE(built.lists()->homeItems().empty());
    // Attached after the two empty reads and before completion, so the single signal it counts is
    // the one that tells views to read the lists again.
    QSignalSpy announced(built.lists(), &DesktopShellLists::actionsChanged);
    built.componentComplete();
    EXPECT_EQ(announced.count(), 1);

    // Never sees classBegin, so its first read lists the actions at once. It then serves as the
    // reference the completed layout has to match, both by group and on the home list.
    DesktopShellLayout plain;
    EXPECT_FALSE(plain.lists()->actionGroups().isEmpty());
    EXPECT_EQ(built.lists()->actionGroups(), plain.lists()->actionGroups());
    EXPECT_EQ(built.lists()->homeQuickActionList(), plain.lists()->homeQuickActionList());
}

// A module's entry takes its place by its order, not by when the module registered it; given
// again under its key it keeps that place, and it leaves with its module.
TEST_F(QuickActions, AnEntryTakesItsPlaceByItsOrderWheneverItIsAdded)
{
    const auto operations = [] {
        QStringList keys;
        // The groups are held in a local so that they stay alive while the loop walks the items of
        // the first one.
        const std::vector<ActionGroup> groups = desktopActionGroups(english);
        for (const QuickActionItem& i : groups.front().items)
            keys << i.key;
        return keys.mid(0, 4);
    };
    ShellEntry late;
    late.key = QStringLiteral("late");
    // Falls between the orders of debts and installments, so the entry must land second although
    // it is registered after both.
    late.order = 15;
    late.group = QStringLiteral("operations");
    late.inGroup = ShellEntryPlace{{QStringLiteral("Late"), QStringLiteral("Late")}, {}, {}, 1000};
    {
        RegisteredPanes added{std::vector<ShellEntry>{late}};
        EXPECT_EQ(operations(), (QStringList{"debts", "late", "installments", "expenses"}));
        late.title = {QStringLiteral("Late again"), QStringLiteral("Late again")};
        // Adds the same key a second time. The key list shows that it neither moves nor doubles;
        // the title read below shows that the new data did replace the old.
        ShellRegistry::instance().add(late);
        EXPECT_EQ(operations(), (QStringList{"debts", "late", "installments", "expenses"}));
        EXPECT_EQ(ShellRegistry::instance().find(QStringLiteral("late"))->title.en, QStringLiteral("Late again"));
    }
    // The inner scope has ended and `added` with it, so the entry is gone, including the version
    // that was added directly through the registry.
    EXPECT_EQ(operations(), (QStringList{"debts", "installments", "expenses", "warranties"}));
}

struct UpdateCase : NamedCase
{
    QString status;
    QString label;
};
class UpdateStatusLabel : public ::testing::TestWithParam<UpdateCase> {};

TEST_P(UpdateStatusLabel, NamesTheUpdateState)
{
    EXPECT_EQ(desktopUpdateStatusLabel(GetParam().status, english), GetParam().label);
}

// States are matched by their exact spelling: "up_to_date" is known and "upToDate" is not. Blank
// and unknown values share the text for a check that has not been made, so a new state shows that
// text until it gets its own label.
INSTANTIATE_TEST_SUITE_P(States, UpdateStatusLabel, ::testing::Values(
    UpdateCase{"Available", "available", "A new update is available"},
    UpdateCase{"UpToDate", "up_to_date", "You are on the latest version"},
    UpdateCase{"CamelCaseIsNotAState", "upToDate", "Not checked yet"},
    UpdateCase{"Checking", "checking", "Checking for updates..."},
    UpdateCase{"Downloading", "downloading", "Downloading update..."},
    UpdateCase{"Downloaded", "downloaded", "Update downloaded"},
    UpdateCase{"Failed", "failed", "Could not check or download"},
    UpdateCase{"BlankIsNotChecked", "", "Not checked yet"},
    UpdateCase{"UnknownIsNotChecked", "paused", "Not checked yet"}),
    CaseName());

// --- the layout state over a real controller ------------------------------------------------

class ShellLayout : public WorkshopFixture
{
protected:
    void SetUp() override
    {
        WorkshopFixture::SetUp();
        // The tests compare titles, labels and dates as English text, so the language is fixed
        // before anything that produces text is set up.
        workshop().saveSetting(Setting::appLanguage, QStringLiteral("en"));
        // The strip's figures come from the reports and the receivables' badges from their
        // module, as in the application.
        AppPlatform platform;
        platform.bringsInOlderData = false;
        platform.readsBackendConfig = false;
        features = std::make_unique<AppContext>(workshop(), platform);
        // Both modules are locals and end with SetUp, while the context stays. Later tests
        // therefore reach a feature through the context, as with find<ExpenseOperations>(), and
        // not through its module.
        ReportsModule reportsModule;
        ReceivablesModule receivablesModule;
        // Both modules provide before either connects, so that connecting can rely on what the
        // other has provided whatever their order in the list.
        features->beginPhase(AppContext::Phase::Providing);
        for (AppModule* module : std::initializer_list<AppModule*>{&reportsModule, &receivablesModule})
            module->provide(*features);
        features->beginPhase(AppContext::Phase::Connecting);
        for (AppModule* module : std::initializer_list<AppModule*>{&reportsModule, &receivablesModule})
            module->connect(*features);
        features->beginPhase(AppContext::Phase::Composed);
        whatsappLink = std::make_unique<WhatsappLink>(workshop());
        ratesOperations = std::make_unique<RatesOperations>(workshop());
        // Registered after the link and the rates operations exist, because the entries read their
        // badge and their visibility from those objects.
        whatsapp.emplace(WhatsappModule::shellPanes(*whatsappLink));
        rates.emplace(RatesModule::shellPanes(*ratesOperations));
        layout.setWorkshop(&workshop());
        // The titles go by section index, which the tests use throughout: 0 is Home, 1 Devices, 2
        // Customers, 3 Reports, 4 Spare Parts and 5 Cashier.
        layout.setTitles({"Home", "Devices", "Customers", "Reports", "Spare Parts", "Cashier"});
    }
    void allowTivrano(bool allowed)
    {
        // The remote switch is on in both cases, so the country alone decides. The blanks and
        // lower case in " iq " also require the code to be trimmed and compared without regard to
        // case.
        workshop().saveSetting(Setting::tivranoSectionEnabledRemote, true);
        workshop().saveSetting(Setting::countryCode, allowed ? QStringLiteral(" iq ") : QStringLiteral("TR"));
    }
    QStringList communicationKeys() const
    {
        // Group 1 is communication, behind operations. The index is checked by at(), so a missing
        // group throws instead of reading past the end.
        QStringList keys;
        for (const QuickActionItem& i : layout.lists()->groups().at(1).items)
            keys << i.key;
        return keys;
    }
    bool homeHasTivrano() const
    {
        return std::any_of(layout.lists()->homeItems().begin(), layout.lists()->homeItems().end(),
                           [](const QuickActionItem& i) { return i.key == kTivrano; });
    }
    QString badgeOf(const QString& key) const
    {
        for (const ActionGroup& g : layout.lists()->groups())
            for (const QuickActionItem& i : g.items)
                if (i.key == key)
                    return i.badge;
        // Differs from an empty badge, so a test that expects no badge still fails when the entry
        // itself is not there.
        return QStringLiteral("<missing>");
    }
    void TearDown() override
    {
        // Undoes SetUp backwards: the layout lets go of the workshop, the panes leave before the
        // objects they read, and the context goes before the base fixture closes the workshop.
        layout.setWorkshop(nullptr);
        rates.reset();
        whatsapp.reset();
        ratesOperations.reset();
        whatsappLink.reset();
        features.reset();
        WorkshopFixture::TearDown();
    }

    std::unique_ptr<AppContext> features;
    // The entries of the features this fixture does not compose, as their modules give them.
    MiddleFeaturePanes middle;
    // The link and the quotes' gate the two panes read, as their modules provide them.
    std::unique_ptr<WhatsappLink> whatsappLink;
    std::unique_ptr<RatesOperations> ratesOperations;
    // Optional because the panes cannot be made with the fixture: they need the link and the
    // operations, which SetUp creates, and TearDown has to drop them before those two.
    std::optional<RegisteredPanes> whatsapp;
    std::optional<RegisteredPanes> rates;
    RegisteredPanes settings{SettingsModule::shellPanes()};
    DesktopShellLayout layout;
};

TEST_F(ShellLayout, TivranoIsOfferedOnlyWhileItsSectionMayShow)
{
    allowTivrano(false);
    EXPECT_EQ(communicationKeys(), (QStringList{"whatsapp", "tracking"}));
    EXPECT_FALSE(homeHasTivrano());
    // Opening by key is refused as well, so a hidden section cannot be reached through its pane
    // while its entry is missing from the lists.
    layout.pane()->open(kTivrano);
    EXPECT_FALSE(layout.pane()->isOpen());

    allowTivrano(true);
    EXPECT_EQ(communicationKeys(), (QStringList{"whatsapp", "tracking", "tivrano"}));
    EXPECT_TRUE(homeHasTivrano());
}

TEST_F(ShellLayout, OpenTivranoPaneStepsAsideWhileTheCountryIsElsewhereAndReturnsWithIt)
{
    allowTivrano(true);
    layout.setIndex(3);
    layout.pane()->open(kTivrano);
    EXPECT_EQ(layout.headerTitle(), QStringLiteral("Tivrano"));
    EXPECT_FALSE(layout.showsMetrics());

    // Watches from the moment the pane is open. allowTivrano saves two settings, so the test asks
    // for at least one signal and does not fix how many the saves cause.
    QSignalSpy paneChanges(&layout, &DesktopShellLayout::paneChanged);
    allowTivrano(false);
    EXPECT_GE(paneChanges.count(), 1);
    EXPECT_FALSE(layout.pane()->isOpen());
    EXPECT_EQ(layout.selectedIndex(), 3);
    EXPECT_EQ(layout.headerTitle(), QStringLiteral("Reports"));
    EXPECT_TRUE(layout.showsHeaderActions());
    EXPECT_TRUE(layout.showsMetrics());

    allowTivrano(true);
    // Nothing opened the pane again: the layout remembered the request, and effective() gives it
    // back once the section may show. Section 3 stayed the current one underneath, while
    // selectedIndex() is -1 as long as a pane covers it.
    EXPECT_EQ(layout.pane()->effective(), kTivrano);
    EXPECT_EQ(layout.selectedIndex(), -1);
}

TEST_F(ShellLayout, ChoosingTheSelectedSectionAgainClosesTheOpenPane)
{
    layout.setIndex(2);
    // Created after setIndex(2), so it counts only what follows; opening panes must add nothing to
    // it.
    QSignalSpy selected(&layout, &DesktopShellLayout::sectionSelected);
    layout.pane()->open(QStringLiteral("debts"));
    EXPECT_EQ(layout.selectedIndex(), -1);
    EXPECT_EQ(layout.headerTitle(), QStringLiteral("Debts"));
    EXPECT_FALSE(layout.showsHeaderActions());

    layout.pane()->open(QStringLiteral("expenses"));
    EXPECT_EQ(layout.pane()->effective(), QStringLiteral("expenses")) << "replaces, no toggle";
    layout.pane()->open(QStringLiteral("expenses"));
    EXPECT_EQ(layout.pane()->effective(), QStringLiteral("expenses"));

    // selectIndex is the user's choice of a section: it closes the pane and announces the section
    // even though 2 was already current. setIndex, used above, only moves the layout to a section.
    layout.selectIndex(2);
    EXPECT_FALSE(layout.pane()->isOpen());
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.at(0).at(0).toInt(), 2);
    EXPECT_EQ(layout.headerTitle(), QStringLiteral("Customers"));
}

TEST_F(ShellLayout, ASectionChangedElsewhereLeavesThePaneOpen)
{
    layout.pane()->open(QStringLiteral("roadmap"));
    // setIndex while a pane is open changes the section underneath and leaves the pane, its title
    // and the empty selection as they were.
    layout.setIndex(4);
    EXPECT_EQ(layout.pane()->effective(), QStringLiteral("roadmap"));
    EXPECT_EQ(layout.headerTitle(), QStringLiteral("Roadmap"));
    EXPECT_EQ(layout.selectedIndex(), -1);
}

TEST_F(ShellLayout, HomeAndDevicesShowNoMetricsAndHomeNoHeaderActions)
{
    layout.setIndex(0);
    // The two flags are separate rules: section 0 shows neither header actions nor metrics,
    // section 1 shows the actions without the metrics, and section 5 shows metrics.
    EXPECT_FALSE(layout.showsHeaderActions());
    EXPECT_FALSE(layout.showsMetrics());
    layout.setIndex(1);
    EXPECT_TRUE(layout.showsHeaderActions());
    EXPECT_FALSE(layout.showsMetrics());
    layout.setIndex(5);
    EXPECT_TRUE(layout.showsMetrics());
}

struct QuickActionCase : NamedCase
{
    bool home;
    QString key;  // or the home position as text
    // An empty pane means that none may be open afterwards, and an empty action that no signal may
    // be sent. A row with both empty expects nothing to happen.
    QString pane;
    QString action;
};
class ShellQuickActions : public ShellLayout, public ::testing::WithParamInterface<QuickActionCase> {};

TEST_P(ShellQuickActions, OpenTheirPaneInPlaceOrRunTheirAction)
{
    const QuickActionCase& c = GetParam();
    QSignalSpy actions(&layout, &DesktopShellLayout::actionRequested);
    QSignalSpy sections(&layout, &DesktopShellLayout::sectionSelected);
    if (c.home)
        layout.lists()->openHomeQuickAction(c.key.toInt());
    else
        layout.lists()->openQuickAction(c.key);
    EXPECT_EQ(layout.pane()->effective(), c.pane);
    EXPECT_EQ(actions.count(), c.action.isEmpty() ? 0 : 1);
    // The count check above does not stop the test, so the list is tested again before its first
    // signal is read.
    if (!c.action.isEmpty() && !actions.isEmpty()) {
        EXPECT_EQ(actions.at(0).at(0).toString(), c.action);
    }
    EXPECT_EQ(sections.count(), 0) << "no navigation";
}

// Home rows give a position, which is why the fixture's closed tivrano gate matters: discounts
// stands at 10 in the full home list and at 9 here. An entry either opens its pane or sends its
// action, and the last row shows that an unknown key does neither.
INSTANTIATE_TEST_SUITE_P(Actions, ShellQuickActions, ::testing::Values(
    QuickActionCase{"DebtsPane", false, "debts", "debts", ""},
    QuickActionCase{"WarrantiesPane", false, "warranties", "warranties", ""},
    QuickActionCase{"ProductLocationsRunsItsPage", false, "productLocations", "", "openProductLocations"},
    QuickActionCase{"FeedbackPane", false, "feedback", "feedback", ""},
    QuickActionCase{"HomeNewDevice", true, "0", "", "addDevice"},
    QuickActionCase{"HomeNewCustomer", true, "1", "", "addCustomer"},
    QuickActionCase{"HomeStorehouse", true, "2", "", "openStorehouse"},
    QuickActionCase{"HomeToolsStorePane", true, "3", "toolsStore", ""},
    QuickActionCase{"HomeProductLocations", true, "4", "", "openProductLocations"},
    // Without Tivrano the list closes up: position 5 is Assembly.
    QuickActionCase{"HomeAssemblyPane", true, "5", "assemblies", ""},
    QuickActionCase{"HomeDiscountsPane", true, "9", "discounts", ""},
    QuickActionCase{"UnknownKeyDoesNothing", false, "nothing", "", ""}),
    CaseName());

// --- shell actions ----------------------------------------------------------------------------

// Views name an action by its value and the shell runs it by its name: a value added without a
// name would be dropped silently, and two values with one name would run each other.
TEST(ShellActionNames, EveryActionHasItsOwnName)
{
    const QMetaEnum actions = QMetaEnum::fromType<ShellAction::Action>();
    QStringList names;
    // Walks the enum through its meta-object, so an action added later is covered without touching
    // this test.
    for (int i = 0; i < actions.keyCount(); ++i)
        names << ShellAction::name(ShellAction::Action(actions.value(i)));
    EXPECT_FALSE(names.contains(QString()));
    // Two actions with one name would leave fewer names than keys. An empty name was ruled out
    // first, since a single unnamed action would still count as unique.
    names.removeDuplicates();
    EXPECT_EQ(names.size(), actions.keyCount());
}

TEST(ShellActionNames, PaneHostPassesTheNameOnAndDropsUnknownValues)
{
    PaneHost host;
    QSignalSpy asked(&host, &PaneHost::actionRequested);
    host.requestAction(ShellAction::LowStockAlerts);
    // Belongs to no action, so it has no name and must not reach the signal; the count of one
    // below stands for the request before it.
    host.requestAction(999);
    ASSERT_EQ(asked.count(), 1);
    EXPECT_EQ(asked.at(0).at(0).toString(), QStringLiteral("lowStockAlerts"));
}

// A record's id comes from QML as a number: a large one written in an exponent form would name
// no record, and the shell would open nothing.
TEST(ShellActionNames, PaneHostWritesARecordsIdWhole)
{
    // QML numbers arrive as doubles. The 13-digit id has to come out digit for digit, without an
    // exponent or a decimal part, and an id that is already text passes through unchanged.
    const std::vector<std::pair<QVariant, QString>> cases{
        {QVariant(42.0), QStringLiteral("openDevice:42")},
        {QVariant(1700000000123.0), QStringLiteral("openDevice:1700000000123")},
        {QVariant(QStringLiteral("7")), QStringLiteral("openDevice:7")},
    };
    for (const auto& [argument, expected] : cases) {
        // A new host and spy for each case keep the expected count at one.
        PaneHost host;
        QSignalSpy asked(&host, &PaneHost::actionRequested);
        host.requestAction(ShellAction::OpenDevice, argument);
        ASSERT_EQ(asked.count(), 1);
        EXPECT_EQ(asked.at(0).at(0).toString(), expected);
    }
}

TEST_F(ShellLayout, BadgesFollowTheTablesAsTheyReload)
{
    EXPECT_EQ(badgeOf("expenses"), QString());
    ExpenseModel rent = records::expense(QStringLiteral("Rent"), 250);
    AppDatabase::instance().receivables().insertExpense(rent);
    // A copy that differs in isActive alone: two rows are stored, but the badge must count one.
    ExpenseModel old = rent;
    old.isActive = false;
    AppDatabase::instance().receivables().insertExpense(old);
    // The rows were written straight to the database, so the workshop has to load them before the
    // counter and the badge can change.
    workshop().loadData();
    EXPECT_EQ(features->find<ExpenseOperations>()->activeExpenseCount(), 1);
    EXPECT_EQ(badgeOf("expenses"), QStringLiteral("1"));

    // The status is stored with blanks and in capitals, so the link must trim it and ignore case
    // to count as connected.
    whatsappLink->saveConnectionStatus(QStringLiteral(" OPEN "));
    EXPECT_TRUE(whatsappLink->isConnected());
    EXPECT_EQ(badgeOf("whatsapp"), QStringLiteral("On"));
}

// The header's alerts chip counts the spare parts running low, as the inventory gives it, and
// is read again after a change of the parts together with the stock alerts' badge; it counts
// nothing once the inventory leaves.
TEST_F(ShellLayout, TheAlertsChipFollowsTheInventoryAndLeavesWithIt)
{
    // The layout is detached before the inventory is composed and attached again afterwards, so
    // that it picks up the feature when it takes the workshop.
    layout.setWorkshop(nullptr);
    {
        AppPlatform platform;
        platform.bringsInOlderData = false;
        platform.readsBackendConfig = false;
        AppContext stock(workshop(), platform);
        InventoryModule inventoryModule;
        stock.beginPhase(AppContext::Phase::Providing);
        inventoryModule.provide(stock);
        stock.beginPhase(AppContext::Phase::Connecting);
        inventoryModule.connect(stock);
        stock.beginPhase(AppContext::Phase::Composed);
        // All three parts start above their minimum, 9 against 3 or 2, so the first count is 0 and
        // later changes come from the edits alone.
        AppDatabase::instance().database().execute(QStringLiteral(
            "INSERT INTO inventory_items (name, quantity, minQuantity, createdAt, updatedAt) VALUES "
            "('Screen', 9, 3, 1, 1), ('Battery', 9, 2, 1, 1), ('Cable', 9, 2, 1, 1)"));
        workshop().loadData();
        layout.setWorkshop(&workshop());
        EXPECT_EQ(layout.lists()->lowStockItemCount(), 0);
        EXPECT_EQ(badgeOf("lowStock"), QString());

        // Through the parts' own edits, which change their list alone.
        InventoryOperations& parts = *stock.find<InventoryOperations>();
        // Takes each part below its minimum, 1 against 3 and 1 against 2, while Cable stays at 9,
        // which makes the count 2. The item is a copy, so the loaded list changes through the save
        // and not through this edit; the 9 passed along is the quantity stored before it.
        for (const char* name : {"Screen", "Battery"}) {
            InventoryItemModel item = *std::find_if(workshop().lists().stock().inventoryItems().begin(), workshop().lists().stock().inventoryItems().end(),
                                                    [name](const InventoryItemModel& i) { return i.name == QLatin1String(name); });
            item.quantity = 1;
            ASSERT_TRUE(parts.spareParts().saveInventoryItem(item, 9)) << name;
        }
        EXPECT_EQ(layout.lists()->lowStockItemCount(), 2);
        EXPECT_EQ(badgeOf("lowStock"), QStringLiteral("2"));
        // The layout must let go before the scope ends, because the inventory's context is
        // destroyed there. Attached again below, it finds no inventory and counts 0.
        layout.setWorkshop(nullptr);
    }
    layout.setWorkshop(&workshop());
    EXPECT_EQ(layout.lists()->lowStockItemCount(), 0);
}

TEST_F(ShellLayout, MetricsFollowTheSelectedSection)
{
    const CustomerModel omar = records::customer(QStringLiteral("Omar"), QStringLiteral("07701234567"));
    AppDatabase::instance().tickets().replaceCustomers({omar});
    workshop().loadData();
    layout.setIndex(2);
    // Fatal, because the lines below index into the list and would otherwise run past the end of
    // an empty one.
    ASSERT_EQ(layout.metrics().size(), 4);
    EXPECT_EQ(layout.metrics().at(0).toMap().value("label").toString(), QStringLiteral("All customers"));
    EXPECT_EQ(layout.metrics().at(0).toMap().value("value").toString(), QStringLiteral("1"));
    layout.setIndex(4);
    EXPECT_EQ(layout.metrics().at(0).toMap().value("label").toString(), QStringLiteral("Inventory value"));
}

// The figures are left for their first read while the panel is hidden: a reload behind a
// pane still shows in them once the pane closes.
TEST_F(ShellLayout, MetricsShowAReloadMadeWhileAPaneHidThem)
{
    AppDatabase::instance().tickets().replaceCustomers({records::customer(QStringLiteral("Omar"), QStringLiteral("07701234567"))});
    workshop().loadData();
    layout.setIndex(2);
    ASSERT_EQ(layout.metrics().size(), 4);
    // This read matters to the test: it makes the layout work out its figures once, so a stale
    // result would show 1 again at the end instead of 2.
    EXPECT_EQ(layout.metrics().at(0).toMap().value("value").toString(), QStringLiteral("1"));

    layout.pane()->open(QStringLiteral("debts"));
    EXPECT_FALSE(layout.showsMetrics());
    AppDatabase::instance().tickets().replaceCustomers({records::customer(QStringLiteral("Omar"), QStringLiteral("07701234567")),
                                              records::customer(QStringLiteral("Sara"), QStringLiteral("07707654321"))});
    workshop().loadData();
    // Choosing the section that is already current closes the pane, which brings the metrics back
    // and leads to the fresh read.
    layout.selectIndex(2);
    ASSERT_TRUE(layout.showsMetrics());
    ASSERT_EQ(layout.metrics().size(), 4);
    EXPECT_EQ(layout.metrics().at(0).toMap().value("value").toString(), QStringLiteral("2"));
}

// A view that is not laid out yet reports a size of 0: the frame stays the window's, so the
// shell is not first built as the narrow deck and then swapped for the sidebar.
TEST_F(ShellLayout, AViewWithoutASizeKeepsTheFrame)
{
    layout.setWindowWidth(1500);
    layout.setWindowHeight(900);
    // Attached once the window is 1500 by 900, so the changes made by the real sizes are not
    // counted. Taken literally, a width of 0 would fall below 1220 and switch to the deck.
    QSignalSpy frame(layout.frame(), &DesktopShellFrame::frameChanged);
    layout.setWindowWidth(0);
    layout.setWindowHeight(0);
    EXPECT_EQ(frame.count(), 0);
    EXPECT_TRUE(layout.frame()->usesSidebar());
    EXPECT_EQ(layout.windowWidth(), 1500);
}

TEST_F(ShellLayout, CollapsedSidebarSurvivesTheDeck)
{
    layout.setWindowWidth(1500);
    // Flips the flag rather than setting it, and the width check shows that the sidebar was
    // expanded before. Collapsed at 1500 it is a base of 80 scaled by 1.05, so 84, well under 100.
    layout.setSidebarCollapsed(!layout.sidebarCollapsed());
    const double collapsed = layout.frame()->sidebarWidth();
    EXPECT_LT(collapsed, 100);
    // Below 1220 the deck replaces the sidebar. The collapsed flag has to outlast that, so the
    // same width returns at 1500, and expanding again gives the 286 of that band.
    layout.setWindowWidth(1100);
    EXPECT_FALSE(layout.frame()->usesSidebar());
    layout.setWindowWidth(1500);
    EXPECT_TRUE(layout.sidebarCollapsed());
    EXPECT_EQ(layout.frame()->sidebarWidth(), collapsed);
    layout.setSidebarCollapsed(!layout.sidebarCollapsed());
    EXPECT_EQ(layout.frame()->sidebarWidth(), 286);
}

TEST_F(ShellLayout, DateFollowsTheNumberAndDateStyle)
{
    workshop().saveSetting(Setting::numberDateFormatPreference, QStringLiteral("ar"));
    EXPECT_EQ(layout.dateText(), QStringLiteral("2026/03/14"));
    workshop().saveSetting(Setting::numberDateFormatPreference, QStringLiteral("en"));
    EXPECT_EQ(layout.dateText(), QStringLiteral("Mar 14, 2026"));
    // Advances the clock by 24 hours in milliseconds. The date keeps its old text until something
    // makes the layout work it out again, here the change of section below.
    clock.advance(86'400'000);
    EXPECT_EQ(layout.dateText(), QStringLiteral("Mar 14, 2026")) << "nothing watches midnight";
    layout.setIndex(3);
    EXPECT_EQ(layout.dateText(), QStringLiteral("Mar 15, 2026"));
}

TEST_F(ShellLayout, BlankWorkshopNameShowsTheProductName)
{
    // A name of blanks alone counts as no name, so the product name appears, in the app's
    // language. Once a real name is saved it is shown as it stands, with the language still set to
    // Arabic.
    workshop().saveSetting(Setting::workshopName, QStringLiteral("  "));
    EXPECT_EQ(layout.workshopDisplayName(), QStringLiteral("Korvanta Ruzo"));
    workshop().saveSetting(Setting::appLanguage, QStringLiteral("ar"));
    EXPECT_EQ(layout.workshopDisplayName(), QStringLiteral("كورفانتا rez"));
    workshop().saveSetting(Setting::workshopName, QStringLiteral("Bright Fix"));
    EXPECT_EQ(layout.workshopDisplayName(), QStringLiteral("Bright Fix"));
}

} // namespace
