#pragma once
// STUB: delayed and repeating calls.
#include <functional>
#include <string_view>

namespace engine {
class Component;
class Invoker {
public:
    void Schedule(Component* owner, std::string_view name, std::function<void()> fn, float delay, float period);
    void Cancel(Component* owner, std::string_view name);
    void CancelAll(Component* owner);
    bool IsInvoking(const Component* owner, std::string_view name) const;
    void Tick(float scaledDelta);
};
}  // namespace engine
