#pragma once

#include "inventory_fixture.h"

#include "inventory/inventory_module.h"
#include "support/page_look.h"
#include "support/qml_loader.h"

#include <gtest/gtest.h>

#include <QtCore/QMetaObject>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

#include <memory>

// The inventory's pages in a page stack, with the module connected as the application
// connects it, in the language and theme of the test's Look; a test drives them by mouse and
// keys as a user would.
class InventoryPagesFixture : public InventoryFixture, public ::testing::WithParamInterface<Look>
{
protected:
    void SetUp() override
    {
        useBasicStyle();
        InventoryFixture::SetUp();
        app = std::make_unique<AppContext>(workshop());
        InventoryModule::connect(*app, ops());
        showInLook(workshop(), GetParam());
    }
    void TearDown() override
    {
        loader.reset();
        app.reset();
        InventoryFixture::TearDown();
    }
    // Calls a function of the host's root with one argument, as a page's opener is called.
    bool call(const char* function, double argument = 0)
    {
        QVariant result;
        QMetaObject::invokeMethod(root, function, Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, argument));
        loader->settle();
        return result.toBool();
    }
    QObject* stack() { return root->findChild<QObject*>(QStringLiteral("stack")); }
    int depth() { return stack()->property("depth").toInt(); }
    QQuickItem* top() { return qvariant_cast<QQuickItem*>(stack()->property("currentItem")); }
    QQuickItem* find(const char* name) { return loader->find(QLatin1String(name)); }
    // The state of the form on top of the stack.
    QObject* form() { return top() ? top()->findChild<QObject*>(QStringLiteral("formState")) : nullptr; }
    void click(QQuickItem* item)
    {
        ASSERT_TRUE(item);
        ASSERT_TRUE(item->isVisible());
        clickCentre(item);
    }
    void click(const char* name)
    {
        QQuickItem* item = find(name);
        ASSERT_TRUE(item) << name;
        ASSERT_TRUE(item->isVisible()) << name;
        clickCentre(item);
    }
    void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(loader->window(), Qt::Key(k), modifiers);
        loader->settle();
    }
    // Replaces a field's text as typed: select all, then the keys.
    void type(const char* field, const QString& text)
    {
        QQuickItem* input = find(field);
        ASSERT_TRUE(input) << field;
        input->forceActiveFocus();
        QTest::keyClick(loader->window(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(loader->window(), Qt::Key_Backspace);
        typeKeys(text);
    }
    void typeKeys(const QString& text)
    {
        for (const QChar c : text)
            QTest::keyClick(loader->window(), c.toLatin1());
        loader->settle();
    }
    QString text(const char* name)
    {
        QQuickItem* item = find(name);
        return item ? item->property("text").toString() : QStringLiteral("<missing %1>").arg(QLatin1String(name));
    }
    QString tr(const char* ar, const char* en) { return workshop().tr(QString::fromUtf8(ar), QString::fromUtf8(en)); }

    std::unique_ptr<AppContext> app;
    std::unique_ptr<QmlLoader> loader = std::make_unique<QmlLoader>();
    QObject* root = nullptr;

private:
    void clickCentre(QQuickItem* item)
    {
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(loader->window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        loader->settle();
    }
};
