#include "engine/world/vrk_network_queue.h"

#include <atomic>

namespace {
std::atomic<VRKNetworkQueue*> g_queue{nullptr};
}

VRKNetworkQueue::~VRKNetworkQueue() = default;

VRKNetworkQueue* VRK_SetNetworkQueue(VRKNetworkQueue* queue) { return g_queue.exchange(queue); }

bool Network_QueueMessage(const char* text) {
    VRKNetworkQueue* q = g_queue.load();
    if (q == nullptr || text == nullptr) return false;
    return q->Queue(text);
}
