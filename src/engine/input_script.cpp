#include "engine/input_script.h"

#include <algorithm>

namespace engine {

InputScript& InputScript::Add(uint64_t frame, Kind kind, Vec2 position, Key key, AppEvent app, std::string name) {
    Action a{frame, kind, position, key, app, std::move(name)};
    auto pos = std::upper_bound(actions_.begin() + std::ptrdiff_t(next_), actions_.end(), a.frame,
                                [](uint64_t f, const Action& b) { return f < b.frame; });
    actions_.insert(pos, std::move(a));
    return *this;
}

InputScript& InputScript::PointerDown(uint64_t frame, float x, float y) { return Add(frame, Kind::Down, {x, y}); }
InputScript& InputScript::PointerMove(uint64_t frame, float x, float y) { return Add(frame, Kind::Move, {x, y}); }
InputScript& InputScript::PointerUp(uint64_t frame, float x, float y) { return Add(frame, Kind::Up, {x, y}); }
InputScript& InputScript::PointerUp(uint64_t frame) { return Add(frame, Kind::UpHere); }

InputScript& InputScript::Tap(uint64_t frame, float x, float y) {
    PointerDown(frame, x, y);
    return PointerUp(frame + 1, x, y);
}

InputScript& InputScript::Drag(uint64_t frame, Vec2 from, Vec2 to, int steps) {
    if (steps < 1) steps = 1;
    PointerDown(frame, from.x, from.y);
    for (int i = 1; i <= steps; ++i) {
        // The last step lands exactly on `to`.
        Vec2 p = i == steps ? to : from + (to - from) * (float(i) / float(steps));
        PointerMove(frame + uint64_t(i), p.x, p.y);
    }
    return PointerUp(frame + uint64_t(steps) + 1, to.x, to.y);
}

InputScript& InputScript::KeyDown(uint64_t frame, Key key) { return Add(frame, Kind::KeyDown, {}, key); }
InputScript& InputScript::KeyUp(uint64_t frame, Key key) { return Add(frame, Kind::KeyUp, {}, key); }
InputScript& InputScript::KeyPress(uint64_t frame, Key key) {
    KeyDown(frame, key);
    return KeyUp(frame + 1, key);
}

InputScript& InputScript::ClickButton(uint64_t frame, std::string_view objectName) {
    return Add(frame, Kind::Click, {}, Key::None, AppEvent::Pause, std::string(objectName));
}

InputScript& InputScript::App(uint64_t frame, AppEvent e) { return Add(frame, Kind::App, {}, Key::None, e); }

void InputScript::Apply(uint64_t frame, Input& input) {
    for (; next_ < actions_.size() && actions_[next_].frame <= frame; ++next_) {
        const Action& a = actions_[next_];
        switch (a.kind) {
            case Kind::Down: input.PushPointerDown(a.position.x, a.position.y); break;
            case Kind::Move: input.PushPointerMove(a.position.x, a.position.y); break;
            case Kind::Up: input.PushPointerUp(a.position.x, a.position.y); break;
            case Kind::UpHere: input.PushPointerUp(); break;
            case Kind::KeyDown: input.PushKeyDown(a.key); break;
            case Kind::KeyUp: input.PushKeyUp(a.key); break;
            case Kind::Click: input.PushClickButton(a.name); break;
            case Kind::App: input.PushAppEvent(a.app); break;
        }
    }
}

}  // namespace engine
