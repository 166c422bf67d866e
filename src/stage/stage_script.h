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

#include "engine/math.h"
#include "stage/info_wave.h"

namespace game {

class StageScript {
public:
    // Where the play scene puts what a script names, so that every slot and
    // every meteor's flight can be checked against what the ship can shoot.
    struct Field {
        bool check = false;
        // The stage object's rest position in the world and how far it
        // sways to either side of x = 0.
        engine::Vec2 stage{0, 0};
        float sway = 0;
        // The meteor parent's world position.
        engine::Vec2 meteors{0, 0};
        // The visible field below the head-up display, in world units.
        float left = 0, right = 0, bottom = 0, top = 0;
        // How far inside that box a slot's centre must lie.
        float margin = 0;
        // Meteors leave play once they are this low.
        float meteorFloor = -7;
    };

    // The waypoint paths a path wave may name.
    class Paths {
    public:
        virtual ~Paths() = default;
        virtual bool Contains(std::string_view name) const = 0;
    };

    // Sizes of the template tables the entries and the boss index into;
    // -1 leaves that table unchecked.
    struct Limits {
        int32_t enemies = -1;
        int32_t meteors = -1;
        int32_t bosses = -1;
        Field field{};
        // None leaves path names unchecked.
        const Paths* paths = nullptr;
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
