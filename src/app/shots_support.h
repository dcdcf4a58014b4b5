#pragma once

// What the screenshot tool (korvanta_shots) is made of: the record of one picture, the
// helpers every feature's recipes share, and the shell's lists of pictures. Each feature's
// lists are defined next to its pages (<feature>/<feature>_shots.cpp, compiled into the tool
// alone) and declared by the generated app/feature_shots.h from its korvanta_add_shots.

#include <QtCore/QList>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtCore/QStringView>

#include <functional>
#include <vector>

class PrintOperations;
class PrintService;
class PrintedReports;
class QObject;
class QQmlEngine;
class StockPrinting;
class WorkflowOrchestrator;
class WorkshopController;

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
    // Shown over the sample workshop (seedSampleWorkshop) instead of an empty store.
    bool sample = false;
    // A view of the desktop shell shown on its own: the QML of one item, placed in a page
    // that gives it `dashboard` (the home figures of the sample workshop). `url` is unused.
    const char* view = nullptr;
    // The window height of the picture (0: the command line's height).
    int height = 0;
    // Runs on the shown root before the picture: opens a pane, folds the sidebar...
    std::function<void(QObject&)> afterShow = nullptr;
};

// Where a printed document's picture goes, and the workshop logo it may show.
struct ShotPrintFiles
{
    QString logoPath;
    QString outDir;
};

// A printed document drawn as its print path draws it, once per language, over the sample
// workshop; the file is `<name>-<lang>.png`.
struct ShotPrint
{
    const char* name;
    std::function<bool(WorkshopController&, const QString& lang, const ShotPrintFiles&)> render;
};

// The application's objects the recipes reach, set by the tool once its composition is
// installed and cleared before it ends.
struct ShotServices
{
    PrintOperations* printOps = nullptr;
    StockPrinting* stockPrints = nullptr;
    PrintedReports* printedReports = nullptr;
    WorkflowOrchestrator* workflow = nullptr;
    PrintService* printService = nullptr;
};
ShotServices& shotServices();

// The window of the application, which most pictures of the shell load.
inline constexpr const char* kRoot = "qrc:/Korvanta/Shell/KorvantaApp.qml";
// The desktop home canvas on its own (a view, see ShotPage::view).
inline constexpr const char* kHomeView =
    "DesktopHomeCanvas { anchors.fill: parent; dashboard: page.dashboard;"
    " quickActions: page.quickActions; cardPage: page.host.sectionPages['homeCard'] || '' }";

// Past the splash screen; `answered` also past the consent, the start-up hint and the
// official page prompt.
void ready(WorkshopController& w);
void answered(WorkshopController& w);
// The technicians a workshop keeps in its directory, for the chips and the picker sheet.
void withTechnicians(WorkshopController& w);

// The first object named `name` anywhere under the root, pushed pages and loaders included.
QObject* findNamed(QObject* root, QStringView name);
// The shell's layout state anywhere under the root.
QObject* findShellLayout(QObject* root);
// Opens one of the shell's utility panes, as its button does.
std::function<void(QObject&)> openPane(const char* pane);

// The page around a view: the theme's background, the reading direction of the language,
// the home figures of the workshop and what the shell would give the views.
QByteArray viewPage(const char* view);
// Runs the event loop for `ms` milliseconds.
void pump(int ms);
// Renders one page in one language, theme and size to `<name>-<lang>-<theme>-<size>.png`.
bool render(QQmlEngine& engine, WorkshopController& workshop, const ShotPage& page, const QString& lang,
            const QString& theme, const QSize& requestedSize, const QString& outDir, bool exactSize);

// The shell's own pictures, first of all.
std::vector<ShotPage> shellShots();
// The pictures shown after every other: the store-damage banner stays with the controller
// until it closes, as it does in the application.
std::vector<ShotPage> shellClosingShots();
