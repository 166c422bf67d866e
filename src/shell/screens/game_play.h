#pragma once
// The game-play screen: announces each wave with a two-line banner and puts
// blinking marks over the world positions a wave names as safe or unsafe.
// Its timers start only once the loading screen has gone.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/routine.h"
#include "engine/schema.h"

namespace engine {
class UiImage;
class UiText;
}  // namespace engine

namespace game {

class GamePlayManager;
class Item;
class LoadingManager;

class GamePlay : public engine::Component {
public:
    static constexpr const char* kTypeName = "GamePlay";
    static void Describe(engine::Schema& s);

    static constexpr float kBlinkSeconds = 0.3f;
    static constexpr float kBannerSeconds = 3.0f;

    engine::Handle<GamePlayManager> gamePlayManager;
    engine::ObjectHandle trnsSafe;
    engine::ObjectHandle trnsUnSafe;
    engine::Handle<engine::UiImage> imgSafe;
    engine::Handle<engine::UiImage> imgUnSafe;
    engine::Handle<LoadingManager> loadingManager;
    engine::ObjectHandle trnThienThach;
    engine::Handle<engine::UiText> txtInfo;
    engine::Handle<engine::UiText> txtWave;

    void ShowSafeMarks(std::span<const engine::Vec3> positions);
    void ShowUnsafeMarks(std::span<const engine::Vec3> positions);
    void ShowWaveInfo(const std::string& title, int32_t wave);
    // What a boss's death sweeps away: on the boss wave every pattern bullet
    // in flight, and always every hostile item the enemies left (pickups stay
    // for the player to collect).
    void ClearField();

    void Awake() override;

private:
    void ShowMarks(engine::GameObject* parent, engine::UiImage* templ, std::span<const engine::Vec3> positions);
    bool LoadingDone() const;
    engine::Routine BlinkMarkRoutine(engine::Handle<engine::UiImage> image);
    engine::Routine ClearWaveInfoRoutine();
    // Reused by ClearField.
    std::vector<Item*> items_;
};

}  // namespace game
