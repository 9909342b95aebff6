// StrTokenize: splits a text in place at any of a set of separator
// characters, keeping empty pieces (two separators in a row give an empty
// piece). A call with a text starts on it; a call with null continues where
// the last call on the same thread stopped. A separator that is the last
// character of the text ends it without an empty piece after it. Null after
// the last piece, and for an invalid separator set.
#pragma once

char* StrTokenize(char* text, const char* separators, int ignored = 0);
