// Damaged picture items end cleanly: every cut of a valid item, and bytes
// flipped through it, in each size order, decode or fail without reading
// or writing outside their blocks (run under the sanitizers).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>

#include "gdat/img1_codec.h"
#include "gdat/img3_codec.h"
#include "gdat/img9_codec.h"
#include "picture_fixtures.h"
#include "support/test_support.h"

namespace {

using pictest::Bytes;
using pictest::Cat;
using pictest::Nibbles;

// Decodes the bytes as every kind in every order; a decoded picture holds
// exactly width x height pixels: its last one can be written.
void DecodeEveryWay(const Bytes& bytes) {
    GDATItem raw = pictest::Raw(bytes);
    for (int order : {PictureOrderGuess, PictureOrderBig, PictureOrderLittle}) {
        IMG1 one(raw);
        one.SetSizeOrder(order);
        if (one.Decode() && one.width * one.height > 0) one.pixels[one.width * one.height - 1] ^= 1;
        IMG3 three(raw);
        three.SetSizeOrder(order);
        if (three.Decode() && three.width * three.height > 0) three.pixels[three.width * three.height - 1] ^= 1;
        IMG7 seven(raw);
        seven.sizeOrder = order;
        if (seven.Decode() && seven.width * seven.height > 0) seven.pixels[seven.width * seven.height - 1] ^= 1;
        IMG9 nine(raw);
        nine.SetSizeOrder(order);
        if (nine.Decode() && nine.width * nine.height > 0) nine.pixels[nine.width * nine.height - 1] ^= 1;
    }
}

TEST(DamagedPictures, CutsAndFlipsEndCleanly) {
    Bytes map(16, 7);
    const Bytes samples[] = {
        {0, 4, 0, 2, 0x34, 0xB7, 0x02, 0xA1, 0x93, 0x02, 0xAB, 0xEF, 0xFF, 0xFF},
        Nibbles({0, 16, 0, 17}).Put({1, 2, 3, 4, 5, 6, 0xF, 3, 0xE, 0xE, 0xF, 0xF, 0xF, 0, 1, 0, 0}).Raw(map).Done(),
        Cat({{3, 0, 2, 0x80, 4, 0, 3, 0, 2, 0x80}, {0x12, 0x30, 0x45}, map}),
        {0x40, 0x01, 0xC8, 0x7C, 0, 0, 2, 0, 0x00, 0xFF, 0xFF, 0x10, 0x00, 0x0F, 0x01},
        {0x01, 0x00, 0x7C, 0x7D, 0, 0, 3, 0, 0xFE, 9, 0x1F, 0xFF},
    };
    std::mt19937 rng(77);
    qdltest::Capture([&] {
        for (const Bytes& sample : samples) {
            for (size_t cut = 0; cut <= sample.size(); ++cut)
                DecodeEveryWay(Bytes(sample.begin(), sample.begin() + cut));
            for (int n = 0; n < 200; ++n) {
                Bytes flipped = sample;
                flipped[rng() % flipped.size()] ^= static_cast<uint8_t>(1u << (rng() % 8));
                flipped[rng() % flipped.size()] = static_cast<uint8_t>(rng());
                DecodeEveryWay(flipped);
            }
        }
        DecodeEveryWay({});
    });
}

}  // namespace
