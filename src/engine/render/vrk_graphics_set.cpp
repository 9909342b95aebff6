// The texture-id counter with its reserved ranges, the picture sink, the
// fixed pictures and the whole load of the first game idle.
#include "engine/render/vrk_graphics_set.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "core/log.h"
#include "core/zmem.h"
#include "engine/render/graphics_queue.h"
#include "engine/render/textures.h"
#include "engine/render/vrk_graphics_set_parts.h"
#include "engine/render/vrk_render_state.h"
#include "engine/render/vrk_window.h"
#include "engine/runtime/vrk_engine_audio.h"
#include "engine/world/definition_files.h"
#include "engine/world/vrk_client_interface.h"
#include "engine/world/vrk_engine.h"

namespace {

constexpr int kMaxReservedRanges = kVRKMaxReservedTextureRanges;
// Both ends belong to a range. They cover the ids of the particle, pit test and interface pictures
// below, so a fixed picture added outside them could share its id with a row's block.
// UseFixedReservedTextureIds passes the number of entries by hand and must change with this list.
constexpr VRKTextureIdRange kFixedRanges[] = {{50, 70}, {2990, 2995}, {3910, 3930}};

// The sink is looked up again for each picture, so a newly installed one takes effect from the
// next picture on; with none installed, the default sink in the render state serves.
VRKGraphicsSink* Sink() {
    VRKRenderState& state = VRK_Render();
    VRKGraphicsSink* sink = state.xSink.load();
    return sink ? sink : &state.xDefaultSink;
}

// A picture with a see-through area is listed twice, the same file under two ids, once as mask and
// once as image.
struct FixedPicture {
    int id;
    const char* file;
    bool mask;
};

void Queue(const FixedPicture* pictures, size_t count) {
    for (size_t i = 0; i < count; ++i) Sink()->Queue(pictures[i].file, pictures[i].id, pictures[i].mask);
}

void LoadNow(const FixedPicture* pictures, size_t count) {
    for (size_t i = 0; i < count; ++i) Sink()->LoadNow(pictures[i].file, pictures[i].id, pictures[i].mask);
}

}  // namespace

// ------------------------------------------------------------ the counter

int GetLastTextureId() { return VRK_Render().iLastTextureId.load(); }
void SetLastTextureId(int id) { VRK_Render().iLastTextureId = id; }
// Just looks ahead: the counter does not move, so two calls in a row return the same id until
// SetLastTextureId records it as taken.
int NextTextureId() { return NextTextureIdBlock(1); }
int NextTextureIdBlock(int count) { return vrkgfx::BlockAfter(VRK_Render().iLastTextureId.load(), count); }

// Replaces the whole list; null or a count of 0 leaves it empty. A range whose first id is above
// its last is dropped without using up a place, and entries past the maximum are ignored.
void SetReservedTextureIds(const VRKTextureIdRange* ranges, int count) {
    VRKRenderState& state = VRK_Render();
    int& kept = state.iReservedTextureIdRanges;
    kept = 0;
    if (ranges == nullptr || count <= 0) return;
    for (int i = 0; i < count && kept < kMaxReservedRanges; ++i)
        if (ranges[i].first <= ranges[i].last) state.axReservedTextureIds[kept++] = ranges[i];
}

void UseFixedReservedTextureIds() { SetReservedTextureIds(kFixedRanges, 3); }

bool IsReservedTextureId(int id) {
    const VRKRenderState& state = VRK_Render();
    for (int i = 0; i < state.iReservedTextureIdRanges; ++i)
        if (id >= state.axReservedTextureIds[i].first && id <= state.axReservedTextureIds[i].last) return true;
    return false;
}

// --------------------------------------------------------------- the sink

VRKGraphicsSink::~VRKGraphicsSink() = default;
bool VRKGraphicsSink::Queue(const char* path, int id, bool mask) { return GraphicsQueue_Add(path, id, 0, 0, mask); }
bool VRKGraphicsSink::LoadNow(const char* path, int id, bool mask) { return LoadTextureFile(path, id, mask); }

// Returns the sink that was installed before, so a caller can put it back; null returns to the
// default sink. Just the pointer is kept, so the sink must outlive its use here.
VRKGraphicsSink* VRK_SetGraphicsSink(VRKGraphicsSink* sink) { return VRK_Render().xSink.exchange(sink); }

// ------------------------------------------------------ the shared pieces

namespace vrkgfx {

bool BuildPath(char* out, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(out, kVRKGraphicsPathMax, format, args);
    va_end(args);
    // vsnprintf returns the length the full text needs, without the terminator, so a result equal
    // to the buffer size is already too long. The buffer behind out must hold kVRKGraphicsPathMax
    // characters.
    if (n >= 0 && n < kVRKGraphicsPathMax) return true;
    LogColor(1, 12, 0, "Graphics set: path longer than %d characters not loaded: %.60s...\n", kVRKGraphicsPathMax - 1,
             out);
    LogResetColor();
    // Emptied after the message, which still prints the start of the cut path; callers cannot load
    // a shortened name by mistake.
    out[0] = '\0';
    return false;
}

// Finds the first run of count free ids after last that touches no reserved range. With the fixed
// ranges, last 48 and count 3, the run 49 to 51 meets 50 to 70, so the result is 71. Nothing is
// taken yet.
int BlockAfter(int last, int count) {
    if (count < 1) count = 1;
    int first = last + 1;
    // Each pass moves past one range or stops; a range is passed at most once.
    const VRKRenderState& state = VRK_Render();
    // The ranges need not be sorted: jumping past one can land in another that was already checked
    // in this pass, so the search repeats until a pass moves nothing.
    for (int pass = 0; pass <= state.iReservedTextureIdRanges; ++pass) {
        bool moved = false;
        for (int i = 0; i < state.iReservedTextureIdRanges; ++i) {
            const VRKTextureIdRange& r = state.axReservedTextureIds[i];
            if (first <= r.last && first + count - 1 >= r.first) {
                first = r.last + 1;
                moved = true;
            }
        }
        if (!moved) break;
    }
    return first;
}

bool FitsBelowLimit(int lastId, const char* kind, int row) {
    if (lastId <= kLastTextureId) return true;
    // Just the first refusal since StartRefusals is reported in detail; the later ones are counted
    // for the summary in EndRefusals, which keeps a full table from flooding the log.
    if (++VRK_Render().iRefusedRows == 1)
        LogWarning("Graphics set: %s row %d needs texture ids up to %d, past %d; not loaded", kind, row, lastId,
                   kLastTextureId);
    return false;
}

// Takes a row's ids in one piece: with last id 100 and count 4, and no reserved range in the way,
// base becomes 101 and the counter 104. On refusal both stay as they were, so a later, smaller row
// may still fit.
bool TakeRowBlock(int count, const char* kind, int row, int* base) {
    const int first = NextTextureIdBlock(count);
    if (!FitsBelowLimit(first + count - 1, kind, row)) return false;
    *base = first;
    SetLastTextureId(first + count - 1);
    return true;
}

void StartRefusals() { VRK_Render().iRefusedRows = 0; }

void EndRefusals() {
    int& refused = VRK_Render().iRefusedRows;
    // One refusal has its own line already, so the summary counts the rest: three refusals give
    // one detailed line and "2 more".
    if (refused > 1)
        LogWarning("Graphics set: %d more rows not loaded (texture ids past %d)", refused - 1, kLastTextureId);
    refused = 0;
}

void QueueOne(const char* path, int id, bool mask) { Sink()->Queue(path, id, mask); }

void QueuePicture(const char* dir, const char* file, int imageId, int maskId) {
    // The path lives on the stack and is gone after the return, so a sink that loads later must
    // keep its own copy. A path that is too long queues neither image nor mask.
    char path[kVRKGraphicsPathMax];
    if (!BuildPath(path, "%s%s", dir, file)) return;
    Sink()->Queue(path, imageId, false);
    if (maskId != -1) Sink()->Queue(path, maskId, true);
}

int LoadSound(const char* dir, const char* file, bool* loaded) {
    char path[kVRKGraphicsPathMax];
    // Read before the path is built, so a path that is too long still returns the next slot
    // number, with nothing loaded into it. The loaded flag is what tells the two cases apart.
    int slot = AudioSystem_GetNextSlot();
    bool ok = false;
    if (BuildPath(path, "%s%s", dir, file)) ok = AudioSystem_LoadSoundNextSlot(path, &slot);
    if (loaded) *loaded = ok;
    return slot;
}

void Heading(int colour, const char* text) {
    LogColor(1, colour, 0, "%s", text);
    LogResetColor();
}

}  // namespace vrkgfx

// ------------------------------------------------------ the fixed pictures

void LoadParticleTextures() {
    // Ids 54, 55 and 70 are the white halo, the tinted halo and the halo mask in vrk_floors.h;
    // changing them here means changing them there.
    static const FixedPicture orbs[] = {
        {50, "vrkdata/master/Particules/Orb15Brown.bmp", false},
        {51, "vrkdata/master/Particules/Orb50Cyan.bmp", false},
        {52, "vrkdata/master/Particules/Orb90Dark.bmp", false},
        {53, "vrkdata/master/Particules/Orb80Grey.bmp", false},
        {54, "vrkdata/master/Particules/Orb10Red.bmp", false},
        {55, "vrkdata/master/Particules/Orb77Grey.bmp", false},
        {56, "vrkdata/master/Particules/Orb20Orange.bmp", false},
        {57, "vrkdata/master/Particules/Orb10Red.bmp", false},
        {58, "vrkdata/master/Particules/Orb60Blue.bmp", false},
        {59, "vrkdata/master/Particules/Orb30Yellow.bmp", false},
        {60, "vrkdata/master/Particules/Orb40Green.bmp", false},
        {64, "vrkdata/master/Particules/Orb10Red.bmp", false},
        {65, "vrkdata/master/Particules/Orb70Purple.bmp", false},
        {66, "vrkdata/master/Particules/Orb85DarkGrey.bmp", false},
        {70, "vrkdata/master/Particules/Orb10Red.bmp", true},
    };
    Queue(orbs, std::size(orbs));
}

// The six ids fill the reserved range 2990 to 2995 exactly, so a seventh picture would need a
// wider range.
void LoadPitTestTextures() {
    static const FixedPicture pits[] = {
        {2990, "vrkdata/master/tilesets/test/pit-closed.bmp", false},
        {2991, "vrkdata/master/tilesets/test/pit-open.bmp", false},
        {2992, "vrkdata/master/tilesets/test/pit-closed_hidden.bmp", false},
        {2993, "vrkdata/master/tilesets/test/pit-open_hidden.bmp", false},
        {2994, "vrkdata/master/tilesets/test/pit-illusionary.bmp", false},
        {2995, "vrkdata/master/tilesets/test/pit-illusionary_hidden.bmp", false},
    };
    Queue(pits, std::size(pits));
}

namespace {

// The "at once" pictures, in the order they load.
void LoadFixedInterfacePictures() {
    // The client interface must exist by now, as its instance is used without a check. A missing
    // engine is allowed and gives the master pointer.
    const VRKEngine* engine = VRKClientInterface::GetInstance()->GetEngine();
    const bool bloodwych = engine != nullptr && engine->GetDataSet() == kVRKDataSetBloodwych;
    const char* pointer =
        bloodwych ? "vrkdata/bloodwych/interface/Pointer.bmp" : "vrkdata/master/interface/Pointer.bmp";
    // Apart from id 1, the ids lie in the reserved range 3910 to 3930. Loading goes through
    // LoadNow, so these pictures do not wait in the queue as the particle and pit pictures do.
    const FixedPicture pictures[] = {
        {1, "vrkdata/test/yukman.bmp", false},
        {3910, "vrkdata/test/Model1wa2.bmp", false},
        {3912, "vrkdata/test/eye3.bmp", false},
        {3913, "vrkdata/test/eyegreen.bmp", false},
        {3911, "vrkdata/test/Model1wa2.bmp", true},
        {3917, "vrkdata/master/interface/HandCursor.bmp", true},
        {3918, "vrkdata/master/interface/HandCursor.bmp", false},
        {3920, pointer, true},
        {3921, pointer, false},
        {3922, "vrkdata/master/interface/ActionHand.bmp", true},
        {3923, "vrkdata/master/interface/ActionHand.bmp", false},
        {3924, "vrkdata/master/decorations/walls/ChampionMirror/Front1t.bmp", true},
        {3925, "vrkdata/master/decorations/walls/ChampionMirror/Front1t.bmp", false},
        {3926, "vrkdata/master/champions/GreyBackground.bmp", false},
        {3927, "vrkdata/master/champions/DeadSkull.bmp", true},
        {3928, "vrkdata/master/champions/DeadSkull.bmp", false},
        {3929, "vrkdata/master/interface/BodyHand.bmp", true},
        {3930, "vrkdata/master/interface/BodyHand.bmp", false},
        {3919, "vrkdata/master/interface/character/CharacterSheet.bmp", false},
        {3914, "vrkdata/test/R01_LO.bmp", true},
        {3915, "vrkdata/test/R01_LO.bmp", false},
    };
    LoadNow(pictures, std::size(pictures));
}

}  // namespace

void LoadAllGraphics() {
    LoadFixedInterfacePictures();
    // The rows' sound and texture ids change while the engine's threads
    // read the tables: the rows are written under the world mutex.
    VRKEngine* engine = VRKClientInterface::GetInstance()->GetEngine();
    // Declared outside the if so that the lock lasts until the function returns, through both
    // passes. Without a valid engine it stays empty and the load runs unlocked. The mutex is
    // recursive, so a loader on this thread may lock it again.
    std::unique_lock<std::recursive_mutex> hold;
    if (engine != nullptr && ZIsValidPointer(engine))
        hold = std::unique_lock<std::recursive_mutex>(engine->WorldMutex());
    vrkgfx::StartRefusals();
    // Every loader runs with pass 1 before any runs with pass 0. Blocks from TakeRowBlock come
    // from one shared counter, so the order of the calls decides which ids a row gets and which
    // rows are refused once the limit is reached.
    for (int pass : {1, 0}) {
        LoadVoices(pass);
        LoadImageDefs(pass);
        LoadFonts(pass);
        LoadChampions(pass);
        LoadSpellGraphics(pass);
        LoadTeleporters(pass);
        LoadDoors(pass);
        LoadDoorDecorations(pass);
        LoadTilesets(pass);
        LoadFloorDecorations(pass);
        LoadWallDecorations(pass);
        LoadPartDecorations(pass);
        LoadItems(pass);
        LoadCreatures(pass);
    }
    // Closes the count begun before the loop, so refusals from both passes end up in a single
    // summary.
    vrkgfx::EndRefusals();
}

void LoadGraphicsSet() {
    LoadParticleTextures();
    LoadPitTestTextures();
    LoadAllGraphics();
}

// Loads nothing itself: it hands LoadGraphicsSet to the window code, which decides when to call
// it.
void VRKRender_InstallGraphicsSet() { VRKWindow_SetGraphicsSetHook(&LoadGraphicsSet); }

void SetTilesetBaseName(const char* name) {
    // A reference to the array rather than a pointer, so sizeof gives 64. Longer names are cut to
    // 63 characters and the terminator.
    char(&base)[64] = VRK_Render().szTilesetBaseName;
    std::snprintf(base, sizeof base, "%s", vrkgfx::Str(name));
}

const char* GetTilesetBaseName() { return VRK_Render().szTilesetBaseName; }

int LoadSingleImage(const char* path) {
    if (path == nullptr) return -1;
    char full[kVRKGraphicsPathMax];
    if (!vrkgfx::BuildPath(full, "vrkdata/%s", path)) return -1;
    LogColor(1, 11, 0, "Loading single image %s ...\n", full);
    LogResetColor();
    int id = 0;
    // The id is taken after the path is known to fit, so a path that is too long uses up no id.
    if (!vrkgfx::TakeRowBlock(1, "single image", 0, &id)) return -1;
    // The picture is just queued, so the id is returned before the texture is necessarily there. A
    // result of -1 means a null path, a path that is too long or no id left below the limit.
    Sink()->Queue(full, id, false);
    return id;
}

void LoadInterfaceTestTextures() {
    static const FixedPicture queued[] = {
        {2800, "vrkdata/system/graphics/interface/Test/char_frame.bmp", false},
        {2801, "vrkdata/system/graphics/interface/Test/char_frame.bmp", true},
        {2806, "vrkdata/system/graphics/interface/Test/eyeb.bmp", false},
        {2807, "vrkdata/system/graphics/interface/Test/facef.bmp", false},
        {1234, "vrkdata/gfx/interface/slab.bmp", false},
        {1235, "vrkdata/gfx/interface/Champion.bmp", false},
        {1236, "vrkdata/gfx/interface/Hand.bmp", false},
        {1237, "vrkdata/gfx/interface/ArrowsDirection.bmp", false},
        {1238, "vrkdata/gfx/interface/SpellInterface.bmp", false},
        {1239, "vrkdata/gfx/interface/Weapon.bmp", false},
        {1337, "vrkdata/gfx/interface/Character Sheet v2.bmp", false},
    };
    Queue(queued, std::size(queued));
    char path[kVRKGraphicsPathMax];
    for (int d = 0; d <= 9; ++d) {
        std::snprintf(path, sizeof path, "vrkdata/system/font/%d.bmp", d);
        // Digit 7 gets id 47; the ten ids 40 to 49 end just before the reserved range that starts
        // at 50.
        Sink()->Queue(path, 40 + d, false);
    }
    static const char* const portraits[] = {"Elija",   "Halk",  "Syra",   "Hisssssa", "Zed",   "Chani",
                                            "Hawk",    "Boris", "Mophus", "Leif",     "Wutse", "Alex",
                                            "Linflas", "Azizi", "Iaido",  "Gando",    "Stamm", "Leyla",
                                            "Tiggy",   "Sonja", "Nabi",   "Gothmog",  "Wuuf",  "Daroou"};
    // The bound must equal the number of names above. Ids follow the order of the names, 3000 for
    // the first to 3023 for the last, so inserting a name shifts those after it.
    for (int n = 0; n < 24; ++n) {
        std::snprintf(path, sizeof path, "vrkdata/system/graphics/interface/Test/ph_%s.bmp", portraits[n]);
        Sink()->Queue(path, 3000 + n, false);
    }
    // A party sprite's mask id is its image id plus 640.
    static const FixedPicture bodies[] = {
        {368, "vrkdata/master/players/human/bodyfront1.bmp", false},
        {369, "vrkdata/master/players/human/bodyside1.bmp", false},
        {370, "vrkdata/master/players/human/bodyback1.bmp", false},
        {376, "vrkdata/master/players/human/fem/bodyfront1.bmp", false},
        {377, "vrkdata/master/players/human/fem/bodyside1.bmp", false},
        {378, "vrkdata/master/players/human/fem/bodyback1.bmp", false},
    };
    for (const FixedPicture& body : bodies) {
        Sink()->LoadNow(body.file, body.id, false);
        // The mask comes from the same file as the image: body 368 has its mask at 1008, body 378
        // at 1018.
        Sink()->LoadNow(body.file, body.id + 640, true);
    }
}
