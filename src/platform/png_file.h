#pragma once
// Writing a picture as a PNG file, every step checked: the encoder's own file
// writer ignores short writes and a failing close, so a full disk would leave
// a truncated file behind a report of success.
#include <cstdint>
#include <string>

namespace platform {

class PngFile {
public:
    // Writes `rgba` (w x h, four bytes a pixel, rows top down) to `path`.
    // False with a one-line `error` naming the file when any write or the
    // close fails; a partial regular file is removed.
    static bool Write(const std::string& path, int w, int h, const uint8_t* rgba, std::string& error);
};

}  // namespace platform
