// The engine data set of the built runtime folder: every file a row of each
// data set names exists (the pictures and sounds the graphics-set loader
// and the launch load for a row of that kind), and every row the engine
// looks up by number or key is defined.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/csv_table.h"
#include "core/log.h"
#include "core/zfile.h"
#include "engine/world/definition_files.h"
#include "engine/world/resource_registry.h"
#include "support/test_support.h"
#include "world_fixtures.h"

namespace {

// Runs in the built runtime folder, where the data set's paths start.
class DataSet : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        // The working directory belongs to the whole process, so the old one is kept for TearDown.
        // The move comes before the load and the file checks, which use relative paths; the reset
        // keeps rows of an earlier test or another set out of the tables.
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(qdltest::RuntimeDir());
        worldtest::ResetAllDefinitions();
        qdltest::Capture([this] { LoadDefinitionFiles(GetParam()); });
    }
    void TearDown() override {
        // gtest runs this also after a failed ASSERT in the test body, so the next test starts
        // with empty tables and the old directory.
        worldtest::ResetAllDefinitions();
        std::filesystem::current_path(old_);
    }

    // Records a missing file; the test reports them all at once.
    void Need(const std::string& path) {
        if (!ZFileExists(path.c_str())) missing_.push_back(path);
    }
    // dir has to end in a slash already, as the names are appended to it unchanged.
    void NeedAll(const std::string& dir, std::initializer_list<const char*> names) {
        for (const char* n : names) Need(dir + n);
    }
    std::string Missing() const {
        std::string text;
        for (size_t i = 0; i < missing_.size() && i < 20; ++i) text += missing_[i] + "\n";
        return text;
    }
    std::vector<std::string> missing_;

private:
    std::filesystem::path old_;
};

// A null set or folder is turned into a readable word instead of reaching std::string, which
// cannot be built from null. The path then shows up among the missing ones: Dir("master", nullptr)
// gives vrkdata/master/(no folder)/.
std::string Dir(const char* set, const char* folder) {
    return std::string("vrkdata/") + (set ? set : "(no set)") + "/" + (folder ? folder : "(no folder)") + "/";
}

// A row counts as defined when its folder member is set, or for tilesets its name; the others are
// skipped. Missing files are collected across the kinds and judged once at the end, so one run
// lists what is absent in several tables.
TEST_P(DataSet, EveryFileARowNamesExists) {
    int rows = 0;
    for (int n = 0; n < kVRKImageRows; ++n) {
        const VRKImageDef* d = GetImageDef(n);
        if (!d->szFolder) continue;
        ++rows;
        Need(Dir(d->szSetName, d->szFolder) + d->szFileName + ".bmp");
    }
    for (int set = 0; set < kVRKCreatureSets; ++set)
        for (int n = 0; n < kVRKCreatureRows; ++n) {
            const VRKCreatureDef* d = GetCreatureDef(n, set);
            if (!d->szFolder) continue;
            ++rows;
            const std::string dir = Dir(d->szSetName, d->szFolder);
            // Both move1.wav and Move1.wav are asked for: on a file system that tells upper and
            // lower case apart these are two files, and either may be missing alone. The spell
            // rows below do the same.
            NeedAll(dir, {"Front1.bmp", "Side1.bmp", "Back1.bmp", "Attack1.bmp", "move1.wav", "attack1.wav",
                          "growl1.wav", "gethit1.wav", "Move1.wav", "Growl1.wav", "Attack1.wav"});
        }
    for (int n = 0; n < kVRKChampionRows; ++n) {
        const VRKChampionDef* d = GetChampionDef(n);
        if (!d->szParentFolder) continue;
        ++rows;
        NeedAll(Dir(d->szSetName, d->szParentFolder) + d->szName + "/", {"body.bmp", "head.bmp"});
    }
    for (int n = 0; n < kVRKVoiceRows; ++n) {
        const VRKVoiceDef* d = GetVoiceDef(n);
        if (!d->szFolder) continue;
        ++rows;
        // Voices, door decorations and items have a fixed folder between the set and the row's own
        // folder, so Dir does not fit. The set name is appended directly and has to be non-null in
        // a row that has a folder.
        const std::string dir = std::string("vrkdata/") + d->szSetName + "/voices/" + d->szFolder + "/";
        NeedAll(dir, {"gethit1.wav", "warcry1.wav", "death1.wav"});
    }
    for (int n = 0; n < kVRKSpellRows; ++n) {
        const VRKSpellDef* d = GetSpellDef(n);
        if (!d->szFolder) continue;
        ++rows;
        NeedAll(Dir(d->szSetName, d->szFolder),
                {"front1.bmp", "side1.bmp", "shoot1.wav", "explosion1.wav", "Shoot1.wav", "Explosion1.wav"});
    }
    for (int n = 0; n < kVRKTilesetRows; ++n) {
        const VRKTilesetDef* d = GetTilesetDef(0, n);
        if (!d->szName) continue;
        ++rows;
        NeedAll(Dir(d->szSetName, d->szName),
                {"wall1.bmp", "wall2.bmp", "wallpillar1.bmp", "walldoor1.bmp", "interwall1.bmp", "interdoor1.bmp",
                 "interdoorframe1.bmp", "floorpit.bmp", "pitwall1.bmp", "StairsUpFront1.bmp", "StairsDownFront1.bmp",
                 "floor.bmp", "roof1.bmp", "roof2.bmp", "pitopen.bmp", "floor_tw.bmp"});
    }
    for (int n = 0; n < kVRKDoorRows; ++n) {
        const VRKDoorDef* d = GetDoorDef(0, n);
        if (!d->szFolder) continue;
        ++rows;
        NeedAll(Dir(d->szSetName, d->szFolder), {"front.bmp", "close.wav", "hit.wav", "openup.wav", "step.wav"});
    }
    for (int n = 0; n < kVRKDoorDecoRows; ++n) {
        const VRKDoorDecoDef* d = GetDoorDecoDef(n);
        if (!d->szFolder) continue;
        ++rows;
        Need(std::string("vrkdata/") + d->szSetName + "/doors/decorations/" + d->szFolder + "/front.bmp");
    }
    for (int n = 0; n < kVRKFloorDecoRows; ++n) {
        const VRKFloorDecoDef* d = GetFloorDecoDef(n);
        if (!d->szFolder) continue;
        ++rows;
        Need(Dir(d->szSetName, d->szFolder) + "Ground1.bmp");
    }
    for (int n = 0; n < kVRKWallDecoRows; ++n) {
        const VRKWallDecoDef* d = GetWallDecoDef(0, n);
        if (!d->szFolder) continue;
        ++rows;
        NeedAll(Dir(d->szSetName, d->szFolder), {"front1.bmp", "side1.bmp", "side1flat.bmp"});
    }
    for (int n = 0; n < kVRKPartDecoRows; ++n) {
        const VRKPartDecoDef* d = GetPartDecoDef(0, n);
        if (!d->szFolder) continue;
        ++rows;
        Need(Dir(d->szSetName, d->szFolder) + "front1.bmp");
    }
    for (int n = 0; n < kVRKTeleporterRows; ++n) {
        const VRKTeleporterDef* d = GetTeleporterDef(0, n);
        if (!d->szFolder) continue;
        ++rows;
        Need(Dir(d->szSetName, d->szFolder) + "front1.bmp");
    }
    for (int category = 0; category < kVRKItemCategories; ++category)
        for (int n = 0; n < kVRKItemRows; ++n) {
            const VRKItemDef* d = GetItemDef(category, n);
            if (!d->szFolder) continue;
            ++rows;
            // A row at 128 or above would be defined in the table and yet not loaded, so the
            // number is checked here even when the files exist.
            EXPECT_LT(n, 128) << "the graphics load walks item rows 0-127 only";
            NeedAll(std::string("vrkdata/") + d->szSetName + "/items/" + d->szFolder + "/",
                    {"ground.bmp", "icon.bmp", "take.wav", "putdown.wav", "throw.wav", "attack1.wav", "knock.wav"});
        }
    for (int slot = 0; slot < kVRKFontSlots; ++slot) {
        const VRKFontDef* f = GetFontDef(slot);
        // A slot with no glyphs passes through without a name being made. Glyphs are numbered from
        // 00 with at least two digits, so glyph 7 ends in 07.bmp.
        for (int j = 0; j < f->iGlyphCount; ++j) {
            char name[256];
            std::snprintf(name, sizeof name, "%s/%s%02d.bmp", f->szFolder, f->szGlyphPrefix, j);
            Need(name);
        }
    }
    // Empty tables would ask for no files and find none missing; a minimum of rows makes a failed
    // load show up.
    EXPECT_GT(rows, 200);
    EXPECT_TRUE(missing_.empty()) << missing_.size() << " files missing, first:\n" << Missing();
}

// Defined rows of a table: those whose folder-like field is set.
template <class Row, class Get>
int CountRows(int count, Get get, char* Row::*field) {
    // field is a pointer to a char* member, so one loop serves tables whose telling member
    // differs: get(n) gives the row, and a non-null field counts it.
    int defined = 0;
    for (int n = 0; n < count; ++n)
        if (get(n)->*field) ++defined;
    return defined;
}

// No two rows of one kind in resources.csv address the same table row, so
// every row of the file is one row of its table.
TEST_P(DataSet, EveryResourceRowLandsInARowOfItsOwn) {
    CsvTable table(DefinitionFilePath(GetParam(), "resources.csv"), true);
    ASSERT_GT(table.RowCount(), 0);
    std::map<std::string, int> kinds;
    for (int r = 0; r < table.RowCount(); ++r) kinds[table.CellAt(r, 0)]++;
    // The same counts, taken from the filled tables. If the file had three door rows and two of
    // them shared a number, they would land on one table row: 3 in kinds, 2 here, and the maps
    // differ.
    std::map<std::string, int> defined;
    defined["image"] = GetRegisteredImageCount();
    defined["creature"] = 0;
    // A creature row is addressed by set and number, so the same number in two sets is two rows;
    // the sets are added up.
    for (int set = 0; set < kVRKCreatureSets; ++set)
        defined["creature"] += CountRows(
            kVRKCreatureRows, [set](int n) { return GetCreatureDef(n, set); }, &VRKCreatureDef::szFolder);
    defined["champion"] = CountRows(kVRKChampionRows, GetChampionDef, &VRKChampionDef::szName);
    defined["voice"] = CountRows(kVRKVoiceRows, GetVoiceDef, &VRKVoiceDef::szFolder);
    defined["spell"] = CountRows(kVRKSpellRows, GetSpellDef, &VRKSpellDef::szFolder);
    defined["tileset"] = CountRows(
        kVRKTilesetRows, [](int n) { return GetTilesetDef(0, n); }, &VRKTilesetDef::szName);
    defined["door"] = CountRows(
        kVRKDoorRows, [](int n) { return GetDoorDef(0, n); }, &VRKDoorDef::szFolder);
    defined["doordeco"] = CountRows(kVRKDoorDecoRows, GetDoorDecoDef, &VRKDoorDecoDef::szFolder);
    defined["floordeco"] = CountRows(kVRKFloorDecoRows, GetFloorDecoDef, &VRKFloorDecoDef::szFolder);
    defined["walldeco"] = CountRows(
        kVRKWallDecoRows, [](int n) { return GetWallDecoDef(0, n); }, &VRKWallDecoDef::szFolder);
    defined["partdeco"] = CountRows(
        kVRKPartDecoRows, [](int n) { return GetPartDecoDef(0, n); }, &VRKPartDecoDef::szFolder);
    defined["teleporter"] = CountRows(
        kVRKTeleporterRows, [](int n) { return GetTeleporterDef(0, n); }, &VRKTeleporterDef::szFolder);
    const std::pair<const char*, int> items[] = {{"weapon", 5}, {"clothing", 6}, {"scroll", 7},
                                                 {"potion", 8}, {"chest", 9},    {"misc", 10}};
    for (const auto& [word, category] : items)
        defined[word] = CountRows(
            kVRKItemRows, [category](int n) { return GetItemDef(category, n); }, &VRKItemDef::szFolder);
    // A kind the file does not use has no entry in kinds, while defined has one with 0; without
    // this the maps would differ for that reason alone. A word in the file that is not listed
    // above still makes them differ.
    std::erase_if(defined, [](const auto& kind) { return kind.second == 0; });
    EXPECT_EQ(kinds, defined);
}

// The first part, with fixed keys, numbers, item slots and champions, holds for the three sets.
// After it the set decides: one checks the appearance table and returns, the other two go through
// creatures.csv.
TEST_P(DataSet, EveryRowTheEngineLooksUpIsDefined) {
    const bool bloodwych = GetParam() == kVRKDataSetBloodwych;
    for (const char* key : {"SFIRBALL", "SLGHTNNG", "SPOISBLT", "SPOISCLD", "SPOISBLB", "SZO", "SANTIMAT", "SFUSE",
                            "SDISPELL", "SZOSPELL", "SVENBOLT", "SVENCLD", "SVENBLOB"})
        EXPECT_NE(FindSpellDef(key), nullptr) << key;
    for (int n = 0; n < 16; ++n) EXPECT_NE(GetDoorDef(0, n)->szFolder, nullptr) << "door " << n;
    for (int id : {1, 2, 10, 16, 51, 61, 50, 48}) EXPECT_NE(GetItemDef(10, id)->szFolder, nullptr) << "misc " << id;
    EXPECT_STREQ(GetItemDef(5, 2)->szLabel, "Torch");
    EXPECT_NE(GetItemDef(5, 2)->szActions[0], nullptr);
    EXPECT_NE(GetItemDef(5, 2)->szText, nullptr);
    // Body slots: every word one the champions know, none for the backpack.
    EXPECT_STREQ(GetItemDef(5, 2)->szSlot, "Weapon");
    EXPECT_STREQ(GetItemDef(5, 8)->szSlot, "SmallWeapon");
    EXPECT_STREQ(GetItemDef(6, 26)->szSlot, "Head");
    EXPECT_EQ(GetItemDef(8, 0)->szSlot, nullptr);
    for (int c = 0; c < kVRKItemCategories; ++c)
        for (int n = 0; n < kVRKItemRows; ++n)
            if (const char* slot = GetItemDef(c, n)->szSlot) {
                // The word is searched with a space on both sides, so that whole words match: a
                // slot called Small is refused although SmallWeapon is in the list.
                EXPECT_NE(std::string(" Head Torso Leg Foot Shield Weapon Necklace Back SmallWeapon ")
                              .find(" " + std::string(slot) + " "),
                          std::string::npos)
                    << slot;
            }
    // The interface binds image rows 2-7, 9, 12 and 14 by number.
    EXPECT_GE(GetRegisteredImageCount(), 15);
    EXPECT_NE(GetTilesetDef(0, 0)->szName, nullptr);
    EXPECT_NE(GetTeleporterDef(0, 0)->szFolder, nullptr);

    // Champions: 24 rows (a random party draws 16 of them for Bloodwych),
    // each with a title, a voice that exists and its stats.
    const int champions = bloodwych ? 16 : 24;
    for (int n = 0; n < champions; ++n) {
        SCOPED_TRACE(n);
        const VRKChampionDef* c = GetChampionDef(n);
        EXPECT_NE(c->szName, nullptr);
        EXPECT_NE(c->szTitle, nullptr);
        // The fallback word keeps a null name from being streamed as a C string when the message
        // is built.
        EXPECT_NE(FindVoiceDef(c->szVoiceName), nullptr) << (c->szVoiceName ? c->szVoiceName : "(none)");
        EXPECT_GT(GetChampionDefStat(n, "health"), 0.0f);
        EXPECT_GT(GetChampionDefStat(n, "load"), 0.0f);
    }

    if (bloodwych) {
        // A creature and its appearance share one number, so a named creature row needs the entry
        // with the same n in the other table.
        for (int n = 0; n < kVRKCreatureRows; ++n) {
            const VRKCreatureDef* d = GetCreatureDef(n, 0);
            if (!d->szName) continue;
            EXPECT_NE(GetCreatureTabInfo(n)->szModel, nullptr) << "appearance of creature " << n;
            EXPECT_NE(GetCreatureTabInfo(n)->szGender, nullptr) << n;
        }
        // Nothing has been passed to Need on this path, so leaving before the check of missing_
        // loses nothing.
        return;
    }
    // creatures.csv: every type from its second data row on (the first is
    // never read) has a master creature row, its own key;value file and the
    // attack sound that file names.
    CsvTable table("vrkdata/master/creatures.csv", true);
    // With the first data row skipped, 28 rows leave at least 27 to check.
    ASSERT_GE(table.RowCount(), 28);
    for (int r = 1; r < table.RowCount(); ++r) {
        int id = -1;
        char package[32] = "";
        table.CellInt(r, "DM_ID", &id);
        table.CopyCell(r, "PACKAGE", package);
        ASSERT_STREQ(package, "Master") << r;
        const VRKCreatureDef* d = GetCreatureDef(id, 0);
        // This and the next check are ASSERTs because the lines after them read d and its folder.
        ASSERT_NE(d, nullptr) << "row " << r << " type " << id;
        ASSERT_NE(d->szFolder, nullptr) << "type " << id;
        const std::string dir = std::string("vrkdata/") + d->szSetName + "/" + d->szFolder;
        CsvTable own((dir + "/" + d->szName + ".csv").c_str(), false);
        EXPECT_GT(own.RowCount(), 0) << dir;
        // Nothing is put between dir and the value, so the text returned for snd_attack has to
        // begin with its own slash; the extension is added here.
        Need(dir + own.FindByFirstColumn("snd_attack", 1) + ".wav");
    }
    for (int type = 0; type <= 26; ++type) EXPECT_NE(GetCreatureDef(type, 0)->szFolder, nullptr) << type;
    EXPECT_TRUE(missing_.empty()) << Missing();
}

// The table reader takes its column count from the header and skips empty
// cells, so a row longer than its header loses cells and an empty cell
// shifts the ones after it: neither may happen in the authored files.
TEST(DataSetTables, RowsFitTheirHeaderAndHaveNoEmptyCells) {
    int files = 0;
    // Goes through vrkdata with its subfolders, whatever set a file belongs to; a missing folder
    // makes the iterator throw, which fails the test.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(qdltest::RuntimeDir() + "/vrkdata")) {
        if (entry.path().extension() != ".csv") continue;
        // A key;value file is known by having the name of its folder: rat/rat.csv is one,
        // rat/list.csv is not. Its first line is no header, so the column count is skipped for it,
        // but not the search for empty cells.
        const bool keyValue = entry.path().parent_path().filename() == entry.path().stem();
        ++files;
        std::ifstream in(entry.path());
        std::string line;
        size_t header = 0;
        for (int n = 0; std::getline(in, line); ++n) {
            // getline leaves the carriage return of a CRLF file at the end of the line, where it
            // would hide a closing semicolon from the check below.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            // One more than the semicolons: a;b;c has two and makes three cells.
            const size_t cells = size_t(std::count(line.begin(), line.end(), ';')) + 1;
            if (n == 0) header = cells;
            if (!keyValue) {
                EXPECT_LE(cells, header) << entry.path() << " line " << n + 1;
            }
            EXPECT_EQ(line.find(";;"), std::string::npos) << entry.path() << " line " << n + 1;
            // empty() is tested first because front() and back() need at least one character. A
            // blank line therefore fails as well.
            EXPECT_FALSE(line.empty() || line.front() == ';' || line.back() == ';')
                << entry.path() << " line " << n + 1;
        }
    }
    // Keeps the test from passing on a folder with few or no tables.
    EXPECT_GT(files, 10);
}

TEST(DataSetFixedFiles, TheFixedInterfaceAndParticlePicturesExist) {
    // A plain TEST has no fixture to change the working directory, so the runtime folder is put in
    // front of the paths here.
    const std::string root = qdltest::RuntimeDir() + "/";
    for (const char* f : {"vrkdata/master/Particules/Orb15Brown.bmp",
                          "vrkdata/master/Particules/Orb50Cyan.bmp",
                          "vrkdata/master/Particules/Orb90Dark.bmp",
                          "vrkdata/master/Particules/Orb80Grey.bmp",
                          "vrkdata/master/Particules/Orb10Red.bmp",
                          "vrkdata/master/Particules/Orb77Grey.bmp",
                          "vrkdata/master/Particules/Orb20Orange.bmp",
                          "vrkdata/master/Particules/Orb60Blue.bmp",
                          "vrkdata/master/Particules/Orb30Yellow.bmp",
                          "vrkdata/master/Particules/Orb40Green.bmp",
                          "vrkdata/master/Particules/Orb70Purple.bmp",
                          "vrkdata/master/Particules/Orb85DarkGrey.bmp",
                          "vrkdata/master/tilesets/test/pit-closed.bmp",
                          "vrkdata/master/tilesets/test/pit-open.bmp",
                          "vrkdata/master/tilesets/test/pit-closed_hidden.bmp",
                          "vrkdata/master/tilesets/test/pit-open_hidden.bmp",
                          "vrkdata/master/tilesets/test/pit-illusionary.bmp",
                          "vrkdata/master/tilesets/test/pit-illusionary_hidden.bmp",
                          "vrkdata/test/yukman.bmp",
                          "vrkdata/test/Model1wa2.bmp",
                          "vrkdata/test/eye3.bmp",
                          "vrkdata/test/eyegreen.bmp",
                          "vrkdata/test/R01_LO.bmp",
                          "vrkdata/master/interface/HandCursor.bmp",
                          "vrkdata/master/interface/character/CharacterSheet.bmp",
                          "vrkdata/master/interface/Pointer.bmp",
                          "vrkdata/bloodwych/interface/Pointer.bmp",
                          "vrkdata/master/interface/ActionHand.bmp",
                          "vrkdata/master/decorations/walls/ChampionMirror/Front1t.bmp",
                          "vrkdata/master/champions/GreyBackground.bmp",
                          "vrkdata/master/champions/DeadSkull.bmp",
                          "vrkdata/master/interface/BodyHand.bmp"})
        EXPECT_TRUE(ZFileExists((root + f).c_str())) << f;
}

// The generator's results become part of the test names, so they must differ and hold only
// letters, digits and underscores. Values other than 3 and 5 become Master; a fourth set needs a
// branch of its own.
INSTANTIATE_TEST_SUITE_P(Sets, DataSet,
                         ::testing::Values(kVRKDataSetIniDungeon, kVRKDataSetBeholder, kVRKDataSetBloodwych),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 3   ? std::string("Beholder")
                                    : info.param == 5 ? std::string("Bloodwych")
                                                      : std::string("Master");
                         });

}  // namespace

namespace {

// The shape of a 4-bit stand-in picture, read by its layout (data offset at
// byte 10, width and height at 18 and 22, rows bottom up, the left pixel in
// the high nibble): true where a pixel has the fill colour (index 1).
struct Shape {
    // A size of 0 by 0 with no pixels is the answer for a file that could not be read as such a
    // picture.
    int width = 0, height = 0;
    std::vector<bool> on;
    // Pixels lie row by row from the top: in a shape 64 wide, (8, 2) is entry 136. Bounds are not
    // checked, so the size has to be tested before calling.
    bool At(int x, int y) const { return on[size_t(y) * size_t(width) + size_t(x)]; }
};

Shape ReadShape(const std::string& path) {
    Shape s;
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto u32 = [&](size_t at) { return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24; };
    // The length comes first because the other tests index the bytes, as u32 does further down. A
    // file that did not open gives an empty vector and ends here too.
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M' || (b[28] | b[29] << 8) != 4) return s;
    const uint32_t offset = u32(10);
    s.width = int(u32(18));
    s.height = int(u32(22));
    // Rows are padded to whole groups of four bytes: 64 pixels are 256 bits, and (256 + 31) / 32 *
    // 4 = 32 bytes; 5 pixels are 20 bits and still take 4.
    const size_t stride = (size_t(s.width) * 4 + 31) / 32 * 4;
    // Width and height are already stored in s, so a new empty Shape is returned instead.
    // Requiring that the rows fit in the file keeps the reads in the loop inside b.
    if (s.width <= 0 || s.height <= 0 || offset + stride * size_t(s.height) > b.size()) return Shape{};
    s.on.assign(size_t(s.width) * size_t(s.height), false);
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            // The file starts with the bottom row: with height 64, y = 63 reads stored row 0 and y
            // = 0 reads row 63. Two pixels share a byte, so x = 5 is the low half of byte 2.
            const uint8_t byte = b[offset + stride * size_t(s.height - 1 - y) + size_t(x / 2)];
            s.on[size_t(y) * size_t(s.width) + size_t(x)] = ((x & 1) ? (byte & 0x0F) : (byte >> 4)) == 1;
        }
    return s;
}

// The shape turned: each of its pixels (x, y) read at map(x, y).
template <class Map>
Shape Turned(const Shape& s, Map map) {
    // The copy keeps width and height, so a map that swaps x and y needs a square shape.
    Shape t = s;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            int sx = 0, sy = 0;
            map(x, y, &sx, &sy);
            t.on[size_t(y) * size_t(s.width) + size_t(x)] = s.At(sx, sy);
        }
    return t;
}

TEST(DataSetPictures, TheSixMovementArrowsCarryArrowShapesOfTheirOwn) {
    const std::string dir = qdltest::RuntimeDir() + "/vrkdata/master/interface/";
    const char* names[6] = {"ArrowTurnLeft", "ArrowForward", "ArrowTurnRight",
                            "ArrowStrafeLeft", "ArrowBack", "ArrowStrafeRight"};
    Shape s[6];
    for (int i = 0; i < 6; ++i) {
        s[i] = ReadShape(dir + names[i] + ".bmp");
        // An unreadable picture has width 0 and stops the test here, before At would read from an
        // empty vector.
        ASSERT_EQ(s[i].width, 64) << names[i];
        ASSERT_EQ(s[i].height, 64) << names[i];
        EXPECT_TRUE(s[i].At(32, 32)) << names[i] << ": the centre is covered";
    }
    for (int i = 0; i < 6; ++i)
        for (int j = i + 1; j < 6; ++j) EXPECT_NE(s[i].on, s[j].on) << names[i] << " and " << names[j];
    const Shape& forward = s[1];
    // The forward arrow points up: its tip at the top centre, the top
    // corners and the bottom corners empty (a shaft, not a box).
    EXPECT_TRUE(forward.At(32, 8));
    EXPECT_FALSE(forward.At(8, 8));
    EXPECT_FALSE(forward.At(55, 8));
    EXPECT_FALSE(forward.At(8, 55));
    EXPECT_TRUE(forward.At(32, 55));
    // The last index of a side of 64 pixels, so n - x mirrors: 0 and 63 change places.
    const int n = 63;
    // Top and bottom swapped: (32, 55) reads the tip at (32, 8), so the arrow points down.
    EXPECT_EQ(s[4].on, Turned(forward, [&](int x, int y, int* sx, int* sy) { *sx = x, *sy = n - y; }).on) << "back";
    // x and y swapped: (8, 32) reads the tip at (32, 8), so it lies on the left.
    EXPECT_EQ(s[3].on, Turned(forward, [&](int x, int y, int* sx, int* sy) { *sx = y, *sy = x; }).on) << "strafe left";
    // Swapped and mirrored: (55, 32) reads (32, 63 - 55), again the tip at (32, 8), now on the
    // right.
    EXPECT_EQ(s[5].on, Turned(forward, [&](int x, int y, int* sx, int* sy) { *sx = y, *sy = n - x; }).on)
        << "strafe right";
    EXPECT_EQ(s[2].on, Turned(s[0], [&](int x, int y, int* sx, int* sy) { *sx = n - x, *sy = y; }).on)
        << "the two turns mirror each other";
    // The left turn's head points left: the left edge's middle is covered,
    // the right edge's is not.
    EXPECT_TRUE(s[0].At(6, 25));
    EXPECT_FALSE(s[0].At(58, 25));
}

}  // namespace
