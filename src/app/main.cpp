// zarnoth: the game's executable.
#include <cstdio>

#include "app/command_line.h"
#include "app/game_app.h"
#include "engine/log.h"

int main(int argc, char** argv) {
    app::ParseResult parsed = app::ParseCommandLine(argc, argv);
    if (!parsed.ok()) {
        std::fprintf(stderr, "zarnoth: %s\n", engine::EscapeControl(parsed.error).c_str());
        return app::kExitBadCommandLine;
    }
    if (parsed.options.help) {
        std::fputs(app::UsageText(), stdout);
        return app::kExitOk;
    }
    return app::GameApp(parsed.options).Run();
}
