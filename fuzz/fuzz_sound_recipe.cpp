// Feeds arbitrary bytes to the sound recipe parser as the text of a recipe
// file. It must answer with a LoadError or a recipe, never crash or hang; a
// recipe that parses is rendered when it is short enough for a fuzzer's pace.
//
// Built by hand from the repository root, for example:
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -Isrc
//       fuzz/fuzz_sound_recipe.cpp src/engine/*.cpp -lsqlite3 -o fuzz_sound_recipe
// (one command line) and run with a corpus seeded from assets/sounds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/schema.h"
#include "engine/sound_recipe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        engine::SoundRecipe recipe = engine::SoundRecipe::Parse(text, "fuzz.json", "fuzz");
        double work = 0;
        for (const auto& l : recipe.layers) work += l.duration;
        if (work < 2 && recipe.length() < 2) (void)recipe.Render("fuzz");
    } catch (const engine::LoadError&) {
    }
    return 0;
}
