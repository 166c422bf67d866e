#pragma once
// Reading JSON that comes from outside the shipped game (remote settings,
// gift-code tables): text that may be anything. Every failure is a LoadError
// "<name>: <place>: <why>" so the player's warning says where to look.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/schema.h"

namespace platform {

class OutsideJson final : public engine::LoadContext {
public:
    // Deeper nesting than this is refused before the parser sees it.
    static constexpr int kMaximumDepth = 64;

    explicit OutsideJson(std::string name) : name_(std::move(name)) {}

    // Parses `text`. Too long, nested too deep, malformed, or an object that
    // names one member twice (which of the two would count is anyone's
    // guess) is a LoadError.
    static engine::Json Parse(std::string_view text, const std::string& name, size_t maximumBytes);

    // Reads member `key` of `object` with the engine's setting readers; a
    // missing member or a value of the wrong type fails with its place.
    template <class V>
    void Read(const engine::Json& object, const char* key, V& out) {
        if (!object.is_object()) Fail("expected an object");
        auto it = object.find(key);
        PushPlace(key);
        if (it == object.end()) Fail("missing");
        engine::SettingTraits<V>::Read(*it, out, *this);
        PopPlace();
    }

    [[noreturn]] void Fail(const std::string& what) override;
    void PushPlace(const std::string& segment) override { places_.push_back(segment); }
    void PopPlace() override {
        if (!places_.empty()) places_.pop_back();
    }
    void RequestObject(const engine::Json&, engine::SlotRef*) override;
    void RequestComponent(const engine::Json&, const engine::ComponentType*, engine::SlotRef*) override;

    // "/list/2/key", or "/" at the top.
    std::string place() const;

private:
    std::string name_;
    std::vector<std::string> places_;
};

}  // namespace platform
