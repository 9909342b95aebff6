// Creature pages: the two name tables, the escaping of names, and pages of
// archives built in the test with resources the script commands cannot
// make (a picture that does not decode, frames without frame actions).
#include <gtest/gtest.h>

#include <cstdio>

#include <string>
#include <vector>

#include "core/gimage.h"
#include "gdat/creature_html.h"
#include "gdat/ent1.h"
#include "gdat/gdat_builder.h"
#include "gdat/text_items.h"
#include "support/gdat/creature_archive_fixture.h"
#include "support/test_support.h"

namespace {

namespace cf = creaturefixture;
using qdltest::CountOf;

TEST(CreatureHtmlNames, SequenceAndCommandNames) {
    const struct {
        int code;
        const char* sequence;
        const char* command;
    } cases[] = {
        {-1, "Static Idle", ""},     {0, "Stand", "Move"},        {17, "Still / Apparition / Spawn", "Death"},
        {18, "unnamed", "Attack 2"}, {19, "Death", ""},           {85, "Cast reflector field", ""},
        {132, "unnamed", "Default"}, {141, "unnamed", "Get hit"}, {254, "unnamed", ""},
        {255, "Static Idle", ""},    {256, "Static Idle", ""},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(CreatureHtml_AnimSequenceName(c.code), c.sequence) << c.code;
        EXPECT_STREQ(CreatureHtml_AICommandName(c.code), c.command) << c.code;
    }
}

TEST(CreatureHtmlNames, Escaping) {
    EXPECT_EQ(HtmlEscape("A<B> & \"C\" 'D'"), "A&lt;B&gt; &amp; &quot;C&quot; &#39;D&#39;");
    EXPECT_EQ(HtmlEscape("PLAIN NAME"), "PLAIN NAME");
    EXPECT_EQ(HtmlEscape(nullptr), "");
}

void AddBytes(GDAT* g, const cf::Bytes& bytes, int creature, int type, int e1, int e2 = 0) {
    ASSERT_TRUE(g->AddDataNeutral(bytes.data(), static_cast<int>(bytes.size()), 15, creature, type, e1, e2, 0));
}

TEST(CreatureHtmlPage, UndecodedPicturesAndFramesWithoutActions) {
    qdltest::TempDir dir;
    GDAT g;
    g.Init(64);
    GImage image;
    ASSERT_TRUE(image.Create(4, 4));
    ASSERT_TRUE(g.AddImage(&image, 15, 2, 1, 8, 0, true));
    AddBytes(&g, {0xFF, 0xFF, 0x00, 0x00, 0x00, 0x09, 0x09, 0x09}, 2, 1, 5, 0);  // picture 5: no IMG9
    auto frames = cf::DefaultFrames();
    frames[0].views[0] = 1;
    frames[0].views[1] = 5;
    AddBytes(&g, cf::FrameTable(frames), 2, 7, 253);
    ASSERT_TRUE(g.Finalize());

    CreatureHtmlExporter exporter(&g);
    qdltest::Captured out = qdltest::Capture([&] { EXPECT_TRUE(exporter.Generate("site/")); });
    const std::string page = dir.Read("site/creatures/creature002.html");
    ASSERT_FALSE(page.empty()) << out.out << out.err;
    const size_t frame0 = page.find("<td rowspan=\"3\">000 (00)</td>");
    ASSERT_NE(frame0, std::string::npos) << page;
    const std::string row = page.substr(frame0, page.find("</tr>", frame0) - frame0);
    // Picture 1 decoded and is linked by its element; picture 5 is not.
    const GDATEntry* e = g.entries->Find(15, 2, 1, 1, 8, 0);
    ASSERT_NE(e, nullptr);
    char linked[64];
    std::snprintf(linked, sizeof linked, "../images/%05u.bmp", e->value);
    EXPECT_NE(row.find(linked), std::string::npos) << row;
    EXPECT_TRUE(dir.Exists(std::string("site/images/") + (linked + 10)));
    // The undecoded view leaves its cell empty: no link to a file never written.
    EXPECT_EQ(row.find("00000"), std::string::npos) << row;
    EXPECT_NE(row.find("</td>\r\n<td></td>\r\n"), std::string::npos) << row;
    const GDATEntry* junk = g.entries->Find(15, 2, 1, 5, 0, 0);
    ASSERT_NE(junk, nullptr);
    std::snprintf(linked, sizeof linked, "site/images/%05u.bmp", junk->value);
    EXPECT_FALSE(dir.Exists(linked));

    // Without frame actions the frames form one sequence with empty
    // action cells, closed once.
    EXPECT_EQ(page.find("FC 00 00: Size"), std::string::npos);
    EXPECT_EQ(CountOf(page, "<br>SEQUENCE : "), 1u);
    EXPECT_EQ(CountOf(page, "<td rowspan=\"3\">"), 8u);  // two cells per frame
    EXPECT_EQ(page.find("Sound = "), std::string::npos);
    EXPECT_EQ(page.find("End of sequence"), std::string::npos);
    EXPECT_NE(page.find("<td colspan=\"2\"></td>"), std::string::npos);
}

TEST(CreatureHtmlPage, RefusesAnArchiveWithoutEntries) {
    qdltest::TempDir dir;
    CreatureHtmlExporter none(nullptr);
    EXPECT_FALSE(none.Generate("site/"));
    EXPECT_FALSE(dir.Exists("site/index.html"));
    GDAT empty;
    empty.Init(16);
    CreatureHtmlExporter exporter(&empty);
    EXPECT_FALSE(exporter.WriteCreaturePage(0, -1, -1));
}

}  // namespace
