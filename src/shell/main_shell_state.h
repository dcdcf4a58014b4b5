#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <vector>

#include "core/page_state.h"
#include "core/workshop_controller.h"

// The six sections of the main shell, in their fixed index order.
namespace ShellSections {
constexpr int kHome = 0;
constexpr int kDevices = 1;
constexpr int kCustomers = 2;
constexpr int kReports = 3;
constexpr int kSpareParts = 4;
constexpr int kCashier = 5;
constexpr int kCount = 6;

int clampIndex(int index);
} // namespace ShellSections

// One element of a section's header, in display order. `action` names what a press does;
// the shell forwards it to the feature that owns it.
struct HeaderAction
{
    QString action;
    QString icon;
    bool active = false;
    QString color;  // empty: the accent colour
    QString tooltip;
    qint64 badgeCount = 0;
};

// The header elements of section `index` (Home has none shown, but gets the common two),
// with the number of low-stock alerts on the bell.
std::vector<HeaderAction> headerActionsFor(int index, qint64 lowStockAlertCount,
                                           const std::function<QString(const QString&, const QString&)>& tr);

// The state behind MainShell: the selected section (always 0..5, written back into the
// controller after the frame when it was outside), the section titles and header actions.
class MainShellState : public PageState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(WorkshopController* workshop READ workshop WRITE setWorkshop NOTIFY workshopChanged)
    Q_PROPERTY(int index READ index NOTIFY indexChanged)
    Q_PROPERTY(QStringList titles READ titles NOTIFY titlesChanged)
    Q_PROPERTY(QString title READ title NOTIFY titlesChanged)
    Q_PROPERTY(QVariantList headerActions READ headerActions NOTIFY headerActionsChanged)
    Q_PROPERTY(int lowStockAlertCount READ lowStockAlertCount WRITE setLowStockAlertCount
                   NOTIFY headerActionsChanged)
public:
    explicit MainShellState(QObject* parent = nullptr);

    WorkshopController* workshop() const { return m_workshop; }
    void setWorkshop(WorkshopController* workshop);
    int index() const { return m_index; }
    QStringList titles() const { return m_titles; }
    QString title() const { return m_titles.value(m_index); }
    QVariantList headerActions() const { return m_headerActions; }
    qint64 lowStockAlertCount() const { return m_lowStockAlertCount; }
    void setLowStockAlertCount(qint64 count);

    Q_INVOKABLE void selectIndex(int index);
    // The form page a header, quick or keyboard action opens (empty: none registered); the
    // section's plus button and Ctrl+N name the section's own add action.
    Q_INVOKABLE QString pageForAction(const QString& action) const;
    // The page a section or a host of the shell loads, as a feature registered it (empty: none).
    Q_INVOKABLE QString sectionPage(const QString& name) const;
    // Every section or host page the features registered, by name (for the desktop views'
    // slots: the home canvas's card, the technicians pane's body).
    Q_INVOKABLE QVariantMap sectionPages() const;
    // The hosts the features registered over the main shell, in their order: each a map of its
    // name and page.
    Q_INVOKABLE QVariantList hostPages() const;
    // The page an action of the shell pushes (a quick action's name, or a shortcut's action
    // code as text) from a feature's shell entry; empty while that feature is not part of
    // this version.
    Q_INVOKABLE QString pushedPageForAction(const QString& action) const;
    // Whether the action is `which` (a ShellAction) once the section's plus button and the
    // keyboard's codes are resolved ("primaryAdd" in Spare Parts is AddInventoryItem).
    Q_INVOKABLE bool isAction(const QString& action, int which) const;
    // Runs a registered handler for the action; false when there is none.
    Q_INVOKABLE bool runActionHandler(const QString& action) const;
    // An action that names one record ("openDevice:42", from the home's latest tickets and the
    // technician agenda): the page registered for its name, pushed with the row id. Empty when
    // no page is registered or the id is not a row id above 0.
    Q_INVOKABLE QString pageForRecordAction(const QString& action) const;
    Q_INVOKABLE double recordIdOfAction(const QString& action) const;

Q_SIGNALS:
    void workshopChanged();
    void indexChanged();
    void titlesChanged();
    void headerActionsChanged();

private:
    QString resolvedAction(const QString& action) const;
    void readIndex();
    void rebuildTitles();
    void rebuildHeaderActions();
    using PageState::tr;
    void retranslate() override;

    QPointer<WorkshopController> m_workshop;
    int m_index = 0;
    QStringList m_titles;
    QVariantList m_headerActions;
    qint64 m_lowStockAlertCount = 0;
    bool m_correctionQueued = false;
};
