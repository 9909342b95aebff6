// Doors of the 3D view: the frame on both sides of a door tile and the
// panel (with its decoration) as a masked billboard across the tile,
// raised as the door opens; a fully open door stands above the ceiling.
//
// The frame is the tile's faces with the wall-door picture drawn twice,
// shifted 3.8 to either side along the passage; of each copy only the two
// faces running along the passage are drawn (from both sides), so the
// frame lines the walls beside the door and never closes the doorway.
//
// The panel stands at the tile centre across the door, as high as the
// door opening (z -0.1 to 8 when closed) and as wide as its picture's
// proportions give at that height, at most the tile; the decoration lies
// on it, a hair nearer the viewer. Bloodwych doors draw their plain panel.
#pragma once

class VRKDoor;
class VRKMap;
class VRKObject;

// Draws the door on a door tile (square type 4); nothing for any other
// square type or an invalid level, viewer or door.
void DrawDoor(VRKMap* level, const VRKObject* viewer, int column, int row, int squareType, int reserved,
              const VRKDoor* door, float red, float green, float blue);
// The tile's faces with the texture, shifted by (shiftX, shiftY).
void DrawDoorFrame(const VRKObject* viewer, int column, int row, const int sideKinds[4], float red, float green,
                   float blue, bool allSides, float shiftX, float shiftY, int texture);
