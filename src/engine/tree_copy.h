#pragma once
// Copying object trees with one shared map from source to copy, so that a
// reference from one copied tree into another (a scene's objects pointing at
// each other) lands on the copy too. Instantiate copies one tree with it; the
// scene manager copies every root of a scene at once.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/game_object.h"

namespace engine {

class World;

namespace detail {

// The working lists of one copy. The world keeps one and every copy reuses
// its capacity, so that a pool filling up with thousands of bullets pays for
// the copies themselves and not for a fresh set of lists and maps each time.
// The lists only hold anything during a copy.
struct CopyScratch {
    struct Node {
        const GameObject* source;
        int parent;  // index into the node list, -1 for a copy root
    };
    struct Pair {
        Component* copy;
        const Component* source;
    };
    // Source slot (index and generation in one key) to copy slot, sorted by
    // key once every entry is in, before the first lookup.
    struct Mapping {
        uint64_t key;
        SlotRef to;
    };
    std::vector<Node> nodes;
    std::vector<size_t> rootNodes;
    std::vector<GameObject*> copies;
    std::vector<Pair> pairs;
    std::vector<Mapping> objects;
    std::vector<Mapping> components;
    bool busy = false;
};

// Copies each of the `count` source trees under `parent` (or at the root) and
// writes the copy roots, in source order, to `roots` (none for a none
// source). Every copy root is left inactive, with no hook run yet; the caller
// sets the pose and the final active flag.
void CopyTreesInactive(World& world, const GameObject* const* sources, size_t count, GameObject* parent,
                       GameObject** roots);
// The same, returning the copy roots.
std::vector<GameObject*> CopyTreesInactive(World& world, const std::vector<const GameObject*>& sources,
                                           GameObject* parent);

}  // namespace detail
}  // namespace engine
