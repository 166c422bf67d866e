// zarnoth: the game's executable.
#include <cstdio>
#include <string>

#include "app/command_line.h"
#include "app/game_app.h"
#include "engine/log.h"

int main(int argc, char** argv) {
    app::ParseResult parsed = app::ParseCommandLine(argc, argv);
    if (!parsed.ok()) {
        std::fprintf(stderr, "zarnoth: %s\n", engine::EscapeControl(parsed.error).c_str());
        return app::kExitBadCommandLine;
    }
    // Tested after the errors, so a bad line gets its message and status 2 even with --help.
    if (parsed.options.help) {
        std::fputs(app::UsageText(), stdout);
        // The folder is chosen as Run chooses it, so the scenes and levels listed are those a run
        // would find.
        const std::string assets =
            parsed.options.assets.empty() ? app::GameApp::DefaultAssetsDir() : parsed.options.assets;
        std::fputs(app::GameApp::AssetsHelp(assets).c_str(), stdout);
        return app::kExitOk;
    }
    return app::GameApp(parsed.options).Run();
}
