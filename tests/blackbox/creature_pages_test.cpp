// The real quandrel binary writing creature pages: an archive built by
// "fastbuild gdat2" from a creature folder, then "export gdat2 ARCHIVE
// FOLDER html", and the pages, the creature list and the exported
// pictures and sounds compared with what the archive holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/gdat/creature_archive_fixture.h"
#include "support/test_support.h"

namespace {

using qdltest::CountOf;
using qdltest::InOrder;
using qdltest::RunQuandrel;
using qdltest::TempDir;
namespace cf = creaturefixture;

// The value of every href="..." and src="..." attribute of a page, in order.
std::vector<std::string> LinkTargets(const std::string& text) {
    std::vector<std::string> targets;
    for (size_t at = text.find("=\""); at != std::string::npos; at = text.find("=\"", at + 2)) {
        const bool href = at >= 4 && text.compare(at - 4, 4, "href") == 0;
        const bool src = at >= 3 && text.compare(at - 3, 3, "src") == 0;
        const size_t end = text.find('"', at + 2);
        if ((!href && !src) || end == std::string::npos) continue;
        targets.push_back(text.substr(at + 2, end - at - 2));
    }
    return targets;
}

qdltest::RunResult RunScript(const TempDir& dir, const std::string& text) {
    dir.Write("run.script", text);
    return RunQuandrel({"-sin", "run.script", "-soff"}, "", dir.Path());
}

// Builds t/out.dat from the creature folder t and writes its pages to
// t/site.
qdltest::RunResult BuildAndExport(const TempDir& dir, const cf::Options& options = cf::Options()) {
    cf::WriteCreatureFolder(dir, "t", options);
    auto built = RunScript(dir, "fastbuild gdat2 t/build.script t/out.dat\n");
    EXPECT_EQ(built.exitCode, 0) << built.out << built.err;
    return RunScript(dir, "export gdat2 t/out.dat t/site html\nprint never reached\n");
}

// Every "../<folder>/NNNNN.<ext>" the page links, in page order.
std::vector<std::string> Links(const std::string& page, const std::string& folder, const std::string& ext) {
    std::vector<std::string> found;
    const std::string head = "../" + folder + "/", tail = "." + ext;
    for (size_t at = page.find(head); at != std::string::npos; at = page.find(head, at + 1)) {
        const std::string number = page.substr(at + head.size(), 5);
        if (number.size() == 5 && number.find_first_not_of("0123456789") == std::string::npos &&
            page.compare(at + head.size() + 5, tail.size(), tail) == 0)
            found.push_back(number);
    }
    return found;
}

TEST(CreaturePages, PagesListAndResourcesOfACreature) {
    TempDir dir;
    auto r = BuildAndExport(dir);
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Generating HTML file for creature 000 ...\n"), std::string::npos) << r.out;
    // The run ends with the export.
    EXPECT_EQ(r.out.find("never reached"), std::string::npos) << r.out;

    EXPECT_EQ(dir.Read("t/site/index.html"), "<html>\r\n<body>\r\n</body>\r\n</html>\r\n");
    EXPECT_EQ(dir.Read("t/site/creatures.html"),
              "<html>\r\n<body>\r\n<a href=\"creatures/creature000.html\">Creature 000</a><br>\r\n</body>\r\n"
              "</html>\r\n");
    const std::string list = dir.Read("t/site/clink.html");
    EXPECT_NE(list.find("<li id=\"c000\"><a href=\"creature000.html\">C000 BIG BAT</a></li>\r\n"), std::string::npos)
        << list;

    const std::string page = dir.Read("t/site/creatures/creature000.html");
    ASSERT_FALSE(page.empty());
    EXPECT_NE(page.find("<br><h2>CREATURE 000 (00h) : BIG BAT</h2><br>\r\n"), std::string::npos) << page;
    // A single creature has neither neighbour.
    EXPECT_EQ(page.find("PREVIOUS"), std::string::npos);
    EXPECT_EQ(page.find("NEXT"), std::string::npos);
    // The list is part of every page, then the footer.
    EXPECT_TRUE(InOrder(page, {list, "</div>\r\n<div id=\"footer\">", "</body>\r\n</html>\r\n"}));

    // The sound's line in the sounds table names slot 0's command, and the
    // WAV it links was written.
    const std::vector<std::string> sounds = Links(page, "sounds", "wav");
    ASSERT_FALSE(sounds.empty()) << page;
    const std::string soundLine = "<tr><td>SOUND 000 (00h)</td><td><audio src=\"../sounds/" + sounds[0] +
                                  ".wav\" controls=\"controls\">Sound</audio></td><td>Move</td></tr><br>\r\n";
    EXPECT_NE(page.find(soundLine), std::string::npos) << page;
    EXPECT_EQ(dir.Read("t/site/sounds/" + sounds[0] + ".wav").substr(0, 4), "RIFF");

    // The frames link the pictures of their views; each was exported. The
    // creature has no picture 18, so the heading shows none.
    EXPECT_NE(page.find("</h2><br>\r\n<br><br><img src=\"../style/bar_512.jpg\""), std::string::npos) << page;
    const std::vector<std::string> images = Links(page, "images", "bmp");
    ASSERT_EQ(images.size(), 16u);
    for (const std::string& n : images) EXPECT_EQ(dir.Read("t/site/images/" + n + ".bmp").substr(0, 2), "BM") << n;
    // Frame 0's views are pictures 1, 2, 3, 2: the side views share a file.
    const size_t frame0 = page.find("<td rowspan=\"3\">000 (00)</td>");
    ASSERT_NE(frame0, std::string::npos);
    const std::vector<std::string> frame0Images = Links(page.substr(frame0, 600), "images", "bmp");
    ASSERT_GE(frame0Images.size(), 4u);
    EXPECT_EQ(frame0Images[1], frame0Images[3]);
    EXPECT_NE(frame0Images[0], frame0Images[1]);
    EXPECT_NE(frame0Images[0], "00000");
}

TEST(CreaturePages, SequenceFrameAndScaleTables) {
    TempDir dir;
    auto r = BuildAndExport(dir);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const std::string page = dir.Read("t/site/creatures/creature000.html");

    EXPECT_NE(page.find("<br>FB 00 00: Size : 8 = 4 * 2 sequence sets<br><br>\r\n"), std::string::npos);
    EXPECT_NE(page.find("<td style=\"color:#FF0000\">08 (08)</td><td>Attack 1</td>"
                        "<td style=\"color:#0066FF\">02 (02)</td></tr>\r\n"),
              std::string::npos)
        << page;
    EXPECT_NE(page.find("<br>FD 00 00: Size : 32 = 8 * 4 frames\r\n<br>FC 00 00: Size : 16 = 4 * 4 frames<br>\r\n"),
              std::string::npos);
    // Frame 1 ends the first sequence: the second starts at frame 2 with
    // the name of the sequence set that starts there and a new table.
    EXPECT_TRUE(InOrder(page, {"<br>SEQUENCE : 0<br>\r\n<span style=\"color:#0066FF\">Stand</span><br>\r\n",
                               "<td rowspan=\"3\">001 (01)</td>", "End of sequence</td>", "</table>\r\n",
                               "<br>SEQUENCE : 1<br>\r\n<span style=\"color:#0066FF\">Attack 1</span><br>\r\n",
                               "<td rowspan=\"3\">002 (02)</td>"}))
        << page;
    EXPECT_EQ(CountOf(page, "<tr><td>FRAME</td>"), 2u);
    // Frame bytes, the scale group's percentages (64 -> 100%, 32 -> 050%)
    // and the frame's sound and flags.
    EXPECT_NE(page.find("<span style=\"color:#0044CC\">01 02 04 02\r\n</span>11 <span style=\"color:#CC22CC\">00"
                        "</span> 22 33\r\n"),
              std::string::npos);
    EXPECT_TRUE(InOrder(page, {"<td rowspan=\"3\">001 (01)</td>", "<span style=\"color:#CC22CC\">100%</span>",
                               "<span style=\"color:#CC22CC\">050%</span>", "<span style=\"color:#CC22CC\">100%</span>",
                               "<span style=\"color:#CC22CC\">000%</span>",
                               "Sound = <span style=\"color:#008800\">00 </span> : Move<audio src=\"../sounds/",
                               "<span style=\"color:#EE8800\">40 </span> (Stoppable?)   </td>"}));
    EXPECT_NE(page.find("<span style=\"color:#EE8800\">81 </span> (b1) (Action done)   </td>"), std::string::npos);
    EXPECT_NE(page.find("<br>FE 00 00: Size : 4 = 4 * 1 groups\r\n"), std::string::npos);
    EXPECT_NE(page.find("<td>40 (100%)</td><td>20 (050%)</td><td>40 (100%)</td><td>00 (000%)</td>"), std::string::npos);
}

TEST(CreaturePages, NamesAreEscapedAndOutOfRangePicturesShowNone) {
    TempDir dir;
    cf::Options o;
    o.name = "A<B_&_\"C\"D";
    auto frames = cf::DefaultFrames();
    frames[0].views[1] = 254;  // no picture 254 exists: an empty cell
    frames[0].views[3] = 255;
    o.frames = cf::FrameTable(frames);
    auto r = BuildAndExport(dir, o);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const std::string page = dir.Read("t/site/creatures/creature000.html");
    EXPECT_NE(page.find("<h2>CREATURE 000 (00h) : A&lt;B &amp; &quot;C&quot;D</h2>"), std::string::npos) << page;
    EXPECT_EQ(page.find("A<B"), std::string::npos);
    EXPECT_NE(dir.Read("t/site/clink.html").find(">C000 A&lt;B &amp; &quot;C&quot;D</a>"), std::string::npos);
    const size_t frame0 = page.find("<td rowspan=\"3\">000 (00)</td>");
    const size_t frame0End = page.find("</tr>", frame0);
    const std::string row = page.substr(frame0, frame0End - frame0);
    const std::vector<std::string> views = Links(row, "images", "bmp");
    EXPECT_EQ(views.size(), 2u) << row;
    EXPECT_EQ(CountOf(row, "<td></td>\r\n"), 2u) << row;
    EXPECT_EQ(row.find("00000"), std::string::npos) << row;
}

// Creatures 3 and 7 only: each page links its neighbour; creature 254 is
// always listed as the defaults.
TEST(CreaturePages, NeighboursAndTheDefaultsCreature) {
    TempDir dir;
    dir.Write("t/build.script",
              "add entry category 15 index 3 type text internal 0 240 0 value THREE\n"
              "add entry category 15 index 7 type text internal 0 240 0 value SEVEN\n"
              "add entry category 15 index 254 type text internal 0 240 0 value IGNORED\n"
              "add entry category 16 index 5 type text internal 0 240 0 value NOT_A_CREATURE\n");
    ASSERT_EQ(RunScript(dir, "fastbuild gdat2 t/build.script t/out.dat\n").exitCode, 0);
    auto r = RunScript(dir, "export gdat2 t/out.dat t/site html\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;

    const std::string three = dir.Read("t/site/creatures/creature003.html");
    const std::string seven = dir.Read("t/site/creatures/creature007.html");
    const std::string last = dir.Read("t/site/creatures/creature254.html");
    EXPECT_NE(three.find("<a href=\"creature007.html\">NEXT</a>\r\n"), std::string::npos);
    EXPECT_EQ(three.find("PREVIOUS"), std::string::npos);
    EXPECT_NE(seven.find("<a href=\"creature003.html\">PREVIOUS</a>\r\n<a href=\"creature254.html\">NEXT</a>\r\n"),
              std::string::npos);
    EXPECT_NE(last.find("<a href=\"creature007.html\">PREVIOUS</a>\r\n"), std::string::npos);
    EXPECT_EQ(last.find("NEXT"), std::string::npos);
    // Without tables a page has no sequence, frame or scale section.
    EXPECT_EQ(three.find("SEQUENCE DEFINITION"), std::string::npos);
    EXPECT_EQ(three.find("FRAMES AND ANIMATIONS"), std::string::npos);
    EXPECT_EQ(three.find("SCALE GROUPS"), std::string::npos);
    EXPECT_FALSE(dir.Exists("t/site/creatures/creature005.html"));

    const std::string list = dir.Read("t/site/clink.html");
    EXPECT_TRUE(
        InOrder(list, {"C003 THREE</a>", "C007 SEVEN</a>", "C254 DEFAULT ATTRIBUTES FOR CREATURES/OBJECTS</a>"}))
        << list;
    EXPECT_EQ(list.find("IGNORED"), std::string::npos);
}

// Every href and src of the written pages, resolved from the page that
// holds it, names a file the export wrote; only the style sheet and the
// style/ folder, which are the user's, are left aside. The list fragment
// clink.html is no page: its links resolve in the creature pages that
// include it.
TEST(CreaturePages, EveryLinkOfThePagesNamesAWrittenFile) {
    TempDir dir;
    cf::Options o;
    auto frames = cf::DefaultFrames();
    frames[0].views[1] = 200;  // a picture the creature does not have
    frames[2].sound = 9;       // a sound it does not have
    o.frames = cf::FrameTable(frames);
    o.frameInfo = cf::FrameInfoTable(frames);
    cf::WriteCreatureFolder(dir, "t", o);
    // Two more creatures without pictures or sounds.
    std::string script = dir.Read("t/build.script");
    script += "add entry category 15 index 4 type text internal 0 240 0 value FOUR\n";
    script += "add entry category 15 index 9 type text internal 0 240 0 value NINE\n";
    dir.Write("t/build.script", script);
    ASSERT_EQ(RunScript(dir, "fastbuild gdat2 t/build.script t/out.dat\n").exitCode, 0);
    auto r = RunScript(dir, "export gdat2 t/out.dat t/site html\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;

    namespace fs = std::filesystem;
    const fs::path site = fs::path(dir.Path()) / "t/site";
    int pages = 0, links = 0;
    for (const auto& e : fs::recursive_directory_iterator(site)) {
        if (e.path().extension() != ".html" || e.path().filename() == "clink.html") continue;
        ++pages;
        const std::string text = dir.Read(fs::relative(e.path(), dir.Path()).string());
        for (const std::string& target : LinkTargets(text)) {
            const fs::path resolved = (e.path().parent_path() / target).lexically_normal();
            const fs::path inSite = resolved.lexically_relative(site);
            if (inSite == "style.css" || *inSite.begin() == "style") continue;
            ++links;
            EXPECT_TRUE(fs::is_regular_file(resolved))
                << fs::relative(e.path(), site).string() << " links " << target << ", which was not written";
        }
    }
    EXPECT_EQ(pages, 5);  // index.html, creatures.html and three creature pages
    EXPECT_GT(links, 20);
}

TEST(CreaturePages, AMissingArchiveFailsTheRun) {
    TempDir dir;
    auto r = RunScript(dir, "export gdat2 t/none.dat t/site html\n");
    EXPECT_NE(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.err.find("t/none.dat"), std::string::npos) << r.err;
    EXPECT_FALSE(dir.Exists("t/site/index.html"));
}

}  // namespace
