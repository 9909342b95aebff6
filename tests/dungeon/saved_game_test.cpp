// Saved games of DM1/CSB and DM2: state blocks kept byte for byte around an
// embedded dungeon, on files built by the test-side builder.
#include "dungeon/saved_game.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/zfile.h"
#include "dungeon/dm1_dungeon.h"
#include "dungeon/dm2_dungeon.h"
#include "support/dungeon/dungeon_builder.h"
#include "support/dungeon/model_compare.h"
#include "support/test_support.h"

using namespace qdlfix;

namespace {

// Works for both save classes, since it needs nothing but a Read that takes a ZFile pointer. out
// receives captured standard output, which is where the "bytes remaining?" message appears.
template <class Save>
bool ReadSave(Save& s, const Bytes& bytes, std::string* out = nullptr) {
    ZFile f;
    LoadStream(f, bytes);
    bool ok = false;
    auto cap = qdltest::Capture([&] { ok = s.Read(&f); });
    if (out) *out = cap.out;
    return ok;
}

// The bytes come back even when Write fails, so a caller must look at ok before it trusts them.
template <class Save>
Bytes WriteSave(Save& s, bool* ok) {
    ZFile out;
    *ok = s.Write(&out);
    return StreamBytes(out, out.Size());
}

}  // namespace

TEST(SavedGameDM1, ReadsAndWritesBackByteIdentical) {
    const Bytes state = Pattern(SaveGameDM1::kStateBytes, 5);
    const Bytes file = BuildSavedGameDM1(SmallDungeon(), state);
    auto s = std::make_unique<SaveGameDM1>();
    ASSERT_TRUE(ReadSave(*s, file));
    ASSERT_NE(nullptr, s->dungeon);
    EXPECT_EQ(0, std::memcmp(s->state, state.data(), state.size()));
    EXPECT_EQ(2, s->dungeon->header.mapCount);
    // The last two bytes of the file are the checksum of the embedded dungeon, low byte first, and
    // Read must have kept that value.
    EXPECT_EQ(GetLE16(file, file.size() - 2), s->dungeon->checksum);

    // The dungeon is the one a plain DUNGEON.DAT of the same fixture gives.
    auto plain = std::make_unique<DM1Dungeon>();
    ZFile f;
    LoadStream(f, BuildDungeon(SmallDungeon(), false, true));
    ASSERT_TRUE(plain->Read(&f, false));
    ExpectSameModel(*plain, *s->dungeon);

    bool ok = false;
    Bytes written = WriteSave(*s, &ok);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(written == file) << FirstDifference(written, file);

    // What Write produced reads again.
    auto again = std::make_unique<SaveGameDM1>();
    EXPECT_TRUE(ReadSave(*again, written));
}

TEST(SavedGameDM1, DamagedDungeonIsAcceptedWhenTheFileEndsWhereExpected) {
    Fixture fx = SmallDungeon();
    // With the extra objects gone, the object list has no entry to spare for the tile that is
    // changed below.
    fx.extraObjects.clear();
    Layout L;
    // Only the layout is wanted here; the returned bytes are dropped. Its offsets count from the
    // start of the dungeon, hence the kStateBytes added when the save file is patched.
    BuildDungeon(fx, false, false, &L);
    Bytes file = BuildSavedGameDM1(fx, Pattern(SaveGameDM1::kStateBytes, 1));
    // One more tile claims things than the object list has entries for.
    file[SaveGameDM1::kStateBytes + L.mapStart[0] + 1 * 6 + 1] |= 0x10;
    auto s = std::make_unique<SaveGameDM1>();
    // The save is accepted although the dungeon reader itself reports failure on the same bytes,
    // as the plain read below shows. A caller cannot take true as proof that the dungeon was well
    // formed.
    EXPECT_TRUE(ReadSave(*s, file));
    auto alone = std::make_unique<DM1Dungeon>();
    ZFile f;
    // Skipping the state block makes the stream begin at the dungeon header.
    LoadStream(f, Bytes(file.begin() + SaveGameDM1::kStateBytes, file.end()));
    EXPECT_FALSE(alone->Read(&f, false));
}

TEST(SavedGameDM1, ExtraBytesAndMissingParts) {
    Bytes file = BuildSavedGameDM1(SmallDungeon(), Pattern(SaveGameDM1::kStateBytes, 2));
    file.push_back(0xEE);
    auto s = std::make_unique<SaveGameDM1>();
    std::string out;
    EXPECT_FALSE(ReadSave(*s, file, &out));
    EXPECT_NE(std::string::npos, out.find("bytes remaining?"));
    EXPECT_FALSE(s->Read(nullptr));

    auto empty = std::make_unique<SaveGameDM1>();
    bool ok = true;
    WriteSave(*empty, &ok);
    EXPECT_FALSE(ok);  // nothing read, nothing to write
    // The results of these shortened files are ignored; the loop only requires that Read and the
    // destructor get through each of them. The third length ends exactly where the dungeon would
    // begin.
    for (size_t cut : {size_t(0), size_t(100), size_t(SaveGameDM1::kStateBytes), file.size() - 5}) {
        SCOPED_TRACE(cut);
        auto t = std::make_unique<SaveGameDM1>();
        ReadSave(*t, Bytes(file.begin(), file.begin() + cut));
    }
}

TEST(SavedGameDM2, BothEndingsReadAndWriteBackByteIdentical) {
    const Bytes header = Pattern(SaveGameDM2::kHeaderBytes, 3);
    const Bytes state = Pattern(SaveGameDM2::kStateBytes, 4);
    for (bool withSum : {true, false}) {
        SCOPED_TRACE(withSum ? "with sum" : "without sum");
        const Bytes file = BuildSavedGameDM2(SmallDm2Dungeon(), header, state, withSum);
        auto s = std::make_unique<SaveGameDM2>();
        ASSERT_TRUE(ReadSave(*s, file));
        // Read works out from the file's ending whether a sum is present. Write has to follow the
        // same flag, or the comparison below would differ by two bytes.
        EXPECT_EQ(withSum, s->hasChecksum);
        EXPECT_EQ(0, std::memcmp(s->header, header.data(), header.size()));
        EXPECT_EQ(0, std::memcmp(s->state, state.data(), state.size()));
        ASSERT_NE(nullptr, s->dungeon);
        EXPECT_EQ(8, s->dungeon->databases[12].recordSize);
        bool ok = false;
        Bytes written = WriteSave(*s, &ok);
        ASSERT_TRUE(ok);
        EXPECT_TRUE(written == file) << FirstDifference(written, file);
    }
}

TEST(SavedGameDM2, OtherEndingsFail) {
    const Bytes file = BuildSavedGameDM2(SmallDm2Dungeon(), Pattern(42, 1), Pattern(SaveGameDM2::kStateBytes, 2), true);
    Bytes longer = file;
    // After the dungeon either nothing or a two-byte sum may follow. One byte added to a file with
    // a sum leaves 2 + 1 = 3, and one byte removed leaves 2 - 1 = 1; both are refused.
    longer.push_back(0);
    auto s = std::make_unique<SaveGameDM2>();
    std::string out;
    EXPECT_FALSE(ReadSave(*s, longer, &out));
    EXPECT_NE(std::string::npos, out.find("File: 3 bytes remaining?"));
    Bytes oneMore(file.begin(), file.end() - 1);
    // The object that has just failed is read into again, so Read must cope with what the earlier
    // attempt left behind.
    EXPECT_FALSE(ReadSave(*s, oneMore, &out));
    EXPECT_NE(std::string::npos, out.find("File: 1 bytes remaining?"));
    // 41 stops one byte short of the 42-byte header, and 60 stops after it. As in the DM1 test,
    // only getting through the read counts.
    for (size_t cut : {size_t(0), size_t(41), size_t(60), file.size() - 100}) {
        SCOPED_TRACE(cut);
        auto t = std::make_unique<SaveGameDM2>();
        ReadSave(*t, Bytes(file.begin(), file.begin() + cut));
    }
}
