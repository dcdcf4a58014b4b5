/*
 * Turns message requests into one signal, snackRequested, and keeps at most one pending action
 * beside it. Each request first checks for a listener and, without one, ends in a debug line with
 * the stored action untouched. Otherwise it replaces or clears that action, then emits;
 * triggerSnackAction later consumes it.
 */
#include "core/workshop_feedback.h"

#include "core/workshop_controller.h"

#include <QtCore/QDebug>
#include <QtCore/QMetaMethod>

#include <exception>
#include <utility>

WorkshopFeedback::WorkshopFeedback(const WorkshopController& workshop, QObject* parent)
    : QObject(parent), m_workshop(workshop)
{
}

bool WorkshopFeedback::hostListens(const QString& title, const QString& message, bool logMessage) const
{
    // Until the shell's message host listens there is nothing to show the message on.
    static const QMetaMethod signal = QMetaMethod::fromSignal(&WorkshopFeedback::snackRequested);
    if (isSignalConnected(signal))
        return true;
    qDebug().noquote() << QStringLiteral("[Korvanta][") + title + QStringLiteral("] ")
                              + (logMessage ? message : QStringLiteral("(not logged)"));
    return false;
}

void WorkshopFeedback::showPrivateSnack(const QString& title, const QString& message)
{
    if (!hostListens(title, message, false))
        return;
    // Drops the previous message's action, so a trigger after this message cannot run it.
    m_snackAction = {};
    Q_EMIT snackRequested(title, message, false, QString(), false);
}

void WorkshopFeedback::showSnack(const QString& title, const QString& message, bool isError,
                                 const QString& actionLabel, std::function<void()> onAction)
{
    if (!hostListens(title, message))
        return;
    // Stored before the emit, since a directly connected slot may trigger the action at once.
    // Without an action the label goes out empty.
    m_snackAction = onAction ? std::move(onAction) : std::function<void()>();
    Q_EMIT snackRequested(title, message, isError, m_snackAction ? actionLabel : QString(), false);
}

void WorkshopFeedback::requestSnack(const QString& title, const QString& message, bool isError, bool confirmation)
{
    // An error wins over confirmation: isError and confirmation both true still emits confirmation
    // as false.
    if (!confirmation || isError) {
        showSnack(title, message, isError);
        return;
    }
    if (!hostListens(title, message))
        return;
    m_snackAction = {};
    Q_EMIT snackRequested(title, message, false, QString(), true);
}

void WorkshopFeedback::showInfo(const QString& message)
{
    showSnack(m_workshop.tr(QStringLiteral("تنبيه"), QStringLiteral("Notice")), message, false);
}

void WorkshopFeedback::triggerSnackAction()
{
    // Emptied before the call, so a second trigger does nothing and an action that shows a new
    // message keeps that message's action.
    const auto action = std::exchange(m_snackAction, {});
    if (!action)
        return;
    try {
        action();
    } catch (const std::exception& e) {
        qWarning().noquote() << "Message action error:" << e.what();
    }
}
