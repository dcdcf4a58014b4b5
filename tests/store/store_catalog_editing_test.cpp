// Editing the store catalog over a real store file: what a save decides (id, sort order,
// times, order of the list), the checks and their messages, the ninth banner refused, deletes
// (a category's products stay), a refused write that leaves lists and settings as they were,
// the colours, the sheets' stock-link fill rules, the tabs' contents, the order totals and the
// phone link, and a picture published and fetched back from the stand-in's store page.
#include "store_fixture.h"

#include "store/rules/store_images.h"
#include "store/store_catalog_operations.h"
#include "store/store_image_provider.h"
#include "store/store_sheet_states.h"
#include "support/named_case.h"
#include "support/refused_write.h"
#include "data/sql_connection.h"

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtGui/QImageWriter>
#include <QtTest/QSignalSpy>

namespace {

// The time SetUp puts on the fixture's clock. A stored createdAt or updatedAt equal to it was
// stamped by the save; small values such as 1, 5 or 42 came in with the record.
constexpr qint64 kEditingNow = 1766000000000;

class StoreCatalogEditing : public StoreFixture
{
protected:
    // The base goes first because the catalog is built over the workshop and the store it
    // provides. The clock is set last, so whatever a test saves is stamped kEditingNow.
    void SetUp() override
    {
        StoreFixture::SetUp();
        // A fatal failure or a skip in the base only returns from the base's own SetUp, so it has
        // to be checked here before *store is dereferenced.
        if (HasFatalFailure() || IsSkipped())
            return;
        catalog = std::make_unique<OnlineStoreCatalogOperations>(workshop(), *store, &opener);
        clock.set(kEditingNow);
    }
    void TearDown() override
    {
        // The catalog was built over *store and workshop(), so it goes before the base takes its
        // turn. TearDown also runs after a SetUp that returned early; the pointer is then null and
        // reset does nothing.
        catalog.reset();
        StoreFixture::TearDown();
    }

    // Decodes the list from the controller's settings on each call and returns it by value, so a
    // test sees what the settings hold now. A list taken before a write stays as it was and can be
    // compared with one taken after.
    std::vector<OnlineStoreCategoryModel> categories() const
    {
        return onlineStoreRecords<OnlineStoreCategoryModel>(controller->settings().onlineStore().onlineStoreCategories());
    }
    std::vector<OnlineStoreProductModel> products() const
    {
        return onlineStoreRecords<OnlineStoreProductModel>(controller->settings().onlineStore().onlineStoreProducts());
    }
    std::vector<OnlineStoreBannerModel> banners() const
    {
        return onlineStoreRecords<OnlineStoreBannerModel>(controller->settings().onlineStore().onlineStoreBanners());
    }
    // Builds a complete record, with `created` used for both times. The default of 1 can't be
    // mistaken for a stamp made by the save, which would be kEditingNow.
    static OnlineStoreCategoryModel category(const char* id, const char* name, qint64 order, qint64 created = 1)
    {
        OnlineStoreCategoryModel c;
        c.id = QString::fromLatin1(id);
        c.name = QString::fromUtf8(name);
        c.sortOrder = order;
        c.createdAt = c.updatedAt = created;
        return c;
    }
    // Writes the list straight through the setting, past the catalog's checks, sorting and
    // stamping, so a test starts from exactly these records. A failed ASSERT here ends only this
    // helper; the calling test is marked failed but runs on.
    void putCategories(const std::vector<OnlineStoreCategoryModel>& list)
    {
        ASSERT_TRUE(workshop().saveSetting(Setting::onlineStoreCategories, onlineStoreVariants(list)));
    }
    // A picture file of `size` in the temporary folder.
    QString picture(const QString& name, QSize size)
    {
        // A plain fill is enough, since the tests look at whether a picture can be read and at its
        // size, not at its content.
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(15, 118, 110));
        const QString file = path(name);
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which doesn't compile
        // in a function that returns a QString.
        EXPECT_TRUE(image.save(file, "PNG"));
        return file;
    }
    // Names in the order the settings list them, with no sorting here, so a comparison checks the
    // place each save chose.
    QStringList names() const
    {
        QStringList list;
        for (const auto& c : categories())
            list << c.name;
        return list;
    }

    std::unique_ptr<OnlineStoreCatalogOperations> catalog;
};

// --- saves ------------------------------------------------------------------------------------

struct CategorySaveCase : NamedCase
{
    // Blank after trimming means a new category, which gets an id of its own; otherwise the save
    // replaces the record with that id.
    QString id;
    QString categoryName;
    // 0 leaves the choice to the save: one after the highest for a new category, the stored order
    // for an existing one. Another number is kept.
    qint64 sortOrder;
    // 0 on a new record is replaced by the clock's time; a time that is set, such as 5, is kept.
    qint64 createdAt;
    qint64 wantSortOrder;
    qint64 wantCreatedAt;
    // The whole list after the save, so a record added twice or dropped fails the case as well as
    // one in the wrong place.
    QStringList wantOrder;
};

class StoreCategorySave : public StoreCatalogEditing, public ::testing::WithParamInterface<CategorySaveCase>
{
};

TEST_P(StoreCategorySave, DecidesSortOrderTimesAndPlace)
{
    // Each case saves one record over the same three categories, then checks the notice, the order
    // of the list, the record's own fields and lastly the number of records in the stored setting.
    const CategorySaveCase& c = GetParam();
    putCategories({category("cat-a", "Screens", 1), category("cat-b", "batteries", 2), category("cat-c", "Cases", 3)});
    OnlineStoreCategoryModel record;
    record.id = c.id;
    record.name = c.categoryName;
    record.sortOrder = c.sortOrder;
    record.createdAt = c.createdAt;
    ASSERT_TRUE(catalog->saveOnlineStoreCategory(record));
    EXPECT_EQ(lastSnack(), QStringLiteral("Store category saved"));
    EXPECT_EQ(names(), c.wantOrder);
    const std::vector<OnlineStoreCategoryModel> list = categories();
    // Looked up by the trimmed name, because the id of a new category isn't known before the save.
    // The name is unique in each expected list, so the first match is the saved record.
    const auto found = std::find_if(list.begin(), list.end(), [&](const auto& x) { return x.name == c.categoryName.trimmed(); });
    ASSERT_NE(found, list.end());
    EXPECT_EQ(found->sortOrder, c.wantSortOrder);
    EXPECT_EQ(found->createdAt, c.wantCreatedAt);
    EXPECT_EQ(found->updatedAt, kEditingNow);
    // A generated id is "cat-" and 12 more characters, 16 in all. A given id is kept once trimmed,
    // so " cat-a " finds and replaces "cat-a" and adds no fourth record.
    if (c.id.trimmed().isEmpty())
        EXPECT_TRUE(found->id.startsWith(QStringLiteral("cat-")) && found->id.size() == 16) << found->id.toStdString();
    else
        EXPECT_EQ(found->id, c.id.trimmed());
    // What shows is what is stored.
    EXPECT_EQ(decodeOnlineStoreCategoriesSetting(storedSettings().value(QStringLiteral("onlineStoreCategoriesJson"))).size(),
              qsizetype(list.size()));
}

// With orders 1, 2 and 3 taken, the new Chargers gets 4 and goes last. Screens saved with 0 keeps
// its 1. Adapters asks for 2, ties with batteries and comes before it by name, between Screens and
// Cases. Screens moved to 9 goes behind Cases at 3.
INSTANTIATE_TEST_SUITE_P(
    Saves, StoreCategorySave,
    ::testing::Values(
        CategorySaveCase{{"NewGoesLastWithNextOrder"}, QString(), QStringLiteral("  Chargers "), 0, 0, 4, kEditingNow,
                         {QStringLiteral("Screens"), QStringLiteral("batteries"), QStringLiteral("Cases"), QStringLiteral("Chargers")}},
        CategorySaveCase{{"ExistingWithoutOrderKeepsItsOwn"}, QStringLiteral(" cat-a "), QStringLiteral("Screens"), 0, 1, 1, 1,
                         {QStringLiteral("Screens"), QStringLiteral("batteries"), QStringLiteral("Cases")}},
        CategorySaveCase{{"SameOrderSortsByNameWhateverTheCase"}, QString(), QStringLiteral("Adapters"), 2, 5, 2, 5,
                         {QStringLiteral("Screens"), QStringLiteral("Adapters"), QStringLiteral("batteries"), QStringLiteral("Cases")}},
        CategorySaveCase{{"MovedByItsOwnOrder"}, QStringLiteral("cat-a"), QStringLiteral("Screens"), 9, 1, 9, 1,
                         {QStringLiteral("batteries"), QStringLiteral("Cases"), QStringLiteral("Screens")}}),
    CaseName());

TEST_F(StoreCatalogEditing, ChecksRefuseWithTheirMessageAndWriteNothing)
{
    // A real stock product, so that the link made below from its id plus 100 fails because that id
    // is unknown and not because the stock is empty.
    const qint64 retail = addRetail(QStringLiteral("USB-C cable"), 5, 20);
    // Taken after the stock product is added, so the comparison at the end covers only the refused
    // saves.
    const QString before = storedDataVersion();
    OnlineStoreCategoryModel blank;
    blank.name = QStringLiteral("   ");
    EXPECT_FALSE(catalog->saveOnlineStoreCategory(blank));
    EXPECT_EQ(lastSnack(), QStringLiteral("Category name is required"));
    EXPECT_EQ(lastSnackTitle(), QStringLiteral("Error"));

    OnlineStoreProductModel unlinked;
    unlinked.name = QStringLiteral("Cable");
    // The name is filled in, which leaves the link to a stock product that doesn't exist as the
    // reason for the refusal.
    unlinked.linkedRetailProductId = retail + 100;
    EXPECT_FALSE(catalog->saveOnlineStoreProduct(unlinked));
    EXPECT_EQ(lastSnack(), QStringLiteral("Choose a stock product first"));

    OnlineStoreBannerModel noImage;
    // Spaces alone count as no image, just as they count as no name for the category above.
    noImage.imageDataUri = QStringLiteral("  ");
    EXPECT_FALSE(catalog->saveOnlineStoreBanner(noImage));
    EXPECT_EQ(lastSnack(), QStringLiteral("Slider image is required"));

    EXPECT_TRUE(categories().empty() && products().empty() && banners().empty());
    EXPECT_EQ(storedDataVersion(), before);
    // An id that is blank after trimming is refused and doesn't count as a delete that found
    // nothing to do.
    EXPECT_FALSE(catalog->deleteCategory(QStringLiteral("  ")));
}

TEST_F(StoreCatalogEditing, AProductSavedWithABlankNameStoresTheStockNameAndSortsByIt)
{
    // The spaces around the stock name must be gone from the name the store product ends up with.
    const qint64 cable = addRetail(QStringLiteral("  USB-C cable "), 5, 20);
    const qint64 adapter = addRetail(QStringLiteral("Adapter"), 9, 4);
    OnlineStoreProductModel first;
    // No sort order is set here; the first product of an empty list gets 1. The second asks for 1
    // itself, so the two tie and the name decides.
    first.linkedRetailProductId = cable;
    first.name = QStringLiteral("   ");
    first.description = QStringLiteral("  braided ");
    first.categoryId = QStringLiteral(" cat-missing ");
    ASSERT_TRUE(catalog->saveOnlineStoreProduct(first));
    OnlineStoreProductModel second;
    // The name is left empty here too. The product can only sort as "Adapter" if the stock name is
    // filled in before the list is sorted.
    second.linkedRetailProductId = adapter;
    second.sortOrder = 1;
    ASSERT_TRUE(catalog->saveOnlineStoreProduct(second));
    const std::vector<OnlineStoreProductModel> list = products();
    ASSERT_EQ(list.size(), 2u);
    // Both at sort order 1: "Adapter" before "USB-C cable".
    EXPECT_EQ(list[0].name, QStringLiteral("Adapter"));
    EXPECT_EQ(list[1].name, QStringLiteral("USB-C cable"));
    EXPECT_EQ(list[1].description, QStringLiteral("braided"));
    // A category that no longer exists is not checked.
    EXPECT_EQ(list[1].categoryId, QStringLiteral("cat-missing"));
    EXPECT_EQ(lastSnack(), QStringLiteral("Store product saved"));
}

TEST_F(StoreCatalogEditing, BannersSortByOrderThenCreationAndANinthIsRefused)
{
    // The eight share one sort order and are saved with falling times, 100 down to 93. The list
    // must come out the other way round, oldest first, so neither the order of saving nor the sort
    // order can explain a pass.
    for (int i = 0; i < 8; ++i) {
        OnlineStoreBannerModel banner;
        banner.imageDataUri = jpegDataUri(32, 14);
        banner.sortOrder = 1;
        banner.createdAt = 100 - i;
        ASSERT_TRUE(catalog->saveOnlineStoreBanner(banner));
    }
    const std::vector<OnlineStoreBannerModel> list = banners();
    ASSERT_EQ(list.size(), 8u);
    // The last one saved, with i = 7, has 100 - 7 = 93 and leads the list; the first, with 100,
    // ends it.
    EXPECT_EQ(list.front().createdAt, 93);
    EXPECT_EQ(list.back().createdAt, 100);
    EXPECT_FALSE(catalog->canAddBanner());
    OnlineStoreBannerModel ninth;
    ninth.imageDataUri = jpegDataUri(32, 14);
    // The ninth has a valid image, so only the limit can refuse it.
    EXPECT_FALSE(catalog->saveOnlineStoreBanner(ninth));
    EXPECT_EQ(lastSnack(), QStringLiteral("You can add up to 8 slider images"));
    EXPECT_EQ(banners().size(), 8u);
    // An edit of one of the eight is no ninth.
    OnlineStoreBannerModel edited = list.front();
    // The copy carries the id its banner got when it was saved, so the save replaces that record
    // and the count stays at eight.
    edited.isVisible = false;
    EXPECT_TRUE(catalog->saveOnlineStoreBanner(edited));
    EXPECT_EQ(banners().size(), 8u);
    // A picked file is refused the same way, before it is read.
    EXPECT_FALSE(catalog->addBannerFromFile(QUrl::fromLocalFile(picture(QStringLiteral("b.png"), {1600, 700}))));
    EXPECT_EQ(lastSnack(), QStringLiteral("You can add up to 8 slider images"));
}

TEST_F(StoreCatalogEditing, APickedBannerIsCroppedSavedVisibleAndBadPicturesAreNotices)
{
    // 1600×700 and 1280×560 are both 16:7, so this picture comes out at 0.8 of its size. It is the
    // first banner, so its sort order is 1, as for the first product of an empty list.
    ASSERT_TRUE(catalog->addBannerFromFile(QUrl::fromLocalFile(picture(QStringLiteral("wide.png"), {1600, 700}))));
    ASSERT_EQ(banners().size(), 1u);
    EXPECT_TRUE(banners()[0].isVisible);
    EXPECT_EQ(banners()[0].sortOrder, 1);
    EXPECT_EQ(QImage::fromData(*onlineStoreImageBytes(banners()[0].imageDataUri)).size(), QSize(1280, 560));
    EXPECT_EQ(lastSnack(), QStringLiteral("Slider image saved"));

    QFile text(path(QStringLiteral("notes.png")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    // The file name ends in .png but the content is text, so the failure shows that the content is
    // what counts. It is a notice, not the "Error" title that the failed checks use.
    text.write("not a picture");
    text.close();
    EXPECT_FALSE(catalog->addBannerFromFile(QUrl::fromLocalFile(text.fileName())));
    EXPECT_EQ(lastSnackTitle(), QStringLiteral("Notice"));
    EXPECT_EQ(lastSnack(), QStringLiteral("Could not read image"));
    // A picture one pixel wide is a readable PNG, so it gets past the reading step and fails in
    // the preparation, which has its own message.
    EXPECT_FALSE(catalog->addBannerFromFile(QUrl::fromLocalFile(picture(QStringLiteral("thin.png"), {1, 40}))));
    EXPECT_EQ(lastSnack(), QStringLiteral("Could not prepare image"));
    // Neither bad file added a banner or removed the good one.
    EXPECT_EQ(banners().size(), 1u);
}

// --- deletes ----------------------------------------------------------------------------------

TEST_F(StoreCatalogEditing, DeletingACategoryKeepsItsProductsWithoutOne)
{
    // This catalog holds the one category deleted here, two store products and the two stock
    // products they can link to; the counts below rely on that.
    putCatalog(jpegDataUri(512, 512));
    const std::vector<OnlineStoreProductModel> before = products();
    // The id is trimmed before the lookup, as in the saves.
    ASSERT_TRUE(catalog->deleteCategory(QStringLiteral(" cat-screens00001 ")));
    EXPECT_TRUE(categories().empty());
    const std::vector<OnlineStoreProductModel> after = products();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_TRUE(after[i].categoryId.isEmpty());
        // Losing the category isn't an edit of the product: its updatedAt keeps the old value
        // although the record is written again.
        EXPECT_EQ(after[i].updatedAt, before[i].updatedAt);
    }
    EXPECT_EQ(lastSnack(), QStringLiteral("Store category removed"));
    ASSERT_TRUE(catalog->deleteProduct(QStringLiteral("prd-charger00001")));
    EXPECT_EQ(products().size(), 1u);
    EXPECT_EQ(lastSnack(), QStringLiteral("Store product removed"));
    // The stock product stays.
    EXPECT_EQ(workshop().lists().retail().retailProducts().size(), 2u);
}

TEST_F(StoreCatalogEditing, ARefusedWriteLeavesListsAndSettingsAsTheyWere)
{
    putCatalog(jpegDataUri(512, 512));
    // Three snapshots, because a refused write has to leave both the stored rows and the lists
    // held in memory alone; either could change without the other.
    const auto settingsBefore = storedSettings();
    const QVariantList categoriesBefore = workshop().settings().onlineStore().onlineStoreCategories();
    const QVariantList productsBefore = workshop().settings().onlineStore().onlineStoreProducts();
    // The products key goes second: without one transaction the categories would be kept.
    refuseRowChanges(AppDatabase::instance().database(), "INSERT", "settings");
    // Drops the notices so far, so the "Error" title read below has to come from the refused
    // delete.
    snacks->clear();
    EXPECT_FALSE(catalog->deleteCategory(QStringLiteral("cat-screens00001")));
    EXPECT_EQ(lastSnackTitle(), QStringLiteral("Error"));
    // The delete writes two keys, this save only one; both have to fail with nothing changed.
    OnlineStoreCategoryModel added;
    added.name = QStringLiteral("Cases");
    EXPECT_FALSE(catalog->saveOnlineStoreCategory(added));
    EXPECT_EQ(workshop().settings().onlineStore().onlineStoreCategories(), categoriesBefore);
    EXPECT_EQ(workshop().settings().onlineStore().onlineStoreProducts(), productsBefore);
    EXPECT_EQ(storedSettings(), settingsBefore);
    // The rows behind the view must still show the one category. Rows updated ahead of the write
    // would show none after the delete, or two after the save.
    EXPECT_EQ(catalog->categoryRows()->rowCountValue(), 1);
}

// --- colours --------------------------------------------------------------------------------------

TEST_F(StoreCatalogEditing, ColoursAreStoredOpaqueAndOnlyAChangeIsAnnounced)
{
    // Cleared so that the count of 0 below speaks only for this update.
    snacks->clear();
    const QString version = storedDataVersion();
    // This is the colour already in use, so there is no notice and the data version stays, while
    // the stored text is still the full opaque value. The colour is passed as a double, which
    // holds any 32-bit number exactly.
    catalog->design()->updateOnlineStorePrimaryColorValue(double(0xFF0F766ELL));
    EXPECT_EQ(snacks->count(), 0);
    EXPECT_EQ(storedSettings().value(QStringLiteral("onlineStorePrimaryColorValue")), QStringLiteral("ff0f766e"));
    EXPECT_EQ(storedDataVersion(), version);

    // The alpha byte 22 is replaced by FF and the other three are kept: 2238BDF8 becomes FF38BDF8,
    // stored as lower-case hex. This is a real change, so it is announced and the data version
    // moves.
    catalog->design()->updateOnlineStoreAccentColorValue(double(0x2238BDF8LL));
    EXPECT_EQ(workshop().settings().appearance().onlineStoreAccentColorValue(), 0xFF38BDF8LL);
    EXPECT_EQ(storedSettings().value(QStringLiteral("onlineStoreAccentColorValue")), QStringLiteral("ff38bdf8"));
    EXPECT_EQ(lastSnack(), QStringLiteral("Store accent color updated"));
    EXPECT_NE(storedDataVersion(), version);
}

// --- the sheets -------------------------------------------------------------------------------

struct StockLinkCase : NamedCase
{
    // The first three fields are what the sheet holds before a stock product is chosen.
    QString typedName;
    QString description;
    QString categoryId;
    // The stock product's category is free text, while the store product holds a category id, so
    // the sheet has to find a store category by its name.
    QString retailCategory;
    QString wantName;
    QString wantDescription;
    QString wantCategoryId;
};

class StoreStockLink : public StoreCatalogEditing, public ::testing::WithParamInterface<StockLinkCase>
{
};

TEST_P(StoreStockLink, FillsOnlyWhatIsBlank)
{
    const StockLinkCase& c = GetParam();
    // The spaces around "Screens", and the lower-case " chargers  " in the cases, mean that a
    // match has to ignore outer spaces and letter case.
    putCategories({category("cat-a", " Screens ", 1), category("cat-b", "Chargers", 2)});
    RetailProductModel p;
    p.name = QStringLiteral("Fast charger");
    p.note = QStringLiteral("20 W, USB-C");
    p.category = c.retailCategory;
    p.sellPrice = 15;
    p.quantity = 7;
    p.createdAt = p.updatedAt = 1;
    // Inserted straight into the database so that the note and the category can be set. The lists
    // learn of it only through the loadData that follows, and without it the sheet would have no
    // stock product to find.
    const qint64 id = AppDatabase::instance().cashier().insertRetailProduct(p);
    workshop().loadData();

    OnlineStoreProductSheetState sheet;
    sheet.setCatalog(catalog.get());
    // An empty id opens the sheet for a new product. The fields are set after this, since load
    // fills the sheet afresh.
    sheet.load(QString());
    sheet.setName(c.typedName);
    sheet.setDescription(c.description);
    sheet.setCategoryId(c.categoryId);
    EXPECT_FALSE(sheet.hasStockLink());
    // Made after the setters, so it counts only the signals of the choice. One signal must cover
    // the link and whatever fields it fills.
    QSignalSpy changes(&sheet, &OnlineStoreProductSheetState::fieldsChanged);
    sheet.chooseStockProduct(double(id));
    EXPECT_EQ(changes.count(), 1);
    EXPECT_TRUE(sheet.hasStockLink());
    EXPECT_EQ(sheet.name(), c.wantName);
    EXPECT_EQ(sheet.description(), c.wantDescription);
    EXPECT_EQ(sheet.categoryId(), c.wantCategoryId);
}

// A name of two spaces counts as blank and is replaced, while "My charger" stays. In the third
// case the stock says Chargers, but the chosen cat-a wins over cat-b. In the last one no store
// category is called Cables, so the id stays empty.
INSTANTIATE_TEST_SUITE_P(
    Links, StoreStockLink,
    ::testing::Values(
        StockLinkCase{{"BlankFieldsTakeTheStockOnes"}, QStringLiteral("  "), QString(), QString(), QStringLiteral(" chargers  "),
                      QStringLiteral("Fast charger"), QStringLiteral("20 W, USB-C"), QStringLiteral("cat-b")},
        StockLinkCase{{"TypedFieldsStay"}, QStringLiteral("My charger"), QStringLiteral("Mine"), QString(), QStringLiteral("Screens"),
                      QStringLiteral("My charger"), QStringLiteral("Mine"), QStringLiteral("cat-a")},
        StockLinkCase{{"AChosenCategoryStays"}, QString(), QString(), QStringLiteral("cat-a"), QStringLiteral("Chargers"),
                      QStringLiteral("Fast charger"), QStringLiteral("20 W, USB-C"), QStringLiteral("cat-a")},
        StockLinkCase{{"NoMatchingCategoryStaysBlank"}, QString(), QString(), QString(), QStringLiteral("Cables"),
                      QStringLiteral("Fast charger"), QStringLiteral("20 W, USB-C"), QString()}),
    CaseName());

TEST_F(StoreCatalogEditing, AProductSheetOpensWithTheStockNameAndSavesItOnce)
{
    const qint64 cable = addRetail(QStringLiteral("USB-C cable"), 5, 20);
    OnlineStoreProductModel product;
    // Stored through the setting with no name, because the catalog's save would have filled the
    // name in before the sheet could be seen doing it.
    product.id = QStringLiteral("prd-cable0000001");
    product.linkedRetailProductId = cable;
    product.sortOrder = 3;
    product.createdAt = 42;
    ASSERT_TRUE(workshop().saveSetting(Setting::onlineStoreProducts, onlineStoreVariants(std::vector{product})));
    OnlineStoreProductSheetState sheet;
    sheet.setCatalog(catalog.get());
    sheet.load(product.id);
    EXPECT_TRUE(sheet.isEdit());
    EXPECT_EQ(sheet.name(), QStringLiteral("USB-C cable"));
    // Name, quantity and price of the stock product, with the price in the workshop's own format:
    // 20 is the third argument of addRetail and 5 the second.
    EXPECT_EQ(sheet.stockText(), QStringLiteral("USB-C cable • Stock: 20 • ") + workshop().regional()->formatMoney(5));
    QSignalSpy saved(&sheet, &OnlineStoreSheetBase::saved);
    ASSERT_TRUE(sheet.save());
    EXPECT_EQ(saved.count(), 1);
    EXPECT_FALSE(sheet.saving());
    ASSERT_EQ(products().size(), 1u);
    EXPECT_EQ(products()[0].name, QStringLiteral("USB-C cable"));
    // The order and creation time of the stored record have to come through the sheet's load and
    // save unchanged, although the sheet only had to supply a name.
    EXPECT_EQ(products()[0].sortOrder, 3);
    EXPECT_EQ(products()[0].createdAt, 42);

    // Its stock product deleted: the sheet asks for another and cannot save.
    AppDatabase::instance().database().exec(QStringLiteral("DELETE FROM retail_products WHERE id = %1").arg(cable));
    // The row was deleted behind the workshop's back, so its lists have to be read again before
    // the sheet can notice.
    workshop().loadData();
    sheet.load(product.id);
    EXPECT_FALSE(sheet.hasStockLink());
    EXPECT_EQ(sheet.stockText(), QStringLiteral("Choose a stock product"));
    EXPECT_FALSE(sheet.save());
    EXPECT_EQ(lastSnack(), QStringLiteral("Choose a stock product first"));
    // Still 1 from the first save: a refused save must not emit the signal.
    EXPECT_EQ(saved.count(), 1);
}

TEST_F(StoreCatalogEditing, TheCategorySheetTakesOnly512AndSaysTheSizeItGot)
{
    OnlineStoreCategorySheetState sheet;
    sheet.setCatalog(catalog.get());
    sheet.load(QString());
    ASSERT_TRUE(sheet.pickImage(QUrl::fromLocalFile(picture(QStringLiteral("ok.png"), {512, 512}))));
    // Kept to show that a refused pick leaves the earlier picture in place and doesn't empty the
    // field.
    const QString kept = sheet.imageDataUri();
    EXPECT_FALSE(sheet.pickImage(QUrl::fromLocalFile(picture(QStringLiteral("big.png"), {1024, 1024}))));
    EXPECT_EQ(lastSnack(), QStringLiteral("Category image must be exactly 512×512 pixels. Current size: 1024×1024"));
    EXPECT_EQ(sheet.imageDataUri(), kept);
    QFile text(path(QStringLiteral("notes.jpg")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    // Text in a .jpg has no size to report, so the message ends in "unknown" where the 1024
    // picture gave its size.
    text.write("text");
    text.close();
    EXPECT_FALSE(sheet.pickImage(QUrl::fromLocalFile(text.fileName())));
    EXPECT_TRUE(lastSnack().endsWith(QStringLiteral(": unknown")));
    // Removing the picture and saving stores the category without one.
    sheet.setName(QStringLiteral(" Cases "));
    // Ends with no picture although one was accepted earlier, so the save below must store an
    // empty image and also accept a category without one.
    sheet.removeImage();
    ASSERT_TRUE(sheet.save());
    ASSERT_EQ(categories().size(), 1u);
    EXPECT_EQ(categories()[0].name, QStringLiteral("Cases"));
    EXPECT_TRUE(categories()[0].imageDataUri.isEmpty());
}

// --- the tabs ---------------------------------------------------------------------------------

TEST_F(StoreCatalogEditing, TheProductsTabSaysTheStockIsEmptyBeforeAnythingElse)
{
    using Content = OnlineStoreCatalogOperations::ProductsContent;
    // Linked to stock id 77 while there is no stock at all. It is written through the setting,
    // since the catalog's save refuses such a link.
    OnlineStoreProductModel orphan;
    orphan.id = QStringLiteral("prd-orphan000001");
    orphan.linkedRetailProductId = 77;
    ASSERT_TRUE(workshop().saveSetting(Setting::onlineStoreProducts, onlineStoreVariants(std::vector{orphan})));
    // One store product exists, yet the answer is StockEmpty: the stock is looked at before the
    // store's own list.
    EXPECT_EQ(catalog->productsContent(), Content::StockEmpty);
    const qint64 cable = addRetail(QStringLiteral("USB-C cable"), 5, 20);
    EXPECT_EQ(catalog->productsContent(), Content::Rows);
    const QVariantMap row = catalog->productRows()->get(0);
    EXPECT_EQ(row.value(QStringLiteral("name")), QStringLiteral("Unnamed product"));
    EXPECT_EQ(row.value(QStringLiteral("detail")), QStringLiteral("Missing stock link"));
    EXPECT_EQ(row.value(QStringLiteral("badgeText")), QStringLiteral("Needs setup"));
    ASSERT_TRUE(catalog->deleteProduct(orphan.id));
    // There is stock but no store product left, which is the other kind of empty.
    EXPECT_EQ(catalog->productsContent(), Content::Empty);
    OnlineStoreProductModel linked;
    linked.linkedRetailProductId = cable;
    ASSERT_TRUE(catalog->saveOnlineStoreProduct(linked));
    // With a working link the row takes its name and price from the stock, and "General" stands
    // where a product has no category.
    const QVariantMap ready = catalog->productRows()->get(0);
    EXPECT_EQ(ready.value(QStringLiteral("detail")),
              QStringLiteral("General • Stock: 20 • ") + workshop().regional()->formatMoney(5));
    EXPECT_EQ(ready.value(QStringLiteral("badgeText")), QStringLiteral("Ready"));
}

// --- the products tab after a write to the stock products ---------------------------------------

// Every row of a tab as one text, so a patched tab and one built afresh compare whole.
QString tabRows(OnlineStoreRowsModel& rows)
{
    QStringList out;
    for (int i = 0; i < rows.rowCountValue(); ++i) {
        const QVariantMap row = rows.get(i);
        QStringList fields;
        // QVariantMap iterates in key order, so two rows with the same fields and values give the
        // same text however they were built.
        for (auto it = row.begin(); it != row.end(); ++it)
            fields << it.key() + QLatin1Char('=') + it.value().toString();
        out << fields.join(QLatin1Char('|'));
    }
    // Rows are joined in model order, so a row in the wrong place makes the texts differ just as a
    // wrong value does.
    return out.join(QLatin1Char('\n'));
}

struct RetailWriteCase : NamedCase
{
    // Run as it stands on the database, so the workshop learns of the write only from the reload.
    const char* sql;
};

class StoreTabAfterRetailWrite : public StoreCatalogEditing, public ::testing::WithParamInterface<RetailWriteCase>
{
};

// The store follows the stock products it lists through each reload of their list; whatever
// the write, its products tab and catalog read as those of a store started afresh over the
// same file.
TEST_P(StoreTabAfterRetailWrite, ReadsAsAFreshStore)
{
    // Six stock products, of which Cable, Charger and Glass are listed in the store and Earbuds,
    // Hub and Stand are not. Writes to the unlisted ones move rows around the listed ones.
    const qint64 cable = addRetail(QStringLiteral("Cable"), 5, 4);
    const qint64 charger = addRetail(QStringLiteral("Charger"), 12, 2);
    addRetail(QStringLiteral("Earbuds"), 30, 7);
    const qint64 glass = addRetail(QStringLiteral("Glass"), 3, 1);
    addRetail(QStringLiteral("Hub"), 15, 3);
    addRetail(QStringLiteral("Stand"), 8, 6);
    std::vector<OnlineStoreProductModel> listed;
    // Only the charger has a store name of its own. The other two show the stock name, so a rename
    // of Cable has to reach its row in the tab.
    for (const auto& [id, retail, name] : {std::tuple{"prd-cable0000001", cable, ""}, std::tuple{"prd-charger00001", charger, "Fast charger"},
                                           std::tuple{"prd-glass0000001", glass, ""}}) {
        OnlineStoreProductModel product;
        product.id = QString::fromLatin1(id);
        product.linkedRetailProductId = retail;
        product.name = QString::fromLatin1(name);
        product.createdAt = product.updatedAt = 1;
        listed.push_back(product);
    }
    ASSERT_TRUE(workshop().saveSetting(Setting::onlineStoreProducts, onlineStoreVariants(listed)));
    // Reads the tab before the write, so there are rows in place for the reload to change.
    ASSERT_EQ(catalog->productRows()->rowCountValue(), 3);

    AppDatabase::instance().database().exec(QString::fromUtf8(GetParam().sql));
    workshop().loadData();
    // The reload must have been a patch. Had the list been read whole, the comparison below would
    // say nothing about following a patch, so the test stops here.
    ASSERT_TRUE(workshop().lists().retail().retailProductsModel()->lastPatch().has_value()) << "the reload read the list whole";
    // Both texts are taken from the followed store before the fresh one exists, so building that
    // one can't influence them.
    const QString patched = tabRows(*catalog->productRows());
    const std::string payload = store->buildOnlineStoreCatalogPayload().dump();

    // The fresh pair is built after the write from the same workshop and has seen no patch. The
    // store comes first because the catalog is built over it; locals are destroyed in reverse, so
    // it also outlives the catalog.
    OnlineStoreOperations freshStore(workshop(), &opener);
    OnlineStoreCatalogOperations fresh(workshop(), freshStore, &opener);
    EXPECT_EQ(patched, tabRows(*fresh.productRows()));
    EXPECT_EQ(payload, freshStore.buildOnlineStoreCatalogPayload().dump());
    for (const OnlineStoreProductModel& product : listed) {
        const RetailProductModel* followed = catalog->retailProductById(product.linkedRetailProductId);
        const RetailProductModel* found = fresh.retailProductById(product.linkedRetailProductId);
        // Both must find the product or both must miss it, as they do for the deleted Charger.
        // After this, checking `found` alone is enough to dereference the two pointers.
        ASSERT_EQ(followed == nullptr, found == nullptr) << product.id.toStdString();
        if (found) {
            // The fields are compared through the pointer, so one left pointing at a neighbouring
            // row after rows moved shows up as a wrong id or name.
            EXPECT_EQ(followed->id, found->id) << product.id.toStdString();
            EXPECT_EQ(followed->name, found->name) << product.id.toStdString();
            EXPECT_EQ(followed->quantity, found->quantity) << product.id.toStdString();
            EXPECT_EQ(followed->sellPrice, found->sellPrice) << product.id.toStdString();
        }
    }
}

// The long number in the SQL equals kEditingNow, spelled out because the statements are plain
// literals. The price change and the rename leave updatedAt alone. Between them the cases change,
// delete and move both listed and unlisted rows and insert one new row.
INSTANTIATE_TEST_SUITE_P(
    Writes, StoreTabAfterRetailWrite,
    ::testing::Values(
        RetailWriteCase{{"ListedSaleMovesItToTheTop"},
                        "UPDATE retail_products SET quantity = quantity - 1, updatedAt = 1766000000000 WHERE name = 'Glass'"},
        RetailWriteCase{{"ListedPurchaseInTheMiddle"},
                        "UPDATE retail_products SET quantity = quantity + 10, updatedAt = 1766000000000 WHERE name = 'Charger'"},
        RetailWriteCase{{"ListedPriceChangeInPlace"}, "UPDATE retail_products SET sellPrice = 99 WHERE name = 'Cable'"},
        RetailWriteCase{{"ListedRenameMovesItsRow"}, "UPDATE retail_products SET name = 'Zip cable' WHERE name = 'Cable'"},
        RetailWriteCase{{"UnlistedSaleMovesRowsAroundListedOnes"},
                        "UPDATE retail_products SET quantity = 5, updatedAt = 1766000000000 WHERE name = 'Stand'"},
        RetailWriteCase{{"UnlistedRowSinksPastListedOnes"}, "UPDATE retail_products SET updatedAt = 10 WHERE name = 'Earbuds'"},
        RetailWriteCase{{"ListedProductDeleted"}, "DELETE FROM retail_products WHERE name = 'Charger'"},
        RetailWriteCase{{"UnlistedProductDeleted"}, "DELETE FROM retail_products WHERE name = 'Earbuds'"},
        RetailWriteCase{{"NewProductAtTheTop"},
                        "INSERT INTO retail_products (name, sku, quantity, sellPrice, costPrice, createdAt, updatedAt) "
                        "VALUES ('Mount', 'M-1', 5, 1, 0, 1766000000000, 1766000000000)"}),
    CaseName());

struct MoneyCase : NamedCase
{
    double total;
    // Comes before the code when it isn't blank; the code is used only in its absence.
    QString symbol;
    QString code;
    QString want;
};

class StoreOrderMoney : public StoreCatalogEditing, public ::testing::WithParamInterface<MoneyCase>
{
};

TEST_P(StoreOrderMoney, UsesTheOrdersOwnCurrency)
{
    // Only the total and the two currency fields are set, so the text can depend on nothing else
    // in the order.
    OnlineStoreOrderModel order;
    order.totalAmount = GetParam().total;
    order.currencySymbol = GetParam().symbol;
    order.currencyCode = GetParam().code;
    EXPECT_EQ(catalog->storeOrderMoney(order), GetParam().want);
}

// 1250.5 with the symbol gives "1,250.5 د.ع", trimmed and without the IQD. The two-space symbol
// counts as blank, so 25000 takes " USD" and gives "25,000 USD". With neither, 12 stands alone
// with no space after it.
INSTANTIATE_TEST_SUITE_P(Totals, StoreOrderMoney,
                         ::testing::Values(MoneyCase{{"Symbol"}, 1250.5, QStringLiteral(" د.ع "), QStringLiteral("IQD"),
                                                     QStringLiteral("1,250.5 د.ع")},
                                           MoneyCase{{"CodeWhenSymbolBlank"}, 25000, QStringLiteral("  "), QStringLiteral(" USD"),
                                                     QStringLiteral("25,000 USD")},
                                           MoneyCase{{"Neither"}, 12, QString(), QString(), QStringLiteral("12")}),
                         CaseName());

struct TelCase : NamedCase
{
    QString typed;
    // Empty means that nothing may be opened and the call must return false.
    QString link;
};

class StoreOrderPhone : public StoreCatalogEditing, public ::testing::WithParamInterface<TelCase>
{
};

TEST_P(StoreOrderPhone, KeepsOnlyDigitsAndALeadingPlus)
{
    // Cleared so that the size of 1 below counts this call alone.
    opener.opened.clear();
    const bool opened = catalog->openOrderPhone(GetParam().typed);
    EXPECT_EQ(opened, !GetParam().link.isEmpty());
    if (GetParam().link.isEmpty()) {
        EXPECT_TRUE(opener.opened.isEmpty());
        return;
    }
    ASSERT_EQ(opener.opened.size(), 1);
    EXPECT_EQ(opener.opened.last().toString(), GetParam().link);
    EXPECT_EQ(opener.opened.last().scheme(), QStringLiteral("tel"));
}

// Spaces and the hyphen go while the leading plus stays. Arabic digits become 0 to 9.
// "sms:0770?body=x#y" leaves only 0770, so typed text can't choose the scheme or add a query. The
// plus inside "0770+1" goes, giving 07701. Text without a digit opens nothing.
INSTANTIATE_TEST_SUITE_P(Phones, StoreOrderPhone,
                         ::testing::Values(TelCase{{"International"}, QStringLiteral(" +964 770-123 4567 "), QStringLiteral("tel:+9647701234567")},
                                           TelCase{{"ArabicDigits"}, QStringLiteral("٠٧٧٠١٢٣٤٥٦٧"), QStringLiteral("tel:07701234567")},
                                           TelCase{{"SchemeAndQueryDropped"}, QStringLiteral("sms:0770?body=x#y"), QStringLiteral("tel:0770")},
                                           TelCase{{"InnerPlusDropped"}, QStringLiteral("0770+1"), QStringLiteral("tel:07701")},
                                           TelCase{{"NoDigit"}, QStringLiteral("call me"), QString()},
                                           TelCase{{"Blank"}, QStringLiteral("   "), QString()}),
                         CaseName());

// --- end to end -------------------------------------------------------------------------------

TEST_F(StoreCatalogEditing, APublishedPictureIsServedByTheStorePageAtItsSize)
{
    // Signing in and reserving the address come before the sync, which publishes the store under
    // /s/fix-hub.
    signIn();
    const qint64 cable = addRetail(QStringLiteral("USB-C cable"), 5, 20);
    ASSERT_TRUE(reserve(QStringLiteral("Fix Hub"), QStringLiteral("fix-hub")));
    OnlineStoreProductSheetState sheet;
    sheet.setCatalog(catalog.get());
    sheet.load(QString());
    sheet.chooseStockProduct(double(cable));
    ASSERT_TRUE(sheet.pickImage(QUrl::fromLocalFile(picture(QStringLiteral("cable.png"), {300, 200}))));
    ASSERT_TRUE(sheet.save());
    // The sheet's save only stores the product locally; the page can show it once this sync has
    // been answered.
    ASSERT_TRUE(waitForReply(store->syncWorkshopStoreProfile(true)));

    const StandinBackend::RawReply page = standin->exchange("GET", QStringLiteral("/s/fix-hub"), QByteArray(), std::nullopt);
    ASSERT_EQ(page.status, 200);
    // The id was made by the save, so it is read back to build the image path that the page must
    // contain.
    const QString id = products().at(0).id;
    const QString src = QStringLiteral("/s/fix-hub/images/%1.jpg").arg(id);
    EXPECT_TRUE(page.body.contains(src.toUtf8())) << page.body.toStdString();
    // From here on `picture` is this reply and hides the fixture's helper of the same name.
    const StandinBackend::RawReply picture = standin->exchange("GET", src, QByteArray(), std::nullopt);
    ASSERT_EQ(picture.status, 200);
    // The picked file was 300×200 and is served as a 900×900 square, so the picture was brought to
    // the product size on its way to the page.
    EXPECT_EQ(QImage::fromData(picture.body).size(), QSize(900, 900));
    // The escaped slash would make a path out of the images folder; the answer must be 404, the
    // same as for an id that doesn't exist.
    EXPECT_EQ(standin->exchange("GET", QStringLiteral("/s/fix-hub/images/..%2Fsecret.jpg"), QByteArray(), std::nullopt).status,
              404);
    EXPECT_EQ(standin->exchange("GET", QStringLiteral("/s/fix-hub/images/prd-none.jpg"), QByteArray(), std::nullopt).status, 404);
}

TEST_F(StoreCatalogEditing, OrdersShowTheirFallbacksAndTheTabsContentFollowsThem)
{
    using Content = OnlineStoreCatalogOperations::OrdersContent;
    // A customer can order only what the store page has, so the product is saved and synced before
    // the order is placed.
    signIn();
    const qint64 cable = addRetail(QStringLiteral("USB-C cable"), 5, 20);
    ASSERT_TRUE(reserve(QStringLiteral("Fix Hub"), QStringLiteral("fix-hub")));
    OnlineStoreProductModel linked;
    linked.linkedRetailProductId = cable;
    ASSERT_TRUE(catalog->saveOnlineStoreProduct(linked));
    ASSERT_TRUE(waitForReply(store->syncWorkshopStoreProfile(true)));
    // Signed in, with a published store and no orders yet, the tab reports Empty.
    EXPECT_EQ(catalog->ordersContent(), Content::Empty);
    const QString productId = products().at(0).id;
    // The order has no address and puts markup in the phone field, to test the fallback text and
    // that the phone isn't altered. 201 says the order was created.
    ASSERT_EQ(placeOrder(QStringLiteral("fix-hub"), {{"customerName", "Ahmed"},
                                                     {"customerPhone", "<b>0770</b>"},
                                                     {"items", {{{"productId", productId.toStdString()}, {"quantity", 2}}}}})
                  .status,
              201);
    ASSERT_TRUE(waitForReply(store->orders().refreshOnlineStoreOrders(false)));
    EXPECT_EQ(catalog->ordersContent(), Content::Rows);
    const QVariantMap row = catalog->orderRows()->get(0);
    EXPECT_EQ(row.value(QStringLiteral("customerAddress")), QStringLiteral("No address"));
    // Kept as typed: the view shows it as plain text, the link keeps only its digits.
    EXPECT_EQ(row.value(QStringLiteral("customerPhone")), QStringLiteral("<b>0770</b>"));
    // Two cables at 5 each make 10, shown in the currency that came with the order.
    EXPECT_EQ(row.value(QStringLiteral("moneyText")).toString(), QStringLiteral("10 د.ع"));
    EXPECT_EQ(row.value(QStringLiteral("lines")).toList().at(0).toMap().value(QStringLiteral("quantityText")),
              QStringLiteral("× 2"));
}

} // namespace
