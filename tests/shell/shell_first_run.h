#pragma once

#include "core/setting_tags.h"
#include "core/workshop_controller.h"
#include "support/page_look.h"

#include <QtQuickControls2/QQuickStyle>

// What a shell test needs before it loads the shell: the Basic style (set once, before any
// control is made) and a workshop past its first-run prompts (privacy, start-up hint, official
// page), so that no dialog covers the page under test.
inline void prepareShellFirstRun(WorkshopController& workshop)
{
    useBasicStyle();
    workshop.saveSetting(Setting::privacyPolicyAcceptedAtMs, 1);
    workshop.saveSetting(Setting::startupHintShownAtMs, 1);
    workshop.saveSetting(Setting::officialPagePromptShownAtMs, 1);
}
