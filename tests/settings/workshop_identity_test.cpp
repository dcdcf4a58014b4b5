/*
 * Checks how the workshop's details are edited on the settings page and how its logo file is
 * imported, replaced and removed. Edits to the name and slug reach the live settings at once,
 * while the store follows after 500 ms of quiet, on the save button or when the page is destroyed.
 * The tests move the time themselves and compare live settings, stored values, snacks and changes
 * of the data version. A logo is copied into a managed folder and its path saved; replacing or
 * clearing it deletes the old file only if it lies in that folder.
 */
#include "settings/settings_page_state.h"
#include "settings_fixture.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QImage>

namespace {

class WorkshopIdentity : public SettingsFixture
{
protected:
    // The identity is saved first, so that syncWorkshopFields() fills the page with known values.
    // Snacks from this preparation are cleared, because several tests expect none at all.
    void SetUp() override
    {
        SettingsFixture::SetUp();
        workshop().saveSetting(Setting::appLanguage, QStringLiteral("en"));
        workshop().saveWorkshopIdentity(QStringLiteral("Old Shop"), QStringLiteral("0770"), QString(),
                                        QStringLiteral("old-shop"), false);
        page = std::make_unique<SettingsPageState>();
        page->setOperations(settings.get());
        page->syncWorkshopFields();
        snacks->clear();
    }
    void TearDown() override
    {
        // Destroying the page can still save a pending edit, so it has to happen while the
        // operations and the store exist.
        page.reset();
        SettingsFixture::TearDown();
    }
    // Reads the store and not the live settings, which makes the gap between showing an edit and
    // saving it visible.
    QString stored(const char* key) { return storedSettings().value(QString::fromLatin1(key)); }
    // Time passes for the clock and the timers alike, so each save stamps a new data version.
    void wait(qint64 ms)
    {
        // The clock moves before the timers, so a save fired by a timer already sees the later
        // time.
        clock.advance(ms);
        timers.advance(ms);
    }

    std::unique_ptr<SettingsPageState> page;
};

// The second edit, at 300 ms, starts the wait again. At 799 ms the first edit's own 500 ms are
// long over and the store still has the old name; at 800 ms one save writes the final text, and
// the data version changes once.
TEST_F(WorkshopIdentity, BurstOfEditsShowsAtOnceAndSavesOnce)
{
    QSignalSpy versions(&workshop().settings().cloud(), &CloudSettingsGroup::localDataVersionMsChanged);
    page->setName(QStringLiteral("N"));
    wait(300);
    page->setName(QStringLiteral("  New Shop  "));
    EXPECT_EQ(workshop().settings().identity().workshopName(), QStringLiteral("  New Shop  ")) << "shown as typed at once";
    EXPECT_EQ(stored("workshopName"), QStringLiteral("Old Shop"));
    wait(499);
    EXPECT_EQ(stored("workshopName"), QStringLiteral("Old Shop"));
    wait(1);
    EXPECT_EQ(stored("workshopName"), QStringLiteral("  New Shop  ")) << "kept with its spaces";
    EXPECT_EQ(versions.count(), 1);
    EXPECT_FALSE(page->isDirty());
    EXPECT_TRUE(snacks->isEmpty()) << "the debounced save says nothing";
}

// A moved cursor marks the page dirty and starts the same 500 ms wait, though no text has changed.
TEST_F(WorkshopIdentity, OnlyMovingTheCursorSchedulesASave)
{
    page->noteCursorMoved();
    EXPECT_TRUE(page->isDirty());
    QSignalSpy versions(&workshop().settings().cloud(), &CloudSettingsGroup::localDataVersionMsChanged);
    wait(500);
    EXPECT_EQ(versions.count(), 1);
    EXPECT_FALSE(page->isDirty());
}

// The page goes 100 ms after the edit, well before the timer is due, and saves on its way out. The
// phone is stored trimmed, unlike the name.
TEST_F(WorkshopIdentity, ClosingSoonAfterTypingSavesWithoutAMessage)
{
    page->setPhone(QStringLiteral(" 0750 111 "));
    wait(100);
    page.reset();
    EXPECT_EQ(stored("workshopPhone"), QStringLiteral("0750 111"));
    EXPECT_TRUE(snacks->isEmpty());
    // Time runs on past the old deadline to show that no timer still calls into the destroyed
    // page.
    wait(1000);
}

TEST_F(WorkshopIdentity, SaveButtonCancelsTheTimerAndConfirms)
{
    page->setAddress(QStringLiteral("Main street"));
    page->saveWorkshopInfo();
    EXPECT_EQ(stored("workshopAddress"), QStringLiteral("Main street"));
    EXPECT_EQ(lastSnackMessage(), QStringLiteral("Workshop info saved"));
    // The spy starts after the button's save, so it counts only a save that the cancelled timer
    // would have made.
    QSignalSpy versions(&workshop().settings().cloud(), &CloudSettingsGroup::localDataVersionMsChanged);
    wait(1000);
    EXPECT_EQ(versions.count(), 0) << "no second save after the button's";
}

// Capitals become small letters, and the space and the underscore become hyphens. The refill
// compares the normalised field with the stored slug and, as they match, leaves the user's
// spelling alone.
TEST_F(WorkshopIdentity, TypedSlugShowsNormalisedAndStaysAsTyped)
{
    page->setStoreSlug(QStringLiteral("My Shop_1"));
    EXPECT_EQ(workshop().settings().onlineStore().workshopStoreSlug(), QStringLiteral("my-shop-1"));
    wait(500);
    EXPECT_EQ(stored("workshopStoreSlug"), QStringLiteral("my-shop-1"));
    page->syncWorkshopFields();
    EXPECT_EQ(page->storeSlug(), QStringLiteral("My Shop_1")) << "it normalises to the stored slug";
}

// The field may stay empty while the user types, though settings and store already hold the
// default name. Only the refill puts that default into the field.
TEST_F(WorkshopIdentity, EmptiedNameShowsTheDefaultAndRefillsWithIt)
{
    page->setName(QString());
    EXPECT_EQ(workshop().settings().identity().workshopName(), workshop().defaultWorkshopName());
    EXPECT_TRUE(page->name().isEmpty());
    wait(500);
    EXPECT_EQ(stored("workshopName"), workshop().defaultWorkshopName());
    page->syncWorkshopFields();
    EXPECT_EQ(page->name(), workshop().defaultWorkshopName());
}

// Here the identity changes behind the page's back. Taking over the new values must not mark the
// page dirty, as they came from the settings and need no save.
TEST_F(WorkshopIdentity, RefillIsNoEdit)
{
    workshop().saveWorkshopIdentity(QStringLiteral("Elsewhere"), QString(), QString(), QString(), false);
    page->syncWorkshopFields();
    EXPECT_EQ(page->name(), QStringLiteral("Elsewhere"));
    EXPECT_FALSE(page->isDirty());
}

// --- the logo -------------------------------------------------------------------------------

class WorkshopLogo : public SettingsFixture
{
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        workshop().saveSetting(Setting::appLanguage, QStringLiteral("en"));
        // Neither QImage::save nor QFile creates missing folders, so the folder for the picked
        // files is made first.
        QDir().mkpath(path(QStringLiteral("picked")));
    }
    QString picture(const char* name)
    {
        const QString file = path(QStringLiteral("picked/") + QString::fromLatin1(name));
        QImage image(8, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        // The format is named outright, so the content is PNG whatever the extension says, as with
        // same.jpg below.
        image.save(file, "PNG");
        return file;
    }
    QString textFile(const char* name)
    {
        const QString file = path(QStringLiteral("picked/") + QString::fromLatin1(name));
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write("not a picture");
        return file;
    }
    QString stored() { return storedSettings().value(QStringLiteral("workshopLogoPath")); }
    static QByteArray bytes(const QString& file)
    {
        QFile in(file);
        in.open(QIODevice::ReadOnly);
        return in.readAll();
    }
};

// Equal bytes show that the picture is copied and not encoded anew. Only the name changes: it gets
// the logo_ prefix, and .PNG becomes .png.
TEST_F(WorkshopLogo, PictureIsCopiedByteForByteIntoTheManagedFolder)
{
    const QString picked = picture("shop.PNG");
    ASSERT_TRUE(logo->updateWorkshopLogo(picked));
    const QString copy = workshop().settings().identity().workshopLogoPath();
    EXPECT_EQ(stored(), copy);
    EXPECT_EQ(QFileInfo(copy).absolutePath(), QDir(documents()).filePath(QStringLiteral("workshop_logo")));
    EXPECT_TRUE(QFileInfo(copy).fileName().startsWith(QStringLiteral("logo_")));
    EXPECT_TRUE(copy.endsWith(QStringLiteral(".png")));
    EXPECT_EQ(bytes(copy), bytes(picked));
    EXPECT_EQ(lastSnackMessage(), QStringLiteral("Workshop logo updated"));
    EXPECT_TRUE(logo->isManagedWorkshopLogoPath(copy));
}

// The text file carries a .png name, so the extension alone is not enough. After all three
// failures the managed folder holds no leftover copy.
TEST_F(WorkshopLogo, FileThatIsNoPictureChangesNothing)
{
    const QString before = stored();
    EXPECT_FALSE(logo->updateWorkshopLogo(textFile("notes.png")));
    EXPECT_FALSE(logo->updateWorkshopLogo(path(QStringLiteral("picked/missing.png"))));
    EXPECT_FALSE(logo->updateWorkshopLogo(QStringLiteral("   ")));
    EXPECT_EQ(lastSnackMessage(), QStringLiteral("Failed to import logo"));
    EXPECT_EQ(stored(), before);
    EXPECT_TRUE(workshop().settings().identity().workshopLogoPath().isEmpty());
    EXPECT_TRUE(QDir(QDir(documents()).filePath(QStringLiteral("workshop_logo"))).isEmpty());
}

TEST_F(WorkshopLogo, PickingTheSameFileTwiceReplacesTheFirstCopy)
{
    int next = 1;
    // The counter gives each import a different number, so the second copy cannot take the first
    // one's name. The old copy is deleted only because it is managed; the picked file stays.
    logo->setRandomSource([&next] { return next++; });
    const QString picked = picture("same.jpg");
    ASSERT_TRUE(logo->updateWorkshopLogo(picked));
    const QString first = workshop().settings().identity().workshopLogoPath();
    ASSERT_TRUE(logo->updateWorkshopLogo(picked));
    const QString second = workshop().settings().identity().workshopLogoPath();
    EXPECT_NE(first, second);
    EXPECT_FALSE(QFileInfo::exists(first));
    EXPECT_TRUE(QFileInfo::exists(second));
    EXPECT_TRUE(QFileInfo::exists(picked));
}

// A restored or synced path may name a folder of the same name anywhere: only this
// installation's own folder is ever cleaned.
TEST_F(WorkshopLogo, LogoInAnotherFolderOfTheSameNameStaysOnDisk)
{
    const QString foreignFolder = path(QStringLiteral("elsewhere/workshop_logo"));
    QDir().mkpath(foreignFolder);
    const QString foreign = QDir(foreignFolder).filePath(QStringLiteral("mine.png"));
    QFile::copy(picture("mine.png"), foreign);
    // The path is written straight into the setting, as if it had come from elsewhere, with no
    // import and no copy.
    workshop().saveSetting(Setting::workshopLogoPath, foreign);
    EXPECT_FALSE(logo->isManagedWorkshopLogoPath(foreign));

    ASSERT_TRUE(logo->updateWorkshopLogo(picture("new.png")));
    EXPECT_TRUE(QFileInfo::exists(foreign)) << "a replacement leaves it";
    // The import above replaced the setting, so the foreign path is put back before removal is
    // tried.
    workshop().saveSetting(Setting::workshopLogoPath, foreign);
    logo->clearWorkshopLogo();
    EXPECT_TRUE(QFileInfo::exists(foreign)) << "a removal leaves it";
    EXPECT_TRUE(workshop().settings().identity().workshopLogoPath().isEmpty());
    EXPECT_EQ(stored(), QString());
}

TEST_F(WorkshopLogo, ClearingDeletesTheManagedCopyAndWithoutALogoDoesNothing)
{
    ASSERT_TRUE(logo->updateWorkshopLogo(picture("a.png")));
    const QString copy = workshop().settings().identity().workshopLogoPath();
    logo->clearWorkshopLogo();
    EXPECT_FALSE(QFileInfo::exists(copy));
    EXPECT_EQ(lastSnackMessage(), QStringLiteral("Workshop logo removed"));

    snacks->clear();
    QSignalSpy versions(&workshop().settings().cloud(), &CloudSettingsGroup::localDataVersionMsChanged);
    // With no logo set, clearing returns early: no snack, and no new data version that would pass
    // for a change.
    logo->clearWorkshopLogo();
    EXPECT_TRUE(snacks->isEmpty());
    EXPECT_EQ(versions.count(), 0);
}

// Import and removal each raise logoChanged once, which makes two.
TEST_F(WorkshopLogo, ChangesRepublishTheStoreProfile)
{
    int pushes = 0;
    const Subscription joined = logo->events().logoChanged.subscribe(QStringLiteral("countPushes"), [&pushes] { ++pushes; });
    ASSERT_TRUE(logo->updateWorkshopLogo(picture("p.png")));
    logo->clearWorkshopLogo();
    EXPECT_EQ(pushes, 2);
}

} // namespace
