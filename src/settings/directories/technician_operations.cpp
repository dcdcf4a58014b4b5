/*
 * Adds, edits and deletes saved technicians for the QML screens and reports each outcome in a
 * snackbar. The three writes share one path: directory() gives a working copy of the saved list,
 * the copy is changed in memory, a SettingChange is built from it, and VersionedWrite::run stores
 * it. Only after that returns does apply() let the rest of the program see the new list. The edit
 * and the delete also rewrite the tickets naming the technician, pass the ids already held in
 * memory to the store, patch those tickets in place and then reload the lists, in that order.
 */
#include "settings/directories/technician_operations.h"

#include "core/operation_support.h"
#include "core/qml_singleton.h"
#include "core/workshop_controller.h"
#include "data/app_database.h"
#include "data/directory_store.h"
#include "platform/clock.h"
#include "reports/technicians/technicians_performance_state.h"

#include <QtCore/QDebug>

#include <algorithm>
#include <optional>
#include <vector>

using OperationSupport::BusyScope;
using OperationSupport::describe;

namespace {

// The ids of the tickets naming `name` (as the directory matches names), ascending, taken
// from the controller's list when it holds the table as stored: a rename over thousands of
// tickets then skips a read of every ticket. Called inside the write's transaction, which
// keeps the answer true until the commit; none when the list cannot vouch for the table.
std::optional<std::vector<qint64>> heldTicketsNaming(WorkshopController& workshop, const QString& name)
{
    // An empty optional and an empty vector mean different things here: the first says the list
    // cannot answer, the second that it can and no ticket has this name.
    if (!workshop.listReads().holdsTable("devices"))
        return std::nullopt;
    // The key is computed once outside the loop; each ticket's name goes through the same nameKey,
    // so both sides of the comparison are in one form.
    const QString key = DirectoryStore::nameKey(name);
    std::vector<qint64> ids;
    for (const DeviceModel& device : workshop.lists().tickets().devices()) {
        // One ticket without an id spoils the whole answer: skipping it would return a list that
        // looks complete but may lack a matching ticket.
        if (!device.id)
            return std::nullopt;
        if (!device.technicianName.isEmpty() && DirectoryStore::nameKey(device.technicianName) == key)
            ids.push_back(*device.id);
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace

TechnicianOperations::TechnicianOperations(WorkshopController& workshop, QObject* parent)
    : QObject(parent), m_workshop(workshop)
{
}

void TechnicianOperations::setQmlInstance(TechnicianOperations* operations)
{
    QmlSingletonSlot<TechnicianOperations>::install(operations);
}

TechnicianOperations* TechnicianOperations::qmlInstance()
{
    return QmlSingletonSlot<TechnicianOperations>::installed();
}

// QML calls this factory for the singleton because the constructor needs a WorkshopController,
// which the engine cannot supply. Both parameters go unused: the object comes from the slot that
// setQmlInstance() fills.
TechnicianOperations* TechnicianOperations::create(QQmlEngine*, QJSEngine*)
{
    return QmlSingletonSlot<TechnicianOperations>::forEngine("TechnicianOps");
}

// Hides QObject::tr. Both texts are passed in, Arabic first and English second, and the workshop
// picks one.
QString TechnicianOperations::tr(const QString& ar, const QString& en) const
{
    return m_workshop.tr(ar, en);
}

QString TechnicianOperations::normalizePhone(const QString& phone) const
{
    return m_workshop.regional()->normalizePhoneNumber(phone);
}

// Converts the setting afresh on each call, so callers own the vector and may change it freely;
// the saved list is untouched until a SettingChange is applied.
std::vector<TechnicianProfile> TechnicianOperations::directory() const
{
    return technicianProfilesFromVariant(m_workshop.settings().support().technicianDirectory());
}

void TechnicianOperations::showError(const QString& message) const
{
    m_workshop.showSnack(tr(QStringLiteral("خطأ"), QStringLiteral("Error")), message);
}

void TechnicianOperations::showDone(const QString& title, const QString& message) const
{
    m_workshop.showSnack(title, message, false);
}

// The index comes from QML and counts into the summaries as they are now. A null object, one of
// another class, a negative index or one past the end gives an empty map instead of an error.
QVariant TechnicianOperations::profileAt(QObject* performance, int index) const
{
    const auto* state = qobject_cast<TechniciansPerformanceState*>(performance);
    if (!state || index < 0)
        return QVariantMap();
    const std::vector<TechnicianPerformanceSummary>& all = state->summaries();
    if (size_t(index) >= all.size())
        return QVariantMap();
    const TechnicianProfile& profile = all[size_t(index)].profile;
    return QVariantMap{{QStringLiteral("name"), profile.name}, {QStringLiteral("phone"), profile.phone}};
}

QString TechnicianOperations::deleteQuestion(const QString& name) const
{
    const QString quoted = QLatin1Char('"') + name + QLatin1Char('"');
    // The name is put in after the language is chosen, so both texts need the %1 placeholder.
    return tr(QStringLiteral("سيتم إزالة بيانات الفني %1 من سجلات الأجهزة. متابعة؟"),
              QStringLiteral("Technician %1 data will be removed from device records. Continue?"))
        .arg(quoted);
}

// Returns true in three cases: a new entry, a saved entry that was changed, and a saved entry that
// already matched. Only a blank name or an exception gives false.
bool TechnicianOperations::addTechnicianProfile(const QString& name, const QString& phone)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        showError(tr(QStringLiteral("اسم الفني مطلوب"), QStringLiteral("Technician name is required")));
        return false;
    }
    // Lives until the function returns, so every exit below, the early ones included, ends the
    // busy state through its destructor.
    BusyScope busy(m_workshop);
    // The saved entry of the same name in any letter case, as it was: what the add did to it is
    // what the message says.
    std::optional<TechnicianProfile> before;
    try {
        std::vector<TechnicianProfile> changed = directory();
        const QString key = technicianKey(trimmed);
        // The match is copied, not pointed to, since the upsert below edits `changed` in place and
        // would overwrite the old name and phone that the message needs.
        for (const TechnicianProfile& entry : changed) {
            if (technicianKey(entry.name) == key) {
                before = entry;
                break;
            }
        }
        const auto normalize = [this](const QString& p) { return normalizePhone(p); };
        // False means the directory already reads as asked, so nothing is written and the data
        // version stays as it is.
        if (!upsertTechnicianDirectoryEntry(changed, trimmed, phone, normalize)) {
            showDone(tr(QStringLiteral("معلومة"), QStringLiteral("Info")),
                     tr(QStringLiteral("الفني موجود مسبقًا"), QStringLiteral("Technician already exists")));
            return true;
        }
        // The row and its data version first; the list shows the new entry only once both are kept.
        SettingChange change = m_workshop.settingChange(Setting::technicianDirectory, technicianProfilesToVariant(changed));
        OperationSupport::VersionedWrite::run(m_workshop, Clock::instance().nowMs(), "the technician save",
                                              [&] { m_workshop.db().saveSetting(change.key, change.text()); });
        change.apply();
    } catch (const std::exception& e) {
        showError(tr(QStringLiteral("تعذر إضافة الفني"), QStringLiteral("Failed to add technician")) + QStringLiteral(": ")
                  + describe(e));
        return false;
    }
    if (!before) {
        showDone(tr(QStringLiteral("تم"), QStringLiteral("Done")),
                 tr(QStringLiteral("تمت إضافة الفني بنجاح"), QStringLiteral("Technician added successfully")));
        return true;
    }
    // Already saved: the add wrote its letter case, its phone, or both, into that entry.
    const QString quoted = QLatin1Char('"') + before->name + QLatin1Char('"');
    // The keys matched, so a difference here is one of spelling: a saved "ali" added again as
    // "Ali" counts as renamed, "ali" as "ali" does not.
    const bool renamed = before->name != trimmed;
    // A phone that normalizes to nothing counts as not typed, so the message does not claim an
    // update for it.
    const bool phoneChanged = !normalizePhone(phone).isEmpty() && normalizePhone(phone) != before->phone;
    // The two-argument arg() calls below fill %1 and %2 in one pass, so a name that itself
    // contains "%2" is left as it is; chained calls would replace it.
    QString message;
    if (renamed && phoneChanged)
        message = tr(QStringLiteral("الفني %1 موجود مسبقًا، وأصبح اسمه يُكتب %2 وتم تحديث رقم هاتفه"),
                     QStringLiteral("Technician %1 already exists; the name now reads %2 and the phone was updated"))
                      .arg(quoted, QLatin1Char('"') + trimmed + QLatin1Char('"'));
    else if (renamed)
        message = tr(QStringLiteral("الفني %1 موجود مسبقًا، وأصبح اسمه يُكتب %2"),
                     QStringLiteral("Technician %1 already exists; the name now reads %2"))
                      .arg(quoted, QLatin1Char('"') + trimmed + QLatin1Char('"'));
    else
        message = tr(QStringLiteral("الفني %1 موجود مسبقًا، وتم تحديث رقم هاتفه"),
                     QStringLiteral("Technician %1 already exists; the phone was updated"))
                      .arg(quoted);
    showDone(tr(QStringLiteral("تم"), QStringLiteral("Done")), message);
    return true;
}

// Renames `currentName` to `newName` in the directory and on the tickets. It needs both names, and
// it still succeeds when no record carried the current one: the new name is saved and the message
// tells the difference.
bool TechnicianOperations::saveTechnicianProfile(const QString& newName, const QString& phone, const QString& currentName)
{
    const QString name = newName.trimmed();
    const QString current = currentName.trimmed();
    if (name.isEmpty() || current.isEmpty()) {
        showError(tr(QStringLiteral("اسم الفني الحالي والجديد مطلوبان"),
                     QStringLiteral("Current and new technician names are required")));
        return false;
    }
    BusyScope busy(m_workshop);
    // Read once, so the stored rows, the data version and the tickets patched in memory carry the
    // same time.
    const qint64 now = Clock::instance().nowMs();
    int count = 0;
    try {
        // The removal comes first, so the upsert finds an entry only when the new name is
        // another saved technician's: the two become one, keeping its phone when none is typed.
        std::vector<TechnicianProfile> changed = directory();
        const auto normalize = [this](const QString& p) { return normalizePhone(p); };
        // The result is ignored on purpose of the flow below: a technician who is named on tickets
        // but has no saved entry still gets one under the new name.
        removeTechnicianDirectoryEntry(changed, current);
        upsertTechnicianDirectoryEntry(changed, name, phone, normalize);
        SettingChange change = m_workshop.settingChange(Setting::technicianDirectory, technicianProfilesToVariant(changed));
        const QString storedPhone = normalizePhone(phone).trimmed();
        // Declared outside the lambda because the ids found inside the transaction are used again
        // after it, to patch the tickets in memory.
        std::optional<std::vector<qint64>> held;
        count = OperationSupport::VersionedWrite::run(m_workshop, now, "the technician edit", [&] {
            held = heldTicketsNaming(m_workshop, current);
            return DirectoryStore::replaceTechnicianProfile(m_workshop.db(), name, storedPhone, current,
                                                            {{change.key, change.text()}}, held, now);
        });
        // Reached only when the write did not throw; a refused write jumps to the catch and leaves
        // the visible directory alone.
        change.apply();
        // The list held every ticket of the name as stored: the reload gives them the values
        // just written instead of reading thousands of tickets back.
        if (held)
            m_workshop.listReads().noteTicketsChangedInPlace(std::move(*held), [name = RecordText(name), phone = RecordText(storedPhone),
                                                                    now](DeviceModel& ticket) {
                // These three fields stand in for a read of the rows, so they have to match what
                // replaceTechnicianProfile stores.
                ticket.technicianName = name;
                ticket.technicianPhone = phone;
                ticket.updatedAt = now;
            });
    } catch (const std::exception& e) {
        showError(tr(QStringLiteral("تعذر تحديث بيانات الفني"), QStringLiteral("Failed to update technician profile"))
                  + QStringLiteral(": ") + describe(e));
        return false;
    }
    OperationSupport::VersionedWrite::reloadLists(m_workshop, "the technician edit");
    // Told after the lists were asked to reload, and not at all when the write failed.
    m_events.technicianEdited.notify();
    showDone(tr(QStringLiteral("تم"), QStringLiteral("Done")),
             count < 1 ? tr(QStringLiteral("لم يتم العثور على سجلات للفني المحدد"),
                            QStringLiteral("No records found for the selected technician"))
                       : tr(QStringLiteral("تم تحديث بيانات الفني بنجاح"),
                            QStringLiteral("Technician profile updated successfully")));
    return true;
}

// Takes the technician out of the directory and clears the matching tickets; the tickets
// themselves stay. A blank name returns false without a message.
bool TechnicianOperations::deleteTechnicianProfile(const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return false;
    BusyScope busy(m_workshop);
    const qint64 now = Clock::instance().nowMs();
    int count = 0;
    bool removed = false;
    try {
        std::vector<TechnicianProfile> changed = directory();
        // Kept apart from `count` because either can hold alone: a saved technician may have no
        // tickets, and a ticket may name someone who was not saved.
        removed = removeTechnicianDirectoryEntry(changed, trimmed);
        // Written also when nothing was removed: the stored text stays in its normal form.
        SettingChange change = m_workshop.settingChange(Setting::technicianDirectory, technicianProfilesToVariant(changed));
        std::optional<std::vector<qint64>> held;
        count = OperationSupport::VersionedWrite::run(m_workshop, now, "the technician deletion", [&] {
            held = heldTicketsNaming(m_workshop, trimmed);
            return DirectoryStore::clearTechnicianProfile(m_workshop.db(), trimmed, {{change.key, change.text()}}, held, now);
        });
        change.apply();
        if (held)
            m_workshop.listReads().noteTicketsChangedInPlace(std::move(*held), [now](DeviceModel& ticket) {
                // Unlike the edit, this also drops the note, the scheduled time and the duration,
                // since they belong to the assignment being removed.
                ticket.technicianName = RecordText();
                ticket.technicianPhone = RecordText();
                ticket.technicianNote = RecordText();
                ticket.technicianScheduledAt = std::nullopt;
                ticket.technicianDurationMin = std::nullopt;
                ticket.updatedAt = now;
            });
    } catch (const std::exception& e) {
        showError(tr(QStringLiteral("تعذر حذف بيانات الفني"), QStringLiteral("Failed to delete technician profile"))
                  + QStringLiteral(": ") + describe(e));
        return false;
    }
    // Has to follow the in-place note above, which tells the reload which tickets already have
    // their new values.
    OperationSupport::VersionedWrite::reloadLists(m_workshop, "the technician deletion");
    // With no tickets but a saved entry, `count` is 0 and `removed` is true, so the message
    // reports a removal. With neither, it says nothing was found, and the result is still true.
    showDone(tr(QStringLiteral("تم"), QStringLiteral("Done")),
             count > 0 || removed
                 ? tr(QStringLiteral("تم حذف بيانات الفني من السجلات"), QStringLiteral("Technician data removed from records"))
                 : tr(QStringLiteral("لا توجد بيانات لهذا الفني"), QStringLiteral("No records found for technician")));
    return true;
}
