#pragma once

// Settings rows of the start-up prompts and the launch counter (see appearance_fields.h).
#define KORVANTA_STARTUP_SETTINGS(X)                                                                             \
    X(qint64, privacyPolicyAcceptedAtMs, PrivacyPolicyAcceptedAtMs, 0, "privacyPolicyAcceptedAtMs", IntegerCodec) \
    X(qint64, startupHintShownAtMs, StartupHintShownAtMs, 0, "startupHintShownAtMs", IntegerCodec)               \
    X(qint64, officialPagePromptShownAtMs, OfficialPagePromptShownAtMs, 0, "officialPagePromptShownAtMs",        \
      IntegerCodec)                                                                                              \
    X(qint64, appLaunchCount, AppLaunchCount, 0, "appLaunchCount", IntegerCodec)                                 \
    X(qint64, appRatingPromptShownAtMs, AppRatingPromptShownAtMs, 0, "appRatingPromptShownAtMs", IntegerCodec)   \
    X(QString, appRatingPromptStatus, AppRatingPromptStatus, QString(), "appRatingPromptStatus",                 \
      TextCodec<normalizeAppRatingPromptStatus>)
