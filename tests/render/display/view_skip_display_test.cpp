// The view leaves out the billboards that lie wholly outside the view
// volume and sends the masked pictures grouped by pass and texture: the
// same views drawn with neither (the engine's
// VRKVisibility::bSkipUnseenBillboards and bGroupBillboards clear), with
// the skipping alone and with both, by the real GL back end in the
// 256 x 192 harness window (and one crowd in a 1024 x 768 window),
// compared pixel for pixel over the whole window.
// The views: a 30 x 30 level with an item on every open tile and four
// creatures on every square (as the view benchmark's), at several places
// and headings; and the demo dungeon's party at its start with the data
// set's pictures, turned round; all in full-bright light.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/render/graphics_queue.h"
#include "engine/render/textures.h"
#include "engine/render/vrk_creature_sprites.h"
#include "engine/render/vrk_graphics_set.h"
#include "engine/render/vrk_picture_program.h"
#include "engine/render/vrk_render_state.h"
#include "engine/render/vrk_sprites.h"
#include "engine/render/vrk_view.h"
#include "engine/render/vrk_visibility.h"
#include "engine/runtime/vrk_engine_service.h"
#include "engine/runtime/vrk_map_lighting.h"
#include "engine/world/definition_files.h"
#include "engine/world/resource_registry.h"
#include "engine/world/vrk_map.h"
#include "engine/world/vrk_rand.h"
#include "support/render/gl_harness.h"
#include "support/render/view_world.h"

namespace {

constexpr int kSide = 30;

// The quads GL was sent: glBegin calls through the real back end.
int g_begins = 0;
const VRKGLApi& CountingGL() {
    static const VRKGLApi table = [] {
        VRKGLApi t = VRKGL_Real();
        t.Begin = [](GLenum mode) {
            ++g_begins;
            VRKGL_Real().Begin(mode);
        };
        return t;
    }();
    return table;
}

struct Frame {
    std::vector<unsigned char> pixels;
    int begins = 0;
    // GL's colour and texture point after the view: what the last pair sent
    // leaves for whatever is drawn next.
    std::array<float, 4> colour{}, texCoord{};
};

enum Mode { kAsBefore, kSkipping, kSkippingAndGrouping, kWalkingAhead };

// The whole window after one frame of the viewer's view.
Frame Draw(const glharness::Window& window, VRKPlayer* viewer, Mode mode) {
    VRKVisibility& tables = VRK_Visibility(*viewer->GetEngine());
    tables.bSkipUnseenBillboards = mode != kAsBefore ? 1 : 0;
    tables.bGroupBillboards = mode == kSkippingAndGrouping || mode == kWalkingAhead ? 1 : 0;
    tables.bWalkAhead = mode == kWalkingAhead ? 1 : 0;
    const VRKGLApi* previous = VRKGL_Install(&CountingGL());
    g_begins = 0;
    glClearColor(0.1f, 0.2f, 0.3f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawView(viewer, -1);
    glFinish();
    VRKGL_Install(previous);
    Frame f;
    f.begins = g_begins;
    glGetFloatv(GL_CURRENT_COLOR, f.colour.data());
    glGetFloatv(GL_CURRENT_TEXTURE_COORDS, f.texCoord.data());
    f.pixels.resize(size_t(window.Width()) * size_t(window.Height()) * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, window.Width(), window.Height(), GL_RGBA, GL_UNSIGNED_BYTE, f.pixels.data());
    tables.bSkipUnseenBillboards = tables.bGroupBillboards = tables.bWalkAhead = 1;
    return f;
}

// The number of pixels that differ between two frames.
int Differences(const Frame& a, const Frame& b) {
    int n = 0;
    for (size_t i = 0; i + 3 < a.pixels.size() && i + 3 < b.pixels.size(); i += 4)
        for (size_t k = 0; k < 3; ++k)
            if (a.pixels[i + k] != b.pixels[i + k]) {
                ++n;
                break;
            }
    return n;
}

class ViewSkipping : public ::testing::Test {
protected:
    // The current engine, whose definition tables the views read; each
    // level below has an engine of its own.
    VRKEngine tables_;
    glharness::Window* window_ = nullptr;
    void SetUp() override {
        window_ = glharness::Window::Get();
        if (window_ == nullptr) GTEST_SKIP() << "no display";
        window_->MakeCurrent();
        VRK_InstallSpriteHooks();
        VRK_SetViewWindowSize(window_->Width(), window_->Height());
    }
    void TearDown() override {
        VRK_Render().bFullBright = 0;
        VRK_SetViewWindowSize(1024, 768);
    }
};

// The three ways of drawing the viewer's view give the same pixels; true
// when the skipping left out quads and the grouping sent fewer Begin/End.
struct Compared {
    bool skipped = false, grouped = false;
};
Compared CompareModes(const glharness::Window& window, VRKPlayer* viewer, const char* what) {
    const Frame before = Draw(window, viewer, kAsBefore);
    const Frame skipping = Draw(window, viewer, kSkipping);
    const Frame both = Draw(window, viewer, kSkippingAndGrouping);
    const Frame ahead = Draw(window, viewer, kWalkingAhead);
    EXPECT_EQ(Differences(before, skipping), 0) << what << ", skipping";
    EXPECT_EQ(Differences(before, both), 0) << what << ", skipping and grouping";
    EXPECT_EQ(Differences(before, ahead), 0) << what << ", with the walk ahead";
    // Held, the pairs leave GL as those sent one by one do (a pair left
    // out sends nothing either way), and so do those made ahead.
    EXPECT_EQ(both.colour, skipping.colour) << what;
    EXPECT_EQ(both.texCoord, skipping.texCoord) << what;
    EXPECT_EQ(ahead.colour, both.colour) << what;
    EXPECT_EQ(ahead.texCoord, both.texCoord) << what;
    EXPECT_EQ(ahead.begins, both.begins) << what;
    EXPECT_LE(skipping.begins, before.begins) << what;
    return {skipping.begins < before.begins, both.begins < skipping.begins};
}

TEST_F(ViewSkipping, CrowdedLevelFramesAreUnchanged) {
    ResetAllResourceDefs();
    viewworld::LoadCrowdStandIns();
    // The master data set's stone tileset for the walls, floors and ceilings.
    ASSERT_EQ(chdir(QDL_RUNTIME_DIR), 0);
    RegisterTilesetDef(0, "master", "Stone", "tilesets/stone", 0);
    LoadTilesets(0);
    GraphicsQueue_LoadAll();
    struct View {
        int x, y;
        float heading;
    };
    // Edges, middle, corners; the four sectors and the headings between them.
    const View views[] = {{15, 30, 0.0f},  {15, 15, 30.0f},  {15, 15, 90.0f},  {2, 2, 135.0f},
                          {28, 4, 200.0f}, {29, 15, 270.0f}, {15, 15, 315.0f}, {1, 30, 352.0f},
                          {15, 1, 180.0f}, {15, 15, 45.0f},  {16, 12, 5.0f}};
    // In full-bright light: the level has no light of its own.
    VRK_Render().bFullBright = 1;
    // The open level, and the same with wall pillars and a wall across row
    // 10 with a gap of four tiles (crowd on the wall tiles too).
    for (bool walls : {false, true}) {
        viewworld::OpenLevel level(kSide, kSide);
        viewworld::PlaceCrowd(level, kSide);
        const VRKBillboardBatch& batch = VRK_Visibility(level.engine).xBillboards;
        if (walls) {
            VRKMap* map = level.engine.GetMap(0);
            for (int x = 3; x <= kSide; x += 5)
                for (int y = 3; y <= kSide; y += 4) map->SetFromTileByte(x, y, 0);
            for (int x = 1; x <= kSide; ++x)
                if (x < 14 || x > 17) map->SetFromTileByte(x, 10, 0);
        }
        int skipped = 0, grouped = 0;
        for (const View& v : views) {
            level.View(v.x, v.y, v.heading);
            const std::string what = std::string(walls ? "walls " : "open ") + std::to_string(v.x) + "," +
                                     std::to_string(v.y) + " heading " + std::to_string(v.heading);
            const Compared c = CompareModes(*window_, level.viewer, what.c_str());
            skipped += c.skipped ? 1 : 0;
            grouped += c.grouped ? 1 : 0;
        }
        // The test means something: most views leave out part of the crowd
        // and group the rest.
        EXPECT_GE(skipped, 8) << walls;
        EXPECT_GE(grouped, 8) << walls;
        // Tiles whose pictures all lie outside the view were left out whole.
        EXPECT_GT(batch.iPairsSkipped, 0) << walls;
        // The helpers made tiles' sprites ahead of their drawing, and the
        // batch took its tests of their pictures.
        EXPECT_GT(VRK_Visibility(level.engine).iTilesMadeAhead, 0) << walls;
        EXPECT_GT(VRK_Visibility(level.engine).iTestsTakenAhead, 0) << walls;
        // The floors, ceilings and walls were held and went in fewer draws.
        EXPECT_GT(batch.iFacesSent, 0) << walls;
        EXPECT_LT(batch.iFaceDraws * 3, batch.iFacesSent) << walls;
    }
    ResetAllResourceDefs();
}

// A w x h picture with holes uploaded as image id and its mask mask: an
// oval figure in varied colours, its rim speckled with key pixels, on the
// key colour. A mask of its own size (maskW x maskH) gives a pair that cannot
// be sent in one pass.
void UploadHoled(int id, int mask, int w, int h, uint32_t seed, int maskW = 0, int maskH = 0) {
    auto upload = [seed](int pw, int ph, int to, bool asMask) {
        GImage picture;
        picture.Create(uint32_t(pw), uint32_t(ph));
        uint32_t r = seed;
        for (int y = 0; y < ph; ++y)
            for (int x = 0; x < pw; ++x) {
                r = r * 1103515245u + 12345u;
                const double dx = (x - pw / 2.0) / (pw / 2.0), dy = (y - ph / 2.0) / (ph / 2.0);
                const double d = dx * dx + dy * dy;
                const bool key = d > 0.85 || (d > 0.4 && (r >> 24) % 5 == 0);
                picture.SetPixel(uint32_t(x), uint32_t(y),
                                 key ? PackColor(255, 0, 255, 0)
                                     : PackColor((r >> 8) & 255, (r >> 16) & 255, uint32_t(x * 7 + y) & 255, 0));
            }
        UploadTextureImage(&picture, to, asMask);
    };
    upload(w, h, id, false);
    upload(maskW > 0 ? maskW : w, maskW > 0 ? maskH : h, mask, true);
}

// The crowd with pictures that have holes, in light that varies from
// corner to corner and goes past full, at places and headings: the
// pictures sent in one pass, those left out as painted over, the pair
// whose mask has a size of its own, a picture uploaded anew between frames
// and a frame in fog (which keeps the two passes) all leave the frame as it
// was.
// The holed pictures in the current GL context, the stone tileset, and the
// light from corner to corner (cleared again by ClearLight). Two of the
// creature's views have one size (they share an array texture's layers).
void SetUpHoledCrowd() {
    ResetAllResourceDefs();
    viewworld::LoadCrowdStandIns();
    UploadHoled(300, 301, 45, 37, 7);
    UploadHoled(900, 901, 128, 384, 11);
    UploadHoled(902, 903, 128, 384, 13);
    UploadHoled(904, 905, 64, 200, 17, 32, 100);  // a mask of another size
    UploadHoled(906, 907, 120, 330, 19);
    ASSERT_EQ(chdir(QDL_RUNTIME_DIR), 0);
    RegisterTilesetDef(0, "master", "Stone", "tilesets/stone", 0);
    LoadTilesets(0);
    GraphicsQueue_LoadAll();
    VRKLightingState& light = VRK_Lighting();
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 40; ++y)
            for (int k = 0; k < 3; ++k)
                light.xCornerLight[x][y][k] = 0.2f + float((x * 5 + y * 3 + k * 7) % 12) / 10.0f;
}

void ClearLight() {
    VRKLightingState& light = VRK_Lighting();
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 40; ++y)
            for (int k = 0; k < 3; ++k) light.xCornerLight[x][y][k] = 0.0f;
}

// The view drawn one by one and grouped in a state that on() sets and
// off() undoes: it shows against the frame before, the two frames are the
// same; the growth of the batch's counters meanwhile.
struct InState {
    int64_t combined, covered, program;
};
template <class On, class Off>
InState DrawInState(const glharness::Window& window, VRKPlayer* viewer, const Frame& before, const char* what, On on,
                    Off off) {
    const VRKBillboardBatch& batch = VRK_Visibility(*viewer->GetEngine()).xBillboards;
    const InState start{batch.iCombinedSent, batch.iCovered, batch.iProgramDraws};
    on();
    const Frame one = Draw(window, viewer, kAsBefore);
    const Frame grouped = Draw(window, viewer, kSkippingAndGrouping);
    off();
    EXPECT_NE(Differences(one, before), 0) << what << " shows";
    EXPECT_EQ(Differences(one, grouped), 0) << what;
    return InState{batch.iCombinedSent - start.combined, batch.iCovered - start.covered,
                   batch.iProgramDraws - start.program};
}

// Fog on (linear, from 10 to 200) and off again.
void FogOn() {
    glEnable(GL_FOG);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogf(GL_FOG_START, 10.0f);
    glFogf(GL_FOG_END, 200.0f);
}
void FogOff() { glDisable(GL_FOG); }

// A user clip plane (eye space x >= -0.5) on and off again.
void ClipPlaneOn() {
    const GLdouble plane[4] = {1.0, 0.0, 0.0, 0.5};
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glClipPlane(GL_CLIP_PLANE0, plane);
    glPopMatrix();
    glEnable(GL_CLIP_PLANE0);
}
void ClipPlaneOff() { glDisable(GL_CLIP_PLANE0); }

TEST_F(ViewSkipping, HoledPicturesInLightAreUnchanged) {
    SetUpHoledCrowd();
    viewworld::OpenLevel level(kSide, kSide);
    viewworld::PlaceCrowd(level, kSide);
    const VRKBillboardBatch& batch = VRK_Visibility(level.engine).xBillboards;
    const int64_t oneBefore = batch.iCombinedSent, programBefore = batch.iProgramDraws,
                  layeredBefore = batch.iLayeredSent;
    struct View {
        int x, y;
        float heading;
    };
    const View views[] = {{15, 30, 0.0f},   {15, 15, 30.0f}, {2, 2, 135.0f},
                          {29, 15, 270.0f}, {16, 12, 5.0f},  {15, 1, 180.0f}};
    for (const View& v : views) {
        level.View(v.x, v.y, v.heading);
        CompareModes(
            *window_, level.viewer,
            ("holed " + std::to_string(v.x) + "," + std::to_string(v.y) + " heading " + std::to_string(v.heading))
                .c_str());
    }
    EXPECT_GT(batch.iCombinedSent, oneBefore);
    EXPECT_GT(batch.iProgramDraws, programBefore) << "pictures of many matrices went in one draw";
    EXPECT_GT(batch.iLayeredSent, layeredBefore) << "pictures went from layers";
    int shared = 0;
    for (const VRKPictureLayers& l : batch.axLayers) shared += l.iWidth == 128 && l.iHeight == 384 ? l.iUsed : 0;
    EXPECT_EQ(shared, 2) << "the two views of one size share an array texture";
    bool fallback = false;
    for (const VRKBillboardBatch::Combined& c : batch.axCombined)
        fallback = fallback || (c.iImage == 904 && c.iWidth < 0);
    EXPECT_TRUE(fallback) << "the pair with a mask of its own size is drawn in two passes";
    // A picture uploaded anew shows as it is now: in the same layer, and
    // in a layer of the other size's array when its size changed.
    level.View(15, 30, 0.0f);
    const Frame old = Draw(*window_, level.viewer, kSkippingAndGrouping);
    UploadHoled(900, 901, 128, 384, 23);
    UploadHoled(902, 903, 97, 301, 29);
    const Frame before = Draw(*window_, level.viewer, kAsBefore);
    const Frame both = Draw(*window_, level.viewer, kSkippingAndGrouping);
    EXPECT_NE(Differences(old, before), 0);
    EXPECT_EQ(Differences(before, both), 0);
    // With fog the two passes are not one: the pictures go in two passes,
    // and the frame is as it was.
    const InState fog = DrawInState(*window_, level.viewer, before, "fog", FogOn, FogOff);
    EXPECT_EQ(fog.combined, 0);
    EXPECT_EQ(fog.program, 0);
    // With a user clip plane (which the program does not apply, and which
    // may clip any quad) the pictures go neither through the program nor
    // in shared draws, and the frame is as it was.
    const InState clipped = DrawInState(*window_, level.viewer, before, "a clip plane", ClipPlaneOn, ClipPlaneOff);
    EXPECT_GT(clipped.combined, 0) << "still in one pass";
    EXPECT_EQ(clipped.program, 0);
    // With two-sided colour on (fixed function draws as before; a program
    // colours back faces with its back colour, which the picture program
    // does not write) nothing goes through the program, and the frame is
    // as it was.
    const int64_t programs = batch.iProgramDraws, faceDraws = batch.iFaceDraws;
    glEnable(GL_VERTEX_PROGRAM_TWO_SIDE);
    const Frame twoSided = Draw(*window_, level.viewer, kSkippingAndGrouping);
    glDisable(GL_VERTEX_PROGRAM_TWO_SIDE);
    EXPECT_EQ(Differences(before, twoSided), 0) << "two-sided colour";
    EXPECT_EQ(batch.iProgramDraws, programs);
    EXPECT_EQ(batch.iFaceDraws, faceDraws);
    ClearLight();
    ResetAllResourceDefs();
}

// The same crowd in a 1024 x 768 window of its own (another GL context,
// where the large near pictures are drawn): the frames are unchanged.
TEST_F(ViewSkipping, HoledPicturesInALargeWindowAreUnchanged) {
    glharness::Window* large = glharness::Window::Create(1024, 768);
    ASSERT_NE(large, nullptr);
    large->MakeCurrent();
    VRK_SetViewWindowSize(1024, 768);
    SetUpHoledCrowd();
    {
        viewworld::OpenLevel level(kSide, kSide);
        viewworld::PlaceCrowd(level, kSide);
        const VRKBillboardBatch& batch = VRK_Visibility(level.engine).xBillboards;
        struct View {
            int x, y;
            float heading;
        };
        for (const View& v : {View{15, 30, 0.0f}, View{16, 12, 5.0f}}) {
            level.View(v.x, v.y, v.heading);
            CompareModes(*large, level.viewer, ("large " + std::to_string(v.x) + "," + std::to_string(v.y)).c_str());
        }
        EXPECT_GT(batch.iProgramDraws, 0);
    }
    ClearLight();
    ResetAllResourceDefs();
    window_->MakeCurrent();
}

// Gives the name of a texture of the level's tileset (in slot) to a 1 x 1
// cube map of one colour: binding it as a 2D texture then fails, and GL
// draws with the texture it kept. The view (at the south edge) shows it;
// the name, 0 when the tileset has none.
GLuint MakeTilesetTextureACubeMap(const glharness::Window& window, viewworld::OpenLevel& level,
                                  int32_t VRKCurrentTileset::*slot, const uint8_t colour[3], const char* what) {
    level.View(15, 30, 0.0f);
    const Frame plain = Draw(window, level.viewer, kAsBefore);
    const GLuint name = GLuint(VRK_Render().CurrentTileset.*slot);
    if (name == 0) return 0;
    glDeleteTextures(1, &name);
    glBindTexture(GL_TEXTURE_CUBE_MAP, name);
    for (GLenum face = GL_TEXTURE_CUBE_MAP_POSITIVE_X; face <= GL_TEXTURE_CUBE_MAP_NEGATIVE_Z; ++face)
        glTexImage2D(face, 0, GL_RGB, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, colour);
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    const Frame changed = Draw(window, level.viewer, kAsBefore);
    EXPECT_NE(Differences(plain, changed), 0) << what;
    return name;
}

// The three ways of drawing at six places and headings.
void CompareAtSixPlaces(const glharness::Window& window, viewworld::OpenLevel& level, const std::string& what) {
    struct View {
        int x, y;
        float heading;
    };
    for (const View& v : {View{15, 30, 0.0f}, View{15, 15, 30.0f}, View{2, 2, 135.0f}, View{29, 15, 270.0f},
                          View{16, 12, 5.0f}, View{15, 1, 180.0f}}) {
        level.View(v.x, v.y, v.heading);
        CompareModes(window, level.viewer, (what + " " + std::to_string(v.x) + "," + std::to_string(v.y)).c_str());
    }
}

// With the slot's texture made a cube map (shows: what the frame at the
// south edge then shows), the three ways of drawing at six places give the
// same pixels; the growth of the batch's counter meanwhile. The level's
// crowd, light and pictures are cleared after.
int64_t CompareWithACubeMap(const glharness::Window& window, viewworld::OpenLevel& level,
                            int32_t VRKCurrentTileset::*slot, const uint8_t colour[3], const char* shows,
                            const std::string& what, int64_t VRKBillboardBatch::*counter) {
    const GLuint name = MakeTilesetTextureACubeMap(window, level, slot, colour, shows);
    EXPECT_GT(name, 0u);
    const VRKBillboardBatch& batch = VRK_Visibility(level.engine).xBillboards;
    const int64_t start = batch.*counter;
    if (name > 0) CompareAtSixPlaces(window, level, what);
    glDeleteTextures(1, &name);
    ClearLight();
    ResetAllResourceDefs();
    return batch.*counter - start;
}

// Fixed function sends the faces it draws one after the other with one
// texture under one matrix as one draw, which GL clips as a whole; the
// held faces keep such a draw together. Here the first ceiling texture's
// name holds a cube map, so binding it for a ceiling fails and the
// ceiling is drawn with the floor's texture, in the floor's draw; near and
// at the sides of the view GL clips such pairs. In light from corner to
// corner (where a shade shows), the frames are unchanged.
TEST_F(ViewSkipping, FacesThatFixedFunctionDrawsTogetherStayTogether) {
    SetUpHoledCrowd();
    viewworld::OpenLevel level(kSide, kSide);
    viewworld::PlaceCrowd(level, kSide);
    VRKMap* map = level.engine.GetMap(0);
    for (int x = 3; x <= kSide; x += 5)
        for (int y = 3; y <= kSide; y += 4) map->SetFromTileByte(x, y, 0);
    const uint8_t red[3] = {200, 10, 10};
    EXPECT_GT(CompareWithACubeMap(*window_, level, &VRKCurrentTileset::iRoofA, red, "the ceilings show the floor",
                                  "cube map roof", &VRKBillboardBatch::iFacesSent),
              0);
}

// A tile's sprites drawn together count as one primitive each, as drawn
// one by one: an item and four creatures in view add five to the frame's
// count.
TEST_F(ViewSkipping, SpritesOfATileCountOneEach) {
    SetUpHoledCrowd();
    viewworld::OpenLevel level(kSide, kSide);
    level.View(15, 30, 0.0f);
    auto frameCount = [&] {
        VRK_TakePrimitiveCount();
        Draw(*window_, level.viewer, kSkippingAndGrouping);
        return VRK_TakePrimitiveCount();
    };
    const int bare = frameCount();
    auto* item = new VRKItem();
    item->iObjectType = kVRKTypeWeapon;
    item->iDMNativeSubType = 1;
    level.Place(item, 15, 24);
    for (int cell = 0; cell < 4; ++cell) {
        auto* c = new VRKCreature();
        c->iObjectType = kVRKTypeCreature;
        c->iCreatureType = 6;
        c->iCellIndex = cell;
        level.Place(c, 15, 24);
    }
    EXPECT_EQ(frameCount() - bare, 5);
}

// A tile whose objects all lie outside the view is left out whole, and
// leaves GL as its pictures drawn one by one would: the last one's image
// bound. Here the first floor texture's name holds a cube map, so binding it
// for a floor fails and the floor is drawn with the texture GL kept, the
// image of the last picture of the tile drawn before it (the stone's other
// floor texture alternates with it from tile to tile).
TEST_F(ViewSkipping, TilesLeftOutLeaveTheirLastPictureBound) {
    SetUpHoledCrowd();
    viewworld::OpenLevel level(kSide, kSide);
    viewworld::PlaceCrowd(level, kSide);
    const uint8_t green[3] = {10, 200, 10};
    EXPECT_GT(CompareWithACubeMap(*window_, level, &VRKCurrentTileset::iFloorA, green, "the floors show the pictures",
                                  "cube map floor", &VRKBillboardBatch::iPairsSkipped),
              0)
        << "tiles were left out";
}

// A tile's four creatures with large pictures without holes, seen from
// where the nearer ones stand in front of the farther ones: the pictures
// painted over are left out, and the frames are unchanged. In fog (two
// passes) and with a user clip plane (which may clip any picture) none is
// left out, and the frames are unchanged too.
TEST_F(ViewSkipping, PicturesPaintedOverAreLeftOut) {
    ResetAllResourceDefs();
    viewworld::LoadCrowdStandIns();
    for (int view = 0; view < 4; ++view)
        viewworld::UploadSolid(900 + 2 * view, 1000, 1400, 200, uint8_t(50 * view), 40);
    ASSERT_EQ(chdir(QDL_RUNTIME_DIR), 0);
    RegisterTilesetDef(0, "master", "Stone", "tilesets/stone", 0);
    LoadTilesets(0);
    GraphicsQueue_LoadAll();
    VRK_Render().bFullBright = 1;
    viewworld::OpenLevel level(kSide, kSide);
    for (int cell = 0; cell < 4; ++cell) {
        auto* c = new VRKCreature();
        c->iObjectType = kVRKTypeCreature;
        c->iCreatureType = 6;
        c->iCellIndex = cell;
        c->iDirection = 2;
        level.Place(c, 15, 26);
    }
    const VRKBillboardBatch& batch = VRK_Visibility(level.engine).xBillboards;
    // In line with the creatures' two columns and between them.
    for (float x : {15.25f, 14.75f, 15.0f}) {
        level.View(15, 30, 0.0f);
        level.viewer->SetPosition({x, 30.0f, 0.7f});
        const int64_t covered = batch.iCovered;
        CompareModes(*window_, level.viewer, ("painted over from " + std::to_string(x)).c_str());
        EXPECT_GT(batch.iCovered, covered) << x;
    }
    const Frame before = Draw(*window_, level.viewer, kAsBefore);
    EXPECT_EQ(DrawInState(*window_, level.viewer, before, "fog", FogOn, FogOff).covered, 0);
    EXPECT_EQ(DrawInState(*window_, level.viewer, before, "a clip plane", ClipPlaneOn, ClipPlaneOff).covered, 0);
    ResetAllResourceDefs();
}

// The demo dungeon's party at its start, with the data set's tileset and
// pictures, facing each way and between.
TEST_F(ViewSkipping, DemoDungeonFramesAreUnchanged) {
    ASSERT_EQ(chdir(QDL_RUNTIME_DIR), 0);
    ResetAllResourceDefs();
    LoadDefinitionFiles(-1);
    auto* engine = new VRKEngine();  // lives on: its statistics thread never ends
    VRK_SeedRand(11);
    VRKEngine_StartService(engine, 2, 4, 0, -1, "gamedata/dm1/pc/pcdm_master.dat");
    VRKPlayer* party = engine->GetPlayer(0);
    ASSERT_NE(party, nullptr);
    RegisterTilesetDef(0, "master", "Stone", "tilesets/stone", 0);
    LoadTilesets(0);
    GraphicsQueue_LoadAll();
    const float start = party->f3HeadRotation.z;
    VRK_Render().bFullBright = 1;  // the service computes no light here
    for (float turn : {0.0f, 40.0f, 90.0f, 180.0f, 270.0f}) {
        party->f3HeadRotation.z = std::fmod(start + turn, 360.0f);
        CompareModes(*window_, party, ("turned " + std::to_string(turn)).c_str());
    }
    party->f3HeadRotation.z = start;
}

// Layers put into an array texture keep their texels as it grows past its
// first size and when one of them is put anew.
TEST_F(ViewSkipping, PictureLayersKeepTheirTexelsAsTheyGrow) {
    VRKPictureProgram program;
    ASSERT_TRUE(VRK_PictureProgramReady(program));
    ASSERT_TRUE(VRK_PictureLayersAvailable(program));
    VRKPictureLayers layers;
    GLuint name = 0;
    glGenTextures(1, &name);
    layers.iName = name;
    layers.iWidth = 3, layers.iHeight = 2;
    layers.iMinFilter = layers.iMagFilter = GL_NEAREST;
    layers.iWrapS = layers.iWrapT = GL_CLAMP_TO_EDGE;
    auto texels = [](int seed) {
        std::vector<uint8_t> t(3 * 2 * 4);
        for (size_t i = 0; i < t.size(); ++i) t[i] = uint8_t(seed * 37 + int(i) * 11);
        return t;
    };
    for (int k = 0; k < 9; ++k) EXPECT_EQ(VRK_PutPictureLayer(program, layers, -1, texels(k).data()), k);
    EXPECT_EQ(VRK_PutPictureLayer(program, layers, 4, texels(40).data()), 4);
    EXPECT_EQ(VRK_PutPictureLayer(program, layers, 9, texels(41).data()), -1) << "no such layer";
    EXPECT_EQ(layers.iUsed, 9);
    EXPECT_GE(layers.iCapacity, 9);
    std::vector<uint8_t> all(size_t(layers.iCapacity) * 3 * 2 * 4);
    glBindTexture(GL_TEXTURE_2D_ARRAY, name);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA, GL_UNSIGNED_BYTE, all.data());
    glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
    for (int k = 0; k < 9; ++k) {
        const std::vector<uint8_t> want = texels(k == 4 ? 40 : k);
        EXPECT_EQ(std::memcmp(all.data() + size_t(k) * want.size(), want.data(), want.size()), 0) << "layer " << k;
    }
    glDeleteTextures(1, &name);
}

// Projections of the view and others, and model-views built as the view
// builds them and from awkward values, read from GL's model-view stack.
void ViewMatrices(std::vector<std::vector<float>>& projections, std::vector<std::vector<float>>& modelViews) {
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    auto take = [](std::vector<std::vector<float>>& into) {
        std::vector<float> m(16);
        glGetFloatv(GL_MODELVIEW_MATRIX, m.data());
        into.push_back(m);
    };
    const double perspectives[][4] = {
        {60.0, 4.0 / 3.0, 0.1, 400.0}, {45.0, 1.0, 1.0, 64.0}, {75.3, 1.77, 0.37, 1000.0}};
    for (const auto& p : perspectives) {
        glLoadIdentity();
        gluPerspective(p[0], p[1], p[2], p[3]);
        take(projections);
    }
    glLoadIdentity();
    glOrtho(-3.1, 7.3, -2.2, 5.9, -1.0, 9.0);
    take(projections);
    uint32_t r = 5;
    auto next = [&r] {
        r = r * 1103515245u + 12345u;
        return float(int32_t(r >> 8) % 20001 - 10000) / 997.0f;
    };
    for (int k = 0; k < 40; ++k) {
        glLoadIdentity();
        glRotatef(-90.0f, 1, 0, 0);
        glRotatef(next() * 36.0f, 0, 0, 1);
        glTranslatef(next(), next(), next() * 0.1f);
        if (k % 3 == 0) glScalef(next(), 1.0f, next());
        glRotatef(next() * 9.0f, 0, 0, 1);
        glTranslatef(next() * 8.0f, next() * 8.0f, 0.0f);
        take(modelViews);
    }
    for (int k = 0; k < 10; ++k) {
        std::vector<float> m(16);
        for (float& v : m) v = next();
        modelViews.push_back(m);
    }
    glPopMatrix();
}

// Whether GL's model-view, as set by the GL calls of load, is ours to the
// bit.
template <class Load>
bool ModelViewIs(Load load, const float ours[16]) {
    load();
    float gl[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, gl);
    return std::memcmp(gl, ours, sizeof gl) == 0;
}

// The program's vertices carry the product of the projection and the
// model-view made on the CPU; it must be GL's own to the last bit, or the
// quads land a shade elsewhere.
TEST_F(ViewSkipping, MatrixProductIsGLs) {
    std::vector<std::vector<float>> projections, modelViews;
    ViewMatrices(projections, modelViews);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    int differ = 0;
    auto count = [&](const std::vector<float>& p, const std::vector<float>& m, const float ours[16]) {
        const bool same = ModelViewIs(
            [&] {
                glLoadMatrixf(p.data());
                glMultMatrixf(m.data());
            },
            ours);
        differ += same ? 0 : 1;
    };
    for (const auto& p : projections)
        for (const auto& m : modelViews) {
            float ours[16];
            VRK_GLMatrixProduct(p.data(), m.data(), ours);
            count(p, m, ours);
            // A model-view moved from m: its product made from the last
            // column alone, the others kept from m's.
            std::vector<float> moved = m;
            for (int r = 0; r < 4; ++r) moved[size_t(12 + r)] = m[size_t(12 + r)] * 0.75f + 1.5f;
            VRK_GLMatrixProduct(p.data(), moved.data(), ours, 3);
            count(p, moved, ours);
        }
    glPopMatrix();
    EXPECT_EQ(differ, 0) << "of " << 2 * projections.size() * modelViews.size() << " products";
}

// Sprites are held under the tile's model-view moved on the CPU, as GL's
// translate would move it: to the last bit, at the places the tile walk
// moves to and at awkward ones.
TEST_F(ViewSkipping, MatrixTranslateIsGLs) {
    std::vector<std::vector<float>> projections, modelViews;
    ViewMatrices(projections, modelViews);
    const float moves[][3] = {{-2, 2, 0},          {2, -2, 0.35f},     {0.25f * 8, -0.4f * 8, 0},
                              {-1.3f, 3.9f, 2.7f}, {1e-3f, -7.77f, 0}, {123.456f, -0.001f, 9.5f}};
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    int differ = 0;
    for (const auto& m : modelViews)
        for (const auto& d : moves) {
            float ours[16];
            VRK_GLMatrixTranslate(m.data(), d[0], d[1], d[2], ours);
            const bool same = ModelViewIs(
                [&] {
                    glLoadMatrixf(m.data());
                    glTranslatef(d[0], d[1], d[2]);
                },
                ours);
            differ += same ? 0 : 1;
        }
    glPopMatrix();
    EXPECT_EQ(differ, 0) << "of " << modelViews.size() * std::size(moves) << " moves";
}

}  // namespace
