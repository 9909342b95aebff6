// The engine's network-queue seam: the world queues its network texts
// (creature steps and deaths, spell shots) here; the runtime's network part
// installs the queue it sends from, tests install one that records. With
// none installed the texts go nowhere.
#pragma once

class VRKNetworkQueue {
public:
    virtual ~VRKNetworkQueue();
    // False when the queue refuses the text (full).
    virtual bool Queue(const char* text) = 0;
};

// The queue is the current engine's (VRKEngine::xNetworkQueue).
// Installs the queue (null: none) and returns the one before.
VRKNetworkQueue* VRK_SetNetworkQueue(VRKNetworkQueue* queue);
// Hands the text to the installed queue; false without one, for no text or
// when the queue refuses it.
bool Network_QueueMessage(const char* text);
