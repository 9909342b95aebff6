// PointerList: see pointer_list.h.
#include "core/pointer_list.h"

#include "core/sys_services.h"
#include "core/zmem.h"

PointerList::PointerList() {
    items_ = static_cast<void**>(ZRequestMem(kCapacity, static_cast<int>(sizeof(void*))));
    if (!items_) capacity_ = 0;
}

// Releases only the copies made by AddString; items given to Add stay with their callers.
PointerList::~PointerList() {
    if (!items_) return;
    for (int32_t i = 0; i < count_; ++i)
        if (owned_[i]) ZReleaseMem(items_[i]);
    ZReleaseMem(items_);
}

bool PointerList::Add(void* item) {
    if (!items_ || writeIndex_ >= capacity_) return false;
    owned_[writeIndex_] = false;
    items_[writeIndex_++] = item;
    ++count_;
    return true;
}

bool PointerList::AddString(const char* text) {
    if (!ZIsValidPointer(text)) return false;
    // Tested before the copy is made, so the Add below cannot refuse it and leave it without an
    // owner.
    if (!items_ || writeIndex_ >= capacity_) return false;
    char* copy = ZStrDup(text);
    if (!copy) return false;
    // Add advances writeIndex_ and clears the slot's owned flag, so the slot is remembered first
    // and the flag set afterwards.
    int32_t slot = writeIndex_;
    Add(copy);
    owned_[slot] = true;
    return true;
}

void* PointerList::Get(int32_t index) const {
    if (!items_ || index < 0 || index >= count_) return nullptr;
    return items_[index];
}

void* PointerList::GetRandom() const {
    if (count_ == 0) return nullptr;
    return Get(RandomInt(count_));
}
