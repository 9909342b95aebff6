// Texture loads and uploads, checked on the recording GL back end.
#include "engine/render/textures.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/gimage.h"
#include "core/log.h"
#include "support/render/gl_recorder.h"
#include "support/render/texture_fixtures.h"
#include "support/test_support.h"

namespace {

using qdltest::Rgb;
using texfix::kKey;
using texfix::Rows;

// Loads small generated pictures through the texture code and compares what reaches GL, the size
// tables and the log with values worked out separately. The loader tests write a BMP into a
// temporary folder, load it by its bare name as image or mask, and read the upload back from the
// recorder. The size tables are global, so the size test clears them before it reads them. Log
// tests run in a forked child, since the log file opens once per process. The last tests cover the
// generated cube map, its text dump and a few small maths helpers.
struct UploadCase {
    // Also becomes the test's name suffix, so it has to be unique and made of letters and digits.
    const char* name;
    Rows rows;
};

// Prints the case name in failure messages in place of the raw bytes.
void PrintTo(const UploadCase& c, std::ostream* os) { *os << c.name; }

// Red, green and blue each have three different channel values, so a swapped channel order changes
// the texels.
const Rgb R{200, 10, 20}, G{5, 180, 30}, B{1, 2, 250}, W{255, 255, 255};
// One step away from the key in blue; it shows that the key is matched exactly, without a
// tolerance.
const Rgb NotKey{255, 0, 254};

class TextureUpload : public ::testing::TestWithParam<UploadCase> {
protected:
    // The files are written here and opened by bare name, so the folder has to exist before the
    // first load.
    qdltest::TempDir dir_;
    GLRecorder gl_;
    // GL calls reach the recorder only after this.
    void SetUp() override { gl_.Install(); }
};

// Loads the picture as image into id 40 and as mask into 41 and compares
// what GL received with the pixels the file holds.
TEST_P(TextureUpload, ImageAndMaskHoldTheKeyedPixels) {
    const UploadCase& c = GetParam();
    texfix::WriteBmp(dir_, "p.bmp", c.rows);
    ASSERT_TRUE(LoadTextureFile("p.bmp", 40, false));
    // The same file goes to a second id, so image and mask are compared against one set of pixels.
    ASSERT_TRUE(LoadTextureFile("p.bmp", 41, true));
    const int w = static_cast<int>(c.rows[0].size()), h = static_cast<int>(c.rows.size());

    const GLRecordedTexture* image = gl_.Texture(40);
    ASSERT_NE(image, nullptr);
    // In GL's older form, 3 as the internal format is a count of components, here RGB.
    EXPECT_EQ(image->internalFormat, 3);
    EXPECT_EQ(image->format, static_cast<GLenum>(GL_RGB));
    EXPECT_EQ(image->type, static_cast<GLenum>(GL_UNSIGNED_BYTE));
    EXPECT_EQ(image->width, w);
    EXPECT_EQ(image->height, h);
    EXPECT_EQ(image->texels, texfix::ImageTexels(c.rows));

    const GLRecordedTexture* mask = gl_.Texture(41);
    ASSERT_NE(mask, nullptr);
    // A mask has one brightness value per texel, so its data is a third the size of the image's.
    EXPECT_EQ(mask->internalFormat, GL_LUMINANCE);
    EXPECT_EQ(mask->format, static_cast<GLenum>(GL_LUMINANCE));
    EXPECT_EQ(mask->texels, texfix::MaskTexels(c.rows));

    for (GLuint id : {40u, 41u}) {
        EXPECT_EQ(gl_.TexParameter(id, GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
        EXPECT_EQ(gl_.TexParameter(id, GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER), GL_LINEAR);
        // The recorder answers -1 for a parameter that was not set.
        EXPECT_EQ(gl_.TexParameter(id, GL_TEXTURE_2D, GL_TEXTURE_WRAP_S), -1) << "wrap stays GL's default";
    }
    // Rows are handed over without padding. Under GL's default of 4, a row of three RGB pixels, 9
    // bytes, would be read as 12 and the picture would slant.
    EXPECT_EQ(gl_.PixelStore(GL_UNPACK_ALIGNMENT), 1);
    EXPECT_EQ(gl_.CountOf("glGenTextures"), 0u) << "ids are bound, never generated";
}

// Each case aims at one way the keying or the row layout can go wrong; the lambda at the end
// supplies the test names.
INSTANTIATE_TEST_SUITE_P(Cases, TextureUpload,
                         ::testing::Values(
                             // An all-black mask (fully opaque) and the picture unchanged.
                             UploadCase{"NoMagenta", {{R, G, B}, {W, R, G}}},
                             // (255, 0, 254) stays in the image and is 0 in the mask.
                             UploadCase{"NearlyTheKey", {{NotKey, kKey}, {kKey, NotKey}}},
                             UploadCase{"AllKey", {{kKey, kKey, kKey, kKey, kKey}}},
                             // Rows of 3 x 3 = 9 and 5 x 3 = 15 bytes: not a multiple of four.
                             UploadCase{"OddRowsKeepTheirPixels", {{R, G, B}, {G, B, R}, {B, R, kKey}}},
                             UploadCase{"FiveWide", {{R, G, B, W, kKey}, {kKey, W, B, G, R}}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SizeCase {
    // `stored` is the width expected in the table: width x 1.3 with the fraction cut off. Heights
    // are stored unchanged.
    int width, height, stored;
};

// Loads several widths into consecutive ids, then reuses the last file to check masks, replacement
// and the recorded maximum.
TEST(TextureSizes, WidthTimesTheDouble13Truncated) {
    qdltest::TempDir dir;
    GLRecorder gl;
    gl.Install();
    // 90 x 1.3 is 117 in double precision; with a float 1.3 it would be 116.
    TextureWidths.Clear();
    TextureHeights.Clear();
    // 3 x 1.3 = 3.9 is stored as 3 and 1 x 1.3 as 1, which shows truncation and not rounding.
    const SizeCase cases[] = {{100, 40, 130}, {3, 1, 3}, {90, 2, 117}, {1, 7, 1}, {10, 10, 13}};
    int id = 100;
    for (const SizeCase& c : cases) {
        texfix::WriteBmp(dir, "s.bmp", c.width, c.height, [](int, int) { return Rgb{9, 9, 9}; });
        ASSERT_TRUE(LoadTextureFile("s.bmp", id, false));
        EXPECT_EQ(TextureWidths[id], c.stored) << c.width;
        EXPECT_EQ(TextureHeights[id], c.height) << c.width;
        // After the loop id is 105, one past the last loaded, which the checks on unloaded ids
        // rely on.
        ++id;
    }
    EXPECT_EQ(TextureWidths[id], 0) << "an id not loaded since the clear reads 0";
    EXPECT_EQ(TextureHeights[id], 0);
    // A mask upload writes the same entries.
    ASSERT_TRUE(LoadTextureFile("s.bmp", 200, true));
    // s.bmp now holds the last case, 10 x 10, so the width is 13.
    EXPECT_EQ(TextureWidths[200], 13);
    // The largest entry written since the clear, kept when a smaller one
    // replaces it.
    EXPECT_EQ(TextureWidths.Largest(), 130);
    EXPECT_EQ(TextureHeights.Largest(), 40);
    // Id 100 held the maximum of 130. Overwriting it with 13 leaves Largest() alone, because the
    // maximum is not worked out again from the entries.
    ASSERT_TRUE(LoadTextureFile("s.bmp", 100, false));
    EXPECT_EQ(TextureWidths[100], 13);
    EXPECT_EQ(TextureWidths.Largest(), 130);
    TextureWidths.Clear();
    EXPECT_EQ(TextureWidths.Largest(), 0);
}

// Uses a table of its own, so the global sizes play no part.
TEST(TextureSizes, TheLargestIsTheLargestMagnitude) {
    TextureSizeTable table;
    table.Set(3, 40);
    table.Set(4, -90);
    // The first id past the end. If it were written or counted, the maximum would be 5000 and not
    // 90.
    table.Set(kTextureIdCount, 5000);  // outside the ids: not written
    EXPECT_EQ(table.Largest(), 90);
    // The magnitude of INT_MIN does not fit in an int, so the result stops at INT_MAX.
    table.Set(5, INT_MIN);
    EXPECT_EQ(table.Largest(), INT_MAX);
    table.Clear();
    EXPECT_EQ(table.Largest(), 0);
}

// Only the upper end is limited: 8192 and 20000 become 8191, while -5 passes through, so callers
// still have to deal with negative ids.
TEST(TextureIds, ClampTextureId) {
    const int cases[][2] = {{8191, 8191}, {8192, 8191}, {20000, 8191}, {-5, -5}, {0, 0}, {640, 640}};
    for (const auto& c : cases) EXPECT_EQ(ClampTextureId(c[0]), c[1]) << c[0];
}

// Tries ids just past and far past both ends through the file loader and through the direct
// upload.
TEST(TextureIds, IdsOutsideTheTablesAreRefused) {
    qdltest::TempDir dir;
    GLRecorder gl;
    gl.Install();
    texfix::WriteBmp(dir, "p.bmp", 4, 4, [](int, int) { return Rgb{1, 2, 3}; });
    for (int id : {8192, -1, 20000, -8193}) {
        EXPECT_FALSE(LoadTextureFile("p.bmp", id, false)) << id;
        EXPECT_FALSE(LoadTextureFile("p.bmp", id, true)) << id;
        // Reading a table outside its range gives 0 and does not touch memory beyond it.
        EXPECT_EQ(TextureWidths[id], 0) << id;
        EXPECT_EQ(TextureHeights[id], 0) << id;
        GImage picture;
        picture.Create(4, 4);
        // Goes around the file loader, so the upload has to refuse the id by itself.
        UploadTextureImage(&picture, id, false);
    }
    // Checked after all the bad ids: the refusal comes before the bind, so no texture is
    // disturbed.
    EXPECT_EQ(gl.CountOf("glTexImage2D"), 0u);
    EXPECT_EQ(gl.CountOf("glBindTexture"), 0u);
    // The last id of the space works.
    EXPECT_TRUE(LoadTextureFile("p.bmp", 8191, false));
    EXPECT_EQ(TextureHeights[8191], 4);
}

// Covers a picture that was never created and a null pointer; both must return before GL is
// called.
TEST(TextureIds, AnInvalidPictureUploadsNothing) {
    GLRecorder gl;
    gl.Install();
    GImage empty;
    UploadTextureImage(&empty, 5, false);
    UploadTextureImage(nullptr, 5, true);
    EXPECT_EQ(gl.CountOf("glTexImage2D"), 0u);
}

// The log file opens once per process: each look at it runs in a child of
// its own, in the test's folder.
int RunInChild(const std::function<void()>& fn) {
    // The child inherits a copy of the stdio buffers. Text still waiting there would be written
    // into child.out and spoil the exact comparison.
    std::fflush(stdout);
    std::fflush(stderr);
    pid_t pid = fork();
    if (pid == 0) {
        int out = open("child.out", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Both console streams go to the file, so stray output on either one shows up in the test.
        dup2(out, 1);
        dup2(out, 2);
        fn();
        // _exit does not flush stdio, so pending output has to be written before it.
        LogFlushAll();
        // Leaves without running exit handlers or going back into the test runner. The code is 0
        // whenever fn returns, so results have to travel through the files.
        _exit(0);
    }
    int status = -1;
    waitpid(pid, &status, 0);
    // A child killed by a signal gives -1, so a crash is not mistaken for an exit code.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Makes one good load and three that fail for different reasons, then compares the whole log and
// the whole console output.
TEST(TextureLog, EachLoadWritesOneLineToTheLogFileOnly) {
    qdltest::TempDir dir;
    texfix::WriteBmp(dir, "good.bmp", 2, 2, [](int, int) { return Rgb{1, 2, 3}; });
    // A file that exists but cannot be decoded, as opposed to one that is missing.
    dir.Write("text.bmp", "this is not a picture\n");
    ASSERT_EQ(RunInChild([] {
                  GLRecorder gl;
                  gl.Install();
                  LogToFile(true);
                  bool a = LoadTextureFile("good.bmp", 7, true);
                  bool b = LoadTextureFile("missing.bmp", 8, false);
                  bool c = LoadTextureFile("text.bmp", 9, false);
                  bool d = LoadTextureFile("good.bmp", 8192, false);
                  // Only the first load succeeds, which gives "1000" in child.out.
                  std::printf("%d%d%d%d", a, b, c, d);
              }),
              0);
    EXPECT_EQ(dir.Read("child.out"), "1000") << "nothing else on the console";
    // The refused id is logged as it was passed, 8192, and not clamped to 8191.
    EXPECT_EQ(dir.Read("logfile.txt"),
              "Loading good.bmp texture to id 7 (mask = 1)... done.\n"
              "Loading missing.bmp texture to id 8 (mask = 0)... failed.\n"
              "Loading text.bmp texture to id 9 (mask = 0)... failed.\n"
              "Loading good.bmp texture to id 8192 (mask = 0)... failed.\n");
}

// Lets two threads write to the log at once and then sorts the finished lines into whole loads,
// whole other lines and torn ones.
TEST(TextureLog, NoOtherThreadsLineLandsInsideALoadLine) {
    qdltest::TempDir dir;
    texfix::WriteBmp(dir, "good.bmp", 2, 2, [](int, int) { return Rgb{1, 2, 3}; });
    ASSERT_EQ(RunInChild([] {
                  GLRecorder gl;
                  gl.Install();
                  LogToFile(true);
                  std::thread other([] {
                      for (int i = 0; i < 3000; ++i) LogFileOnly("other line %d\n", i);
                  });
                  for (int i = 0; i < 300; ++i) LoadTextureFile("good.bmp", 7, false);
                  // Joined before the child leaves, so all 3000 lines have been handed to the log
                  // when it is flushed.
                  other.join();
              }),
              0);
    std::istringstream lines(dir.Read("logfile.txt"));
    int loads = 0, others = 0;
    for (std::string line; std::getline(lines, line);) {
        // The load line must match in full. A line of the other thread needs its prefix and must
        // not contain "Loading", which catches two lines run together.
        if (line == "Loading good.bmp texture to id 7 (mask = 0)... done.")
            ++loads;
        else if (line.rfind("other line ", 0) == 0 && line.find("Loading") == std::string::npos)
            ++others;
        else
            ADD_FAILURE() << "a torn line: " << line;
    }
    // Exact counts also catch lines that were lost, which the check for torn lines would miss.
    EXPECT_EQ(loads, 300);
    EXPECT_EQ(others, 3000);
}

// Hand-computed texels of a size-4 cube map, per face rows i, texels j.
const uint8_t kCube4[6][16][3] = {
    {{214, 61, 193},
     {227, 52, 152},
     {227, 52, 102},
     {214, 61, 61},
     {227, 102, 202},
     {247, 97, 157},
     {247, 97, 97},
     {227, 102, 52},
     {227, 152, 202},
     {247, 157, 157},
     {247, 157, 97},
     {227, 152, 52},
     {214, 193, 193},
     {227, 202, 152},
     {227, 202, 102},
     {214, 193, 61}},
    {{40, 61, 61},
     {27, 52, 102},
     {27, 52, 152},
     {40, 61, 193},
     {27, 102, 52},
     {7, 97, 97},
     {7, 97, 157},
     {27, 102, 202},
     {27, 152, 52},
     {7, 157, 97},
     {7, 157, 157},
     {27, 152, 202},
     {40, 193, 61},
     {27, 202, 102},
     {27, 202, 152},
     {40, 193, 193}},
    {{61, 40, 61},
     {102, 27, 52},
     {152, 27, 52},
     {193, 40, 61},
     {52, 27, 102},
     {97, 7, 97},
     {157, 7, 97},
     {202, 27, 102},
     {52, 27, 152},
     {97, 7, 157},
     {157, 7, 157},
     {202, 27, 152},
     {61, 40, 193},
     {102, 27, 202},
     {152, 27, 202},
     {193, 40, 193}},
    {{61, 214, 193},
     {102, 227, 202},
     {152, 227, 202},
     {193, 214, 193},
     {52, 227, 152},
     {97, 247, 157},
     {157, 247, 157},
     {202, 227, 152},
     {52, 227, 102},
     {97, 247, 97},
     {157, 247, 97},
     {202, 227, 102},
     {61, 214, 61},
     {102, 227, 52},
     {152, 227, 52},
     {193, 214, 61}},
    {{61, 61, 214},
     {102, 52, 227},
     {152, 52, 227},
     {193, 61, 214},
     {52, 102, 227},
     {97, 97, 247},
     {157, 97, 247},
     {202, 102, 227},
     {52, 152, 227},
     {97, 157, 247},
     {157, 157, 247},
     {202, 152, 227},
     {61, 193, 214},
     {102, 202, 227},
     {152, 202, 227},
     {193, 193, 214}},
    {{193, 61, 40},
     {152, 52, 27},
     {102, 52, 27},
     {61, 61, 40},
     {202, 102, 27},
     {157, 97, 7},
     {97, 97, 7},
     {52, 102, 27},
     {202, 152, 27},
     {157, 157, 7},
     {97, 157, 7},
     {52, 152, 27},
     {193, 193, 40},
     {152, 202, 27},
     {102, 202, 27},
     {61, 193, 40}},
};

// Builds a cube of size 4, compares its faces with the table above, then rebuilds the expected
// text dump from the first face.
TEST(NormalisationCubeMap, FacesAndTheTextDumpHoldTheHandComputedTexels) {
    qdltest::TempDir dir;
    GLRecorder gl;
    gl.Install();
    GLuint id = 0;
    ASSERT_TRUE(BuildNormalisationCubeMap(4, &id));
    EXPECT_NE(id, 0u);
    // This texture gets its id from GL, unlike the loader, which binds ids chosen by the caller.
    // One id serves all six faces.
    EXPECT_EQ(gl.CountOf("glGenTextures"), 1u);
    // In the same order as the faces in kCube4, so index f fits both.
    const GLenum faces[6] = {GL_TEXTURE_CUBE_MAP_POSITIVE_X, GL_TEXTURE_CUBE_MAP_NEGATIVE_X,
                             GL_TEXTURE_CUBE_MAP_POSITIVE_Y, GL_TEXTURE_CUBE_MAP_NEGATIVE_Y,
                             GL_TEXTURE_CUBE_MAP_POSITIVE_Z, GL_TEXTURE_CUBE_MAP_NEGATIVE_Z};
    for (int f = 0; f < 6; ++f) {
        const GLRecordedTexture* t = gl.Texture(id, faces[f]);
        ASSERT_NE(t, nullptr) << f;
        EXPECT_EQ(t->internalFormat, GL_RGB8);
        EXPECT_EQ(t->width, 4);
        EXPECT_EQ(t->height, 4);
        // 16 texels of 3 bytes make the 48 bytes of one face.
        std::vector<uint8_t> want(&kCube4[f][0][0], &kCube4[f][0][0] + 48);
        EXPECT_EQ(t->texels, want) << "face " << f;
    }
    // Clamping all three directions keeps linear filtering from wrapping round to the opposite
    // edge of a face.
    for (GLenum name : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_WRAP_R})
        EXPECT_EQ(gl.TexParameter(id, GL_TEXTURE_CUBE_MAP, name), GL_CLAMP_TO_EDGE);
    EXPECT_EQ(gl.TexParameter(id, GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    EXPECT_EQ(gl.TexParameter(id, GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER), GL_LINEAR);

    std::string want;
    char cell[16];
    // The dump holds face 0 alone, one text line per texel row.
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            const uint8_t* p = kCube4[0][i * 4 + j];
            // A cell is ten characters plus the terminator, which fits in the 16 bytes.
            std::snprintf(cell, sizeof cell, "%02X %02X %02X |", p[0], p[1], p[2]);
            want += cell;
        }
        // The carriage return is part of the expected file, so the dump has to come out with these
        // exact bytes on any platform.
        want += "\r\n";
    }
    EXPECT_EQ(dir.Read("3D_init.txt"), want);
}

// Zero, negative and far too large sizes must fail before anything is uploaded or written.
TEST(NormalisationCubeMap, RefusesSizesWithoutTexels) {
    qdltest::TempDir dir;
    GLRecorder gl;
    gl.Install();
    // An arbitrary start value: it must still be there afterwards, since a refused build leaves
    // the caller's id alone.
    GLuint id = 77;
    EXPECT_FALSE(BuildNormalisationCubeMap(0, &id));
    EXPECT_FALSE(BuildNormalisationCubeMap(-4, &id));
    // 1048576 texels a side would need 2 to the power 40 texels for each face.
    EXPECT_FALSE(BuildNormalisationCubeMap(1 << 20, &id));
    EXPECT_EQ(id, 77u);
    EXPECT_EQ(gl.CountOf("glTexImage2D"), 0u);
    EXPECT_FALSE(dir.Exists("3D_init.txt"));
}

// Checks the helpers with numbers that can be worked out by hand, and the random one by its range
// and step.
TEST(TextureMaths, NormalsDistancesAndRandomUnits) {
    struct Case {
        // A vector is scaled to length 1 and mapped by x / 2 + 0.5. (3, -4, 0) has length 5,
        // giving 0.6, -0.8, 0 and so 0.8, 0.1, 0.5. The zero vector has no direction and comes out
        // as 0.5 throughout.
        float in[3], out[3];
    } cases[] = {{{0, 0, 2}, {0.5f, 0.5f, 1.0f}},
                 {{-3, 0, 0}, {0.0f, 0.5f, 0.5f}},
                 {{3, -4, 0}, {0.8f, 0.1f, 0.5f}},
                 {{0, 0, 0}, {0.5f, 0.5f, 0.5f}}};
    for (const Case& c : cases) {
        // A copy, because the encoding overwrites its argument.
        float v[3] = {c.in[0], c.in[1], c.in[2]};
        EncodeNormalAsColour(v);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(v[k], c.out[k], 1e-6f) << k;
    }
    // The 3-4-5 triangle: the differences are 3 and 4.
    EXPECT_FLOAT_EQ(Distance2D(1, 1, 4, 5), 5.0f);
    EXPECT_FLOAT_EQ(Distance2D(2, 2, 2, 2), 0.0f);
    for (int i = 0; i < 200; ++i) {
        float u = RandomUnit();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
        // The values come in steps of a thousandth, so u x 1000 must lie next to a whole number;
        // the bounds 0 and 1 are both allowed.
        EXPECT_NEAR(u * 1000.0f, static_cast<float>(static_cast<int>(u * 1000.0f + 0.5f)), 1e-3f);
    }
}

}  // namespace
