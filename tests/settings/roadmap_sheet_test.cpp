// The roadmap sheet as QML over the stand-in's roadmap: what it shows of the roadmap just read,
// its focus and its keyboard.
#include "settings/roadmap_operations.h"
#include "support/looks.h"
#include "support/page_host.h"
#include "support/page_look.h"
#include "support/qml_loader.h"
#include "support/required_part.h"
#include "support/standin_backend.h"
#include "support/workshop_fixture.h"

#include <gtest/gtest.h>

#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

#include <memory>

namespace {

// WithParamInterface is used because WorkshopFixture is already a test class; TestWithParam would
// bring in a second ::testing::Test base.
class RoadmapSheet : public WorkshopFixture, public ::testing::WithParamInterface<Look>
{
protected:
    void SetUp() override
    {
        useBasicStyle();
        WorkshopFixture::SetUp();
        KORVANTA_RESET_STANDIN(standin);
        showInLook(workshop(), GetParam());
        workshop().plain().trackingApiUrl = standin->baseAddress();
        roadmap = std::make_unique<RoadmapOperations>(workshop());
        RoadmapOperations::setQmlInstance(roadmap.get());
        loader = std::make_unique<QmlLoader>();
        loader->engine().addImportPath(QStringLiteral("qrc:/"));
    }
    // Undoes SetUp backwards. The loaded QML goes before the object it uses, the registered
    // pointer is cleared before that object is freed, and the workshop goes last because the
    // operations were built on it.
    void TearDown() override
    {
        loader.reset();
        RoadmapOperations::setQmlInstance(nullptr);
        roadmap.reset();
        WorkshopFixture::TearDown();
    }
    QQuickItem* find(const char* name) const { return loader->find(QString::fromLatin1(name)); }
    void press(int key) { QTest::keyClick(loader->window(), Qt::Key(key)); }

    StandinBackend* standin = nullptr;
    std::unique_ptr<RoadmapOperations> roadmap;
    std::unique_ptr<QmlLoader> loader;
};

TEST_P(RoadmapSheet, ShowsTheRoadmapReadAndClosesByEsc)
{
    // The host is loaded before the sheet is asked for, so something is there to receive the
    // request.
    loader->loadText(stackHost("qrc:/Korvanta/Settings/RoadmapSheetHost.qml"));
    ASSERT_TRUE(waitForReply(roadmap->openRoadmapSheet()));
    loader->settle();
    QQuickItem* close = find("roadmapCloseButton");
    ASSERT_TRUE(close);
    EXPECT_TRUE(close->hasActiveFocus());
    // The stand-in's roadmap: two lines and 30 before them, two groups.
    EXPECT_EQ(find("countText")->property("text").toString(), u"32 features completed so far");
    EXPECT_EQ(loader->findAll(QStringLiteral("latestLine")).size(), 2);
    EXPECT_EQ(loader->findAll(QStringLiteral("workItemCard")).size(), 2);
    EXPECT_FALSE(find("noGroupsText")->isVisible());
    EXPECT_TRUE(find("versionText")->property("text").toString().contains(u'v'));
    press(Qt::Key_Escape);
    loader->settle();
    // Esc must also reach the operations: if they still held the sheet as open, the next
    // openRoadmapSheet() would be refused.
    EXPECT_FALSE(roadmap->isRoadmapSheetOpen());
    loader->expectNoWarnings();
}

// The test compares the count with an English sentence, so a look in another language would need
// its own expected text.
INSTANTIATE_TEST_SUITE_P(English, RoadmapSheet, ::testing::Values(Look{"en", "light"}), LookName());

} // namespace
