#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "engine/draw_list.h"
#include "engine/game_object.h"
#include "engine/random.h"
#include "engine/sprite_library.h"
#include "engine/sprite_registry.h"
#include "engine/sprite_renderer.h"
#include "engine/world.h"

using namespace engine;

namespace {

constexpr const char* kCircle = R"({"shapes": [{"circle": [0, 0], "radius": 0.5}]})";

// What the registry should hold, worked out the slow way from the renderers
// themselves: every active and enabled one, sorted by (order, sprite, creation).
struct Expected {
    int32_t order;
    uint32_t sprite;
    uint64_t serial;
    uint32_t slot;
    PackedColor color;
    bool flipX, flipY;
    auto Key() const { return std::tie(order, sprite, serial); }
};

std::vector<Expected> Slowly(const std::vector<Handle<SpriteRenderer>>& renderers, const SpriteLibrary& library) {
    std::vector<Expected> out;
    for (const auto& h : renderers) {
        const SpriteRenderer* r = h.Get();
        if (!r || !r->isActiveAndEnabled()) continue;
        out.push_back({r->sortingOrder(), library.IdOf(r->sprite()), r->gameObject().serial(),
                       r->gameObject().transform().slot(), PackColor(r->color()), r->flipX(), r->flipY()});
    }
    std::sort(out.begin(), out.end(), [](const Expected& a, const Expected& b) { return a.Key() < b.Key(); });
    return out;
}

void ExpectSame(const std::vector<SpriteRegistry::Entry>& drawn, const std::vector<Expected>& want, int step) {
    // Holes are passed over by whoever draws.
    std::vector<SpriteRegistry::Entry> got;
    for (const auto& e : drawn)
        if (e.id != SpriteRegistry::kNone) got.push_back(e);
    ASSERT_EQ(got.size(), want.size()) << "step " << step;
    for (size_t i = 0; i < got.size(); ++i) {
        const auto& g = got[i];
        const auto& w = want[i];
        ASSERT_EQ(std::tie(g.order, g.sprite, g.serial, g.slot, g.color), std::tie(w.order, w.sprite, w.serial, w.slot, w.color))
            << "step " << step << ", entry " << i;
        ASSERT_EQ(g.flipX(), w.flipX) << "step " << step << ", entry " << i;
        ASSERT_EQ(g.flipY(), w.flipY) << "step " << step << ", entry " << i;
    }
}

// Pooled bullets coming and going, retagged, recoloured, their objects
// switched off and destroyed, between draws far apart and close together:
// the kept order always matches a full sort of what is live.
TEST(SpriteRegistry, KeepsDrawOrderThroughChurnLikeAFullSort) {
    World world;
    SpriteLibrary library, other;
    for (const char* name : {"a", "b", "c"}) library.LoadText(name, kCircle, std::string(name) + ".json");
    for (const char* name : {"c", "a"}) other.LoadText(name, kCircle, std::string(name) + ".json");
    const char* names[] = {"a", "b", "c", "missing"};
    Random::Seed(11);

    std::vector<Handle<SpriteRenderer>> renderers;
    auto make = [&] {
        GameObject* o = world.CreateObject("s");
        auto* r = o->AddComponent<SpriteRenderer>();
        r->SetSprite(names[Random::Range(0, 4)]);
        r->SetSortingOrder(Random::Range(-2, 3));
        renderers.push_back(r->HandleAs<SpriteRenderer>());
    };
    for (int i = 0; i < 800; ++i) make();

    const SpriteLibrary* drawn = &library;
    for (int step = 0; step < 3000; ++step) {
        SpriteRenderer* r = renderers[size_t(Random::Range(0, int(renderers.size())))].Get();
        switch (Random::Range(0, 10)) {
            case 0: make(); break;
            case 1: if (r) r->SetEnabled(!r->enabled()); break;
            case 2: if (r) r->gameObject().SetActive(!r->gameObject().activeSelf()); break;
            case 3: if (r) r->SetSortingOrder(Random::Range(-2, 3)); break;
            case 4: if (r) r->SetSprite(names[Random::Range(0, 4)]); break;
            case 5: if (r) r->SetColor({Random::Value(), Random::Value(), 1, 1}); break;
            case 6: if (r) r->SetFlipX(!r->flipX()); break;
            case 7: if (r) r->SetFlipY(!r->flipY()); break;
            case 8: if (r) world.DestroyImmediate(&r->gameObject()); break;
            default: break;
        }
        // A burst of leaving with no draw between: more holes than live entries.
        if (step == 1000)
            for (size_t i = 0; i < renderers.size(); i += 2)
                if (SpriteRenderer* gone = renderers[i].Get()) gone->SetEnabled(false);
        // Sprites loaded later, and another library: every id looked up again.
        if (step == 1500) library.LoadText("missing", kCircle, "missing.json");
        if (step == 2000) drawn = &other;
        if (step % 97 == 0 || (step > 2500 && step % 3 == 0))
            ExpectSame(world.sprites().InDrawOrder(*drawn), Slowly(renderers, *drawn), step);
    }
    ExpectSame(world.sprites().InDrawOrder(*drawn), Slowly(renderers, *drawn), -1);
}

// A pool's bullets: one sprite and order for most, switched off and on again
// a few at a time, new copies made now and then, and an object with two
// renderers, checked after every change. Each comes back into the hole its
// object left or one near it, or the array is merged afresh.
TEST(SpriteRegistry, PooledSpritesFillTheirHolesInDrawOrder) {
    World world;
    SpriteLibrary library;
    for (const char* name : {"a", "b"}) library.LoadText(name, kCircle, std::string(name) + ".json");
    Random::Seed(23);
    std::vector<Handle<SpriteRenderer>> renderers;
    std::vector<GameObject*> objects;
    auto make = [&](const char* sprite, int order) {
        GameObject* o = world.CreateObject("bullet");
        auto* r = o->AddComponent<SpriteRenderer>();
        r->SetSprite(sprite);
        r->SetSortingOrder(order);
        renderers.push_back(r->HandleAs<SpriteRenderer>());
        objects.push_back(o);
    };
    for (int i = 0; i < 300; ++i) make(i % 10 == 0 ? "b" : "a", i % 50 == 0 ? 1 : 0);
    // Two renderers of one object tie on their key.
    auto* twin = objects[7]->AddComponent<SpriteRenderer>();
    twin->SetSprite("a");
    renderers.push_back(twin->HandleAs<SpriteRenderer>());
    ExpectSame(world.sprites().InDrawOrder(library), Slowly(renderers, library), -1);

    for (int step = 0; step < 1500; ++step) {
        const int changes = Random::Range(1, 6);
        for (int c = 0; c < changes; ++c) {
            GameObject* o = objects[size_t(Random::Range(0, int(objects.size())))];
            o->SetActive(!o->activeSelf());
        }
        if (step % 50 == 0) make("a", 0);
        if (step % 173 == 0) twin->SetEnabled(!twin->enabled());
        if (step == 700)  // a wave of leaving: more holes than are drawn past
            for (size_t i = 0; i < objects.size(); i += 3) objects[i]->SetActive(false);
        ExpectSame(world.sprites().InDrawOrder(library), Slowly(renderers, library), step);
    }
}

TEST(SpriteRegistry, ASteadyDrawIsTheSameArrayUntouched) {
    World world;
    SpriteLibrary library;
    library.LoadText("a", kCircle, "a.json");
    for (int i = 0; i < 10; ++i) {
        auto* r = world.CreateObject("s")->AddComponent<SpriteRenderer>();
        r->SetSprite("a");
        r->SetSortingOrder(9 - i);
    }
    const auto& first = world.sprites().InDrawOrder(library);
    ASSERT_EQ(first.size(), 10u);
    const SpriteRegistry::Entry* at = first.data();
    EXPECT_EQ(world.sprites().InDrawOrder(library).data(), at) << "nothing changed: no merge";
    EXPECT_EQ(world.sprites().size(), 10u);
    world.CreateObject("later")->AddComponent<SpriteRenderer>()->SetSprite("a");
    EXPECT_EQ(world.sprites().InDrawOrder(library).size(), 11u);
    EXPECT_EQ(world.sprites().InDrawOrder(library).front().order, 0);
}

}  // namespace
