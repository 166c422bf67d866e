/*
 * Shows and hides popups in a bare world and reads the scale of their content as it unfolds. The
 * width grows from zero to full in 0.4 s of real time, even when the game behind is stopped, and
 * each opening starts afresh. Frames steps the world by 0.02 s, so 21 steps cover one unfolding.
 */
#include "ui/popup_base.h"

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/world.h"
#include "ui/component_extensions.h"

namespace {

using engine::Vec3;
using game::ComponentExtensions;

class PopupBaseTest : public ::testing::Test {
protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(0.02f);
    }
    engine::World world;
};

TEST_F(PopupBaseTest, UnfoldsSidewaysOnTheRealClockEveryTimeItOpens) {
    engine::GameObject* panel = world.CreateObject("Panel");
    panel->SetActive(false);
    engine::GameObject* box = world.CreateObject("Box", panel);
    engine::GameObject* other = world.CreateObject("Other", panel);
    auto* popup = panel->AddComponent<game::PopupBase>();

    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        ComponentExtensions::Show(popup, 0);  // a stopped game behind it
        // Set within Show, before any frame runs. The depth drops to 0 as well and stays there
        // once open.
        EXPECT_EQ(box->transform().localScale(), (Vec3{0, 1, 0}));
        Frames(10);
        const float half = box->transform().localScale().x;
        EXPECT_GT(half, 0.0f);
        EXPECT_NE(half, 1.0f);
        Frames(11);  // 0.4 s of real time (0.02f is a hair under 0.02)
        EXPECT_EQ(box->transform().localScale(), (Vec3{1, 1, 0}));
        EXPECT_EQ(other->transform().localScale(), (Vec3{1, 1, 1}));
        ComponentExtensions::Hide(popup);
        EXPECT_EQ(box->transform().localScale(), (Vec3{1, 1, 0}));  // closing is immediate, no animation
    }

    // Shown again halfway through its opening: it starts over from nothing.
    ComponentExtensions::Show(popup, 0);
    Frames(15);
    ComponentExtensions::Hide(popup);
    ComponentExtensions::Show(popup, 0);
    EXPECT_EQ(box->transform().localScale().x, 0.0f);
    // 25 frames have passed since the first opening, so an animation left over from it would
    // already have reached full width.
    Frames(10);
    EXPECT_NE(box->transform().localScale().x, 1.0f);
    Frames(11);
    EXPECT_EQ(box->transform().localScale(), (Vec3{1, 1, 0}));
    ComponentExtensions::Hide(popup);

    // A set content unfolds instead of the first child.
    popup->content = other->handle();
    ComponentExtensions::Show(popup, 0);
    EXPECT_EQ(other->transform().localScale(), (Vec3{0, 1, 0}));
    Frames(21);
    EXPECT_EQ(other->transform().localScale(), (Vec3{1, 1, 0}));
}

TEST_F(PopupBaseTest, AChildlessPopupWithoutContentJustOpens) {
    engine::GameObject* panel = world.CreateObject("Bare");
    panel->SetActive(false);
    auto* popup = panel->AddComponent<game::PopupBase>();
    ComponentExtensions::Show(popup, 1);
    Frames(3);
    EXPECT_TRUE(panel->activeSelf());
    // With nothing to unfold, the popup's own object keeps its scale.
    EXPECT_EQ(panel->transform().localScale(), (Vec3{1, 1, 1}));
}

}  // namespace
