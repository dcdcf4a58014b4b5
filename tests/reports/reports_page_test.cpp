/*
 * Runs the report figures against a real workshop database, first through the C++ objects and then
 * through the loaded QML page. A test writes rows straight to the database and calls loadData();
 * the figures recompute and announce it, and the page state and the items on screen follow without
 * being told to refresh. One ReportsFigures object, published as the QML instance, feeds both
 * layers, so it has to exist before the page loads and outlive it. The page tests repeat for
 * several languages and themes.
 */
#include "app/qml_plugins.h"

#include "data/app_database.h"
#include "data/row_writes.h"
#include "data/schema.h"
#include "reports/reports_figures.h"
#include "reports/reports_page_state.h"
#include "support/looks.h"
#include "support/page_host.h"
#include "support/page_look.h"
#include "support/qml_loader.h"
#include "support/workshop_fixture.h"

#include <gtest/gtest.h>

#include <memory>

#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtQuickControls2/QQuickStyle>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

namespace {

class ReportsFixture : public WorkshopFixture
{
protected:
    void SetUp() override
    {
        WorkshopFixture::SetUp();
        workshop().saveSetting(Setting::appLanguage, QStringLiteral("en"));
        workshop().loadData();
        // As the reports module makes and publishes them.
        m_figures = std::make_unique<ReportsFigures>(workshop());
        // QML gets a bare pointer while m_figures keeps ownership, so this has to be undone before
        // the object is destroyed.
        ReportsFigures::setQmlInstance(m_figures.get());
    }
    // Runs in the reverse order of SetUp(): the pointer is withdrawn first, then the figures go,
    // and last the workshop they were built on.
    void TearDown() override
    {
        ReportsFigures::setQmlInstance(nullptr);
        m_figures.reset();
        WorkshopFixture::TearDown();
    }
    ReportsFigures& figures() { return *m_figures; }
    SqlConnection& db() { return AppDatabase::instance().database(); }
    // A cashier sale of `profit`, paid in full, made now.
    void addRetailSale(double total, double profit)
    {
        RetailSaleModel s;
        s.receiptNo = QStringLiteral("R%1").arg(++m_receipts);
        s.itemsCount = 1;
        s.subtotal = total;
        s.total = total;
        s.paidAmount = total;
        s.profit = profit;
        s.costTotal = total - profit;
        s.createdAt = clock.nowMs();
        // Changes the database only. Callers must run workshop().loadData() before the figures can
        // show the sale.
        insertRow(db(), Schema::table(u"retail_sales"), withoutId(s.toMap()));
    }
    int m_receipts = 0;
    std::unique_ptr<ReportsFigures> m_figures;
};

TEST_F(ReportsFixture, FiguresFollowAReloadAndANewDayWithoutARefresh)
{
    ReportsFigures& figures = this->figures();
    EXPECT_EQ(&figures, ReportsFigures::qmlInstance());
    EXPECT_EQ(figures.profits().todayProfit, 0.0);
    QSignalSpy changed(&figures, &ReportsFigures::figuresChanged);
    addRetailSale(30, 12.5);
    workshop().loadData();
    // One reload must announce itself exactly once; a second signal would make every reader
    // recompute for nothing.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(figures.profits().todayProfit, 12.5);
    EXPECT_EQ(figures.profits().monthProfit, 12.5);
    EXPECT_EQ(figures.desktop().todayRetailRevenue, 30.0);
    // The next day, today's profit starts again from nothing; the month keeps it.
    clock.set(QDateTime(QDate(2026, 3, 15), QTime(0, 0, 1)));
    // The clock and the timers move separately. The clock is set past midnight first, so that
    // whatever the timers trigger already reads the new date. How many signals this causes is left
    // open, hence the "at least" below.
    timers.advance(24 * 3'600'000LL);
    EXPECT_GE(changed.count(), 2);
    EXPECT_EQ(figures.profits().todayProfit, 0.0);
    EXPECT_EQ(figures.profits().monthProfit, 12.5);
}

TEST_F(ReportsFixture, DebtFiguresAreUnavailableUntilTheReceivablesProvideThem)
{
    ReportsPageState page;
    page.setOperations(&figures());
    // Reads the header afresh on each call, so the later checks see the provider's figures without
    // the page being set up again.
    const auto headerFact = [&page](int i) { return page.header().value(QStringLiteral("facts")).toList().at(i).toMap(); };
    EXPECT_EQ(headerFact(2).value(QStringLiteral("value")).toString(), QStringLiteral("—"));
    EXPECT_EQ(headerFact(4).value(QStringLiteral("value")).toString(), QStringLiteral("—"));
    ReportReceivables r;
    r.debtEntries.push_back({ReportDebtSource::External, QStringLiteral("Supplier A"), {}, {}, clock.nowMs(), 40.0});
    r.debtEntries.push_back({ReportDebtSource::Device, QStringLiteral("Sara"), {}, QStringLiteral("12345678"), clock.nowMs(), 25.0});
    r.totalInstallmentRemainingAmount = 100;
    // The lambda holds its own copy of r, so changing r after this line would not reach the
    // figures.
    figures().setReceivablesProvider([r] { return std::optional<ReportReceivables>(r); });
    EXPECT_EQ(headerFact(2).value(QStringLiteral("value")).toString(), workshop().regional()->formatMoney(65));
    EXPECT_EQ(page.tabs().at(2).toMap().value(QStringLiteral("badge")).toString(), QStringLiteral("2"));
    // Pending collection counts the ticket balance once: the external debt and the plans are
    // added to the tickets' own balances, the ledger's total is not.
    const QVariantList finance = page.sectionAt(1)->rows();
    const QVariantList tiles = finance.at(0).toMap()["panels"].toList().at(0).toMap()["blocks"].toList().at(0).toMap()["tiles"].toList();
    // 40 external + 100 in instalments. The device debt of 25 is left out because it belongs to a
    // ticket; adding the ledger's full 65 would give 165.
    EXPECT_EQ(tiles.at(5).toMap()["value"].toString(), workshop().regional()->formatMoney(140));
}

QByteArray host()
{
    return mirroredHost("", R"(
    Loader {
        anchors.fill: parent
        source: "qrc:/Korvanta/Reports/ReportsPage.qml"
    }
)");
}

class ReportsPage : public ReportsFixture, public ::testing::WithParamInterface<Look>
{
protected:
    void SetUp() override
    {
        // Qt Quick Controls fixes its style when the first controls are loaded, so this comes
        // before any QML.
        useBasicStyle();
        ReportsFixture::SetUp();
        showInLook(workshop(), GetParam());
        addRetailSale(40, 15);
        workshop().loadData();
        loader = std::make_unique<QmlLoader>();
        loader->loadText(host(), {}, 1300, 900);
        loader->settle();
    }
    void TearDown() override
    {
        // The page reads the figures and the workshop, so it must be gone before the base class
        // destroys them.
        loader.reset();
        ReportsFixture::TearDown();
    }
    // Null when the page failed to load. selected() uses the result unchecked, so each test
    // asserts state() first.
    QObject* state()
    {
        QQuickItem* page = find(QStringLiteral("reportsPage"));
        return page ? page->findChild<QObject*>(QStringLiteral("reportsState")) : nullptr;
    }
    int selected() { return state()->property("selectedTab").toInt(); }
    QQuickItem* find(const QString& name) { return loader->find(name); }
    std::unique_ptr<QmlLoader> loader;
};

TEST_P(ReportsPage, TabsChangeByMouseAndKeyboard)
{
    ASSERT_TRUE(state());
    // The page reads the one copy of the figures the shell's tiles and the home read too.
    EXPECT_EQ(state()->property("operations").value<ReportsFigures*>(), &figures());
    EXPECT_EQ(selected(), 0);
    QQuickItem* profit = find(QStringLiteral("reportsMonthProfit"));
    ASSERT_TRUE(profit);
    EXPECT_EQ(profit->property("text").toString(), workshop().regional()->formatMoney(15));

    QQuickItem* finance = find(QStringLiteral("reportsTab1"));
    ASSERT_TRUE(finance);
    QTest::mouseClick(loader->window(), Qt::LeftButton, {},
                      finance->mapToScene(QPointF(finance->width() / 2, finance->height() / 2)).toPoint());
    loader->settle();
    EXPECT_EQ(selected(), 1);

    QQuickItem* repairs = find(QStringLiteral("reportsTab3"));
    ASSERT_TRUE(repairs);
    repairs->forceActiveFocus();
    QTest::keyClick(loader->window(), Qt::Key_Space);
    loader->settle();
    EXPECT_EQ(selected(), 3);
    // Focus stays on the fourth tab after Space, so Tab moves to the next one and Return selects
    // it.
    QTest::keyClick(loader->window(), Qt::Key_Tab);
    QTest::keyClick(loader->window(), Qt::Key_Return);
    loader->settle();
    EXPECT_EQ(selected(), 4);

    // A new sale shows at once, with no refresh.
    addRetailSale(10, 5);
    workshop().loadData();
    loader->settle();
    // The item found before the tab changes is used again here, so the month's profit must stay
    // alive whichever tab is open. 15 + 5 = 20.
    EXPECT_EQ(profit->property("text").toString(), workshop().regional()->formatMoney(20));
}

// A profit's dark green and the teal are deep tones: on the dark theme their figures are
// lifted until they read on a dark card; the light theme shows the tones as they are.
TEST_P(ReportsPage, FiguresKeepTheirToneAndReadOnTheCard)
{
    ASSERT_TRUE(state());
    ASSERT_TRUE(QMetaObject::invokeMethod(state(), "selectTab", Q_ARG(int, 1)));
    loader->settle();
    const QList<QQuickItem*> values = loader->findAll(QStringLiteral("tileValue"));
    ASSERT_FALSE(values.isEmpty());
    const bool dark = QByteArray(GetParam().theme) == "dark";
    bool profitShown = false;
    for (QQuickItem* value : values) {
        const QColor c = value->property("color").value<QColor>();
        if (dark) {
            // The dark green 0x047857 has a lightness of about 0.24, so it would fail here unless
            // the page lifted it.
            EXPECT_GE(c.lightnessF(), 0.45) << value->property("text").toString().toStdString();
        } else {
            // One matching tile is enough, since the others carry tones of their own. The mask
            // drops the alpha byte before comparing.
            profitShown = profitShown || (c.rgb() & 0xFFFFFF) == 0x047857u;
        }
    }
    if (!dark) {
        EXPECT_TRUE(profitShown);
    }
}

// Both themes are needed, because each takes a different branch of the tone test. Arabic and
// Kurdish also lay the page out from right to left.
INSTANTIATE_TEST_SUITE_P(Looks, ReportsPage,
                         ::testing::Values(Look{"ar", "light"}, Look{"en", "dark"}, Look{"ckb", "light"}),
                         [](const auto& info) {
                             return std::string(info.param.language) + "_" + info.param.theme;
                         });

} // namespace
