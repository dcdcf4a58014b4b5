#pragma once

#include <QCoro/QCoroTask>

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>

// A paired Bluetooth printer as the system knows it.
struct BluetoothPrinterInfo
{
    QString name;  // may be empty
    QString address;

    friend bool operator==(const BluetoothPrinterInfo&, const BluetoothPrinterInfo&) = default;
};

// The link to one Bluetooth thermal printer at a time (serial-port profile): the permission,
// the paired printers, the connection and the bytes. Every step may throw
// std::runtime_error when the system refuses to answer.
class BluetoothPrinterLink
{
public:
    virtual ~BluetoothPrinterLink() = default;

    // Where the system has no Bluetooth permission (Linux) it always counts as granted.
    virtual QCoro::Task<bool> isPermissionGranted() = 0;
    // Whether the system offers a settings page for the application's permissions; the
    // permission notices offer their "Settings" action only then.
    virtual bool canOpenPermissionSettings() const = 0;
    virtual void openPermissionSettings() = 0;
    // Whether an adapter is present and switched on.
    virtual QCoro::Task<bool> isAvailable() = 0;
    // The paired printers; on a desktop this takes several seconds.
    virtual QCoro::Task<QList<BluetoothPrinterInfo>> pairedPrinters() = 0;

    virtual bool isConnected() const = 0;
    virtual QCoro::Task<bool> connectTo(QString address) = 0;
    virtual QCoro::Task<void> disconnect() = 0;

    // A printer takes a label job (up to 200 labels, megabytes) only in pieces its
    // connection accepts: the bytes go out in chunks of chunkSize(), each awaited, and the
    // write stops with false at the first chunk that fails. Nothing to write is false.
    QCoro::Task<bool> write(QByteArray bytes);
    virtual int chunkSize() const { return 512; }

protected:
    // One piece of at most chunkSize() bytes; true once the connection took all of it.
    virtual QCoro::Task<bool> writeChunk(QByteArray chunk) = 0;
};

// The link over QtBluetooth (BlueZ on Linux): paired devices from the system's device list,
// an RFCOMM socket on the serial-port profile.
std::unique_ptr<BluetoothPrinterLink> makeQtBluetoothPrinterLink();

// A link that records what it is asked and answers as a test scripts it.
class RecordingBluetoothLink final : public BluetoothPrinterLink
{
public:
    bool permissionGranted = true;
    bool permissionSettings = false;
    bool available = true;
    bool connected = false;
    bool connectSucceeds = true;
    // Thrown by connectTo when not empty.
    QString connectError;
    QList<BluetoothPrinterInfo> paired;
    // Thrown by pairedPrinters when not empty.
    QString pairedError;
    // 1-based number of the chunk that fails; 0: none fails.
    int failingChunk = 0;
    int chunkBytes = 512;

    // What happened, in order: "permission", "available", "paired", "connect <address>",
    // "disconnect", "settings".
    QStringList calls;
    QString connectedAddress;
    QList<QByteArray> chunks;

    QCoro::Task<bool> isPermissionGranted() override;
    bool canOpenPermissionSettings() const override { return permissionSettings; }
    void openPermissionSettings() override { calls.append(QStringLiteral("settings")); }
    QCoro::Task<bool> isAvailable() override;
    QCoro::Task<QList<BluetoothPrinterInfo>> pairedPrinters() override;
    bool isConnected() const override { return connected; }
    QCoro::Task<bool> connectTo(QString address) override;
    QCoro::Task<void> disconnect() override;
    int chunkSize() const override { return chunkBytes; }

protected:
    QCoro::Task<bool> writeChunk(QByteArray chunk) override;
};
