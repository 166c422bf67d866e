#pragma once
// A growable array kept in fixed-size chunks that never move: growing adds a
// chunk and copies nothing, so bringing it to n values asks the heap for
// about n values' worth in all (a doubling vector asks for two to four
// times that, and copies everything at each new peak, in the middle of a
// frame). Shrinking keeps the chunks for the next peak. Whole-array passes
// go chunk by chunk over plain pointers, so each chunk is one tight loop.
#include <cstddef>
#include <memory>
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

    // Chunk c's values and how many of them are in use.
    size_t chunkCount() const { return (size_ + kChunk - 1) / kChunk; }
    T* chunk(size_t c) { return chunks_[c].get(); }
    const T* chunk(size_t c) const { return chunks_[c].get(); }
    size_t chunkSize(size_t c) const { return c + 1 < chunkCount() ? kChunk : size_ - c * kChunk; }

    // A value-initialised value at the end, as a vector's emplace_back().
    void emplace_back() {
        if (size_ == chunks_.size() * kChunk) chunks_.push_back(std::make_unique<T[]>(kChunk));
        (*this)[size_] = T{};
        ++size_;
    }
    void pop_back() { --size_; }
    void clear() { size_ = 0; }

private:
    std::vector<std::unique_ptr<T[]>> chunks_;
    size_t size_ = 0;
};

}  // namespace engine
