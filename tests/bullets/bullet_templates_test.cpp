// The shipped enemy bullet templates load and carry what the pattern engine
// and the contacts need.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "shell/game_components.h"
#include "bullets/qev_bullet.h"
#include "engine/collider2d.h"
#include "engine/component_registry.h"
#include "engine/engine_components.h"
#include "engine/template_loader.h"
#include "engine/world.h"

namespace {

// Both templates are loaded into one world through one registry. An ASSERT failure leaves the
// whole test, so if the round bullet's file cannot be opened, the long one is not checked.
TEST(QevBulletTemplates, RoundAndLongBulletsAreTriggerBullets) {
    engine::World world;
    engine::ComponentRegistry registry;
    // Both sets are registered before any load, since the roots are expected to carry engine and
    // game components alike.
    engine::RegisterEngineComponents(registry);
    game::RegisterGameComponents(registry);
    for (const char* name : {"EnemyBulletRound", "EnemyBulletLong"}) {
        std::string file = std::string(ZARNOTH_ASSETS_DIR) + "/templates/" + name + ".json";
        std::ifstream in(file);
        ASSERT_TRUE(in) << file;
        std::stringstream text;
        text << in.rdbuf();
        engine::TemplateLoader loader(world, registry);
        engine::GameObject* root = loader.LoadTemplate(text.str(), std::string("templates/") + name + ".json");
        ASSERT_NE(root, nullptr);
        // A substring match, so "EnemyBulletRound" and "EnemyBulletLong" both pass.
        EXPECT_NE(root->name().find("EnemyBullet"), std::string::npos);
        EXPECT_NE(root->GetComponent<game::QevBullet>(), nullptr);
        auto* collider = root->GetComponent<engine::Collider2D>();
        // Fatal, unlike the QevBullet check, because the pointer is dereferenced next.
        ASSERT_NE(collider, nullptr);
        EXPECT_TRUE(collider->isTrigger());
    }
}

}  // namespace
