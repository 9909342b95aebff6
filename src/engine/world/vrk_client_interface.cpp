/*
 * Runs a background loop that sleeps and ticks until its flag is cleared.
 */
#include "engine/world/vrk_client_interface.h"

#include "core/sys_services.h"
#include "engine/world/vrk_engine.h"

namespace {
void VRKClientInterface_RunLoop(void* parameter) {
    auto* client = static_cast<VRKClientInterface*>(parameter);
    while (client->bRunning) {
        SysSleep(client->iTickPeriod);
        client->Tick();
    }
}
}  // namespace

VRKClientInterface::~VRKClientInterface() = default;

VRKClientInterface* VRKClientInterface::GetInstance() { return &VRK_Engine().ClientInterface(); }

bool VRKClientInterface::Start() {
    // Must precede the thread start, or the loop could see 0 and end at once.
    bRunning = 1;
    delete StartNamedThread(VRKClientInterface_RunLoop, this, "VRKClientInterface_RunLoop");
    return true;
}

// Does not wait for the thread, which may still finish its sleep and tick once more.
bool VRKClientInterface::Stop() {
    bRunning = 0;
    return true;
}
