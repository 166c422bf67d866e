#pragma once
// Every clip the game plays, by name. At start the library renders each
// recipe in an assets folder's sounds/ once; a bad recipe is logged as an
// error and skipped, so one broken file costs one sound, not the game.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio_clip.h"

namespace engine {

class AudioLibrary {
public:
    // Renders `assetsDir/sounds/<name>.json` for every file there, in name
    // order. Returns how many clips loaded; a missing folder loads none.
    int LoadFolder(const std::filesystem::path& assetsDir);
    // One recipe file; the clip's name is the file's stem. Throws LoadError.
    const AudioClip& LoadRecipeFile(const std::filesystem::path& file);
    // Adds or replaces a clip of that name. Clips stay at their address for
    // the library's life, replaced ones included, so a caller's reference
    // stays good for its call.
    const AudioClip& Add(AudioClip clip);

    const AudioClip* Find(std::string_view name) const;
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }
    // Sorted.
    std::vector<std::string> names() const;
    size_t size() const { return clips_.size(); }

private:
    std::map<std::string, const AudioClip*, std::less<>> clips_;
    std::vector<std::unique_ptr<AudioClip>> storage_;
};

}  // namespace engine
