// Feeds arbitrary bytes to the paint-picture parser as the text of a picture
// asset. Anything may be wrong with it; the parser must answer with a picture
// a paint shot can fire as it is (bounded in size), or with a message naming
// the asset, and never crash or hang.
//
// Built with the ZARNOTH_FUZZ configuration (clang), see scripts/setup.sh:
//   build/fuzz/fuzz_paint_picture -dict=fuzz/paint_picture.dict fuzz/corpus/paint_picture
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "bullets/shots/qev_paint_picture.h"

namespace {

constexpr std::string_view kName = "Paint/Fuzz";

void Require(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const game::QevPaintPicture p = game::QevPaintPicture::Parse(text, kName);
    if (!p.warning().empty()) {
        // A refusal fires nothing; an empty text is the one warning that
        // names no asset.
        Require(p.rowCount() == 0 && p.bulletCount() == 0);
        Require(size == 0 || p.warning().find("\"Paint/Fuzz\"") != std::string::npos);
        return 0;
    }
    // What the paint shot relies on without checking again.
    Require(p.rowCount() <= game::QevPaintPicture::kMaxRows);
    Require(p.bulletCount() <= game::QevPaintPicture::kMaxBullets);
    size_t bullets = 0, cells = 0;
    for (size_t r = 0; r < p.rowCount(); ++r) {
        const std::string_view row = p.row(r);
        Require(!row.empty() && row.size() <= game::QevPaintPicture::kMaxCellsPerRow);
        for (char c : row) {
            Require(c == 0 || c == 1);
            bullets += size_t(c);
        }
        cells += row.size();
    }
    Require(bullets == p.bulletCount() && cells <= size);
    return 0;
}
