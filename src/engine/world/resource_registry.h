// VRKResourceRegistry: the engine's definition tables, one fixed table per
// resource kind (tilesets, items, teleporters, doors, door, floor, wall and
// part decorations, champions, creatures, Bloodwych creature appearance,
// spells, single images, voices, fonts). The definition files fill them row
// by row through the registrars; the graphics-set loader later gives the rows
// their texture and sound ids; the rest of the engine reads them through the
// lookups.
//
// The tables live for the whole process. Every string field is a private
// ZMEM copy that a second registration of the row releases and replaces.
// Every lookup is bounded: an index outside its table gives null, except the
// tileset lookup, which gives row 0 of the set.
#pragma once

#include <cstdint>

class NamedValueTable;

// Texture-id offsets of a tileset row from its base id.
enum VRKTilesetPicture {
    kTilesetWall1 = 0,            // image, mask +1
    kTilesetWall2 = 2,            // image, mask +3
    kTilesetInterWall1 = 4,       // image, mask +5
    kTilesetInterDoor1 = 6,       // image, mask +7
    kTilesetInterDoorFrame1 = 8,  // image, mask +9
    kTilesetWallPillar1 = 10,     // image, mask +11
    kTilesetWallDoor1 = 12,       // image, mask +13
    kTilesetFloor = 14,
    kTilesetFloorSecond = 15,
    kTilesetRoof1 = 16,
    kTilesetRoof2 = 17,
    kTilesetFloorPit = 18,  // image, mask +19
    kTilesetPitWall1 = 20,  // image, mask +21
    kTilesetPitOpen = 22,
    kTilesetFloorTw = 23,
    kTilesetStairsUp = 24,    // image, mask +25
    kTilesetStairsDown = 26,  // image, mask +27
    kTilesetPictureCount = 28
};

struct VRKTilesetDef {
    int32_t iIndex;
    char* szSetName;
    char* szLabel;
    char* szName;  // the tileset's folder under the set
    uint8_t bLoaded;
    int32_t iLoadPass;
    int32_t iBaseTextureId;
    int32_t iTextureIds[kTilesetPictureCount];
};

struct VRKItemSoundSlot {
    int32_t iSoundId;
    int32_t iReserved1;
    int32_t iReserved2;
    int32_t iVolume;  // 100 after registration
};

// Sound records of an item row; 4 and 5 are never loaded.
enum VRKItemSound {
    kItemSoundTake = 0,
    kItemSoundPutDown = 1,
    kItemSoundThrow = 2,
    kItemSoundAttack = 3,
    kItemSoundKnock = 6
};

struct VRKItemDef {
    char* szSetName;
    char* szLabel;     // the name shown to the player
    char* szItemName;  // the key items_actions.csv names
    char* szFolder;    // under the set's items folder
    int32_t iLoadPass;
    int32_t iIndex;
    int32_t iCategory;  // 5 weapon, 6 clothing, 7 scroll, 8 potion, 9 chest, 10 miscellaneous
    int32_t iBaseTextureId;
    int32_t iGroundImageId;
    int32_t iGroundMaskId;
    int32_t iIconImageId;
    int32_t iIconMaskId;
    uint8_t bLoaded;
    char* szActions[3];
    char* szSpare;
    char* szText;
    // The body slot the item goes to ("Head", "Torso", "Leg", "Foot",
    // "Shield", "Weapon", "Necklace", "Back", "SmallWeapon"); null: the backpack.
    char* szSlot;
    VRKItemSoundSlot xSounds[7];
};

struct VRKTeleporterDef {
    char* szSetName;
    char* szLabel;
    char* szFolder;
    char* szUnused;
    char* szKey;
    int32_t iIndex;
    int32_t iBaseTextureId;
    int32_t iFrontImageId;
    int32_t iFrontMaskId;
    uint8_t bLoaded;
};

struct VRKDoorDef {
    char* szSetName;
    char* szLabel;
    char* szFolder;
    int32_t iLoadPass;
    char* szKey;
    int32_t iIndex;
    int32_t iBaseTextureId;
    int32_t iFrontImageId;
    int32_t iFrontMaskId;
    uint8_t bLoaded;
    int32_t iStepSound;
    int32_t iCloseSound;
    int32_t iOpenUpSound;
    int32_t iHitSound;
};

struct VRKDoorDecoDef {
    uint8_t bLoaded;
    char* szSetName;
    char* szLabel;
    char* szFolder;
    char* szUnused;
    char* szKey;
    int32_t iIndex;
    int32_t iBaseTextureId;
    int32_t iFrontImageId;
    int32_t iFrontMaskId;
};

struct VRKFloorDecoDef {
    uint8_t bLoaded;
    char* szSetName;
    char* szLabel;
    char* szFolder;
    int32_t iLoadPass;
    int32_t iIndex;
    int32_t iBaseTextureId;
    int32_t iGroundImageId;
    int32_t iGroundMaskId;
};

struct VRKWallDecoDef {
    uint8_t bLoaded;
    char* szSetName;
    char* szLabel;
    char* szFolder;
    int32_t iLoadPass;
    int32_t iIndex;
    int32_t iBaseTextureId;
    int32_t iTextureIds[6];  // front1, side1, side1flat: image then mask each
};

struct VRKPartDecoDef {
    uint8_t bLoaded;
    char* szSetName;
    char* szLabel;
    char* szFolder;
    int32_t iLoadPass;
    int32_t iIndex;
    int32_t iBaseTextureId;
    int32_t iFirstImageId;
    int32_t iFirstMaskId;
    int32_t iPieceImageIds[10];
    int32_t iPieceMaskIds[10];
};

struct VRKChampionDef {
    uint8_t bLoaded;
    char* szSetName;
    char* szName;  // the champion's name and its picture folder
    char* szTitle;
    char* szText;  // resources.csv column 4
    char* szParentFolder;
    int32_t iLoadPass;
    char* szVoiceName;  // key of a voice row
    int32_t iIndex;
    int32_t iBaseTextureId;
    // +0, +1 unused; body image, mask; head image, mask; apparatus image, mask
    int32_t iTextureIds[8];
    NamedValueTable* xStats;
    int32_t iReserved1;
    int32_t iReserved2;
    int32_t iWarCrySound;
};

struct VRKCreatureDef {
    uint8_t bLoaded;
    char* szSetName;
    char* szLabel;
    char* szName;
    char* szFolder;  // parent folder "/" name, or the name alone
    int32_t iLoadPass;
    int32_t iIndex;
    int32_t iBaseTextureId;
    // Front1, Side1, Back1, Attack1: image then mask each
    int32_t iTextureIds[8];
    int32_t iCleared;
    int32_t iMoveSound;
    int32_t iUnusedSound;
    int32_t iAttackSound;
    int32_t iGrowlSound;
    int32_t iGetHitSound;
    int32_t iHitPointsBase;
    int32_t iHitPointsRandom;
    int32_t iHitPointsThird;
    char szClass[32];
};

struct VRKCreatureTabInfo {
    int32_t iCleared;
    int32_t iIndex;
    char* szGender;  // "M" or "F"
    char* szModel;
    char* szSkinColour;
    char* szHeadKind;
    char* szHeadColour;
    char* szTorsoKind;
    char* szTorsoColour;
    char* szLegsKind;
    char* szLegsColour;
    char* szFeetKind;
    char* szFeetColour;
    char* szArmsKind;
    char* szArmsColour;
};

struct VRKSoundRecord {
    int32_t iSoundId;
    int32_t iReserved[3];
};

struct VRKSpellDef {
    uint8_t bLoaded;
    char* szSetName;
    char* szLabel;
    char* szFolder;
    char* szUnused;
    int32_t iBaseTextureId;
    int32_t iFrontImageId;
    int32_t iFrontMaskId;
    int32_t iSideImageId;
    int32_t iSideMaskId;
    char* szKey;  // the spell code, such as "SFIRBALL"
    int32_t iLaunchShootSound;
    int32_t iLaunchExplosionSound;
    VRKSoundRecord xShootSound;
    VRKSoundRecord xExplosionSound;
};

struct VRKImageDef {
    uint8_t bLoaded;
    char* szUnused;
    int32_t iIndex;
    char* szKey;
    char* szSetName;
    char* szLabel;
    char* szFileName;  // without ".bmp"
    char* szFolder;
    int32_t iBaseTextureId;
    int32_t iImageId;
    int32_t iMaskId;
};

struct VRKVoiceGroup {
    int32_t iFirstSound;
    int32_t iCount;
    int32_t iLastSound;
    int32_t iSpare;
};

struct VRKVoiceDef {
    uint8_t bLoaded;
    int32_t iLoadPass;
    int32_t iIndex;
    char* szSetName;
    char* szFolder;
    char* szKey;
    VRKVoiceGroup xWarCry;
    VRKVoiceGroup xGetHit;
    VRKVoiceGroup xDeath;
};

struct VRKFontDef {
    uint8_t bLoaded;
    char* szGlyphPrefix;
    char* szFolder;
    int32_t iGlyphCount;
    int32_t iGlyphImageIds[128];
    int32_t iGlyphMaskIds[128];
};

// Table sizes.
constexpr int kVRKResourceSets = 4;
constexpr int kVRKTilesetRows = 16;
constexpr int kVRKItemCategories = 16;
constexpr int kVRKItemRows = 256;
constexpr int kVRKTeleporterRows = 16;
constexpr int kVRKDoorRows = 16;
constexpr int kVRKDoorDecoRows = 16;
constexpr int kVRKFloorDecoRows = 64;
constexpr int kVRKWallDecoRows = 128;
constexpr int kVRKPartDecoRows = 128;
constexpr int kVRKChampionRows = 24;
constexpr int kVRKCreatureSets = 3;
constexpr int kVRKCreatureRows = 128;
constexpr int kVRKCreatureTabInfoRows = 128;
constexpr int kVRKSpellRows = 128;
constexpr int kVRKImageRows = 256;
constexpr int kVRKVoiceRows = 32;
constexpr int kVRKFontSlots = 2;
constexpr int kVRKChampionStatCount = 27;

// The 27 stat names of a champion row, in their order.
extern const char* const kVRKChampionStatNames[kVRKChampionStatCount];

// The set index of the tileset, teleporter, door and wall-decoration tables:
// 0 for every name.
int ResourceManager_GetSetIndex(const char* name);
// The creature set of a set name: "master" 0, "skullkeep" 1, "waterdeep" 2, other 0.
int GetCreatureSetIndex(const char* name);

// ----------------------------------------------------------- registrars
void RegisterTilesetDef(int n, const char* set, const char* label, const char* name, int loadPass);
void RegisterItemDef(int category, int n, const char* set, const char* label, const char* itemName, const char* folder,
                     int loadPass);
void RegisterTeleporterDef(int n, const char* set, const char* label, const char* folder, const char* key,
                           int loadPass);
void RegisterDoorDef(int n, const char* set, const char* label, const char* folder, const char* key, int loadPass);
void RegisterDoorDecoDef(int n, const char* set, const char* label, const char* folder, const char* key, int loadPass);
void RegisterFloorDecoDef(int n, const char* set, const char* label, const char* folder, int loadPass);
void RegisterWallDecoDef(int n, const char* set, const char* label, const char* folder, int loadPass);
void RegisterPartDecoDef(int n, const char* set, const char* label, const char* folder, int loadPass);
void RegisterChampionDef(int n, const char* set, const char* name, const char* text, const char* parentFolder,
                         int loadPass);
void RegisterCreatureDef(int n, const char* setName, const char* label, const char* name, const char* parentFolder,
                         int loadPass);
void RegisterSpellDef(int n, const char* set, const char* label, const char* folder, const char* key, int loadPass);
// Appends at the running image count; a row beyond the table is refused
// (false) and the count stays.
bool RegisterImageDef(const char* set, const char* key, const char* folder, const char* fileName, const char* label,
                      int loadPass);
void RegisterVoiceDef(int n, const char* key, const char* set, const char* folder, int loadPass);
void RegisterFontDef(int slot, const char* folder, const char* glyphPrefix, int glyphCount);

// ------------------------------------------------ setters and finders
void SetItemDefActions(VRKItemDef* def, const char* first, const char* second, const char* third);
void SetItemDefText(VRKItemDef* def, const char* text);
// The slot word of an items_def.csv row; a missing word or "-" names none.
void SetItemDefSlot(VRKItemDef* def, const char* word);
// Category of the word ("weapon" 5 ... "misc"/"generic" 10, else 0) and row
// atoi(index text) of it; null when the row is outside the table.
VRKItemDef* FindItemDefByCategoryName(const char* word, const char* indexText);
// First row, categories 0-15 then rows 0-255, whose item name equals the
// name without regard to letter case; null when none.
VRKItemDef* FindItemDefByName(const char* name);

void SetChampionDefTitle(int n, const char* title);
void SetChampionDefVoice(int n, const char* voiceName);
void SetChampionDefStat(int n, const char* name, float value);
float GetChampionDefStat(int n, const char* name);

void SetCreatureTabInfoBase(int n, const char* gender, const char* model, const char* skinColour);
void SetCreatureTabInfoHead(int n, const char* kind, const char* colour);
void SetCreatureTabInfoTorso(int n, const char* kind, const char* colour);
void SetCreatureTabInfoLegs(int n, const char* kind, const char* colour);
void SetCreatureTabInfoFeet(int n, const char* kind, const char* colour);
void SetCreatureTabInfoArms(int n, const char* kind, const char* colour);

// ------------------------------------------------------------- lookups
VRKTilesetDef* GetTilesetDef(int set, int n);  // n outside 0..15 gives row 0; null for a bad set
int ClampTilesetIndex(int n);
VRKItemDef* GetItemDef(int category, int n);
VRKTeleporterDef* GetTeleporterDef(int set, int n);
VRKDoorDef* GetDoorDef(int set, int n);
VRKDoorDecoDef* GetDoorDecoDef(int n);
VRKFloorDecoDef* GetFloorDecoDef(int n);
VRKWallDecoDef* GetWallDecoDef(int set, int n);
VRKPartDecoDef* GetPartDecoDef(int ignored, int n);
VRKChampionDef* GetChampionDef(int n);
VRKCreatureDef* GetCreatureDefSet(int set);
VRKCreatureDef* GetCreatureDef(int n, int set);
VRKCreatureTabInfo* GetCreatureTabInfo(int n);
VRKSpellDef* GetSpellDef(int n);
int FindSpellDefIndex(const char* key);
VRKSpellDef* FindSpellDef(const char* key);
VRKImageDef* GetImageDef(int n);
VRKImageDef* FindImageDef(const char* key);
int GetImageDefCount();
// Rows registered so far through RegisterImageDef.
int GetRegisteredImageCount();
VRKVoiceDef* GetVoiceDef(int n);
VRKVoiceDef* FindVoiceDef(const char* key);
VRKFontDef* GetFontDef(int n);

int GetCreatureMoveSound(int type, int set);
int GetCreatureGrowlSound(int type, int set);
int GetCreatureAttackSound(int type, int set);

// ---------------------------------------------------------------- resets
void ResetCreatureDefs();
void ResetFontDefs();
void ResetTilesetDefs();
void ResetItemDefs();
void ResetTeleporterDefs();
void ResetDoorDefs();
void ResetDoorDecoDefs();
void ResetFloorDecoDefs();
void ResetWallDecoDefs();
void ResetPartDecoDefs();
void ResetChampionDefs();
void ResetSpellDefs();
void ResetImageDefs();  // also sets the running image count back to 0
void ResetVoiceDefs();
// Every reset above, tilesets included: the tables as at process start
// (for tests and for reading a data set again).
void ResetAllResourceDefs();

// Launch sounds through the engine audio (vrk_audio_seam.h), each into
// the next sound slot, the slot stored whether or not the file loaded:
// "Shoot1.wav" and "Explosion1.wav" of every spell row, "Move1.wav",
// "Growl1.wav" and "Attack1.wav" of creature rows 0-31 of each set; only
// rows with a set and a folder.
void LoadSpellSounds();
void LoadCreatureSounds();

// Copies the name ("master" when missing) into a set-name buffer.
void ResourceManager_SetGameSet(const char* name);
const char* ResourceManager_GetGameSet();

// The definition tables of one engine: every registrar, setter, lookup and
// reset above works on one instance. The engine owns one
// (VRKEngine::Definitions); the free functions above act on the instance of
// VRK_Definitions(). Rows keep their texts in ZMEM copies, released by the
// resets and by the destructor.
class VRKDefinitions {
public:
    VRKDefinitions() = default;
    VRKDefinitions(const VRKDefinitions&) = delete;
    VRKDefinitions& operator=(const VRKDefinitions&) = delete;
    ~VRKDefinitions();

    void RegisterTilesetDef(int n, const char* set, const char* label, const char* name, int loadPass);
    void RegisterItemDef(int category, int n, const char* set, const char* label, const char* itemName,
                         const char* folder, int loadPass);
    void RegisterTeleporterDef(int n, const char* set, const char* label, const char* folder, const char* key,
                               int loadPass);
    void RegisterDoorDef(int n, const char* set, const char* label, const char* folder, const char* key, int loadPass);
    void RegisterDoorDecoDef(int n, const char* set, const char* label, const char* folder, const char* key,
                             int loadPass);
    void RegisterFloorDecoDef(int n, const char* set, const char* label, const char* folder, int loadPass);
    void RegisterWallDecoDef(int n, const char* set, const char* label, const char* folder, int loadPass);
    void RegisterPartDecoDef(int n, const char* set, const char* label, const char* folder, int loadPass);
    void RegisterChampionDef(int n, const char* set, const char* name, const char* text, const char* parentFolder,
                             int loadPass);
    void RegisterCreatureDef(int n, const char* setName, const char* label, const char* name, const char* parentFolder,
                             int loadPass);
    void RegisterSpellDef(int n, const char* set, const char* label, const char* folder, const char* key, int loadPass);
    bool RegisterImageDef(const char* set, const char* key, const char* folder, const char* fileName, const char* label,
                          int loadPass);
    void RegisterVoiceDef(int n, const char* key, const char* set, const char* folder, int loadPass);
    void RegisterFontDef(int slot, const char* folder, const char* glyphPrefix, int glyphCount);
    void SetItemDefActions(VRKItemDef* def, const char* first, const char* second, const char* third);
    void SetItemDefText(VRKItemDef* def, const char* text);
    void SetItemDefSlot(VRKItemDef* def, const char* word);
    VRKItemDef* FindItemDefByCategoryName(const char* word, const char* indexText);
    VRKItemDef* FindItemDefByName(const char* name);
    void SetChampionDefTitle(int n, const char* title);
    void SetChampionDefVoice(int n, const char* voiceName);
    void SetChampionDefStat(int n, const char* name, float value);
    float GetChampionDefStat(int n, const char* name);
    void SetCreatureTabInfoBase(int n, const char* gender, const char* model, const char* skinColour);
    void SetCreatureTabInfoHead(int n, const char* kind, const char* colour);
    void SetCreatureTabInfoTorso(int n, const char* kind, const char* colour);
    void SetCreatureTabInfoLegs(int n, const char* kind, const char* colour);
    void SetCreatureTabInfoFeet(int n, const char* kind, const char* colour);
    void SetCreatureTabInfoArms(int n, const char* kind, const char* colour);
    VRKTilesetDef* GetTilesetDef(int set, int n);
    VRKItemDef* GetItemDef(int category, int n);
    VRKTeleporterDef* GetTeleporterDef(int set, int n);
    VRKDoorDef* GetDoorDef(int set, int n);
    VRKDoorDecoDef* GetDoorDecoDef(int n);
    VRKFloorDecoDef* GetFloorDecoDef(int n);
    VRKWallDecoDef* GetWallDecoDef(int set, int n);
    VRKPartDecoDef* GetPartDecoDef(int ignored, int n);
    VRKChampionDef* GetChampionDef(int n);
    VRKCreatureDef* GetCreatureDefSet(int set);
    VRKCreatureDef* GetCreatureDef(int n, int set);
    VRKCreatureTabInfo* GetCreatureTabInfo(int n);
    VRKSpellDef* GetSpellDef(int n);
    int FindSpellDefIndex(const char* key);
    VRKSpellDef* FindSpellDef(const char* key);
    VRKImageDef* GetImageDef(int n);
    VRKImageDef* FindImageDef(const char* key);
    int GetImageDefCount();
    int GetRegisteredImageCount();
    VRKVoiceDef* GetVoiceDef(int n);
    VRKVoiceDef* FindVoiceDef(const char* key);
    VRKFontDef* GetFontDef(int n);
    int GetCreatureMoveSound(int type, int set);
    int GetCreatureGrowlSound(int type, int set);
    int GetCreatureAttackSound(int type, int set);
    void ResetCreatureDefs();
    void ResetFontDefs();
    void ResetTilesetDefs();
    void ResetItemDefs();
    void ResetTeleporterDefs();
    void ResetDoorDefs();
    void ResetDoorDecoDefs();
    void ResetFloorDecoDefs();
    void ResetWallDecoDefs();
    void ResetPartDecoDefs();
    void ResetChampionDefs();
    void ResetSpellDefs();
    void ResetImageDefs();
    void ResetVoiceDefs();
    void ResetAllResourceDefs();
    void LoadSpellSounds();
    void LoadCreatureSounds();
    void ResourceManager_SetGameSet(const char* name);
    const char* ResourceManager_GetGameSet();

private:
    VRKChampionDef* ChampionRow(int n);
    VRKCreatureTabInfo* TabInfoRow(int n);
    void SetTabPair(int n, char* VRKCreatureTabInfo::*kind, char* VRKCreatureTabInfo::*colour, const char* k,
                    const char* c);

    VRKTilesetDef xTilesets[kVRKResourceSets][kVRKTilesetRows] = {};
    VRKItemDef xItems[kVRKItemCategories][kVRKItemRows] = {};
    VRKTeleporterDef xTeleporters[kVRKResourceSets][kVRKTeleporterRows] = {};
    VRKDoorDef xDoors[kVRKResourceSets][kVRKDoorRows] = {};
    VRKDoorDecoDef xDoorDecos[kVRKDoorDecoRows] = {};
    VRKFloorDecoDef xFloorDecos[kVRKFloorDecoRows] = {};
    VRKWallDecoDef xWallDecos[kVRKResourceSets][kVRKWallDecoRows] = {};
    VRKPartDecoDef xPartDecos[kVRKPartDecoRows] = {};
    VRKChampionDef xChampions[kVRKChampionRows] = {};
    VRKCreatureDef xCreatures[kVRKCreatureSets][kVRKCreatureRows] = {};
    VRKCreatureTabInfo xTabInfos[kVRKCreatureTabInfoRows] = {};
    VRKSpellDef xSpells[kVRKSpellRows] = {};
    VRKImageDef xImages[kVRKImageRows] = {};
    VRKVoiceDef xVoices[kVRKVoiceRows] = {};
    VRKFontDef xFonts[kVRKFontSlots] = {};
    int xImageCount = 0;
    char xGameSet[64] = "master";
};

// The definitions of the current engine (VRK_CurrentEngine), else those of
// the standby engine that serves the free functions while no engine exists.
VRKDefinitions& VRK_Definitions();
// The definitions of the object's engine; those of VRK_Definitions for an
// object in no engine.
VRKDefinitions& VRK_DefinitionsOf(const class VRKObject* object);

// Declared for completeness; nothing creates it.
class ResourceManager {
public:
    virtual ~ResourceManager() = default;
};
