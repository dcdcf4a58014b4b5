#pragma once

#include "app/app_composition.h"
#include "platform/bluetooth_link.h"
#include "platform/print_service.h"
#include "platform/share_sheet.h"
#include "platform/url_opener.h"
#include "shell/shell_first_run.h"
#include "support/page_host.h"
#include "support/qml_loader.h"
#include "support/silent_print_service.h"
#include "support/workshop_fixture.h"

#include <QtCore/QCoreApplication>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtQuickControls2/QQuickStyle>
#include <QtTest/QTest>

#include <functional>
#include <memory>
#include <vector>

// Every feature composed as the application composes them (app/app_composition.cpp), over
// the fixture's controller; the platform parts that would reach outside (printers, Bluetooth,
// the share sheet, the browser) answer as recorded stand-ins.
struct FullComposition
{
    // `adjust` changes the platform's choices before the features install (the screenshot
    // tool's, say); `modules` are the application's unless given (in another order, say).
    FullComposition(WorkshopController& workshop, const QString& sharedReceipts,
                    const std::function<void(AppPlatform&)>& adjust = {},
                    std::vector<std::unique_ptr<AppModule>> modules = AppComposition::appModules())
        : composition(workshop, std::move(modules))
    {
        AppPlatform platform;
        platform.printService = &printService;
        platform.bluetooth = &bluetooth;
        platform.shareSheet = &shareSheet;
        platform.urlOpener = &urlOpener;
        platform.sharedReceiptsDirectory = sharedReceipts;
        platform.playsScanSounds = false;
        platform.readsBackendConfig = false;
        if (adjust)
            adjust(platform);
        composition.install(std::move(platform));
    }

    SilentPrintService printService;
    RecordingBluetoothLink bluetooth;
    RecordingShareSheet shareSheet;
    RecordingUrlOpener urlOpener;
    AppComposition composition;
};

// The main shell with every feature in it, on a page stack as the root view has it (without
// its slides), over a started controller and a real store.
class FullShellFixture : public WorkshopFixture
{
protected:
    void SetUp() override
    {
        WorkshopFixture::SetUp();
        prepareShellFirstRun(workshop());
        composition = std::make_unique<FullComposition>(workshop(), path(QStringLiteral("shared-receipts")));
    }
    void TearDown() override
    {
        loader.reset();
        // As the application quits: the controller's closing hooks reach into the features.
        workshop().onClose();
        composition.reset();
        WorkshopFixture::TearDown();
    }

    bool showShell(int width = 1500, int height = 900)
    {
        startUp();
        loader = std::make_unique<QmlLoader>();
        root = loader->loadText(stackHost("qrc:/Korvanta/Shell/MainShell.qml"), {}, width, height);
        if (!root)
            return false;
        loader->window()->requestActivate();
        settle();
        return top() != nullptr;
    }
    void settle() { loader->settle(); }

    QObject* stack() const { return root->findChild<QObject*>(QStringLiteral("stack")); }
    int depth() const { return stack()->property("depth").toInt(); }
    QQuickItem* top() const { return qvariant_cast<QQuickItem*>(stack()->property("currentItem")); }
    QQuickItem* find(const QString& name) const { return loader->find(name); }
    QString headerTitle() const
    {
        QQuickItem* title = find(QStringLiteral("headerTitle"));
        return title ? title->property("text").toString() : QString();
    }
    void click(QQuickItem* item)
    {
        ASSERT_TRUE(item);
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(loader->window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        settle();
    }
    void press(int key, Qt::KeyboardModifiers modifiers)
    {
        QTest::keyClick(loader->window(), Qt::Key(key), modifiers);
        settle();
    }

    std::unique_ptr<FullComposition> composition;
    std::unique_ptr<QmlLoader> loader;
    QObject* root = nullptr;
};
