#pragma once
// A growable array of plain values (trivially copyable) that can hand out
// room at its end without filling it first: a draw list writes a frame's
// hundreds of thousands of vertices straight into place, where a
// std::vector would have them value-initialised and then overwritten, or
// grown one checked insert at a time. Reads look like a vector's.
#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <class T>
class PodArray {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    PodArray() = default;
    PodArray(const PodArray& o) { Append(o.data_, o.size_); }
    PodArray(PodArray&& o) noexcept
        : data_(std::exchange(o.data_, nullptr)), size_(std::exchange(o.size_, 0)),
          capacity_(std::exchange(o.capacity_, 0)) {}
    PodArray& operator=(const PodArray& o) {
        if (this != &o) {
            size_ = 0;
            Append(o.data_, o.size_);
        }
        return *this;
    }
    PodArray& operator=(PodArray&& o) noexcept {
        std::swap(data_, o.data_);
        std::swap(size_, o.size_);
        std::swap(capacity_, o.capacity_);
        return *this;
    }
    ~PodArray() { ::operator delete(data_); }

    const T* data() const { return data_; }
    T* data() { return data_; }
    size_t size() const { return size_; }
    size_t capacity() const { return capacity_; }
    bool empty() const { return size_ == 0; }
    const T& operator[](size_t i) const { return data_[i]; }
    T& operator[](size_t i) { return data_[i]; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + size_; }
    const T& back() const { return data_[size_ - 1]; }

    // Keeps the storage.
    void clear() { size_ = 0; }
    // Room for `n` in all without moving again; grows by doubling at least,
    // so a count that creeps up frame by frame reallocates rarely.
    void reserve(size_t n) {
        if (n <= capacity_) return;
        // Through operator new like any container, so allocation counts see it.
        size_t grown = capacity_ * 2 > n ? capacity_ * 2 : n;
        T* p = static_cast<T*>(::operator new(grown * sizeof(T)));
        if (size_) std::memcpy(p, data_, size_ * sizeof(T));
        ::operator delete(data_);
        data_ = p;
        capacity_ = grown;
    }
    // Where the next `n` values go: room is made, nothing is written; the
    // caller fills them and then calls Commit with how many it wrote.
    T* Room(size_t n) {
        reserve(size_ + n);
        return data_ + size_;
    }
    void Commit(size_t n) { size_ += n; }
    void Append(const T* v, size_t n) {
        if (n == 0) return;
        std::memcpy(Room(n), v, n * sizeof(T));
        size_ += n;
    }
    void push_back(const T& v) { Append(&v, 1); }
    // Grown values are value-initialised, as a vector's would be.
    void resize(size_t n) {
        if (n > size_) {
            T* p = Room(n - size_);
            for (size_t i = 0; i < n - size_; ++i) new (p + i) T();
        }
        size_ = n;
    }

private:
    T* data_ = nullptr;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

}  // namespace engine
