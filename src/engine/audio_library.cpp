/*
 * Turns sound recipe files into clips and finds them by name. A folder load gathers the .json
 * paths, sorts them and takes each through parsing, rendering and Add. The map holds plain
 * pointers into the list that owns the clips, and that list only grows.
 */
#include "engine/audio_library.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/log.h"
#include "engine/schema.h"
#include "engine/sound_recipe.h"

namespace engine {

int AudioLibrary::LoadFolder(const std::filesystem::path& assetsDir) {
    const std::filesystem::path folder = assetsDir / "sounds";
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return 0;
    std::vector<std::filesystem::path> files;
    // Stepping with an error code: the throwing increment would abort the
    // game on a folder that turns unreadable half-way.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fileError;
        // An entry whose type cannot be read is left out and the scan goes on.
        if (it->is_regular_file(fileError) && it->path().extension() == ".json") files.push_back(it->path());
    }
    // Directory order is unspecified; sorting makes load order, and so clip ids, repeatable.
    std::sort(files.begin(), files.end());
    int loaded = 0;
    for (const auto& file : files) {
        try {
            LoadRecipeFile(file);
            // Counted only after a complete load: three files with one bad recipe return 2.
            ++loaded;
        } catch (const LoadError& e) {
            Log::Error(std::string("sound skipped: ") + e.what());
        }
    }
    return loaded;
}

const AudioClip& AudioLibrary::LoadRecipeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw LoadError(file.string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    const std::string name = file.stem().string();
    SoundRecipe recipe = SoundRecipe::Parse(text.str(), file.string(), name);
    return Add(recipe.Render(name));
}

const AudioClip& AudioLibrary::Add(AudioClip clip) {
    storage_.push_back(std::make_unique<AudioClip>(std::move(clip)));
    const AudioClip* stored = storage_.back().get();
    // A repeated name moves the map entry to the new clip, while the old one stays owned by
    // storage_.
    clips_[stored->name()] = stored;
    return *stored;
}

const AudioClip* AudioLibrary::Find(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

std::vector<std::string> AudioLibrary::names() const {
    std::vector<std::string> out;
    out.reserve(clips_.size());
    for (const auto& [name, clip] : clips_) out.push_back(name);
    return out;
}

}  // namespace engine
