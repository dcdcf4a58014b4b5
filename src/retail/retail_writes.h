#pragma once

#include <QtCore/QString>

class WorkshopController;

// The end of a retail write, one way for every part: the reload after a committed write
// (which carried its data version) and the "Done" that follows it.
namespace RetailWrites {

// Empty, or the reload failure's notice text.
QString reloadAfterWrite(WorkshopController& workshop, const char* what);
// "Done" with `message`, then the reload's failure as a notice of its own.
void showDone(WorkshopController& workshop, const QString& message, const QString& reloadFailure);

} // namespace RetailWrites
