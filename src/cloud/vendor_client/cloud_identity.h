#pragma once

#include <QtCore/QString>

#include <functional>

// Who this installation is signed in to the cloud as, for the features whose requests name the
// cloud account (the WhatsApp service). CloudOperations holds the session and hands out the
// routines (CloudOperations::identity()); a feature's module gives them to its operations.
// Routines, not values: the session changes with every sign-in and sign-out. Left empty, there
// is no session.
struct CloudIdentity
{
    std::function<QString()> sessionToken;
    std::function<QString()> accountEmail;

    QString currentSessionToken() const { return sessionToken ? sessionToken() : QString(); }
    QString currentAccountEmail() const { return accountEmail ? accountEmail() : QString(); }
};
