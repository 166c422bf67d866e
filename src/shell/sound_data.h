#pragma once
// A named clip, as sound lists are written down; nothing of the game reads
// one yet.
#include <string>
#include <utility>

namespace game::yq48 {

struct SoundData {
    SoundData(std::string name, std::string clip) : name(std::move(name)), clip(std::move(clip)) {}

    std::string name;
    std::string clip;
};

}  // namespace game::yq48
