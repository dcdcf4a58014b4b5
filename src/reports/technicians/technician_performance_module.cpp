#include "reports/technicians/technician_performance_module.h"

void TechnicianPerformanceModule::install(AppContext& context)
{
    context.addShellSection(QStringLiteral("techniciansPaneBody"),
                            QStringLiteral("qrc:/Korvanta/Reports/Technicians/TechniciansPaneBody.qml"));
}
