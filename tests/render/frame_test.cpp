// One engine frame and the window's idle work, on the recording GL back
// end: the elements in painter's order, the idle loads, the one-slot
// picture request and the frame-counter second.
#include "engine/render/vrk_frame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/log.h"
#include "engine/render/graphics_queue.h"
#include "engine/render/vrk_render_switches.h"
#include "engine/render/vrk_window.h"
#include "engine/world/vrk_engine.h"
#include "engine/world/vrk_interface_zones.h"
#include "engine/world/vrk_view_switches.h"
#include "support/render/gl_recorder.h"
#include "support/render/texture_fixtures.h"
#include "support/test_support.h"

namespace {

// Null except while a Frame test runs: SetUp points it at the fixture's order_ and TearDown nulls
// it again, so a Note made at another time is dropped instead of reaching a destroyed vector.
std::vector<std::string>* g_order = nullptr;
void Note(const char* what) {
    if (g_order != nullptr) g_order->push_back(what);
}

// Recording elements in place of the real ones.
VRKFrameElements RecordingElements() {
    VRKFrameElements e;
    e.frameLight = [] { Note("light"); };
    e.drawView = [](VRKPlayer*, int view) {
        // The argument is checked through the recorded name: a view index other than -1 is noted
        // as "view?", which makes the order comparison fail. The message line does the same for a
        // null engine.
        Note(view == -1 ? "view" : "view?");
        return 0;
    };
    e.drawBumpTestScene = [] { Note("bump"); };
    e.begin2D = [] { Note("begin"); };
    e.drawTopBand = [] { Note("band"); };
    e.drawChampionPanels = [] { Note("champions"); };
    e.drawMoveArrows = [] { Note("arrows"); };
    e.drawAttackPanel = [] { Note("attack"); };
    e.drawActionPanel = [] { Note("action"); };
    e.drawMessageLine = [](VRKEngine* engine) { Note(engine != nullptr ? "message" : "message?"); };
    e.drawInventory = [] { Note("inventory"); };
    e.drawZoneOverlay = [] { Note("overlay"); };
    e.drawMusicCaption = [] { Note("music"); };
    e.drawCursor = [] { Note("cursor"); };
    e.end2D = [] { Note("end"); };
    return e;
}

// Swaps the process-wide element table for the recording one, so a frame leaves a list of names.
// The original table has to be copied before it is overwritten, because TearDown puts that copy
// back for later tests.
class Frame : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = VRKFrame_Elements();
        VRKFrame_Elements() = RecordingElements();
        g_order = &order_;
        gl_.Install();
    }
    void TearDown() override {
        VRKFrame_Elements() = saved_;
        g_order = nullptr;
        // These switches are globals that outlive the test. The last case of the order test leaves
        // bumpTest at 1, which would otherwise carry over into the next test.
        VRK_View().bActionMenu = 0;
        VRK_RenderSwitches().bZoneOverlay = 0;
        VRKRenderer().bumpTest = 0;
    }
    VRKFrameElements saved_;
    std::vector<std::string> order_;
    GLRecorder gl_;
};

TEST_F(Frame, ElementsInPainterOrder) {
    VRKEngine engine;
    engine.bRunning = 1;
    struct Case {
        const char* name;
        uint8_t actionPanel, zoneOverlay, bumpTest;
        std::vector<std::string> order;
    };
    // Each row after the first turns on one switch and differs from the plain order in one place:
    // "action" replaces "attack", "overlay" is inserted between "inventory" and "music", or "bump"
    // replaces "view".
    const std::vector<Case> cases = {
        {"plain", 0, 0, 0,
         {"light", "view", "begin", "band", "champions", "arrows", "attack", "message", "inventory", "music", "cursor",
          "end"}},
        {"action panel", 1, 0, 0,
         {"light", "view", "begin", "band", "champions", "arrows", "action", "message", "inventory", "music", "cursor",
          "end"}},
        {"overlay", 0, 1, 0,
         {"light", "view", "begin", "band", "champions", "arrows", "attack", "message", "inventory", "overlay",
          "music", "cursor", "end"}},
        {"bump test", 0, 0, 1,
         {"light", "bump", "begin", "band", "champions", "arrows", "attack", "message", "inventory", "music", "cursor",
          "end"}},
    };
    for (const Case& c : cases) {
        order_.clear();
        VRK_View().bActionMenu = c.actionPanel;
        VRK_RenderSwitches().bZoneOverlay = c.zoneOverlay;
        VRKRenderer().bumpTest = c.bumpTest;
        VRKFrame_Draw(&engine);
        EXPECT_EQ(order_, c.order) << c.name;
    }
    engine.bRunning = 0;
}

TEST_F(Frame, NothingIsDrawnBeforeTheEngineRunsButTheFrameCounts) {
    VRKEngine engine;
    const int frames = VRKRenderer().frameCounter;
    VRKFrame_Draw(&engine);
    VRKFrame_Draw(nullptr);
    // One draw with a stopped engine and one with a null engine: each gets as far as the light and
    // no further, hence two entries.
    EXPECT_EQ(order_, (std::vector<std::string>{"light", "light"}));
    OnGameDisplay();  // no engine was launched here
    // Two direct draws and one OnGameDisplay came before this, yet the counter rises by one and
    // there is a single flush. A direct VRKFrame_Draw must therefore not add to either.
    EXPECT_EQ(VRKRenderer().frameCounter, frames + 1);
    EXPECT_EQ(gl_.CountOf("glFlush"), 1u);
    EXPECT_TRUE(gl_.Primitives().empty());
}

TEST_F(Frame, TheViewLightStaysOutOfTheInterface) {
    VRKEngine engine;
    engine.bRunning = 1;
    // Switched on by hand, since the recording elements only note names and make no GL calls. The
    // light can then only go off through VRKFrame_Draw itself.
    gl_.SetEnabled(GL_LIGHT7, true);
    VRKFrame_Draw(&engine);
    EXPECT_FALSE(gl_.IsEnabled(GL_LIGHT7));
    engine.bRunning = 0;
}

// ---- idle work

int g_hookCalls = 0;

class Idle : public ::testing::Test {
protected:
    void SetUp() override {
        gl_.Install();
        // Carries out requests left by earlier tests, as the queue is shared by the whole process.
        // The recorder is installed first so that these loads go to it.
        GraphicsQueue_LoadAll();
        // Seven pictures are two more than one idle call loads, so the limit of five shows.
        for (int i = 0; i < 7; ++i)
            texfix::WriteBmp(dir_, "p" + std::to_string(i) + ".bmp", 2, 2, [](int, int) { return qdltest::Rgb{9, 9, 9}; });
    }
    qdltest::TempDir dir_;
    GLRecorder gl_;
};

// The first idle call runs the hook, which queues ids 300 to 306, then loads five and leaves two.
// The second call loads those two, and the third finds nothing to do and must not run the hook
// again.
TEST_F(Idle, FirstGameIdleQueuesTheGraphicsSetThenFiveLoadsPerCall) {
    g_hookCalls = 0;
    VRKWindow_SetGraphicsSetHook([] {
        ++g_hookCalls;
        for (int i = 0; i < 7; ++i) GraphicsQueue_Add(("p" + std::to_string(i) + ".bmp").c_str(), 300 + i, 0, 0, false);
    });
    VRKRenderer().lighting = 0;
    // GL and the renderer's lighting flag are made to disagree, so the check after the call shows
    // that idle work brings GL into line with the flag. Setting the flag to 1 later tests the
    // other direction.
    gl_.SetEnabled(GL_LIGHTING, true);
    OnGameIdle();
    EXPECT_EQ(g_hookCalls, 1);
    EXPECT_EQ(gl_.UploadOrder().size(), 5u);
    EXPECT_EQ(GraphicsQueue_Count(), 2);
    EXPECT_FALSE(gl_.IsEnabled(GL_LIGHTING));
    VRKRenderer().lighting = 1;
    OnGameIdle();
    OnGameIdle();
    EXPECT_EQ(g_hookCalls, 1);
    EXPECT_EQ(gl_.UploadOrder().size(), 7u);
    EXPECT_NE(gl_.Texture(306), nullptr);
    EXPECT_TRUE(gl_.IsEnabled(GL_LIGHTING));
    VRKRenderer().lighting = 0;
    // The hook is kept outside the fixture, so it is removed here before other tests run.
    VRKWindow_SetGraphicsSetHook(nullptr);
}

TEST_F(Idle, OnePictureRequestAtATime) {
    VRKRenderer().screenIdlePause = 0;
    EXPECT_TRUE(RequestTextureLoad("p0.bmp", 401));
    // A dropped request also returns true, so the result does not tell a caller that the picture
    // will load. Only the missing texture 402 shows the drop.
    EXPECT_TRUE(RequestTextureLoad("p1.bmp", 402));  // dropped: the first waits
    OnScreenIdle();
    EXPECT_NE(gl_.Texture(401), nullptr);
    EXPECT_EQ(gl_.Texture(402), nullptr);
    // The slot was emptied by the first call: the upload count stays at 1, so the picture is
    // neither loaded twice nor followed by the dropped one.
    OnScreenIdle();
    EXPECT_EQ(gl_.UploadOrder().size(), 1u);
    EXPECT_TRUE(RequestTextureLoad("p2.bmp", 403));  // the slot is free again
    OnScreenIdle();
    EXPECT_NE(gl_.Texture(403), nullptr);
    VRKRenderer().screenIdlePause = 1;
}

TEST_F(Idle, LoadTextureAtOnceWithoutAWindowRunsHere) {
    // The texture is checked with no idle call in between, so the load must finish inside this
    // call.
    EXPECT_TRUE(ResourceManager_LoadTexture("p3.bmp", 404));
    EXPECT_NE(gl_.Texture(404), nullptr);
    EXPECT_FALSE(ResourceManager_LoadTexture(nullptr, 405));
}

TEST(FrameCounter, OneSecondOfFrames) {
    // A reference to the shared state, so each case starts from the average and maximum the one
    // before it left; the order of the cases matters.
    VRKRendererState& s = VRKRenderer();
    struct Case {
        int frames, objects;
        float average;
        int maximum, perFrame;
    };
    s.framesPerSecondAverage = 0;
    s.framesPerSecondMaximum = 0;
    // No frame yet: the objects per frame stay 0 rather than divide by zero.
    for (const Case& c : std::vector<Case>{{0, 5, 0.0f, 0, 0}, {10, 50, 5.0f, 10, 10}, {4, 9, 4.5f, 10, 2}}) {
        s.frameCounter = c.frames;
        s.renderObjects = c.objects;
        const auto out = qdltest::Capture([] { VRKRenderer_FPSSecond(); });
        // The new average is the mean of the old one and this second's frames: (0 + 10) / 2 = 5,
        // then (5 + 4) / 2 = 4.5.
        EXPECT_FLOAT_EQ(s.framesPerSecondAverage, c.average);
        EXPECT_EQ(s.framesPerSecond, c.frames);
        EXPECT_EQ(s.framesPerSecondMaximum, c.maximum);
        // Objects are divided by the average, not by the frame count: 50 / 5 = 10, and 9 / 4.5 =
        // 2.
        EXPECT_EQ(s.renderObjectsPerFrame, c.perFrame);
        EXPECT_EQ(s.frameCounter, 0);
        EXPECT_EQ(s.renderObjects, 0);
        EXPECT_EQ(out.out, "");  // the print switch is off
    }
    s.statisticsPrint = 1;
    s.frameCounter = 3;
    const auto out = qdltest::Capture([] { VRKRenderer_FPSSecond(); });
    s.statisticsPrint = 0;
    // Follows on from the last case: (4.5 + 3) / 2 = 3.75, printed as 3.8, with the maximum still
    // 10. The object count was reset to 0 and not set again.
    EXPECT_NE(out.out.find("FPS = 3 / 3.8 (10) | RO=000000"), std::string::npos) << out.out;
}

TEST(GameTitle, RoleClientNumberAndPorts) {
    struct Case {
        uint8_t host, client;
        int number;
        const char* title;
    };
    // The client role wins when both flags are set, as the last row shows. The number is printed
    // as given, even -1.
    for (const Case& c : std::vector<Case>{
             {0, 0, -1, "Force Dungeon Master View : --- (-1) LST=00000 <=X=> SND=00000"},
             {1, 0, -1, "Force Dungeon Master View : HOST (-1) LST=00000 <=X=> SND=00000"},
             {0, 1, 1, "Force Dungeon Master View : CLIENT (1) LST=00000 <=X=> SND=00000"},
             {1, 1, 0, "Force Dungeon Master View : CLIENT (0) LST=00000 <=X=> SND=00000"},
         }) {
        VRKEngine engine;
        engine.bHost = c.host;
        engine.bClient = c.client;
        engine.iClientNumber = c.number;
        char title[128];
        FormatGameTitle(&engine, title, sizeof title);
        EXPECT_STREQ(title, c.title);
    }
    char title[128];
    // A null engine gives the same title as an engine with no role and number -1.
    FormatGameTitle(nullptr, title, sizeof title);
    EXPECT_STREQ(title, "Force Dungeon Master View : --- (-1) LST=00000 <=X=> SND=00000");
}

}  // namespace
