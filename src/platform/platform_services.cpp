/*
 * Keeps one process-wide set of service pointers; Install replaces them all together, and Current
 * returns a live reference.
 */
#include "platform/platform_services.h"

namespace platform {
namespace {
PlatformServices& Installed() {
    static PlatformServices installed;
    return installed;
}
}  // namespace

const PlatformServices& PlatformServices::Current() { return Installed(); }
void PlatformServices::Install(const PlatformServices& services) { Installed() = services; }

}  // namespace platform
