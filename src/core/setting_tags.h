#pragma once

#include "core/workshop_fields.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

// One tag per settings row: `Setting::homeProfitHidden` names the row in saveSetting and
// carries its key (`Setting::homeProfitHidden.key`), so code outside the rows never types a
// key again.
namespace Setting {

#define KORVANTA_SETTING_TAG(T, name, Name, init, storedKey, Codec)                              \
    struct name##_t                                                                              \
    {                                                                                            \
        using Type = T;                                                                          \
        static constexpr const char* key = storedKey;                                            \
    };                                                                                           \
    inline constexpr name##_t name{};
#define KORVANTA_PLAIN_SETTING_TAG(T, name, init, storedKey, Codec) KORVANTA_SETTING_TAG(T, name, , init, storedKey, Codec)

KORVANTA_SETTINGS(KORVANTA_SETTING_TAG)
KORVANTA_PLAIN_SETTINGS(KORVANTA_PLAIN_SETTING_TAG)

#undef KORVANTA_PLAIN_SETTING_TAG
#undef KORVANTA_SETTING_TAG

} // namespace Setting
