#pragma once

#include "support/page_look.h"
#include "support/qml_loader.h"

#include <gtest/gtest.h>

#include <QtCore/QByteArray>
#include <QtCore/QCoreApplication>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

#include <memory>

// A receivables page in its stack host (page_host.h), over `Fixture`'s workshop, in the
// language and theme of the test's Look, driven by mouse as a user would.
template <class Fixture>
class ReceivablesPages : public Fixture, public ::testing::WithParamInterface<Look>
{
protected:
    bool arabic() const { return QByteArray(GetParam().language) == "ar"; }
    QString text(const char* ar, const char* en) const { return QString::fromUtf8(arabic() ? ar : en); }

    void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            if (QQuickWindow* w = loader->window())
                w->grabWindow();
        }
    }
    bool show(const QByteArray& host, int width, int height)
    {
        root = loader->loadText(host, {}, width, height);
        settle();
        return root != nullptr;
    }
    QObject* stack()
    {
        QObject* host = root;
        return host->findChild<QObject*>(QStringLiteral("stack"));
    }
    int depth() { return stack()->property("depth").toInt(); }
    QQuickItem* top() { return qvariant_cast<QQuickItem*>(stack()->property("currentItem")); }
    // Items a Repeater made have no object parent, so the window's items are searched too.
    QQuickItem* find(const QString& name)
    {
        QQuickItem* shown = top();
        QQuickItem* item = shown ? shown->findChild<QQuickItem*>(name) : nullptr;
        return item ? item : loader->find(name);
    }
    QQuickItem* find(const char* name) { return find(QString::fromLatin1(name)); }
    QObject* pageState()
    {
        QQuickItem* shown = top();
        return shown->findChild<QObject*>(QStringLiteral("pageState"));
    }
    // Clicks the item's centre; with `clickShownOnly`, a hidden item fails the test.
    void click(QQuickItem* item)
    {
        ASSERT_TRUE(item);
        if (clickShownOnly) {
            ASSERT_TRUE(item->isVisible());
        }
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(loader->window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        settle();
    }

    bool clickShownOnly = false;
    std::unique_ptr<QmlLoader> loader = std::make_unique<QmlLoader>();
    QObject* root = nullptr;
};
