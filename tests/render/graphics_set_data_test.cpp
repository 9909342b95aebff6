// The graphics set of the built runtime folder, through the real loaders:
// every picture and sound the loaders ask of each data set exists and
// decodes, the rows' ids stay clear of the fixed ids, below 8192 and apart
// from each other, and the stand-in pictures are the ones a pixel test of
// the engine window can tell apart.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/gimage.h"
#include "core/wave_sound.h"
#include "core/zfile.h"
#include "engine/render/vrk_graphics_set.h"
#include "engine/world/definition_files.h"
#include "engine/world/resource_registry.h"
#include "graphics_set_fixture.h"
#include "support/rgb.h"
#include "support/test_support.h"

namespace {

using gsfix::Picture;
using qdltest::Rgb;

const Rgb kKey{255, 0, 255};

struct Decoded {
    bool ok = false;
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    Rgb At(int x, int y) const {
        const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
    Rgb Centre() const { return At(width / 2, height / 2); }
};

Decoded Decode(const std::string& path) {
    Decoded d;
    ZFile file;
    GImage image;
    if (!file.Open(path.c_str(), false) || !image.Load(&file, GImage::FormatDetect) || !image.IsValid()) return d;
    d.ok = image.GetWidth() > 0 && image.GetHeight() > 0;
    d.width = int(image.GetWidth());
    d.height = int(image.GetHeight());
    d.rgb.assign(image.GetPixels(), image.GetPixels() + size_t(d.width) * size_t(d.height) * 3);
    return d;
}

// Loads the graphics set of a data set in the runtime folder, the pictures
// recorded, each file decoded once.
class BuiltGraphicsSet : public gsfix::GraphicsSetTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(qdltest::RuntimeDir());
        UseFixedReservedTextureIds();
        qdltest::Capture([] { LoadDefinitionFiles(GetParam()); });
        out_ = qdltest::Capture([] { LoadGraphicsSet(); });
    }
    void TearDown() override { std::filesystem::current_path(old_); }

    const Decoded& File(const std::string& path) {
        auto it = files_.find(path);
        if (it == files_.end()) it = files_.emplace(path, Decode(path)).first;
        return it->second;
    }
    // The pictures of the rows: all but the fixed ones the load starts with.
    std::vector<Picture> RowPictures() const {
        return std::vector<Picture>(sink_.pictures.begin() + kFixedPictures, sink_.pictures.end());
    }
    static constexpr int kFixedPictures = 21 + 21;  // queued particle and pit pictures, then those at once

    std::map<std::string, Decoded> files_;

private:
    std::filesystem::path old_;
};

TEST_P(BuiltGraphicsSet, EveryPictureAndSoundItAsksForExistsAndDecodes) {
    ASSERT_GT(sink_.pictures.size(), 500u);
    std::vector<std::string> bad;
    for (const Picture& p : sink_.pictures)
        if (!File(p.path).ok) bad.push_back(p.path);
    int sounds = 0;
    for (const std::string& call : audio_.Calls("load ")) {
        const std::string path = call.substr(call.find(' ', 5) + 1);
        ZFile file;
        WaveSound wave;
        ++sounds;
        if (!file.Open(path.c_str(), false) || !wave.ReadWav(&file)) bad.push_back(path);
    }
    EXPECT_GT(sounds, 300);
    EXPECT_TRUE(bad.empty()) << bad.size() << " files missing or broken, first " << bad.front();
    EXPECT_EQ(out_.err, "") << "no row refused";
}

TEST_P(BuiltGraphicsSet, RowIdsStayApartFromTheFixedIdsAndFromEachOther) {
    std::map<int, Picture> byId;
    for (const Picture& p : RowPictures()) {
        EXPECT_FALSE(IsReservedTextureId(p.id)) << p;
        EXPECT_GE(p.id, 1) << p;
        EXPECT_LT(p.id, 8192) << p;
        auto [it, added] = byId.emplace(p.id, p);
        EXPECT_TRUE(added) << p << " and " << it->second << " share an id";
    }
    EXPECT_LT(GetLastTextureId(), 8192);
    // The 2D interface binds the first pass's image ids by number: row k at 2k + 1.
    for (int k = 0; k < 15; ++k) {
        const VRKImageDef* row = GetImageDef(k);
        ASSERT_NE(row->szFileName, nullptr) << k;
        const std::vector<Picture> loads = sink_.With(std::string("/") + row->szFileName + ".bmp");
        ASSERT_EQ(loads.size(), 4u) << row->szFileName;
        EXPECT_EQ(loads[0].id, 2 * k + 1) << row->szFileName;
        EXPECT_EQ(loads[1].id, 2 * k + 2) << row->szFileName;
    }
    // The first font glyph follows the image rows.
    EXPECT_EQ(GetFontDef(0)->iGlyphImageIds[0], 31);
}

TEST_P(BuiltGraphicsSet, EveryPictureIsSolidOverItsCentralHalf) {
    std::set<std::string> seen;
    for (const Picture& p : sink_.pictures) {
        if (!seen.insert(p.path).second) continue;
        const Decoded& d = File(p.path);
        if (!d.ok) continue;  // the decode test names it
        int keys = 0;
        for (int y = d.height / 4; y < d.height - d.height / 4; ++y)
            for (int x = d.width / 4; x < d.width - d.width / 4; ++x) keys += d.At(x, y) == kKey;
        const bool glyph = p.path.find("/font/") != std::string::npos || p.path.find("/runes/") != std::string::npos;
        if (!glyph) {
            EXPECT_EQ(keys, 0) << p.path << " has the colour key inside its central half";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(DataSets, BuiltGraphicsSet,
                         ::testing::Values(kVRKDataSetIniDungeon, kVRKDataSetBeholder, kVRKDataSetBloodwych));

// ------------------------------------------------- the stand-in pictures

class StandInPictures : public ::testing::Test {
protected:
    static Rgb Centre(const std::string& rel) {
        const Decoded d = Decode(qdltest::RuntimeDir() + "/" + rel);
        EXPECT_TRUE(d.ok) << rel;
        return d.ok ? d.Centre() : Rgb{};
    }
    static bool Dominant(Rgb c, int channel) {
        const int v[3] = {c.r, c.g, c.b};
        for (int i = 0; i < 3; ++i)
            if (i != channel && v[i] * 2 > v[channel]) return false;
        return true;
    }
};

TEST_F(StandInPictures, TilesetFacesShowTheirKindInTheirDominantChannel) {
    for (const char* set : {"master/tilesets/stone", "master/tilesets/sewer", "waterdeep/tilesets/brick"}) {
        SCOPED_TRACE(set);
        const std::string dir = std::string("vrkdata/") + set + "/";
        for (const char* wall : {"wall1", "wall2", "wallpillar1", "walldoor1", "interwall1", "pitwall1"})
            EXPECT_TRUE(Dominant(Centre(dir + wall + ".bmp"), 0)) << wall << " " << Centre(dir + wall + ".bmp");
        for (const char* floor : {"floor", "floor_tw", "floorpit"})
            EXPECT_TRUE(Dominant(Centre(dir + floor + ".bmp"), 1)) << floor;
        for (const char* roof : {"roof1", "roof2"}) EXPECT_TRUE(Dominant(Centre(dir + roof + ".bmp"), 2)) << roof;
        for (const char* stairs : {"StairsUpFront1", "StairsDownFront1"}) {
            const Rgb c = Centre(dir + stairs + ".bmp");
            EXPECT_TRUE(c.r > 2 * c.b && c.g > 2 * c.b && c.r > 100 && c.g > 100) << stairs << " " << c;
        }
        EXPECT_NE(Centre(dir + "wall1.bmp"), Centre(dir + "wall2.bmp"));
        EXPECT_NE(Centre(dir + "roof1.bmp"), Centre(dir + "roof2.bmp"));
    }
    const Rgb steps = Centre("vrkdata/master/interface/Stairs.bmp");  // texture 27 of the stairs
    EXPECT_TRUE(steps.r > 2 * steps.b && steps.g > 2 * steps.b && steps.r > 100 && steps.g > 100) << steps;
}

TEST_F(StandInPictures, ACreaturesFourViewsDifferAndStandAtLeastThreeUnitsHigh) {
    for (const std::string folder : {"vrkdata/master/creatures/Mummy/", "vrkdata/bloodwych/creatures/Warrior/"}) {
        SCOPED_TRACE(folder);
        std::set<std::string> colours;
        for (const char* view : {"Front1", "Side1", "Back1", "Attack1"}) {
            const Decoded d = Decode(qdltest::RuntimeDir() + "/" + folder + view + ".bmp");
            ASSERT_TRUE(d.ok) << view;
            colours.insert(qdltest::Text(d.Centre()));
            // Billboard size: 1.3 x width / 256 by 2 x height / 256 units; a tile is 8.
            EXPECT_GE(2.0 * d.height / 256, 3.0) << view;
            EXPECT_LE(1.3 * d.width / 256, 8.0) << view;
        }
        EXPECT_EQ(colours.size(), 4u);
    }
}

TEST_F(StandInPictures, InterfacePicturesKeepTheirColourUnderTheInterfaceTint) {
    // Image rows 2-7 are the arrows, 8 and 9 the spell and attack panels,
    // 12 the action panel, 14 the resurrect choice.
    const char* const tinted[] = {"ArrowStrafeLeft", "ArrowStrafeRight", "ArrowForward", "ArrowBack",   "ArrowTurnLeft",
                                  "ArrowTurnRight",  "SpellPanel",       "AttackPanel",  "ActionPanel", "Resurrect"};
    std::set<std::string> arrows;
    for (int i = 0; i < 10; ++i) {
        const Rgb c = Centre(std::string("vrkdata/master/interface/") + tinted[i] + ".bmp");
        EXPECT_EQ(c.r, 0) << tinted[i];
        EXPECT_GT(c.g + c.b, 100) << tinted[i];
        if (i < 6) arrows.insert(qdltest::Text(c));
    }
    EXPECT_EQ(arrows.size(), 6u) << "each arrow its own colour";
}

TEST_F(StandInPictures, GlyphsAreWhiteOnTheColourKey) {
    const Decoded a = Decode(qdltest::RuntimeDir() + "/vrkdata/master/font/large/char00.bmp");
    ASSERT_TRUE(a.ok);
    int white = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const Rgb c = a.At(x, y);
            ASSERT_TRUE(c == kKey || c == (Rgb{255, 255, 255})) << x << "," << y << " " << c;
            white += c.r == 255 && c.g == 255;
        }
    EXPECT_GT(white, 0);
}

// The README's Data section gives the size of the generated folder.
TEST(GraphicsSetFolder, StaysWithinItsStatedSize) {
    uintmax_t bytes = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(qdltest::RuntimeDir() + "/vrkdata"))
        if (e.is_regular_file()) bytes += e.file_size();
    EXPECT_LT(bytes, uintmax_t(40) << 20);
}

}  // namespace
