// The map and world images.
#include "mapview/map_images.h"

#include <string>

#include "core/gimage.h"
#include "core/log.h"
#include "core/zfile.h"
#include "core/zmem.h"
#include "dungeon/dungeon.h"
#include "mapview/dungeon_map_view.h"
#include "mapview/tileset_collection.h"

namespace {

// Raises the ZMEM block ceiling for its lifetime, then puts back the one it
// found (the ceiling only rises, or returns to its default).
class CeilingScope {
public:
    explicit CeilingScope(int bytes) : previous_(ZGetMaxAlloc()) { ZSetMaxAlloc(bytes); }
    ~CeilingScope() {
        ZSetMaxAlloc(-1);
        ZSetMaxAlloc(previous_);
    }
    CeilingScope(const CeilingScope&) = delete;
    CeilingScope& operator=(const CeilingScope&) = delete;

private:
    int previous_;
};

constexpr int kTilesPerSet = 16;

// Tileset slots of the world image: the Dungeon Master II graphics sets.
const char* const kWorldTilesets[] = {
    "packages/skullkeep/void.tileset.bmp",       "packages/skullkeep/thicket.tileset.bmp",
    "packages/skullkeep/cave.tileset.bmp",       "packages/skullkeep/stone.tileset.bmp",
    "packages/skullkeep/stone.roof.tileset.bmp", "packages/skullkeep/thicket.fog.tileset.bmp",
};

// Encodes the picture as a BMP and writes it to "<name>.bmp".
bool SavePicture(GImage* picture, const char* name) {
    ZFile stream;
    // One block for the whole file: a 48 MiB picture written row by row into
    // a stream that grows in small steps would copy it over and over.
    const uint64_t rowBytes = (uint64_t(picture->GetWidth()) * 3 + 3) / 4 * 4;
    const uint64_t fileBytes = 54 + rowBytes * picture->GetHeight();
    if (fileBytes < 0x7FFFFFFFu) stream.Grow(static_cast<uint32_t>(fileBytes));
    if (!picture->Save(&stream, GImage::FormatBMP)) return false;
    stream.Finish();
    const std::string path = std::string(name) + ".bmp";
    return stream.Save(path.c_str());
}

void LogFailed() { LogColor(0, 12, 8, "failed\n"); }

}  // namespace

// ------------------------------------------------------------------- images

bool DungeonImage_Map(int map, Dungeon* dungeon, const char* name) {
    LogColor(0, 11, 8, "Generating image for map %02d ... ", map);
    if (!ZIsValidPointer(dungeon) || map < 0 || map >= kMaxMaps || !name) {
        LogFailed();
        return false;
    }
    MapDrawOptions options;
    MapDrawOptions_Init(&options);
    options.mapIndex = map;
    GImage picture;
    picture.Create(uint32_t(512 * options.scale), uint32_t(512 * options.scale));
    DrawDungeonMap(&picture, dungeon, options);
    if (!SavePicture(&picture, name)) {
        LogFailed();
        return false;
    }
    LogColor(0, 10, 8, "done\n");
    return true;
}

bool DungeonImage_World(int altitude, Dungeon* dungeon, const char* name) {
    LogColor(0, 11, 8, "Generating image for world map %02d ... ", altitude);
    if (!ZIsValidPointer(dungeon) || !name) {
        LogFailed();
        return false;
    }
    MapDrawOptions options;
    MapDrawOptions_Init(&options);
    options.worldMode = 1;
    options.keepTarget = 1;
    options.useMapSize = 1;
    options.scale = 1.0f;
    options.verbose = 0;
    options.packageName = "master";
    options.tilesetName = "stone";

    // The picture may need a higher block ceiling; the caller's comes back
    // when the image is written.
    const CeilingScope ceiling(static_cast<int>(67108864.0 * options.scale * options.scale));
    GImage picture;
    picture.Create(uint32_t(4096 * options.scale), uint32_t(4096 * options.scale));
    picture.Fill(0);  // black where no map is drawn

    for (int m = 0; m < dungeon->MapCount(); m++) {
        if (dungeon->mapHeaders[m].Level() != altitude) continue;
        TilesetCollection project;
        project.SetTilesetCount(kTilesPerSet);
        for (int slot = 0; slot < int(sizeof kWorldTilesets / sizeof kWorldTilesets[0]); slot++) {
            ZFile file;
            file.Open(kWorldTilesets[slot], true);
            project.LoadTileset(&file, slot);
        }
        options.mapIndex = m;
        options.tileOverride = project.GetTileset(dungeon->dm2MapHeaders[m].GraphicsSet());
        DrawDungeonMap(&picture, dungeon, options);
    }
    if (!SavePicture(&picture, name)) {
        LogFailed();
        return false;
    }
    LogColor(0, 10, 8, "done\n");
    return true;
}
