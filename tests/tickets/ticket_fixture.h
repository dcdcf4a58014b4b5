/*
 * Sets up the controller and the ticket operations for each test, registers both as the instances
 * QML uses, and takes them down in reverse. Some helpers write to the store directly and others
 * build records or files for a test to use. What the store holds and what the controller's lists
 * hold can therefore differ until loadData() runs.
 */
#pragma once

#include "core/workshop_controller.h"
#include "data/app_database.h"
#include "support/records.h"
#include "support/temp_folder.h"
#include "support/test_platform.h"
#include "tickets/ticket_operations.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <memory>

// The ticket operations over a controller on a real store in a temporary folder, with a fixed
// clock, a documents folder of the test's own and every snackbar recorded.
class TicketFixture : public TempFolderTest, public TestPlatform
{
protected:
    struct Snack
    {
        QString title;
        QString message;
        bool isError = false;
    };

    void SetUp() override
    {
        // The temporary folder comes first, as path() and the store rely on it. The timer factory
        // is replaced before the controller is built, so that timers made during construction
        // already come from the test.
        TempFolderTest::SetUp();
        TimerFactory::setInstance(&timers);
        controller = std::make_unique<WorkshopController>(platformEnvironment([](const QString& path) { return QFile::exists(path); }));
        WorkshopController::setQmlInstance(controller.get());
        // Connected before the first setting is saved and the lists are loaded, so messages from
        // those steps are recorded too. A test that counts messages may have to clear `snacks`
        // first.
        QObject::connect(controller->feedback(), &WorkshopFeedback::snackRequested,
                         [this](const QString& title, const QString& message, bool isError, const QString&) {
                             snacks.push_back({title, message, isError});
                         });
        operations = std::make_unique<TicketOperations>(*controller);
        operations->setDocumentsDirectory(documents());
        TicketOperations::setQmlInstance(operations.get());
        // Tests compare English texts, so the language is fixed here.
        controller->saveSetting(Setting::appLanguage, QStringLiteral("en"));
        controller->loadData();
    }
    // The instance pointers are cleared before their objects are destroyed, so that none is left
    // dangling. The operations hold a reference to the controller and must go first; the folder
    // goes last.
    void TearDown() override
    {
        TicketOperations::setQmlInstance(nullptr);
        operations.reset();
        WorkshopController::setQmlInstance(nullptr);
        controller.reset();
        TimerFactory::setInstance(nullptr);
        TempFolderTest::TearDown();
    }

    WorkshopController& workshop() { return *controller; }
    AppDatabase& db() { return AppDatabase::instance(); }
    QHash<QString, QString> storedSettings() { return db().getSettings(); }
    QString documents() const { return path(QStringLiteral("documents")); }
    QString managedFolder() const { return QDir(documents()).filePath(QStringLiteral("device_images")); }

    // A stock item written to the store; the lists are reloaded.
    qint64 addItem(const QString& name, qint64 quantity, double unitCost = 0.0, const QString& sku = {})
    {
        InventoryItemModel item;
        item.name = name;
        item.sku = sku;
        item.quantity = quantity;
        item.unitCost = unitCost;
        item.createdAt = clock.nowMs();
        item.updatedAt = clock.nowMs();
        // The next free id: an empty table gives 0 + 1 = 1, and a highest id of 7 gives 8.
        const qint64 id = db().database().queryCount(QStringLiteral("SELECT COALESCE(MAX(id), 0) + 1 FROM inventory_items"));
        item.id = id;
        db().database().execute(
            QStringLiteral("INSERT INTO inventory_items (id, name, sku, category, supplierName, supplierPhone, quantity, "
                           "minQuantity, unitCost, note, createdAt, updatedAt) VALUES (?, ?, ?, '', '', '', ?, 0, ?, '', ?, ?)"),
            {id, name, sku, quantity, unitCost, item.createdAt, item.updatedAt});
        workshop().loadData();
        return id;
    }
    // Reads the store and not the loaded lists, so it shows what was really written.
    qint64 storedQuantity(qint64 itemId)
    {
        return db().database().queryCount(QStringLiteral("SELECT quantity FROM inventory_items WHERE id = ?"), {itemId});
    }
    qint64 count(const QString& table)
    {
        // A table name cannot be bound as a parameter and is joined into the SQL, so pass fixed
        // names only.
        return db().database().queryCount(QStringLiteral("SELECT COUNT(*) FROM ") + table);
    }
    // Builds a ticket without saving it. The cost of 100 is what balance checks count from.
    DeviceModel ticket(const QString& ticketId, const QString& phone = QStringLiteral("07701234567"))
    {
        DeviceModel d = records::device(ticketId, QStringLiteral("Sara"), phone,
                                        QStringLiteral("iPhone 12"), QStringLiteral("Screen"));
        d.estimatedCost = 100;
        d.createdAt = clock.nowMs();
        d.updatedAt = clock.nowMs();
        return d;
    }
    // A file with some bytes at `relative` below the test folder; its full path.
    QString writeFile(const QString& relative)
    {
        const QString full = path(relative);
        // Creates missing parent folders, since QFile does not.
        QDir().mkpath(QFileInfo(full).absolutePath());
        // Closed when it goes out of scope, so the bytes are written before the caller gets the
        // path.
        QFile f(full);
        f.open(QIODevice::WriteOnly);
        f.write("photo");
        return full;
    }
    QStringList snackMessages() const
    {
        QStringList list;
        for (const Snack& s : snacks)
            list << s.message;
        return list;
    }

    // Declared before the operations, so even without TearDown the operations would be destroyed
    // first.
    std::unique_ptr<WorkshopController> controller;
    std::unique_ptr<TicketOperations> operations;
    std::vector<Snack> snacks;
};
