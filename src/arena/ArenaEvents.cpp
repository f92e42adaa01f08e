/*
 * Holds the single set of arena event links, built on first use.
 */
#include "ArenaEvents.h"

namespace game {

ArenaEventLinks& ArenaEvents() {
    static ArenaEventLinks links;
    return links;
}

} // namespace game
