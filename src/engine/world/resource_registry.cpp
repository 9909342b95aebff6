// The definition tables, their registrars, setters, lookups and resets.
#include "engine/world/resource_registry.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/named_value_table.h"
#include "core/zmem.h"

// The position of a name is its index in the value array of ApplyChampionRows: 0 to 3 are health,
// stamina, mana and load, 4 to 10 the attributes, 11 to 26 the sixteen skills. Moving a name
// without moving its value there would store the value under the wrong stat.
const char* const kVRKChampionStatNames[kVRKChampionStatCount] = {
    "health",     "stamina",   "mana",  "load",      "luck",   "strength", "dexterity", "wisdom", "vitality",
    "anti-magic", "anti-fire", "swing", "thrust",    "club",   "parry",    "steal",     "fight",  "throw",
    "shoot",      "identify",  "heal",  "influence", "defend", "fire",     "air",       "earth",  "water"};

namespace {

// The upper bound is exclusive, so a count can be passed directly as the size of the array being
// indexed.
bool InRange(int n, int count) { return n >= 0 && n < count; }

// Releases the old copy and stores a fresh one (null for a missing text).
void Replace(char*& field, const char* text) {
    // The old copy is released before the new text is read, so text must not point into the
    // field's own current string.
    if (field) ZReleaseMem(field);
    field = ZStrDup(text);
}

// Setting the field to null makes a second release do nothing, which lets registrars and resets
// both call it on the same field.
void Release(char*& field) {
    if (field) ZReleaseMem(field);
    field = nullptr;
}

// Compares whole strings without regard to case: "Axe" equals "AXE", but not "Axes". A null on
// either side is never a match, so rows without a name are passed over by the search.
bool SameNoCase(const char* a, const char* b) {
    if (!a || !b) return false;
    // The casts matter because tolower is undefined for negative values, which a plain char above
    // 127 can have.
    for (; *a && *b; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
    // The loop also ends when one string runs out; they are equal only if both have reached their
    // terminator.
    return *a == *b;
}

// Exact, case-sensitive comparison in which null equals nothing; rows with no key therefore never
// match a search.
bool Same(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }

// The common part of the rows that carry set, label and folder.
template <class Row>
void RegisterNamed(Row& row, const char* set, const char* label, const char* folder) {
    Replace(row.szSetName, set);
    Replace(row.szLabel, label);
    Replace(row.szFolder, folder);
    // A row registered again counts as not loaded and drops its texture id, so it does not keep
    // pointing at the pictures of its former definition.
    row.bLoaded = 0;
    row.iBaseTextureId = 0;
}

// Covers just the three shared texts. A reset that goes on to overwrite the row must release the
// row's other texts itself, or their memory is lost.
template <class Row>
void ReleaseNamed(Row& row) {
    Release(row.szSetName);
    Release(row.szLabel);
    Release(row.szFolder);
}

// An empty group has a count of 0 and -1 at both ends, as 0 could be read as a sound index.
void ResetVoiceGroup(VRKVoiceGroup& g) {
    g.iFirstSound = -1;
    g.iLastSound = -1;
    g.iCount = 0;
}

}  // namespace

// The two member pointers choose which pair of fields is written, so head, torso, legs, feet and
// arms share one range check and one copying rule. An index outside the table changes nothing.
void VRKDefinitions::SetTabPair(int n, char* VRKCreatureTabInfo::*kind, char* VRKCreatureTabInfo::*colour,
                                const char* k, const char* c) {
    VRKCreatureTabInfo* row = TabInfoRow(n);
    if (!row) return;
    Replace(row->*kind, k);
    Replace(row->*colour, c);
}

// The champion registrar, setters and getters go through this check, so a bad index ends as a null
// row instead of an access outside xChampions.
VRKChampionDef* VRKDefinitions::ChampionRow(int n) { return InRange(n, kVRKChampionRows) ? &xChampions[n] : nullptr; }

VRKCreatureTabInfo* VRKDefinitions::TabInfoRow(int n) { return GetCreatureTabInfo(n); }

// Every name maps to set 0. Tilesets, teleporters, doors and wall decorations are therefore
// registered in their first set, and two rows with the same index but different set names address
// the same definition.
int ResourceManager_GetSetIndex(const char*) { return 0; }

// Creatures do have separate sets: index 5 of "skullkeep" and index 5 of "waterdeep" are two rows,
// in sets 1 and 2. Any other name, a null or a different spelling in case gives set 0.
int GetCreatureSetIndex(const char* name) {
    if (Same(name, "skullkeep")) return 1;
    if (Same(name, "waterdeep")) return 2;
    return 0;
}

// ----------------------------------------------------------- registrars

int ClampTilesetIndex(int n) { return InRange(n, kVRKTilesetRows) ? n : 0; }

void VRKDefinitions::RegisterTilesetDef(int n, const char* set, const char* label, const char* name, int loadPass) {
    // The clamped value is used for the row and for iIndex alike: -1 and kVRKTilesetRows both
    // overwrite row 0. No null check is needed after this.
    n = ClampTilesetIndex(n);
    VRKTilesetDef& row = xTilesets[ResourceManager_GetSetIndex(set)][n];
    row.iIndex = n;
    Replace(row.szSetName, set);
    Replace(row.szLabel, label);
    Replace(row.szName, name);
    row.bLoaded = 0;
    row.iLoadPass = loadPass;
    row.iBaseTextureId = 0;
}

// Fills one item row and clears what the companion files add to it. An index or category outside
// the table is ignored without a report, so callers that count skipped rows must check the range
// themselves.
void VRKDefinitions::RegisterItemDef(int category, int n, const char* set, const char* label, const char* itemName,
                                     const char* folder, int loadPass) {
    VRKItemDef* row = GetItemDef(category, n);
    if (!row) return;
    RegisterNamed(*row, set, label, folder);
    Replace(row->szItemName, itemName);
    row->iLoadPass = loadPass;
    row->iIndex = n;
    row->iCategory = category;
    // Actions, text and slot belong to the former definition; ApplyItemActions and ApplyItemTexts
    // fill them again, and so must run after registration.
    for (char*& action : row->szActions) Release(action);
    Release(row->szSpare);
    Release(row->szText);
    Release(row->szSlot);
    // Each sound slot goes back to zeros with 100 in its last field.
    for (VRKItemSoundSlot& s : row->xSounds) s = {0, 0, 0, 100};
}

// The last parameter is the load pass, which teleporter rows do not keep; it is accepted so that
// the call has the same shape as the one for doors.
void VRKDefinitions::RegisterTeleporterDef(int n, const char* set, const char* label, const char* folder,
                                           const char* key, int) {
    VRKTeleporterDef* row = GetTeleporterDef(ResourceManager_GetSetIndex(set), n);
    if (!row) return;
    RegisterNamed(*row, set, label, folder);
    Replace(row->szKey, key);
    row->iIndex = n;
}

void VRKDefinitions::RegisterDoorDef(int n, const char* set, const char* label, const char* folder, const char* key,
                                     int loadPass) {
    // The set name picks the table and is also stored in the row as text.
    VRKDoorDef* row = GetDoorDef(ResourceManager_GetSetIndex(set), n);
    if (!row) return;
    RegisterNamed(*row, set, label, folder);
    Replace(row->szKey, key);
    row->iIndex = n;
    row->iLoadPass = loadPass;
}

// Door decorations have one table for all sets, so the set name is only stored. The load pass is
// not kept.
void VRKDefinitions::RegisterDoorDecoDef(int n, const char* set, const char* label, const char* folder, const char* key,
                                         int) {
    VRKDoorDecoDef* row = GetDoorDecoDef(n);
    if (!row) return;
    RegisterNamed(*row, set, label, folder);
    Replace(row->szKey, key);
    row->iIndex = n;
}

void VRKDefinitions::RegisterFloorDecoDef(int n, const char* set, const char* label, const char* folder, int loadPass) {
    // No set index is involved: floor decorations of all sets share one table, and the index alone
    // decides which row is replaced.
    VRKFloorDecoDef* row = GetFloorDecoDef(n);
    if (!row) return;
    RegisterNamed(*row, set, label, folder);
    row->iIndex = n;
    row->iLoadPass = loadPass;
}

void VRKDefinitions::RegisterWallDecoDef(int n, const char* set, const char* label, const char* folder, int loadPass) {
    // Unlike floor decorations, these are kept per set, so the lookup needs the set index too.
    VRKWallDecoDef* row = GetWallDecoDef(ResourceManager_GetSetIndex(set), n);
    if (!row) return;
    RegisterNamed(*row, set, label, folder);
    row->iIndex = n;
    row->iLoadPass = loadPass;
}

void VRKDefinitions::RegisterPartDecoDef(int n, const char* set, const char* label, const char* folder, int loadPass) {
    // The 0 has no effect, because GetPartDecoDef ignores its first parameter.
    VRKPartDecoDef* row = GetPartDecoDef(0, n);
    if (!row) return;
    RegisterNamed(*row, set, label, folder);
    row->iIndex = n;
    row->iLoadPass = loadPass;
}

// Registers the champion's texts and clears its load state. The title and the stats are not
// touched, so they keep earlier values until ApplyChampionRows or ResetChampionDefs changes them.
void VRKDefinitions::RegisterChampionDef(int n, const char* set, const char* name, const char* text,
                                         const char* parentFolder, int loadPass) {
    VRKChampionDef* row = ChampionRow(n);
    if (!row) return;
    Replace(row->szSetName, set);
    Replace(row->szName, name);
    Replace(row->szText, text);
    Replace(row->szParentFolder, parentFolder);
    // The voice is named by champions.csv, not by the resource row, so it stays null until
    // SetChampionDefVoice runs.
    Release(row->szVoiceName);
    row->bLoaded = 0;
    row->iBaseTextureId = 0;
    row->iLoadPass = loadPass;
    row->iIndex = n;
    row->iReserved1 = -1;
    row->iReserved2 = -1;
    // -1 stands for no sound, as in an empty voice group.
    row->iWarCrySound = -1;
}

void VRKDefinitions::RegisterCreatureDef(int n, const char* setName, const char* label, const char* name,
                                         const char* parentFolder, int loadPass) {
    // The row is found by index and set, with the index first; the set comes from the name, so the
    // same index can be registered once in each set.
    VRKCreatureDef* row = GetCreatureDef(n, GetCreatureSetIndex(setName));
    if (!row) return;
    Replace(row->szSetName, setName);
    Replace(row->szLabel, label);
    Replace(row->szName, name);
    // Released here because both branches below assign the pointer directly instead of going
    // through Replace.
    Release(row->szFolder);
    if (name && parentFolder) {
        // The 2 extra bytes are the slash and the terminator: "creatures" and "rat" need 9 + 3 + 2
        // = 14 bytes for "creatures/rat".
        const size_t size = std::strlen(parentFolder) + std::strlen(name) + 2;
        row->szFolder = static_cast<char*>(ZRequestMem(1, static_cast<int>(size)));
        // If the memory request fails, the folder stays null and the rest of the row is still
        // registered.
        if (row->szFolder) std::snprintf(row->szFolder, size, "%s/%s", parentFolder, name);
    } else {
        // Without a parent folder the name alone is the folder; without a name the folder is null.
        row->szFolder = ZStrDup(name);
    }
    row->bLoaded = 0;
    row->iBaseTextureId = 0;
    row->iLoadPass = loadPass;
    row->iIndex = n;
    row->iCleared = 0;
}

// Stores neither an index nor the load pass. A spell's index is its position in xSpells, which
// FindSpellDefIndex works out from the key.
void VRKDefinitions::RegisterSpellDef(int n, const char* set, const char* label, const char* folder, const char* key,
                                      int) {
    VRKSpellDef* row = GetSpellDef(n);
    if (!row) return;
    RegisterNamed(*row, set, label, folder);
    Replace(row->szKey, key);
}

bool VRKDefinitions::RegisterImageDef(const char* set, const char* key, const char* folder, const char* fileName,
                                      const char* label, int) {
    // xImageCount is both the number of registered images and the next free row. When it reaches
    // kVRKImageRows, nothing is changed and the caller gets false.
    if (!InRange(xImageCount, kVRKImageRows)) return false;
    VRKImageDef& row = xImages[xImageCount];
    // Images are appended and a key already present is not looked for, so registering it twice
    // uses two rows and FindImageDef returns the first.
    RegisterNamed(row, set, label, folder);
    Replace(row.szKey, key);
    Replace(row.szFileName, fileName);
    // With 5 images registered, the new one takes row 5 and index 5, and the count becomes 6.
    row.iIndex = xImageCount;
    ++xImageCount;
    return true;
}

// Leaves the war cry, hit and death sound groups as they are; only ResetVoiceDefs sets them back
// to empty.
void VRKDefinitions::RegisterVoiceDef(int n, const char* key, const char* set, const char* folder, int loadPass) {
    VRKVoiceDef* row = GetVoiceDef(n);
    if (!row) return;
    Replace(row->szKey, key);
    Replace(row->szSetName, set);
    Replace(row->szFolder, folder);
    row->bLoaded = 0;
    row->iLoadPass = loadPass;
    row->iIndex = n;
}

void VRKDefinitions::RegisterFontDef(int slot, const char* folder, const char* glyphPrefix, int glyphCount) {
    VRKFontDef* row = GetFontDef(slot);
    if (!row) return;
    Replace(row->szFolder, folder);
    Replace(row->szGlyphPrefix, glyphPrefix);
    // Limits the count to 0 to 128, the number of glyph ids a font row holds: 41 stays 41, 200
    // becomes 128 and -3 becomes 0.
    row->iGlyphCount = glyphCount < 0 ? 0 : glyphCount > 128 ? 128 : glyphCount;
    row->bLoaded = 0;
}

// ------------------------------------------------ setters and finders

void VRKDefinitions::SetItemDefActions(VRKItemDef* def, const char* first, const char* second, const char* third) {
    // The finders return null when nothing matches, so the pointer is checked before the row is
    // touched.
    if (!ZIsValidPointer(def)) return;
    // Each argument replaces one action, and a null one leaves that action empty rather than
    // keeping the old text.
    Replace(def->szActions[0], first);
    Replace(def->szActions[1], second);
    Replace(def->szActions[2], third);
}

void VRKDefinitions::SetItemDefText(VRKItemDef* def, const char* text) {
    if (!ZIsValidPointer(def)) return;
    Replace(def->szText, text);
}

void VRKDefinitions::SetItemDefSlot(VRKItemDef* def, const char* word) {
    if (!ZIsValidPointer(def)) return;
    // A dash in the file means no slot and is stored as null, so readers need to test only for
    // null.
    if (word == nullptr || Same(word, "-"))
        Release(def->szSlot);
    else
        Replace(def->szSlot, word);
}

VRKItemDef* VRKDefinitions::FindItemDefByCategoryName(const char* word, const char* indexText) {
    // These numbers must agree with the categories that the resource kinds in definition_files.cpp
    // register under, or a text would land on another item.
    static const struct {
        const char* word;
        int category;
    } kWords[] = {{"weapon", 5}, {"clothing", 6}, {"scroll", 7},  {"potion", 8},
                  {"chest", 9},  {"misc", 10},    {"generic", 10}};
    int category = 0;
    // The words are distinct, so at most one entry matches and leaving the loop early would not
    // change the result.
    for (const auto& w : kWords)
        if (Same(word, w.word)) category = w.category;
    // A missing index text counts as 0, and so does one that does not start with a number. An
    // index outside the table gives null.
    return GetItemDef(category, indexText ? std::atoi(indexText) : 0);
}

// Searches category by category and row by row, ignoring case. If two items share a name, the one
// in the lower category, or the lower row within it, is returned and the other cannot be reached
// by name.
VRKItemDef* VRKDefinitions::FindItemDefByName(const char* name) {
    if (!name) return nullptr;
    for (auto& category : xItems)
        for (VRKItemDef& row : category)
            if (SameNoCase(row.szItemName, name)) return &row;
    return nullptr;
}

void VRKDefinitions::SetChampionDefTitle(int n, const char* title) {
    // Copies the title; an index outside the table is ignored, and a null title clears the field.
    if (VRKChampionDef* row = ChampionRow(n)) Replace(row->szTitle, title);
}

void VRKDefinitions::SetChampionDefVoice(int n, const char* voiceName) {
    // Stores the voice's name as text only; nothing here checks that a voice with that key is
    // registered.
    if (VRKChampionDef* row = ChampionRow(n)) Replace(row->szVoiceName, voiceName);
}

void VRKDefinitions::SetChampionDefStat(int n, const char* name, float value) {
    VRKChampionDef* row = ChampionRow(n);
    if (!row) return;
    // ResetChampionDefs gives every row a table, but a champion may be set before any reset has
    // run, so the table is made on first use.
    if (!row->xStats) row->xStats = new NamedValueTable();
    row->xStats->Add(name, value);
}

// Returns 0 for a bad index, a champion without a table or a null name, so callers cannot tell
// these cases from a stat that is really 0.
float VRKDefinitions::GetChampionDefStat(int n, const char* name) {
    VRKChampionDef* row = ChampionRow(n);
    if (!row || !row->xStats || !name) return 0.0f;
    return row->xStats->GetValue(name);
}

// The base has three texts instead of a kind and a colour, so it does not go through SetTabPair.
void VRKDefinitions::SetCreatureTabInfoBase(int n, const char* gender, const char* model, const char* skinColour) {
    VRKCreatureTabInfo* row = TabInfoRow(n);
    if (!row) return;
    Replace(row->szGender, gender);
    Replace(row->szModel, model);
    Replace(row->szSkinColour, skinColour);
}

void VRKDefinitions::SetCreatureTabInfoHead(int n, const char* kind, const char* colour) {
    // The kind comes first and the colour second in both the member pointers and the texts;
    // swapping one pair alone would store them crosswise.
    SetTabPair(n, &VRKCreatureTabInfo::szHeadKind, &VRKCreatureTabInfo::szHeadColour, kind, colour);
}
void VRKDefinitions::SetCreatureTabInfoTorso(int n, const char* kind, const char* colour) {
    SetTabPair(n, &VRKCreatureTabInfo::szTorsoKind, &VRKCreatureTabInfo::szTorsoColour, kind, colour);
}
void VRKDefinitions::SetCreatureTabInfoLegs(int n, const char* kind, const char* colour) {
    SetTabPair(n, &VRKCreatureTabInfo::szLegsKind, &VRKCreatureTabInfo::szLegsColour, kind, colour);
}
void VRKDefinitions::SetCreatureTabInfoFeet(int n, const char* kind, const char* colour) {
    SetTabPair(n, &VRKCreatureTabInfo::szFeetKind, &VRKCreatureTabInfo::szFeetColour, kind, colour);
}
void VRKDefinitions::SetCreatureTabInfoArms(int n, const char* kind, const char* colour) {
    SetTabPair(n, &VRKCreatureTabInfo::szArmsKind, &VRKCreatureTabInfo::szArmsColour, kind, colour);
}

// ------------------------------------------------------------- lookups

VRKTilesetDef* VRKDefinitions::GetTilesetDef(int set, int n) {
    // A bad set gives null, but a bad row index falls back to row 0, so an unknown tileset still
    // yields a definition.
    if (!InRange(set, kVRKResourceSets)) return nullptr;
    return &xTilesets[set][ClampTilesetIndex(n)];
}

// Null for a category or index outside the table; the item registrar and the finder by category
// rely on this as their only range check.
VRKItemDef* VRKDefinitions::GetItemDef(int category, int n) {
    if (!InRange(category, kVRKItemCategories) || !InRange(n, kVRKItemRows)) return nullptr;
    return &xItems[category][n];
}

// Returns a row even when nothing was registered there, in which case its texts are null. The same
// holds for the other lookups by index.
VRKTeleporterDef* VRKDefinitions::GetTeleporterDef(int set, int n) {
    if (!InRange(set, kVRKResourceSets) || !InRange(n, kVRKTeleporterRows)) return nullptr;
    return &xTeleporters[set][n];
}

VRKDoorDef* VRKDefinitions::GetDoorDef(int set, int n) {
    // Both parts are checked, because a bad index within a valid set would otherwise reach into
    // the next set's rows.
    if (!InRange(set, kVRKResourceSets) || !InRange(n, kVRKDoorRows)) return nullptr;
    return &xDoors[set][n];
}

VRKDoorDecoDef* VRKDefinitions::GetDoorDecoDef(int n) {
    return InRange(n, kVRKDoorDecoRows) ? &xDoorDecos[n] : nullptr;
}

VRKFloorDecoDef* VRKDefinitions::GetFloorDecoDef(int n) {
    return InRange(n, kVRKFloorDecoRows) ? &xFloorDecos[n] : nullptr;
}

VRKWallDecoDef* VRKDefinitions::GetWallDecoDef(int set, int n) {
    if (!InRange(set, kVRKResourceSets) || !InRange(n, kVRKWallDecoRows)) return nullptr;
    return &xWallDecos[set][n];
}

// Takes a set for the same call shape as the wall decorations, but there is one table for all
// sets.
VRKPartDecoDef* VRKDefinitions::GetPartDecoDef(int, int n) {
    return InRange(n, kVRKPartDecoRows) ? &xPartDecos[n] : nullptr;
}

VRKChampionDef* VRKDefinitions::GetChampionDef(int n) { return ChampionRow(n); }

// Gives the first of kVRKCreatureRows rows in a set, so callers can walk the set; null when the
// set is out of range.
VRKCreatureDef* VRKDefinitions::GetCreatureDefSet(int set) {
    return InRange(set, kVRKCreatureSets) ? xCreatures[set] : nullptr;
}

// Takes the index first and the set second, the reverse of the door, teleporter and wall
// decoration lookups. Both are plain ints, so swapped arguments compile.
VRKCreatureDef* VRKDefinitions::GetCreatureDef(int n, int set) {
    if (!InRange(set, kVRKCreatureSets) || !InRange(n, kVRKCreatureRows)) return nullptr;
    return &xCreatures[set][n];
}

VRKCreatureTabInfo* VRKDefinitions::GetCreatureTabInfo(int n) {
    return InRange(n, kVRKCreatureTabInfoRows) ? &xTabInfos[n] : nullptr;
}

VRKSpellDef* VRKDefinitions::GetSpellDef(int n) { return InRange(n, kVRKSpellRows) ? &xSpells[n] : nullptr; }

// Goes through the whole table in order, so the lowest index wins when a key occurs twice. -1
// means not found or a null key.
int VRKDefinitions::FindSpellDefIndex(const char* key) {
    if (!key) return -1;
    for (int i = 0; i < kVRKSpellRows; ++i)
        if (Same(xSpells[i].szKey, key)) return i;
    return -1;
}

// A failed search gives -1, which the range check of GetSpellDef turns into null.
VRKSpellDef* VRKDefinitions::FindSpellDef(const char* key) { return GetSpellDef(FindSpellDefIndex(key)); }

VRKImageDef* VRKDefinitions::GetImageDef(int n) { return InRange(n, kVRKImageRows) ? &xImages[n] : nullptr; }

// Scans all rows, not just the registered ones; free rows have a null key and cannot match.
VRKImageDef* VRKDefinitions::FindImageDef(const char* key) {
    if (!key) return nullptr;
    for (VRKImageDef& row : xImages)
        if (Same(row.szKey, key)) return &row;
    return nullptr;
}

// The size of the table, for loops over GetImageDef; GetRegisteredImageCount tells how many rows
// are filled.
int VRKDefinitions::GetImageDefCount() { return kVRKImageRows; }

int VRKDefinitions::GetRegisteredImageCount() { return xImageCount; }

VRKVoiceDef* VRKDefinitions::GetVoiceDef(int n) { return InRange(n, kVRKVoiceRows) ? &xVoices[n] : nullptr; }

// Finds a voice by the key from its resource row, returning the first match, or null if there is
// none.
VRKVoiceDef* VRKDefinitions::FindVoiceDef(const char* key) {
    if (!key) return nullptr;
    for (VRKVoiceDef& row : xVoices)
        if (Same(row.szKey, key)) return &row;
    return nullptr;
}

VRKFontDef* VRKDefinitions::GetFontDef(int n) { return InRange(n, kVRKFontSlots) ? &xFonts[n] : nullptr; }

// Gives 0 when the row does not exist, the same value a reset row holds. The growl and attack
// lookups follow the same rule.
int VRKDefinitions::GetCreatureMoveSound(int type, int set) {
    const VRKCreatureDef* row = GetCreatureDef(type, set);
    return row ? row->iMoveSound : 0;
}

int VRKDefinitions::GetCreatureGrowlSound(int type, int set) {
    const VRKCreatureDef* row = GetCreatureDef(type, set);
    return row ? row->iGrowlSound : 0;
}

int VRKDefinitions::GetCreatureAttackSound(int type, int set) {
    const VRKCreatureDef* row = GetCreatureDef(type, set);
    return row ? row->iAttackSound : 0;
}

// ---------------------------------------------------------------- resets

void VRKDefinitions::ResetCreatureDefs() {
    // Fields are reset one by one here, unlike the other tables, so a field added to the creature
    // row must be added to this list. The load pass and index keep their values until the next
    // registration.
    for (auto& set : xCreatures)
        for (VRKCreatureDef& row : set) {
            Release(row.szSetName);
            Release(row.szLabel);
            Release(row.szName);
            Release(row.szFolder);
            row.bLoaded = 0;
            row.iBaseTextureId = 0;
            row.iMoveSound = 0;
            row.iAttackSound = 0;
            row.iGrowlSound = 0;
            // A reset creature has a hit point base of 1 and no further parts.
            row.iHitPointsBase = 1;
            row.iHitPointsRandom = 0;
            row.iHitPointsThird = 0;
            // The class is a fixed array inside the row, so it is overwritten in place and never
            // released.
            std::snprintf(row.szClass, sizeof row.szClass, "unknown");
        }
    for (int i = 0; i < kVRKCreatureTabInfoRows; ++i) {
        VRKCreatureTabInfo& row = xTabInfos[i];
        row.iCleared = 0;
        // The row stores its own position, which lets code holding only the pointer find the index
        // again.
        row.iIndex = i;
        Release(row.szGender);
        Release(row.szModel);
    }
}

void VRKDefinitions::ResetFontDefs() {
    for (VRKFontDef& row : xFonts) {
        Release(row.szGlyphPrefix);
        Release(row.szFolder);
        row.bLoaded = 0;
        row.iGlyphCount = 0;
        // Clears the picture and mask ids for the full 128 entries, whatever the former glyph
        // count was.
        for (int j = 0; j < 128; ++j) row.iGlyphImageIds[j] = row.iGlyphMaskIds[j] = 0;
    }
}

void VRKDefinitions::ResetTilesetDefs() {
    for (auto& set : xTilesets)
        for (VRKTilesetDef& row : set) {
            Release(row.szSetName);
            Release(row.szLabel);
            Release(row.szName);
            // The assignment overwrites the text pointers, so every one of them must be released
            // first. The resets below follow the same order: release, then assign an empty row.
            row = VRKTilesetDef{};
        }
}

void VRKDefinitions::ResetItemDefs() {
    for (auto& category : xItems)
        for (VRKItemDef& row : category) {
            ReleaseNamed(row);
            Release(row.szItemName);
            // The actions are an array of texts outside the shared three, so they need their own
            // release before the row is overwritten.
            for (char*& action : row.szActions) Release(action);
            Release(row.szSpare);
            Release(row.szText);
            Release(row.szSlot);
            row = VRKItemDef{};
        }
}

void VRKDefinitions::ResetTeleporterDefs() {
    for (auto& set : xTeleporters)
        for (VRKTeleporterDef& row : set) {
            ReleaseNamed(row);
            // Released along with the rest although no registrar here fills it, so that the row
            // owns nothing when it is overwritten.
            Release(row.szUnused);
            Release(row.szKey);
            row = VRKTeleporterDef{};
        }
}

void VRKDefinitions::ResetDoorDefs() {
    for (auto& set : xDoors)
        for (VRKDoorDef& row : set) {
            ReleaseNamed(row);
            Release(row.szKey);
            row = VRKDoorDef{};
        }
}

void VRKDefinitions::ResetDoorDecoDefs() {
    for (VRKDoorDecoDef& row : xDoorDecos) {
        ReleaseNamed(row);
        Release(row.szUnused);
        Release(row.szKey);
        row = VRKDoorDecoDef{};
    }
}

void VRKDefinitions::ResetFloorDecoDefs() {
    for (VRKFloorDecoDef& row : xFloorDecos) {
        // The three shared texts are all that this kind of row owns, so nothing else needs
        // releasing.
        ReleaseNamed(row);
        row = VRKFloorDecoDef{};
    }
}

void VRKDefinitions::ResetWallDecoDefs() {
    for (auto& set : xWallDecos)
        for (VRKWallDecoDef& row : set) {
            ReleaseNamed(row);
            row = VRKWallDecoDef{};
        }
}

void VRKDefinitions::ResetPartDecoDefs() {
    for (VRKPartDecoDef& row : xPartDecos) {
        ReleaseNamed(row);
        row = VRKPartDecoDef{};
    }
}

void VRKDefinitions::ResetChampionDefs() {
    for (VRKChampionDef& row : xChampions) {
        Release(row.szSetName);
        Release(row.szName);
        Release(row.szTitle);
        Release(row.szText);
        Release(row.szParentFolder);
        Release(row.szVoiceName);
        // The stats table is owned by the row and must go before the assignment drops the pointer;
        // deleting a null one does nothing.
        delete row.xStats;
        row = VRKChampionDef{};
        // Each champion gets a fresh, empty table, so no stat of the former definition remains.
        // This makes every reset allocate, which the destructor has to allow for.
        row.xStats = new NamedValueTable();
        // Must follow the assignment, which would overwrite the -1 entries.
        for (int32_t& id : row.iTextureIds) id = -1;
    }
}

void VRKDefinitions::ResetSpellDefs() {
    for (VRKSpellDef& row : xSpells) {
        ReleaseNamed(row);
        Release(row.szUnused);
        Release(row.szKey);
        row = VRKSpellDef{};
    }
}

void VRKDefinitions::ResetImageDefs() {
    for (VRKImageDef& row : xImages) {
        ReleaseNamed(row);
        Release(row.szUnused);
        Release(row.szKey);
        Release(row.szFileName);
        row = VRKImageDef{};
    }
    // Without this, new images would be appended after the emptied rows and the table would run
    // full sooner.
    xImageCount = 0;
}

void VRKDefinitions::ResetVoiceDefs() {
    for (VRKVoiceDef& row : xVoices) {
        Release(row.szSetName);
        Release(row.szFolder);
        Release(row.szKey);
        row = VRKVoiceDef{};
        // The groups are set after the assignment, because their empty state uses -1 for the
        // indices.
        ResetVoiceGroup(row.xWarCry);
        ResetVoiceGroup(row.xGetHit);
        ResetVoiceGroup(row.xDeath);
    }
}

// Each reset works on its own tables, so their order is free. The creature reset also covers the
// appearance rows. The name of the game set is not changed.
void VRKDefinitions::ResetAllResourceDefs() {
    ResetTilesetDefs();
    ResetItemDefs();
    ResetTeleporterDefs();
    ResetDoorDefs();
    ResetDoorDecoDefs();
    ResetFloorDecoDefs();
    ResetWallDecoDefs();
    ResetPartDecoDefs();
    ResetChampionDefs();
    ResetCreatureDefs();
    ResetSpellDefs();
    ResetImageDefs();
    ResetVoiceDefs();
    ResetFontDefs();
}

void VRKDefinitions::ResourceManager_SetGameSet(const char* name) {
    // A null name selects "master". A name longer than the buffer is cut off, and the result is
    // still terminated.
    std::snprintf(xGameSet, sizeof xGameSet, "%s", name ? name : "master");
}

// Returns the internal buffer, not a copy, so a later ResourceManager_SetGameSet changes the text
// behind a pointer already handed out.
const char* VRKDefinitions::ResourceManager_GetGameSet() { return xGameSet; }

VRKDefinitions::~VRKDefinitions() {
    ResetAllResourceDefs();
    // The reset has just given every champion a new stats table, so these must be deleted once
    // more.
    for (VRKChampionDef& row : xChampions) delete row.xStats;
}

// ------------------------------------------- the free functions

void RegisterTilesetDef(int n, const char* set, const char* label, const char* name, int loadPass) {
    // The free functions look up the current engine's definitions at each call, so the same call
    // can reach different tables after the current engine changes.
    VRK_Definitions().RegisterTilesetDef(n, set, label, name, loadPass);
}
void RegisterItemDef(int category, int n, const char* set, const char* label, const char* itemName, const char* folder,
                     int loadPass) {
    VRK_Definitions().RegisterItemDef(category, n, set, label, itemName, folder, loadPass);
}
void RegisterTeleporterDef(int n, const char* set, const char* label, const char* folder, const char* key,
                           int loadPass) {
    VRK_Definitions().RegisterTeleporterDef(n, set, label, folder, key, loadPass);
}
void RegisterDoorDef(int n, const char* set, const char* label, const char* folder, const char* key, int loadPass) {
    VRK_Definitions().RegisterDoorDef(n, set, label, folder, key, loadPass);
}
void RegisterDoorDecoDef(int n, const char* set, const char* label, const char* folder, const char* key, int loadPass) {
    VRK_Definitions().RegisterDoorDecoDef(n, set, label, folder, key, loadPass);
}
void RegisterFloorDecoDef(int n, const char* set, const char* label, const char* folder, int loadPass) {
    VRK_Definitions().RegisterFloorDecoDef(n, set, label, folder, loadPass);
}
void RegisterWallDecoDef(int n, const char* set, const char* label, const char* folder, int loadPass) {
    VRK_Definitions().RegisterWallDecoDef(n, set, label, folder, loadPass);
}
void RegisterPartDecoDef(int n, const char* set, const char* label, const char* folder, int loadPass) {
    VRK_Definitions().RegisterPartDecoDef(n, set, label, folder, loadPass);
}
void RegisterChampionDef(int n, const char* set, const char* name, const char* text, const char* parentFolder,
                         int loadPass) {
    VRK_Definitions().RegisterChampionDef(n, set, name, text, parentFolder, loadPass);
}
void RegisterCreatureDef(int n, const char* setName, const char* label, const char* name, const char* parentFolder,
                         int loadPass) {
    VRK_Definitions().RegisterCreatureDef(n, setName, label, name, parentFolder, loadPass);
}
void RegisterSpellDef(int n, const char* set, const char* label, const char* folder, const char* key, int loadPass) {
    VRK_Definitions().RegisterSpellDef(n, set, label, folder, key, loadPass);
}
bool RegisterImageDef(const char* set, const char* key, const char* folder, const char* fileName, const char* label,
                      int loadPass) {
    // The result must be passed on, since it is the only sign that the image table is full.
    return VRK_Definitions().RegisterImageDef(set, key, folder, fileName, label, loadPass);
}
void RegisterVoiceDef(int n, const char* key, const char* set, const char* folder, int loadPass) {
    VRK_Definitions().RegisterVoiceDef(n, key, set, folder, loadPass);
}
void RegisterFontDef(int slot, const char* folder, const char* glyphPrefix, int glyphCount) {
    VRK_Definitions().RegisterFontDef(slot, folder, glyphPrefix, glyphCount);
}
void SetItemDefActions(VRKItemDef* def, const char* first, const char* second, const char* third) {
    VRK_Definitions().SetItemDefActions(def, first, second, third);
}
void SetItemDefText(VRKItemDef* def, const char* text) { VRK_Definitions().SetItemDefText(def, text); }
void SetItemDefSlot(VRKItemDef* def, const char* word) { VRK_Definitions().SetItemDefSlot(def, word); }
VRKItemDef* FindItemDefByCategoryName(const char* word, const char* indexText) {
    // The row belongs to the current engine's definitions; callers must not free it, and a reset
    // empties it in place.
    return VRK_Definitions().FindItemDefByCategoryName(word, indexText);
}
VRKItemDef* FindItemDefByName(const char* name) { return VRK_Definitions().FindItemDefByName(name); }
void SetChampionDefTitle(int n, const char* title) { VRK_Definitions().SetChampionDefTitle(n, title); }
void SetChampionDefVoice(int n, const char* voiceName) { VRK_Definitions().SetChampionDefVoice(n, voiceName); }
void SetChampionDefStat(int n, const char* name, float value) { VRK_Definitions().SetChampionDefStat(n, name, value); }
float GetChampionDefStat(int n, const char* name) { return VRK_Definitions().GetChampionDefStat(n, name); }
void SetCreatureTabInfoBase(int n, const char* gender, const char* model, const char* skinColour) {
    VRK_Definitions().SetCreatureTabInfoBase(n, gender, model, skinColour);
}
void SetCreatureTabInfoHead(int n, const char* kind, const char* colour) {
    VRK_Definitions().SetCreatureTabInfoHead(n, kind, colour);
}
void SetCreatureTabInfoTorso(int n, const char* kind, const char* colour) {
    VRK_Definitions().SetCreatureTabInfoTorso(n, kind, colour);
}
void SetCreatureTabInfoLegs(int n, const char* kind, const char* colour) {
    VRK_Definitions().SetCreatureTabInfoLegs(n, kind, colour);
}
void SetCreatureTabInfoFeet(int n, const char* kind, const char* colour) {
    VRK_Definitions().SetCreatureTabInfoFeet(n, kind, colour);
}
void SetCreatureTabInfoArms(int n, const char* kind, const char* colour) {
    VRK_Definitions().SetCreatureTabInfoArms(n, kind, colour);
}
VRKTilesetDef* GetTilesetDef(int set, int n) { return VRK_Definitions().GetTilesetDef(set, n); }
VRKItemDef* GetItemDef(int category, int n) { return VRK_Definitions().GetItemDef(category, n); }
VRKTeleporterDef* GetTeleporterDef(int set, int n) { return VRK_Definitions().GetTeleporterDef(set, n); }
VRKDoorDef* GetDoorDef(int set, int n) { return VRK_Definitions().GetDoorDef(set, n); }
VRKDoorDecoDef* GetDoorDecoDef(int n) { return VRK_Definitions().GetDoorDecoDef(n); }
VRKFloorDecoDef* GetFloorDecoDef(int n) { return VRK_Definitions().GetFloorDecoDef(n); }
VRKWallDecoDef* GetWallDecoDef(int set, int n) { return VRK_Definitions().GetWallDecoDef(set, n); }
VRKPartDecoDef* GetPartDecoDef(int ignored, int n) { return VRK_Definitions().GetPartDecoDef(ignored, n); }
VRKChampionDef* GetChampionDef(int n) { return VRK_Definitions().GetChampionDef(n); }
VRKCreatureDef* GetCreatureDefSet(int set) { return VRK_Definitions().GetCreatureDefSet(set); }
// Keeps the index-first order of the member function.
VRKCreatureDef* GetCreatureDef(int n, int set) { return VRK_Definitions().GetCreatureDef(n, set); }
VRKCreatureTabInfo* GetCreatureTabInfo(int n) { return VRK_Definitions().GetCreatureTabInfo(n); }
VRKSpellDef* GetSpellDef(int n) { return VRK_Definitions().GetSpellDef(n); }
int FindSpellDefIndex(const char* key) { return VRK_Definitions().FindSpellDefIndex(key); }
VRKSpellDef* FindSpellDef(const char* key) { return VRK_Definitions().FindSpellDef(key); }
VRKImageDef* GetImageDef(int n) { return VRK_Definitions().GetImageDef(n); }
VRKImageDef* FindImageDef(const char* key) { return VRK_Definitions().FindImageDef(key); }
int GetImageDefCount() { return VRK_Definitions().GetImageDefCount(); }
int GetRegisteredImageCount() { return VRK_Definitions().GetRegisteredImageCount(); }
VRKVoiceDef* GetVoiceDef(int n) { return VRK_Definitions().GetVoiceDef(n); }
VRKVoiceDef* FindVoiceDef(const char* key) { return VRK_Definitions().FindVoiceDef(key); }
VRKFontDef* GetFontDef(int n) { return VRK_Definitions().GetFontDef(n); }
int GetCreatureMoveSound(int type, int set) { return VRK_Definitions().GetCreatureMoveSound(type, set); }
int GetCreatureGrowlSound(int type, int set) { return VRK_Definitions().GetCreatureGrowlSound(type, set); }
int GetCreatureAttackSound(int type, int set) { return VRK_Definitions().GetCreatureAttackSound(type, set); }
void ResetCreatureDefs() { VRK_Definitions().ResetCreatureDefs(); }
void ResetFontDefs() { VRK_Definitions().ResetFontDefs(); }
void ResetTilesetDefs() { VRK_Definitions().ResetTilesetDefs(); }
void ResetItemDefs() { VRK_Definitions().ResetItemDefs(); }
void ResetTeleporterDefs() { VRK_Definitions().ResetTeleporterDefs(); }
void ResetDoorDefs() { VRK_Definitions().ResetDoorDefs(); }
void ResetDoorDecoDefs() { VRK_Definitions().ResetDoorDecoDefs(); }
void ResetFloorDecoDefs() { VRK_Definitions().ResetFloorDecoDefs(); }
void ResetWallDecoDefs() { VRK_Definitions().ResetWallDecoDefs(); }
void ResetPartDecoDefs() { VRK_Definitions().ResetPartDecoDefs(); }
void ResetChampionDefs() { VRK_Definitions().ResetChampionDefs(); }
void ResetSpellDefs() { VRK_Definitions().ResetSpellDefs(); }
void ResetImageDefs() { VRK_Definitions().ResetImageDefs(); }
void ResetVoiceDefs() { VRK_Definitions().ResetVoiceDefs(); }
// Empties only the current engine's tables. Row pointers obtained earlier still point into them,
// but the texts they held are released.
void ResetAllResourceDefs() { VRK_Definitions().ResetAllResourceDefs(); }
void ResourceManager_SetGameSet(const char* name) { VRK_Definitions().ResourceManager_SetGameSet(name); }
const char* ResourceManager_GetGameSet() { return VRK_Definitions().ResourceManager_GetGameSet(); }
