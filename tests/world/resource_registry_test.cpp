// The definition tables: registrars copy and replace their strings, the
// lookups stay inside their tables, the finders compare as they should and
// the resets give the start values the engine relies on.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/zmem.h"
#include "engine/world/resource_registry.h"
#include "world_fixtures.h"

namespace {

// Exercises the definition tables through their free functions: a test registers rows, reads them
// back with the getters and finders, and checks the strings and numbers they hold. The tables are
// shared by all tests, so the fixture resets them before and after each one. Rows are rewritten in
// place, so a row pointer taken once still shows the effect of later registrations and resets.
// Where string ownership matters, ZCurrentAlloc is compared before and after a run of calls.
class ResourceRegistry : public ::testing::Test {
protected:
    void SetUp() override { worldtest::ResetAllDefinitions(); }
    void TearDown() override { worldtest::ResetAllDefinitions(); }
};

TEST_F(ResourceRegistry, SecondRegistrationReplacesStringsWithoutLeakingAndKeepsTextureIds) {
    // A writable array, so the caller's text can change after the call; a row that kept the
    // pointer would read "Xaster".
    char set[] = "master";
    RegisterTilesetDef(3, set, "Stone", "tilesets/stone", 1);
    set[0] = 'X';  // the row holds its own copy
    VRKTilesetDef* row = GetTilesetDef(0, 3);
    ASSERT_NE(row, nullptr);
    EXPECT_STREQ(row->szSetName, "master");
    // Both fields are set by hand to tell apart what a second registration does to them: the
    // loaded flag returns to 0, the texture id stays.
    row->bLoaded = 1;
    row->iTextureIds[kTilesetFloor] = 77;

    RegisterItemDef(10, 5, "master", "Compass", "compass", "misc/compass", 0);
    VRKItemDef* item = GetItemDef(10, 5);
    SetItemDefActions(item, "look", "point", "spin");
    SetItemDefText(item, "It points north.");
    item->xSounds[kItemSoundTake].iSoundId = 900;

    // The baseline is taken once every string exists, so each round must free exactly what it
    // allocates. The new tileset strings are as long as the old ones ("Stone" and "Sewer", 5
    // letters each), which lets the totals match.
    const int64_t before = ZCurrentAlloc();
    for (int round = 0; round < 3; ++round) {
        RegisterTilesetDef(3, "master", "Sewer", "tilesets/sewer", 0);
        RegisterItemDef(10, 5, "master", "Compass", "compass", "misc/compass", 0);
        // Registering the item has just dropped its actions and text. Unless they were set again,
        // the total would end below the baseline.
        SetItemDefActions(item, "look", "point", "spin");
        SetItemDefText(item, "It points north.");
    }
    EXPECT_EQ(ZCurrentAlloc(), before);  // every old copy was released

    EXPECT_STREQ(row->szLabel, "Sewer");
    EXPECT_STREQ(row->szName, "tilesets/sewer");
    EXPECT_EQ(row->iLoadPass, 0);
    EXPECT_EQ(row->bLoaded, 0);
    EXPECT_EQ(row->iTextureIds[kTilesetFloor], 77);  // until the next graphics load
    EXPECT_EQ(item->xSounds[kItemSoundTake].iSoundId, 0);
    EXPECT_EQ(item->xSounds[kItemSoundTake].iVolume, 100);
    EXPECT_STREQ(item->szActions[2], "spin");
}

// A second registration, even with the same arguments, clears what the separate setters stored, so
// those setters must run after the registrar. Champion stats are the exception.
TEST_F(ResourceRegistry, RegistrationDropsTheCompanionStringsOfItemsAndChampions) {
    RegisterItemDef(5, 2, "master", "Torch", "torch", "weapons/torch", 0);
    VRKItemDef* item = GetItemDef(5, 2);
    SetItemDefActions(item, "swing", "thrust", "parry");
    SetItemDefText(item, "A torch.");
    RegisterItemDef(5, 2, "master", "Torch", "torch", "weapons/torch", 0);
    EXPECT_EQ(item->szActions[0], nullptr);
    EXPECT_EQ(item->szText, nullptr);
    EXPECT_EQ(item->iCategory, 5);

    RegisterChampionDef(4, "master", "Zed", "portrait", "champions", 0);
    SetChampionDefVoice(4, "man1");
    SetChampionDefStat(4, "health", 55.0f);
    RegisterChampionDef(4, "master", "Zed", "portrait", "champions", 0);
    const VRKChampionDef* c = GetChampionDef(4);
    EXPECT_EQ(c->szVoiceName, nullptr);
    EXPECT_EQ(c->iWarCrySound, -1);
    EXPECT_FLOAT_EQ(GetChampionDefStat(4, "health"), 55.0f);  // the stats stay
}

// Tileset rows are the odd case: a bad row index falls back to row 0, while a bad first index
// gives null as in the other tables. The sound getter answers 0.
TEST_F(ResourceRegistry, EveryLookupStaysInsideItsTable) {
    // One value just below the range and two far outside it, so an unchecked index would land well
    // away from the table.
    for (int bad : {-1, -100000, 1 << 30}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(GetTilesetDef(0, bad), GetTilesetDef(0, 0));
        EXPECT_EQ(GetTilesetDef(bad, 0), nullptr);
        EXPECT_EQ(GetItemDef(bad, 0), nullptr);
        EXPECT_EQ(GetItemDef(5, bad), nullptr);
        EXPECT_EQ(GetTeleporterDef(0, bad), nullptr);
        EXPECT_EQ(GetDoorDef(bad, 0), nullptr);
        EXPECT_EQ(GetDoorDecoDef(bad), nullptr);
        EXPECT_EQ(GetFloorDecoDef(bad), nullptr);
        EXPECT_EQ(GetWallDecoDef(0, bad), nullptr);
        EXPECT_EQ(GetPartDecoDef(0, bad), nullptr);
        EXPECT_EQ(GetChampionDef(bad), nullptr);
        EXPECT_EQ(GetCreatureDef(bad, 0), nullptr);
        EXPECT_EQ(GetCreatureDefSet(bad), nullptr);
        EXPECT_EQ(GetCreatureTabInfo(bad), nullptr);
        EXPECT_EQ(GetSpellDef(bad), nullptr);
        EXPECT_EQ(GetImageDef(bad), nullptr);
        EXPECT_EQ(GetVoiceDef(bad), nullptr);
        EXPECT_EQ(GetFontDef(bad), nullptr);
        EXPECT_EQ(GetCreatureMoveSound(bad, 0), 0);
    }
    // The first index past each table.
    EXPECT_EQ(GetTilesetDef(0, 16), GetTilesetDef(0, 0));
    EXPECT_EQ(GetTilesetDef(4, 0), nullptr);
    // Items form 16 categories of 256 rows: 16 and 256 are the first indices outside, and (15,
    // 255) is the last row inside.
    EXPECT_EQ(GetItemDef(16, 0), nullptr);
    EXPECT_EQ(GetItemDef(0, 256), nullptr);
    EXPECT_NE(GetItemDef(15, 255), nullptr);
    EXPECT_EQ(GetDoorDef(0, 16), nullptr);
    EXPECT_EQ(GetFloorDecoDef(64), nullptr);
    EXPECT_EQ(GetWallDecoDef(0, 128), nullptr);
    EXPECT_EQ(GetChampionDef(24), nullptr);
    EXPECT_NE(GetChampionDef(23), nullptr);
    EXPECT_EQ(GetCreatureDef(0, 3), nullptr);
    EXPECT_EQ(GetCreatureDef(128, 0), nullptr);
    EXPECT_EQ(GetImageDef(256), nullptr);
    EXPECT_EQ(GetVoiceDef(32), nullptr);
    EXPECT_EQ(GetFontDef(2), nullptr);
    EXPECT_EQ(GetImageDefCount(), 256);
    // The set getter returns the address of the set's row 0.
    EXPECT_EQ(GetCreatureDefSet(1), GetCreatureDef(0, 1));
}

TEST_F(ResourceRegistry, RegistrarsIgnoreRowsOutsideTheirTables) {
    RegisterTilesetDef(40, "master", "Far", "tilesets/far", 1);  // clamped to row 0
    EXPECT_STREQ(GetTilesetDef(0, 0)->szLabel, "Far");
    // The row carries the index it was stored at, not the 40 that was asked for.
    EXPECT_EQ(GetTilesetDef(0, 0)->iIndex, 0);

    // Measured after the clamped registration above, which does store strings; the calls below
    // must add nothing to it.
    const int64_t before = ZCurrentAlloc();
    RegisterVoiceDef(32, "v", "master", "v", 1);
    RegisterVoiceDef(-1, "v", "master", "v", 1);
    RegisterFontDef(2, "f", "char", 41);
    RegisterDoorDef(16, "master", "d", "doors/d", "d", 1);
    RegisterItemDef(16, 0, "master", "x", "x", "x", 0);
    RegisterItemDef(5, 256, "master", "x", "x", "x", 0);
    RegisterCreatureDef(128, "master", "x", "x", "creatures", 0);
    RegisterChampionDef(24, "master", "x", "x", "champions", 0);
    SetChampionDefStat(24, "health", 1.0f);
    SetChampionDefTitle(-3, "x");
    SetCreatureTabInfoHead(128, "Human", "Tan");
    // A null row is what GetItemDef returns for a bad index, so a setter can take a lookup's
    // result unchecked.
    SetItemDefText(nullptr, "x");
    EXPECT_EQ(ZCurrentAlloc(), before);  // nothing was stored anywhere
    EXPECT_FLOAT_EQ(GetChampionDefStat(24, "health"), 0.0f);
}

// Image rows are not addressed by the caller: the n-th successful registration after a reset lands
// in row n - 1, and the 257th call returns false.
TEST_F(ResourceRegistry, ImageRowsTakeTheNextFreeRowUntilTheTableIsFull) {
    for (int i = 0; i < 256; ++i) {
        // The key names the row it should land in, "img17" in row 17. The string dies at the end
        // of each pass, so the lookups after the loop also need the rows to hold copies.
        const std::string key = "img" + std::to_string(i);
        ASSERT_TRUE(RegisterImageDef("master", key.c_str(), "interface", key.c_str(), "label", 1));
    }
    EXPECT_FALSE(RegisterImageDef("master", "one_too_many", "interface", "x", "x", 1));
    EXPECT_EQ(GetRegisteredImageCount(), 256);
    EXPECT_EQ(GetImageDef(255)->iIndex, 255);
    EXPECT_STREQ(GetImageDef(255)->szKey, "img255");
    EXPECT_EQ(FindImageDef("img17"), GetImageDef(17));
    EXPECT_EQ(FindImageDef("one_too_many"), nullptr);
    EXPECT_EQ(FindImageDef(nullptr), nullptr);
}

TEST_F(ResourceRegistry, FindersCompareAsTheEngineExpects) {
    RegisterSpellDef(4, "master", "Fireball", "spells/fireball", "SFIRBALL", 1);
    // The same symbol in rows 4 and 9: the search returns the lowest row.
    RegisterSpellDef(9, "master", "Fireball again", "spells/fireball", "SFIRBALL", 1);
    EXPECT_EQ(FindSpellDefIndex("SFIRBALL"), 4);
    EXPECT_EQ(FindSpellDef("SFIRBALL"), GetSpellDef(4));
    EXPECT_EQ(FindSpellDefIndex("sfirball"), -1);  // exact comparison
    EXPECT_EQ(FindSpellDef("SNOTHING"), nullptr);
    EXPECT_EQ(FindSpellDef(nullptr), nullptr);

    RegisterVoiceDef(3, "woman1", "master", "woman1", 1);
    EXPECT_EQ(FindVoiceDef("woman1"), GetVoiceDef(3));
    EXPECT_EQ(FindVoiceDef("Woman1"), nullptr);

    // Item names compare without regard to case, categories 0 to 15 in turn.
    RegisterItemDef(10, 7, "master", "Rope", "rope", "misc/rope", 0);
    // Registered second but found first, because category 6 is searched before 10. The match is on
    // "ROPE", the short name; the label "Rope belt" would not equal "Rope".
    RegisterItemDef(6, 30, "master", "Rope belt", "ROPE", "clothing/rope", 0);
    EXPECT_EQ(FindItemDefByName("Rope"), GetItemDef(6, 30));
    EXPECT_EQ(FindItemDefByName("nothing"), nullptr);
    EXPECT_EQ(FindItemDefByName(nullptr), nullptr);

    // Category words, unlike item names, are case-sensitive: "Weapon" falls to category 0, as do
    // unknown words and null.
    const struct {
        const char* word;
        int category;
    } words[] = {{"weapon", 5}, {"clothing", 6}, {"scroll", 7}, {"potion", 8}, {"chest", 9},
                 {"misc", 10},  {"generic", 10}, {"Weapon", 0}, {"armour", 0}, {nullptr, 0}};
    for (const auto& w : words) {
        SCOPED_TRACE(w.word ? w.word : "(none)");
        // Row 12 is not registered in any of these categories; the finder returns the row by
        // position, filled or not.
        EXPECT_EQ(FindItemDefByCategoryName(w.word, "12"), GetItemDef(w.category, 12));
    }
    EXPECT_EQ(FindItemDefByCategoryName("misc", "999"), nullptr);
    EXPECT_EQ(FindItemDefByCategoryName("misc", "-1"), nullptr);
    // A missing number counts as 0, whereas one outside the table gives null.
    EXPECT_EQ(FindItemDefByCategoryName("misc", nullptr), GetItemDef(10, 0));
}

TEST_F(ResourceRegistry, CreatureRowsGoToTheSetOfTheirSetNameAndBuildTheirFolder) {
    const struct {
        // An unknown set name and a null one both go to set 0.
        const char* set;
        int expected;
    } sets[] = {{"master", 0}, {"skullkeep", 1}, {"waterdeep", 2}, {"bloodwych", 0}, {nullptr, 0}};
    for (const auto& s : sets) {
        SCOPED_TRACE(s.set ? s.set : "(none)");
        // Without this, the row left by the pass before would still be named in its own set and
        // fail the check below.
        ResetCreatureDefs();
        RegisterCreatureDef(7, s.set, "Rockpile", "Rockpile", "creatures", 0);
        for (int set = 0; set < 3; ++set)
            EXPECT_EQ(GetCreatureDef(7, set)->szName != nullptr, set == s.expected) << set;
    }
    RegisterCreatureDef(2, "master", "Giggler", "Giggler", "creatures", 0);
    EXPECT_STREQ(GetCreatureDef(2, 0)->szFolder, "creatures/Giggler");
    // With no parent folder the name stands alone, without a leading slash; with no name there is
    // no folder at all, and the earlier one is dropped.
    RegisterCreatureDef(2, "master", "Giggler", "Giggler", nullptr, 0);
    EXPECT_STREQ(GetCreatureDef(2, 0)->szFolder, "Giggler");
    RegisterCreatureDef(2, "master", "Giggler", nullptr, "creatures", 0);
    EXPECT_EQ(GetCreatureDef(2, 0)->szFolder, nullptr);
}

TEST_F(ResourceRegistry, ResetsGiveTheStartValues) {
    RegisterCreatureDef(5, "master", "Ruster", "Ruster", "creatures", 0);
    VRKCreatureDef* c = GetCreatureDef(5, 0);
    // Values unlike the start values, so the checks after the reset can't pass by chance.
    c->iMoveSound = 12;
    c->iHitPointsBase = 80;
    std::strcpy(c->szClass, "beast");
    SetCreatureTabInfoBase(9, "F", "Stonemaiden", "Bluish");
    EXPECT_EQ(GetCreatureMoveSound(5, 0), 12);
    ResetCreatureDefs();
    EXPECT_EQ(c->szName, nullptr);
    EXPECT_EQ(c->iMoveSound, 0);
    // Base hit points start at 1, not 0 like the random part.
    EXPECT_EQ(c->iHitPointsBase, 1);
    EXPECT_EQ(c->iHitPointsRandom, 0);
    EXPECT_STREQ(c->szClass, "unknown");
    // The reset clears the strings but leaves the row its own number.
    EXPECT_EQ(GetCreatureTabInfo(9)->iIndex, 9);
    EXPECT_EQ(GetCreatureTabInfo(9)->szGender, nullptr);
    EXPECT_EQ(GetCreatureTabInfo(9)->szModel, nullptr);

    ResetVoiceDefs();
    EXPECT_EQ(GetVoiceDef(0)->xGetHit.iFirstSound, -1);
    EXPECT_EQ(GetVoiceDef(0)->xGetHit.iLastSound, -1);
    EXPECT_EQ(GetVoiceDef(0)->xDeath.iCount, 0);

    ResetChampionDefs();
    EXPECT_EQ(GetChampionDef(0)->iTextureIds[6], -1);
    // The stat store exists straight after a reset, so stats can be set on a row that was never
    // registered, as the next test does.
    EXPECT_NE(GetChampionDef(0)->xStats, nullptr);

    RegisterFontDef(1, "vrkdata/master/runes", "rune", 24);
    GetFontDef(1)->iGlyphImageIds[3] = 40;
    ResetFontDefs();
    EXPECT_EQ(GetFontDef(1)->iGlyphCount, 0);
    // Glyph images go back to 0, unlike the champion texture ids, which go to -1.
    EXPECT_EQ(GetFontDef(1)->iGlyphImageIds[3], 0);
    EXPECT_EQ(GetFontDef(1)->szFolder, nullptr);
}

TEST_F(ResourceRegistry, ChampionStatsAreNamedValuesOfTheirRow) {
    SetChampionDefStat(2, "health", 48.0f);
    SetChampionDefStat(2, "anti-fire", 35.0f);
    SetChampionDefStat(2, "health", 99.0f);  // added after: the first stays
    EXPECT_FLOAT_EQ(GetChampionDefStat(2, "health"), 48.0f);
    EXPECT_FLOAT_EQ(GetChampionDefStat(2, "anti-fire"), 35.0f);
    // An unknown name, a row without stats and a null name all read as 0, so a caller can't tell a
    // missing stat from one stored as 0.
    EXPECT_FLOAT_EQ(GetChampionDefStat(2, "water"), 0.0f);
    EXPECT_FLOAT_EQ(GetChampionDefStat(3, "health"), 0.0f);
    EXPECT_FLOAT_EQ(GetChampionDefStat(2, nullptr), 0.0f);
}

}  // namespace
