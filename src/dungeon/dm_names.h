// Names of Dungeon Master things shared by the map report, the editor and
// the engine: the weapons by sub-type (as the map report writes them) and
// the actuator types (as the engine traces them). The editor shows a few
// of them in its own words (EditorWeaponName, EditorWallActuatorName).
#pragma once

constexpr int kDMWeaponNameCount = 46;
constexpr int kDMWallActuatorNameCount = 19;

extern const char* const kDMWeaponNames[kDMWeaponNameCount];
extern const char* const kDMWallActuatorNames[kDMWallActuatorNameCount];
