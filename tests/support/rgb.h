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

// The dominant channel of a window pixel as the engine-window tests judge
// hues: 'r', 'g', 'b', or '-' when none leads by 24 or the pixel is dark.
inline char Dominant(Rgb p) {
    const int m = p.r > p.g ? (p.r > p.b ? p.r : p.b) : (p.g > p.b ? p.g : p.b);
    if (m < 40) return '-';
    auto leads = [&](int c, int a, int b) { return c == m && c - a >= 24 && c - b >= 24; };
    if (leads(p.r, p.g, p.b)) return 'r';
    if (leads(p.g, p.r, p.b)) return 'g';
    if (leads(p.b, p.r, p.g)) return 'b';
    return '-';
}

// A cyan interface pixel: green and blue strong, red under half of each.
inline bool Cyan(Rgb p) { return p.g >= 96 && p.b >= 96 && p.r * 2 < p.g && p.r * 2 < p.b; }

inline std::ostream& operator<<(std::ostream& os, const Rgb& c) { return os << Text(c); }
inline void PrintTo(const Rgb& c, std::ostream* os) { *os << Text(c); }

}  // namespace qdltest
