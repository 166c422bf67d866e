// zarnoth: runs the game's frame loop. For now a headless run of the engine
// layer; the window and the game arrive on top of it.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/driver.h"
#include "engine/world.h"

int main(int argc, char** argv) {
    long frames = 60;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a == "--frames" && i + 1 < argc) {
            char* end = nullptr;
            frames = std::strtol(argv[++i], &end, 10);
            if (!end || *end || frames < 0) {
                std::fprintf(stderr, "zarnoth: --frames takes a whole number of 0 or more\n");
                return 2;
            }
        } else if (a == "--help") {
            std::printf("usage: zarnoth [--frames N]\n");
            return 0;
        } else if (a != "--headless") {
            std::fprintf(stderr, "zarnoth: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    engine::World world;
    engine::Driver driver(world);
    driver.Run(int(frames), 1.0f / 60.0f);
    std::printf("zarnoth: ran %ld frames headless\n", frames);
    return 0;
}
