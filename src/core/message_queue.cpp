// MessageQueue: see message_queue.h.
#include "core/message_queue.h"

#include "core/zmem.h"

MessageQueue::MessageQueue() {
    slots_ = static_cast<void**>(ZRequestMem(kCapacity, static_cast<int>(sizeof(void*))));
    if (!slots_) capacity_ = 0;
}

MessageQueue::~MessageQueue() {
    if (slots_) ZReleaseMem(slots_);
}

bool MessageQueue::Push(void* item) {
    if (!ZIsValidPointer(item)) return false;
    // Refusing here also keeps the modulo below from dividing by zero after a failed allocation.
    if (!slots_ || count_ >= capacity_) return false;
    slots_[writeIndex_] = item;
    // Slot 8191 is followed by slot 0. Both indices are equal when the ring is full and when it is
    // empty, so count_ tells the two apart.
    writeIndex_ = (writeIndex_ + 1) % capacity_;
    ++count_;
    return true;
}

void* MessageQueue::Pop() {
    if (!slots_ || count_ == 0) return nullptr;
    void* item = slots_[readIndex_];
    if (!item) return nullptr;
    slots_[readIndex_] = nullptr;
    readIndex_ = (readIndex_ + 1) % capacity_;
    --count_;
    return item;
}
