// The game screen's frame: the 3D view, then the interface in painter's
// order (panels, message line and inventory over the view, the optional
// zone overlay, the music caption, the cursor last).
#include "engine/render/vrk_frame.h"

#include <GL/freeglut.h>

#include "core/zmem.h"
#include "engine/render/gl_api.h"
#include "engine/render/vrk_render_state.h"
#include "engine/render/vrk_render_switches.h"
#include "engine/render/vrk_window.h"
#include "engine/runtime/vrk_launch.h"
#include "engine/world/vrk_client_interface.h"
#include "engine/world/vrk_engine.h"
#include "engine/world/vrk_interface_zones.h"
#include "engine/world/vrk_usable.h"
#include "engine/world/vrk_view_switches.h"

VRKFrameElements& VRKFrame_Elements() { return VRK_Render().xFrameElements; }

void VRKFrame_Draw(VRKEngine* engine) {
    const VRKFrameElements& e = VRKFrame_Elements();
    const VRKRendererState& s = VRKRenderer();
    if (e.frameLight != nullptr) e.frameLight();
    if (!Usable(engine) || !engine->IsRunning()) return;
    const VRKGLApi& gl = VRKGL();
    // The 3D pass.
    if (s.bumpTest) {
        e.drawBumpTestScene();
    } else {
        gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        VRKClientInterface* client = VRKClientInterface::GetInstance();
        e.drawView(Usable(client) ? client->GetPlayer() : nullptr, -1);
    }
    // The view's light stays out of the interface.
    gl.Disable(GL_LIGHT7);
    // The 2D pass.
    e.begin2D();
    e.drawTopBand();
    e.drawChampionPanels();
    e.drawMoveArrows();
    if (VRK_View().bActionMenu == 1)
        e.drawActionPanel();
    else
        e.drawAttackPanel();
    e.drawMessageLine(engine);
    e.drawInventory();
    if (VRK_RenderSwitches().bZoneOverlay) e.drawZoneOverlay();
    e.drawMusicCaption();
    e.drawCursor();
    e.end2D();
}

void OnGameDisplay() {
    VRKFrame_Draw(VRK_GetEngine());
    VRKGL().Flush();
    if (VRKWindow_Exists()) {
        glutSwapBuffers();
        glutPostRedisplay();
    }
    ++VRKRenderer().frameCounter;
}
