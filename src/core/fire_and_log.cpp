#include "core/fire_and_log.h"

#include <QtCore/QDebug>

namespace FireAndLogDetail {

void logTaskFailure(const QString& what, const char* error, QtMsgType level)
{
    // A thrown value that is not a std::exception carries no text, but the failure is still
    // worth a line: the work did not finish.
    const QString line = what + QStringLiteral(" error: ")
                         + (error ? QString::fromUtf8(error) : QStringLiteral("unknown exception"));
    QMessageLogger logger;
    switch (level) {
    case QtDebugMsg:
        logger.debug().noquote() << line;
        break;
    case QtInfoMsg:
        logger.info().noquote() << line;
        break;
    case QtCriticalMsg:
    case QtFatalMsg:  // a failed background task must never end the application
        logger.critical().noquote() << line;
        break;
    case QtWarningMsg:
        logger.warning().noquote() << line;
        break;
    }
}

} // namespace FireAndLogDetail
