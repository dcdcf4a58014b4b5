/*
 * Holds the one shared set of targets, made on first use.
 */
#include "modularity/home_tile_targets.h"

HomeTileTargets& HomeTileTargets::instance()
{
    static HomeTileTargets targets;
    return targets;
}
