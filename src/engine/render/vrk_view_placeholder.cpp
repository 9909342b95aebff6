// The bump-mapping test scene until it is built: it draws nothing.
#include "engine/render/vrk_frame.h"

void DrawBumpTestScene() {}
