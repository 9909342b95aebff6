// The engine's 2D click zones: one fixed table of 111 rectangles that the
// layout defines, gameplay enables and disables, and the mouse callback
// hit-tests. Zone 0 is never defined by the layout, so a hit-test result of
// 0 means no zone was hit. The table is shared by the window thread and the
// tick threads; each call takes the table's lock.
#pragma once
#include <cstdint>
#include <mutex>

constexpr int kClickZoneCount = 111;

struct ClickZone {
    int32_t iButton;  // GLUT button number: 0 left, 2 right
    int32_t iX, iY;   // window pixels, y downward
    int32_t iWidth, iHeight;
    int32_t iPriority;
    uint8_t bEnabled;
};

// The click-zone table of one engine (VRKEngine::ClickZones); the
// ClickZone_ functions act on the current engine's.
struct VRKClickZones {
    std::mutex xLock;
    ClickZone axZones[kClickZoneCount] = {};
};

bool ClickZone_Define(int n, int x, int y, int width, int height, int priority, int enabled);
bool ClickZone_SetButton(int n, int button);
bool ClickZone_Enable(int n);   // false outside 0..110
bool ClickZone_Disable(int n);  // false outside 0..110
bool ClickZone_IsEnabled(int n);
// Copies record n into out (an all-zero record for n outside 0..110).
ClickZone* ClickZone_Get(ClickZone* out, int n);
int ClickZone_HitTest(int x, int y, int button);
int ClickZone_HitTestAnyButton(int x, int y);
// Every zone back to all zero (the state at start).
void ClickZone_ResetAll();
