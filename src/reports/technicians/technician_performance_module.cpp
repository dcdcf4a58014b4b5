#include "reports/technicians/technician_performance_module.h"

#include "reports/technicians/technician_performance_sorani.h"

// Offered while the modules provide, so that a body a feature adds as it connects (the
// directories' tiles and dialogs) takes the slot whatever the modules' order.
void TechnicianPerformanceModule::prepare(AppContext& context)
{
    context.addSoraniDictionary(technicianPerformanceSoraniEntries());
}

void TechnicianPerformanceModule::provide(AppContext& context)
{
    context.addShellSection(QStringLiteral("techniciansPaneBody"),
                            QStringLiteral("qrc:/Korvanta/Reports/Technicians/TechniciansPaneBody.qml"));
}
