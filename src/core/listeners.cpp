/*
 * Turns the exception being handled into text and logs a failed listener as a warning.
 */
#include "core/listeners.h"

#include <QtCore/QDebug>

#include <exception>

namespace ListenerSupport {

void logFailure(const QString& listener, const QString& error)
{
    qWarning().noquote() << listener << "failed:" << error;
}

QString currentError()
{
    try {
        // Rethrows so the handlers can match its type; with none active, std::terminate runs.
        throw;
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

} // namespace ListenerSupport
