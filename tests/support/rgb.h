// The colour of one pixel as the picture and window tests compare and print
// it.
#pragma once

#include <ostream>
#include <string>

namespace qdltest {

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

inline std::string Text(Rgb c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

inline std::ostream& operator<<(std::ostream& os, const Rgb& c) { return os << Text(c); }
inline void PrintTo(const Rgb& c, std::ostream* os) { *os << Text(c); }

}  // namespace qdltest
