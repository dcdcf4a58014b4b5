#pragma once

#include "settings/directories/directory_events.h"
#include "technicians/technician_directory.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <vector>


class QJSEngine;
class QQmlEngine;
class WorkshopController;

// The technician directory's add, edit and delete. An edit or a delete rewrites the tickets'
// technician columns and stores the new directory in one transaction; `technicianDirectory`
// shows the new list only once that commit is kept, so a refused write leaves the tickets,
// the setting and the list as they were. Each answers true when it ran to the end (also when
// nothing changed) and false when a check failed or the store refused; a snackbar says which.
// The screens ask through the request signals for the pages and dialogs the shell shows.
class TechnicianOperations : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(TechnicianOps)
    QML_SINGLETON

public:
    explicit TechnicianOperations(WorkshopController& workshop, QObject* parent = nullptr);

    static void setQmlInstance(TechnicianOperations* operations);
    static TechnicianOperations* qmlInstance();
    static TechnicianOperations* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    WorkshopController& workshop() const { return m_workshop; }
    // What the technicians' records announce (see TechnicianEvents).
    TechnicianEvents& events() { return m_events; }

    Q_INVOKABLE bool addTechnicianProfile(const QString& name, const QString& phone);
    Q_INVOKABLE bool saveTechnicianProfile(const QString& newName, const QString& phone, const QString& currentName);
    Q_INVOKABLE bool deleteTechnicianProfile(const QString& name);

    // The delete dialog's question, the name in straight double quotation marks.
    Q_INVOKABLE QString deleteQuestion(const QString& name) const;

    // The profile behind the performance card at `index` of a TechniciansPerformanceState:
    // {name, phone}; empty for no such card.
    Q_INVOKABLE QVariant profileAt(QObject* performance, int index) const;
    // The ticket details page the details sheet opens (with `rowId`); empty: none.
    Q_INVOKABLE QString devicePageUrl() const { return m_devicePageUrl; }
    void setDevicePageUrl(const QString& url) { m_devicePageUrl = url; }

    // The saved directory as records.
    std::vector<TechnicianProfile> directory() const;

    // What the other features' buttons ask for; the shell's host shows it.
    void requestManagementPage() { Q_EMIT managementPageRequested(); }
    Q_INVOKABLE void requestAdd() { Q_EMIT addRequested(); }
    void requestEdit(const QString& name, const QString& phone) { Q_EMIT editRequested(name, phone); }
    void requestDelete(const QString& name) { Q_EMIT deleteRequested(name); }

Q_SIGNALS:
    void managementPageRequested();
    void addRequested();
    void editRequested(const QString& name, const QString& phone);
    void deleteRequested(const QString& name);

private:
    QString tr(const QString& ar, const QString& en) const;
    QString normalizePhone(const QString& phone) const;
    void showError(const QString& message) const;
    void showDone(const QString& title, const QString& message) const;

    WorkshopController& m_workshop;
    TechnicianEvents m_events;
    QString m_devicePageUrl;
};
