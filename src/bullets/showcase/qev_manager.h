#pragma once
// The demo game's play loop: a title until a press (a tap, or X where there
// is no touch screen), then a player ship made from its template; the ship's
// death saves the score and brings the title back. The emitter, the destroy
// area and the demo's components ask it whether play is under way and
// whether to fit themselves to the camera.
#include "bullets/qev_behaviour.h"
#include "engine/handle.h"
#include "engine/schema.h"

namespace game {

class QevScore;

class QevManager : public QevBehaviour {
public:
    static constexpr const char* kTypeName = "QevManager";
    static void Describe(engine::Schema& s);

    // The reference screen of the demo's layout.
    static constexpr int BASE_SCREEN_WIDTH = 600;
    static constexpr int BASE_SCREEN_HEIGHT = 450;

    bool ScaleToFit = false;
    engine::ObjectHandle PlayerTemplate{};
    engine::ObjectHandle GoTitle{};
    engine::ObjectHandle GoLetterBox{};
    engine::Handle<QevScore> Score{};

    // The first active manager of the scene, or none.
    static QevManager* Find();

    bool IsPlaying() const;
    void GameOver();
    void BeginPlay();
    void SpawnPlayer();

    void Awake() override;
    void Start() override;
    void Update() override;
};

}  // namespace game
