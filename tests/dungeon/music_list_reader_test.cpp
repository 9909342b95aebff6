// Music list reader: the tagged list, the file it names, and the lists and
// files it refuses.
#include "dungeon/music_list_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/zfile.h"
#include "support/test_support.h"

namespace {

// An empty text returns before Allocate, so the reader is handed a ZFile that never got a buffer;
// the "an empty list" case depends on this. Rewind makes Load start at the first byte.
void LoadText(ZFile& f, const std::string& text) {
    if (text.empty()) return;
    f.Allocate(uint32_t(text.size()));
    std::memcpy(f.Data(), text.data(), text.size());
    f.Rewind();
}

struct Result {
    bool ok;
    std::string bytes;
    std::string err;
};

// The reader lives only for this call, so its bytes are copied into the Result before it is
// destroyed. Load runs inside Capture so that its warnings land in err.
Result LoadList(const std::string& text) {
    MusicListReader reader;
    ZFile list;
    LoadText(list, text);
    Result r{};
    qdltest::Captured c = qdltest::Capture([&] { r.ok = reader.Load(&list); });
    r.err = c.err;
    // data may be null even after a successful Load, as for an empty file. bytes then stays empty,
    // and the check below requires the reported size to be 0 as well.
    if (reader.data) r.bytes.assign(reinterpret_cast<const char*>(reader.data), size_t(reader.size));
    EXPECT_EQ(r.bytes.size(), size_t(reader.size));
    return r;
}

}  // namespace

TEST(MusicListReader, ListsAndWhatTheyLoad) {
    qdltest::TempDir dir;
    // The explicit length 8 keeps the embedded zero bytes; built from the bare literal, the string
    // would end after "MThd".
    dir.Write("music/theme.mid", std::string("MThd\0\0\0\x06", 8));
    dir.Write("music/other.mid", "other");
    dir.Write("alt/theme.mid", "alt theme");
    dir.Write("music/empty.mid", "");
    struct Case {
        const char* what;
        const char* list;
        bool ok;
        // A std::string rather than a C string, because the expected content may hold zero bytes.
        std::string bytes;
    } cases[] = {
        {"tab-indented, as written", "<music>\n\t\t<path>music</path>\n\t\t<file>theme.mid</file>\n", true,
         std::string("MThd\0\0\0\x06", 8)},
        {"any indentation, CR LF, file first", "  <file>theme.mid</file>\r\n<path>music</path>\r\n", true,
         std::string("MThd\0\0\0\x06", 8)},
        {"later lines replace earlier ones",
         "<path>music</path>\n<file>theme.mid</file>\n<path>alt</path>\n<file>other.mid</file>\n<file>theme.mid</"
         "file>\n",
         true, "alt theme"},
        {"the value ends at a blank", "<path>music</path> trailing words\n<file>other.mid</file>\tmore\n", true,
         "other"},
        {"an empty file loads nothing but is found", "<path>music</path>\n<file>empty.mid</file>\n", true, ""},
        {"no file line", "<music>\n<path>music</path>\n", false, ""},
        {"no path line", "<file>theme.mid</file>\n", false, ""},
        {"empty values", "<path></path>\n<file></file>\n", false, ""},
        {"a file that is not there", "<path>music</path>\n<file>missing.mid</file>\n", false, ""},
        {"an empty list", "", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Result r = LoadList(c.list);
        EXPECT_EQ(c.ok, r.ok);
        EXPECT_EQ(c.bytes, r.bytes);
    }
}

TEST(MusicListReader, ValueShorterThanItsClosingTagIsRefused) {
    qdltest::TempDir dir;
    dir.Write("music/theme.mid", "theme");
    // "ab" cannot end in "</path>": the line gives no path at all.
    Result r = LoadList("<path>ab\n<file>theme.mid</file>\n");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ("", r.bytes);
    // The refusal must also be reported, not just returned as false.
    EXPECT_NE(std::string::npos, r.err.find("WARNING:"));
    // A refused line leaves the earlier value in place.
    r = LoadList("<path>music</path>\n<path>x\n<file>theme.mid</file>\n");
    EXPECT_TRUE(r.ok);
    EXPECT_EQ("theme", r.bytes);
}

TEST(MusicListReader, MissingFileIsReportedAndASecondLoadReplacesTheFirst) {
    qdltest::TempDir dir;
    dir.Write("music/a.mid", "first file");
    MusicListReader reader;
    ZFile list;
    LoadText(list, "<path>music</path>\n<file>a.mid</file>\n");
    ASSERT_TRUE(reader.Load(&list));
    // "first file" is ten characters long.
    EXPECT_EQ(10, reader.size);
    ZFile second;
    LoadText(second, "<path>music</path>\n<file>b.mid</file>\n");
    // The same reader is used again, so a failed Load must also drop the ten bytes of the first
    // one: size goes to 0 and data to null.
    qdltest::Captured c = qdltest::Capture([&] { EXPECT_FALSE(reader.Load(&second)); });
    // The message joins path and file name with a backslash, although the lookup on disk finds
    // files written with a forward slash.
    EXPECT_NE(std::string::npos, c.err.find("Can't open file music\\b.mid"));
    EXPECT_EQ(0, reader.size);
    EXPECT_EQ(nullptr, reader.data);
    EXPECT_FALSE(reader.Load(nullptr));
    // The base class refuses the very list object that the derived reader accepted above.
    ListReader base;
    EXPECT_FALSE(base.Load(&list));
}
