#pragma once
// The picture a paint shot fires, read from its text asset: one row per line
// (lines end at LF, CR or CR LF; blank lines give no row), lines starting
// with '#' ignored, every character a cell, '*' a bullet and anything else an
// empty cell, and the rows reversed so the last line of the text leaves first.
//
// The text comes from data files, so nothing in it is trusted: bytes that are
// not UTF-8 are cells of their own, and a picture too big to fire sensibly is
// refused with a message naming the asset rather than turned into millions of
// bullets.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class QevPaintPicture {
public:
    // Bounds far beyond any drawing: 256 cells at the usual 3 degrees a cell
    // already go twice round the circle.
    static constexpr size_t kMaxCellsPerRow = 256;
    static constexpr size_t kMaxRows = 256;
    static constexpr size_t kMaxBullets = 4096;

    // Parses `text`; `assetName` only names the asset in messages. On a
    // refusal the picture is empty and warning() says why.
    static QevPaintPicture Parse(std::string_view text, std::string_view assetName);

    size_t rowCount() const { return rowStart_.size(); }
    // Cells of row r (row 0 leaves first): 1 a bullet, 0 empty.
    std::string_view row(size_t r) const;
    size_t bulletCount() const { return bullets_; }
    // Empty when the text was read as it stands.
    const std::string& warning() const { return warning_; }

private:
    std::string cells_;              // every row's cells, row 0 first, as '\1' or '\0'
    std::vector<uint32_t> rowStart_;  // where each row begins in cells_
    size_t bullets_ = 0;
    std::string warning_;
};

}  // namespace game
