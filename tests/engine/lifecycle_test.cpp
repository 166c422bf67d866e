#include <gtest/gtest.h>

#include "engine/schema.h"
#include "engine/world.h"

using namespace engine;

namespace {
std::vector<std::string>* gTrace = nullptr;

struct Tracer : Component {
    static constexpr const char* kTypeName = "Tracer";
    std::string id;
    void Say(const std::string& what) { gTrace->push_back(id + "." + what); }
    void Awake() override { Say("awake"); }
    void OnEnable() override { Say("enable"); }
    void Start() override { Say("start"); }
    void Update() override { Say("update"); }
    void OnDisable() override { Say("disable"); }
    void OnDestroy() override { Say("destroy"); }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { gTrace = &trace; }
    Tracer* Make(const std::string& id, GameObject* parent = nullptr) {
        GameObject* o = world.CreateObject(id, parent);
        auto* t = o->AddComponent<Tracer>();
        t->id = id;
        return t;
    }
    std::vector<std::string> trace;
    World world;
};
}  // namespace

TEST_F(LifecycleTest, CreationEnableStartOrder) {
    world.BeginLoad();
    Make("a");
    Make("b");
    world.EndLoad();
    world.Frame(0.1f);
    // Ids are set after the creation hooks ran, so those show an empty id.
    std::vector<std::string> want = {".awake", ".enable", ".awake", ".enable", "a.start", "b.start", "a.update", "b.update"};
    EXPECT_EQ(trace, want);
}
