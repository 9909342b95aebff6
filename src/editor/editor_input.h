// Editor input: the input callback of the map editor's Element. It pages
// the maps (PageUp / PageDown, or the wheel with a button pressed), picks a
// marker value with the keys 1 to 4, puts the cursor on the tile under the
// mouse and paints while a button is down: with MARKER 0 the left button
// paints floor and the right button wall; with MARKER 1..4 the left button
// paints that marker with a plus-shaped brush of five tiles.
//
// Painting happens only while the mouse is over the map picture (48, 60)
// to (560, 572) of the Element, so a click on the map list or the side
// panel changes nothing. The dungeon is written under EditorView_Lock.
#pragma once

#include "host/gui.h"

// Key codes the editor reads.
constexpr int kEditorKeyPageUp = 280;
constexpr int kEditorKeyPageDown = 281;
constexpr int kEditorKeyMarker1 = 49;  // '1' .. '4' are 49 .. 52

// Top-left corner and size of the map picture within the Element.
constexpr int kEditorMapLeft = 48;
constexpr int kEditorMapTop = 60;
constexpr int kEditorMapSide = 512;

// The input callback (MouseState positions are relative to the Element).
// True.
bool EditorInput(Element* element, int* keys, MouseState mouse);
