// NamedValueTable: see named_value_table.h.
#include "core/named_value_table.h"

#include "core/zmem.h"

NamedValue::NamedValue() : name("?") {}

bool NamedValueTable::Add(const char* name, float value) {
    if (count_ >= kCapacity || !ZIsValidPointer(name)) return false;
    entries_[count_].name.Set(name);
    entries_[count_].value = value;
    ++count_;
    return true;
}

float NamedValueTable::GetValue(const char* name) const {
    if (!ZIsValidPointer(name)) return 0.0f;
    ZString wanted(name);
    // Walks all 64 entries, not just the added ones. An unused entry can match only the name "?",
    // and its value 0 equals the result for a missing name.
    for (const NamedValue& e : entries_)
        if (e.name.Equals(&wanted)) return e.value;
    return 0.0f;
}
