/*
 * Sets up one endless tween in Start and leaves the scrolling to it; Play and Pause only steer
 * that tween. The fields are read once there, so changing isHor, sign or timeMove afterwards does
 * not alter a running scroll.
 */
#include "shell/repeat_bg.h"

#include "engine/ease.h"
#include "engine/game_object.h"
#include "engine/scrolling_background.h"
#include "engine/world.h"

namespace game {

void RepeatBG::Describe(engine::Schema& s) {
    s.Field("isHor", &RepeatBG::isHor)
        .Field("timeMove", &RepeatBG::timeMove)
        .Field("sign", &RepeatBG::sign)
        .Field("isAutoPlay", &RepeatBG::isAutoPlay);
}

void RepeatBG::Start() {
    auto* bg = gameObject().GetComponent<engine::ScrollingBackground>();
    if (!bg) return;
    // The starting value is the offset's x whichever way it scrolls.
    const float s = bg->textureOffset.x;
    // The tween calls back long after Start returns, so it holds a handle and skips the write once
    // the background is gone.
    engine::Handle<engine::ScrollingBackground> target = bg->HandleAs<engine::ScrollingBackground>();
    const bool horizontal = isHor;
    // With sign 1, k is -1 and a value of 0.1 is written as -0.1; sign -1 scrolls the other way.
    const float k = -float(sign);
    scrollTween_ = gameObject()
                       .world()
                       .tweens()
                       .Float(&gameObject(), s, s + kStep, timeMove,
                              [target, horizontal, k](float v) {
                                  if (engine::ScrollingBackground* b = target.Get())
                                      b->textureOffset = horizontal ? engine::Vec2{k * v, 0} : engine::Vec2{0, k * v};
                              })
                       .SetEase(engine::Ease::Linear)
                       .SetLoops(-1, engine::LoopType::Incremental);
    if (!isAutoPlay) scrollTween_.Pause();
}

void RepeatBG::Play() { scrollTween_.Play(); }

void RepeatBG::Pause() { scrollTween_.Pause(); }

}  // namespace game
