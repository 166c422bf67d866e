#pragma once
// The tuning asset: a run's starting lives, rockets and mana, and the damage
// factor for every power level the shop can sell. It ships as JSON in assets/
// and is read once, with the game manager's settings; nothing writes it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/schema.h"

namespace game {

struct DataGame {
    int32_t Health = 3;
    int32_t Rocket = 1;
    int32_t Bullet = 1;
    int32_t Coin = 0;
    int32_t Mana = 0;
    std::vector<int32_t> pricePower;
    std::vector<float> valuePower{1.0f};
    std::vector<int32_t> priceMax;
    std::vector<float> valueMax;

    // The damage factor for a stored power level. The level comes from the
    // preferences, which are outside input: it is clamped to the table.
    float PowerFactor(int32_t powerLevel) const;
};

struct GameConfig {
    bool isConfig = false;
    DataGame dataGame;

    // Reads the asset's JSON. Throws engine::LoadError naming `fileName` and
    // the place ("config/GameConfig.json: /dataGame/Health: expected a whole
    // number").
    static GameConfig Parse(std::string_view text, const std::string& fileName);
    static GameConfig FromJson(const engine::Json& j, const std::string& fileName);
    engine::Json ToJson() const;
};

}  // namespace game

namespace engine {
// In a scene the game manager's "config" names the asset ("config/GameConfig.json",
// read through the world's resources) or gives it inline as an object.
template <>
struct SettingTraits<game::GameConfig> {
    static void Read(const Json& j, game::GameConfig& v, LoadContext& c);
    static Json Write(const game::GameConfig& v) { return v.ToJson(); }
};
}  // namespace engine
