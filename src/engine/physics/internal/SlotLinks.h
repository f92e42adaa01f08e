#pragma once
// Where the physics world keeps a component: its row in the body or collider
// table and its place in the list of colliders waiting to join, found by the
// component's own slot in the scene. The components themselves carry no
// physics state, so nothing outside the world writes it.

#include "engine/Handle.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {

class SlotLinks {
public:
    static constexpr int kNone = -1;

    SlotLinks() { _links.resize(4096); } // room for a full arena before it grows

    int Row(SlotId id) const {
        const Link* link = Find(id);
        return link != nullptr ? link->row : kNone;
    }
    int Pending(SlotId id) const {
        const Link* link = Find(id);
        return link != nullptr ? link->pending : kNone;
    }
    void SetRow(SlotId id, int row) { Claim(id).row = row; }
    void SetPending(SlotId id, int pending) { Claim(id).pending = pending; }

private:
    struct Link {
        std::uint32_t generation = 0; // of the component's slot; 0 is never a live one
        int row = kNone;
        int pending = kNone;
    };

    const Link* Find(SlotId id) const {
        if (id.index >= _links.size() || _links[id.index].generation != id.generation) {
            return nullptr;
        }
        return &_links[id.index];
    }
    Link& Claim(SlotId id) {
        if (id.index >= _links.size()) {
            _links.resize(std::max<std::size_t>(id.index + 1, 2 * _links.size()));
        }
        Link& link = _links[id.index];
        if (link.generation != id.generation) {
            link = Link{id.generation, kNone, kNone};
        }
        return link;
    }

    std::vector<Link> _links;
};

} // namespace engine
