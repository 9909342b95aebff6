// The archive item base: what each constructor takes, the copy, the plain
// item's virtual slots and the raw write.
#include "gdat/gdat_item.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/zfile.h"
#include "support/test_support.h"

namespace {

using qdltest::Capture;
using qdltest::TempDir;

// Takes capacity bytes, not size, so bytes held beyond the stored size are compared as well. A
// null block gives an empty vector.
std::vector<uint8_t> Bytes(const GDATItem& item) {
    if (!item.data) return {};
    return std::vector<uint8_t>(item.data, item.data + item.capacity);
}

// Fits freshly built items: besides the three sizes it demands kind 0, decoded 0 and a block that
// exists exactly when capacity is above zero.
void ExpectSizes(const GDATItem& item, uint32_t capacity, uint32_t size, uint32_t fullSize) {
    EXPECT_EQ(item.capacity, capacity);
    EXPECT_EQ(item.size, size);
    EXPECT_EQ(item.fullSize, fullSize);
    EXPECT_EQ(item.data != nullptr, capacity > 0);
    EXPECT_EQ(item.kind, 0u);
    EXPECT_EQ(item.decoded, 0);
}

TEST(GDATItemConstruct, FromPathTakesTheWholeFile) {
    TempDir dir;
    dir.Write("e.bin", std::vector<unsigned char>{1, 2, 3, 0, 250});
    GDATItem item("e.bin");
    ExpectSizes(item, 5, 5, 5);
    EXPECT_EQ(Bytes(item), (std::vector<uint8_t>{1, 2, 3, 0, 250}));

    dir.Write("empty.bin", std::string());
    GDATItem empty("empty.bin");
    ExpectSizes(empty, 0, 0, 0);
}

TEST(GDATItemConstruct, MissingFileGivesAnEmptyItemThatWritesAnEmptyFile) {
    TempDir dir;
    GDATItem* item = nullptr;
    // The item is made with new inside the lambda so that the constructor's message is captured
    // while the item outlives the capture; the test deletes it itself.
    qdltest::Captured c = Capture([&] { item = new GDATItem("nothere.bin"); });
    EXPECT_NE(c.err.find("Can't open file nothere.bin"), std::string::npos) << c.err;
    ExpectSizes(*item, 0, 0, 0);
    EXPECT_TRUE(item->WriteRaw("out.bin"));
    EXPECT_TRUE(dir.Exists("out.bin"));
    EXPECT_TRUE(dir.ReadBytes("out.bin").empty());
    delete item;
}

TEST(GDATItemConstruct, FromStreamTakesPositionToEnd) {
    ZFile stream;
    const uint8_t bytes[] = {9, 8, 7, 6, 5, 4};
    stream.Write(bytes, sizeof bytes);
    stream.Finish();
    // From position 2 of six bytes, four remain: 7 6 5 4. The constructor leaves the stream at its
    // end, which is why the next item built from it is empty.
    stream.Seek(2);
    GDATItem item(&stream);
    ExpectSizes(item, 4, 4, 4);
    EXPECT_EQ(Bytes(item), (std::vector<uint8_t>{7, 6, 5, 4}));
    EXPECT_TRUE(stream.AtEnd());

    GDATItem rest(&stream);  // nothing left
    ExpectSizes(rest, 0, 0, 0);
    GDATItem none(static_cast<ZFile*>(nullptr));
    ExpectSizes(none, 0, 0, 0);
}

TEST(GDATItemConstruct, EmptyBufferAndBufferCopy) {
    // A length alone gives a zeroed block and capacity 6, while size and fullSize stay 0. A length
    // of 0 or below gives no block.
    GDATItem zeroed(6);
    ExpectSizes(zeroed, 6, 0, 0);
    EXPECT_EQ(Bytes(zeroed), std::vector<uint8_t>(6, 0));
    for (int n : {0, -4}) {
        GDATItem none(n);
        ExpectSizes(none, 0, 0, 0);
    }

    const uint8_t src[] = {0xAA, 0xBB, 0xCC};
    GDATItem copy(src, 3);
    ExpectSizes(copy, 3, 3, 3);
    EXPECT_NE(copy.data, src);
    EXPECT_EQ(Bytes(copy), (std::vector<uint8_t>{0xAA, 0xBB, 0xCC}));
}

TEST(GDATItemCopy, CopiesFieldsAndAFreshBlockButNotIdOrDecoded) {
    const uint8_t src[] = {1, 2, 3, 4};
    GDATItem source(src, 4);
    source.kind = GDAT_KIND_SND6;
    // size 3 lies below capacity 4 and fullSize 900 far above it; the copy keeps both as they are
    // and still takes all four bytes.
    source.size = 3;
    source.fullSize = 900;
    source.id = 17;
    source.decoded = 1;
    source.byteOrder = 0;

    GDATItem copy(source);
    EXPECT_EQ(copy.kind, GDAT_KIND_SND6);
    EXPECT_EQ(copy.capacity, 4u);
    EXPECT_EQ(copy.size, 3u);
    EXPECT_EQ(copy.fullSize, 900u);
    EXPECT_EQ(copy.byteOrder, 0);
    EXPECT_EQ(copy.id, 0);
    EXPECT_EQ(copy.decoded, 0);
    ASSERT_NE(copy.data, source.data);
    source.data[0] = 99;  // the copy owns its own bytes
    EXPECT_EQ(Bytes(copy), (std::vector<uint8_t>{1, 2, 3, 4}));
}

TEST(GDATItemCopy, StoredSizeAboveTheBytesHeldIsCut) {
    const uint8_t src[] = {1, 2};
    GDATItem source(src, 2);
    source.size = 40000;
    // The copy limits size to the capacity it took, here 40000 to 2 and, for the item without a
    // block below, 12 to 0.
    GDATItem copy(source);
    EXPECT_EQ(copy.capacity, 2u);
    EXPECT_EQ(copy.size, 2u);

    GDATItem empty;
    empty.size = 12;
    GDATItem emptyCopy(empty);
    EXPECT_EQ(emptyCopy.data, nullptr);
    EXPECT_EQ(emptyCopy.size, 0u);
}

// An item class whose copy reports a failed allocation in its own words.
class TaggedItem : public GDATItem {
public:
    // The base constructor makes the copy first; CopiedFrom then tells whether it worked and puts
    // the tag into the message if it did not.
    explicit TaggedItem(const GDATItem& raw) : GDATItem(raw) { ok = CopiedFrom(raw, "TST1"); }
    bool ok = false;
};

TEST(GDATItemCopy, ClassReportsAFailedCopyInItsOwnWords) {
    uint8_t small[4] = {1, 2, 3, 4};
    GDATItem source;
    source.data = small;
    source.capacity = 0x5000000;  // beyond what ZMEM hands out; never read
    TaggedItem* copy = nullptr;
    qdltest::Captured c = Capture([&] { copy = new TaggedItem(source); });
    // Detaches the local array before source is destroyed, because an item owns its block and
    // would release it.
    source.data = nullptr;
    source.capacity = 0;
    EXPECT_FALSE(copy->ok);
    EXPECT_EQ(copy->data, nullptr);
    EXPECT_EQ(copy->capacity, 0u);
    EXPECT_NE(c.err.find("Can't create TST1 from copy."), std::string::npos) << c.err;
    delete copy;

    const uint8_t two[] = {5, 6};
    GDATItem fine(two, 2);
    TaggedItem good(fine);
    EXPECT_TRUE(good.ok);
    // An item without bytes also ends up with no block, yet this is a successful copy: failure
    // means that there were bytes to copy and they could not be held.
    TaggedItem fromEmpty(GDATItem::Empty());
    EXPECT_TRUE(fromEmpty.ok);
}

TEST(GDATItemSlots, PlainItemHasNoDecodedForm) {
    const uint8_t src[] = {1, 2, 3};
    GDATItem item(src, 3);
    // Set beforehand so that the check below sees Decode clear the flag even though it fails.
    item.decoded = 1;
    GDATItem* base = &item;
    EXPECT_FALSE(base->Decode());
    EXPECT_EQ(item.decoded, 0);
    EXPECT_FALSE(base->Encode());
    TempDir dir;
    EXPECT_FALSE(base->Export("x"));
    EXPECT_EQ(item.capacity, 3u);
    EXPECT_EQ(item.size, 3u);
    EXPECT_EQ(Bytes(item), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_FALSE(dir.Exists("x"));
}

TEST(GDATItemSlots, IsImageCoversKindsSevenToFifteen) {
    const struct {
        uint32_t kind;
        bool image;
    } cases[] = {{0, false}, {5, false}, {6, false}, {7, true}, {9, true}, {13, true}, {15, true}, {16, false}};
    for (const auto& c : cases) {
        GDATItem item;
        item.kind = c.kind;
        EXPECT_EQ(item.IsImage(), c.image) << "kind " << c.kind;
    }
}

TEST(GDATItemBuffer, SetBufferAndWriteRaw) {
    TempDir dir;
    const uint8_t src[] = {1, 2, 3};
    GDATItem item(src, 3);
    EXPECT_TRUE(item.SetID(42));
    EXPECT_EQ(item.id, 42);
    // SetBuffer replaces the block and keeps nothing of it: the old 1 2 3 are gone and five zeros
    // take their place.
    ASSERT_TRUE(item.SetBuffer(5));
    EXPECT_EQ(item.capacity, 5u);
    EXPECT_EQ(Bytes(item), std::vector<uint8_t>(5, 0));
    item.data[4] = 0x7F;
    // Writes all five bytes of the buffer. The test does not create sub first, so WriteRaw has to
    // cope with a missing directory.
    EXPECT_TRUE(item.WriteRaw("sub/raw.bin"));
    EXPECT_EQ(dir.ReadBytes("sub/raw.bin"), (std::vector<unsigned char>{0, 0, 0, 0, 0x7F}));
    ASSERT_TRUE(item.SetBuffer(0));
    EXPECT_EQ(item.data, nullptr);
    EXPECT_EQ(item.capacity, 0u);
}

}  // namespace

#include "gdat/item_factory.h"

namespace {

TEST(GDATItemFactory, TagsWithoutAClassBuildNothing) {
    const uint8_t src[] = {1};
    GDATItem raw(src, 1);
    // EN is the start of ENT1, a tag that does have a class, so a tag has to match in full. raw
    // holds a byte, so the null results come from the tag and not from empty input.
    for (const char* tag : {"NULL", "FNT1", "TXT1", "RAW2", "I558", "", "EN"}) {
        EXPECT_EQ(FindItemFactory(tag), nullptr) << tag;
        EXPECT_EQ(MakeItemForTag(tag, raw, nullptr), nullptr) << tag;
    }
    EXPECT_EQ(FindItemFactory(nullptr), nullptr);
}

}  // namespace
