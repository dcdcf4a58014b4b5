#pragma once

#include "core/workshop_controller.h"
#include "support/looks.h"

#include <QtCore/QString>
#include <QtQuickControls2/QQuickStyle>

// The Basic style the pages are drawn in; set before the binary's first QML loads, since a
// style set later is not taken.
inline void useBasicStyle()
{
    if (QQuickStyle::name() != QStringLiteral("Basic"))
        QQuickStyle::setStyle(QStringLiteral("Basic"));
}

// Shows the workshop in a Look's language and theme, as the settings page stores them.
inline void showInLook(WorkshopController& workshop, const Look& look)
{
    workshop.saveSetting(Setting::appLanguage, QString::fromLatin1(look.language));
    workshop.saveSetting(Setting::themePreference, QString::fromLatin1(look.theme));
}
