// PNG chunk walk: the listed chunks, the refusals, and that no picture is
// left behind a false result.
#include "core/gformat_png.h"

#include <gtest/gtest.h>

#include <string>

#include "core/gimage.h"
#include "core/zfile.h"
#include "support/core/media_fixtures.h"
#include "support/test_support.h"

using media::Bytes;

namespace {

// The return value is the captured output, so the result of Load comes back through the reference.
qdltest::Captured LoadPng(GImage& img, const Bytes& bytes, int format, bool& result) {
    ZFile f;
    media::Fill(f, bytes);
    return qdltest::Capture([&] { result = img.Load(&f, format); });
}

Bytes SamplePng() {
    Bytes b = media::PngSignature();
    media::AddPngChunk(b, "IHDR", media::PngHeaderData(4, 3));
    media::AddPngChunk(b, "tEXt", Bytes(7, 'a'));
    // The data is 21 zero bytes rather than a compressed picture, since the expected listing
    // depends on chunk names and sizes alone.
    media::AddPngChunk(b, "IDAT", Bytes(21, 0));
    media::AddPngChunk(b, "IEND", {});
    return b;
}

}  // namespace

TEST(PngLoad, ListsTheChunksAfterTheFirstAndFails) {
    // Format 0 leaves the choice to detection and 6 asks for PNG directly; both must give the same
    // listing.
    for (int format : {0, 6}) {
        GImage img;
        // Starting from a valid picture shows that the failed load discards it.
        ASSERT_TRUE(img.Create(2, 2));
        bool ok = true;
        auto cap = LoadPng(img, SamplePng(), format, ok);
        EXPECT_FALSE(ok);
        EXPECT_FALSE(img.IsValid()) << "no picture behind a false result";
        // IHDR comes first and is not listed. The sizes count the chunk data alone, without name
        // or checksum.
        EXPECT_EQ(cap.out,
                  "CHUNK : tEXt\t\tsize = 7\n"
                  "CHUNK : IDAT\t\tsize = 21\n"
                  "CHUNK : IEND\t\tsize = 0\n")
            << "format " << format;
        EXPECT_EQ(cap.err, "");
    }
}

TEST(PngLoad, TruncatedAndBrokenFilesStopTheWalk) {
    struct Case {
        const char* name;
        Bytes bytes;
        std::string out;
    };
    Bytes cutData = media::PngSignature();
    media::AddPngChunk(cutData, "IHDR", media::PngHeaderData(1, 1));
    media::AddPngChunk(cutData, "gAMA", Bytes(4, 1));
    // The chunk claims 1000 bytes but three follow, so gAMA is listed and IDAT is not.
    media::PutBE(cutData, 1000, 4);  // a chunk claiming more than is left
    cutData.insert(cutData.end(), {'I', 'D', 'A', 'T', 1, 2, 3});

    Bytes hugeLength = media::PngSignature();
    media::AddPngChunk(hugeLength, "IHDR", media::PngHeaderData(1, 1));
    // This chunk's data starts at offset 41: 8 for the signature, 25 for IHDR and 8 for length and
    // name. A 32-bit sum of 41 and 0xFFFFFFF0 would wrap to 25, which lies inside the file, so the
    // length must not pass as valid.
    media::PutBE(hugeLength, 0xFFFFFFF0u, 4);
    media::PutText(hugeLength, "IDAT");

    Bytes cutHeader = media::PngSignature();
    media::AddPngChunk(cutHeader, "IHDR", media::PngHeaderData(1, 1));
    // Three bytes are not even a whole length field.
    cutHeader.insert(cutHeader.end(), {0, 0, 0});

    Bytes badFirst = media::PngSignature();
    media::PutBE(badFirst, 50, 4);
    media::PutText(badFirst, "IHDR");

    Bytes wrongSig = SamplePng();
    // Changing the last signature byte is enough for refusal, even though the format is given
    // explicitly.
    wrongSig[7] = 0;

    const std::vector<Case> cases = {
        {"data cut short", cutData, "CHUNK : gAMA\t\tsize = 4\n"},
        {"huge length", hugeLength, ""},
        {"header cut short", cutHeader, ""},
        {"first chunk cut short", badFirst, ""},
        {"wrong signature", wrongSig, ""},
        {"signature only", media::PngSignature(), ""},
    };
    for (const auto& c : cases) {
        GImage img;
        bool ok = true;
        auto cap = LoadPng(img, c.bytes, 6, ok);
        EXPECT_FALSE(ok) << c.name;
        EXPECT_FALSE(img.IsValid()) << c.name;
        EXPECT_EQ(cap.out, c.out) << c.name;
    }
}

TEST(PngSave, IsRefused) {
    GImage img;
    ASSERT_TRUE(img.Create(1, 1));
    ZFile f;
    EXPECT_FALSE(img.Save(&f, 6));
    EXPECT_FALSE(GFormatPNG::Load(nullptr, &img));
}
