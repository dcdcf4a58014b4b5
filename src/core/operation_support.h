#pragma once

#include "core/workshop_controller.h"
#include "data/store_error.h"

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

} // namespace OperationSupport
