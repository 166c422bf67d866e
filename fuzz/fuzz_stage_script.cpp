// Feeds arbitrary bytes to the stage-script parser as the text of a map.
// Anything may be wrong with the input; the parser must answer with wave
// records the stage runner can use as they are, or with an error naming the
// script and line, and never crash or hang.
//
// Built with the ZARNOTH_FUZZ configuration (clang):
//   cmake -S . -B build/fuzz-parse -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang
//         -DZARNOTH_FUZZ=ON -DZARNOTH_BENCH=OFF
//   cmake --build build/fuzz-parse --target fuzz_stage_script
//   build/fuzz-parse/fuzz_stage_script -max_total_time=60 fuzz/corpus/stage_script
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "stage/stage_script.h"

namespace {

// The table sizes the shipped game has.
constexpr game::StageScript::Limits kLimits{13, 3, 2};
constexpr std::string_view kName = "Maps/Map1";

void Require(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto r = game::StageScript::Parse(text, kName, kLimits);
    if (!r.ok()) {
        Require(r.error.rfind("Maps/Map1 line ", 0) == 0);
        Require(r.waves.empty() && r.idBoss == -1);
        return 0;
    }
    // What the runner relies on without checking again.
    Require(r.idBoss >= -1 && r.idBoss < kLimits.bosses);
    for (size_t i = 0; i < r.waves.size(); ++i) {
        const game::InfoWave& w = r.waves[i];
        const bool bossWave = r.idBoss != -1 && i + 1 == r.waves.size();
        Require(w.Column >= 1 && w.Bonus.size() >= 2 && w.Path.size() >= 2);
        Require(w.Bonus[1] <= 0 || w.Bonus.size() > 2);
        for (size_t k = 2; k < w.Bonus.size(); ++k) Require(w.Bonus[k] >= 0 && w.Bonus[k] <= 5);
        int32_t count = 0;
        for (const auto& group : w.Groups) {
            Require(!group.empty());
            for (const game::InfoEnemy& e : group) {
                ++count;
                Require(e.Arrow == 1 || e.Arrow == -1);
                Require(e.dx <= w.Column);
                const auto type = static_cast<int32_t>(e.Type);
                const int32_t limit = w.Meteor != -1 ? kLimits.meteors : kLimits.enemies;
                Require(bossWave || (type >= 0 && type < limit));
            }
        }
        Require(count == w.Count);
        Require(bossWave || w.Count > 0);
    }
    return 0;
}
