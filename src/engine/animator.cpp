/*
 * Plays short named looks on an object by changing its sprite, tint and scale and easing the last
 * two back to rest. SetTrigger first calls Rest, then saves the current look and starts a tween
 * whose steps blend towards that saved look. Rest puts the look back, whether the tween completes,
 * another trigger cuts in or the component is disabled. A non-empty playing_ marks the saved look
 * as valid, so both methods depend on it.
 */
#include "engine/animator.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/sprite_renderer.h"
#include "engine/transform.h"
#include "engine/world.h"

namespace engine {

void SettingTraits<AnimatorTrigger>::Read(const Json& j, AnimatorTrigger& v, LoadContext& c) {
    if (!j.is_object()) c.Fail("expected an object with a name");
    // Start from the defaults, so a key left out of the data does not keep a value from an earlier
    // read.
    v = AnimatorTrigger{};
    for (auto it = j.begin(); it != j.end(); ++it) {
        c.PushPlace(it.key());
        if (it.key() == "name") {
            SettingTraits<std::string>::Read(it.value(), v.name, c);
        } else if (it.key() == "sprite") {
            SettingTraits<std::string>::Read(it.value(), v.sprite, c);
        } else if (it.key() == "color") {
            SettingTraits<Color>::Read(it.value(), v.color, c);
        } else if (it.key() == "scale") {
            SettingTraits<float>::Read(it.value(), v.scale, c);
        } else if (it.key() == "duration") {
            SettingTraits<float>::Read(it.value(), v.duration, c);
            // Written as a negated test so that NaN fails too.
            if (!(v.duration >= 0)) c.Fail("expected a duration of 0 or more seconds");
        } else {
            c.Fail("unknown key (name, sprite, color, scale, duration)");
        }
        c.PopPlace();
    }
    // An empty name would also read as "at rest" in playing_, and Rest would then return without
    // restoring anything.
    if (v.name.empty()) c.Fail("a trigger needs a name");
}

Json SettingTraits<AnimatorTrigger>::Write(const AnimatorTrigger& v) {
    return Json{{"name", v.name},
                {"sprite", v.sprite},
                {"color", SettingTraits<Color>::Write(v.color)},
                {"scale", v.scale},
                {"duration", v.duration}};
}

void Animator::Describe(Schema& s) {
    s.Field("triggers", &Animator::triggers);
    s.Field("onEnable", &Animator::onEnable);
}

void Animator::SetTrigger(std::string_view name) {
    const AnimatorTrigger* trigger = nullptr;
    // With duplicate names the first in the list wins.
    for (const AnimatorTrigger& t : triggers)
        if (t.name == name) {
            trigger = &t;
            break;
        }
    if (!trigger) {
        Log::Warning("[" + gameObject().name() + "] Animator has no trigger '" + std::string(name) + "'");
        return;
    }
    // A trigger cut short hands back the resting look before the new one reads it.
    Rest();
    auto* renderer = gameObject().GetComponent<SpriteRenderer>();
    restScale_ = transform().localScale();
    // Without a renderer the trigger still plays, but only the scale moves.
    if (renderer) {
        restSprite_ = renderer->sprite();
        restColor_ = renderer->color();
        if (!trigger->sprite.empty()) renderer->SetSprite(trigger->sprite);
    }
    playing_ = trigger->name;
    // Copied by value so the running tween does not depend on the triggers vector, which may
    // change meanwhile.
    const Color from = trigger->color;
    const float scale = trigger->scale;
    // Handles, not pointers: the tween may outlive the renderer.
    const Handle<SpriteRenderer> r = renderer ? renderer->HandleAs<SpriteRenderer>() : Handle<SpriteRenderer>{};
    const Handle<Animator> self = HandleAs<Animator>();
    tween_ = gameObject()
                 .world()
                 .tweens()
                 .Float(&gameObject(), 0, 1, trigger->duration,
                        [r, self, from, scale](float k) {
                            Animator* a = self.Get();
                            if (!a) return;
                            // With a resting scale of 2 and a trigger scale of 1.2, this gives 2.4
                            // at k = 0, 2.2 at k = 0.5 and 2 at k = 1.
                            a->transform().SetLocalScale(a->restScale_ * Lerp(scale, 1, k));
                            if (SpriteRenderer* sr = r.Get())
                                sr->SetColor({Lerp(from.r, a->restColor_.r, k), Lerp(from.g, a->restColor_.g, k),
                                              Lerp(from.b, a->restColor_.b, k), Lerp(from.a, a->restColor_.a, k)});
                        })
                 .SetEase(Ease::Linear)
                 .OnComplete([self] {
                     // The sprite is not eased, so the end of the tween has to swap it back
                     // through Rest.
                     if (Animator* a = self.Get()) a->Rest();
                 });
}

void Animator::Rest() {
    // Before the first trigger the saved scale is just 1, 1, 1; without this check, disabling an
    // idle object would overwrite its real look.
    if (playing_.empty()) return;
    playing_.clear();
    tween_.Kill(false);
    tween_ = {};
    transform().SetLocalScale(restScale_);
    if (auto* renderer = gameObject().GetComponent<SpriteRenderer>()) {
        renderer->SetSprite(restSprite_);
        renderer->SetColor(restColor_);
    }
}

void Animator::OnEnable() {
    if (!onEnable.empty()) SetTrigger(onEnable);
}

void Animator::OnDisable() { Rest(); }

// Only the tween is ended here; the look of an object being destroyed is not restored.
void Animator::OnDestroy() { tween_.Kill(false); }

}  // namespace engine
