// The Eye of the Beholder level script: a test-built LEVEL1.INF decoded
// and exported, decoration commands, every instruction and condition term
// of the bytecode decoder, and truncated data that must end.
#include "formats/eob_inf_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/fixtures/eob_level_files.h"
#include "gdat/gdat_item.h"
#include "support/test_support.h"

namespace {

using Bytes = std::vector<uint8_t>;
using qdltest::Capture;
using qdltest::InOrder;
using qdltest::TempDir;

using eobfix::InfBuilder;

// Builds the fixed name field of a decoration command. Shorter names are padded with zeros, longer
// ones are cut, and a name of exactly 12 characters leaves no room for a closing zero.
Bytes Name12(const std::string& name) {
    Bytes b(12, 0);
    for (size_t i = 0; i < name.size() && i < 12; ++i) b[i] = static_cast<uint8_t>(name[i]);
    return b;
}

// LEVEL1.INF: a kobold at (5,3) with weapon 0x0102 and possession 7; no
// decorations; encounters(5), a condition on true, a goto back to the
// start, and one trigger at (5,3) with flags 08 to the start.
InfBuilder Level1() {
    InfBuilder b;
    // The square (5, 3) is stored as y * 32 + x = 3 * 32 + 5 = 101 = 0x65, low byte first.
    b.Names("LEVEL1.MAZ", "BRICK.VCN", "BRICK.PAL", "kobold", "leech").Monster(0, 1, 0, 5, 3, 0x0102, 7);
    // E6 05 is encounters(5). EE 01 EE 10 00 pushes true, ends the condition and names 0010 as its
    // target. F2 F4 01 goes to 01F4. Then 01 opens the trigger table with one entry, 00 is
    // skipped, and 65 00 08 F4 01 is square, flags and target. 01F4 is 500, the file offset at
    // which the events begin.
    b.events = {0xE6, 0x05, 0xEE, 0x01, 0xEE, 0x10, 0x00, 0xF2, 0xF4, 0x01, 0x01, 0x00, 0x65, 0x00, 0x08, 0xF4, 0x01};
    return b;
}

std::unique_ptr<EobInfFile> InfOf(const Bytes& f) {
    return std::make_unique<EobInfFile>(GDATItem(f.data(), static_cast<uint32_t>(f.size())));
}

TEST(EobInfFile, Level1DecodesItsHeaderMonstersAndEvents) {
    auto inf = InfOf(Level1().File());
    bool ok = false;
    qdltest::Captured c = Capture([&] { ok = inf->Decode(); });
    ASSERT_TRUE(ok);
    // The offsets follow from the layout. Monster slots start at 4E (78) and take 14 bytes each,
    // so 30 slots end at 498 = 01F2. The two-byte decoration count comes next, and without
    // decorations the events start at 500 = 01F4. In the first slot 65 00 is the square, 02 01 the
    // weapon and 07 00 the possession.
    EXPECT_TRUE(InOrder(
        c.out, {"Decoding EOB INF file ...\n", "[0002] MAZE = LEVEL1.MAZ\n", "[000E] WALLSET = BRICK.VCN\n",
                "[001A] PALETTE = BRICK.PAL\n", "[0030] MONSTER1 = kobold\n", "[003D] MONSTER2 = leech\n",
                "[004E] MON 01 / T=0 (kobold)  65 00 00 00 00 00 00 00 02 01 07 00\n", "[005C] MON 00 / T=0 (kobold) ",
                "[01F2] Decoration Instructions; #CMD = 0\n", "[01F4] Event Instructions\n", "label_01F4:\n",
                "\teob1_encounters(5);\n", "label_01F6:\n", "\teob1_push(true);\n",
                "\tif(!eob1_pop())\n\t\tthen goto label_0010;\n", "label_01FB:\n", "\tgoto label_01F4;\n",
                "trigger_000(5, 3)\n{\n\tcondition_flag(08);\n\tgoto label_01f4;\n}\n"}));
    EXPECT_EQ(inf->decoded, 1);
    EXPECT_EQ(inf->eventOffset, 500u);
    // The kept bytes include the trigger table: 10 bytes of instructions and 7 of table.
    EXPECT_EQ(inf->events.size(), 17u);
    // Searching backwards from position 0 can only match at the very start, so the script must
    // open with these lines.
    EXPECT_EQ(inf->script.rfind("label_01F4:\n\teob1_encounters(5);\n", 0), 0u);
}

TEST(EobInfFile, ExportWritesTheBytesAndTheSummary) {
    TempDir dir;
    const Bytes file = Level1().File();
    auto inf = InfOf(file);
    bool ok = false;
    Capture([&] { ok = inf->Export("out/level1.inf.txt"); });  // decodes first
    ASSERT_TRUE(ok);
    EXPECT_EQ(dir.ReadBytes("out/level1.inf.txt.dec"), file);
    const std::string summary = dir.Read("out/level1.inf.txt");
    // The weapon word 0x0102 is printed in decimal as 258. An empty slot still gets its line, so
    // the numbers run from 00 to 29.
    EXPECT_TRUE(InOrder(
        summary, {"[GENERAL]\r\nMaze=LEVEL1.MAZ\r\nWallset=BRICK.VCN\r\nPalette=BRICK.PAL\r\n"
                  "Creature1=kobold\r\nCreature2=leech\r\n[CREATURES]\r\n",
                  "00=01 @(05,03)  [          kobold] weapon = 258 possession = 7\r\n01=00 \r\n", "05=00 \r\n",
                  "29=00 \r\n[DECORATIONS]\r\n[COMMANDS]\r\nlabel_01F4:\r\n", "\tgoto label_01f4;\r\n}\r\n\r\n"}));
    // InOrder only finds pieces, so the end is checked separately: the last brace and one blank
    // line.
    EXPECT_EQ(summary.substr(summary.size() - 5), "}\r\n\r\n");
}

TEST(EobInfFile, DecorationCommandsAndTheirNames) {
    InfBuilder b;
    Bytes ec = {0xEC};
    const Bytes n1 = Name12("WALLDECO1234"), n2 = Name12("SECOND");  // the first fills its 12 bytes
    ec.insert(ec.end(), n1.begin(), n1.end());
    ec.insert(ec.end(), n2.begin(), n2.end());
    // FB takes five operand bytes. 77 is not a known command: it is reported as bad, yet still
    // counted and stepped over as a single byte, so the events behind it are found.
    b.Decoration(ec).Decoration({0xFB, 1, 2, 3, 4, 5}).Decoration({0x77});
    // The two zeros after the abort form a trigger table with a count of 0.
    b.events = {0xF1, 0x00, 0x00};
    auto inf = InfOf(b.File());
    qdltest::Captured c = Capture([&] { EXPECT_TRUE(inf->Decode()); });
    EXPECT_TRUE(InOrder(c.out, {"[01F2] Decoration Instructions; #CMD = 3\n", "DCMD 00 EC WALLDECO1234 SECOND\n",
                                "DCMD 01 FB [01 02 03 04 05]\n", "[0214] Event Instructions\n", "label_0214:\n",
                                "\teob1_abort;\n*************\n"}));
    EXPECT_NE(c.err.find("Bad decoration command"), std::string::npos) << c.err;
    ASSERT_EQ(inf->decorations.size(), 3u);
    // The stored name needs room for 12 characters and a closing zero, which the file does not
    // supply here.
    EXPECT_STREQ(inf->decorations[0].name1, "WALLDECO1234");
    // EC takes 1 + 12 + 12 = 25 bytes, FB takes 1 + 5 = 6 and the bad command 1. The sum is 532,
    // printed above as 0214.
    EXPECT_EQ(inf->eventOffset, 500u + 25 + 6 + 1);
}

TEST(EobInfEvents, EveryInstructionAndTerm) {
    struct Case {
        const char* what;
        // Squares are y * 32 + x, but their byte order depends on the instruction. Items, doors,
        // teleports, condition terms and triggers store the low byte first, so 65 00 is (5, 3).
        // The wall instructions FE and FF store the high byte first: 00 65 is (5, 3), and 01 23 is
        // 0x0123 = 291 = 9 * 32 + 3, thus (3, 9).
        Bytes bytes;
        // The complete expected output. Each instruction gets a label with its byte offset, even
        // one that prints nothing else, such as FF EA. The terms inside a condition share the
        // label of that condition.
        std::string text;
    };
    // EE opens a condition, and a second EE closes it, followed by a two-byte target. A small byte
    // where an instruction is due, such as 02, is the trigger count; the byte after it is skipped,
    // and each trigger takes five bytes. The count may exceed the data: with 09 and one whole
    // trigger, the output stops after that one. The backslashes in ?\?\? keep a compiler from
    // reading a trigraph.
    const std::vector<Case> cases = {
        {"encounters, then a trigger count of 0", {0xE6, 0x05, 0x00, 0x00}, "label_0000:\n\teob1_encounters(5);\n"},
        {"item_new", {0xEA, 0x34, 0x12, 0x65, 0x00, 0x07}, "label_0000:\n\teob1_item_new(5, 3, 7, 1234);\n"},
        {"give_xp", {0xEB, 0x02, 0x10, 0x27}, "label_0000:\n\teob1_give_xp(2,10000);\n"},
        {"change_to_map", {0xEC, 0x02, 0x65, 0x00, 0x01, 0x03}, "label_0000:\n\teob1_change_to_map(2, 5, 3, 1, 3);\n"},
        {"consume from the mouse and from a square",
         {0xED, 0xFF, 0xED, 0x02, 0x65, 0x00},
         "label_0000:\n\teob1_item_consume_mouse();\nlabel_0002:\n\teob1_item_consume(5, 3, 2);\n"},
        {"a condition on true",
         {0xEE, 0x01, 0xEE, 0x10, 0x00},
         "label_0000:\n\teob1_push(true);\n\tif(!eob1_pop())\n\t\tthen goto label_0010;\n"},
        {"abort and goto",
         {0xF1, 0xF2, 0x34, 0x12},
         "label_0000:\n\teob1_abort;\n*************\nlabel_0001:\n\tgoto label_1234;\n"},
        {"sound and setflag",
         {0xF6, 1, 2, 3, 0xF7, 4, 5},
         "label_0000:\n\teob1_sound(1,2,3);\nlabel_0004:\n\teob1_setflag(4,5);\n"},
        {"send_message",
         {0xF8, 'H', 'i', ' ', '!', 0x00, 0x09, 0x00, 0xF1},
         "label_0000:\n\teob1_send_message(\"Hi !\",9);\nlabel_0008:\n\teob1_abort;\n*************\n"},
        {"teleport", {0xFA, 0x01, 0x65, 0x00, 0x21, 0x00}, "label_0000:\n\teob1_teleport(01, 5, 3, 1, 1)\n"},
        {"doors",
         {0xFC, 0x65, 0x00, 0xFD, 0x21, 0x00},
         "label_0000:\n\teob1_close_door(5, 3)\nlabel_0003:\n\teob1_open_door(1, 1)\n"},
        {"change_wall of type 0xEA takes 3 bytes",
         {0xFE, 0xEA, 0x01, 0x23, 0xF1},
         "label_0000:\n\teob1_change_wall(234, 3, 9, 0, 0)\nlabel_0004:\n\teob1_abort;\n*************\n"},
        {"change_wall of another type",
         {0xFE, 0x01, 0x00, 0x65, 0x07, 0x08},
         "label_0000:\n\teob1_change_wall(1, 5, 3, 7, 8)\n"},
        {"wall sides, the silent 0xEA and a wall face",
         {0xFF, 0xF7, 0x00, 0x65, 0x04, 0xFF, 0xEA, 0x00, 0x65, 0xFF, 0x02, 0x00, 0x21, 0x05, 0x06},
         "label_0000:\n\teob1_set_wallsides(F7, 5, 3, 4)\nlabel_0005:\nlabel_0009:\n"
         "\teob1_set_wallface(02, 1, 1, 5, 6)\n"},
        {"an op not in the table takes no operands",
         {0xE0, 0xF3, 0xF1},
         "label_0000:\nlabel_0001:\nlabel_0002:\n\teob1_abort;\n*************\n"},
        {"every term",
         {0xEE, 0x00, 0x80, 0xDB, 1, 2,    3,    0xDC, 4,    0xDD, 5,    0xE0, 0xE7, 0xE1, 0xE7,
          0xF6, 0xE7, 0x00, 0xE9, 2, 0x65, 0x00, 0xED, 0xEF, 7,    0xF0, 1,    2,    0xF1, 1,
          2,    3,    4,    0xF5, 1, 2,    0x65, 0x00, 0xF7, 0x21, 0x00, 0x99, 0xEE, 0x00, 0x00},
         "label_0000:\n\teob1_push(false);\n\teob1_push(80);\n\teob1_push(rollDice(1,2,3));\n"
         "\teob1_push(party.containsClass(4));\n\teob1_push(party.containsRace(5));\n"
         "\teob1_push(trigger.flags);\n\teob1_push(party.pointeritem.type);\n"
         "\teob1_push(party.pointeritem.value);\n\teob1_push(?\?\?);\n\teob1_push(maze.getWallSide(2, 5, 3));\n"
         "\teob1_push(party.getDirection());\n\teob1_push(maze.getFlag(7));\n\teob1_push(getFlag(1, 2));\n"
         "\teob1_push(party.inventory.count(1, 2, 3, 4));\n\teob1_push(maze.count(1, 2, 5, 3));\n"
         "\teob1_push(maze.getWallNumber(1, 1));\n\teob1_push(?\?\?);\n"
         "\tif(!eob1_pop())\n\t\tthen goto label_0000;\n"},
        {"operators",
         {0xEE, 0x01, 0x00, 0xFF, 0x02, 0x03, 0xFE, 0xF9, 0xF8, 0xEE, 0x05, 0x00},
         "label_0000:\n\teob1_push(true);\n\teob1_push(false);\n\teob1_push(eob1_pop() == eob1_pop());\n"
         "\teob1_push(02);\n\teob1_push(03);\n\teob1_push(eob1_pop() != eob1_pop());\n"
         "\teob1_push(eob1_pop()==0 || eob1_pop()==0);\n\teob1_push(eob1_pop()!=0 || eob1_pop()!=0);\n"
         "\tif(!eob1_pop())\n\t\tthen goto label_0005;\n"},
        {"two triggers after a skipped byte",
         {0x02, 0xAA, 0x65, 0x00, 0x08, 0x10, 0x00, 0x21, 0x00, 0x01, 0x20, 0x00},
         "trigger_000(5, 3)\n{\n\tcondition_flag(08);\n\tgoto label_0010;\n}\n"
         "trigger_001(1, 1)\n{\n\tcondition_flag(01);\n\tgoto label_0020;\n}\n"},
        {"a trigger count larger than the table",
         {0x09, 0x00, 0x65, 0x00, 0x08, 0x10, 0x00, 0x21},
         "trigger_000(5, 3)\n{\n\tcondition_flag(08);\n\tgoto label_0010;\n}\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(EobInfEventText(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()), 0), c.text);
    }
}

TEST(EobInfEvents, TruncatedDataEndsAndLongTextIsBounded) {
    // A condition without its terminator used to read 0xFF for ever.
    const Bytes open = {0xEE, 0x01};
    // Without the end mark the closing if and goto lines are left out, while the terms decoded so
    // far are kept.
    EXPECT_EQ(EobInfEventText(open.data(), 2, 0), "label_0000:\n\teob1_push(true);\n");
    const Bytes operatorOnly = {0xEE, 0x01, 0xFF};
    EXPECT_EQ(EobInfEventText(operatorOnly.data(), 3, 0),
              "label_0000:\n\teob1_push(true);\n\teob1_push(eob1_pop() == eob1_pop());\n");
    // Null data gives an empty text even with a length of 10, so the length alone must not decide
    // whether bytes are read.
    EXPECT_EQ(EobInfEventText(nullptr, 10, 0), "");

    Bytes text = {0xF8};
    text.insert(text.end(), 1000, 'A');
    text.insert(text.end(), {0x00, 0x05, 0x00, 0xF1});
    const std::string out = EobInfEventText(text.data(), static_cast<uint32_t>(text.size()), 0);
    // Only 255 characters are shown, but all 1000 are stepped over. The instruction takes 1 + 1000
    // + 1 + 2 = 1004 bytes, which puts the next label at 03EC. Stepping by the shortened text
    // would decode leftover letters as script.
    EXPECT_EQ(out, "label_0000:\n\teob1_send_message(\"" + std::string(255, 'A') +
                       "\",5);\nlabel_03EC:\n\teob1_abort;\n*************\n");
}

TEST(EobInfFile, EveryTruncationOfLevel1EndsCleanly) {
    InfBuilder b = Level1();
    Bytes ec = {0xEC};
    const Bytes n = Name12("DECO");
    ec.insert(ec.end(), n.begin(), n.end());
    // EC carries two names, so the cuts also fall inside the second one.
    ec.insert(ec.end(), n.begin(), n.end());
    b.Decoration(ec).Decoration({0xFB, 1, 2, 3, 4, 5});
    // Every instruction kind, so that cuts fall inside each one's operands.
    b.events = {0xEE, 0xDB, 1,   2,   3,    0xF5, 1,    2,    0x65, 0x00, 0xFF, 0xF9, 0xF8, 0xEE, 0x10,
                0x00, 0xF8, 'A', 'B', 0x00, 0x01, 0x00, 0xFE, 0x01, 0x00, 0x65, 0x07, 0x08, 0xFA, 1,
                2,    3,    4,   5,   0xE6, 0x05, 0x01, 0x00, 0x65, 0x00, 0x08, 0xF4, 0x01};
    const Bytes full = b.File();
    // The bound is inclusive, so the last case decodes the whole file.
    for (size_t cut = 0; cut <= full.size(); ++cut) {
        SCOPED_TRACE(cut);
        auto inf = InfOf(Bytes(full.begin(), full.begin() + static_cast<long>(cut)));
        bool ok = true;
        Capture([&] { ok = inf->Decode(); });
        // The first 500 bytes hold the header, the 30 monster slots and the decoration count. A
        // shorter file is refused, while a cut inside the decorations, the instructions or the
        // trigger table still counts as decoded.
        EXPECT_EQ(ok, cut >= 500);
        // This holds for refused files too: the offset must not point past the end of the data.
        EXPECT_LE(inf->eventOffset, cut);
    }
}

}  // namespace
