/*
 * Names the slider's public fields for the schema; the two private counters stay out of it.
 */
#include "shell/screens/slide.h"

namespace game {

void Slide::Describe(engine::Schema& s) {
    s.Field("sprites", &Slide::sprites)
        .Field("trnList", &Slide::trnList)
        .Field("trnDot", &Slide::trnDot)
        .Field("pos", &Slide::pos)
        .Field("dis", &Slide::dis);
}

}  // namespace game
