#pragma once

// Settings rows of the home screen (see appearance_fields.h for the row form).
#define KORVANTA_HOME_SETTINGS(X)                                                                                \
    X(QStringList, dashboardQuickActionOrder, DashboardQuickActionOrder, QStringList(),                          \
      "dashboardQuickActionOrderV1", QuickActionOrderCodec)                                                      \
    X(bool, homeProfitHidden, HomeProfitHidden, false, "homeProfitHidden", FlagCodec)                            \
    X(bool, tivranoSectionEnabledRemote, TivranoSectionEnabledRemote, true, "tivranoSectionEnabledRemoteV1",     \
      FlagCodec)
