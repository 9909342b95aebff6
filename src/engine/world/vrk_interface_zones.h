// The interface-mode flags that the input and the 2D interface share, and
// the zone refresh that keeps the click-zone table in step with the mode
// and with what lies ahead of the party (VRKEngine::RefreshInterfaceZones).
#pragma once
#include <cstdint>

extern uint8_t bInventoryShown;
extern uint8_t bStatsShown;
extern uint8_t bCandidateMode;
extern uint8_t bCandidatePending;
extern uint8_t bActionMenu;
