#include "tickets/ticket_migration.h"

#include "core/workshop_controller.h"
#include "data/app_database.h"
#include "platform/clock.h"

#include <QtCore/QHash>
#include <QtCore/QSet>

#include <algorithm>

namespace {

constexpr qint64 kLargestTicketNumber = 99'999'999;

bool isValidTicketId(const QString& trimmed)
{
    if (trimmed.size() != 8)
        return false;
    return std::all_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

QString padded(qint64 number)
{
    return QStringLiteral("%1").arg(number, 8, 10, QLatin1Char('0'));
}

} // namespace

void TicketMigration::migrateExistingDataIfNeeded(WorkshopController& workshop)
{
    AppDatabase& store = workshop.db();
    if (store.getSettings().value(kMarkerKey) == QStringLiteral("1"))
        return;
    SqlConnection& db = store.database();
    SqlTransaction transaction(db);

    std::vector<DeviceModel> devices = store.reads().getDevices();
    if (devices.empty()) {
        store.saveSetting(kMarkerKey, QStringLiteral("1"));
        transaction.commit();
        return;
    }
    std::stable_sort(devices.begin(), devices.end(), [](const DeviceModel& a, const DeviceModel& b) {
        if (a.createdAt != b.createdAt)
            return a.createdAt < b.createdAt;
        return a.id.value_or(0) < b.id.value_or(0);
    });

    // Every valid id some ticket holds is reserved before any new id is drawn: a new id equal
    // to the stored id of a newer ticket would be refused by the unique index at every start.
    QSet<QString> reserved;
    for (const DeviceModel& d : devices) {
        const QString candidate = d.ticketId.trimmed();
        if (isValidTicketId(candidate))
            reserved.insert(candidate);
    }

    QSet<QString> kept;
    qint64 counter = workshop.plain().ticketSequence;
    bool changed = false;
    SqlStatement update(db, QStringLiteral("UPDATE devices SET ticketId = ?, customerPhone = ? WHERE id = ?"));
    // Phone -> name of the newest ticket, and the phones in the order first met.
    QHash<QString, QString> ticketCustomers;
    QStringList ticketPhones;
    for (DeviceModel& d : devices) {
        const QString candidate = d.ticketId.trimmed();
        const QString phone = workshop.regional()->normalizePhoneNumber(d.customerPhone);
        QString id = candidate;
        bool idChanged = false;
        if (!isValidTicketId(candidate) || kept.contains(candidate)) {
            // Bounded: the ids in use are fewer than the 99,999,999 the counter walks through.
            do {
                counter = (counter % kLargestTicketNumber) + 1;
                id = padded(counter);
            } while (kept.contains(id) || reserved.contains(id));
            idChanged = true;
        } else if (candidate.toLongLong() > counter) {
            counter = candidate.toLongLong();
        }
        kept.insert(id);
        if (idChanged || phone != d.customerPhone) {
            update.reset();
            update.bind(1, id).bind(2, phone).bind(3, d.id.value_or(0)).run();
            changed = true;
        }
        const QString customerPhone = phone.trimmed();
        if (!customerPhone.isEmpty()) {
            if (!ticketCustomers.contains(customerPhone))
                ticketPhones << customerPhone;
            ticketCustomers.insert(customerPhone, d.customerName);
        }
    }

    // The customers of the tickets as the tickets say; every other customer (a retail, debt or
    // installment customer without a ticket) stays, its phone normalised, and two phones that
    // meet leave one customer.
    std::vector<CustomerModel> customers;
    for (const QString& phone : ticketPhones)
        customers.push_back({std::nullopt, ticketCustomers.value(phone), phone});
    QSet<QString> phones(ticketPhones.begin(), ticketPhones.end());
    std::vector<CustomerModel> others = store.reads().getCustomers();
    std::stable_sort(others.begin(), others.end(),
                     [](const CustomerModel& a, const CustomerModel& b) { return a.id.value_or(0) < b.id.value_or(0); });
    for (const CustomerModel& c : others) {
        QString phone = workshop.regional()->normalizePhoneNumber(c.phone).trimmed();
        if (phone.isEmpty())
            phone = c.phone.trimmed();
        if (phones.contains(phone))
            continue;
        phones.insert(phone);
        customers.push_back({std::nullopt, c.name, phone});
    }
    std::stable_sort(customers.begin(), customers.end(),
                     [](const CustomerModel& a, const CustomerModel& b) { return a.name < b.name; });
    db.execute(QStringLiteral("DELETE FROM customers"));
    SqlStatement insert(db, QStringLiteral("INSERT INTO customers (name, phone) VALUES (?, ?)"));
    for (const CustomerModel& c : customers) {
        insert.reset();
        insert.bind(1, c.name).bind(2, c.phone).run();
    }

    store.saveSetting(QStringLiteral("ticketSequence"), QString::number(counter));
    store.saveSetting(kMarkerKey, QStringLiteral("1"));
    // The data version rides in the same commit: a migration that changed rows is never kept
    // without it.
    const qint64 stampMs = Clock::instance().nowMs();
    if (changed) {
        const auto [key, text] = workshop.dataVersion().rowFor(stampMs);
        store.saveSetting(key, text);
    }
    transaction.commit();

    workshop.plain().ticketSequence = counter;
    if (changed) {
        workshop.dataVersion().afterCommit(stampMs, LocalDataVersion::Quietly);
        workshop.showSnack(workshop.tr(QStringLiteral("تم"), QStringLiteral("Done")),
                           workshop.tr(QStringLiteral("تم تحديث أرقام الإيصالات والهواتف للبيانات الحالية"),
                                       QStringLiteral("Existing tickets and phones were updated")),
                           false);
    }
}
