// qdl_assetgen: writes the generated files of the runtime folder (pictures,
// sounds, demo dungeons) with the project's own writers. Each topic has one
// function, run by main() in the runtime folder given on the command line.
#pragma once

#include <string>

// A path inside the runtime folder (the working folder when dir is null).
inline std::string RuntimePath(const char* dir, const char* rel) {
    std::string path = dir ? dir : ".";
    if (!path.empty() && path.back() != '/') path += '/';
    return path + rel;
}

// Demo dungeons under gamedata/: a DM1 dungeon at gamedata/dm1/pc/pcdm_master.dat
// and a DM2 dungeon at gamedata/dm2sk/pc/pcsk_skullkeep.dat. False when one
// cannot be written.
bool GenerateDemoDungeons(const char* runtimeDir);

// Demo levels of the other games' importers: gamedata/eob1/am/level1.maz
// with its level1.inf, and gamedata/lol1toc/pc/level1.cmz.maz with its
// level1.ini. False when one cannot be written.
bool GenerateDemoLevels(const char* runtimeDir);

// The demo Lands of Lore media archive gamedata/lol1toc/pc/DEMO.PAK: a
// palette, a CPS picture and a VOC sound for "-m lolx". False when it
// cannot be written.
bool GenerateDemoLolMedia(const char* runtimeDir);

// Editor pictures: qdl/images/spot.bmp and qdl/images/arrow.bmp for the map
// view, and the tileset strips packages/<game>/<set>.tileset.bmp. False when
// one cannot be written.
bool GenerateEditorPictures(const char* runtimeDir);

// The engine's data set under vrkdata/: for every row of the resources.csv
// of the master, bloodwych and waterdeep sets the pictures and sounds its
// kind asks for, the glyphs of the two fonts, the fixed interface and
// particle pictures, the files of the engine's fixed sound table and the
// two intro musics (vrkdata/master/musics/intro1.wav and intro2.wav). False
// when one cannot be written.
bool GenerateEngineDataSet(const char* runtimeDir);

// The demo graphics archive gamedata/dm2sk/pc/graphics.dat: pictures, a
// sound, texts and values of two creatures, a weapon and a message, built
// with the archive builder. False when it cannot be written.
bool GenerateDemoArchive(const char* runtimeDir);

// The stand-in for the Dungeon Master II program file,
// gamedata/dm2sk/pc/skull.exe, with the creature, rune and spell tables at
// the offsets "use skull_exe" reads. False when it cannot be written.
bool GenerateProgramFile(const char* runtimeDir);
