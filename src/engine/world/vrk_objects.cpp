// The object classes' behaviour lives in one file per class (vrk_creature,
// vrk_champion, vrk_player, vrk_door, vrk_item and the others).
#include "engine/world/vrk_objects.h"
