// The 2D interface elements until they are built: each draws nothing.
#include "engine/render/vrk_frame.h"

void DrawTopBand() {}
void DrawChampionPanels() {}
void DrawMoveArrows() {}
void DrawAttackPanel() {}
void DrawActionPanel() {}
void DrawMessageLine(VRKEngine*) {}
void DrawInventory() {}
void DrawZoneOverlay() {}
void DrawMusicCaption() {}
void DrawCursor() {}
