#pragma once

#include <QtCore/QString>

// What the operating system says about the computer and its user's preferences, read when
// asked (never cached), so that tests can stand in for a particular computer.
class DeviceInfo
{
public:
    virtual ~DeviceInfo() = default;

    // The current locale's name as the platform reports it, "ar_IQ", "en_US", "ckb_IQ"...
    virtual QString localeName() const = 0;
    // True when the system draws its windows dark.
    virtual bool prefersDarkAppearance() const = 0;
    // The computer's host name; empty when it cannot be read.
    virtual QString hostName() const = 0;
};

class SystemDeviceInfo final : public DeviceInfo
{
public:
    QString localeName() const override;
    bool prefersDarkAppearance() const override;
    QString hostName() const override;
};

// A computer described by the test.
class FixedDeviceInfo final : public DeviceInfo
{
public:
    QString locale = QStringLiteral("ar_IQ");
    bool dark = false;
    QString host = QStringLiteral("WORKSHOP-PC");

    QString localeName() const override { return locale; }
    bool prefersDarkAppearance() const override { return dark; }
    QString hostName() const override { return host; }
};
