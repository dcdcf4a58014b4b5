/*
 * Loads the device form page into a real window and drives it the way a user does, with clicks,
 * keys and drags, or by setting the DeviceFormState that the page holds. Parameterized tests
 * repeat the loading checks for each language and theme, while the keyboard tests choose their own
 * settings. A test follows one path: store settings and rows, load the page, settle, act, settle
 * again, then read the page, the form state or the database. The settle after an action matters,
 * because bindings, focus and layout catch up only when events run and a frame is drawn. Most
 * tests end by asking the loader for QML warnings, so a step that works but logs a warning still
 * fails.
 */
#include "tickets/device_form_state.h"
#include "tickets/pattern_lock_model.h"
#include "tickets/ticket_fixture.h"

#include "support/looks.h"
#include "support/page_look.h"
#include "support/qml_loader.h"
#include "technicians/technician_directory.h"

#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtQuickControls2/QQuickStyle>
#include <QtTest/QTest>

#include <ostream>

namespace {

const QUrl kPage(QStringLiteral("qrc:/Korvanta/Tickets/DeviceFormPage.qml"));

// One pass is not enough: drawing a frame can lay out items and queue further events, which the
// next pass then delivers. Four rounds give such chains time to finish without waiting on a clock.
void settle(QmlLoader& loader)
{
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::processEvents();
        // Grabbing the window forces a frame to be rendered now, so polish and layout take place
        // even if the platform would not repaint by itself. Without a window only the events are
        // processed.
        if (QQuickWindow* w = loader.window())
            w->grabWindow();
    }
}

// The style can be chosen only before the first QML load of the process.
template <typename T = QQuickItem>
T* find(QObject* root, const char* name)
{
    // The search goes through all descendants and matches both the object name and the type T. A
    // null result can therefore mean that the name is absent, that the object has another type, or
    // that the root itself was null.
    return root ? root->findChild<T*>(QLatin1String(name)) : nullptr;
}

} // namespace

// Runs each of its tests once per Look, so a binding that breaks only in one language or theme
// shows up under that look's name.
class DeviceFormPageView : public TicketFixture, public ::testing::WithParamInterface<Look>
{
protected:
    void SetUp() override
    {
        useBasicStyle();
        TicketFixture::SetUp();
        // The look is applied to the workshop, so it has to follow the base set-up, and it comes
        // before the page is loaded by the test body.
        showInLook(workshop(), GetParam());
    }
};

TEST_P(DeviceFormPageView, EverySectionAndModeLoadsWithoutWarnings)
{
    // The two rows differ on purpose: Screen has quantity 0 and a cost of 40, Battery has quantity
    // 3 and no cost. The page thus has to cope with an item out of stock and one without a price.
    addItem(QStringLiteral("Screen"), 0, 40, QStringLiteral("SC-1"));
    addItem(QStringLiteral("Battery"), 3, 0);
    QmlLoader loader;
    QObject* page = loader.load(kPage);
    // The collected warnings are printed on failure, because a null page alone does not tell which
    // QML error stopped the load.
    ASSERT_TRUE(page) << loader.warnings().join(QLatin1Char('\n')).toStdString();
    settle(loader);
    // This is the state object the page itself is bound to, so the setters below act on the
    // visible page as input would.
    auto* form = find<DeviceFormState>(page, "deviceForm");
    ASSERT_TRUE(form);
    for (const char* section : {"customerSection", "deviceSection", "attachmentsSection", "financialSection", "saveFooter"})
        EXPECT_TRUE(find(page, section)) << section;

    form->customer()->setCustomerName(QStringLiteral("Sara"));
    // The profit preview needs a part cost above zero, so both amounts are given: 200 against 150
    // makes it appear.
    form->pricing()->setEstimatedCost(QStringLiteral("200"));
    form->parts()->setPartCost(QStringLiteral("150"));
    form->attachments()->setAttachmentsEnabled(true);
    // The space at the end closes the last word. Without it "case" would still count as being
    // typed and would stay in the input.
    form->attachments()->setAttachmentsInput(QStringLiteral("charger case "));
    settle(loader);
    EXPECT_TRUE(find(page, "profitPreview")->isVisible());

    form->parts()->setUsesInventoryPart(true);
    // The ids are passed as doubles because that is how a QML number arrives in a QVariantList.
    form->parts()->applyInventoryPartSelections(QVariantList{1.0, 2.0});
    settle(loader);
    EXPECT_TRUE(find(page, "pickPartsButton")->isVisible());

    // A refused save shows the field messages under their inputs.
    form->submit(false);
    settle(loader);
    // Model and issue were left empty, so the submit stops at the field check. The settle before
    // this lets the page build the messages, so that warnings from them are caught by the last
    // check.
    EXPECT_FALSE(form->fieldErrors().isEmpty());
    loader.expectNoWarnings();
}

// A money field shows a coin with the dollar sign only where the workshop's money is dollars:
// a dinar amount carries a plain banknote.
TEST_P(DeviceFormPageView, MoneyFieldsCarryTheIconOfTheWorkshopsMoney)
{
    for (const auto& [currency, icon] : {std::pair{"IQD", "banknote.svg"}, std::pair{"USD", "dollar-coin.svg"}}) {
        SCOPED_TRACE(currency);
        workshop().saveSetting(Setting::currencyCode, QString::fromLatin1(currency));
        // A new loader for each currency builds the page after the setting is stored, so the test
        // does not depend on an open page following a change of currency.
        QmlLoader loader;
        QObject* page = loader.load(kPage);
        ASSERT_TRUE(page) << loader.warnings().join(QLatin1Char('\n')).toStdString();
        settle(loader);
        QQuickItem* field = find(page, "estimatedCost");
        ASSERT_TRUE(field);
        QString source;
        // The icon has no name to look for, so the descendants are searched by class name. The
        // last visible TintedImage wins; if none is visible the source stays empty and the check
        // below fails.
        for (QQuickItem* item : field->findChildren<QQuickItem*>()) {
            if (item->inherits("TintedImage") && item->isVisible())
                source = item->property("source").toString();
        }
        EXPECT_TRUE(source.endsWith(QLatin1String(icon))) << source.toStdString();
        loader.expectNoWarnings();
    }
}

// Every section with its switch on, the photos of an edit (one of them gone from the disk)
// and each dialog of the form opened over it.
TEST_P(DeviceFormPageView, FullFormAndItsDialogsLoadWithoutWarnings)
{
    // The codec for the technician directory is installed before the setting is saved, the same
    // order DeviceFormTechnicians uses. It is given the workshop's own phone normalization.
    installTechnicianDirectoryCodec(workshop().settingCodecs(), [this](const QString& p) { return workshop().regional()->normalizePhoneNumber(p); });
    ASSERT_TRUE(workshop().saveSetting(Setting::technicianDirectory,
                                       technicianProfilesToVariant({{QStringLiteral("Hadi"), QStringLiteral("0770"), 0},
                                                                    {QStringLiteral("Omar"), QString(), 0}})));
    const QString photo = path(QStringLiteral("photo.png"));
    QImage image(640, 480, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(photo));
    DeviceModel stored = ticket(QStringLiteral("10000001"));
    // The order counts: index 0 is the image written above, index 1 a path where no file was
    // created. The photo viewer is later opened on index 1 to reach its error state.
    stored.imagePaths = {photo, path(QStringLiteral("gone.jpg"))};
    ASSERT_TRUE(operations->saveDevice(stored));
    // The ticket gets its row id from the save, so it is read back through the ticket id. It
    // becomes a double to match the number type of QML.
    const double storedId = double(*operations->getDeviceByTicketId(stored.ticketId)->id);

    QmlLoader loader;
    // Passing deviceId as an initial property opens the page as an edit of the stored ticket
    // rather than as a new one.
    QObject* page = loader.load(kPage, {{QStringLiteral("deviceId"), storedId}});
    ASSERT_TRUE(page) << loader.warnings().join(QLatin1Char('\n')).toStdString();
    auto* form = find<DeviceFormState>(page, "deviceForm");
    ASSERT_TRUE(form);
    form->attachments()->setAttachmentsEnabled(true);
    form->warranty()->setWarrantyEnabled(true);
    form->warranty()->setWarrantyDays(QStringLiteral("30"));
    form->technician()->setTechnicianEnabled(true);
    form->technician()->setTechnicianName(QStringLiteral("Hadi"));
    form->lock()->setDeviceLockEnabled(true);
    // Four points are the fewest a pattern may have. The lock type is still the pattern here,
    // which is why the pattern box shows and the passcode field stays hidden below.
    form->lock()->setDeviceLockCode(QStringLiteral("1-5-9-6"));
    form->dates()->pickExpectedDay(2026, 4, 2);
    settle(loader);
    for (const char* section : {"datesSection", "warrantySection", "technicianSection", "lockSection", "photosSection"})
        EXPECT_TRUE(find(page, section)) << section;
    // Two saved technicians give two chips, and the two stored paths give two thumbnails: a photo
    // whose file is gone still keeps its place.
    EXPECT_EQ(loader.findAll(QStringLiteral("technicianChip")).size(), 2);
    EXPECT_EQ(loader.findAll(QStringLiteral("photoThumbnail")).size(), 2);
    EXPECT_TRUE(find(page, "currentPatternBox")->isVisible());
    EXPECT_FALSE(find(page, "passcode")->isVisible());

    // Type 2 is the passcode. The switch also empties the pattern code, since "1-5-9-6" does not
    // have the shape of a passcode.
    form->lock()->setSelectedLockType(2);
    settle(loader);
    EXPECT_TRUE(find(page, "passcode")->isVisible());

    // Popups of Qt Quick Controls derive from QObject and not from QQuickItem, so the default type
    // of find() would not match them.
    QObject* datePicker = page->findChild<QObject*>(QStringLiteral("datePicker"));
    ASSERT_TRUE(datePicker);
    // Untyped parameters of a QML function are QVariants to the meta-object system, so the
    // argument must be wrapped as one for the call to find the function.
    QMetaObject::invokeMethod(datePicker, "openOn", Q_ARG(QVariant, QStringLiteral("2026-04-02")));
    settle(loader);
    QMetaObject::invokeMethod(datePicker, "close");
    // The popups open one at a time, each through its own entry function, and are closed and
    // settled before the next, so one popup does not cover or block another.
    for (const char* name : {"technicianPickerSheet", "customerPickerSheet", "patternLockDialog", "photoViewer"}) {
        QObject* popup = page->findChild<QObject*>(QLatin1String(name));
        ASSERT_TRUE(popup) << name;
        // The QByteArray makes this a comparison of text; comparing two const char pointers would
        // compare addresses.
        if (QByteArray(name) == "technicianPickerSheet")
            QMetaObject::invokeMethod(popup, "openWith", Q_ARG(QVariant, form->technician()->technicianProfiles()));
        else if (QByteArray(name) == "customerPickerSheet")
            QMetaObject::invokeMethod(popup, "openOnWorkshopCustomers");
        else if (QByteArray(name) == "patternLockDialog")
            QMetaObject::invokeMethod(popup, "openWith", Q_ARG(QVariant, QStringLiteral("1-5-9")));
        else
            QMetaObject::invokeMethod(popup, "show", Q_ARG(QVariant, QVariant::fromValue(form->photos()->imageUrls().at(1))));
        settle(loader);
        EXPECT_TRUE(popup->property("visible").toBool()) << name;
        QMetaObject::invokeMethod(popup, "close");
        settle(loader);
    }
    // Showing the photo without a file must have created the error item. The test looks for its
    // presence, not its visibility.
    EXPECT_TRUE(find(page, "photoViewerError"));
    loader.expectNoWarnings();
}

// Three languages times two themes give six looks. Arabic and Sorani Kurdish (ckb) read right to
// left and English left to right, so both layout directions are loaded.
INSTANTIATE_TEST_SUITE_P(Looks, DeviceFormPageView,
                         ::testing::Values(Look{"ar", "light"}, Look{"ar", "dark"}, Look{"en", "light"},
                                           Look{"en", "dark"}, Look{"ckb", "light"}, Look{"ckb", "dark"}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and needs them unique; language and theme together give for
                             // example "ckb_dark".
                             return std::string(info.param.language) + "_" + info.param.theme;
                         });

// Has no set-up of its own, so each test here has to call useBasicStyle() before it loads the
// page. A new test must do the same.
class DeviceFormPageKeys : public TicketFixture
{
};

TEST_F(DeviceFormPageKeys, OpensOnTheNameAndEnterMovesToThePhone)
{
    useBasicStyle();
    workshop().saveSetting(Setting::appLanguage, QStringLiteral("en"));
    QmlLoader loader;
    QObject* page = loader.load(kPage);
    ASSERT_TRUE(page) << loader.warnings().join(QLatin1Char('\n')).toStdString();
    // Items get active focus only through a window that has the focus itself, so the window is
    // activated before focus is checked or keys are sent.
    loader.window()->requestActivate();
    settle(loader);
    QQuickItem* name = find(page, "customerNameInput");
    ASSERT_TRUE(name);
    EXPECT_TRUE(name->hasActiveFocus());
    // The key goes to the window, which hands it to the item with active focus. The phone field
    // can only be reached here if the name field handles Enter.
    QTest::keyClick(loader.window(), Qt::Key_Return);
    settle(loader);
    EXPECT_TRUE(find(page, "customerPhoneInput")->hasActiveFocus());
    loader.expectNoWarnings();
}

// Ctrl+S saves the ticket as "Save Device" does, from the field being typed in; while one of
// the form's sheets is open it waits for it.
TEST_F(DeviceFormPageKeys, CtrlSSavesTheTicketFromAnyField)
{
    useBasicStyle();
    workshop().saveSetting(Setting::appLanguage, QStringLiteral("en"));
    QmlLoader loader;
    QObject* page = loader.load(kPage);
    ASSERT_TRUE(page) << loader.warnings().join(QLatin1Char('\n')).toStdString();
    loader.window()->requestActivate();
    settle(loader);
    auto* form = find<DeviceFormState>(page, "deviceForm");
    ASSERT_TRUE(form);
    // Sends each ASCII character as a key press to whatever has the focus. Text therefore lands in
    // the wrong field if an earlier step failed to move the focus.
    const auto type = [&](const char* text) {
        for (const char* c = text; *c; ++c)
            QTest::keyClick(loader.window(), *c);
    };
    type("Omar");
    QTest::keyClick(loader.window(), Qt::Key_Return);
    type("07701234567");
    settle(loader);
    // The remaining fields are set through the state so that the keyboard stays in the phone
    // field, from where the shortcut is to be pressed.
    form->intake()->setDeviceModel(QStringLiteral("iPhone 12"));
    form->intake()->setIssue(QStringLiteral("Screen"));
    form->pricing()->setEstimatedCost(QStringLiteral("25000"));
    form->pricing()->setPaid(QStringLiteral("0"));
    settle(loader);
    QQuickItem* phone = find(page, "customerPhoneInput");
    ASSERT_TRUE(phone && phone->hasActiveFocus());

    QObject* picker = page->findChild<QObject*>(QStringLiteral("partsPicker"));
    ASSERT_TRUE(picker);
    QMetaObject::invokeMethod(picker, "open");
    settle(loader);
    ASSERT_TRUE(picker->property("visible").toBool());
    // The form is already complete, so only the open sheet can hold this save back. An incomplete
    // form would leave the table empty for the wrong reason.
    QTest::keyClick(loader.window(), Qt::Key_S, Qt::ControlModifier);
    settle(loader);
    EXPECT_EQ(db().reads().getDevices().size(), 0u) << "saved under an open sheet";
    QMetaObject::invokeMethod(picker, "close");
    settle(loader);
    // Focus is put back by hand after the sheet closes, so the second press does come from a text
    // field.
    phone->forceActiveFocus();
    settle(loader);

    QTest::keyClick(loader.window(), Qt::Key_S, Qt::ControlModifier);
    settle(loader);
    // If the save was refused, the names of the fields in error are printed, joined by commas.
    ASSERT_EQ(db().reads().getDevices().size(), 1u) << QStringList(form->fieldErrors().keys()).join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(db().reads().getDevices().front().customerName, QStringLiteral("Omar"));
    EXPECT_EQ(db().reads().getDevices().front().customerPhone, QStringLiteral("07701234567"));
    loader.expectNoWarnings();
}

namespace {

// The whole item lies within the scroll view's visible part.
bool inViewport(QQuickItem* item, QQuickItem* view)
{
    // In the view's coordinates its upper edge is 0 and its lower edge is its height. In a view
    // 500 high, an item 40 high at 480 ends at 520 and counts as outside. Only the vertical
    // position is checked.
    const QRectF r = item->mapRectToItem(view, QRectF(0, 0, item->width(), item->height()));
    return r.top() >= 0 && r.bottom() <= view->height();
}

// Clicks the centre of the item. It does not scroll, so the item must already lie in the visible
// part of the window.
void clickItem(QmlLoader& loader, QQuickItem* item)
{
    QTest::mouseClick(loader.window(), Qt::LeftButton, Qt::NoModifier,
                      item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    settle(loader);
}

} // namespace

// Enter in a picker's search takes the match the search leaves when it leaves one: the saved
// customer fills the form, the spare part is ticked; with two matches Enter waits.
TEST_F(DeviceFormPageKeys, EnterInAPickerTakesItsSingleMatch)
{
    useBasicStyle();
    workshop().saveSetting(Setting::appLanguage, QStringLiteral("en"));
    // Both phones contain "07", but only Omar Khalid's contains "075". The search below depends on
    // this difference.
    db().tickets().upsertCustomer(QStringLiteral("Sara"), QStringLiteral("07701234567"));
    db().tickets().upsertCustomer(QStringLiteral("Omar Khalid"), QStringLiteral("07509876543"));
    addItem(QStringLiteral("Battery"), 5, 10.0);
    const qint64 glass = addItem(QStringLiteral("Glass"), 5, 8.0);
    QmlLoader loader;
    QObject* page = loader.load(kPage);
    ASSERT_TRUE(page) << loader.warnings().join(QLatin1Char('\n')).toStdString();
    loader.window()->requestActivate();
    settle(loader);
    auto* form = find<DeviceFormState>(page, "deviceForm");
    ASSERT_TRUE(form);
    const auto type = [&](const char* text) {
        for (const char* c = text; *c; ++c)
            QTest::keyClick(loader.window(), *c);
        // The list has to be filtered before Enter arrives, so each typed text is settled here.
        settle(loader);
    };

    clickItem(loader, find(page, "savedCustomerButton"));
    QObject* customers = page->findChild<QObject*>(QStringLiteral("customerPickerSheet"));
    ASSERT_TRUE(customers && customers->property("visible").toBool());
    QQuickItem* search = find(page, "pickerSheetSearch");
    ASSERT_TRUE(search);
    EXPECT_TRUE(search->hasActiveFocus()) << "the search takes the keyboard as the sheet opens";
    type("07");
    QTest::keyClick(loader.window(), Qt::Key_Return);
    settle(loader);
    EXPECT_TRUE(customers->property("visible").toBool()) << "two customers match: Enter waits";
    EXPECT_TRUE(form->customer()->customerName().isEmpty());
    // The search now reads "075", which leaves one customer, and the same Enter that waited before
    // takes the match and closes the sheet.
    type("5");
    QTest::keyClick(loader.window(), Qt::Key_Return);
    settle(loader);
    EXPECT_FALSE(customers->property("visible").toBool());
    EXPECT_EQ(form->customer()->customerName(), QStringLiteral("Omar Khalid"));
    EXPECT_EQ(form->customer()->customerPhone(), QStringLiteral("07509876543"));

    QObject* parts = page->findChild<QObject*>(QStringLiteral("partsPicker"));
    ASSERT_TRUE(parts);
    QMetaObject::invokeMethod(parts, "openWith", Q_ARG(QVariant, QVariant(QVariantList{})));
    settle(loader);
    QQuickItem* partsSearch = find(page, "pickerSearch");
    ASSERT_TRUE(partsSearch && partsSearch->isVisible());
    EXPECT_TRUE(partsSearch->hasActiveFocus());
    // Lower case "gla" matches "Glass" and not "Battery". Enter only ticks the part; the Apply
    // button then hands the selection to the form.
    type("gla");
    QTest::keyClick(loader.window(), Qt::Key_Return);
    settle(loader);
    clickItem(loader, find(page, "pickerApplyButton"));
    // Read as a property, the ids come as a QVariantList, the form in which QML sees them.
    const QVariantList picked = form->parts()->property("selectedInventoryItemIds").toList();
    ASSERT_EQ(picked.size(), 1);
    EXPECT_EQ(picked.front().toLongLong(), glass);
    loader.expectNoWarnings();
}

// Save pressed at the bottom of an incomplete ticket: the page scrolls back to the first field
// in error and puts the keyboard there, in either reading direction; the message goes once the
// field holds a value, and the next refusal finds the next field.
TEST_F(DeviceFormPageKeys, RefusedSaveScrollsToAndFocusesTheFirstFieldInError)
{
    useBasicStyle();
    for (const char* language : {"en", "ar"}) {
        SCOPED_TRACE(language);
        workshop().saveSetting(Setting::appLanguage, QString::fromLatin1(language));
        QmlLoader loader;
        // The window is kept low so that the save button and the model field cannot both be in
        // view. The two asserts after toBottom() confirm this, since otherwise there would be no
        // scrolling to test.
        QObject* page = loader.load(kPage, {}, 1366, 640);
        ASSERT_TRUE(page) << loader.warnings().join(QLatin1Char('\n')).toStdString();
        loader.window()->requestActivate();
        settle(loader);
        auto* form = find<DeviceFormState>(page, "deviceForm");
        ASSERT_TRUE(form);
        // With name and phone filled, the device model is the first field in error and the issue a
        // later one.
        form->customer()->setCustomerName(QStringLiteral("Omar"));
        form->customer()->setCustomerPhone(QStringLiteral("07701234567"));
        QQuickItem* scroll = find(page, "formScroll");
        ASSERT_TRUE(scroll);
        auto* flick = scroll->property("contentItem").value<QQuickItem*>();
        ASSERT_TRUE(flick);
        const auto toBottom = [&] {
            // The furthest scroll position is the content height less the visible height: 1500 and
            // 600 give 900. Content shorter than the view would give a negative number, so 0 is
            // the lower bound.
            flick->setProperty("contentY", std::max(0.0, flick->property("contentHeight").toDouble() - flick->height()));
            settle(loader);
        };
        toBottom();
        QQuickItem* save = find(page, "saveButton");
        QQuickItem* model = find(page, "deviceModelInput");
        ASSERT_TRUE(save && model);
        ASSERT_TRUE(inViewport(save, scroll));
        ASSERT_FALSE(inViewport(model, scroll));

        clickItem(loader, save);
        EXPECT_EQ(db().reads().getDevices().size(), 0u);
        EXPECT_TRUE(model->hasActiveFocus());
        EXPECT_TRUE(inViewport(model, scroll));
        EXPECT_TRUE(form->fieldErrors().contains(QStringLiteral("issue")));

        // The characters are typed without giving the model field focus first, so they reach it
        // only if the refused save really moved the keyboard there.
        for (const QChar c : QStringLiteral("iPhone"))
            QTest::keyClick(loader.window(), c.toLatin1());
        settle(loader);
        EXPECT_FALSE(form->fieldErrors().contains(QStringLiteral("deviceModel"))) << "cleared once filled";
        EXPECT_TRUE(form->fieldErrors().contains(QStringLiteral("issue"))) << "the others stay";

        // Back to the bottom, so that the second refusal has to scroll again, this time to the
        // issue.
        toBottom();
        clickItem(loader, save);
        QQuickItem* issue = find(page, "issueInput");
        ASSERT_TRUE(issue);
        EXPECT_TRUE(issue->hasActiveFocus());
        EXPECT_TRUE(inViewport(issue, scroll));
        loader.expectNoWarnings();
    }
}

namespace {

QPoint inWindow(QQuickItem* item, QPointF local)
{
    return item->mapToScene(local).toPoint();
}

} // namespace

// A real drag over the board: one stroke 1 → 3 → 9 takes the bridged 2 and 6, and the
// keyboard reaches "Save pattern".
TEST_F(DeviceFormPageKeys, DraggingOverTheBoardDrawsThePatternAndTheKeyboardSavesIt)
{
    useBasicStyle();
    workshop().saveSetting(Setting::appLanguage, QStringLiteral("ar"));
    QmlLoader loader;
    QObject* page = loader.load(kPage);
    ASSERT_TRUE(page) << loader.warnings().join(QLatin1Char('\n')).toStdString();
    loader.window()->requestActivate();
    auto* form = find<DeviceFormState>(page, "deviceForm");
    form->lock()->setDeviceLockEnabled(true);
    QObject* dialog = page->findChild<QObject*>(QStringLiteral("patternLockDialog"));
    ASSERT_TRUE(dialog);
    QMetaObject::invokeMethod(dialog, "openWith", Q_ARG(QVariant, QString()));
    settle(loader);
    QQuickItem* area = loader.find(QStringLiteral("patternDragArea"));
    ASSERT_TRUE(area);
    const qreal side = area->width();
    // The points come from PatternLockModel's own geometry for the current board size, so the drag
    // follows the layout instead of fixed pixels.
    auto centre = [&](int node) { return inWindow(area, PatternLockModel::centerForNode(node, side)); };
    // Node 1 stays top left in a right-to-left page.
    EXPECT_LT(loader.find(QStringLiteral("patternNode1"))->mapToScene({0, 0}).x(),
              loader.find(QStringLiteral("patternNode3"))->mapToScene({0, 0}).x());

    QTest::mousePress(loader.window(), Qt::LeftButton, Qt::NoModifier, centre(1));
    for (int node : {3, 9}) {
        const QPoint from = node == 3 ? centre(1) : centre(3);
        // Each leg is split into eight moves. For a leg from (50,50) to (250,50), step 4 lands on
        // (150,50), halfway between the nodes, and step 8 on the target. A single jump would send
        // no positions in between.
        for (int step = 1; step <= 8; ++step)
            QTest::mouseMove(loader.window(), from + (centre(node) - from) * step / 8);
    }
    QTest::mouseRelease(loader.window(), Qt::LeftButton, Qt::NoModifier, centre(9));
    settle(loader);
    auto* pattern = dialog->findChild<PatternLockModel*>(QStringLiteral("patternModel"));
    ASSERT_TRUE(pattern);
    EXPECT_EQ(pattern->patternValue(), QStringLiteral("1-2-3-6-9"));

    // Clear has the focus when the dialog opens; Tab goes on to Cancel and then Save.
    QQuickItem* save = loader.find(QStringLiteral("patternSaveButton"));
    ASSERT_TRUE(save);
    QTest::keyClick(loader.window(), Qt::Key_Tab);
    QTest::keyClick(loader.window(), Qt::Key_Tab);
    settle(loader);
    EXPECT_TRUE(save->hasActiveFocus());
    // Space presses the focused button, so the pattern is saved without the mouse.
    QTest::keyClick(loader.window(), Qt::Key_Space);
    settle(loader);
    EXPECT_EQ(form->lock()->deviceLockCode(), QStringLiteral("1-2-3-6-9"));
    EXPECT_FALSE(dialog->property("visible").toBool());
    loader.expectNoWarnings();
}

// A ticket received before 2020 opens the calendar on its first selectable day, not on a
// month it cannot show; confirming picks that day's midnight.
TEST_F(DeviceFormPageKeys, DatePickerOpensOnTheNearestSelectableDay)
{
    useBasicStyle();
    QmlLoader loader;
    QObject* page = loader.load(kPage);
    ASSERT_TRUE(page) << loader.warnings().join(QLatin1Char('\n')).toStdString();
    auto* form = find<DeviceFormState>(page, "deviceForm");
    QObject* picker = page->findChild<QObject*>(QStringLiteral("datePicker"));
    ASSERT_TRUE(picker);
    struct Opening { const char* day; int year; int month; int chosenDay; };
    // The first day lies before the calendar's range and moves to 1 January 2020, the second lies
    // past it and moves to 1 January 2100. The third is a leap day within the range and stays as
    // it is.
    for (const Opening& o : {Opening{"2019-05-03", 2020, 1, 1}, Opening{"2150-07-09", 2100, 1, 1},
                             Opening{"2024-02-29", 2024, 2, 29}}) {
        QMetaObject::invokeMethod(picker, "openOn", Q_ARG(QVariant, QString::fromLatin1(o.day)));
        settle(loader);
        EXPECT_EQ(picker->property("shownYear").toInt(), o.year) << o.day;
        // The picker counts months from 0 and the table from 1, so January is expected as 0.
        EXPECT_EQ(picker->property("shownMonth").toInt(), o.month - 1) << o.day;
        EXPECT_EQ(picker->property("chosenDay").toInt(), o.chosenDay) << o.day;
        QMetaObject::invokeMethod(picker, "close");
        settle(loader);
    }
    // The target tells the picker which date to write on confirming; "created" is the received
    // date that is read back below.
    picker->setProperty("target", QStringLiteral("created"));
    QMetaObject::invokeMethod(picker, "openOn", Q_ARG(QVariant, QStringLiteral("2019-05-03")));
    settle(loader);
    QQuickItem* confirm = loader.find(QStringLiteral("datePickerConfirm"));
    ASSERT_TRUE(confirm);
    QTest::mouseClick(loader.window(), Qt::LeftButton, Qt::NoModifier, confirm->mapToScene(QPointF(confirm->width() / 2, confirm->height() / 2)).toPoint());
    settle(loader);
    // The expected value is built in local time, so the test holds in whichever time zone it runs.
    EXPECT_EQ(form->dates()->createdAtMs(), QDateTime(QDate(2020, 1, 1), QTime(0, 0)).toMSecsSinceEpoch());
    loader.expectNoWarnings();
}
