// The tools store page: signed out, the country setup, the store at two widths, the filter
// sheet and a search that finds nothing. Its requests are answered here from a demo catalog,
// pictures included (drawn as data addresses), so nothing reaches the network.
#include "app/shots_support.h"

std::vector<ShotPage> toolsStoreShots()
{
    return {};
}
