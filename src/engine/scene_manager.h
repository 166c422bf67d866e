#pragma once
// Scenes by name from `scenes/<Name>.json` in the assets folder. Loading one
// checks the whole file first (a bad scene changes nothing), then at a safe
// point replaces the current scene: every root object not kept across loads is
// destroyed, hooks and all, and the new objects are created in file order with
// every creation hook run before any start hook.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/handle.h"

namespace engine {

class World;
class TemplateLibrary;

class SceneManager {
public:
    // The world outlives the scene manager. Templates named by scenes come
    // from `templates`.
    SceneManager(World& world, TemplateLibrary& templates);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // Throws LoadError when the scene is missing or bad; then nothing changes.
    // Outside a frame the scene is replaced before this returns; inside one, at
    // the end of the frame. A later request in the same frame wins.
    void LoadScene(std::string_view name);
    // The same from text (tools, tests); `fileName` is for messages.
    void LoadSceneFromText(const std::string& name, std::string_view text, const std::string& fileName = {});

    // The scene last put in place ("" before the first).
    const std::string& currentScene() const;
    // A validated scene waiting for the end of the frame.
    bool loadPending() const;

private:
    struct State;
    void Stage(const std::string& name, std::vector<ObjectHandle> roots);
    static void Apply(World& world, State& state);

    World& world_;
    TemplateLibrary& templates_;
    std::shared_ptr<State> state_;
};

}  // namespace engine
