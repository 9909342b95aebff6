// ZString: a heap text (ZMEM copy) with a stored length that counts the
// terminator. A string built from an invalid text is empty and not valid.
#pragma once

#include <cstdint>

class ZString {
public:
    ZString() = default;
    explicit ZString(const char* text);
    ZString(const ZString& copy);
    ZString& operator=(const ZString& other);
    virtual ~ZString();

    // The text, or null while not valid.
    const char* Get() const { return valid_ ? text_ : nullptr; }
    // Replaces the text by a copy; valid when the copy succeeded.
    bool Set(const char* text);
    // Text length plus 1 for the terminator (0 for an empty string).
    int32_t Length() const { return length_; }
    bool IsValid() const { return valid_; }
    // Case mapping in place of the first min(length, 256) characters.
    bool ToUpper();
    bool ToLower();
    // Case-sensitive: equal lengths and equal bytes.
    bool Equals(const ZString* other) const;
    bool Equals(const ZString& other) const { return Equals(&other); }
    bool EqualsText(const char* text) const;

private:
    void Release();

    char* text_ = nullptr;
    int32_t length_ = 0;
    [[maybe_unused]] int32_t reserved_ = 0;  // stays 0
    bool valid_ = false;
};
