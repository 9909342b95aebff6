// StrTokenize: see str_tokenize.h. The position is kept per thread.
#include "core/str_tokenize.h"

#include <cstring>

#include "core/zmem.h"

namespace {
thread_local char* tNext = nullptr;
}

char* StrTokenize(char* text, const char* separators, int /*ignored*/) {
    if (!ZIsValidPointer(separators)) return nullptr;
    if (text && ZIsValidPointer(text)) tNext = text;
    if (!tNext) return nullptr;
    char* piece = tNext;
    char* cut = strpbrk(piece, separators);
    // No separator is left: clearing the position makes the next call with null return null.
    if (!cut) {
        tNext = nullptr;
        return piece;
    }
    *cut = '\0';
    // For "a,,b" this steps over one comma, so the second piece is "" and the third "b".
    tNext = cut[1] == '\0' ? nullptr : cut + 1;
    return piece;
}
