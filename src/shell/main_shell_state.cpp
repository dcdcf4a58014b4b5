/*
 * Turns the section index kept by the workshop controller into what the shell displays: a valid
 * index, translated titles and a list of header buttons. A selection makes a round trip:
 * selectIndex writes to the controller's status, whose change signal leads to readIndex, which
 * updates m_index and rebuilds the header. Actions arrive as strings; resolvedAction turns the
 * plus button and keyboard codes into action names, which are then looked up in the shared
 * ShellRegistry. Titles and header actions are cached, so a change of language, index or alert
 * count has to trigger their rebuild.
 */
#include "shell/main_shell_state.h"

#include "core/workshop_controller.h"
#include "shell/rules/shortcut_map.h"
#include "shell/shell_entries.h"

#include <algorithm>

namespace {
// Shared by the code that creates the help entry and the code that flags it for QML, so the two
// cannot drift apart.
const QString kKeyboardShortcutsAction = QStringLiteral("keyboardShortcuts");
} // namespace

namespace ShellSections {

// Out-of-range values go to the nearest end: -1 becomes 0 (Home) and 9 becomes 5 (Cashier).
int clampIndex(int index)
{
    return std::clamp(index, 0, kCount - 1);
}

} // namespace ShellSections

// The order of the push_back calls is the display order: help, bell, the section's own entries,
// then the plus button. Translation comes in through `tr`, so this function needs no
// MainShellState.
std::vector<HeaderAction> headerActionsFor(int index, qint64 lowStockAlertCount,
                                           const std::function<QString(const QString&, const QString&)>& tr)
{
    using namespace ShellSections;
    std::vector<HeaderAction> actions;
    actions.push_back({kKeyboardShortcutsAction, QStringLiteral("help-circle"), false, {},
                       tr(QStringLiteral("اختصارات الكيبورد"), QStringLiteral("Keyboard shortcuts")), 0});
    // A negative count is treated as no alerts: plain bell, badge 0.
    actions.push_back({ShellAction::name(ShellAction::LowStockAlerts),
                       lowStockAlertCount > 0 ? QStringLiteral("bell-filled") : QStringLiteral("bell"), false,
                       {}, {}, std::max<qint64>(0, lowStockAlertCount)});
    switch (index) {
    case kDevices:
        actions.push_back({ShellAction::name(ShellAction::PrintAllDevices), QStringLiteral("printer"), false, {}, {}, 0});
        break;
    case kCustomers:
        actions.push_back({ShellAction::name(ShellAction::PrintAllCustomers), QStringLiteral("printer"), false, {}, {}, 0});
        break;
    case kReports:
        actions.push_back({ShellAction::name(ShellAction::PrintStatistics), QStringLiteral("printer"), false, {}, {}, 0});
        break;
    case kSpareParts:
        actions.push_back({ShellAction::name(ShellAction::RecordPurchase), QStringLiteral("cart-plus"), true, {},
                           tr(QStringLiteral("تسجيل شراء"), QStringLiteral("Record purchase")), 0});
        actions.push_back({ShellAction::name(ShellAction::SellPart), QStringLiteral("dollar-coin"), true,
                           QStringLiteral("#0EA5E9"), tr(QStringLiteral("بيع قطعة"), QStringLiteral("Sell part")), 0});
        actions.push_back({ShellAction::name(ShellAction::RecordDamage), QStringLiteral("warning"), false,
                           QStringLiteral("#EF4444"), tr(QStringLiteral("تسجيل تلف"), QStringLiteral("Record damage")), 0});
        actions.push_back({ShellAction::name(ShellAction::InventoryMore), QStringLiteral("more-vertical"), false, {},
                           tr(QStringLiteral("المزيد"), QStringLiteral("More")), 0});
        break;
    default:
        break;
    }
    // Reports and Cashier have no primary action of their own.
    if (index == kDevices || index == kCustomers || index == kSpareParts)
        actions.push_back({ShellAction::name(ShellAction::PrimaryAdd), QStringLiteral("plus"), true, {}, {}, 0});
    return actions;
}

// Builds titles and actions before a workshop is set, so a view bound to them finds Home's content
// instead of empty lists.
MainShellState::MainShellState(QObject* parent) : PageState(parent)
{
    rebuildTitles();
    rebuildHeaderActions();
}

void MainShellState::setWorkshop(WorkshopController* workshop)
{
    if (workshop == m_workshop)
        return;
    if (m_workshop)
        disconnect(m_workshop, nullptr, this, nullptr);
    m_workshop = workshop;
    watchLanguage(m_workshop);
    if (m_workshop)
        connect(&m_workshop->status(), &WorkshopStatus::shellIndexChanged, this, &MainShellState::readIndex);
    // Handlers of this signal still see the previous titles and index; those follow with their own
    // signals from the calls below.
    Q_EMIT workshopChanged();
    rebuildTitles();
    readIndex();
    // readIndex rebuilds the header only when the index moved. This call covers a new controller
    // with the same index, whose language may still differ and change the tooltips.
    rebuildHeaderActions();
}

// headerActionsChanged is also the notify signal of lowStockAlertCount, so the rebuild announces
// both the new badge and the new count.
void MainShellState::setLowStockAlertCount(qint64 count)
{
    if (count == m_lowStockAlertCount)
        return;
    m_lowStockAlertCount = count;
    rebuildHeaderActions();
}

// Leaves m_index alone and does not clamp; both happen in readIndex once the status reports the
// change. Without a workshop the call does nothing.
void MainShellState::selectIndex(int index)
{
    if (m_workshop)
        m_workshop->status().setShellIndex(index);
}

// Takes over the stored index, clamped. A stored 9 gives m_index 5 at once, and a queued call
// later writes 5 back to the controller. Without a workshop the index falls back to 0.
void MainShellState::readIndex()
{
    const int stored = m_workshop ? m_workshop->status().shellIndex() : 0;
    const int clamped = ShellSections::clampIndex(stored);
    if (clamped != m_index) {
        m_index = clamped;
        Q_EMIT indexChanged();
        // `title` is looked up by m_index and shares this notify signal, so it must be emitted
        // even though the list of titles is the same.
        Q_EMIT titlesChanged();
        rebuildHeaderActions();
    }
    // The view already shows the clamped section; the stored value is corrected after this
    // frame, and only if no other writer changed it meanwhile.
    if (clamped != stored && !m_correctionQueued) {
        // Keeps at most one correction in the event queue, however often the index changes before
        // it runs.
        m_correctionQueued = true;
        QMetaObject::invokeMethod(this, [this] {
            m_correctionQueued = false;
            if (!m_workshop)
                return;
            // Reads the index afresh instead of capturing it: if a stored 9 has become 2 by now, 2
            // is valid and nothing is written.
            const int now = m_workshop->status().shellIndex();
            const int fixed = ShellSections::clampIndex(now);
            if (now != fixed)
                m_workshop->status().setShellIndex(fixed);
        }, Qt::QueuedConnection);
    }
}

void MainShellState::retranslate()
{
    rebuildTitles();
    rebuildHeaderActions();
}

// The order must match the kHome..kCashier constants, because title() uses m_index as the position
// in this list. An unchanged list emits nothing.
void MainShellState::rebuildTitles()
{
    QStringList titles{
        tr(QStringLiteral("الرئيسية"), QStringLiteral("Home")),
        tr(QStringLiteral("الأجهزة"), QStringLiteral("Devices")),
        tr(QStringLiteral("العملاء"), QStringLiteral("Customers")),
        tr(QStringLiteral("التقارير"), QStringLiteral("Reports")),
        tr(QStringLiteral("قطع الغيار"), QStringLiteral("Spare Parts")),
        tr(QStringLiteral("الكاشير"), QStringLiteral("Cashier")),
    };
    if (titles == m_titles)
        return;
    m_titles = titles;
    Q_EMIT titlesChanged();
}

// Converts the structs to maps whose keys QML reads by name, so renaming a key here breaks its
// readers. Unlike rebuildTitles it does not compare with the old list and emits on each call.
void MainShellState::rebuildHeaderActions()
{
    QVariantList list;
    const auto translate = [this](const QString& ar, const QString& en) { return tr(ar, en); };
    for (const HeaderAction& a : headerActionsFor(m_index, m_lowStockAlertCount, translate)) {
        list.append(QVariantMap{
            {QStringLiteral("action"), a.action},
            {QStringLiteral("icon"), a.icon},
            {QStringLiteral("active"), a.active},
            {QStringLiteral("color"), a.color},
            {QStringLiteral("tooltip"), a.tooltip},
            {QStringLiteral("badgeCount"), a.badgeCount},
            // The help pill opens the shell's own dialog instead of asking a feature.
            {QStringLiteral("opensKeyboardShortcuts"), a.action == kKeyboardShortcutsAction},
        });
    }
    m_headerActions = list;
    Q_EMIT headerActionsChanged();
}

QString MainShellState::pageForAction(const QString& action) const
{
    return ShellRegistry::instance().actionPage(resolvedAction(action));
}

QString MainShellState::sectionPage(const QString& name) const
{
    return ShellRegistry::instance().sectionPage(name);
}

// Copies the registry's hash into a QVariantMap, which QML can read as a plain object; later
// registrations do not appear in a map already returned.
QVariantMap MainShellState::sectionPages() const
{
    QVariantMap pages;
    const QHash<QString, QString>& sections = ShellRegistry::instance().sectionPages();
    for (auto it = sections.begin(); it != sections.end(); ++it)
        pages.insert(it.key(), it.value());
    return pages;
}

QVariantList MainShellState::hostPages() const
{
    const ShellRegistry& registry = ShellRegistry::instance();
    QVariantList hosts;
    for (const QString& name : registry.hosts())
        hosts.append(QVariantMap{{QStringLiteral("name"), name}, {QStringLiteral("page"), registry.sectionPage(name)}});
    return hosts;
}

QString MainShellState::pushedPageForAction(const QString& action) const
{
    const QString resolved = resolvedAction(action);
    // A shortcut's action code that names no action opens nothing.
    return resolved.isEmpty() ? QString() : ShellRegistry::instance().pushedPage(resolved);
}

// The keyboard hands over its action code and the section's plus button says "primaryAdd";
// the quick actions and the header give their names.
QString MainShellState::resolvedAction(const QString& action) const
{
    // The plus button depends on the section: in Devices it means AddDevice, in Spare Parts
    // AddInventoryItem. In Customers it matches neither case, is not a number either, and so
    // passes through unchanged.
    const bool primaryAdd = action == ShellAction::name(ShellAction::PrimaryAdd);
    if (primaryAdd && m_index == ShellSections::kDevices)
        return ShellAction::name(ShellAction::AddDevice);
    if (primaryAdd && m_index == ShellSections::kSpareParts)
        return ShellAction::name(ShellAction::AddInventoryItem);
    bool isCode = false;
    const int code = action.toInt(&isCode);
    // Text that is not an integer is taken to be an action name already.
    if (!isCode)
        return action;
    if (code == int(ShellKeyboardAction::AddDevice))
        return ShellAction::name(ShellAction::AddDevice);
    if (code == int(ShellKeyboardAction::AddCustomer))
        return ShellAction::name(ShellAction::AddCustomer);
    if (code == int(ShellKeyboardAction::ProductLocations))
        return ShellAction::name(ShellAction::OpenProductLocations);
    if (code == int(ShellKeyboardAction::AddInventoryItem))
        return ShellAction::name(ShellAction::AddInventoryItem);
    if (code == int(ShellKeyboardAction::Expenses))
        return ShellAction::name(ShellAction::OpenExpenses);
    if (code == int(ShellKeyboardAction::Debts))
        return ShellAction::name(ShellAction::OpenDebts);
    if (code == int(ShellKeyboardAction::LowStock))
        return ShellAction::name(ShellAction::LowStockAlerts);
    // Codes without an action name end here, such as those for switching sections, Settings, Help
    // and Back. Callers see an empty string.
    return {};
}

bool MainShellState::isAction(const QString& action, int which) const
{
    const QString name = ShellAction::name(ShellAction::Action(which));
    // The check for an empty name matters because an unknown code also resolves to an empty
    // string, and the two would otherwise count as equal.
    return !name.isEmpty() && resolvedAction(action) == name;
}

// Parses the part after the first colon: "openDevice:42" gives 42. A missing colon, an empty name
// (":42"), text that is not a number, zero, negative ids and fractions such as 4.5 give 0.
double MainShellState::recordIdOfAction(const QString& action) const
{
    const qsizetype colon = action.indexOf(QLatin1Char(':'));
    if (colon <= 0)
        return 0;
    bool ok = false;
    const double id = action.mid(colon + 1).trimmed().toDouble(&ok);
    return ok && id > 0 && id == double(qint64(id)) ? id : 0;
}

// The id check comes first and guarantees a colon, so left() cuts exactly the name. That name goes
// to the registry as it is, without resolvedAction.
QString MainShellState::pageForRecordAction(const QString& action) const
{
    if (recordIdOfAction(action) <= 0)
        return {};
    return ShellRegistry::instance().actionPage(action.left(action.indexOf(QLatin1Char(':'))));
}

bool MainShellState::runActionHandler(const QString& action) const
{
    // A shortcut's code runs the handler of the action it names.
    return ShellRegistry::instance().run(resolvedAction(action));
}
