// One frame of the running engine (the game screen's display callback): the
// 3D view of the viewed party, then the 2D interface over it in painter's
// order, then the swap. The frame calls its elements through a table whose
// entries start at the functions declared below; an element that is not
// built yet draws nothing. Tests put recording elements in the table.
#pragma once

#include "engine/render/vrk_draw2d.h"
#include "engine/render/vrk_view.h"

class VRKEngine;
class VRKPlayer;

// The 3D view of a party: DrawView (vrk_view.h).
void DrawBumpTestScene();

// The 2D interface elements, drawn between Begin2D and End2D.
void DrawTopBand();
void DrawChampionPanels();
void DrawMoveArrows();
void DrawAttackPanel();
void DrawActionPanel();
void DrawMessageLine(VRKEngine* engine);
void DrawInventory();
void DrawZoneOverlay();
void DrawMusicCaption();
void DrawCursor();

struct VRKFrameElements {
    void (*frameLight)() = nullptr;  // no light list: nothing to set
    int (*drawView)(VRKPlayer*, int) = &DrawView;
    void (*drawBumpTestScene)() = &DrawBumpTestScene;
    void (*begin2D)() = &Begin2D;
    void (*drawTopBand)() = &DrawTopBand;
    void (*drawChampionPanels)() = &DrawChampionPanels;
    void (*drawMoveArrows)() = &DrawMoveArrows;
    void (*drawAttackPanel)() = &DrawAttackPanel;
    void (*drawActionPanel)() = &DrawActionPanel;
    void (*drawMessageLine)(VRKEngine*) = &DrawMessageLine;
    void (*drawInventory)() = &DrawInventory;
    void (*drawZoneOverlay)() = &DrawZoneOverlay;
    void (*drawMusicCaption)() = &DrawMusicCaption;
    void (*drawCursor)() = &DrawCursor;
    void (*end2D)() = &End2D;
};
// The table in use (the current engine's).
VRKFrameElements& VRKFrame_Elements();

// Draws one frame of the engine (the view and the interface only while the
// engine runs; the action list replaces the attack panel while the action
// menu is open; the zone overlay while its switch is on), then flushes,
// swaps, asks for the next frame and counts it.
void OnGameDisplay();
// The drawing part of a frame, without the swap (for tests and benchmarks).
void VRKFrame_Draw(VRKEngine* engine);
