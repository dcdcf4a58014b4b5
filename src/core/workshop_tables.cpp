// The table reload: every table of the store into its list.
#include "core/workshop_controller.h"

#include <QtCore/QDebug>

void WorkshopController::loadData()
{
    ensureStockCodes();
    scheduleWorkflowOrchestrator();
}

void WorkshopController::ensureStockCodes()
{
    if (!m_hooks.ensureStockCodesForExistingItems || m_plain.isEnsuringStockCodes)
        return;
    m_plain.isEnsuringStockCodes = true;
    try {
        m_hooks.ensureStockCodesForExistingItems();
    } catch (const std::exception& e) {
        qDebug().noquote() << "Failed to auto-generate stock codes:" << e.what();
    }
    m_plain.isEnsuringStockCodes = false;
}

bool WorkshopController::hasMeaningfulLocalDataInMemory() const
{
    return false;
}

qint64 WorkshopController::deriveLocalDataVersionFromMemory() const
{
    return 0;
}
