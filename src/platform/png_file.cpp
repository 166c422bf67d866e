#include "platform/png_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include <sys/stat.h>

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#endif
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace platform {

bool PngFile::Write(const std::string& path, int w, int h, const uint8_t* rgba, std::string& error) {
    std::vector<uint8_t> bytes;
    auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<uint8_t>*>(context);
        const auto* p = static_cast<const uint8_t*>(data);
        out->insert(out->end(), p, p + size);
    };
    if (w <= 0 || h <= 0 || stbi_write_png_to_func(append, &bytes, w, h, 4, rgba, w * 4) == 0 || bytes.empty()) {
        error = path + ": the picture could not be encoded";
        return false;
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = path + ": cannot be written (" + std::strerror(errno) + ")";
        return false;
    }
    // The data may sit in the stream's buffer until the close, so the close
    // is where a full disk usually shows.
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    int why = ok ? 0 : errno;
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        why = errno;
    }
    if (!ok) {
        error = path + ": cannot be written (" + std::strerror(why) + ")";
        // A cut-off picture is worse than none; but only an ordinary file is
        // ours to delete (never a device such as /dev/full).
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) std::remove(path.c_str());
        return false;
    }
    return true;
}

}  // namespace platform
