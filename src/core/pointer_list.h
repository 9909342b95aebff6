// PointerList: a list of at most 10 pointers with a random pick. The list
// does not own its items, except the text copies made by AddString.
#pragma once

#include <cstdint>

class PointerList {
public:
    static constexpr int32_t kCapacity = 10;

    PointerList();
    virtual ~PointerList();
    PointerList(const PointerList&) = delete;
    PointerList& operator=(const PointerList&) = delete;

    // False (nothing stored) when the list is full.
    bool Add(void* item);
    // Stores a ZMEM copy of the text; false for an invalid text or a full list.
    bool AddString(const char* text);
    // The item, or null outside 0 .. count-1.
    void* Get(int32_t index) const;
    int32_t Count() const { return count_; }
    // A random item, null when the list is empty.
    void* GetRandom() const;
    bool IsEmpty() const { return count_ == 0; }

private:
    int32_t count_ = 0;
    int32_t capacity_ = kCapacity;
    int32_t writeIndex_ = 0;
    void** items_ = nullptr;
    bool owned_[kCapacity] = {};
};
