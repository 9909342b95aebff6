// Extraction of test-built archives: the folder tree named from the entry
// table and the archive's texts (made safe), the three reports, the raw
// bytes, where each export lands, and the palette sets of the old files.
#include "gdat/gdat_pack.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "archive_writers.h"
#include "busy_archive.h"
#include "core/ordered_work.h"
#include "core/zfile.h"
#include "gdat/image_item.h"
#include "picture_fixtures.h"
#include "support/test_support.h"

namespace {

using gdattest::Bytes;
using gdattest::Element;
using gdattest::Entry;
using gdattest::EntryTable;
using gdattest::GameText;

// Element 3 names creature 3 (a two-word name), element 4 is its raw data,
// element 5 an unreferenced blob, element 6 empty, element 7 names weapon
// 1 by a path that tries to climb out, element 8 is data of category 2.
Bytes SampleArchive() {
    const std::vector<Entry> entries = {
        {15, 3, 5, 0, 32, 0, 3},      {15, 3, 8, 0, 0, 0, 4}, {16, 1, 5, 24, 0, 0, 7},
        {16, 1, 12, 0, 0, 0, 0x0102}, {2, 0, 8, 0, 0, 0, 8},
    };
    std::vector<Element> elements = {
        {EntryTable(entries)},        {{}},     {{'v', 0}}, {GameText("GIANT WASP")}, {{9, 8, 7}}, {{1, 1, 1, 1}}, {{}},
        {GameText("../..\\.x\x01y")}, {{5, 5}},
    };
    return gdattest::Gdat2File(elements, 0x8005, false);
}

struct Extracted {
    bool folders = false;
    bool extracted = false;
    qdltest::Captured log;
};

Extracted ExtractInto(GDATPack* pack, const Bytes& file, const std::string& prefix, bool includeEmpty = false,
                      bool reportsOnly = false, bool makeFolders = true, bool together = false) {
    ZFile in;
    in.Write(file.data(), static_cast<uint32_t>(file.size()));
    in.Finish();
    Extracted r;
    r.log = qdltest::Capture([&] {
        pack->Read(&in);
        pack->SetAutoKindMap(true);
        pack->DecodeAll();
        pack->BuildUsage();
        if (together) {
            r.extracted = pack->MakeFoldersAndExtract(prefix.c_str(), includeEmpty, &r.folders);
            return;
        }
        if (makeFolders) r.folders = pack->MakeFolders(prefix.c_str());
        r.extracted = pack->Extract(prefix.c_str(), includeEmpty, reportsOnly);
    });
    return r;
}

TEST(GDATExtract, FoldersReportsAndExports) {
    qdltest::TempDir dir;
    dir.Write("out/data/.keep", "");
    GDATPack pack;
    Extracted r = ExtractInto(&pack, SampleArchive(), "out/");
    ASSERT_TRUE(r.folders) << r.log.out << r.log.err;
    ASSERT_TRUE(r.extracted) << r.log.out << r.log.err;

    // Categories without a name row are numbered; item names become the
    // index folders' suffixes, made safe.
    EXPECT_EQ(pack.categoryFolders[2], "Category02");
    EXPECT_EQ(pack.categoryFolders[15], "Creatures");
    EXPECT_EQ(pack.categoryFolders[16], "Weapons");
    EXPECT_EQ(pack.indexFolders[15 * 256 + 3], "003_GIANT_WASP");
    EXPECT_EQ(pack.indexFolders[2 * 256 + 0], "000");
    const std::string climber = pack.indexFolders[16 * 256 + 1];
    EXPECT_EQ(climber, "001_____.x_y");
    EXPECT_TRUE(qdltest::InOrder(r.log.out, {"Creating Category02 directory ... done.",
                                             "Creating Creatures/003_GIANT_WASP directory ... done."}));

    // Texts and raw data export under their item's folder; the entry table
    // and the unreferenced blob under the output folder.
    EXPECT_TRUE(dir.Exists("out/PACK/Creatures/003_GIANT_WASP/data00003.txt"));
    EXPECT_TRUE(dir.Exists("out/PACK/Creatures/003_GIANT_WASP/data00004.bin"));
    EXPECT_TRUE(dir.Exists("out/PACK/Weapons/" + climber + "/data00007.txt"));
    EXPECT_TRUE(dir.Exists("out/PACK/Category02/000/data00008.bin"));
    EXPECT_TRUE(dir.Exists("out/data00000.ent1"));
    EXPECT_TRUE(dir.Exists("out/data00005.bin"));
    EXPECT_EQ(dir.ReadBytes("out/data/data00004.data"), (std::vector<unsigned char>{9, 8, 7}));
    EXPECT_FALSE(dir.Exists("out/data/data00006.data"));  // empty element
    EXPECT_FALSE(dir.Exists("out/data/data00001.data"));

    EXPECT_EQ(dir.Read("out/_header.csv"),
              "00000,0,60\r\n00001,0,0\r\n00002,0,2\r\n00003,0,11\r\n00004,0,3\r\n00005,0,4\r\n00006,0,0\r\n"
              "00007,0,11\r\n00008,0,2\r\n");
    // Unreferenced and not empty: the entry table, the version text, the blob.
    EXPECT_EQ(dir.Read("out/_uncategorized.csv"), "ITEM,SIZE,CSIZE\r\n00000,0,60\r\n00002,0,2\r\n00005,0,4\r\n");
    EXPECT_EQ(dir.Read("out/_usage.csv"),
              "ITEM,COUNT,SIZE,CSIZE\r\n00000,0000,0,60\r\n00001,0000,0,0\r\n00002,0000,0,2\r\n00003,0001,0,11\r\n"
              "00004,0001,0,3\r\n00005,0000,0,4\r\n00006,0000,0,0\r\n00007,0001,0,11\r\n00008,0001,0,2\r\n");
    EXPECT_NE(r.log.out.find("Extracting item 00003/00009 as TXT* ... done."), std::string::npos) << r.log.out;
    EXPECT_NE(r.log.out.find("Extracting item 00000/00009 as ENT1 ... done."), std::string::npos);
}

TEST(GDATExtract, ReportsOnlyAndEmptyElements) {
    qdltest::TempDir dir;
    dir.Write("r/data/.keep", "");
    dir.Write("e/data/.keep", "");
    {
        GDATPack pack;
        Extracted r = ExtractInto(&pack, SampleArchive(), "r/", false, true);
        EXPECT_TRUE(r.extracted);
        EXPECT_TRUE(dir.Exists("r/_header.csv"));
        EXPECT_TRUE(dir.Exists("r/_usage.csv"));
        EXPECT_TRUE(dir.Exists("r/_uncategorized.csv"));
        EXPECT_FALSE(dir.Exists("r/data/data00000.data"));
        EXPECT_FALSE(dir.Exists("r/data00000.ent1"));
        EXPECT_EQ(r.log.out.find("Extracting item"), std::string::npos);
    }
    {
        GDATPack pack;
        Extracted r = ExtractInto(&pack, SampleArchive(), "e/", true, false);
        EXPECT_TRUE(r.extracted);
        EXPECT_EQ(dir.ReadBytes("e/data/data00006.data"), std::vector<unsigned char>{});
        EXPECT_TRUE(dir.Exists("e/data/data00001.data"));
    }
}

// An output folder that cannot be made (a file stands in its place): the
// first report fails and nothing else is tried.
TEST(GDATExtract, OutputFolderThatCannotBeMadeFailsAtOnce) {
    qdltest::TempDir dir;
    dir.Write("blocker", "a file");
    GDATPack pack;
    Extracted r = ExtractInto(&pack, SampleArchive(), "blocker/", false, false, false);
    EXPECT_FALSE(r.extracted);
    EXPECT_NE(r.log.err.find("Can't write into the output folder blocker/"), std::string::npos) << r.log.err;
    EXPECT_EQ(r.log.out.find("Extracting item"), std::string::npos);
    EXPECT_EQ(r.log.out.find("Saving usage item list"), std::string::npos);

    GDATPack empty;
    EXPECT_FALSE(empty.MakeFolders("x/"));
    EXPECT_FALSE(empty.Extract("x/", false, false));
}

// The old graphics files get the palette sets of their interface pictures
// by the family and variant of their kind map.
TEST(GDATExtract, PaletteSetsOfOldFiles) {
    const struct {
        int count;
        uint32_t base;
        int setOf259;
    } cases[] = {{563, 0, 2}, {575, 234, 2}, {749, 372, 4}, {713, 372, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        qdltest::TempDir dir;
        dir.Write("o/data/.keep", "");
        std::vector<Element> elements(static_cast<size_t>(c.count));
        GDATPack pack;
        Extracted r = ExtractInto(&pack, gdattest::OldFile(elements, false), "o/");
        EXPECT_TRUE(r.extracted) << r.log.err;
        auto setOf = [&](uint32_t i) {
            auto* picture = dynamic_cast<GDATImage*>(pack.items[i]);
            return picture ? picture->paletteSet : -1;
        };
        const uint32_t b = c.base;
        EXPECT_EQ(setOf(b + 0), 7);
        EXPECT_EQ(setOf(b + 6), 7);
        EXPECT_EQ(setOf(b + 259), c.setOf259);
        EXPECT_EQ(setOf(b + 262), c.setOf259);
        EXPECT_EQ(setOf(b + 298), 7);
        // Between the ranges and next to them nothing changes.
        EXPECT_EQ(setOf(b + 1), 0);
        EXPECT_EQ(setOf(b + 211), 0);
        EXPECT_EQ(setOf(b + 263), 1);
        EXPECT_EQ(setOf(b + 267), 0);
        EXPECT_EQ(dir.Read("o/_header.csv").size(), static_cast<size_t>(c.count) * 11);
    }
}

TEST(GDATExtract, SetPaletteSetRangeBounds) {
    qdltest::TempDir dir;
    dir.Write("o/data/.keep", "");
    GDATPack pack;
    ExtractInto(&pack, gdattest::OldFile(std::vector<Element>(563), false), "o/");
    EXPECT_FALSE(pack.SetPaletteSetRange(563, 1, 3));
    EXPECT_TRUE(pack.SetPaletteSetRange(560, 100, 3));  // past the last: skipped
    EXPECT_EQ(dynamic_cast<GDATImage*>(pack.items[532])->paletteSet, 0);
    EXPECT_TRUE(pack.SetPaletteSetRange(530, 10, 3));
    EXPECT_EQ(dynamic_cast<GDATImage*>(pack.items[532])->paletteSet, 3);
    EXPECT_EQ(dynamic_cast<GDATImage*>(pack.items[533]), nullptr);  // a sound
}

// The second pass: in an archive of 4630 elements whose element 1 pairs
// picture 10 with picture 11, the transparent pixels of 10 take 11's, and
// picture 10 is exported again in its folder after the merge.
TEST(GDATExtract, SecondPassExportsMergedPictures) {
    auto picture = [](std::initializer_list<int> slots) {
        pictest::Nibbles n(pictest::SizeWords(static_cast<uint32_t>(slots.size()), 1, false));
        n.Put({0, 0, 0, 0, 0, 0});
        for (int s : slots) n.Put({7, s});
        if (!n.OnByte()) n.PutOne(0);
        Bytes map(16);
        for (int k = 0; k < 16; ++k) map[k] = static_cast<uint8_t>(16 * k + 3);
        return n.Raw(map).Done();
    };
    auto extract = [&](bool withPairs) {
        std::vector<Element> elements(4630);
        elements[0].bytes = EntryTable({{9, 0, 1, 0, 0, 0, 10}, {9, 1, 1, 0, 0, 0, 11}});
        if (withPairs) elements[1].bytes = {10, 0, 11, 0};
        elements[10].bytes = picture({13, 2, 13, 3});  // slot 13 is transparent
        elements[11].bytes = picture({4, 5, 6, 7});
        qdltest::TempDir dir;
        dir.Write("m/data/.keep", "");
        GDATPack pack;
        Extracted r = ExtractInto(&pack, gdattest::Gdat2File(elements, 0x8005, false), "m/");
        EXPECT_TRUE(r.extracted) << r.log.err;
        return std::make_pair(r.log.out, std::make_pair(dir.ReadBytes("m/PACK/Wall_Decorations/000/data00010.bmp"),
                                                        dir.ReadBytes("m/PACK/Wall_Decorations/001/data00011.bmp")));
    };
    const auto merged = extract(true);
    const auto plain = extract(false);
    EXPECT_TRUE(
        qdltest::InOrder(merged.first, {"Extracting item 00011/04630", "Second pass for merging intermediate images",
                                        "Merging image (00000/00001) 00010 over 00011 ... ", "done."}))
        << merged.first;
    EXPECT_EQ(plain.first.find("Second pass"), std::string::npos);
    const std::vector<unsigned char>& ten = merged.second.first;
    const std::vector<unsigned char>& eleven = merged.second.second;
    ASSERT_GE(ten.size(), 66u);
    ASSERT_GE(eleven.size(), 66u);
    // Pixel 0 (bottom-up rows of one row: bytes 54 to 56) comes from 11.
    EXPECT_EQ(std::vector<unsigned char>(ten.begin() + 54, ten.begin() + 57),
              std::vector<unsigned char>(eleven.begin() + 54, eleven.begin() + 57));
    EXPECT_NE(ten, plain.second.first);
    // Pixel 1 is 10's own.
    EXPECT_EQ(std::vector<unsigned char>(ten.begin() + 57, ten.begin() + 60),
              std::vector<unsigned char>(plain.second.first.begin() + 57, plain.second.first.begin() + 60));
}

// Every file below root by its path from root.
std::map<std::string, std::vector<unsigned char>> TreeUnder(const qdltest::TempDir& dir, const std::string& root) {
    std::map<std::string, std::vector<unsigned char>> files;
    const std::filesystem::path base = std::filesystem::path(dir.Path()) / root;
    for (const auto& e : std::filesystem::recursive_directory_iterator(base)) {
        const std::string relative = std::filesystem::relative(e.path(), base).string();
        files[relative + (e.is_directory() ? "/" : "")] =
            e.is_directory() ? std::vector<unsigned char>() : dir.ReadBytes(root + relative);
    }
    return files;
}

// The extraction spread over threads writes the tree and the log of the
// one that runs every step in turn: the same files with the same bytes,
// the same lines in the same order, the same failures. So does the one that
// writes the reports and raw files while the folders are made.
TEST(GDATExtract, ThreadsWriteTheTreeAndTheLogOfTheSerialOrder) {
    qdltest::TempDir dir;
    struct Run {
        Extracted r;
        std::map<std::string, std::vector<unsigned char>> tree;
    } runs[3];
    const unsigned threads[3] = {1, 4, 4};
    for (int k = 0; k < 3; ++k) {
        const std::string root = k == 0 ? "s/" : k == 1 ? "p/" : "e/";
        dir.Write(root + "data/.keep", "");
        // A folder where picture 251's file should go: its export fails;
        // and one where element 1003's raw file should go.
        dir.Write(root + "PACK/Weapons/002/data00251.bmp/x", "");
        dir.Write(root + "data/data01003.data/x", "");
        OrderedWorkSetThreads(threads[k]);
        GDATPack pack;
        runs[k].r = ExtractInto(&pack, gdattest::BusyArchive(), root, false, false, true, k == 2);
        OrderedWorkSetThreads(0);
        runs[k].tree = TreeUnder(dir, root);
    }
    for (int k = 1; k < 3; ++k) {
        const Extracted& serial = runs[0].r;
        const Extracted& spread = runs[k].r;
        const char root = k == 1 ? 'p' : 'e';
        SCOPED_TRACE(root);
        EXPECT_EQ(spread.folders, serial.folders);
        EXPECT_EQ(spread.extracted, serial.extracted);
        auto sameRoot = [&](std::string text) {
            for (size_t at = 0; (at = text.find(std::string(1, root) + "/", at)) != std::string::npos; at += 2)
                text[at] = 's';
            return text;
        };
        EXPECT_EQ(sameRoot(spread.log.out), serial.log.out);
        EXPECT_EQ(sameRoot(spread.log.err), serial.log.err);
        EXPECT_TRUE(runs[k].tree == runs[0].tree) << runs[k].tree.size() << " files against " << runs[0].tree.size();
    }
    EXPECT_NE(runs[0].r.log.err.find("Can't save file s/data/data01003.data: Is a directory"), std::string::npos);
    const Extracted& serial = runs[0].r;
    EXPECT_TRUE(serial.folders);
    EXPECT_FALSE(serial.extracted) << "the blocked export is a failure";

    // What the serial order writes: each element's line in element order,
    // damaged pictures failing to decode, the blocked one failing to save.
    std::vector<std::string> order;
    for (uint32_t i = gdattest::kBusyFirstPicture; i <= gdattest::kBusyLastPicture; ++i) {
        char line[96];
        snprintf(line, sizeof line, "Extracting item %05u/04630 as %s ... %s", i,
                 gdattest::BusyCategory(i) ? "IMG*" : "RAW*", i == 251 ? "failed." : "done.");
        if (!gdattest::BusyDamaged(i)) order.push_back(line);
    }
    EXPECT_TRUE(qdltest::InOrder(serial.log.out, order)) << serial.log.out.substr(0, 4000);
    EXPECT_NE(serial.log.out.find("Decoding item 00259/04630 as IMG3 ... failed."), std::string::npos);
    EXPECT_EQ(serial.log.out.find("Extracting item 00259/"), std::string::npos);
    EXPECT_NE(serial.log.err.find("ERROR:IMG3: picture size out of range"), std::string::npos);
    EXPECT_NE(serial.log.out.find("Extracting item 01001/04630 as RAW* ... done."), std::string::npos);
    EXPECT_NE(serial.log.err.find("Can't save file s/PACK/Weapons/002/data00251.bmp: Is a directory"),
              std::string::npos)
        << serial.log.err;
    const auto& tree = runs[0].tree;
    EXPECT_EQ(tree.count("PACK/Creatures/004/data00258.bmp"), 1u);
    EXPECT_EQ(tree.count("data00265.bin"), 1u);  // unreferenced
    EXPECT_EQ(tree.count("PACK/Weapons/004/data00259.bmp"), 0u);  // damaged
    EXPECT_EQ(tree.at("data/data01001.data"), std::vector<unsigned char>(11, static_cast<unsigned char>(1001 % 256)));
    EXPECT_EQ(tree.count("data/data01002.data"), 0u);  // empty
}

// When the header cannot be written nothing is extracted, though the
// reports and raw files would be written beside the folders: the same log
// and no raw file, as in the serial order.
TEST(GDATExtract, AHeaderThatCannotBeWrittenStopsTheEarlyRawFilesToo) {
    qdltest::TempDir dir;
    Extracted runs[2];
    for (int k = 0; k < 2; ++k) {
        const std::string root = k ? "e/" : "s/";
        dir.Write(root + "data/.keep", "");
        dir.Write(root + "_header.csv/x", "");
        OrderedWorkSetThreads(k ? 4 : 1);
        GDATPack pack;
        runs[k] = ExtractInto(&pack, gdattest::BusyArchive(), root, false, false, true, k == 1);
        OrderedWorkSetThreads(0);
        EXPECT_EQ(TreeUnder(dir, root + "data/").size(), 1u) << root;  // only .keep
    }
    EXPECT_FALSE(runs[0].extracted);
    EXPECT_FALSE(runs[1].extracted);
    EXPECT_EQ(runs[1].folders, runs[0].folders);
    auto sameRoot = [](std::string text) {
        for (size_t at = 0; (at = text.find("e/", at)) != std::string::npos; at += 2) text[at] = 's';
        return text;
    };
    EXPECT_EQ(sameRoot(runs[1].log.out), runs[0].log.out);
    EXPECT_EQ(sameRoot(runs[1].log.err), runs[0].log.err);
    EXPECT_NE(runs[0].log.err.find("nothing extracted"), std::string::npos) << runs[0].log.err;
}

}  // namespace
