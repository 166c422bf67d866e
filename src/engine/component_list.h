#pragma once
// An object's components, in the order they were added. Almost every object
// carries four or fewer, and those are kept inside the object itself: a
// pooled bullet leaving play after seconds in flight finds its components'
// addresses in the object's own lines rather than in a block of their own
// that it would have to wait for first. More than four move to the heap.
#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace engine {

class Component;

class ComponentList {
public:
    static constexpr uint32_t kInline = 4;

    ComponentList() = default;
    // It points into itself while the components fit inside.
    ComponentList(const ComponentList&) = delete;
    ComponentList& operator=(const ComponentList&) = delete;
    ~ComponentList() {
        if (data_ != inline_) delete[] data_;
    }

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    Component* operator[](size_t i) const { return data_[i]; }
    Component* const* begin() const { return data_; }
    Component* const* end() const { return data_ + size_; }

    void push_back(Component* c) {
        if (size_ == capacity_) Grow();
        data_[size_++] = c;
    }
    // Takes c out; the others keep their order.
    void erase(const Component* c) { size_ = uint32_t(std::remove(data_, data_ + size_, c) - data_); }
    void clear() { size_ = 0; }

private:
    void Grow() {
        const uint32_t capacity = capacity_ * 2;
        Component** grown = new Component*[capacity];
        std::copy(data_, data_ + size_, grown);
        if (data_ != inline_) delete[] data_;
        data_ = grown;
        capacity_ = capacity;
    }

    Component** data_ = inline_;
    uint32_t size_ = 0;
    uint32_t capacity_ = kInline;
    Component* inline_[kInline];
};

}  // namespace engine
