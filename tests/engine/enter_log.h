#pragma once
// A component that records every enter its object hears, for the contact
// tests that compare enters with a plain scan of the pairs.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/collider2d.h"
#include "engine/component.h"
#include "engine/game_object.h"

namespace contacttest {

// Records (own collider id, other collider id) for every enter, trigger or
// collision alike.
struct EnterLog : engine::Component {
    static constexpr const char* kTypeName = "EnterLog";
    static inline std::vector<std::pair<uint32_t, uint32_t>>* calls = nullptr;
    void OnTriggerEnter2D(engine::Collider2D& other) override {
        calls->push_back({gameObject().GetComponent<engine::Collider2D>()->id(), other.id()});
    }
    void OnCollisionEnter2D(const engine::Collision2D& c) override {
        calls->push_back({c.ownCollider->id(), c.collider->id()});
    }
};

}  // namespace contacttest
