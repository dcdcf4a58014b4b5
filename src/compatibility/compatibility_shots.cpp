#include "app/shots_support.h"

std::vector<ShotPage> compatibilityShots()
{
    return {};
}
