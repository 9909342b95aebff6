// The map editor's input callback.
#include "editor/editor_input.h"

#include <algorithm>
#include <mutex>

#include "core/zmem.h"
#include "dungeon/dungeon.h"
#include "editor/editor_view.h"

namespace {

// Turns one round of keyboard and mouse input into changes of the element's variables and of the
// dungeon. Paging and marker keys come first, then the cursor cell, and last the painting, which
// needs a pressed or held button, a dungeon and the mouse over the map picture. A key counts as
// just pressed when its entry is exactly 1.
bool JustPressed(const int* keys, int code) { return keys != nullptr && keys[code] == 1; }

int CursorCell(int position, int origin) {
    const int cell = (position - origin) / 16;  // truncates toward zero
    // Positions outside the picture stick to its edge: 40 pixels past the origin is cell 2, 600 is
    // cell 31. Painting therefore needs OverMapPicture as a separate test.
    return std::clamp(cell, 0, 31);
}

bool OverMapPicture(const MouseState& mouse) {
    return mouse.x >= kEditorMapLeft && mouse.x < kEditorMapLeft + kEditorMapSide && mouse.y >= kEditorMapTop &&
           mouse.y < kEditorMapTop + kEditorMapSide;
}

void PaintMarkerBrush(Dungeon* dungeon, int map, int x, int y, int marker) {
    static const int kBrush[5][2] = {{0, 0}, {-1, 0}, {0, -1}, {1, 0}, {0, 1}};
    for (const auto& step : kBrush) {
        const int px = x + step[0];
        const int py = y + step[1];
        // Arms of the cross that leave the map are dropped, so a brush at (0, 0) marks 3 cells.
        if (px < 0 || px > 31 || py < 0 || py > 31) continue;
        dungeon->SetMarker(map, px, py, marker);
    }
}

}  // namespace

bool EditorInput(Element* element, int* keys, MouseState mouse) {
    if (!ZIsValidPointer(element)) return true;
    if (!ZIsValidPointer(keys)) keys = nullptr;

    Dungeon* dungeon = EditorView_Dungeon(element);
    const bool haveDungeon = ZIsValidPointer(dungeon);
    const intptr_t count = haveDungeon ? dungeon->MapCount() : 256;
    const intptr_t map = element->GetVariable("MAP");

    if (JustPressed(keys, kEditorKeyPageUp) || (mouse.wheelUp && mouse.pressed)) {
        element->SetVariable("MAP", std::max<intptr_t>(map - 1, 0));
    } else if (JustPressed(keys, kEditorKeyPageDown) || (mouse.wheelDown && mouse.pressed)) {
        // The outer max covers a dungeon with no maps, where count - 1 is -1 and the result must
        // be 0.
        element->SetVariable("MAP", std::max<intptr_t>(std::min<intptr_t>(map + 1, count - 1), 0));
    } else {
        for (int k = 0; k < 4; ++k) {
            if (JustPressed(keys, kEditorKeyMarker1 + k)) {
                element->SetVariable("MARKER", k + 1);
                break;
            }
        }
    }

    const int cx = CursorCell(mouse.x, kEditorMapLeft);
    const int cy = CursorCell(mouse.y, kEditorMapTop);
    element->SetVariable("CURSORX", cx);
    element->SetVariable("CURSORY", cy);

    if (!(mouse.pressed || mouse.held) || !haveDungeon || !OverMapPicture(mouse)) return true;

    // MAP is read again because the paging above may have changed it in this same call.
    const intptr_t current = element->GetVariable("MAP");
    if (current < 0 || current >= kMaxMaps) return true;
    const int paintMap = static_cast<int>(current);
    const intptr_t marker = element->GetVariable("MARKER");

    // Taken after the early returns, so the lock is held just for the dungeon changes.
    std::lock_guard<std::mutex> hold(EditorView_Lock());
    // Marker 0 edits tiles, and left wins if both buttons are down. Markers 1 to 4 paint with the
    // left button, and other values change nothing.
    if (marker == 0) {
        if (mouse.left)
            dungeon->SetTileType(paintMap, cx, cy, kSquareFloor);
        else if (mouse.right)
            dungeon->SetTileType(paintMap, cx, cy, kSquareWall);
    } else if (marker >= 1 && marker <= 4) {
        if (mouse.left) PaintMarkerBrush(dungeon, paintMap, cx, cy, static_cast<int>(marker));
    }
    return true;
}
