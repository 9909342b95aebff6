/*
 * Forwards network texts to the queue installed in the current engine; one load serves both the
 * null test and the call.
 */
#include "engine/world/vrk_network_queue.h"

#include "engine/world/vrk_engine.h"

VRKNetworkQueue::~VRKNetworkQueue() = default;

VRKNetworkQueue* VRK_SetNetworkQueue(VRKNetworkQueue* queue) { return VRK_Engine().xNetworkQueue.exchange(queue); }

bool Network_QueueMessage(const char* text) {
    VRKNetworkQueue* q = VRK_Engine().xNetworkQueue.load();
    if (q == nullptr || text == nullptr) return false;
    return q->Queue(text);
}
