#pragma once

#include "promotions_fixture.h"
#include "support/looks.h"
#include "support/qml_loader.h"

#include <gtest/gtest.h>

#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

#include <memory>

// A promotions page in its stack host (page_host.h), in the language and theme of the test's
// Look, driven by mouse as a user would.
class PromotionPages : public PromotionsFixture, public ::testing::WithParamInterface<Look>
{
protected:
    void settle() { loader->settle(); }
    bool show(const QByteArray& host)
    {
        root = loader->loadText(host, {}, 1366, 900);
        settle();
        return root != nullptr;
    }
    QObject* stack() { return root->findChild<QObject*>(QStringLiteral("stack")); }
    int depth() { return stack()->property("depth").toInt(); }
    QQuickItem* find(const char* name) { return loader->find(QLatin1String(name)); }
    void click(QQuickItem* item)
    {
        ASSERT_TRUE(item);
        ASSERT_TRUE(item->isVisible()) << item->objectName().toStdString();
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(loader->window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        settle();
    }

    std::unique_ptr<QmlLoader> loader = std::make_unique<QmlLoader>();
    QObject* root = nullptr;
};
