// The program's one current-engine slot. The engine world keeps its current
// engine here (VRK_CurrentEngine) and the UI service hands the same pointer
// to its key forwarder (ServerUI_GetEngine); neither library sees the other,
// so the slot holds the engine as an untyped pointer.
#pragma once

void* CurrentEngineSlot();
void SetCurrentEngineSlot(void* engine);
// Stores engine when the slot holds expected; false (nothing stored) else.
bool ReplaceCurrentEngineSlot(void* expected, void* engine);
