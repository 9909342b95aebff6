// Graphics-set loading: at the first in-game idle the engine turns the
// whole data set into textures and sound slots. The fixed interface
// pictures load at once and the particle and pit test pictures are queued
// under their fixed ids; then fourteen row loaders walk the definition
// tables (pass 1, then pass 0), give each row a block of texture ids from
// the id counter, queue the row's pictures into the graphics queue and
// load its sounds into the next sound slots of the engine audio.
//
// Texture ids come from two plans sharing 0..8191: fixed ids chosen by the
// program and ids handed out by the counter in loading order. The counter
// skips a list of reserved ranges (by default the fixed ids 50-70,
// 2990-2995 and 3910-3930), keeping whole each block a loader takes at
// once: a row's ids, or a glyph's or a part piece's pair. Id 1 is not
// reserved: image row 0 takes it over the fixed test picture.
//
// Everything here runs on the GL thread (the idle callback); the tables
// were filled before the game screen came up. LoadAllGraphics writes the
// rows under the world mutex of the client interface's engine, whose
// threads read the rows' sound ids.
#pragma once

// --------------------------------------------------------- texture ids

struct VRKTextureIdRange {
    int first;
    int last;  // inclusive
};

// The last id handed out (0 in a new engine).
int GetLastTextureId();
void SetLastTextureId(int id);
// The first id above the counter that is not reserved; the counter stays.
int NextTextureId();
// The first id above the counter from which count ids in a row are clear
// of every reserved range; the counter stays.
int NextTextureIdBlock(int count);

// Replaces the reserved ranges (copied; at most 16; none for null or 0).
void SetReservedTextureIds(const VRKTextureIdRange* ranges, int count);
// The default ranges: 50-70, 2990-2995, 3910-3930.
void UseFixedReservedTextureIds();
// True when the id lies in a reserved range.
bool IsReservedTextureId(int id);

// ---------------------------------------------------- where pictures go

// What the loaders do with a picture: queue it for the idle callback or
// load it now. The default forwards to GraphicsQueue_Add(path, id, 0, 0,
// mask) and LoadTextureFile(path, id, mask); tests install a recorder.
class VRKGraphicsSink {
public:
    virtual ~VRKGraphicsSink();
    virtual bool Queue(const char* path, int id, bool mask);
    virtual bool LoadNow(const char* path, int id, bool mask);
};

// Installs a sink (null: the default) and returns the one before (null for
// the default); the caller keeps it alive while installed.
VRKGraphicsSink* VRK_SetGraphicsSink(VRKGraphicsSink* sink);

// ------------------------------------------------------------- loading

// The first game idle's work: LoadParticleTextures, LoadPitTestTextures,
// then LoadAllGraphics.
void LoadGraphicsSet();
// Makes LoadGraphicsSet the first game idle's graphics-set hook (the
// application calls it once at start).
void VRKRender_InstallGraphicsSet();

// The orb pictures of the particles and halos, queued into 50-60, 64-66
// and 70 (the red orb's mask).
void LoadParticleTextures();
// The six pit test pictures, queued into 2990-2995.
void LoadPitTestTextures();

// The fixed "at once" pictures (1, 3910-3930) in their order, then the
// fourteen row loaders for pass 1 and then pass 0. Rows whose ids would
// pass 8191 are not loaded; the first is named in a warning, the others
// counted in one line at the end.
void LoadAllGraphics();

// The row loaders. Each logs its heading, loads the rows that exist, have
// their folder and (where the pass counts) the pass, and sets their loaded
// flag. The five marked "pass ignored" load their rows in every pass, each
// time under new ids.
void LoadVoices(int pass);
void LoadImageDefs(int pass);  // pass ignored
void LoadFonts(int pass);      // pass 1 only
void LoadChampions(int pass);
void LoadSpellGraphics(int pass);  // pass ignored
void LoadTeleporters(int pass);    // pass ignored
void LoadDoors(int pass);
void LoadDoorDecorations(int pass);  // pass ignored
void LoadTilesets(int pass);
void LoadFloorDecorations(int pass);  // pass ignored
void LoadWallDecorations(int pass);
void LoadPartDecorations(int pass);
void LoadItems(int pass);
void LoadCreatures(int pass);

// Stores a tileset base name (63 characters kept); LoadTilesets sets
// "stone" when it is empty. Nothing reads it.
void SetTilesetBaseName(const char* name);
const char* GetTilesetBaseName();

// Queues "vrkdata/<path>" under NextTextureId(), moves the counter there
// and returns the id; -1 when nothing was queued (no path, a path too long
// or no id left below 8192).
int LoadSingleImage(const char* path);

// A further set of fixed test and interface pictures (2800-2807, 40-49,
// 3000-3023, 1234-1239, 1337 queued; the party bodies 368-370 and 376-378
// with their masks 640 higher at once). Nothing calls it.
void LoadInterfaceTestTextures();

// Paths the loaders build are at most this long; a longer one is refused
// with a log line and its file is not loaded.
constexpr int kVRKGraphicsPathMax = 512;
