// Renders registered pages offscreen to PNG files, for people to look at what the pages show.
//   korvanta_shots [--out DIR] [--width W --height H | --size WxH...] [PAGE...]
// Every page is rendered in Arabic, English and Kurdish, light and dark, through the
// controller's own language and theme, over a fresh store in a temporary folder. Each
// feature's pictures are listed next to its pages (<feature>/<feature>_shots.cpp) and named
// to the tool by its folder (korvanta_add_shots).
#include "app/app_composition.h"
#include "app/feature_shots.h"
#include "app/qml_plugins.h"
#include "app/sample_workshop.h"
#include "app/shots_support.h"
#include "assets/assets.h"
#include "core/workshop_controller.h"
#include "data/app_database.h"
#include "platform/bluetooth_link.h"
#include "platform/key_store.h"
#include "platform/print_service.h"
#include "platform/qt_print_dialogs.h"
#include "platform/share_sheet.h"
#include "platform/url_opener.h"
#include "printing/print_operations.h"
#include "printing/stock_printing.h"
#include "reports/printed_reports.h"
#include "reports/workflow/workflow_orchestrator.h"

#include <QtCore/QCommandLineParser>
#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QCoro/QCoroTask>
#include <QtGui/QFont>
#include <QtQml/QQmlEngine>
#include <QtQuickControls2/QQuickStyle>
#include <QtWidgets/QApplication>

#include <cstdio>
#include <functional>

namespace {

// Every picture, the shell's first, then each feature's in the order their folders give
// (feature_shots.h), and last those whose state stays with the controller.
std::vector<ShotPage> allShots()
{
    std::vector<ShotPage> pages;
    for (auto&& list : {shellShots(), featureShots(), shellClosingShots()})
        pages.insert(pages.end(), list.begin(), list.end());
    return pages;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("korvanta-shots"));
    Assets::registerFonts();
    QGuiApplication::setFont(QFont(Assets::kFontFamily));
    QQuickStyle::setStyle(QStringLiteral("Basic"));

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("out"), QStringLiteral("Output folder."), QStringLiteral("dir"),
                      QStringLiteral("build/shots")});
    parser.addOption({QStringLiteral("width"), QStringLiteral("Window width (else each page's own widths)."),
                      QStringLiteral("px")});
    parser.addOption({QStringLiteral("height"), QStringLiteral("Window height."), QStringLiteral("px"),
                      QStringLiteral("820")});
    parser.addOption({QStringLiteral("size"),
                      QStringLiteral("A window size WxH, in place of the widths and the height; may be repeated "
                                     "(--size 1366x820 --size 1024x700)."),
                      QStringLiteral("WxH")});
    parser.addPositionalArgument(QStringLiteral("page"), QStringLiteral("Pages to render (all when none)."));
    parser.process(app);

    const QString outDir = parser.value(QStringLiteral("out"));
    QDir().mkpath(outDir);
    const int height = parser.value(QStringLiteral("height")).toInt();
    const QStringList wanted = parser.positionalArguments();
    QList<QSize> sizes;
    for (const QString& value : parser.values(QStringLiteral("size"))) {
        const QStringList parts = value.split(QLatin1Char('x'));
        const int w = parts.size() == 2 ? parts[0].toInt() : 0;
        const int h = parts.size() == 2 ? parts[1].toInt() : 0;
        if (w <= 0 || h <= 0) {
            fprintf(stderr, "shots: a size reads WxH, not %s\n", qPrintable(value));
            return 2;
        }
        sizes << QSize(w, h);
    }

    // A fresh store, so that what is shown never depends on this computer's data; pages that
    // ask for it get a second store holding the sample workshop.
    QTemporaryDir storeDir;
    QTemporaryDir sampleDir;
    AppDatabase::resetForTests(storeDir.path());
    InMemoryKeyStore keyStore;
    WorkshopEnvironment environment;
    environment.keyStore = &keyStore;
    WorkshopController workshop(environment);
    WorkshopController::setQmlInstance(&workshop);
    // The application's own composition over stand-ins: no Bluetooth printer, share sheet or
    // browser is reached from a picture, the pictures show stores this version wrote (nothing
    // of an older installation to bring in), and photos a picture adds are copied into a folder
    // of its own, never the user's documents.
    CupsPrintService printService(std::make_shared<QtPrintDialogs>());
    RecordingBluetoothLink bluetoothLink;
    RecordingShareSheet shareSheet;
    RecordingUrlOpener urlOpener;
    AppPlatform platform;
    platform.printService = &printService;
    platform.bluetooth = &bluetoothLink;
    platform.shareSheet = &shareSheet;
    platform.urlOpener = &urlOpener;
    platform.sharedReceiptsDirectory = storeDir.filePath(QStringLiteral("shared-receipts"));
    platform.ticketDocumentsDirectory = storeDir.path();
    platform.playsScanSounds = false;
    platform.bringsInOlderData = false;
    platform.readsBackendConfig = false;
    AppComposition composition(workshop);
    composition.install(std::move(platform));
    ShotServices& services = shotServices();
    services.printOps = composition.context().find<PrintOperations>();
    services.stockPrints = composition.context().find<StockPrinting>();
    services.printedReports = composition.context().find<PrintedReports>();
    services.workflow = composition.context().find<WorkflowOrchestrator>();
    services.printService = &printService;
    bool sampleShown = false;
    bool sampleSeeded = false;
    auto useStore = [&](bool sample) {
        if (sample == sampleShown)
            return;
        AppDatabase::resetForTests(sample ? sampleDir.path() : storeDir.path());
        if (sample && !sampleSeeded) {
            seedSampleWorkshop(AppDatabase::instance(), QDateTime::currentMSecsSinceEpoch());
            sampleSeeded = true;
        }
        QCoro::waitFor(workshop.loadSettings());
        workshop.loadData();
        sampleShown = sample;
    };

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    int failures = 0;
    int rendered = 0;
    for (const ShotPage& page : allShots()) {
        if (!wanted.isEmpty() && !wanted.contains(QLatin1String(page.name)))
            continue;
        QList<QSize> pageSizes = sizes;
        if (pageSizes.isEmpty()) {
            QList<int> widths = page.widths;
            if (parser.isSet(QStringLiteral("width")))
                widths = {parser.value(QStringLiteral("width")).toInt()};
            for (int width : widths)
                pageSizes << QSize(width, height);
        }
        try {
            useStore(page.sample);
        } catch (const std::exception& e) {
            fprintf(stderr, "shots: %s: the store could not be prepared: %s\n", page.name, e.what());
            ++failures;
            continue;
        }
        for (const QSize& size : pageSizes) {
            for (const QString& lang : {QStringLiteral("ar"), QStringLiteral("en"), QStringLiteral("ckb")}) {
                for (const QString& theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
                    if (render(engine, workshop, page, lang, theme, size, outDir, !sizes.isEmpty()))
                        ++rendered;
                    else
                        ++failures;
                }
            }
        }
    }
    QTemporaryDir logoDir;
    const QString logoPath = logoDir.filePath(QStringLiteral("logo.png"));
    QFile::copy(QStringLiteral(":/images/korvanta_logo_mark.png"), logoPath);
    // A printed document over the sample workshop, in each language.
    const auto renderPrinted = [&](const char* name, const std::function<bool(const QString&)>& renderIn) {
        if (!wanted.isEmpty() && !wanted.contains(QLatin1String(name)))
            return;
        try {
            useStore(true);
        } catch (const std::exception& e) {
            fprintf(stderr, "shots: %s: the store could not be prepared: %s\n", name, e.what());
            ++failures;
            return;
        }
        for (const QString& lang : {QStringLiteral("ar"), QStringLiteral("en"), QStringLiteral("ckb")}) {
            if (renderIn(lang))
                ++rendered;
            else
                ++failures;
        }
    };
    const ShotPrintFiles files{logoPath, outDir};
    for (const ShotPrint& print : featurePrints())
        renderPrinted(print.name, [&](const QString& lang) { return print.render(workshop, lang, files); });
    // As the application quits: the features stop their timers, loops and sockets (a signed-in
    // picture starts the cloud's realtime loop) before the composition takes them down, so no
    // reply or timer reaches an object already gone while the tool ends.
    workshop.onClose();
    QCoreApplication::processEvents();
    services = ShotServices{};
    WorkshopController::setQmlInstance(nullptr);
    if (rendered == 0 && failures == 0) {
        fprintf(stderr, "shots: no page named %s\n", qPrintable(wanted.join(QLatin1Char(' '))));
        return 2;
    }
    return failures == 0 ? 0 : 1;
}
