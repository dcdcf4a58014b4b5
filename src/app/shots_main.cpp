// Renders registered pages offscreen to PNG files, for people to look at what the pages show.
//   korvanta_shots [--out DIR] [--width W --height H] [PAGE...]
// Every page is rendered in Arabic, English and Kurdish, light and dark, through the
// controller's own language and theme, over a fresh store in a temporary folder.
#include "assets/assets.h"
#include "core/workshop_controller.h"
#include "data/app_database.h"
#include "platform/key_store.h"

#include <QtCore/QCommandLineParser>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtGui/QFont>
#include <QtGui/QImage>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQml/QQmlExtensionPlugin>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtQuickControls2/QQuickStyle>
#include <QtWidgets/QApplication>

#include <cstdio>
#include <functional>

Q_IMPORT_QML_PLUGIN(Korvanta_CorePlugin)
Q_IMPORT_QML_PLUGIN(Korvanta_AppPlugin)
Q_IMPORT_QML_PLUGIN(Korvanta_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Korvanta_AppUiPlugin)
Q_IMPORT_QML_PLUGIN(Korvanta_AppUi_ItemsPlugin)

namespace {

struct ShotPage
{
    const char* name;
    const char* url;
    // Puts the controller into the state the page shows.
    std::function<void(WorkshopController&)> prepare;
    // Widths rendered when none is asked for on the command line.
    QList<int> widths;
    // How long the page runs before the picture (timed prompts, animations).
    int settleMs = 150;
};

const char* const kRoot = "qrc:/Korvanta/Shell/KorvantaApp.qml";

void ready(WorkshopController& w)
{
    w.setIsBootstrapped(true);
}
void answered(WorkshopController& w)
{
    ready(w);
    w.setPrivacyPolicyAcceptedAtMs(1);
    w.setStartupHintShownAtMs(1);
    w.setOfficialPagePromptShownAtMs(1);
}

const ShotPage kPages[] = {
    {"Splash", kRoot, [](WorkshopController& w) { w.setIsBootstrapped(false); }, {1366}},
    {"Consent", kRoot, ready, {1366}},
    {"Hint", kRoot, [](WorkshopController& w) { ready(w); w.setPrivacyPolicyAcceptedAtMs(1); }, {1366}},
    {"Shell", kRoot, [](WorkshopController& w) { answered(w); w.setShellIndex(0); }, {1000, 1366, 1920}},
    {"ShellSpareParts", kRoot, [](WorkshopController& w) { answered(w); w.setShellIndex(4); }, {1000, 1366, 1920}},
    {"ShellCustomers", kRoot, [](WorkshopController& w) { answered(w); w.setShellIndex(2); }, {1366}},
    {"OfficialPagePrompt", kRoot,
     [](WorkshopController& w) { answered(w); w.setOfficialPagePromptShownAtMs(0); w.setShellIndex(0); }, {1366}, 900},
};

void pump(int ms)
{
    QElapsedTimer timer;
    timer.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    } while (timer.elapsed() < ms);
}

bool render(QQmlEngine& engine, WorkshopController& workshop, const ShotPage& page, const QString& lang,
            const QString& theme, const QSize& size, const QString& outDir)
{
    workshop.setAppLanguage(lang);
    workshop.setThemePreference(theme);
    workshop.setShellIndex(0);
    page.prepare(workshop);

    engine.clearComponentCache();
    QQmlComponent component(&engine, QUrl(QString::fromLatin1(page.url)));
    std::unique_ptr<QObject> object(component.create());
    if (!object) {
        fprintf(stderr, "shots: %s: %s\n", page.name, qPrintable(component.errorString()));
        return false;
    }
    QQuickWindow* window = qobject_cast<QQuickWindow*>(object.get());
    std::unique_ptr<QQuickWindow> host;
    if (!window) {
        auto* item = qobject_cast<QQuickItem*>(object.get());
        if (!item)
            return false;
        host = std::make_unique<QQuickWindow>();
        item->setParentItem(host->contentItem());
        item->setSize(size);
        window = host.get();
    }
    window->resize(size);
    window->show();
    pump(page.settleMs);
    const QImage image = window->grabWindow();
    const QString file = QDir(outDir).filePath(
        QStringLiteral("%1-%2-%3-%4.png").arg(QLatin1String(page.name), lang, theme).arg(size.width()));
    if (image.isNull() || !image.save(file)) {
        fprintf(stderr, "shots: could not write %s\n", qPrintable(file));
        return false;
    }
    printf("%s\n", qPrintable(file));
    return true;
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
    parser.addPositionalArgument(QStringLiteral("page"), QStringLiteral("Pages to render (all when none)."));
    parser.process(app);

    const QString outDir = parser.value(QStringLiteral("out"));
    QDir().mkpath(outDir);
    const int height = parser.value(QStringLiteral("height")).toInt();
    const QStringList wanted = parser.positionalArguments();

    // A fresh store, so that what is shown never depends on this computer's data.
    QTemporaryDir storeDir;
    AppDatabase::resetForTests(storeDir.path());
    InMemoryKeyStore keyStore;
    WorkshopEnvironment environment;
    environment.keyStore = &keyStore;
    WorkshopController workshop(environment);
    WorkshopController::setQmlInstance(&workshop);

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    int failures = 0;
    int rendered = 0;
    for (const ShotPage& page : kPages) {
        if (!wanted.isEmpty() && !wanted.contains(QLatin1String(page.name)))
            continue;
        QList<int> widths = page.widths;
        if (parser.isSet(QStringLiteral("width")))
            widths = {parser.value(QStringLiteral("width")).toInt()};
        for (int width : widths) {
            for (const QString& lang : {QStringLiteral("ar"), QStringLiteral("en"), QStringLiteral("ckb")}) {
                for (const QString& theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
                    if (render(engine, workshop, page, lang, theme, QSize(width, height), outDir))
                        ++rendered;
                    else
                        ++failures;
                }
            }
        }
    }
    WorkshopController::setQmlInstance(nullptr);
    if (rendered == 0 && failures == 0) {
        fprintf(stderr, "shots: no page named %s\n", qPrintable(wanted.join(QLatin1Char(' '))));
        return 2;
    }
    return failures == 0 ? 0 : 1;
}
