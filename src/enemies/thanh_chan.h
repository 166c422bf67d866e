#pragma once
// The barrier: a block placed in the formation like an enemy that soaks up
// the ship's fire until it breaks. It shows its intact look until its health
// is down to half, cracked from then on; it never fires, lays, dives, drops
// or scores.
#include <string>
#include <vector>

#include "enemies/enemy.h"
#include "engine/handle.h"

namespace engine {
class Schema;
class SpriteRenderer;
}

namespace game {

class ThanhChan : public Enemy {
public:
    static constexpr const char* kTypeName = "ThanhChan";
    static void Describe(engine::Schema& s);

    // [0] intact, [1] cracked.
    std::vector<std::string> sprites;
    engine::Handle<engine::SpriteRenderer> spriteRender;

    void TakeDamage(float damage) override;
    void OnEnable() override;

private:
    void ShowLook(size_t index);
};

}  // namespace game
