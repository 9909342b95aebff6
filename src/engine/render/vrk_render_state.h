// What the renderer keeps for each engine. The engine owns one
// (VRKEngine::Component<VRKRenderState>(), built on first use); the free
// functions and tables under their usual names act on the current
// engine's (VRK_Render()).
#pragma once

#include <cstdint>

#include "engine/render/textures.h"
#include "engine/render/vrk_frame.h"
#include "engine/render/vrk_view.h"
#include "engine/render/vrk_window.h"
#include "engine/world/vrk_engine.h"

// The champion bar colours an engine starts with, by slot.
constexpr float kVRKStartBarColours[8][3] = {
    {0.2f, 0.8f, 0.2f}, {0.9f, 0.8f, 0.1f}, {0.9f, 0.2f, 0.2f}, {0.2f, 0.4f, 1.0f},
    {0.8f, 0.3f, 0.8f}, {0.2f, 0.8f, 0.8f}, {0.9f, 0.5f, 0.1f}, {0.7f, 0.7f, 0.7f},
};

class VRKRenderState final : public VRKEngineComponent {
public:
    static constexpr int kKind = kVRKComponentRender;
    explicit VRKRenderState(VRKEngine& engine);
    ~VRKRenderState() override;
    VRKRenderState(const VRKRenderState&) = delete;
    VRKRenderState& operator=(const VRKRenderState&) = delete;

    // ---- textures (textures.h)
    TextureSizeTable TextureWidths;
    TextureSizeTable TextureHeights;

    // ---- the 3D view (vrk_view.h, vrk_floors.h)
    VRKCurrentTileset CurrentTileset = {};
    uint8_t bFullBright = 0;
    int32_t iSkyTexture = 0;
    VRKSpriteHooks xSpriteHooks;
    float afInterfaceTint[3] = {0.0f, 1.0f, 1.0f};
    int iDrawnLevel = -1;
    VRKMap* xDrawnMap = nullptr;

    // ---- the window and the frame (vrk_window.h, vrk_frame.h)
    VRKRendererState xRenderer;
    VRKFrameElements xFrameElements;
    // The introduction screen's frame number and scroll.
    int iIntroFrame = 0;
    float fIntroScroll = 0.0f;

    // ---- the champion interface (vrk_interface2d.h)
    float afChampionBarColours[8][3] = {};
    int32_t aiCursorPair[2] = {-1, -1};
    float fMusicCaptionLevel = 1.0f;
    float fSoundCaptionLevel = 1.0f;
};

// The render state of the current engine (VRK_Engine()).
VRKRenderState& VRK_Render();
