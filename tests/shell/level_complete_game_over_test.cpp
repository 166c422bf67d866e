// A won map whose ship is lost after all (a ram that kills the boss and the
// ship) never shows the level-complete panel, even when the loss lands while
// the ship is flying to the centre.
#include <gtest/gtest.h>

#include "shell/game_play_manager.h"
#include "shell_fixture.h"
#include "ui/component_extensions.h"
#include "ui/panel_game_over.h"

namespace {

using game::GamePlayManager;
using game::PlayState;

class LevelCompleteGameOverTest : public shelltest::ShellFixture {};

TEST_F(LevelCompleteGameOverTest, GameOverDuringTheFlightToTheCentreKeepsThePanelShut) {
    EnterPlay();
    game::LoadMap::idBoss = -1;
    gpm().ChangeState(PlayState::NEXTLEVEL);
    Frames(8, 0.25f);  // the 2 s wait, and half of the flight
    ASSERT_EQ(GamePlayManager::state, PlayState::NEXTLEVEL);
    ASSERT_FALSE(Active("Canvas/Complete"));
    gpm().ChangeState(PlayState::GAMEOVER);
    // Whatever panel the loss opened, let time run so the flight lands.
    world.time().SetTimeScale(1);
    Frames(8, 0.25f);
    EXPECT_EQ(GamePlayManager::state, PlayState::GAMEOVER);
    EXPECT_FALSE(Active("Canvas/Complete"));
    game::ComponentExtensions::Hide(gpm().panelGameOver);
}

}  // namespace
