#pragma once
// Builds the stand-ins' own screens (an advert, a leaderboard) out of the
// engine's retained UI, so they draw in a window, block the game beneath
// and take clicks by object name like any scene button.
#include <string>

#include "engine/math.h"
#include "engine/ui_text.h"

namespace engine {
class GameObject;
class UiButton;
class UiText;
class World;
}  // namespace engine

namespace platform {

class OverlayBuilder {
public:
    // A root canvas over everything the scenes draw, kept across scene loads.
    static engine::GameObject* Canvas(engine::World& world, const std::string& name, int sortingOrder);
    // A solid box spanning [anchorMin, anchorMax] of its parent.
    static engine::GameObject* Box(engine::GameObject& parent, const std::string& name, engine::Vec2 anchorMin,
                                   engine::Vec2 anchorMax, engine::Color color);
    static engine::UiText* Text(engine::GameObject& parent, const std::string& name, const std::string& text,
                                int fontSize, engine::Vec2 anchorMin, engine::Vec2 anchorMax,
                                engine::TextAlignment alignment = engine::TextAlignment::MiddleCenter);
    // A box with a button and a centred label.
    static engine::UiButton* Button(engine::GameObject& parent, const std::string& name, const std::string& label,
                                    engine::Vec2 anchorMin, engine::Vec2 anchorMax, engine::Color color);
};

}  // namespace platform
