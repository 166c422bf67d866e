#pragma once
// A list of listeners for one UI event (a button's click, a toggle's change).
// Listeners may add or remove listeners, themselves included, while the event
// is being delivered: a removed one is not called again, an added one is first
// called by the next delivery.
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    int AddListener(Listener fn) {
        int id = nextId_++;
        listeners_.push_back({id, std::move(fn)});
        return id;
    }
    void RemoveListener(int id) {
        for (auto& l : listeners_)
            if (l.id == id) {
                l.id = 0;
                l.fn = nullptr;
            }
        Compact();
    }
    void RemoveAllListeners() {
        for (auto& l : listeners_) {
            l.id = 0;
            l.fn = nullptr;
        }
        Compact();
    }
    size_t listenerCount() const {
        size_t n = 0;
        for (auto& l : listeners_) n += l.id != 0;
        return n;
    }

    void Invoke(Args... args) {
        ++depth_;
        size_t n = listeners_.size();
        for (size_t i = 0; i < n && i < listeners_.size(); ++i) {
            if (listeners_[i].id == 0) continue;
            // Called through a copy: the listener may remove itself.
            Listener fn = listeners_[i].fn;
            fn(args...);
        }
        --depth_;
        Compact();
    }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    void Compact() {
        if (depth_ == 0) std::erase_if(listeners_, [](const Entry& e) { return e.id == 0; });
    }
    std::vector<Entry> listeners_;
    int nextId_ = 1;
    int depth_ = 0;
};

}  // namespace engine
