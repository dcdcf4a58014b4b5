#pragma once

#include "support/qml_loader.h"

#include <QtCore/QBuffer>
#include <QtCore/QPointer>
#include <QtGui/QImage>
#include <QtCore/QStringList>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

#include <functional>
#include <memory>

// A value from outside that looks like markup, for the page tests: it names a picture on a
// loopback server of the test's own, which writes down every request. A page that shows the
// value as plain text draws it as it reads and asks that server for nothing; one that reads it
// as markup draws a picture (or bold text) and fetches the picture.
class OutsideMarkupProbe
{
public:
    OutsideMarkupProbe()
    {
        QImage dot(1, 1, QImage::Format_RGB32);
        dot.fill(Qt::red);
        QBuffer buffer(&m_picture);
        buffer.open(QIODevice::WriteOnly);
        dot.save(&buffer, "PNG");
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    m_pending[socket] += socket->readAll();
                    const QByteArray& request = m_pending[socket];
                    if (!request.contains("\r\n\r\n"))
                        return;
                    m_paths.append(QString::fromLatin1(request.split(' ').value(1)));
                    m_pending.remove(socket);
                    // A small picture for every path, so that the control loads without a warning.
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: "
                                  + QByteArray::number(m_picture.size()) + "\r\nConnection: close\r\n\r\n" + m_picture);
                    socket->disconnectFromHost();
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    bool isListening() const { return m_server.isListening(); }
    // The value: a picture on the server, and bold text.
    QString value() const
    {
        return QStringLiteral("<img src=\"http://127.0.0.1:%1/x\"><b>Bold</b>").arg(m_server.serverPort());
    }
    // What of the value every view of it holds, whatever it was joined to.
    QString tell() const { return QStringLiteral("<img src=\"http://127.0.0.1:%1/x\">").arg(m_server.serverPort()); }

    struct Shown
    {
        int plain = 0;          // texts that hold the value and draw it as it reads
        QStringList asMarkup;   // texts that hold it and would read it as markup
    };
    // Every Text and TextEdit of the window (popups included) whose text holds the value.
    Shown shownIn(QQuickWindow* window) const
    {
        Shown shown;
        if (window)
            visit(window->contentItem(), shown);
        return shown;
    }

    // The requests that reached the server, other than the control's. The control, a plain Image
    // of the page's engine asking the server for "/control", shows that pictures do load here:
    // the requests a page made for the value went out before it.
    QStringList requestsBeyondControl(QmlLoader& loader)
    {
        QQmlComponent component(&loader.engine());
        component.setData(QStringLiteral("import QtQuick\nImage { source: \"http://127.0.0.1:%1/control\"; width: 4; height: 4 }")
                              .arg(m_server.serverPort())
                              .toUtf8(),
                          QUrl(QStringLiteral("qrc:/outside-markup-probe.qml")));
        std::unique_ptr<QObject> control(component.create());
        if (auto* item = qobject_cast<QQuickItem*>(control.get()))
            item->setParentItem(loader.window()->contentItem());
        const bool controlSeen = QTest::qWaitFor([this] { return m_paths.contains(QStringLiteral("/control")); }, 20000);
        loader.settle();
        QStringList others = m_paths;
        others.removeAll(QStringLiteral("/control"));
        if (!controlSeen)
            others.append(QStringLiteral("(the control picture never reached the server)"));
        control.reset();
        loader.settle();
        return others;
    }

private:
    void visit(QQuickItem* item, Shown& shown) const
    {
        if (!item)
            return;
        const bool text = item->inherits("QQuickText");
        if (text || item->inherits("QQuickTextEdit")) {
            const QString content = item->property("text").toString();
            if (content.contains(tell())) {
                // Text.PlainText and TextEdit.PlainText are both 0.
                if (item->property("textFormat").toInt() == 0)
                    ++shown.plain;
                else
                    shown.asMarkup.append(QStringLiteral("%1 \"%2\" (%3)")
                                              .arg(QString::fromLatin1(item->metaObject()->className()), item->objectName(),
                                                   content.left(120)));
            }
        }
        for (QQuickItem* child : item->childItems())
            visit(child, shown);
    }

    QByteArray m_picture;
    QTcpServer m_server;
    QHash<QTcpSocket*, QByteArray> m_pending;
    QStringList m_paths;
};
