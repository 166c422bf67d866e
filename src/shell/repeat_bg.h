#pragma once
// Scrolls a backdrop's texture without end: a linear tween moves a value by
// 0.1 texture units every timeMove seconds (game time), each round going on
// from where the last ended, and writes it as the texture offset of the
// scrolling background on the same object (along x when isHor, else y; the
// offset written is -sign times the value). Without a background beside it
// nothing scrolls.
#include "engine/component.h"
#include "engine/schema.h"
#include "engine/tween.h"

namespace game {

class RepeatBG : public engine::Component {
public:
    static constexpr const char* kTypeName = "RepeatBG";
    static constexpr float kStep = 0.1f;
    static void Describe(engine::Schema& s);

    bool isHor = true;
    float timeMove = 0.3f;
    int sign = 1;
    // False: set up paused, waiting for Play.
    bool isAutoPlay = true;

    // Resume and pause the scroll; nothing before it is set up.
    void Play();
    void Pause();

    void Start() override;

private:
    engine::Tween scrollTween_;
};

}  // namespace game
