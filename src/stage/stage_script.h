#pragma once
// Reads a map's stage script into its wave records. Pure text in, values
// out: no engine, no logging, so the stage runner decides what a bad script
// does and the parser can be fuzzed on its own.
//
// A script is a list of wave records cut at ';'. Each record holds key=value
// lines (keys only at the start of a line) and group lines of bracketed
// entries "[Type,Health,dx,dy,Delay,Speed,Arrow]".
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "stage/info_wave.h"

namespace game {

class StageScript {
public:
    // Sizes of the template tables the entries and the boss index into;
    // -1 leaves that table unchecked.
    struct Limits {
        int32_t enemies = -1;
        int32_t meteors = -1;
        int32_t bosses = -1;
    };

    struct Result {
        std::vector<InfoWave> waves;
        // Index of the map's boss, -1 for none.
        int32_t idBoss = -1;
        // Empty on success. Otherwise "<script> line <n>: <what>", with no
        // waves and no boss, so a bad script can never half-start a map.
        std::string error;

        bool ok() const { return error.empty(); }
    };

    static Result Parse(std::string_view text, std::string_view scriptName, const Limits& limits);
    static Result Parse(std::string_view text, std::string_view scriptName);

    // The text asset holding map idMap's script: "Maps/Map12" for map 12.
    static std::string ScriptName(int32_t idMap);
};

}  // namespace game
