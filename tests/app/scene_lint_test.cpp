// Every shipped scene and template against what the code expects of it. A
// scene can load without an error and still be dead on screen: a button with
// no listener, an object the code looks up left out, a sign the code shows
// and hides with nothing in it. This test loads each scene, lets the code
// bind its listeners, walks each screen and opens each panel, and names every
// offender by file and object path.
//
// Adding a component that looks objects up or shows and hides them? Add its
// fields to kNeeds or kShown below, so a scene that leaves them out fails here.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "shipped_scene_fixture.h"
#include "engine/camera.h"
#include "engine/component_registry.h"
#include "engine/log.h"
#include "engine/particle_system.h"
#include "engine/preferences.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "engine/scene_manager.h"
#include "engine/sprite_library.h"
#include "engine/sprite_renderer.h"
#include "engine/template_library.h"
#include "engine/time.h"
#include "engine/ui_button.h"
#include "engine/ui_image.h"
#include "engine/ui_text.h"
#include "engine/world.h"
#include "bullets/showcase/qev_debug_info.h"
#include "engine/collider2d.h"
#include "bullets/showcase/qev_destroy_area.h"
#include "bullets/showcase/qev_manager.h"
#include "bullets/showcase/qev_score.h"
#include "bullets/showcase/qev_title.h"
#include "player/player_controller.h"
#include "player/rocket.h"
#include "shell/camera_shake.h"
#include "shell/game_manager.h"
#include "shell/game_play_manager.h"
#include "shell/screens/game_play.h"
#include "shell/play_state.h"
#include "stage/load_map.h"
#include "ui/panel_complete.h"
#include "ui/panel_game_over.h"
#include "ui/panel_more_live.h"
#include "ui/panel_pause.h"
#include "ui/popup_base.h"
#include "ui/popup_video.h"
#include "ui/rate_us.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// One field of a component class, read as the objects it points at (none
// for an unset handle).
struct FieldRule {
    const char* typeName;
    const char* field;
    // Must be asked before objects is called: objects casts without checking, so a component of
    // another class may not be passed to it.
    std::function<bool(Component&)> is;
    // A null entry is kept in the result, not dropped. CheckFields reports it for a rule of Needs
    // and passes over it for a rule of Shown.
    std::function<std::vector<GameObject*>(Component&)> objects;
    // Points at an object of the scene around it (a button of the canvas):
    // a template cannot set it, the scene that places the template does.
    bool sceneOnly = false;
};

// Turns a handle of either kind into the object to inspect: an object handle gives the object
// itself, a component handle gives the object that carries the component.
template <class V>
void Collect(const Handle<V>& h, std::vector<GameObject*>& out) {
    // The choice is made at compile time because a GameObject handle must not reach the other
    // branch, which asks its target for gameObject().
    if constexpr (std::is_same_v<V, GameObject>) {
        out.push_back(h.Get());
    } else {
        V* c = h.Get();
        out.push_back(c ? &c->gameObject() : nullptr);
    }
}
template <class V>
void Collect(const std::vector<Handle<V>>& hs, std::vector<GameObject*>& out) {
    // An empty list adds one null, so a list that must be filled counts as unset instead of
    // passing because there was nothing to loop over.
    if (hs.empty()) out.push_back(nullptr);
    for (const auto& h : hs) Collect(h, out);
}

// Builds a rule from a member pointer. T and V are deduced from it, and the two lambdas hide them
// again, so rules for unrelated classes and handle types fit in one vector.
template <class T, class V>
FieldRule Field(const char* field, V T::*member, bool sceneOnly = false) {
    // The dynamic_cast also accepts classes derived from T, and the fault message then still names
    // T, the class that declares the rule.
    return {T::kTypeName, field, [](Component& c) { return dynamic_cast<T*>(&c) != nullptr; },
            [member](Component& c) {
                std::vector<GameObject*> out;
                // The unchecked cast relies on the caller having got true from is for this same
                // component.
                Collect(static_cast<T&>(c).*member, out);
                return out;
            },
            sceneOnly};
}
template <class T, class V>
FieldRule SceneField(const char* field, V T::*member) {
    return Field(field, member, true);
}

using namespace game;

// What the code reaches through these fields: each must be set in the scene.
const std::vector<FieldRule>& Needs() {
    // Built on the first call and shared by reference afterwards. A field named here is a fault
    // when its handle is null, whether or not its owner is active.
    static const std::vector<FieldRule> rules = {
        Field("gamePlay", &GamePlayManager::gamePlay),
        Field("panelPause", &GamePlayManager::panelPause),
        Field("panelComplete", &GamePlayManager::panelComplete),
        Field("panelGameOver", &GamePlayManager::panelGameOver),
        Field("warningBoss", &GamePlayManager::warningBoss),
        Field("bulletUI", &GamePlayManager::bulletUI),
        Field("btnPause", &GamePlayManager::btnPause),
        Field("txtHealth", &GamePlayManager::txtHealth),
        Field("txtRocket", &GamePlayManager::txtRocket),
        Field("txtScore", &GamePlayManager::txtScore),
        Field("uiRate", &GamePlayManager::uiRate),
        SceneField("btnRocket", &PlayerController::btnRocket),
        SceneField("btnPause", &PlayerController::btnPause),
        Field("goRocket", &PlayerController::goRocket),
        Field("goSafe", &PlayerController::goSafe),
        Field("effDie", &PlayerController::effDie),
        Field("goEff1", &Rocket::goEff1),
        Field("goEff", &Rocket::goEff),
        Field("goEff3", &Rocket::goEff3),
        Field("checkSound", &PanelPause::checkSound),
        Field("checkMusic", &PanelPause::checkMusic),
        Field("btnResume", &PanelPause::btnResume),
        Field("btnAgain", &PanelPause::btnAgain),
        Field("btnMenu", &PanelPause::btnMenu),
        Field("txtScore", &PanelGameOver::txtScore),
        Field("txtHighScore", &PanelGameOver::txtHighScore),
        Field("moreLive", &PanelGameOver::moreLive),
        Field("groupEndless", &PanelGameOver::groupEndless),
        Field("groupClassic", &PanelGameOver::groupClassic),
        Field("btnHome", &PanelGameOver::btnHome),
        Field("btnRestart", &PanelGameOver::btnRestart),
        Field("btnContinues", &PanelGameOver::btnContinues),
        Field("btnBuyCoin", &PanelMoreLive::btnBuyCoin),
        Field("btnVideo", &PanelMoreLive::btnVideo),
        Field("panelGameOver", &PanelMoreLive::panelGameOver),
        Field("txtScore", &PanelComplete::txtScore),
        Field("txtHighScore", &PanelComplete::txtHighScore),
        Field("txtCoin", &PanelComplete::txtCoin),
        Field("btnX2Coin", &PanelComplete::btnX2Coin),
        Field("btnHome", &PanelComplete::btnHome),
        Field("btnRestart", &PanelComplete::btnRestart),
        Field("btnNext", &PanelComplete::btnNext),
        Field("btnRate", &RateUs::btnRate),
        Field("btnLater", &RateUs::btnLater),
        Field("btnYes", &PopupVideo::btnYes),
        Field("btnNo", &PopupVideo::btnNo),
        Field("_PlayerTemplate", &QevManager::PlayerTemplate),
        Field("_GoLetterBox", &QevManager::GoLetterBox),
        Field("_ScoreGUIText", &QevScore::ScoreGUIText),
        Field("_HighScoreGUIText", &QevScore::HighScoreGUIText),
        Field("_StartGUIText", &QevTitle::StartGUIText),
        Field("_FpsGUIText", &QevDebugInfo::FpsGUIText),
        Field("_BulletNumGUIText", &QevDebugInfo::BulletNumGUIText),
        Field("_ColCenter", &QevDestroyArea::ColCenter),
        Field("_ColTop", &QevDestroyArea::ColTop),
        Field("_ColBottom", &QevDestroyArea::ColBottom),
        Field("_ColRight", &QevDestroyArea::ColRight),
        Field("_ColLeft", &QevDestroyArea::ColLeft),
    };
    return rules;
}

// What the code shows and hides through these fields: each must draw something
// once shown.
const std::vector<FieldRule>& Shown() {
    // Unset handles are skipped for these rules, so a field listed only here, such as fxPower or
    // _GoTitle, may be left out. One that must also be set, such as warningBoss, stands in Needs
    // too. That is why btnRocket needs no scene-only mark here.
    static const std::vector<FieldRule> rules = {
        Field("warningBoss", &GamePlayManager::warningBoss),
        Field("bulletUI", &GamePlayManager::bulletUI),
        Field("goSafe", &PlayerController::goSafe),
        Field("fxPower", &PlayerController::fxPower),
        Field("btnRocket", &PlayerController::btnRocket),
        Field("btnPause", &PlayerController::btnPause),
        Field("goEff", &Rocket::goEff),
        Field("groupEndless", &PanelGameOver::groupEndless),
        Field("groupClassic", &PanelGameOver::groupClassic),
        Field("_GoTitle", &QevManager::GoTitle),
        Field("_GoLetterBox", &QevManager::GoLetterBox),
    };
    return rules;
}

// Starts with the object's own name and puts each ancestor in front while climbing, so a button
// Dead under Canvas becomes Canvas/Dead.
std::string PathOf(const GameObject& o) {
    std::string path = o.name();
    for (const GameObject* p = o.parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

// Whether the object, shown, puts anything on screen: a drawing component on
// it or on a descendant that is itself active.
bool Draws(const GameObject& o) {
    // The object's own active flag is not asked, because the question is what it would show once
    // switched on. A disabled component draws nothing and is passed over.
    for (Component* c : o.components()) {
        if (!c->enabled()) continue;
        if (auto* s = dynamic_cast<SpriteRenderer*>(c); s && !s->sprite().empty() && s->color().a > 0) return true;
        // An image counts by its alpha alone, while a sprite renderer also needs a sprite and a
        // text needs some characters.
        if (auto* i = dynamic_cast<UiImage*>(c); i && i->color().a > 0) return true;
        if (auto* t = dynamic_cast<UiText*>(c); t && !t->text().empty() && t->color().a > 0) return true;
        // An enabled particle system counts by being there, whatever it is emitting at this
        // moment.
        if (dynamic_cast<ParticleSystem*>(c)) return true;
    }
    // Children must be active themselves, since switching on the parent does not switch on a child
    // that is turned off. The recursion applies the same test at every level down.
    for (int i = 0; i < o.childCount(); ++i)
        if (const GameObject* child = o.GetChild(i); child && child->activeSelf() && Draws(*child)) return true;
    return false;
}

// Checks add to faults instead of asserting, so one run lists every offender over all scenes. A
// test that wants them to fail it must call Report at its end.
class SceneLint : public ShippedSceneFixture {
protected:
    // Walks down from every root with the inactive objects included, because closed panels and
    // hidden owners have fields to check as well. Callers that care about visibility test it
    // themselves.
    std::vector<Component*> AllComponents() const {
        std::vector<Component*> out;
        for (GameObject* root : world.RootObjects()) root->GetComponentsInChildren(out, true);
        return out;
    }

    // Pass null for o when the fault belongs to no single object; the message then says "the
    // scene" where the quoted path would be.
    void Fault(const std::string& where, const GameObject* o, const std::string& what) {
        faults.push_back(where + ": " + (o ? "'" + PathOf(*o) + "'" : std::string("the scene")) + " " + what);
    }

    void CheckVisibleButtons(const std::string& where, const std::string& when) {
        for (Component* c : AllComponents()) {
            auto* b = dynamic_cast<UiButton*>(c);
            // Buttons that are hidden now are left for the screen or panel that shows them. Call
            // this only after some frames have run, or listeners that are bound at start would be
            // counted as missing.
            if (!b || !b->gameObject().activeInHierarchy() || b->listenerCount() > 0) continue;
            // Once per button: it is the same fault on every screen it shows on.
            if (!reported.insert(where + PathOf(b->gameObject())).second) continue;
            // Reached the first time a file and path pair is seen. Buttons with the same path in
            // one file therefore share one report.
            Fault(where, &b->gameObject(), "is a button on screen " + when + " with no listener: tapping it does nothing");
        }
    }

    // Needs only the loaded objects, not an open screen. With inScene false, the rules marked
    // sceneOnly are left out, as a template has no canvas around it to point at.
    void CheckFields(const std::string& where, bool inScene) {
        for (Component* c : AllComponents()) {
            for (const FieldRule& rule : Needs()) {
                // The class test comes first, so that rule.objects is never run on a component of
                // another class.
                if (!rule.is(*c) || (rule.sceneOnly && !inScene)) continue;
                for (GameObject* o : rule.objects(*c))
                    if (!o)
                        Fault(where, &c->gameObject(),
                              std::string("(") + rule.typeName + ") has no " + rule.field + ": the code looks it up there");
            }
            for (const FieldRule& rule : Shown()) {
                if (!rule.is(*c)) continue;
                // A null is ignored here, and a set object is judged as if it were shown, so a
                // sign that starts hidden is still examined.
                for (GameObject* o : rule.objects(*c))
                    if (o && !Draws(*o))
                        Fault(where, o,
                              std::string("draws nothing, yet ") + rule.typeName + "." + rule.field + " shows and hides it");
            }
            // Panels need no rule of their own: any component derived from PopupBase has its
            // object tested for something to draw.
            if (dynamic_cast<PopupBase*>(c) && !Draws(c->gameObject()))
                Fault(where, &c->gameObject(), std::string("(") + c->type().name + ") is a panel that draws nothing");
        }
    }

    // The ship shakes the camera through the shake singleton: a scene with a
    // ship needs one, and it must move the game camera.
    void CheckCameraShake(const std::string& where) {
        bool ship = false;
        CameraShake* shake = nullptr;
        for (Component* c : AllComponents()) {
            ship |= dynamic_cast<PlayerController*>(c) != nullptr;
            // If a scene holds several shakes, the last one found is the one judged.
            if (auto* s = dynamic_cast<CameraShake*>(c)) shake = s;
        }
        if (!ship) return;
        if (!shake) {
            Fault(where, nullptr, "has a ship but no CameraShake: the camera never shakes");
            return;
        }
        // The target must be the very object that carries the main camera. A parent or child of it
        // is reported, and so is an unset target or a scene with no main camera.
        GameObject* target = shake->shakeTarget.Get();
        Camera* cam = Camera::main(world);
        if (!target || !cam || target != &cam->gameObject())
            Fault(where, &shake->gameObject(), "(CameraShake) does not shake the main camera");
    }

    // Opens every panel that can be reached now (its parent is on screen) and
    // looks at its buttons, then closes it again.
    void CheckPanels(const std::string& where, const std::string& screen) {
        // Handles are collected before any panel is opened, because the frames run below may
        // destroy objects, and a plain pointer kept over them could dangle.
        std::vector<Handle<PopupBase>> panels;
        for (Component* c : AllComponents())
            if (auto* p = dynamic_cast<PopupBase*>(c)) panels.push_back(p->HandleAs<PopupBase>());
        for (const Handle<PopupBase>& h : panels) {
            PopupBase* p = h.Get();
            // A panel that is already on screen had its buttons checked by the CheckVisibleButtons
            // call made just before this one.
            if (!p || p->gameObject().activeInHierarchy()) continue;
            GameObject* parent = p->gameObject().parent();
            // Under an inactive parent the panel would stay hidden even when switched on. Such a
            // panel waits for the screen that shows its parent; one without a parent can be opened
            // at once.
            if (parent && !parent->activeInHierarchy()) continue;
            // The path is copied before the frames run, so the message does not depend on the
            // panel still existing.
            const std::string name = PathOf(p->gameObject());
            p->gameObject().SetActive(true);
            // Gives the opened panel time to bind its listeners before its buttons are judged.
            Frames(2);
            CheckVisibleButtons(where, "while " + name + " is open" + screen);
            // The handle is read again because p may have gone stale during the two frames.
            if ((p = h.Get())) p->gameObject().SetActive(false);
            // The time scale is shared by the whole world, so a change made while this panel was
            // open must not carry over to the next one.
            world.time().SetTimeScale(1);
            Frames(1);
        }
    }

    void LintLoadedScene(const std::string& where, bool inScene = true) {
        // The code binds its listeners while these frames run. Without them, buttons wired from
        // code would be reported as dead.
        Frames(3);
        CheckFields(where, inScene);
        if (inScene) CheckCameraShake(where);
        CheckVisibleButtons(where, "at start");
        CheckPanels(where, "");
        // HasInstance is asked first so that Instance is not called without a manager. A scene
        // with no manager, or a bare one, has no screens to walk and ends here.
        if (!GameManager::HasInstance() || GameManager::Instance().bare()) return;
        const std::pair<ScreenId, const char*> screens[] = {
            {ScreenId::HOME, "HOME"}, {ScreenId::SELECTLEVEL, "SELECTLEVEL"}, {ScreenId::SHOP, "SHOP"}, {ScreenId::GAMEPLAY, "GAMEPLAY"}};
        for (const auto& [screen, screenName] : screens) {
            // The leading space lets CheckPanels append the name to its own text, as in "while X
            // is open on the HOME screen". CheckVisibleButtons adds a space itself, so it gets the
            // name with the first character cut off.
            const std::string name = std::string(" on the ") + screenName + " screen";
            GameManager::Instance().ChangeState(screen);
            // The new screen gets the same three frames as a fresh scene before its buttons are
            // judged.
            Frames(3);
            CheckVisibleButtons(where, name.substr(1));
            CheckPanels(where, name);
        }
    }

    void Report() {
        // ADD_FAILURE does not stop the test, so each fault is printed as a failure of its own.
        for (const std::string& f : faults) ADD_FAILURE() << f;
    }

    std::vector<std::string> faults;
    // Keys are the file followed by the object path, so the same path in another scene is still
    // reported.
    std::set<std::string> reported;
};

std::vector<std::string> ShippedNames(const char* folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::path(ZARNOTH_ASSETS_DIR) / folder))
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    // A directory is listed in no fixed order; sorting makes scenes load and faults print in the
    // same order on each machine.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST_F(SceneLint, EveryShippedSceneIsWiredAsTheCodeExpects) {
    const std::vector<std::string> names = ShippedNames("scenes");
    // Without this, a wrong or empty folder would leave the loop with nothing to do and the test
    // would pass.
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        // The play state is static and outlives the scene, so it is set back before each load;
        // otherwise one scene would start in the state the last one left.
        GamePlayManager::state = PlayState::LOADING;
        world.time().SetTimeScale(1);
        scenes.LoadScene(name);
        LintLoadedScene("scenes/" + name + ".json");
    }
    Report();
}

TEST_F(SceneLint, EveryShippedTemplateWithButtonsOrLookupsIsWired) {
    for (const std::string& name : ShippedNames("templates")) {
        const GameObject* templ = templates.Load(name);
        ASSERT_NE(templ, nullptr) << name;
        // Only templates the rules speak of are made live: the rest (enemies,
        // bosses) want a running stage around them.
        std::vector<Component*> parts;
        // The parts are read from the template itself, so deciding whether to skip it makes
        // nothing live.
        templ->GetComponentsInChildren(parts, true);
        bool concerned = false;
        for (Component* c : parts) {
            concerned |= dynamic_cast<UiButton*>(c) != nullptr || dynamic_cast<PopupBase*>(c) != nullptr;
            // Scene-only rules count here too: the ship's template is made live for its other
            // fields even though its canvas buttons are not checked.
            for (const FieldRule& rule : Needs()) concerned |= rule.is(*c);
        }
        if (!concerned) continue;
        GameObject* live = world.Instantiate(*templ, nullptr, std::nullopt, true);
        ASSERT_NE(live, nullptr) << name;
        // False leaves out the camera shake check and the scene-only fields, both of which belong
        // to the scene that places the template.
        LintLoadedScene("templates/" + name + ".json", false);
        // The frame after Destroy lets the removal finish, so the next template is not linted
        // together with this one's objects.
        world.Destroy(live);
        Frames(1);
        world.time().SetTimeScale(1);
    }
    Report();
}

// The lint itself: a small scene with each kind of fault is caught and named.
TEST_F(SceneLint, NamesEachKindOfFaultInAScene) {
    GameObject* canvas = world.CreateObject("Canvas");
    GameObject* button = world.CreateObject("Dead", canvas);
    button->AddComponent<UiButton>();
    GameObject* ownerObj = world.CreateObject("Owner");
    // Switched off before the component is added, so the manager is not on an active object when
    // it arrives. CheckFields still finds it, as inactive objects are included.
    ownerObj->SetActive(false);
    auto* owner = ownerObj->AddComponent<GamePlayManager>();
    GameObject* sign = world.CreateObject("EmptySign", canvas);
    // The sign has no components, so it is set yet draws nothing: it must break the Shown rule and
    // satisfy the Needs rule for the same field.
    owner->warningBoss = sign->handle();
    world.CreateObject("Ship")->AddComponent<PlayerController>();
    // Report is not called in this test: the faults are the expected result and stay in the vector
    // to be searched.
    LintLoadedScene("scenes/Test.json");

    // Looks for part of a message, so further faults, such as the bare ship's own unset fields, do
    // not disturb the checks.
    auto has = [&](const std::string& needle) {
        for (const std::string& f : faults)
            if (f.find(needle) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("scenes/Test.json: 'Canvas/Dead' is a button on screen at start with no listener"));
    EXPECT_TRUE(has("'Owner' (GamePlayManager) has no panelPause: the code looks it up there"));
    EXPECT_TRUE(has("'Canvas/EmptySign' draws nothing, yet GamePlayManager.warningBoss shows and hides it"));
    EXPECT_TRUE(has("has a ship but no CameraShake"));
    // The opposite case: a field that is set must not be reported as missing, even when its object
    // draws nothing.
    EXPECT_FALSE(has("'Owner' (GamePlayManager) has no warningBoss"));
}
