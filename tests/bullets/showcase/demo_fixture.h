#pragma once
// A bare world for the demo game's components: a camera, a manager with a
// title, and helpers to make templates and step frames.
#include <gtest/gtest.h>

#include "bullets/showcase/qev_manager.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "engine/world.h"

namespace demotest {

class DemoFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    DemoFixture() {
        engine::GameObject* cam = world.CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 0, -10});
        camera = cam->AddComponent<engine::Camera>();
    }
    // A manager whose title is showing; `fit` is its _ScaleToFit.
    game::QevManager* MakeManager(bool withTitle = true, bool fit = false) {
        engine::GameObject* m = world.CreateObject("Manager");
        m->SetActive(false);
        manager = m->AddComponent<game::QevManager>();
        if (withTitle) {
            title = world.CreateObject("Title");
            manager->GoTitle = title->handle();
        }
        manager->GoLetterBox = world.CreateObject("LetterBox")->handle();
        manager->ScaleToFit = fit;
        m->SetActive(true);
        return manager;
    }
    // A template with `children` empty children, in template space.
    engine::GameObject* Template(const char* name, int children = 0) {
        engine::GameObject* t = world.CreateTemplateObject(name);
        for (int i = 0; i < children; ++i) world.CreateTemplateObject("Child", t);
        return t;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kDt);
    }

    engine::LogCapture log;
    engine::World world;
    engine::Camera* camera = nullptr;
    game::QevManager* manager = nullptr;
    engine::GameObject* title = nullptr;
};

}  // namespace demotest
