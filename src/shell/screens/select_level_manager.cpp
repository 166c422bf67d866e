#include "shell/screens/select_level_manager.h"

#include "engine/preferences.h"
#include "engine/ui_button.h"
#include "engine/world.h"
#include "shell/game_manager.h"

namespace game {

void SelectLevelManager::Describe(engine::Schema& s) { s.Field("btnLevels", &SelectLevelManager::btnLevels); }

void SelectLevelManager::SetNextLevel() {
    engine::Preferences* prefs = engine::World::Current().preferences();
    if (!prefs) return;
    const int64_t next = int64_t(GameManager::Instance().level) + 1;
    if (next >= prefs->GetInt("max", 0) && next <= INT32_MAX) prefs->SetInt("max", int32_t(next));
}

}  // namespace game
