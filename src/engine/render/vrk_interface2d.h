// The engine's 2D champion interface, drawn over the 3D view of every game
// frame in window pixels (x right from the left edge, y down from the top):
// the top band, the champion panels (portrait, two hands, three bars), the
// movement arrows, the attack or action panel, the message line, the
// inventory with its slot icons and the food and water bars, the click-zone
// overlay, the music caption and the cursor. Every picture is a textured
// quad of the 2D primitives (vrk_draw2d.h), drawn as a mask pass that
// darkens what lies below and an image pass added on top; most rectangles
// are the click zones that the mouse handler hit-tests, so a picture and
// its click area always coincide.
//
// What the elements read, on the window's thread, at every frame:
// - the window size of the window module and the mouse position of the
//   input;
// - the interface colour, the 3D view's interface tint ((0, 1, 1) at start);
// - the interface-mode flags: bInventoryShown halves the arrows,
//   bCandidateMode (resurrect) halves the attack panel and shows the
//   resurrect choice, bStatsShown shows the skills, bActionMenu puts the
//   action panel in place of the attack panel;
// - the band's height iTopCrop of the camera presets;
// - party 0 of the launch's engine (VRK_GetEngine), its champions, their definition rows and
//   inventories, the hand object and the interface message line. Each
//   element that reads the world holds the engine's world mutex while it
//   does, and tests every pointer it follows.
//
// Texts are copied bounded before they are drawn: a champion's name 31
// characters, an item label 63, the message line 64. Champion slots (0..7),
// inventory numbers (0..9), item categories and glyph numbers are checked
// before use. The text primitive draws letters, digits and '/' only; any
// other character advances the pen without drawing.
//
// Choices of this module where the layout leaves them open:
// - zone overlay colours per group: portraits (1, 0, 0), bars (1, 1, 0),
//   hands (0, 1, 0), arrows (0, 0, 1), attack and action panels (1, 0, 1),
//   spell and rune fields (0, 1, 1), inventory slots and fields (1, 0.5, 0),
//   everything else (0.5, 0.5, 0.5); the extra square is 100 x 100 at the
//   window's top-left corner, white;
// - inventory lines at x 400 of the window, from 40 pixels under the
//   panel's top, 26 pixels apart, glyphs 16 x 16 at spacing 0.75, in the
//   interface colour; the name at (10, 208) in white; skills in two columns
//   of six (swing to fight, then throw to defend) under the attributes;
//   the resurrect choice in zone 96 with its word under it;
// - the music caption at (10, 700) and its sound bar 30 pixels lower; the
//   music's progress is taken as complete (the engine audio gives no music
//   length), loading progress is loaded over total sounds (complete when no
//   sound was asked), so both captions fade out over 100 frames;
// - the cursor is 32 x 32 with its top-left corner on the mouse point; the
//   hand pair is the hand icons (an item held on the pointer shows its icon)
//   or (3918, 3917) while they are unset, and beyond 0.7 of the window width
//   the pointer pair (3921, 3920) for every data set;
// - the attack panel shows the four front slots 0..3 with the right hand's
//   item (or the empty hand) as the icon, centred in the zone;
// - the action panel covers zones 57 to 59 from the top of the attack row
//   (zone 49's y); its names are in the interface colour.
#pragma once

#include <cstdint>

class VRKChampion;
class VRKEngine;

// Fixed texture ids of the interface pictures.
constexpr int kVRKTexPortraitBackground = 3926;
constexpr int kVRKTexDeadSkullMask = 3927;
constexpr int kVRKTexDeadSkullImage = 3928;
constexpr int kVRKTexEmptyHandMask = 3929;
constexpr int kVRKTexEmptyHandImage = 3930;
constexpr int kVRKTexHandCursorMask = 3917;
constexpr int kVRKTexHandCursorImage = 3918;
constexpr int kVRKTexPointerMask = 3920;
constexpr int kVRKTexPointerImage = 3921;
constexpr int kVRKTexCharacterSheet = 3919;

// The current engine's render state (VRK_Render(), vrk_render_state.h)
// holds the champion bar colours afChampionBarColours (r, g, b by slot
// 0..7), the cursor pair aiCursorPair (image id, mask id: -1 until the
// first frame sets it) and the music and sound caption brightness
// fMusicCaptionLevel and fSoundCaptionLevel (0 hides a caption).

// Puts the module's state back as a new engine has it (cursor pair, caption
// levels, bar colours).
void VRK_ResetInterface2D();

// The elements, in the frame's order.
void DrawTopBand();
void DrawChampionPanels();
void DrawChampionPanel(int slot, VRKChampion* champion);
void DrawChampionPortrait(int slot, VRKChampion* champion);
void DrawChampionHands(int slot, VRKChampion* champion);
void DrawChampionBars(int slot, VRKChampion* champion);
void DrawMoveArrows();
void DrawAttackPanel();
void DrawActionPanel();
void DrawMessageLine(VRKEngine* engine);
void DrawInventory();
// The icons of the items in one of the champion's inventories (slot index
// 0 backpack .. 9 right hand), each in its slot zone.
void DrawInventorySlotIcons(VRKChampion* champion, int slotIndex);
void DrawFoodWater();
void DrawZoneOverlay();
void DrawMusicCaption();
void DrawCursor();

// Drawings the frame does not call.
void DrawSpellPanel(VRKEngine* engine);
void DrawChampionBarsOverlay();
void DrawLegacyOverlay();
