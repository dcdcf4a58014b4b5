#pragma once

#include <QCoro/QCoroTask>

#include <QtCore/QString>

#include <functional>

class QObject;

// The cloud session as the features whose requests carry it take it (the compatibility search,
// the online store). The cloud module provides it; a module whose feature needs it finds it
// while connecting and hands it to its operations, null when the cloud is not composed (then
// there is never a session). It lives as long as the composition, longer than every taker.
class CloudSession
{
public:
    virtual ~CloudSession() = default;

    // True when a session token is there after trying memory, the key store and, when none is
    // stored, a Google sign-in (a browser window only with `interactive`). May throw.
    virtual QCoro::Task<bool> ensureCloudSession(bool interactive) = 0;
    // True when ensureCloudSession(false) is known to end without a session and without a
    // change: none in memory, none stored, no Google sign-in to restore. False when unsure.
    virtual bool knowsNoSession() const { return false; }
    // The session token (trimmed; empty when signed out) and the account's address.
    virtual QString cloudSessionToken() const = 0;
    virtual QString cloudAccountEmail() const = 0;
    // Forgets a session the backend refused (this run's and the key store's copy) and marks
    // the workshop signed out.
    virtual QCoro::Task<void> forgetCloudSession() = 0;
    // The user's sign-in with Google, started without waiting; its messages say how it went.
    virtual void requestSignInToGoogleDrive() = 0;

    virtual bool isCloudSignedIn() const = 0;
    // A cloud command (a sign-in, a sync pass, a restore) is running.
    virtual bool isCloudBusy() const = 0;
    // Calls `changed` on every change of isCloudSignedIn() or isCloudBusy(), until `receiver`
    // is destroyed.
    virtual void followCloudState(QObject* receiver, std::function<void()> changed) = 0;

protected:
    CloudSession() = default;
    CloudSession(const CloudSession&) = default;
    CloudSession& operator=(const CloudSession&) = default;
};
