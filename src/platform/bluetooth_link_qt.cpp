/*
 * Finds paired printers with a classic Bluetooth scan and prints through one RFCOMM socket, which
 * connectTo() creates, writeChunk() uses and disconnect() drops. Each wait is bounded and hands
 * control back to the event loop, so another call may replace or drop the socket meanwhile. Code
 * that resumes therefore compares m_socket with the pointer it started from before it touches the
 * socket.
 */
#include "platform/bluetooth_link.h"

#include <QCoro/QCoroSignal>

#include <QtBluetooth/QBluetoothAddress>
#include <QtBluetooth/QBluetoothDeviceDiscoveryAgent>
#include <QtBluetooth/QBluetoothDeviceInfo>
#include <QtBluetooth/QBluetoothLocalDevice>
#include <QtBluetooth/QBluetoothSocket>
#include <QtBluetooth/QBluetoothUuid>
#include <QtCore/QPointer>

#include <chrono>
#include <stdexcept>

namespace {

using namespace std::chrono_literals;

// A printer that does not answer within these is treated as gone.
constexpr auto kConnectWait = 15s;
// Bounds each wait for progress, not the whole chunk, so a slow printer that keeps taking bytes is
// not cut off.
constexpr auto kChunkWait = 10s;
// When this runs out, pairedPrinters() goes on with the devices found so far.
constexpr auto kDiscoveryWait = 30s;

bool looksLikePrinter(const QBluetoothDeviceInfo& device)
{
    // Many cheap thermal printers announce no class at all, so "uncategorised" counts too.
    const auto major = device.majorDeviceClass();
    return major == QBluetoothDeviceInfo::ImagingDevice || major == QBluetoothDeviceInfo::UncategorizedDevice
           || major == QBluetoothDeviceInfo::MiscellaneousDevice;
}

class QtBluetoothPrinterLink final : public BluetoothPrinterLink
{
public:
    // The desktop systems this runs on have no per-application Bluetooth permission.
    QCoro::Task<bool> isPermissionGranted() override { co_return true; }
    bool canOpenPermissionSettings() const override { return false; }
    void openPermissionSettings() override {}

    QCoro::Task<bool> isAvailable() override
    {
        QBluetoothLocalDevice local;
        // Any mode other than powered off counts as on, whether or not the adapter is
        // discoverable.
        co_return local.isValid() && local.hostMode() != QBluetoothLocalDevice::HostPoweredOff;
    }

    QCoro::Task<QList<BluetoothPrinterInfo>> pairedPrinters() override
    {
        QBluetoothLocalDevice local;
        // Throws so that the caller can tell a missing adapter from an empty list of printers.
        if (!local.isValid())
            throw std::runtime_error("no Bluetooth adapter");
        QBluetoothDeviceDiscoveryAgent agent;
        agent.setLowEnergyDiscoveryTimeout(5000);
        QPointer<QBluetoothDeviceDiscoveryAgent> guard(&agent);
        agent.start(QBluetoothDeviceDiscoveryAgent::ClassicMethod);
        // A scan that fails to start is not active, and waiting for its `finished` could use up
        // the whole time limit. The error check below reports it instead.
        if (agent.isActive())
            co_await qCoro(&agent, &QBluetoothDeviceDiscoveryAgent::finished, kDiscoveryWait);
        if (agent.error() != QBluetoothDeviceDiscoveryAgent::NoError)
            throw std::runtime_error(agent.errorString().toStdString());
        QList<BluetoothPrinterInfo> printers;
        for (const QBluetoothDeviceInfo& device : agent.discoveredDevices()) {
            // The scan also reports unpaired devices nearby, so the adapter is asked about each
            // one.
            if (local.pairingStatus(device.address()) == QBluetoothLocalDevice::Unpaired || !looksLikePrinter(device))
                continue;
            printers.append({device.name(), device.address().toString()});
        }
        co_return printers;
    }

    bool isConnected() const override
    {
        return m_socket && m_socket->state() == QBluetoothSocket::SocketState::ConnectedState;
    }

    QCoro::Task<bool> connectTo(QString address) override
    {
        // An address that does not parse is refused here, before the current connection is
        // touched.
        const QBluetoothAddress target(address.trimmed());
        if (target.isNull())
            co_return false;
        // Replacing the socket destroys the previous one, which keeps the link to one printer at a
        // time.
        m_socket = std::make_unique<QBluetoothSocket>(QBluetoothServiceInfo::RfcommProtocol);
        QBluetoothSocket* socket = m_socket.get();
        m_socket->connectToService(target, QBluetoothUuid(QBluetoothUuid::ServiceClassUuid::SerialPort));
        // The state can change several times on the way, so the loop waits until it is connected
        // or back to unconnected, with a fresh time limit for each change. The pointer comparison
        // comes first because `socket` may be gone by then.
        while (m_socket.get() == socket && socket->state() != QBluetoothSocket::SocketState::ConnectedState
               && socket->state() != QBluetoothSocket::SocketState::UnconnectedState) {
            const auto changed = co_await qCoro(socket, &QBluetoothSocket::stateChanged, kConnectWait);
            if (!changed)
                break;
        }
        co_return isConnected();
    }

    QCoro::Task<void> disconnect() override
    {
        if (m_socket)
            m_socket->disconnectFromService();
        m_socket.reset();
        co_return;
    }

protected:
    QCoro::Task<bool> writeChunk(QByteArray chunk) override
    {
        if (!isConnected())
            co_return false;
        QBluetoothSocket* socket = m_socket.get();
        if (socket->write(chunk) != chunk.size())
            co_return false;
        // write() only queues the bytes. Waiting for the queue to empty holds back the next chunk,
        // and one signal may cover just part of it, hence the loop.
        while (m_socket.get() == socket && socket->bytesToWrite() > 0) {
            const auto written = co_await qCoro(socket, &QBluetoothSocket::bytesWritten, kChunkWait);
            if (!written)
                co_return false;
        }
        // An empty queue is not enough: the chunk also fails if the link was replaced or lost
        // during the wait.
        co_return m_socket.get() == socket && isConnected();
    }

private:
    std::unique_ptr<QBluetoothSocket> m_socket;
};

} // namespace

std::unique_ptr<BluetoothPrinterLink> makeQtBluetoothPrinterLink()
{
    return std::make_unique<QtBluetoothPrinterLink>();
}
