#pragma once
// What the physics world keeps about a component, found by the component's
// own slot in the scene: its row in the body or collider table, and the like.
// The components themselves carry no physics state, so nothing outside the
// world writes it.

#include "engine/Handle.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {

inline constexpr int kNoRow = -1;

// `Link` is a small value; a component the map has never seen has Link{}.
template <class Link> class SlotLinks {
public:
    SlotLinks() { _links.resize(4096); } // room for a full arena before it grows

    const Link& Get(SlotId id) const {
        static const Link none{};
        if (id.index >= _links.size() || _links[id.index].generation != id.generation) {
            return none;
        }
        return _links[id.index].link;
    }
    Link& Claim(SlotId id) {
        if (id.index >= _links.size()) {
            _links.resize(std::max<std::size_t>(id.index + 1, 2 * _links.size()));
        }
        Entry& entry = _links[id.index];
        if (entry.generation != id.generation) {
            entry = Entry{id.generation, Link{}};
        }
        return entry.link;
    }

private:
    struct Entry {
        std::uint32_t generation = 0; // of the component's slot; 0 is never a live one
        Link link;
    };
    std::vector<Entry> _links;
};

} // namespace engine
