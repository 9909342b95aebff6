// The definition tables, their registrars, setters, lookups and resets.
#include "engine/world/resource_registry.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/named_value_table.h"
#include "core/zmem.h"

const char* const kVRKChampionStatNames[kVRKChampionStatCount] = {
    "health",     "stamina",   "mana",  "load",      "luck",   "strength", "dexterity", "wisdom", "vitality",
    "anti-magic", "anti-fire", "swing", "thrust",    "club",   "parry",    "steal",     "fight",  "throw",
    "shoot",      "identify",  "heal",  "influence", "defend", "fire",     "air",       "earth",  "water"};

namespace {

VRKTilesetDef g_tilesets[kVRKResourceSets][kVRKTilesetRows];
VRKItemDef g_items[kVRKItemCategories][kVRKItemRows];
VRKTeleporterDef g_teleporters[kVRKResourceSets][kVRKTeleporterRows];
VRKDoorDef g_doors[kVRKResourceSets][kVRKDoorRows];
VRKDoorDecoDef g_doorDecos[kVRKDoorDecoRows];
VRKFloorDecoDef g_floorDecos[kVRKFloorDecoRows];
VRKWallDecoDef g_wallDecos[kVRKResourceSets][kVRKWallDecoRows];
VRKPartDecoDef g_partDecos[kVRKPartDecoRows];
VRKChampionDef g_champions[kVRKChampionRows];
VRKCreatureDef g_creatures[kVRKCreatureSets][kVRKCreatureRows];
VRKCreatureTabInfo g_tabInfos[kVRKCreatureTabInfoRows];
VRKSpellDef g_spells[kVRKSpellRows];
VRKImageDef g_images[kVRKImageRows];
VRKVoiceDef g_voices[kVRKVoiceRows];
VRKFontDef g_fonts[kVRKFontSlots];
int g_imageCount = 0;
char g_gameSet[64] = "master";

bool InRange(int n, int count) { return n >= 0 && n < count; }

// Releases the old copy and stores a fresh one (null for a missing text).
void Replace(char*& field, const char* text) {
    if (field) ZReleaseMem(field);
    field = ZStrDup(text);
}

void Release(char*& field) {
    if (field) ZReleaseMem(field);
    field = nullptr;
}

bool SameNoCase(const char* a, const char* b) {
    if (!a || !b) return false;
    for (; *a && *b; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
    return *a == *b;
}

bool Same(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }

// The common part of the rows that carry set, label and folder.
template <class Row>
void RegisterNamed(Row& row, const char* set, const char* label, const char* folder) {
    Replace(row.szSetName, set);
    Replace(row.szLabel, label);
    Replace(row.szFolder, folder);
    row.bLoaded = 0;
    row.iBaseTextureId = 0;
}

template <class Row>
void ReleaseNamed(Row& row) {
    Release(row.szSetName);
    Release(row.szLabel);
    Release(row.szFolder);
}

VRKChampionDef* ChampionRow(int n) { return InRange(n, kVRKChampionRows) ? &g_champions[n] : nullptr; }

VRKCreatureTabInfo* TabInfoRow(int n) { return GetCreatureTabInfo(n); }

void SetTabPair(int n, char* VRKCreatureTabInfo::*kind, char* VRKCreatureTabInfo::*colour, const char* k,
                const char* c) {
    VRKCreatureTabInfo* row = TabInfoRow(n);
    if (!row) return;
    Replace(row->*kind, k);
    Replace(row->*colour, c);
}

void ResetVoiceGroup(VRKVoiceGroup& g) {
    g.iFirstSound = -1;
    g.iLastSound = -1;
    g.iCount = 0;
}

}  // namespace

int ResourceManager_GetSetIndex(const char*) { return 0; }

int GetCreatureSetIndex(const char* name) {
    if (Same(name, "skullkeep")) return 1;
    if (Same(name, "waterdeep")) return 2;
    return 0;
}

// ----------------------------------------------------------- registrars

int ClampTilesetIndex(int n) { return InRange(n, kVRKTilesetRows) ? n : 0; }

void RegisterTilesetDef(int n, const char* set, const char* label, const char* name, int loadPass) {
    n = ClampTilesetIndex(n);
    VRKTilesetDef& row = g_tilesets[ResourceManager_GetSetIndex(set)][n];
    row.iIndex = n;
    Replace(row.szSetName, set);
    Replace(row.szLabel, label);
    Replace(row.szName, name);
    row.bLoaded = 0;
    row.iLoadPass = loadPass;
    row.iBaseTextureId = 0;
}

void RegisterItemDef(int category, int n, const char* set, const char* label, const char* itemName, const char* folder,
                     int loadPass) {
    VRKItemDef* row = GetItemDef(category, n);
    if (!row) return;
    RegisterNamed(*row, set, label, folder);
    Replace(row->szItemName, itemName);
    row->iLoadPass = loadPass;
    row->iIndex = n;
    row->iCategory = category;
    for (char*& action : row->szActions) Release(action);
    Release(row->szSpare);
    Release(row->szText);
    Release(row->szSlot);
    for (VRKItemSoundSlot& s : row->xSounds) s = {0, 0, 0, 100};
}

void RegisterTeleporterDef(int n, const char* set, const char* label, const char* folder, const char* key, int) {
    VRKTeleporterDef* row = GetTeleporterDef(ResourceManager_GetSetIndex(set), n);
    if (!row) return;
    RegisterNamed(*row, set, label, folder);
    Replace(row->szKey, key);
    row->iIndex = n;
}

void RegisterDoorDef(int n, const char* set, const char* label, const char* folder, const char* key, int loadPass) {
    VRKDoorDef* row = GetDoorDef(ResourceManager_GetSetIndex(set), n);
    if (!row) return;
    RegisterNamed(*row, set, label, folder);
    Replace(row->szKey, key);
    row->iIndex = n;
    row->iLoadPass = loadPass;
}

void RegisterDoorDecoDef(int n, const char* set, const char* label, const char* folder, const char* key, int) {
    VRKDoorDecoDef* row = GetDoorDecoDef(n);
    if (!row) return;
    RegisterNamed(*row, set, label, folder);
    Replace(row->szKey, key);
    row->iIndex = n;
}

void RegisterFloorDecoDef(int n, const char* set, const char* label, const char* folder, int loadPass) {
    VRKFloorDecoDef* row = GetFloorDecoDef(n);
    if (!row) return;
    RegisterNamed(*row, set, label, folder);
    row->iIndex = n;
    row->iLoadPass = loadPass;
}

void RegisterWallDecoDef(int n, const char* set, const char* label, const char* folder, int loadPass) {
    VRKWallDecoDef* row = GetWallDecoDef(ResourceManager_GetSetIndex(set), n);
    if (!row) return;
    RegisterNamed(*row, set, label, folder);
    row->iIndex = n;
    row->iLoadPass = loadPass;
}

void RegisterPartDecoDef(int n, const char* set, const char* label, const char* folder, int loadPass) {
    VRKPartDecoDef* row = GetPartDecoDef(0, n);
    if (!row) return;
    RegisterNamed(*row, set, label, folder);
    row->iIndex = n;
    row->iLoadPass = loadPass;
}

void RegisterChampionDef(int n, const char* set, const char* name, const char* text, const char* parentFolder,
                         int loadPass) {
    VRKChampionDef* row = ChampionRow(n);
    if (!row) return;
    Replace(row->szSetName, set);
    Replace(row->szName, name);
    Replace(row->szText, text);
    Replace(row->szParentFolder, parentFolder);
    Release(row->szVoiceName);
    row->bLoaded = 0;
    row->iBaseTextureId = 0;
    row->iLoadPass = loadPass;
    row->iIndex = n;
    row->iReserved1 = -1;
    row->iReserved2 = -1;
    row->iWarCrySound = -1;
}

void RegisterCreatureDef(int n, const char* setName, const char* label, const char* name, const char* parentFolder,
                         int loadPass) {
    VRKCreatureDef* row = GetCreatureDef(n, GetCreatureSetIndex(setName));
    if (!row) return;
    Replace(row->szSetName, setName);
    Replace(row->szLabel, label);
    Replace(row->szName, name);
    Release(row->szFolder);
    if (name && parentFolder) {
        const size_t size = std::strlen(parentFolder) + std::strlen(name) + 2;
        row->szFolder = static_cast<char*>(ZRequestMem(1, static_cast<int>(size)));
        if (row->szFolder) std::snprintf(row->szFolder, size, "%s/%s", parentFolder, name);
    } else {
        row->szFolder = ZStrDup(name);
    }
    row->bLoaded = 0;
    row->iBaseTextureId = 0;
    row->iLoadPass = loadPass;
    row->iIndex = n;
    row->iCleared = 0;
}

void RegisterSpellDef(int n, const char* set, const char* label, const char* folder, const char* key, int) {
    VRKSpellDef* row = GetSpellDef(n);
    if (!row) return;
    RegisterNamed(*row, set, label, folder);
    Replace(row->szKey, key);
}

bool RegisterImageDef(const char* set, const char* key, const char* folder, const char* fileName, const char* label,
                      int) {
    if (!InRange(g_imageCount, kVRKImageRows)) return false;
    VRKImageDef& row = g_images[g_imageCount];
    RegisterNamed(row, set, label, folder);
    Replace(row.szKey, key);
    Replace(row.szFileName, fileName);
    row.iIndex = g_imageCount;
    ++g_imageCount;
    return true;
}

void RegisterVoiceDef(int n, const char* key, const char* set, const char* folder, int loadPass) {
    VRKVoiceDef* row = GetVoiceDef(n);
    if (!row) return;
    Replace(row->szKey, key);
    Replace(row->szSetName, set);
    Replace(row->szFolder, folder);
    row->bLoaded = 0;
    row->iLoadPass = loadPass;
    row->iIndex = n;
}

void RegisterFontDef(int slot, const char* folder, const char* glyphPrefix, int glyphCount) {
    VRKFontDef* row = GetFontDef(slot);
    if (!row) return;
    Replace(row->szFolder, folder);
    Replace(row->szGlyphPrefix, glyphPrefix);
    row->iGlyphCount = glyphCount < 0 ? 0 : glyphCount > 128 ? 128 : glyphCount;
    row->bLoaded = 0;
}

// ------------------------------------------------ setters and finders

void SetItemDefActions(VRKItemDef* def, const char* first, const char* second, const char* third) {
    if (!ZIsValidPointer(def)) return;
    Replace(def->szActions[0], first);
    Replace(def->szActions[1], second);
    Replace(def->szActions[2], third);
}

void SetItemDefText(VRKItemDef* def, const char* text) {
    if (!ZIsValidPointer(def)) return;
    Replace(def->szText, text);
}

void SetItemDefSlot(VRKItemDef* def, const char* word) {
    if (!ZIsValidPointer(def)) return;
    if (word == nullptr || Same(word, "-"))
        Release(def->szSlot);
    else
        Replace(def->szSlot, word);
}

VRKItemDef* FindItemDefByCategoryName(const char* word, const char* indexText) {
    static const struct {
        const char* word;
        int category;
    } kWords[] = {{"weapon", 5}, {"clothing", 6}, {"scroll", 7},  {"potion", 8},
                  {"chest", 9},  {"misc", 10},    {"generic", 10}};
    int category = 0;
    for (const auto& w : kWords)
        if (Same(word, w.word)) category = w.category;
    return GetItemDef(category, indexText ? std::atoi(indexText) : 0);
}

VRKItemDef* FindItemDefByName(const char* name) {
    if (!name) return nullptr;
    for (auto& category : g_items)
        for (VRKItemDef& row : category)
            if (SameNoCase(row.szItemName, name)) return &row;
    return nullptr;
}

void SetChampionDefTitle(int n, const char* title) {
    if (VRKChampionDef* row = ChampionRow(n)) Replace(row->szTitle, title);
}

void SetChampionDefVoice(int n, const char* voiceName) {
    if (VRKChampionDef* row = ChampionRow(n)) Replace(row->szVoiceName, voiceName);
}

void SetChampionDefStat(int n, const char* name, float value) {
    VRKChampionDef* row = ChampionRow(n);
    if (!row) return;
    if (!row->xStats) row->xStats = new NamedValueTable();
    row->xStats->Add(name, value);
}

float GetChampionDefStat(int n, const char* name) {
    VRKChampionDef* row = ChampionRow(n);
    if (!row || !row->xStats || !name) return 0.0f;
    return row->xStats->GetValue(name);
}

void SetCreatureTabInfoBase(int n, const char* gender, const char* model, const char* skinColour) {
    VRKCreatureTabInfo* row = TabInfoRow(n);
    if (!row) return;
    Replace(row->szGender, gender);
    Replace(row->szModel, model);
    Replace(row->szSkinColour, skinColour);
}

void SetCreatureTabInfoHead(int n, const char* kind, const char* colour) {
    SetTabPair(n, &VRKCreatureTabInfo::szHeadKind, &VRKCreatureTabInfo::szHeadColour, kind, colour);
}
void SetCreatureTabInfoTorso(int n, const char* kind, const char* colour) {
    SetTabPair(n, &VRKCreatureTabInfo::szTorsoKind, &VRKCreatureTabInfo::szTorsoColour, kind, colour);
}
void SetCreatureTabInfoLegs(int n, const char* kind, const char* colour) {
    SetTabPair(n, &VRKCreatureTabInfo::szLegsKind, &VRKCreatureTabInfo::szLegsColour, kind, colour);
}
void SetCreatureTabInfoFeet(int n, const char* kind, const char* colour) {
    SetTabPair(n, &VRKCreatureTabInfo::szFeetKind, &VRKCreatureTabInfo::szFeetColour, kind, colour);
}
void SetCreatureTabInfoArms(int n, const char* kind, const char* colour) {
    SetTabPair(n, &VRKCreatureTabInfo::szArmsKind, &VRKCreatureTabInfo::szArmsColour, kind, colour);
}

// ------------------------------------------------------------- lookups

VRKTilesetDef* GetTilesetDef(int set, int n) {
    if (!InRange(set, kVRKResourceSets)) return nullptr;
    return &g_tilesets[set][ClampTilesetIndex(n)];
}

VRKItemDef* GetItemDef(int category, int n) {
    if (!InRange(category, kVRKItemCategories) || !InRange(n, kVRKItemRows)) return nullptr;
    return &g_items[category][n];
}

VRKTeleporterDef* GetTeleporterDef(int set, int n) {
    if (!InRange(set, kVRKResourceSets) || !InRange(n, kVRKTeleporterRows)) return nullptr;
    return &g_teleporters[set][n];
}

VRKDoorDef* GetDoorDef(int set, int n) {
    if (!InRange(set, kVRKResourceSets) || !InRange(n, kVRKDoorRows)) return nullptr;
    return &g_doors[set][n];
}

VRKDoorDecoDef* GetDoorDecoDef(int n) { return InRange(n, kVRKDoorDecoRows) ? &g_doorDecos[n] : nullptr; }

VRKFloorDecoDef* GetFloorDecoDef(int n) { return InRange(n, kVRKFloorDecoRows) ? &g_floorDecos[n] : nullptr; }

VRKWallDecoDef* GetWallDecoDef(int set, int n) {
    if (!InRange(set, kVRKResourceSets) || !InRange(n, kVRKWallDecoRows)) return nullptr;
    return &g_wallDecos[set][n];
}

VRKPartDecoDef* GetPartDecoDef(int, int n) { return InRange(n, kVRKPartDecoRows) ? &g_partDecos[n] : nullptr; }

VRKChampionDef* GetChampionDef(int n) { return ChampionRow(n); }

VRKCreatureDef* GetCreatureDefSet(int set) { return InRange(set, kVRKCreatureSets) ? g_creatures[set] : nullptr; }

VRKCreatureDef* GetCreatureDef(int n, int set) {
    if (!InRange(set, kVRKCreatureSets) || !InRange(n, kVRKCreatureRows)) return nullptr;
    return &g_creatures[set][n];
}

VRKCreatureTabInfo* GetCreatureTabInfo(int n) { return InRange(n, kVRKCreatureTabInfoRows) ? &g_tabInfos[n] : nullptr; }

VRKSpellDef* GetSpellDef(int n) { return InRange(n, kVRKSpellRows) ? &g_spells[n] : nullptr; }

int FindSpellDefIndex(const char* key) {
    if (!key) return -1;
    for (int i = 0; i < kVRKSpellRows; ++i)
        if (Same(g_spells[i].szKey, key)) return i;
    return -1;
}

VRKSpellDef* FindSpellDef(const char* key) { return GetSpellDef(FindSpellDefIndex(key)); }

VRKImageDef* GetImageDef(int n) { return InRange(n, kVRKImageRows) ? &g_images[n] : nullptr; }

VRKImageDef* FindImageDef(const char* key) {
    if (!key) return nullptr;
    for (VRKImageDef& row : g_images)
        if (Same(row.szKey, key)) return &row;
    return nullptr;
}

int GetImageDefCount() { return kVRKImageRows; }

int GetRegisteredImageCount() { return g_imageCount; }

VRKVoiceDef* GetVoiceDef(int n) { return InRange(n, kVRKVoiceRows) ? &g_voices[n] : nullptr; }

VRKVoiceDef* FindVoiceDef(const char* key) {
    if (!key) return nullptr;
    for (VRKVoiceDef& row : g_voices)
        if (Same(row.szKey, key)) return &row;
    return nullptr;
}

VRKFontDef* GetFontDef(int n) { return InRange(n, kVRKFontSlots) ? &g_fonts[n] : nullptr; }

int GetCreatureMoveSound(int type, int set) {
    const VRKCreatureDef* row = GetCreatureDef(type, set);
    return row ? row->iMoveSound : 0;
}

int GetCreatureGrowlSound(int type, int set) {
    const VRKCreatureDef* row = GetCreatureDef(type, set);
    return row ? row->iGrowlSound : 0;
}

int GetCreatureAttackSound(int type, int set) {
    const VRKCreatureDef* row = GetCreatureDef(type, set);
    return row ? row->iAttackSound : 0;
}

// ---------------------------------------------------------------- resets

void ResetCreatureDefs() {
    for (auto& set : g_creatures)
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
            row.iHitPointsBase = 1;
            row.iHitPointsRandom = 0;
            row.iHitPointsThird = 0;
            std::snprintf(row.szClass, sizeof row.szClass, "unknown");
        }
    for (int i = 0; i < kVRKCreatureTabInfoRows; ++i) {
        VRKCreatureTabInfo& row = g_tabInfos[i];
        row.iCleared = 0;
        row.iIndex = i;
        Release(row.szGender);
        Release(row.szModel);
    }
}

void ResetFontDefs() {
    for (VRKFontDef& row : g_fonts) {
        Release(row.szGlyphPrefix);
        Release(row.szFolder);
        row.bLoaded = 0;
        row.iGlyphCount = 0;
        for (int j = 0; j < 128; ++j) row.iGlyphImageIds[j] = row.iGlyphMaskIds[j] = 0;
    }
}

void ResetTilesetDefs() {
    for (auto& set : g_tilesets)
        for (VRKTilesetDef& row : set) {
            Release(row.szSetName);
            Release(row.szLabel);
            Release(row.szName);
            row = VRKTilesetDef{};
        }
}

void ResetItemDefs() {
    for (auto& category : g_items)
        for (VRKItemDef& row : category) {
            ReleaseNamed(row);
            Release(row.szItemName);
            for (char*& action : row.szActions) Release(action);
            Release(row.szSpare);
            Release(row.szText);
            Release(row.szSlot);
            row = VRKItemDef{};
        }
}

void ResetTeleporterDefs() {
    for (auto& set : g_teleporters)
        for (VRKTeleporterDef& row : set) {
            ReleaseNamed(row);
            Release(row.szUnused);
            Release(row.szKey);
            row = VRKTeleporterDef{};
        }
}

void ResetDoorDefs() {
    for (auto& set : g_doors)
        for (VRKDoorDef& row : set) {
            ReleaseNamed(row);
            Release(row.szKey);
            row = VRKDoorDef{};
        }
}

void ResetDoorDecoDefs() {
    for (VRKDoorDecoDef& row : g_doorDecos) {
        ReleaseNamed(row);
        Release(row.szUnused);
        Release(row.szKey);
        row = VRKDoorDecoDef{};
    }
}

void ResetFloorDecoDefs() {
    for (VRKFloorDecoDef& row : g_floorDecos) {
        ReleaseNamed(row);
        row = VRKFloorDecoDef{};
    }
}

void ResetWallDecoDefs() {
    for (auto& set : g_wallDecos)
        for (VRKWallDecoDef& row : set) {
            ReleaseNamed(row);
            row = VRKWallDecoDef{};
        }
}

void ResetPartDecoDefs() {
    for (VRKPartDecoDef& row : g_partDecos) {
        ReleaseNamed(row);
        row = VRKPartDecoDef{};
    }
}

void ResetChampionDefs() {
    for (VRKChampionDef& row : g_champions) {
        Release(row.szSetName);
        Release(row.szName);
        Release(row.szTitle);
        Release(row.szText);
        Release(row.szParentFolder);
        Release(row.szVoiceName);
        delete row.xStats;
        row = VRKChampionDef{};
        row.xStats = new NamedValueTable();
        for (int32_t& id : row.iTextureIds) id = -1;
    }
}

void ResetSpellDefs() {
    for (VRKSpellDef& row : g_spells) {
        ReleaseNamed(row);
        Release(row.szUnused);
        Release(row.szKey);
        row = VRKSpellDef{};
    }
}

void ResetImageDefs() {
    for (VRKImageDef& row : g_images) {
        ReleaseNamed(row);
        Release(row.szUnused);
        Release(row.szKey);
        Release(row.szFileName);
        row = VRKImageDef{};
    }
    g_imageCount = 0;
}

void ResetVoiceDefs() {
    for (VRKVoiceDef& row : g_voices) {
        Release(row.szSetName);
        Release(row.szFolder);
        Release(row.szKey);
        row = VRKVoiceDef{};
        ResetVoiceGroup(row.xWarCry);
        ResetVoiceGroup(row.xGetHit);
        ResetVoiceGroup(row.xDeath);
    }
}

void ResetAllResourceDefs() {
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

void ResourceManager_SetGameSet(const char* name) {
    std::snprintf(g_gameSet, sizeof g_gameSet, "%s", name ? name : "master");
}

const char* ResourceManager_GetGameSet() { return g_gameSet; }
