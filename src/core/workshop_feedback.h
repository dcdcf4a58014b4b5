#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

class WorkshopController;

// The one feedback road: a titled message that the shell shows for 3 s at the top of the
// window (pale red when it is an error), the short light card of a done step, and the action
// the last message offered. Before the shell's message host listens, one line goes to the
// debug log instead.
class WorkshopFeedback : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int snackDurationMs READ snackDurationMs CONSTANT)
    Q_PROPERTY(int confirmationDurationMs READ confirmationDurationMs CONSTANT)

public:
    static constexpr int kSnackDurationMs = 3000;
    static constexpr int kConfirmationDurationMs = 2000;

    WorkshopFeedback(const WorkshopController& workshop, QObject* parent);

    // A message, with an action when `onAction` is given. Never throws.
    void showSnack(const QString& title, const QString& message, bool isError = true,
                   const QString& actionLabel = QString(), std::function<void()> onAction = {});
    // The same for a message that carries a secret (a pairing code): before anything shows
    // it, only the title reaches the debug log.
    void showPrivateSnack(const QString& title, const QString& message);
    // The same road for the pages: `confirmation` asks for the short light card of a done
    // step (a copy), shown for kConfirmationDurationMs; errors are never confirmations.
    Q_INVOKABLE void requestSnack(const QString& title, const QString& message, bool isError,
                                  bool confirmation = false);
    Q_INVOKABLE void showInfo(const QString& message);
    // Runs the action of the last message that offered one.
    Q_INVOKABLE void triggerSnackAction();
    int snackDurationMs() const { return kSnackDurationMs; }
    int confirmationDurationMs() const { return kConfirmationDurationMs; }

Q_SIGNALS:
    // A message for the shell to show (see showSnack).
    void snackRequested(const QString& title, const QString& message, bool isError, const QString& actionLabel,
                        bool confirmation);

private:
    bool hostListens(const QString& title, const QString& message, bool logMessage = true) const;

    const WorkshopController& m_workshop;
    std::function<void()> m_snackAction;
};
