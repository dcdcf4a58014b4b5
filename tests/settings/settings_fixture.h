#pragma once

#include "settings/logo/workshop_logo_operations.h"
#include "settings/settings_operations.h"
#include "support/workshop_fixture.h"

#include <QtTest/QSignalSpy>

#include <memory>

// A controller over a real store with the settings page's operations installed as QML's
// SettingsOps, the managed logo folder in the test's own documents folder, and a spy on the
// messages shown.
class SettingsFixture : public WorkshopFixture
{
protected:
    void SetUp() override
    {
        WorkshopFixture::SetUp();
        logo = std::make_unique<WorkshopLogoOperations>(workshop());
        logo->setDocumentsDirectory(documents());
        settings = std::make_unique<SettingsOperations>(workshop(), *logo);
        SettingsOperations::setQmlInstance(settings.get());
        snacks = std::make_unique<QSignalSpy>(workshop().feedback(), &WorkshopFeedback::snackRequested);
    }
    void TearDown() override
    {
        snacks.reset();
        SettingsOperations::setQmlInstance(nullptr);
        settings.reset();
        logo.reset();
        WorkshopFixture::TearDown();
    }

    QString documents() const { return path(QStringLiteral("documents")); }
    QString lastSnackMessage() const { return snacks->isEmpty() ? QString() : snacks->last().at(1).toString(); }

    std::unique_ptr<WorkshopLogoOperations> logo;
    std::unique_ptr<SettingsOperations> settings;
    std::unique_ptr<QSignalSpy> snacks;
};
