// MessageQueue: a first-in first-out queue of object pointers in a ring of
// 8192 slots. A push into a full ring is refused. The queue does not own
// its items.
#pragma once

#include <cstdint>

class MessageQueue {
public:
    static constexpr int32_t kCapacity = 8192;

    MessageQueue();
    virtual ~MessageQueue();
    MessageQueue(const MessageQueue&) = delete;
    MessageQueue& operator=(const MessageQueue&) = delete;

    // False for an invalid item or a full ring.
    bool Push(void* item);
    // The oldest item (its slot cleared), or null with nothing changed when
    // the queue is empty.
    void* Pop();
    int32_t Count() const { return count_; }

private:
    int32_t count_ = 0;
    int32_t capacity_ = kCapacity;
    void** slots_ = nullptr;
    int32_t writeIndex_ = 0;
    int32_t readIndex_ = 0;
};
