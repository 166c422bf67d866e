#pragma once
// Enabled components of one class, per world, in object creation order, so
// that "the first camera" or "every canvas" needs no scan of the whole scene.
// Members register in their enable hook and leave in their disable hook, which
// always runs before a component is freed.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/handle.h"
#include "engine/world.h"

namespace engine {

template <class T>
class ActiveRegistry {
public:
    static void Add(T& c) {
        auto& list = Entries();
        Entry e{&c.gameObject().world(), c.template HandleAs<T>(), c.gameObject().serial()};
        auto pos = std::upper_bound(list.begin(), list.end(), e,
                                    [](const Entry& a, const Entry& b) { return a.serial < b.serial; });
        list.insert(pos, e);
    }
    static void Remove(T& c) {
        Handle<T> h = c.template HandleAs<T>();
        World* w = &c.gameObject().world();
        std::erase_if(Entries(), [&](const Entry& e) { return e.world == w && e.handle == h; });
    }
    // `fn` returns true to stop. It must not enable or disable members.
    template <class F>
    static T* Find(World& world, F&& fn) {
        for (const Entry& e : Entries()) {
            if (e.world != &world) continue;
            if (auto* c = static_cast<T*>(world.ResolveComponent(e.handle.ref())))
                if (fn(*c)) return c;
        }
        return nullptr;
    }

private:
    struct Entry {
        World* world;
        Handle<T> handle;
        uint64_t serial;
    };
    static std::vector<Entry>& Entries() {
        static std::vector<Entry> entries;
        return entries;
    }
};

}  // namespace engine
