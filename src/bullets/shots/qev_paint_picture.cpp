#include "bullets/shots/qev_paint_picture.h"

#include <algorithm>

namespace game {

namespace {

// Bytes taken by the character at the start of `s`: a whole well-formed
// UTF-8 sequence, else a single byte, so stray bytes are cells of their own.
size_t CharLength(std::string_view s) {
    const auto b = static_cast<unsigned char>(s[0]);
    size_t n = 1;
    if (b >= 0xC2 && b <= 0xDF) n = 2;
    else if (b >= 0xE0 && b <= 0xEF) n = 3;
    else if (b >= 0xF0 && b <= 0xF4) n = 4;
    if (n == 1 || s.size() < n) return 1;
    for (size_t i = 1; i < n; ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 1;
    return n;
}

struct Line {
    std::string_view text;
    size_t number;  // 1-based, for messages
};

}  // namespace

std::string_view QevPaintPicture::row(size_t r) const {
    const size_t begin = rowStart_[r];
    const size_t end = r + 1 < rowStart_.size() ? rowStart_[r + 1] : cells_.size();
    return std::string_view(cells_).substr(begin, end - begin);
}

QevPaintPicture QevPaintPicture::Parse(std::string_view text, std::string_view assetName) {
    QevPaintPicture p;
    if (text.empty()) {
        p.warning_ = "Cannot load paint data because PaintDataText file is empty.";
        return p;
    }
    auto refuse = [&](size_t line, const std::string& why) {
        QevPaintPicture empty;
        empty.warning_ = "Cannot load paint data because PaintDataText \"" + std::string(assetName) + "\" " +
                         (line ? "line " + std::to_string(line) + " " : std::string()) + why + ".";
        return empty;
    };
    // The rows in text order, each checked before any cell is stored.
    std::vector<Line> rows;
    size_t lineNumber = 1;
    size_t bullets = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view piece = text.substr(pos, end - pos);
        if (!piece.empty() && piece[0] != '#') {
            if (rows.size() == kMaxRows) return refuse(0, "has more than " + std::to_string(kMaxRows) + " rows");
            size_t cells = 0;
            for (size_t i = 0; i < piece.size(); i += CharLength(piece.substr(i))) {
                if (++cells > kMaxCellsPerRow)
                    return refuse(lineNumber, "is longer than " + std::to_string(kMaxCellsPerRow) + " cells");
                bullets += piece[i] == '*';
            }
            if (bullets > kMaxBullets)
                return refuse(lineNumber, "brings the picture past " + std::to_string(kMaxBullets) + " bullets");
            rows.push_back({piece, lineNumber});
        }
        if (end == text.size()) break;
        // CR LF is one break; any other CR or LF ends a line of its own.
        pos = end + 1;
        if (text[end] == '\r' && pos < text.size() && text[pos] == '\n') ++pos;
        ++lineNumber;
    }
    std::reverse(rows.begin(), rows.end());
    for (const Line& l : rows) {
        p.rowStart_.push_back(uint32_t(p.cells_.size()));
        for (size_t i = 0; i < l.text.size(); i += CharLength(l.text.substr(i))) p.cells_.push_back(l.text[i] == '*');
    }
    p.bullets_ = bullets;
    return p;
}

}  // namespace game
