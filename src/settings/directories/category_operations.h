#pragma once

#include "data/directory_store.h"
#include "settings/directories/directory_events.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>


class QJSEngine;
class QQmlEngine;
class WorkshopController;

// The saved categories of the spare parts ("inventory") and of the retail products
// ("retail"): add, rename and delete, each one store transaction over the items and the
// directory rows, then the reload and the data-version bump. Adding or deleting a spare-parts
// category also starts the online store's profile push; the retail scope starts none. Each
// answers true when it ran to the end, false when a check failed or the store refused.
class CategoryOperations : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(CategoryOps)
    QML_SINGLETON

public:
    explicit CategoryOperations(WorkshopController& workshop, QObject* parent = nullptr);

    static void setQmlInstance(CategoryOperations* operations);
    static CategoryOperations* qmlInstance();
    static CategoryOperations* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    WorkshopController& workshop() const { return m_workshop; }
    // What the categories announce (see CategoryEvents).
    CategoryEvents& events() { return m_events; }

    Q_INVOKABLE bool addInventoryCategory(const QString& name) { return add(DirectoryStore::CategoryScope::Inventory, name); }
    Q_INVOKABLE bool addRetailCategory(const QString& name) { return add(DirectoryStore::CategoryScope::Retail, name); }
    Q_INVOKABLE bool renameInventoryCategory(const QString& newName, const QString& currentName)
    {
        return rename(DirectoryStore::CategoryScope::Inventory, newName, currentName);
    }
    Q_INVOKABLE bool renameRetailCategory(const QString& newName, const QString& currentName)
    {
        return rename(DirectoryStore::CategoryScope::Retail, newName, currentName);
    }
    Q_INVOKABLE bool deleteInventoryCategory(const QString& name) { return remove(DirectoryStore::CategoryScope::Inventory, name); }
    Q_INVOKABLE bool deleteRetailCategory(const QString& name) { return remove(DirectoryStore::CategoryScope::Retail, name); }

    bool add(DirectoryStore::CategoryScope scope, const QString& name);
    bool rename(DirectoryStore::CategoryScope scope, const QString& newName, const QString& currentName);
    bool remove(DirectoryStore::CategoryScope scope, const QString& name);

    // The spare parts' "more" menu asks for its page; the shell's host pushes it.
    void requestInventoryCategoriesPage() { Q_EMIT inventoryCategoriesPageRequested(); }

Q_SIGNALS:
    void inventoryCategoriesPageRequested();

private:
    QString tr(const QString& ar, const QString& en) const;
    void showError(const QString& message) const;
    void showDone(const QString& message) const;
    WorkshopController& m_workshop;
    CategoryEvents m_events;
};
