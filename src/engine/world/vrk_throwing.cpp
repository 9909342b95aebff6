// Throwing, spells, runes, creation and damage: the engine operations that
// put something new into the world.
#include "core/zmem.h"
#include "engine/world/vrk_engine.h"
#include "engine/world/vrk_objects.h"

// To be completed.
bool VRKEngine::ThrowObject(VRKObject*, float, float, int, int, float, int) { return false; }
bool VRKEngine::LaunchSpell(bool, const char*, float, float, int, float, float, float, int) { return true; }
bool VRKEngine::CastSpellFromObject(VRKObject*, const char*) { return false; }
bool VRKEngine::CastRandomSpell(VRKObject*) { return false; }
int VRKEngine::AddSpellRune(VRKPlayer*, int) { return 0; }
int VRKEngine::RemoveLastSpellRune(VRKPlayer*) { return 0; }
uint8_t VRKEngine::VRK_Action_ValidateCurrentSpell(VRKPlayer*) { return 0; }
VRKObject* VRKEngine::CreateObject(float, float, float, int, int, int, int) { return nullptr; }
VRKObject* VRKEngine::CreateAndAddObject(float, float, float, int, int, int, int) { return nullptr; }
void VRKEngine::CreateHandObject(int, int) {}
void VRKEngine::CreateEmptyHandItem() {}
uint8_t VRKEngine::CreateRandomHandItem(VRKPlayer*) { return 0; }
bool VRKEngine::CreateRandomCreature(VRKObject*) { return false; }
bool VRKEngine::AddRandomParty(VRKPlayer*) { return false; }
bool VRKEngine::PlayerMeleeStrike(VRKPlayer*) { return false; }
bool VRKEngine::DamageRandomChampion(VRKPlayer*) { return false; }
