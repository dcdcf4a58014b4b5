#pragma once

// The technicians' management page, which the ticket form's manage-technicians action opens;
// provided by the directories module.
class TechniciansPage
{
public:
    virtual ~TechniciansPage() = default;
    virtual void openManagementPage() = 0;
};
