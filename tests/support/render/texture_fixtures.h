// Picture files and small helpers for the texture tests: BMP files built
// from the file layout, and the pixels a recorded upload is expected to hold.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "support/dungeon/bmp24.h"
#include "support/rgb.h"
#include "support/test_support.h"

namespace texfix {

using qdltest::Rgb;

constexpr Rgb kKey{255, 0, 255};

// Writes a w x h BMP file whose pixel (x, y) is colour(x, y), rows top first.
inline void WriteBmp(const qdltest::TempDir& dir, const std::string& name, int w, int h,
                     const std::function<Rgb(int, int)>& colour) {
    dir.Write(name, bmpfix::Build(w, h, colour));
}

// A picture given as rows of colours, top row first.
using Rows = std::vector<std::vector<Rgb>>;

inline void WriteBmp(const qdltest::TempDir& dir, const std::string& name, const Rows& rows) {
    WriteBmp(dir, name, static_cast<int>(rows[0].size()), static_cast<int>(rows.size()),
             [&](int x, int y) { return rows[static_cast<size_t>(y)][static_cast<size_t>(x)]; });
}

// The RGB texels of rows, key pixels black (the image texture).
inline std::vector<uint8_t> ImageTexels(const Rows& rows) {
    std::vector<uint8_t> t;
    for (const auto& row : rows)
        for (Rgb c : row) {
            if (c == kKey) c = Rgb{0, 0, 0};
            t.push_back(uint8_t(c.r)), t.push_back(uint8_t(c.g)), t.push_back(uint8_t(c.b));
        }
    return t;
}

// The luminance texels of rows: 255 on key pixels, else 0 (the mask texture).
inline std::vector<uint8_t> MaskTexels(const Rows& rows) {
    std::vector<uint8_t> t;
    for (const auto& row : rows)
        for (Rgb c : row) t.push_back(c == kKey ? 255 : 0);
    return t;
}

}  // namespace texfix
