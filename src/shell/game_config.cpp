/*
 * Turns tuning JSON into a checked GameConfig and back. Text is parsed first, then the top-level
 * object and its dataGame are read key by key, with helpers that check type and range. The first
 * problem throws a LoadError naming file and place, so no half-read config is returned. The
 * settings reader at the end accepts an inline object or an asset name and passes such errors on
 * to the load context.
 */
#include "shell/game_config.h"

#include "engine/json_text.h"

#include <algorithm>

#include "engine/resources.h"
#include "engine/world.h"

namespace game {

namespace {

// Being noreturn, it lets the readers below use a value straight after their check.
[[noreturn]] void Fail(const std::string& file, const std::string& place, const std::string& what) {
    throw engine::LoadError(file + ": " + place + ": " + what);
}

int32_t ReadInt(const engine::Json& j, const std::string& file, const std::string& place) {
    if (!j.is_number_integer()) Fail(file, place, "expected a whole number");
    // Unsigned values also count as integers, so they are tested first: read as int64_t, a huge
    // one could turn negative. Comparing before narrowing refuses 4294967297 instead of making it
    // 1.
    if (j.is_number_unsigned()) {
        if (j.get<uint64_t>() > uint64_t(INT32_MAX)) Fail(file, place, "number out of range");
        return int32_t(j.get<uint64_t>());
    }
    int64_t v = j.get<int64_t>();
    if (v < INT32_MIN || v > INT32_MAX) Fail(file, place, "number out of range");
    return int32_t(v);
}

int32_t ReadCount(const engine::Json& j, const std::string& file, const std::string& place) {
    int32_t v = ReadInt(j, file, place);
    if (v < 0) Fail(file, place, "must be 0 or more");
    return v;
}

float ReadFloat(const engine::Json& j, const std::string& file, const std::string& place) {
    // Whole numbers are accepted as well as fractions.
    if (!j.is_number()) Fail(file, place, "expected a number");
    return j.get<float>();
}

template <class V, class F>
std::vector<V> ReadArray(const engine::Json& j, const std::string& file, const std::string& place, F read) {
    if (!j.is_array()) Fail(file, place, "expected an array");
    std::vector<V> out;
    // The index joins the place, so a bad second entry of priceMax is reported at
    // /dataGame/priceMax/1.
    for (size_t i = 0; i < j.size(); ++i) out.push_back(read(j[i], file, place + "/" + std::to_string(i)));
    return out;
}

DataGame ReadDataGame(const engine::Json& j, const std::string& file) {
    const std::string base = "/dataGame";
    if (!j.is_object()) Fail(file, base, "expected an object");
    DataGame d;
    // A key that is absent keeps its default from DataGame, while an unknown one fails, so a
    // misspelt name cannot pass unnoticed. Leaving valuePower out therefore keeps its single 1.0,
    // and only an explicit empty array is refused below.
    for (const auto& [key, value] : j.items()) {
        const std::string place = base + "/" + key;
        // Health, Rocket and Mana must not be negative; Bullet and Coin may be.
        if (key == "Health") d.Health = ReadCount(value, file, place);
        else if (key == "Rocket") d.Rocket = ReadCount(value, file, place);
        else if (key == "Bullet") d.Bullet = ReadInt(value, file, place);
        else if (key == "Coin") d.Coin = ReadInt(value, file, place);
        else if (key == "Mana") d.Mana = ReadCount(value, file, place);
        else if (key == "pricePower") d.pricePower = ReadArray<int32_t>(value, file, place, ReadInt);
        else if (key == "valuePower") d.valuePower = ReadArray<float>(value, file, place, ReadFloat);
        else if (key == "priceMax") d.priceMax = ReadArray<int32_t>(value, file, place, ReadInt);
        else if (key == "valueMax") d.valueMax = ReadArray<float>(value, file, place, ReadFloat);
        else Fail(file, place, "unknown key");
    }
    // Every stored power level needs a factor, level 0 included.
    if (d.valuePower.empty()) Fail(file, base + "/valuePower", "needs at least one entry (power level 0)");
    return d;
}

}  // namespace

float DataGame::PowerFactor(int32_t powerLevel) const {
    // This must come before the clamp, whose upper bound would be -1 for an empty table.
    if (valuePower.empty()) return 1.0f;
    // With three entries, level 7 uses index 2 and level -1 uses index 0.
    int64_t i = std::clamp<int64_t>(powerLevel, 0, int64_t(valuePower.size()) - 1);
    return valuePower[size_t(i)];
}

GameConfig GameConfig::FromJson(const engine::Json& j, const std::string& fileName) {
    if (!j.is_object()) Fail(fileName, "/", "expected an object");
    GameConfig c;
    // Tells a missing dataGame, which is an error, from one that merely holds default values. A
    // missing isConfig just stays false.
    bool sawData = false;
    for (const auto& [key, value] : j.items()) {
        if (key == "isConfig") {
            if (!value.is_boolean()) Fail(fileName, "/isConfig", "expected true or false");
            c.isConfig = value.get<bool>();
        } else if (key == "dataGame") {
            c.dataGame = ReadDataGame(value, fileName);
            sawData = true;
        } else {
            Fail(fileName, "/" + key, "unknown key");
        }
    }
    if (!sawData) Fail(fileName, "/dataGame", "missing");
    return c;
}

GameConfig GameConfig::Parse(std::string_view text, const std::string& fileName) {
    return FromJson(engine::ParseJsonText(text, fileName), fileName);
}

engine::Json GameConfig::ToJson() const {
    const DataGame& d = dataGame;
    // Uses the same keys the reader accepts. Each innermost list is a string followed by a value,
    // which makes Json build objects and not arrays.
    return engine::Json{{"isConfig", isConfig},
                        {"dataGame",
                         {{"Health", d.Health},
                          {"Rocket", d.Rocket},
                          {"Bullet", d.Bullet},
                          {"Coin", d.Coin},
                          {"Mana", d.Mana},
                          {"pricePower", d.pricePower},
                          {"valuePower", d.valuePower},
                          {"priceMax", d.priceMax},
                          {"valueMax", d.valueMax}}}};
}

}  // namespace game

namespace engine {

// The steps below rely on c.Fail not returning: resources and text are used right after their
// checks. The setting is assigned only once reading has succeeded, so a failed read leaves it as
// it was.
void SettingTraits<game::GameConfig>::Read(const Json& j, game::GameConfig& v, LoadContext& c) {
    if (j.is_object()) {
        try {
            // The label takes the place of a file name in error messages.
            v = game::GameConfig::FromJson(j, "inline tuning data");
        } catch (const LoadError& e) {
            c.Fail(e.what());
        }
        return;
    }
    if (!j.is_string()) c.Fail("expected the name of a tuning asset or an object");
    const std::string name = j.get<std::string>();
    World* world = World::CurrentOrNull();
    // Without a world there are no resources either, and both cases end in the same error.
    const Resources* resources = world ? world->resources() : nullptr;
    if (!resources) c.Fail("no resources to read the tuning asset \"" + name + "\" from");
    std::optional<std::string> text = resources->LoadText(name);
    if (!text) c.Fail("tuning asset \"" + name + "\" not found");
    try {
        v = game::GameConfig::Parse(*text, name);
    } catch (const LoadError& e) {
        c.Fail(e.what());
    }
}

}  // namespace engine
