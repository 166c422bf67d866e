/*
 * Turns stored progress into a screen of level buttons, and a press on one into the level about to
 * be played. The screen reads two preferences through ReadStored: "max", the highest unlocked
 * level, and "level", the last one picked. Awake collects and binds the buttons, and OnEnable
 * refreshes coins and marker at each showing. A press runs ClickLevel, then OpenLevelPanel, which
 * writes the game manager's level; SetNextLevel starts from that level to raise "max".
 */
#include "shell/screens/select_level_manager.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/tween.h"
#include "engine/ui_button.h"
#include "engine/ui_text.h"
#include "engine/world.h"
#include "player/lines.h"
#include "player/panel_shop.h"
#include "services/api.h"
#include "shell/event_shortcuts.h"
#include "shell/game_manager.h"
#include "ui/button_binding.h"
#include "ui/component_extensions.h"
#include "ui/popup_video.h"

namespace game {

namespace {

// A whole decimal number of digits only; anything else is no level.
bool ParseLevel(const std::string& text, int32_t& out) {
    // Nine digits reach at most 999999999, which fits int32_t, so the conversion below cannot
    // overflow; "0" still passes and gives 0.
    if (text.empty() || text.size() > 9) return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    out = int32_t(std::strtol(text.c_str(), nullptr, 10));
    return true;
}

}  // namespace

void SelectLevelManager::Describe(engine::Schema& s) {
    s.Field("txtCoin", &SelectLevelManager::txtCoin)
        .Field("panelShop", &SelectLevelManager::panelShop)
        .Field("btnLevels", &SelectLevelManager::btnLevels)
        .Field("trnContent", &SelectLevelManager::trnContent)
        .Field("goEff", &SelectLevelManager::goEff)
        .Field("lines", &SelectLevelManager::lines)
        .Field("btnAddCoin", &SelectLevelManager::btnAddCoin)
        .Field("btnBack", &SelectLevelManager::btnBack)
        .Field("popupVideo", &SelectLevelManager::popupVideo);
}

void SelectLevelManager::SetNextLevel() {
    engine::Preferences* prefs = engine::World::Current().preferences();
    if (!prefs) return;
    GameManager& gm = GameManager::Instance();
    int64_t next = int64_t(gm.level) + 1;
    // Past the last level there is nothing more to unlock: every button is
    // open at "max" = the number of levels already.
    if (const SelectLevelManager* screen = gm.selectLevelManager.Get())
        if (screen->levelCount() > 0) next = std::min<int64_t>(next, screen->levelCount());
    // A replay of an early level must not lock later ones again: with "max" 5, winning level 2
    // gives 3 and nothing is written, while winning level 5 gives 6 if there are that many levels.
    if (next >= prefs->GetInt("max", 0) && next <= INT32_MAX) prefs->SetInt("max", int32_t(next));
}

int32_t SelectLevelManager::ReadStored(engine::Preferences& prefs, const char* key, int32_t levels) {
    if (!prefs.HasKey(key)) return 1;
    const int32_t stored = prefs.GetInt(key, 1);
    const int32_t top = levels > 0 ? levels : INT32_MAX;
    const int32_t held = std::clamp(stored, 1, top);
    // With 10 levels a stored 15 becomes 10 and a stored 0 becomes 1; writing it back means the
    // warning does not repeat on the next read.
    if (held != stored) {
        engine::Log::Warning("stored \"" + std::string(key) + "\" " + std::to_string(stored) + " is outside 1.." +
                             std::to_string(top) + "; it reads as " + std::to_string(held));
        prefs.SetInt(key, held);
    }
    return held;
}

int32_t SelectLevelManager::levelCount() const {
    // Counts the children directly because btnLevels is rebuilt from them in Awake and may not
    // match them before that.
    const engine::GameObject* content = trnContent.Get();
    if (!content) return int32_t(btnLevels.size());
    int32_t n = 0;
    for (int i = 0; i < content->childCount(); ++i)
        if (const engine::GameObject* child = content->GetChild(i))
            n += child->GetComponent<engine::UiButton>() != nullptr;
    return n;
}

void SelectLevelManager::Awake() {
    if (engine::GameObject* content = trnContent.Get()) {
        btnLevels.clear();
        for (int i = 0; i < content->childCount(); ++i)
            if (engine::GameObject* child = content->GetChild(i))
                if (auto* b = child->GetComponent<engine::UiButton>()) btnLevels.push_back(b->HandleAs<engine::UiButton>());
    }
    engine::Preferences* prefs = gameObject().world().preferences();
    int32_t max = 1;
    if (prefs) {
        if (!prefs->HasKey("level")) prefs->SetInt("level", 1);
        if (!prefs->HasKey("max")) prefs->SetInt("max", 1);
        // Called for its write-back alone: the result is dropped, but an out-of-range "level" is
        // corrected in storage.
        ReadStored(*prefs, "level", levelCount());
        max = ReadStored(*prefs, "max", levelCount());
    }
    // OnEnable posts this event to fill in the coin text, so the listener has to be registered
    // first.
    EventShortcuts::RegisterListener(*this, EventId::Coin, &SelectLevelManager::OnCoinChanged);
    for (size_t i = 0; i < btnLevels.size(); ++i) {
        engine::UiButton* b = btnLevels[i].Get();
        if (!b) continue;
        // Index i stands for level i + 1: with max 3, index 2 gets the marker and indexes 0 to 2
        // can be pressed.
        if (int32_t(i) + 1 == max) MarkButton(b);
        b->SetInteractable(int32_t(i) <= max - 1);
        ButtonBinding::OnClick(btnLevels[i], *this, &SelectLevelManager::ClickLevel);
    }
    ButtonBinding::OnClick(btnBack, *this, &SelectLevelManager::ClickBack);
    if (engine::GameObject* add = btnAddCoin.Get())
        if (auto* b = add->GetComponent<engine::UiButton>())
            ButtonBinding::OnClick(b->HandleAs<engine::UiButton>(), *this, &SelectLevelManager::ClickAddCoin);
}

// The single marker object moves from button to button; the pulse scales the button itself, so it
// runs even without a marker.
void SelectLevelManager::MarkButton(engine::UiButton* button) {
    engine::GameObject* marker = goEff.Get();
    if (!button) return;
    if (marker) {
        marker->SetParent(&button->gameObject(), false);
        marker->transform().SetLocalPosition({0, 0, 0});
        marker->SetActive(true);
    }
    gameObject().world().tweens()
        .Scale(&button->gameObject(), kPulseScale, kPulseSeconds)
        .SetLoops(-1, engine::LoopType::Yoyo);
}

void SelectLevelManager::OnEnable() {
    // OnCoinChanged ignores the payload, so the 0 is no coin amount, just a trigger to redraw.
    EventShortcuts::PostEvent(*this, EventId::Coin, int32_t(0));
    ComponentExtensions::Hide(panelShop.Get());
    if (Lines* l = lines.Get()) l->CheckLines();
    if (btnLevels.empty()) return;
    engine::Preferences* prefs = gameObject().world().preferences();
    const int32_t max = prefs ? ReadStored(*prefs, "max", levelCount()) : 1;
    // Turns the 1-based level into an index held inside the list, so 4 with three buttons gives 2.
    // The early return above keeps size() - 1 from wrapping around on an empty list.
    const size_t i = std::min(size_t(std::max(0, max - 1)), btnLevels.size() - 1);
    MarkButton(btnLevels[i].Get());
}

void SelectLevelManager::Update() {
    engine::GameObject* add = btnAddCoin.Get();
    if (!add) return;
    const bool ready = API::Ins().IsRewardVideoAvailable();
    if (add->activeSelf() != ready) add->SetActive(ready);
}

void SelectLevelManager::OnCoinChanged(const EventPayload&) { ComponentExtensions::ShowCoin(this, txtCoin.Get()); }

void SelectLevelManager::ClickBack(engine::UiButton* button) {
    ComponentExtensions::ClickEffect(button, [] { GameManager::Instance().ChangeState(ScreenId::HOME); });
}

void SelectLevelManager::ClickLevel(engine::UiButton* button) {
    if (!button) return;
    // The callback holds handles instead of pointers, so it does nothing if the screen or the
    // button is gone when it runs.
    engine::Handle<SelectLevelManager> self = HandleAs<SelectLevelManager>();
    engine::Handle<engine::UiButton> pressed = button->HandleAs<engine::UiButton>();
    ComponentExtensions::ClickEffect(button, [self, pressed] {
        SelectLevelManager* s = self.Get();
        engine::UiButton* b = pressed.Get();
        if (s && b) s->OpenLevelPanel(b);
    });
}

void SelectLevelManager::OpenLevelPanel(engine::UiButton* button) {
    if (!button) return;
    const engine::UiText* label = button->label();
    int32_t level = 0;
    // The level comes from the button's text, not its place in the list, so a label that is not
    // all digits leaves everything unchanged.
    if (!label || !ParseLevel(label->text(), level)) return;
    GameManager& gm = GameManager::Instance();
    gm.level = level;
    if (engine::Preferences* prefs = gameObject().world().preferences()) prefs->SetInt("level", level);
    ComponentExtensions::Show(panelShop.Get(), 1);
    // The pulse is killed before the scale is reset, otherwise it would go on overwriting it; it
    // may have stopped anywhere up to 1.1.
    gameObject().world().tweens().Kill(&button->gameObject());
    button->transform().SetLocalScale({1, 1, 1});
}

void SelectLevelManager::ClickAddCoin(engine::UiButton* button) {
    engine::Handle<PopupVideo> popup = popupVideo;
    ComponentExtensions::ClickEffect(button, [popup] {
        if (PopupVideo* p = popup.Get()) p->gameObject().SetActive(true);
    });
}

}  // namespace game
