#include "platform/system_links.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <thread>

#include "engine/log.h"

extern char** environ;

namespace platform {

namespace {
RecordingLinks& StandIn() {
    static RecordingLinks standIn;
    return standIn;
}
SystemLinks*& Installed() {
    static SystemLinks* installed = nullptr;
    return installed;
}
}  // namespace

SystemLinks& SystemLinks::Current() { return Installed() ? *Installed() : StandIn(); }
void SystemLinks::SetCurrent(SystemLinks* links) { Installed() = links; }

std::vector<std::string> DesktopLinks::OpenerCommand(const std::string& url) { return {"xdg-open", url}; }

void DesktopLinks::OpenUrl(const std::string& url) {
    std::vector<std::string> cmd = OpenerCommand(url);
    std::vector<char*> argv;
    for (std::string& a : cmd) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // The link is one argument of its own: no shell ever reads it.
    const int rc = ::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        engine::Log::Warning(std::string("[Links] cannot start xdg-open: ") + std::strerror(rc));
        return;
    }
    // The opener returns once the browser is asked; reap it off the frame loop.
    std::thread([pid] {
        int status = 0;
        ::waitpid(pid, &status, 0);
    }).detach();
}

}  // namespace platform
