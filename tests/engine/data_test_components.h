/*
 * Supplies components for tests to register, fill from data and run. Barrel and Gun describe their
 * fields to a Schema under the names that data uses; Tracer instead reports its lifecycle hooks as
 * strings through the shared pointer gTrace. RegisterTestComponents adds all three to a registry.
 */
#pragma once
// Small components shared by the template, instantiate and scene tests.
#include <functional>
#include <string>
#include <vector>

#include "engine/component_registry.h"
#include "engine/game_object.h"
#include "engine/schema.h"

namespace datatest {

using namespace engine;

enum class FireMode : uint8_t { Single, Burst };

struct Barrel : Component {
    static constexpr const char* kTypeName = "Barrel";
    int Shots = 0;
    // Data refers to the field by this string, underscore included, not by the member's name.
    static void Describe(Schema& s) { s.Field("_Shots", &Barrel::Shots); }
};

// One setting of every kind the schema knows, references included.
struct Gun : Component {
    static constexpr const char* kTypeName = "Gun";
    float Speed = 0;
    bool automatic = false;
    int rounds = 0;
    FireMode mode = FireMode::Single;
    std::string label;
    Vec2 spread{};
    Vec3 offset{};
    Color tint{};
    std::vector<float> delays;
    std::vector<Vec2> waypoints;
    ObjectHandle muzzle;
    // Refers to a component, where the ObjectHandle fields refer to whole objects.
    Handle<Barrel> barrel;
    ObjectHandle bullet;
    ObjectHandle target;
    std::vector<ObjectHandle> parts;
    static void Describe(Schema& s) {
        // A member left out of this chain is unknown to the schema, so a new setting needs an
        // entry here as well as its declaration.
        s.Field("_Speed", &Gun::Speed)
            .Field("automatic", &Gun::automatic)
            .Field("rounds", &Gun::rounds)
            .Field("mode", &Gun::mode)
            .Field("label", &Gun::label)
            .Field("spread", &Gun::spread)
            .Field("offset", &Gun::offset)
            .Field("tint", &Gun::tint)
            .Field("delays", &Gun::delays)
            .Field("waypoints", &Gun::waypoints)
            .Field("muzzle", &Gun::muzzle)
            .Field("barrel", &Gun::barrel)
            .Field("bullet", &Gun::bullet)
            .Field("target", &Gun::target)
            .Field("parts", &Gun::parts);
    }
};

// Not owned, and null means no recording. A test that points it at a local vector must reset it
// before the vector goes, since a Tracer destroyed later would still write through it.
inline std::vector<std::string>* gTrace = nullptr;

// Records "<object>.<hook>"; a test may hang an action on any hook.
struct Tracer : Component {
    static constexpr const char* kTypeName = "Tracer";
    std::function<void(Tracer&)> onAwake, onStart, onUpdate, onDestroy;
    // Shared by every Tracer, so it also reaches one that wakes before the test has a pointer to
    // it. Being static, it stays set until cleared.
    static inline std::function<void(Tracer&)> onAnyAwake;
    void Say(const char* what) {
        if (gTrace) gTrace->push_back(gameObject().name() + "." + what);
    }
    void Awake() override {
        // The line is recorded before the actions run, so whatever they trigger appears after it
        // in the trace.
        Say("awake");
        if (onAnyAwake) onAnyAwake(*this);
        if (onAwake) onAwake(*this);
    }
    void OnEnable() override { Say("enable"); }
    void Start() override {
        Say("start");
        if (onStart) onStart(*this);
    }
    // Leaves no line in the trace; only the action runs.
    void Update() override {
        if (onUpdate) onUpdate(*this);
    }
    void OnDisable() override { Say("disable"); }
    void OnDestroy() override {
        Say("destroy");
        if (onDestroy) onDestroy(*this);
    }
};

inline void RegisterTestComponents(ComponentRegistry& r) {
    r.Register<Barrel>();
    r.Register<Gun>();
    r.Register<Tracer>();
}

}  // namespace datatest
