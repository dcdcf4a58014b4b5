#include "app/app_composition.h"
#include "app/qml_plugins.h"
#include "assets/assets.h"
#include "core/startup_table_reads.h"
#include "core/workshop_controller.h"
#include "platform/bluetooth_link.h"
#include "platform/installer_launcher.h"
#include "platform/paths.h"
#include "platform/print_service.h"
#include "platform/qt_print_dialogs.h"
#include "platform/share_sheet.h"
#include "platform/url_opener.h"
#include "retail/retail_cashier_state.h"
#include "retail/retail_operations.h"

#include <QtGui/QFont>
#include <QtCore/QTimer>
#include <QtGui/QIcon>
#include <QtQml/QQmlApplicationEngine>
#include <QtQml/QQmlComponent>
#include <QtQuick/QQuickWindow>
#include <QtQuickControls2/QQuickStyle>
#include <QtWidgets/QApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

namespace {

// Under KORVANTA_STARTUP_TRACE each step of the start-up is stamped on standard error: the
// monotonic clock and this thread's processor time (nanoseconds), to lay beside the moment a
// launcher started the process.
bool mainTraced = false;

void traceStage(const char* name)
{
    if (!mainTraced)
        return;
    // The steady clock is the monotonic one where launchers read it (CLOCK_MONOTONIC on Linux);
    // the thread's processor time is -1 where the system keeps none per thread.
    const long long now =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
    long long spentNs = -1;
#if defined(CLOCK_THREAD_CPUTIME_ID)
    timespec spent{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &spent) == 0)
        spentNs = static_cast<long long>(spent.tv_sec) * 1000000000LL + spent.tv_nsec;
#endif
    std::fprintf(stderr, "stage %s %lld %lld\n", name, now, spentNs);
}

// What the splash's first frame does not wait on: the window's icon reads and decodes its
// picture (asking the image plugins about it), and the faces the splash does not draw.
void completeAfterFirstFrame()
{
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/images/korvanta_logo_mark.png")));
    if (!Assets::registerFonts())
        qWarning() << "Some bundled fonts could not be loaded";
}

// The main shell's types, compiled while the start-up load waits on the store, so that the
// gate builds the shell from them once the lists are in rather than compiling them then. The
// component is the engine's for as long as it runs, which keeps the compiled types cached.
void prepareShellTypes(QQmlEngine& engine)
{
    new QQmlComponent(&engine, QUrl(QStringLiteral("qrc:/Korvanta/Shell/MainShell.qml")), QQmlComponent::Asynchronous,
                      &engine);
}

// The sale of the "sale" trace: one unit of the first product in stock, as the cashier page
// makes it.
void traceSale(WorkshopController& workshop, AppComposition& composition)
{
    std::fputs("settled\n", stdout);
    std::fflush(stdout);
    bool sold = false;
    if (RetailOperations* retail = composition.context().find<RetailOperations>()) {
        RetailCashierState cashier;
        cashier.setOperations(retail);
        for (const RetailProductModel& product : workshop.lists().retail().retailProducts()) {
            if (product.id && product.quantity >= 1) {
                sold = cashier.addProduct(double(*product.id)) && cashier.confirmCheckout();
                break;
            }
        }
    }
    traceStage("sold");
    std::fputs(sold ? "sold\n" : "no-sale\n", stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[])
{
    mainTraced = std::getenv("KORVANTA_STARTUP_TRACE") != nullptr;
    traceStage("main");
    // The display layer first: every platform call below needs it.
    QApplication app(argc, argv);
    traceStage("application");
    QCoreApplication::setApplicationName(QStringLiteral("korvanta"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KORVANTA_VERSION));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Korvanta"));
    // Ties the windows to the installed desktop entry, so docks and task bars show its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("korvanta"));

    // The faces the splash draws with now, the others once its first frame is up.
    if (!Assets::registerStartupFonts())
        qWarning() << "Some bundled fonts could not be loaded";
    QFont font(Assets::kFontFamily);
    font.setPointSizeF(10.5);
    QGuiApplication::setFont(font);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    traceStage("fonts");

    // The one controller. Its appearance is read before any window exists so that the
    // first frame already has the right language, theme and colours; this is also the
    // store's first (and only) opening.
    WorkshopController workshop{WorkshopEnvironment{}};
    // Every feature composed over the controller (app_composition.cpp); their settings codecs
    // are in place before the store's first reading. The platform parts they reach through
    // come once the window's settings are read, and outlive the features.
    std::unique_ptr<CupsPrintService> printService;
    std::unique_ptr<BluetoothPrinterLink> bluetoothLink;
    std::unique_ptr<ShareSheet> shareSheet;
    std::unique_ptr<UrlOpener> urlOpener;
    std::unique_ptr<InstallerLauncher> installerLauncher;
    traceStage("controller");
    AppComposition composition(workshop);
    traceStage("composition");
    workshop.primeStartupAppearance();
    traceStage("appearance");
    // Every table is read on worker threads while the window below is built and the splash
    // shows; the start-up load takes the reads over once the splash is up.
    StartupTableReads::begin(workshop);
    traceStage("reads");
    WorkshopController::setQmlInstance(&workshop);
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &workshop, [&workshop] { workshop.onClose(); });

    // KORVANTA_STARTUP_TRACE=1 prints "first-frame" and "ready" on standard output as each
    // is reached, for a benchmark timing the start-up from outside; =exit also quits once
    // ready; =sale waits five seconds after ready (the deferred start-up steps), prints
    // "settled", then sells one unit of the first product in stock through the cashier's
    // state and prints "sold" (or "no-sale"), for a benchmark reading the memory at each.
    const QByteArray trace = qgetenv("KORVANTA_STARTUP_TRACE");
    if (!trace.isEmpty()) {
        QObject::connect(
            &workshop.status(), &WorkshopStatus::isBootstrappedChanged, &app,
            [&workshop, &composition, exitWhenReady = trace == "exit", sale = trace == "sale"] {
                if (!workshop.status().isBootstrapped())
                    return;
                traceStage("ready");
                std::fputs("ready\n", stdout);
                std::fflush(stdout);
                if (exitWhenReady)
                    QCoreApplication::exit(0);
                if (sale)
                    QTimer::singleShot(5000, &workshop, [&workshop, &composition] { traceSale(workshop, composition); });
            },
            Qt::QueuedConnection);
    }

    printService = std::make_unique<CupsPrintService>(std::make_shared<QtPrintDialogs>());
    bluetoothLink = makeQtBluetoothPrinterLink();
    shareSheet = makeDesktopShareSheet();
    urlOpener = makeDesktopUrlOpener();
    AppPlatform platform;
    platform.printService = printService.get();
    platform.bluetooth = bluetoothLink.get();
    platform.shareSheet = shareSheet.get();
    platform.urlOpener = urlOpener.get();
    installerLauncher = makeSystemInstallerLauncher();
    platform.installerLauncher = installerLauncher.get();
    platform.sharedReceiptsDirectory = Paths::applicationSupportDirectory() + QStringLiteral("/shared-receipts");
    traceStage("platform");
    composition.install(std::move(platform));
    traceStage("install");

    QQmlApplicationEngine engine;
    // Qt 6.4 does not look for the application's own QML modules in the resources by itself.
    engine.addImportPath(QStringLiteral("qrc:/"));
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreationFailed, &app,
                     [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/Korvanta/App/Main.qml")));
    traceStage("loaded");

    // The start-up load takes over the tables read meanwhile, which can take seconds on a
    // large store: it starts once the splash has shown its first frame, so the window never
    // waits on the store.
    // The splash gate follows isBootstrapped.
    QQuickWindow* window = engine.rootObjects().isEmpty()
                               ? nullptr
                               : qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
    if (window && window->isVisible()) {
        auto started = std::make_shared<bool>(false);
        QObject::connect(
            window, &QQuickWindow::frameSwapped, &workshop,
            [&workshop, &engine, started, traced = !trace.isEmpty()] {
                if (*started)
                    return;
                *started = true;
                if (traced) {
                    traceStage("frame");
                    std::fputs("first-frame\n", stdout);
                    std::fflush(stdout);
                }
                completeAfterFirstFrame();
                workshop.onInit();
                prepareShellTypes(engine);
            },
            Qt::QueuedConnection);
    } else {
        completeAfterFirstFrame();
        workshop.onInit();
    }
    const int result = app.exec();
    // The composition clears the features' QML singletons as it ends, before the controller's.
    WorkshopController::setQmlInstance(nullptr);
    return result;
}
