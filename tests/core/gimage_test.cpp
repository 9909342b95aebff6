// GImage: creation rules, the drawing arithmetic, blits and scaling, and
// the format dispatch of Save.
#include "core/gimage.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/zfile.h"
#include "support/core/media_fixtures.h"
#include "support/test_support.h"

namespace {

using media::At;
using media::Rgb;

// A picture whose every pixel is distinct: (x, y, x * 16 + y).
void MakeGradient(GImage& img, uint32_t w, uint32_t h) {
    // A failed assertion returns from this helper but not from the test that called it. Blue stays
    // distinct while y is below 16 and fits a byte while x is too; the largest picture made here
    // is 4 by 4, with a top value of 3 * 16 + 3 = 51.
    ASSERT_TRUE(img.Create(w, h));
    for (uint32_t y = 0; y < h; y++)
        for (uint32_t x = 0; x < w; x++) img.SetPixel(x, y, PackColor(x, y, x * 16 + y, 0));
}

}  // namespace

TEST(GImageCreate, FreshIsWhiteAndRecreatedIsBlack) {
    GImage img;
    EXPECT_FALSE(img.IsValid());
    // The key has a value before anyone sets one, so colorKeySet must be asked, not the value.
    EXPECT_EQ(img.colorKey, 0x0080FF80u);
    EXPECT_FALSE(img.colorKeySet);
    ASSERT_TRUE(img.Create(2, 2));
    EXPECT_EQ(At(img, 1, 1), (Rgb{255, 255, 255}));
    // Create on a picture that is already valid takes another path than the first call: the new
    // pixels are black, not white. Tests that need a known background therefore call Fill
    // themselves.
    ASSERT_TRUE(img.Create(3, 1));
    EXPECT_EQ(img.width, 3u);
    EXPECT_EQ(img.height, 1u);
    EXPECT_EQ(At(img, 2, 0), (Rgb{0, 0, 0}));
    // A refused size also drops the old picture; the 3 by 1 pixels are gone afterwards.
    EXPECT_FALSE(img.Create(0, 4));
    EXPECT_FALSE(img.IsValid());
    EXPECT_EQ(img.pixels, nullptr);
}

TEST(GImageCreate, SideLimitOnNewPicture) {
    GImage big;
    auto cap = qdltest::Capture([&] { EXPECT_FALSE(big.Create(5001, 10)); });
    EXPECT_NE(cap.err.find("Memory looks corrupted on Gimage"), std::string::npos) << cap.err;
    EXPECT_NE(cap.err.find("dims are : 5001 * 10"), std::string::npos) << cap.err;
    EXPECT_FALSE(big.IsValid());
    GImage edge;
    // 5000 is the last width accepted, as 5001 is refused above. The height of 1 keeps the
    // allocation small.
    EXPECT_TRUE(edge.Create(5000, 1));
}

TEST(GImageCreate, OverflowingSizeOnValidPictureIsRefused) {
    // 70000 x 70000 x 3 does not fit 32 bits; it must be refused, not wrapped.
    GImage img;
    // The picture is made valid first because recreating takes a different path from the first
    // Create. The size needed is 14,700,000,000 bytes, which would wrap to 1,815,098,112 in 32
    // bits and give a buffer far too small for the stated sides.
    ASSERT_TRUE(img.Create(1, 1));
    auto cap = qdltest::Capture([&] { EXPECT_FALSE(img.Create(70000, 70000)); });
    EXPECT_NE(cap.err.find("Memory looks corrupted"), std::string::npos) << cap.err;
    EXPECT_FALSE(img.IsValid());
    EXPECT_EQ(img.pixels, nullptr);
    // Drawing after the failed Create must be refused, as there are no pixels to write to.
    EXPECT_FALSE(img.SetPixel(0, 0, 0));
}

TEST(GImageDraw, NotValidPictureRefusesEverything) {
    GImage img;
    GImage src;
    ASSERT_TRUE(src.Create(1, 1));
    // img is never created, while src is valid and also serves as a mask of matching size, so a
    // refused blit can be due to the target alone.
    std::vector<std::pair<const char*, std::function<bool()>>> ops = {
        {"FillRaw", [&] { return img.FillRaw(1); }},
        {"Fill", [&] { return img.Fill(1); }},
        {"FillRect", [&] { return img.FillRect(1, 0, 0, 1, 1); }},
        {"TintRect", [&] { return img.TintRect(0, 0, 1, 1, 0xFFFFFF, 1.0f); }},
        {"AddRect", [&] { return img.AddRect(0, 0, 1, 1, 0xFFFFFF, 1.0f); }},
        {"MultiplyRect", [&] { return img.MultiplyRect(0, 0, 1, 1, 1.0f); }},
        {"SetPixel", [&] { return img.SetPixel(0, 0, 1); }},
        {"SwapRedBlue", [&] { return img.SwapRedBlue(); }},
        {"ReplaceColor", [&] { return img.ReplaceColor(0, 0, 0, 1, 1, 1); }},
        {"DrawLine", [&] { return img.DrawLine(1, 0, 0, 0, 0); }},
        {"MirrorHorizontal", [&] { return img.MirrorHorizontal(); }},
        {"Rotate90", [&] { return img.Rotate90(); }},
        {"Blit", [&] { return img.Blit(&src, 0, 0); }},
        {"BlitMasked", [&] { return img.BlitMasked(&src, &src, 0, 0, true); }},
        {"Scale", [&] { return img.Scale(2.0f, false); }},
    };
    for (auto& [name, op] : ops) EXPECT_FALSE(op()) << name;
    // GetRed cannot report failure; it returns 0, which looks the same as a black pixel.
    EXPECT_EQ(img.GetRed(0, 0), 0);
}

TEST(GImageDraw, RectanglesClipRightAndBottomOnly) {
    GImage img;
    ASSERT_TRUE(img.Create(4, 3));
    img.Fill(0);
    // The right and bottom edges are exclusive and are cut to the picture, here to 4 and 3, so
    // columns 2 to 3 and rows 1 to 2 are filled.
    EXPECT_TRUE(img.FillRect(PackColor(1, 2, 3, 0), 2, 1, 100, 100));
    EXPECT_EQ(At(img, 3, 2), (Rgb{1, 2, 3}));
    EXPECT_EQ(At(img, 2, 1), (Rgb{1, 2, 3}));
    EXPECT_EQ(At(img, 1, 1), (Rgb{0, 0, 0}));
    EXPECT_EQ(At(img, 2, 0), (Rgb{0, 0, 0}));
    // x0 >= x1 and a rectangle starting outside are empty.
    EXPECT_TRUE(img.FillRect(PackColor(9, 9, 9, 0), 3, 0, 3, 3));
    EXPECT_TRUE(img.FillRect(PackColor(9, 9, 9, 0), 10, 0, 20, 3));
    EXPECT_EQ(At(img, 3, 0), (Rgb{0, 0, 0}));
}

TEST(GImageDraw, ChannelArithmeticSaturates) {
    struct Case {
        const char* name;
        Rgb before;
        std::function<void(GImage&)> op;
        Rgb after;
    };
    // Add gives value + colour * factor: 10 + 200 * 0.5 = 110. Tint gives value * colour / 255 *
    // factor: 200 * 51 / 255 = 40. Multiply scales by the factor alone. Fractions are cut, not
    // rounded, so 255 * 0.5 gives 127 and 3 * 0.5 gives 1. Results are held to 0 to 255 instead of
    // wrapping, which would turn bright pixels dark.
    const std::vector<Case> cases = {
        {"add small colour",
         {250, 0, 0},
         [](GImage& i) { i.AddRect(0, 0, 1, 1, PackColor(10, 20, 30, 0), 1.0f); },
         {255, 20, 30}},
        {"add with factor",
         {10, 10, 10},
         [](GImage& i) { i.AddRect(0, 0, 1, 1, PackColor(100, 0, 200, 0), 0.5f); },
         {60, 10, 110}},
        {"add huge factor",
         {1, 2, 3},
         [](GImage& i) { i.AddRect(0, 0, 1, 1, PackColor(1, 1, 0, 0), 1000.0f); },
         {255, 255, 3}},
        {"tint white half", {255, 100, 3}, [](GImage& i) { i.TintRect(0, 0, 1, 1, 0xFFFFFF, 0.5f); }, {127, 50, 1}},
        {"tint by channel",
         {200, 200, 200},
         [](GImage& i) { i.TintRect(0, 0, 1, 1, PackColor(255, 0, 51, 0), 1.0f); },
         {200, 0, 40}},
        {"tint bright stays bright",
         {200, 250, 10},
         [](GImage& i) { i.TintRect(0, 0, 1, 1, 0xFFFFFF, 2.0f); },
         {255, 255, 20}},
        {"multiply half", {255, 3, 100}, [](GImage& i) { i.MultiplyRect(0, 0, 1, 1, 0.5f); }, {127, 1, 50}},
        {"multiply bright stays bright",
         {200, 128, 127},
         [](GImage& i) { i.MultiplyRect(0, 0, 1, 1, 2.0f); },
         {255, 255, 254}},
        {"multiply negative is black", {200, 1, 2}, [](GImage& i) { i.MultiplyRect(0, 0, 1, 1, -1.0f); }, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        GImage img;
        // The second pixel lies outside the rectangle used by the operations and must keep its
        // colour.
        ASSERT_TRUE(img.Create(2, 1));
        img.Fill(PackColor(c.before.r, c.before.g, c.before.b, 0));
        c.op(img);
        EXPECT_EQ(At(img, 0, 0), c.after) << c.name;
        EXPECT_EQ(At(img, 1, 0), c.before) << c.name << ": outside the rectangle";
    }
}

TEST(GImageDraw, PixelsColoursAndKey) {
    // A channel above 255 is held at 255; keeping just its low byte would give 44.
    EXPECT_EQ(PackColor(300, 0, 0, 0), 0x00FF0000u);
    // The fourth argument fills the top byte, followed by red, green and blue.
    EXPECT_EQ(PackColor(1, 2, 3, 255), 0xFF010203u);
    GImage img;
    ASSERT_TRUE(img.Create(2, 2));
    EXPECT_TRUE(img.SetPixel(1, 1, PackColor(10, 20, 30, 0)));
    EXPECT_FALSE(img.SetPixel(2, 0, 0));
    EXPECT_FALSE(img.SetPixel(0, 2, 0));
    EXPECT_EQ(At(img, 1, 1), (Rgb{10, 20, 30}));
    EXPECT_EQ(img.GetRed(5, 5), 0);
    // FillRaw takes the channels in the opposite order to PackColor, with red in the lowest byte:
    // 0x030201 is red 1, green 2, blue 3.
    EXPECT_TRUE(img.FillRaw(0x030201));
    EXPECT_EQ(At(img, 0, 0), (Rgb{1, 2, 3}));
    EXPECT_TRUE(img.SwapRedBlue());
    EXPECT_EQ(At(img, 0, 0), (Rgb{3, 2, 1}));
    img.SetPixel(0, 1, PackColor(7, 7, 7, 0));
    // The first three values are the colour to find and the last three the replacement. The match
    // is exact, so the pixel set to 7, 7, 7 stays.
    EXPECT_TRUE(img.ReplaceColor(3, 2, 1, 9, 8, 7));
    EXPECT_EQ(At(img, 1, 0), (Rgb{9, 8, 7}));
    EXPECT_EQ(At(img, 0, 1), (Rgb{7, 7, 7}));
    // The key is held to the channel range like other colours, so 300 is stored as 0xFF.
    EXPECT_TRUE(img.SetColorKey(300, 1, 2));
    EXPECT_TRUE(img.colorKeySet);
    EXPECT_EQ(img.colorKey, 0x00FF0102u);
}

TEST(GImageDraw, Lines) {
    struct Case {
        const char* name;
        uint32_t x0, y0, x1, y1;
        std::vector<std::pair<uint32_t, uint32_t>> lit;
    };
    // Both end points belong to the line, which is why equal points light one pixel. A line that
    // is neither horizontal nor vertical, or that lies outside, draws nothing and still returns
    // true.
    const std::vector<Case> cases = {
        {"horizontal clipped", 0, 0, 10, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}},
        {"vertical clipped", 1, 1, 1, 9, {{1, 1}, {1, 2}}},
        {"single point", 2, 2, 2, 2, {{2, 2}}},
        {"diagonal draws nothing", 0, 0, 3, 3, {}},
        {"row outside", 0, 7, 3, 7, {}},
        {"column outside", 9, 0, 9, 2, {}},
    };
    for (const auto& c : cases) {
        GImage img;
        ASSERT_TRUE(img.Create(5, 3));
        img.Fill(0);
        EXPECT_TRUE(img.DrawLine(0xFFFFFF, c.x0, c.y0, c.x1, c.y1)) << c.name;
        // The count and the check of each listed pixel work together: the listed pixels are lit,
        // and no others are.
        int count = 0;
        for (uint32_t y = 0; y < 3; y++)
            for (uint32_t x = 0; x < 5; x++) count += img.GetRed(x, y) == 255;
        EXPECT_EQ(count, static_cast<int>(c.lit.size())) << c.name;
        for (auto [x, y] : c.lit) EXPECT_EQ(img.GetRed(x, y), 255) << c.name << " at " << x << "," << y;
    }
}

TEST(GImageTransform, MirrorAndRotate) {
    GImage img;
    MakeGradient(img, 3, 2);
    EXPECT_TRUE(img.MirrorHorizontal());
    // Column x moves to 2 - x, so (0, 1) now holds what was at (2, 1), with blue 2 * 16 + 1 = 33.
    EXPECT_EQ(At(img, 0, 1), (Rgb{2, 1, 33}));
    EXPECT_EQ(At(img, 2, 0), (Rgb{0, 0, 0}));
    EXPECT_FALSE(img.MirrorVertical());
    EXPECT_EQ(At(img, 0, 1), (Rgb{2, 1, 33}));
    EXPECT_FALSE(img.Rotate90());  // not square

    GImage sq;
    MakeGradient(sq, 2, 2);
    EXPECT_TRUE(sq.Rotate90());
    // Source (x, y) goes to (width - 1 - y, x): a quarter turn clockwise.
    EXPECT_EQ(At(sq, 1, 0), (Rgb{0, 0, 0}));
    // By the rule above, source (1, 0) goes to (2 - 1 - 0, 1) = (1, 1) and brings its blue of 16
    // along.
    EXPECT_EQ(At(sq, 1, 1), (Rgb{1, 0, 16}));
    EXPECT_EQ(At(sq, 0, 0), (Rgb{0, 1, 1}));
    EXPECT_EQ(At(sq, 0, 1), (Rgb{1, 1, 17}));
}

TEST(GImageTransform, CopyAndCrop) {
    GImage src;
    MakeGradient(src, 4, 4);
    // The key is set on the source to show that the copy takes the pixels but not the key; whoever
    // needs it must set it again on the copy.
    src.SetColorKey(1, 2, 3);
    GImage copy(&src);
    ASSERT_TRUE(copy.IsValid());
    EXPECT_EQ(At(copy, 3, 2), At(src, 3, 2));
    EXPECT_FALSE(copy.colorKeySet);

    // The part beyond the source stays white.
    GImage crop(&src, 2, 2, 5, 5);
    ASSERT_TRUE(crop.IsValid());
    // The second corner is exclusive, so each side is 5 - 2 = 3. The source has just columns and
    // rows 2 and 3 to give, which leaves the crop's last column and last row uncovered.
    EXPECT_EQ(crop.width, 3u);
    EXPECT_EQ(crop.height, 3u);
    EXPECT_EQ(At(crop, 0, 0), At(src, 2, 2));
    EXPECT_EQ(At(crop, 1, 1), At(src, 3, 3));
    EXPECT_EQ(At(crop, 2, 0), (Rgb{255, 255, 255}));
    EXPECT_EQ(At(crop, 0, 2), (Rgb{255, 255, 255}));

    // Reversed corners give the same size but start at (5, 5): all outside.
    GImage outside(&src, 5, 5, 2, 2);
    ASSERT_TRUE(outside.IsValid());
    EXPECT_EQ(outside.width, 3u);
    EXPECT_EQ(At(outside, 0, 0), (Rgb{255, 255, 255}));
}

TEST(GImageTransform, Scale) {
    GImage img;
    MakeGradient(img, 3, 3);
    // The new side is cut to a whole number: 3 * 0.5 = 1.5 gives 1, and the one pixel left comes
    // from the top left corner.
    EXPECT_TRUE(img.Scale(0.5f, false));
    EXPECT_EQ(img.width, 1u);
    EXPECT_EQ(img.height, 1u);
    EXPECT_EQ(At(img, 0, 0), (Rgb{0, 0, 0}));

    GImage one;
    ASSERT_TRUE(one.Create(1, 1));
    one.SetPixel(0, 0, PackColor(5, 6, 7, 0));
    EXPECT_TRUE(one.Scale(2.0f, false));
    ASSERT_EQ(one.width, 2u);
    for (uint32_t y = 0; y < 2; y++)
        for (uint32_t x = 0; x < 2; x++) EXPECT_EQ(At(one, x, y), (Rgb{5, 6, 7}));

    // Factors 1 and 0 both count as success without changing the size, while a negative factor is
    // refused.
    EXPECT_TRUE(one.Scale(1.0f, false));
    EXPECT_TRUE(one.Scale(0.0f, false));
    EXPECT_FALSE(one.Scale(-2.0f, false));
    // With the second argument true the call is refused, even for a factor that worked above.
    EXPECT_FALSE(one.Scale(2.0f, true));
    EXPECT_FALSE(one.Scale(0.1f, false));  // would be 0 x 0
    // A refused Scale keeps the picture, unlike a refused Create, which discards it.
    EXPECT_EQ(one.width, 2u);
}

TEST(GImageBlit, CopiesOnlyWhatFallsInside) {
    GImage dst;
    ASSERT_TRUE(dst.Create(4, 4));
    dst.Fill(0);
    GImage src;
    ASSERT_TRUE(src.Create(4, 4));
    src.Fill(PackColor(9, 9, 9, 0));
    // At (2, 2) only the top left 2 by 2 pixels of the source fit.
    EXPECT_TRUE(dst.Blit(&src, 2, 2));
    for (uint32_t y = 0; y < 4; y++)
        for (uint32_t x = 0; x < 4; x++) EXPECT_EQ(dst.GetRed(x, y), (x >= 2 && y >= 2) ? 9 : 0) << x << "," << y;
    EXPECT_TRUE(dst.Blit(&src, 4, 0));  // fully outside: nothing, no fault
    EXPECT_FALSE(dst.Blit(nullptr, 0, 0));
    GImage empty;
    EXPECT_FALSE(dst.Blit(&empty, 0, 0));
}

TEST(GImageBlit, MaskedArithmetic) {
    GImage src;
    ASSERT_TRUE(src.Create(1, 1));
    src.SetPixel(0, 0, PackColor(200, 100, 0, 0));
    GImage mask;
    ASSERT_TRUE(mask.Create(1, 1));
    mask.SetPixel(0, 0, PackColor(255, 51, 0, 0));

    GImage dst;
    ASSERT_TRUE(dst.Create(1, 1));
    dst.Fill(PackColor(50, 50, 50, 0));
    // With true as the last argument the old destination shows through where the mask is dark. For
    // green, 51 / 255 is 0.2, so 50 * 0.8 + 100 * 0.2 = 60.
    EXPECT_TRUE(dst.BlitMasked(&src, &mask, 0, 0, true));
    // d (1 - m/255) + s m/255: red all source, green a fifth, blue all destination.
    EXPECT_EQ(At(dst, 0, 0), (Rgb{200, 60, 50}));

    // The blit above changed the destination, so it is reset to make the two results comparable.
    dst.Fill(PackColor(50, 50, 50, 0));
    EXPECT_TRUE(dst.BlitMasked(&src, &mask, 0, 0, false));
    // With false the destination plays no part and the result is s m/255: green is 100 * 0.2 = 20,
    // and blue is 0 instead of the old 50.
    EXPECT_EQ(At(dst, 0, 0), (Rgb{200, 20, 0}));

    // No mask: a plain blit.
    dst.Fill(0);
    EXPECT_TRUE(dst.BlitMasked(&src, nullptr, 0, 0, true));
    EXPECT_EQ(At(dst, 0, 0), (Rgb{200, 100, 0}));
}

TEST(GImageBlit, MaskOfAnotherSizeIsRefused) {
    GImage src;
    ASSERT_TRUE(src.Create(4, 4));
    GImage smallMask;
    ASSERT_TRUE(smallMask.Create(2, 2));
    GImage noPixels;
    GImage dst;
    ASSERT_TRUE(dst.Create(4, 4));
    dst.Fill(0);
    // The mask must match the source in size, because source pixels are paired with mask pixels
    // and a 2 by 2 mask has none for most of a 4 by 4 source.
    EXPECT_FALSE(dst.BlitMasked(&src, &smallMask, 0, 0, true));
    EXPECT_FALSE(dst.BlitMaskedFlip(&src, &smallMask, true, false, 0, 0, false));
    // A mask that exists but was never created is refused, whereas a null mask means a plain blit.
    EXPECT_FALSE(dst.BlitMasked(&src, &noPixels, 0, 0, false));
    // The refusal comes before any drawing, so the destination is still black.
    EXPECT_EQ(dst.GetRed(3, 3), 0);
}

TEST(GImageBlit, FlipTakesRowsBottomUp) {
    GImage src;
    MakeGradient(src, 2, 3);
    GImage mask;
    ASSERT_TRUE(mask.Create(2, 3));  // white: full source
    GImage dst;
    ASSERT_TRUE(dst.Create(2, 3));
    // The first flag reverses the rows and leaves the columns alone: row 0 of the target comes
    // from row 2 of the source.
    EXPECT_TRUE(dst.BlitMaskedFlip(&src, &mask, true, false, 0, 0, false));
    EXPECT_EQ(At(dst, 1, 0), At(src, 1, 2));
    EXPECT_EQ(At(dst, 0, 2), At(src, 0, 0));
    EXPECT_TRUE(dst.BlitMaskedFlip(&src, &mask, false, false, 0, 0, false));
    EXPECT_EQ(At(dst, 1, 0), At(src, 1, 0));
}

TEST(GImageSave, FormatDispatch) {
    GImage img;
    ASSERT_TRUE(img.Create(2, 3));
    img.SetPixel(0, 0, PackColor(1, 2, 3, 0));

    ZFile raw;
    EXPECT_TRUE(img.Save(&raw, 1));
    auto bytes = media::Contents(raw);
    // Format 1 is the width and height in four bytes each, then three bytes per pixel without row
    // padding: 8 + 18 = 26.
    ASSERT_EQ(bytes.size(), 8u + 3 * 2 * 3);
    EXPECT_EQ(media::GetLE(&bytes[0], 4), 2u);
    EXPECT_EQ(media::GetLE(&bytes[4], 4), 3u);
    // Pixels start at the top left in the order red, green, blue, the reverse of the channel order
    // in a BMP file.
    EXPECT_EQ(bytes[8], 1);
    EXPECT_EQ(bytes[9], 2);
    EXPECT_EQ(bytes[10], 3);
    // Save leaves the stream at its start, ready for reading.
    EXPECT_EQ(raw.Tell(), 0u);

    // These formats cannot be written, even from a valid picture.
    for (int format : {3, 4, 5, 6}) {
        ZFile f;
        EXPECT_FALSE(img.Save(&f, format)) << format;
    }
    GImage invalid;
    ZFile f;
    EXPECT_FALSE(invalid.Save(&f, 2));
    EXPECT_FALSE(img.Save(nullptr, 2));
}

TEST(GImageLoad, DetectionAndFailures) {
    GImage img;
    ZFile tiny;
    // The data begins like a BMP, but three bytes are too few for detection.
    media::Fill(tiny, {'B', 'M', 0});
    EXPECT_FALSE(img.DetectFormat(&tiny, 2));
    EXPECT_FALSE(img.Load(&tiny, 0));

    ZFile empty;
    EXPECT_FALSE(img.Load(&empty, 0));
    EXPECT_FALSE(img.Load(nullptr, 2));

    ZFile other;
    media::Fill(other, {'G', 'I', 'F', '8', '9', 'a'});
    // A valid picture is needed here, or the check after the failed load would prove nothing.
    ASSERT_TRUE(img.Create(1, 1));
    EXPECT_FALSE(img.Load(&other, 0));
    EXPECT_FALSE(img.IsValid()) << "a failed load leaves the picture not valid";
    EXPECT_FALSE(img.Load(&other, 9));
}

TEST(GImageLoad, FromFileByPath) {
    qdltest::TempDir dir;
    media::Bmp bmp;
    bmp.width = 1;
    bmp.height = 1;
    // The row is stored as blue, green, red and one padding byte, so it reads back as red 10,
    // green 20, blue 30.
    bmp.rows = {30, 20, 10, 0};
    dir.Write("pic.bmp", bmp.Build());
    GImage loaded("pic.bmp", 0);
    ASSERT_TRUE(loaded.IsValid());
    EXPECT_EQ(At(loaded, 0, 0), (Rgb{10, 20, 30}));

    // The constructor must run inside the capture while the picture outlives it, hence the
    // pointer.
    std::unique_ptr<GImage> missing;
    auto cap = qdltest::Capture([&] { missing = std::make_unique<GImage>("nothere.bmp", 0); });
    EXPECT_FALSE(missing->IsValid());
    EXPECT_NE(cap.err.find("Can't open file nothere.bmp"), std::string::npos) << cap.err;
    // A file that can't be opened is reported once, without a second message about failed loading.
    EXPECT_EQ(cap.out.find("Failed loading"), std::string::npos);
}
