#pragma once
// A growable array kept in fixed-size chunks that never move: growing adds a
// chunk and copies nothing, so bringing it to n values asks the heap for
// about n values' worth in all (a doubling vector asks for two to four
// times that, and copies everything at each new peak, in the middle of a
// frame). Shrinking keeps the chunks for the next peak. Whole-array passes
// go chunk by chunk over plain pointers, so each chunk is one tight loop.
// Indexing costs one load more than a vector's (the chunk's address), and a
// value keeps its address for as long as the array holds it.
#include <cstddef>
#include <iterator>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

template <class T, size_t kChunk = 1024>
class ChunkedArray {
    static_assert((kChunk & (kChunk - 1)) == 0, "chunk size must be a power of two");

public:
    static constexpr size_t kChunkSize = kChunk;

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T& operator[](size_t i) { return chunks_[i / kChunk][i % kChunk]; }
    const T& operator[](size_t i) const { return chunks_[i / kChunk][i % kChunk]; }
    T& back() { return (*this)[size_ - 1]; }
    const T& back() const { return (*this)[size_ - 1]; }

    // Chunk c's values and how many of them are in use.
    size_t chunkCount() const { return (size_ + kChunk - 1) / kChunk; }
    T* chunk(size_t c) { return chunks_[c].get(); }
    const T* chunk(size_t c) const { return chunks_[c].get(); }
    size_t chunkSize(size_t c) const { return c + 1 < chunkCount() ? kChunk : size_ - c * kChunk; }

    // A value-initialised value at the end, as a vector's emplace_back().
    // Only a size on a chunk's boundary can need a chunk more: a batch adds
    // and drops a value in each of a score of columns per bullet, so the
    // common case is one test.
    void emplace_back() {
        if (size_ % kChunk == 0) Grow(size_ + 1);
        (*this)[size_] = T{};
        ++size_;
    }
    void push_back(T v) {
        if (size_ % kChunk == 0) Grow(size_ + 1);
        (*this)[size_] = std::move(v);
        ++size_;
    }
    // Values cut off that own anything are reset, so that nothing they own
    // outlives them; plain values are simply left behind.
    void pop_back() {
        --size_;
        if constexpr (!std::is_trivially_destructible_v<T>) (*this)[size_] = T{};
    }
    void clear() { resize(0); }
    // Grown values are value-initialised.
    void resize(size_t n) {
        Grow(n);
        if constexpr (!std::is_trivially_destructible_v<T>)
            for (size_t i = n; i < size_; ++i) (*this)[i] = T{};
        for (size_t i = size_; i < n; ++i) (*this)[i] = T{};
        size_ = n;
    }
    // Keeps the order of the values that stay; returns how many went.
    template <class Pred>
    size_t EraseIf(Pred pred) {
        size_t kept = 0;
        for (size_t i = 0; i < size_; ++i) {
            T& v = (*this)[i];
            if (pred(v)) continue;
            if (kept != i) (*this)[kept] = std::move(v);
            ++kept;
        }
        size_t gone = size_ - kept;
        resize(kept);
        return gone;
    }

    template <class A, class V>
    class Iter {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::remove_const_t<V>;
        using difference_type = std::ptrdiff_t;
        using pointer = V*;
        using reference = V&;
        Iter() = default;
        Iter(A* a, size_t i) : a_(a), i_(i) {}
        V& operator*() const { return (*a_)[i_]; }
        V* operator->() const { return &(*a_)[i_]; }
        Iter& operator++() {
            ++i_;
            return *this;
        }
        Iter operator++(int) {
            Iter old = *this;
            ++i_;
            return old;
        }
        bool operator==(const Iter& o) const { return i_ == o.i_; }

    private:
        A* a_ = nullptr;
        size_t i_ = 0;
    };
    using iterator = Iter<ChunkedArray, T>;
    using const_iterator = Iter<const ChunkedArray, const T>;
    iterator begin() { return {this, 0}; }
    iterator end() { return {this, size_}; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size_}; }

private:
    void Grow(size_t n) {
        while (chunks_.size() * kChunk < n) chunks_.push_back(std::make_unique<T[]>(kChunk));
    }

    std::vector<std::unique_ptr<T[]>> chunks_;
    size_t size_ = 0;
};

}  // namespace engine
