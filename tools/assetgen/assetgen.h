// qdl_assetgen: writes the generated files of the runtime folder (pictures,
// sounds, demo dungeons) with the project's own writers. Each topic has one
// function, run by main() in the runtime folder given on the command line.
#pragma once

// Demo dungeons under gamedata/: a DM1 dungeon at gamedata/dm1/pc/pcdm_master.dat
// and a DM2 dungeon at gamedata/dm2sk/pc/pcsk_skullkeep.dat. False when one
// cannot be written.
bool GenerateDemoDungeons(const char* runtimeDir);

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
