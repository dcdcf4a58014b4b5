#pragma once

#include <QtCore/QString>

// The workshop logo as another feature's page sets and clears it (the online store's design
// tab), provided by the settings feature: the one logo the receipts print.
class WorkshopLogoEditor
{
public:
    virtual ~WorkshopLogoEditor() = default;
    // Copies the picked file and makes it the logo; false when it was refused (it said why).
    virtual bool updateWorkshopLogo(const QString& pickedPath) = 0;
    virtual void clearWorkshopLogo() = 0;
};
