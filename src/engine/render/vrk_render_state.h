// What the renderer keeps for each engine: the texture size tables, the
// drawing switches (vrk_render_switches.h), the level's tileset and the full-bright switch, the sky texture, the tile
// drawer's sprite hooks and the level being drawn, the interface tint, the
// window's sizes and frame counters (VRKRenderer), the frame's elements,
// the introduction's counters, the champion interface's bar colours,
// cursor and captions, the texture-id counter with its reserved ranges,
// the picture sink, the graphics queue and the bump scene's scratch
// vector.
//
// The engine owns one (VRKEngine::Component<VRKRenderState>(), built on
// first use); the free functions and tables under their usual names act on
// the current engine's (VRK_Render()). What stays process-wide in the
// renderer is what GLUT and the GL library tie to the process: the GL
// entry-point table (gl_api.cpp), the GLUT bridge of the window (GLUT
// thread, mailbox, idle texture request, the first idle's hook) and the
// multitexture entry points with the bump scene's cube map.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "core/message_queue.h"
#include "engine/render/textures.h"
#include "engine/render/vrk_frame.h"
#include "engine/render/vrk_graphics_set.h"
#include "engine/render/vrk_render_switches.h"
#include "engine/render/vrk_view.h"
#include "engine/render/vrk_window.h"
#include "engine/world/vrk_engine.h"

// The graphics queue's requests and counters, under one lock.
struct VRKGraphicsQueueState {
    VRKGraphicsQueueState() = default;
    VRKGraphicsQueueState(const VRKGraphicsQueueState&) = delete;
    VRKGraphicsQueueState& operator=(const VRKGraphicsQueueState&) = delete;
    // Releases the requests still waiting.
    ~VRKGraphicsQueueState();
    std::mutex lock;
    MessageQueue requests;
    bool pending = false;
    int added = 0;
    int loaded = 0;
    int refused = 0;
    char lastLoaded[1024] = {};
};

constexpr int kVRKMaxReservedTextureRanges = 16;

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
    // The uploads made into each id, counted: what was made from a texture
    // (the view's combined pictures) knows when the texture changed.
    TextureSizeTable TextureUploads;

    // ---- the drawing switches (vrk_render_switches.h)
    VRKRenderSwitches xSwitches;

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

    // ---- the graphics set (vrk_graphics_set.h)
    std::atomic<int> iLastTextureId{0};
    VRKTextureIdRange axReservedTextureIds[kVRKMaxReservedTextureRanges] = {{50, 70}, {2990, 2995}, {3910, 3930}};
    int iReservedTextureIdRanges = 3;
    VRKGraphicsSink xDefaultSink;
    std::atomic<VRKGraphicsSink*> xSink{nullptr};
    // Rows refused in the current load for ids past 8191.
    int iRefusedRows = 0;
    char szTilesetBaseName[64] = "";

    // ---- the graphics queue (graphics_queue.h)
    VRKGraphicsQueueState xGraphicsQueue;

    // ---- the bump scene (vrk_bump_scene.h): SetStaticVector3's vector
    float afStaticVector[3] = {};
};

// The render state of the current engine (VRK_Engine()).
VRKRenderState& VRK_Render();
