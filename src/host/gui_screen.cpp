// Screen: the 64 Element slots of the editor window, filled in order and
// never emptied, so the drawing thread sees either the old or the new slot.
#include "host/gui.h"

#include <cstring>

#include "core/log.h"
#include "core/zmem.h"

// Keeps the list of Elements that a redraw, a broadcast and the search by name walk through.
// AddElement fills the first empty slot, and the other methods read through GetSlot and check each
// pointer before use, as the Screen does not own what it lists. Lower slots are drawn first, so a
// later Element covers an earlier one where they overlap.
Screen::Screen() = default;

Screen::~Screen() = default;

Element* Screen::GetSlot(int index) const {
    if (index < 0 || index >= kScreenSlots) return nullptr;
    return slots[index].load(std::memory_order_acquire);
}

Element* Screen::FindWindow(const char* windowName) const {
    if (windowName == nullptr) return nullptr;
    for (int i = 0; i < kScreenSlots; ++i) {
        Element* e = GetSlot(i);
        if (e != nullptr && ZIsValidPointer(e) && e->isWindow == 1 && std::strcmp(e->GetName(), windowName) == 0)
            return e;
    }
    return nullptr;
}

bool Screen::AddElement(Element* element) {
    if (!ZIsValidPointer(element)) {
        LogError("Can't add new GFX Element\n");
        return true;
    }
    for (int i = 0; i < kScreenSlots; ++i) {
        // Reset for each slot, because a failed exchange writes the pointer it found into
        // expected; the next try would then compare with that Element instead of null.
        Element* expected = nullptr;
        if (slots[i].compare_exchange_strong(expected, element, std::memory_order_acq_rel)) return true;
    }
    return true;  // all slots taken: dropped
}

bool Screen::BroadcastVariable(const char* varName, intptr_t value, bool apply) {
    if (!apply) return true;
    for (int i = 0; i < kScreenSlots; ++i) {
        Element* e = GetSlot(i);
        if (e != nullptr && ZIsValidPointer(e) && !e->hidden.load())
            e->SetVariablePtr(varName, reinterpret_cast<const void*>(value));
    }
    return true;
}

bool Screen::DrawAll() {
    for (int i = 0; i < kScreenSlots; ++i) {
        Element* e = GetSlot(i);
        if (e != nullptr && ZIsValidPointer(e) && !e->hidden.load()) e->Draw();
    }
    return true;
}

Screen* Screen_Create() { return new Screen(); }
