#include "engine/invoker.h"
namespace engine {
void Invoker::Schedule(Component*, std::string_view, std::function<void()>, float, float) {}
void Invoker::Cancel(Component*, std::string_view) {}
void Invoker::CancelAll(Component*) {}
bool Invoker::IsInvoking(const Component*, std::string_view) const { return false; }
void Invoker::Tick(float) {}
}  // namespace engine
