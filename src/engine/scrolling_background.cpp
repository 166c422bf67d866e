/*
 * Computes a backdrop's scroll position straight from game time, so no offset builds up from frame
 * to frame. OnEnable and OnDisable keep the registry that Gather reads.
 */
#include "engine/scrolling_background.h"

#include <cmath>

#include "engine/active_registry.h"
#include "engine/game_object.h"
#include "engine/schema.h"
#include "engine/world.h"

namespace engine {

void ScrollingBackground::Describe(Schema& s) {
    s.Field("sprite", &ScrollingBackground::sprite)
        .Field("tileSize", &ScrollingBackground::tileSize)
        .Field("bands", &ScrollingBackground::bands)
        .Field("color", &ScrollingBackground::color)
        .Field("speed", &ScrollingBackground::speed)
        .Field("textureOffset", &ScrollingBackground::textureOffset)
        .Field("sortingOrder", &ScrollingBackground::sortingOrder);
}

float ScrollingBackground::period() const {
    // Bands repeat as a whole cycle, so the offset wraps at all of them.
    float n = sprite.empty() && bands.size() > 1 ? float(bands.size()) : 1.0f;
    return tileSize.y * n;
}

float ScrollingBackground::offset() const {
    double h = period();
    // Also catches NaN, and keeps fmod from dividing by zero.
    if (!(h > 0)) return 0;
    // Game time in double so the offset stays smooth after hours of play.
    double o = std::fmod(gameObject().world().time().timeAsDouble() * double(speed), h);
    // fmod keeps the sign of a negative speed: -15 with a period of 40 becomes 25.
    if (o < 0) o += h;
    auto f = float(o);
    // Narrowing to float can round a value just under the period up to it, which would leave the
    // half-open range.
    return f < float(h) ? f : 0.0f;
}

void ScrollingBackground::OnEnable() { ActiveRegistry<ScrollingBackground>::Add(*this); }
void ScrollingBackground::OnDisable() { ActiveRegistry<ScrollingBackground>::Remove(*this); }

void ScrollingBackground::Gather(World& world, std::vector<ScrollingBackground*>& out) {
    ActiveRegistry<ScrollingBackground>::Find(world, [&](ScrollingBackground& b) {
        out.push_back(&b);
        return false;
    });
}

}  // namespace engine
