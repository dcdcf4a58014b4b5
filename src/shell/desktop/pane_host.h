#pragma once

#include "shell/desktop/home_dashboard_state.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>

// What the shell gives the page of a utility pane it loads (with `windowWidth`): the home
// figures, and the two ways back to the shell, choosing a section and asking for an action
// (one of the shell's action names). A page shown on its own may have none.
class PaneHost : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(HomeDashboardState* dashboard READ dashboard WRITE setDashboard NOTIFY dashboardChanged)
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

    Q_INVOKABLE void selectSection(int index) { Q_EMIT sectionRequested(index); }
    Q_INVOKABLE void requestAction(const QString& action) { Q_EMIT actionRequested(action); }

Q_SIGNALS:
    void dashboardChanged();
    void sectionRequested(int index);
    void actionRequested(const QString& action);

private:
    QPointer<HomeDashboardState> m_dashboard;
};
