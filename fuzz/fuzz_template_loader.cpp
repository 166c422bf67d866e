// Feeds arbitrary bytes to the template loader as the text of a template file.
// Anything may be wrong with the input; the loader must answer with a
// LoadError (or a template) and never crash, hang or leave objects behind.
//
// Built by hand from the repository root, for example:
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -Isrc
//       fuzz/fuzz_template_loader.cpp src/engine/*.cpp -lsqlite3 -o fuzz_template_loader
// (one command line) and run with a corpus seeded from tests/data/assets/templates.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component_registry.h"
#include "engine/engine_components.h"
#include "engine/log.h"
#include "engine/schema.h"
#include "engine/template_loader.h"
#include "engine/world.h"

namespace {

using namespace engine;

struct FuzzPart : Component {
    static constexpr const char* kTypeName = "Part";
    int Count = 0;
    static void Describe(Schema& s) { s.Field("_Count", &FuzzPart::Count); }
};

// Settings of every kind, references included, so mutations reach each reader.
struct FuzzAll : Component {
    static constexpr const char* kTypeName = "All";
    bool flag = false;
    int8_t small = 0;
    uint32_t big = 0;
    float speed = 0;
    double precise = 0;
    std::string text;
    Vec2 v2{};
    Vec3 v3{};
    Color color{};
    std::vector<float> floats;
    std::vector<std::vector<int>> grid;
    ObjectHandle object;
    Handle<FuzzPart> part;
    std::vector<ObjectHandle> objects;
    static void Describe(Schema& s) {
        s.Field("flag", &FuzzAll::flag)
            .Field("small", &FuzzAll::small)
            .Field("big", &FuzzAll::big)
            .Field("_Speed", &FuzzAll::speed)
            .Field("precise", &FuzzAll::precise)
            .Field("text", &FuzzAll::text)
            .Field("v2", &FuzzAll::v2)
            .Field("v3", &FuzzAll::v3)
            .Field("color", &FuzzAll::color)
            .Field("floats", &FuzzAll::floats)
            .Field("grid", &FuzzAll::grid)
            .Field("object", &FuzzAll::object)
            .Field("part", &FuzzAll::part)
            .Field("objects", &FuzzAll::objects);
    }
};

// Template references resolve to one fixed template, or fail by name.
class FuzzTemplates final : public TemplateResolver {
public:
    explicit FuzzTemplates(World& world) : world_(world) {}
    GameObject* ResolveTemplate(const std::string& name) override {
        if (name != "Known") throw LoadError("no template named \"" + name + "\"");
        if (!known_.Get()) known_ = world_.CreateTemplateObject("Known")->handle();
        return known_.Get();
    }

private:
    World& world_;
    ObjectHandle known_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ComponentRegistry* registry = [] {
        Log::SetEcho(false);
        auto* r = new ComponentRegistry();
        RegisterEngineComponents(*r);
        r->Register<FuzzPart>();
        r->Register<FuzzAll>();
        return r;
    }();
    World world;
    FuzzTemplates templates(world);
    TemplateLoader loader(world, *registry, &templates);
    const size_t before = world.objectCount();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    GameObject* root = nullptr;
    bool failed = false;
    try {
        root = loader.LoadTemplate(text, "templates/Fuzz.json");
    } catch (const LoadError&) {
        failed = true;
    }
    // A failed load leaves nothing behind but what the resolver made.
    if (failed && world.objectCount() > before + 1) std::abort();
    if (!failed) {
        if (!root || !root->isTemplate()) std::abort();
        world.Instantiate(*root);
    }
    return 0;
}
