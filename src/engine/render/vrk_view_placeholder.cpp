// The bump-mapping test scene until it is built: it draws nothing. (The 3D
// view itself is vrk_view.cpp.)
#include "engine/render/vrk_frame.h"

void DrawBumpTestScene() {}
