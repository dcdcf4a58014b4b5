/*
 * Cuts a print job into chunks for any link, and implements the scripted link, which logs each
 * call before answering from its public fields.
 */
#include "platform/bluetooth_link.h"

#include <algorithm>
#include <stdexcept>

QCoro::Task<bool> BluetoothPrinterLink::write(QByteArray bytes)
{
    // At least 1, since a step of 0 would never advance. With 512, a job of 1200 bytes goes out as
    // 512, 512 and 176.
    const qsizetype size = std::max(1, chunkSize());
    for (qsizetype at = 0; at < bytes.size(); at += size) {
        if (!co_await writeChunk(bytes.mid(at, size)))
            co_return false;
    }
    co_return !bytes.isEmpty();
}

QCoro::Task<bool> RecordingBluetoothLink::isPermissionGranted()
{
    calls.append(QStringLiteral("permission"));
    co_return permissionGranted;
}

QCoro::Task<bool> RecordingBluetoothLink::isAvailable()
{
    calls.append(QStringLiteral("available"));
    co_return available;
}

QCoro::Task<QList<BluetoothPrinterInfo>> RecordingBluetoothLink::pairedPrinters()
{
    calls.append(QStringLiteral("paired"));
    if (!pairedError.isEmpty())
        throw std::runtime_error(pairedError.toStdString());
    co_return paired;
}

QCoro::Task<bool> RecordingBluetoothLink::connectTo(QString address)
{
    calls.append(QStringLiteral("connect ") + address);
    // A scripted throw leaves `connected` and `connectedAddress` as they were.
    if (!connectError.isEmpty())
        throw std::runtime_error(connectError.toStdString());
    connected = connectSucceeds;
    connectedAddress = connected ? address : QString();
    co_return connected;
}

QCoro::Task<void> RecordingBluetoothLink::disconnect()
{
    calls.append(QStringLiteral("disconnect"));
    connected = false;
    connectedAddress.clear();
    co_return;
}

QCoro::Task<bool> RecordingBluetoothLink::writeChunk(QByteArray chunk)
{
    // The failing chunk is recorded too, and the count runs on across writes until `chunks` is
    // cleared.
    chunks.append(chunk);
    co_return failingChunk == 0 || chunks.size() != failingChunk;
}
