// ZString: see zstring.h.
#include "core/zstring.h"

#include <cctype>
#include <cstring>

#include "core/zmem.h"

// Holds a text in a ZMEM block of its own, so each string frees only what it allocated. Set,
// assignment and the destructor all go through Release, which resets the object to null text,
// length 0 and not valid; a failed allocation therefore leaves an empty string. Comparison checks
// stored lengths first, then bytes.
ZString::ZString(const char* text) { Set(text); }

ZString::ZString(const ZString& copy) { *this = copy; }

ZString& ZString::operator=(const ZString& other) {
    // Without this test, Release would free the very bytes about to be copied.
    if (this == &other) return *this;
    Release();
    if (other.text_ && other.length_ > 0) {
        text_ = static_cast<char*>(ZRequestMem(other.length_, 1));
        if (text_) {
            memcpy(text_, other.text_, static_cast<size_t>(other.length_));
            length_ = other.length_;
            valid_ = other.valid_;
        }
    }
    return *this;
}

ZString::~ZString() { Release(); }

void ZString::Release() {
    if (text_) ZReleaseMem(text_);
    text_ = nullptr;
    length_ = 0;
    valid_ = false;
}

bool ZString::Set(const char* text) {
    Release();
    if (!ZIsValidPointer(text)) return true;
    text_ = ZStrDup(text);
    if (text_) {
        // The terminator counts, so "DOOR" stores 5 and the copies and comparisons cover the
        // closing NUL too.
        length_ = static_cast<int32_t>(strlen(text_) + 1);
        valid_ = true;
    }
    return true;
}

bool ZString::ToUpper() {
    if (!text_) return false;
    int32_t n = length_ < 256 ? length_ : 256;
    for (int32_t i = 0; i < n; ++i) text_[i] = static_cast<char>(toupper(static_cast<unsigned char>(text_[i])));
    return true;
}

bool ZString::ToLower() {
    if (!text_) return false;
    int32_t n = length_ < 256 ? length_ : 256;
    for (int32_t i = 0; i < n; ++i) text_[i] = static_cast<char>(tolower(static_cast<unsigned char>(text_[i])));
    return true;
}

bool ZString::Equals(const ZString* other) const {
    if (!ZIsValidPointer(other)) return false;
    if (length_ != other->length_) return false;
    if (length_ == 0) return true;
    if (!text_ || !other->text_) return text_ == other->text_;
    return memcmp(text_, other->text_, static_cast<size_t>(length_)) == 0;
}

bool ZString::EqualsText(const char* text) const {
    // An invalid text builds a string of length 0, which equals any other string of length 0.
    ZString other(text);
    return Equals(&other);
}
