// The two-panel switch follows its toggle through clicks and code, and a
// switch removed from the toggle stops moving the panels.
#include "shell/screens/switch_panels.h"

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/ui_toggle.h"
#include "engine/world.h"

namespace {

class SwitchPanelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        menu = world.CreateObject("Menu");
        panel = world.CreateObject("Panel");
        // Built inactive so the settings are in place before the switch wakes,
        // the order a scene load gives.
        holder = world.CreateObject("Switch");
        holder->SetActive(false);
        toggle = holder->AddComponent<engine::UiToggle>();
        sw = holder->AddComponent<game::SwitchPanels>();
        sw->Menu = menu->handle();
        sw->Panel = panel->handle();
        holder->SetActive(true);
    }
    engine::World world;
    engine::GameObject* menu = nullptr;
    engine::GameObject* panel = nullptr;
    engine::GameObject* holder = nullptr;
    engine::UiToggle* toggle = nullptr;
    game::SwitchPanels* sw = nullptr;
};

TEST_F(SwitchPanelsTest, ExactlyOneOfMenuAndPanelShowsAfterEveryChange) {
    ASSERT_TRUE(toggle->isOn());
    ASSERT_TRUE(toggle->Click());  // off
    EXPECT_FALSE(menu->activeSelf());
    EXPECT_TRUE(panel->activeSelf());
    ASSERT_TRUE(toggle->Click());  // on again
    EXPECT_TRUE(menu->activeSelf());
    EXPECT_FALSE(panel->activeSelf());
    toggle->SetIsOn(false);
    EXPECT_FALSE(menu->activeSelf());
    EXPECT_TRUE(panel->activeSelf());
}

TEST_F(SwitchPanelsTest, MissingPanelIsSkippedAndARemovedSwitchStopsListening) {
    world.Destroy(panel);
    world.FlushDestroys();
    toggle->Click();  // the gone panel must not be touched
    EXPECT_FALSE(menu->activeSelf());
    world.Destroy(sw);
    world.FlushDestroys();
    toggle->Click();
    EXPECT_FALSE(menu->activeSelf());
}

}  // namespace
