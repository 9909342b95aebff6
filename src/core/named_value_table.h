// NamedValueTable: a fixed table of 64 named float values. Entries not yet
// added carry the name "?" and the value 0.
#pragma once

#include <cstdint>

#include "core/zstring.h"

class NamedValue {
public:
    NamedValue();
    virtual ~NamedValue() = default;
    ZString name;
    float value = 0.0f;
};

class NamedValueTable {
public:
    static constexpr int kCapacity = 64;

    NamedValueTable() = default;
    virtual ~NamedValueTable() = default;
    NamedValueTable(const NamedValueTable&) = delete;
    NamedValueTable& operator=(const NamedValueTable&) = delete;

    // Fills the next entry; false (nothing changed) when the table is full
    // or the name is invalid.
    bool Add(const char* name, float value);
    // The value of the first entry of that name (case-sensitive), 0.0 when none.
    float GetValue(const char* name) const;
    int32_t Count() const { return count_; }

private:
    NamedValue entries_[kCapacity];
    int32_t count_ = 0;
};
