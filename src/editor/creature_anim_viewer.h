// The creature animation viewer of the "anm2" run mode: one Element that
// plays the animations of one creature of the animator's archive (Element
// variable "GDAT2", an AnimatorArchive*). It lists the creature's
// animation sequences, shows the current frame in four views at once and
// plays the frame's sound through the audio service.
//
// Element variables: "GDAT2", "CREATURE" (the creature's index in
// category 15; its low byte is used), "ANIM" (the ordinal of the selected
// sequence among the creature's sequences).
//
// Every draw reads the creature's tables again from the archive:
//   {15, c, 8, 251, 0, 0}  sequences: 4 bytes each, code (low byte) and start frame
//   {15, c, 7, 253, 0, 0}  frames: 8 bytes each, bytes 0-3 the view pictures
//   {15, c, 7, 252, 0, 0}  frame info: 4 bytes each, sound (127 none), 15 = last
//   {15, c, 2, s, 0, 0}    sound s; its value is the audio sample slot
//   {15, c, 1, n, 8, 0}    view picture n (IMG9)
// Both tables hold at most 256 entries. A damaged table (a size that is
// not a whole number of records, a start frame beyond the frame table)
// and a picture that does not decode are skipped by the draw with one
// error line, logged the first time only. Each frame shows for 16 draws.
//
// Threads: the draw runs on the graphics thread and alone touches the
// playback state; the input runs on the UI thread and only changes the
// Element variables.
#pragma once

#include "host/gui.h"

// Where the four views are blitted (window coordinates).
constexpr int kAnimViewX[4] = {400, 320, 400, 480};
constexpr int kAnimViewY[4] = {25, 200, 375, 200};

// The draw callback. True.
bool DrawCreatureAnimViewer(Element* element);
// The input callback: keypad plus / minus change CREATURE, the wheel with
// a button pressed changes ANIM (no bounds). True.
bool CreatureAnimViewerInput(Element* element, int* keys, MouseState mouse);

// The playback state shared by all viewers.
struct CreatureAnimPlayback {
    int creature = 0;
    int anim = 0;
    int countdown = 15;
    int currentFrame = 0;
    int frameCounter = 0;
};
// A copy of the playback state (for tests, on the drawing thread).
CreatureAnimPlayback CreatureAnimViewer_Playback();
// The initial playback state, and no problem reported yet (for tests).
void CreatureAnimViewer_Reset();
