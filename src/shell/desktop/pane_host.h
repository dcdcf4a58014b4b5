#pragma once

#include "shell/desktop/home_dashboard_state.h"
#include "modularity/shell_action.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariant>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

// What the shell gives the page of a utility pane it loads (with `windowWidth`): the home
// figures, and the two ways back to the shell, choosing a section and asking for an action
// (a ShellAction). A page shown on its own may have none.
class PaneHost : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(HomeDashboardState* dashboard READ dashboard WRITE setDashboard NOTIFY dashboardChanged)
    // The pages features registered for the shell's slots, by name ("techniciansPaneBody").
    Q_PROPERTY(QVariantMap sectionPages READ sectionPages WRITE setSectionPages NOTIFY sectionPagesChanged)
public:
    explicit PaneHost(QObject* parent = nullptr) : QObject(parent) {}

    HomeDashboardState* dashboard() const { return m_dashboard; }
    void setDashboard(HomeDashboardState* dashboard)
    {
        if (dashboard == m_dashboard)
            return;
        m_dashboard = dashboard;
        Q_EMIT dashboardChanged();
    }

    QVariantMap sectionPages() const { return m_sectionPages; }
    void setSectionPages(const QVariantMap& pages)
    {
        if (pages == m_sectionPages)
            return;
        m_sectionPages = pages;
        Q_EMIT sectionPagesChanged();
    }
    Q_INVOKABLE void selectSection(int index) { Q_EMIT sectionRequested(index); }
    // One of the shell's actions (ShellAction), passed on by its name with the argument where
    // there is one (a record's id: "openDevice:42"); a value outside the enum is dropped.
    Q_INVOKABLE void requestAction(int action, const QVariant& argument = {})
    {
        const auto value = ShellAction::Action(action);
        if (ShellAction::name(value).isEmpty())
            return;
        if (!argument.isValid()) {
            Q_EMIT actionRequested(ShellAction::name(value));
            return;
        }
        // Ids come from QML as numbers: written whole, never in an exponent form.
        bool isNumber = false;
        const double number = argument.toDouble(&isNumber);
        const bool whole = isNumber && argument.typeId() != QMetaType::QString && number == double(qint64(number));
        Q_EMIT actionRequested(
            ShellAction::withArgument(value, whole ? QString::number(qint64(number)) : argument.toString()));
    }

Q_SIGNALS:
    void dashboardChanged();
    void sectionPagesChanged();
    void sectionRequested(int index);
    void actionRequested(const QString& action);

private:
    QPointer<HomeDashboardState> m_dashboard;
    QVariantMap m_sectionPages;
};
