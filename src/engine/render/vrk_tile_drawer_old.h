// The older tile drawer, kept beside the 3D view's DrawTile: one floor quad
// of a tile at (column * 8, -row * 8), lit by the ambient colour, with an
// optional DOT3 bump-mapped pass. Nothing calls it.
//
// Open points settled here: every square type draws with tint 1 and at
// height 0 (its eight tint and height cases are not known), the fixed
// offset added to the ambient colour is 0, and the bump pass dots the
// normal map (texture 16) with the light vector (0, 0, 1) carried as the
// primary colour on unit 0, then modulates with the tile's texture on unit
// 1; it needs glActiveTextureARB and glMultiTexCoord2fARB fetched
// (LoadMultitextureEntryPoints) and draws the plain quad without them.
#pragma once

// The lowest colour the ambient light gives a tile.
constexpr float kOldTileMinRed = 0.037f;
constexpr float kOldTileMinGreen = 0.025f;
constexpr float kOldTileMinBlue = 0.05f;

// The colour of a tile under the ambient light: each channel at least the
// minimum above.
void OldTileColour(const float ambient[3], float out[3]);

// Draws the tile's floor quad with the texture; bump asks for the DOT3
// pass. False for a null ambient colour.
bool DrawTileOld(int column, int row, int squareType, int texture, const float ambient[3], bool bump);
