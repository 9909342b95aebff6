// Editor picture tables: pictures of door types, creature types and
// ornaments of Dungeon Master and Dungeon Master II, for the map info
// panel. LoadEditorPictures reads every picture from its BMP file under
// packages/master, packages/skullkeep and qdl/dm2 and scales it to half
// size. A file that cannot be read leaves an empty picture in its slot
// (it draws nothing); the missing files are logged. The tables are
// process-wide, filled by each call and never freed.
#pragma once

class GImage;

constexpr int kDM1DoorPictures = 4;
constexpr int kDM2DoorPictures = 16;
constexpr int kDM1CreaturePictures = 27;
constexpr int kDM2CreaturePictures = 88;
constexpr int kDM2DoorOrnatePictures = 16;
constexpr int kDM2FloorOrnatePictures = 81;

extern GImage* DM1DoorPictures[kDM1DoorPictures];
extern GImage* DM2DoorPictures[kDM2DoorPictures];  // slots 0-11 loaded
extern GImage* DM1CreaturePictures[kDM1CreaturePictures];
extern GImage* DM2CreaturePictures[kDM2CreaturePictures];
extern GImage* DM2DoorOrnatePictures[kDM2DoorOrnatePictures];
extern GImage* DM2FloorOrnatePictures[kDM2FloorOrnatePictures];  // slots 70-79 stay null

// Loads all six tables (218 files), overwriting the pointers. True.
bool LoadEditorPictures();

// The file a slot is loaded from ("" for a slot that is never loaded);
// table 0..5 in the order of the declarations above.
const char* EditorPicturePath(int table, int slot);
// Files the last LoadEditorPictures could not read.
int EditorPicturesMissing();
