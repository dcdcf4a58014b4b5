#pragma once

#include "core/workshop_controller.h"
#include "data/store_error.h"

#include <QtCore/QDebug>
#include <QtCore/QString>

#include <exception>

// What every operation uses on its one road: the busy flag held for one write and the text
// of a failure.
namespace OperationSupport {

// Sets the controller's busy flag for one write and clears it on every way out.
class BusyScope
{
public:
    explicit BusyScope(WorkshopController& workshop) : m_workshop(workshop) { m_workshop.setIsBusy(true); }
    ~BusyScope() { m_workshop.setIsBusy(false); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    WorkshopController& m_workshop;
};

// A store refusal by its code, anything else by its message.
inline QString describe(const std::exception& e)
{
    if (const auto* store = dynamic_cast<const StoreError*>(&e))
        return store->code();
    return QString::fromUtf8(e.what());
}

// After a committed write: reads the lists again and stores the data version. The write is
// kept whatever happens here: a failed reload is a notice of its own, so that a retry cannot
// write twice, and a failed version write is only logged. `what` names the write in the log.
inline void reloadAfterCommit(WorkshopController& workshop, qint64 stampMs, const char* what)
{
    try {
        workshop.loadData();
    } catch (const std::exception& e) {
        qWarning().noquote() << "Reload after" << what << "failed:" << e.what();
        workshop.showSnack(workshop.tr(QStringLiteral("تنبيه"), QStringLiteral("Notice")),
                           workshop.tr(QStringLiteral("تعذر تحديث البيانات"), QStringLiteral("Could not refresh the data"))
                               + QStringLiteral(": ") + describe(e));
    }
    try {
        workshop.touchLocalDataVersion(stampMs);
    } catch (const std::exception& e) {
        qWarning().noquote() << "The data version could not be stored:" << e.what();
    }
}

} // namespace OperationSupport
