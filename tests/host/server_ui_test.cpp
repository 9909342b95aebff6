// The UI service's event loop, driven by a scripted event source: key
// states, hit-testing, the order of input callbacks, ESC, the mouse flags
// of each kind of event, the wheel's map paging and the calls handed to the
// loop's thread.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <deque>
#include <string>
#include <thread>
#include <vector>

#include "core/sys_services.h"
#include "host/gui.h"
#include "host/server_gfx.h"
#include "host/server_ui.h"
#include "host/ui_scripted_source.h"
#include "support/test_support.h"

namespace {

using qdltest::Button;
using qdltest::Capture;
using qdltest::Key;
using qdltest::Motion;
using qdltest::ScriptedSource;
using qdltest::Step;

// What one input callback saw.
struct Call {
    Element* element;
    MouseState mouse;
    // State of the "a" key alone, read from the key table during the callback, so later events
    // cannot change what was noted.
    int keyA;
};
// Global because the input callback is a plain function and cannot reach the fixture. Begin
// empties it; a test that runs the loop several times and counts calls must empty it itself.
std::vector<Call> g_calls;

bool Record(Element* element, int* keys, MouseState mouse) {
    g_calls.push_back({element, mouse, keys['a']});
    return true;
}

class ServerUiTest : public ::testing::Test {
protected:
    // The scripted source is in place before Begin calls ServerUI_Init.
    void SetUp() override {
        ServerUI_SetCharLoop(nullptr);
        ServerUI_SetEventSource(&source_);
        Begin();
    }
    // source_ is a member and dies with the fixture, so the service must let go of it here, along
    // with the engine and the handlers a test may have set. Otherwise they would carry over into
    // the next test.
    void TearDown() override {
        End();
        ServerUI_SetEventSource(nullptr);
        ServerUI_SetEngine(nullptr);
        ServerUI_SetKeyForwarder(nullptr);
        ServerUI_SetWheelHandler(nullptr);
    }
    // A fresh service with an empty Screen.
    void Begin() {
        // Init forgets the Screen, so the new Screen must be set after it, not before.
        Capture([] { ServerUI_Init(); });
        screen_ = Screen_Create();
        ServerUI_SetScreen(screen_);
        source_.steps.clear();
        g_calls.clear();
    }
    // The fixture owns the Elements and the Screen and deletes both. No loop may be running at
    // this point, since it would still call into them. Clearing the list and the pointer makes a
    // second call harmless.
    void End() {
        for (Element* e : elements_) delete e;
        elements_.clear();
        delete screen_;
        screen_ = nullptr;
    }
    // The Element has no draw callback and reports its input to Record. The order of the Add calls
    // is the slot order in which overlapping Elements are called.
    Element* Add(int x, int y, int w, int h) {
        Element* e = Element_Create(nullptr, &Record);
        e->Move(x, y);
        e->Resize(w, h);
        screen_->AddElement(e);
        elements_.push_back(e);
        return e;
    }
    // Queues one event together with the key state and the mouse position the source reports for
    // it. The keys are independent of the event: a key-down event with an empty list means SDL
    // already shows that key as up, as in the quick-tap test.
    void Push(const SDL_Event& event, int x, int y, std::vector<int> keys = {}) {
        Step s;
        s.event = event;
        s.keysDown = std::move(keys);
        s.mouseX = x;
        s.mouseY = y;
        source_.steps.push_back(s);
    }
    // Runs the loop on the test's own thread until ESC, a close or the end of the script, and
    // returns what was printed. A script that runs out ends with an empty event whose mouse
    // position hits none of the Elements placed here, so it adds no call.
    std::string Run() {
        return Capture([] { ServerUI_Run(); }).out;
    }
    // The calls an Element received.
    std::vector<Call> CallsOf(Element* e) const {
        std::vector<Call> out;
        for (const Call& c : g_calls)
            if (c.element == e) out.push_back(c);
        return out;
    }

    ScriptedSource source_;
    Screen* screen_ = nullptr;
    std::vector<Element*> elements_;
};

TEST_F(ServerUiTest, KeyAdvancesOneStatePerEventAndLettersEchoOnce) {
    Element* e = Add(0, 0, 100, 100);
    // The key is down at the first two events and up at the last two, so the same table entry goes
    // through pressed, held, released and up, one step for each event.
    Push(Key(true, 'a'), 5, 5, {'a'});
    Push(Motion(), 6, 5, {'a'});
    Push(Key(false, 'a'), 6, 5);
    Push(Motion(), 7, 5);
    std::string out = Run();

    std::vector<Call> calls = CallsOf(e);
    // Stops the test before the loop below could index past the end.
    ASSERT_GE(calls.size(), 4u);
    const int expected[4] = {UI_KEY_PRESSED, UI_KEY_HELD, UI_KEY_RELEASED, UI_KEY_UP};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(calls[i].keyA, expected[i]) << "event " << i;
    // Echoed only when it was pressed (trace lines of the GUI set-up thread
    // may come in between).
    size_t started = out.find("UI Service started.\n");
    ASSERT_NE(started, std::string::npos) << out;
    std::string echo = out.substr(started + std::strlen("UI Service started.\n"));
    // Each set-up line is cut out at most once, wherever it landed. What remains must be exactly
    // one "a": a second echo while the key is held, or on its release, would fail the comparison.
    for (const char* trace : {"SRVUI: Loading GUI.\n", "SRVUI: GUI Init.\n"}) {
        size_t at = echo.find(trace);
        if (at != std::string::npos) echo.erase(at, std::strlen(trace));
    }
    EXPECT_EQ(echo, "a");
}

TEST_F(ServerUiTest, QuickTapCountsAtItsOwnEvents) {
    // SDL's key state already shows a quick tap as up when its key-down
    // event is taken; the event itself decides for its key.
    Element* e = Add(0, 0, 100, 100);
    Push(Key(true, 'a'), 5, 5);
    Push(Key(false, 'a'), 5, 5);
    // ESC is also missing from the reported key state, so the loop can end here only because of
    // the event itself. The motion after it has to stay in the queue.
    Push(Key(true, SDLK_ESCAPE), 5, 5);
    Push(Motion(), 5, 5);
    Run();
    std::vector<Call> calls = CallsOf(e);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].keyA, UI_KEY_PRESSED);
    EXPECT_EQ(calls[1].keyA, UI_KEY_RELEASED);
    EXPECT_EQ(source_.steps.size(), 1u) << "the tapped ESC ended the loop";
}

TEST_F(ServerUiTest, HitTestIncludesBothEdges) {
    struct Case {
        int mx, my;
        bool hit;
    };
    const Case cases[] = {
        {10, 20, true},  // top-left corner
        {40, 60, true},  // bottom-right corner pixel (x + w, y + h)
        {41, 60, false}, {40, 61, false}, {9, 20, false}, {10, 19, false}, {25, 40, true},
    };
    // Covers x from 10 to 40 and y from 20 to 60, both ends included: 31 by 41 pixels for a size
    // of 30 by 40.
    Element* e = Add(10, 20, 30, 40);
    for (const Case& c : cases) {
        g_calls.clear();
        Push(Motion(), c.mx, c.my);
        Run();
        std::vector<Call> calls = CallsOf(e);
        ASSERT_EQ(calls.size(), c.hit ? 1u : 0u) << c.mx << "," << c.my;
        EXPECT_EQ(e->hovered.load(), false) << "the closing empty event is outside";
        if (c.hit) {
            // Callbacks get the mouse relative to the Element's corner: window position (25, 40)
            // arrives as (15, 20).
            EXPECT_EQ(calls[0].mouse.x, c.mx - 10);
            EXPECT_EQ(calls[0].mouse.y, c.my - 20);
        }
    }
}

TEST_F(ServerUiTest, OverlappingElementsAreCalledInSlotOrderHiddenOnesToo) {
    Element* first = Add(0, 0, 50, 50);
    Element* outside = Add(200, 200, 10, 10);
    Element* second = Add(20, 20, 50, 50);
    Element* hidden = Add(0, 0, 100, 100);
    hidden->SetHidden(true);
    // (30, 30) lies inside the first, the second and the hidden Element but not the one at (200,
    // 200). The second starts at (20, 20) and therefore sees x = 10. Hiding an Element does not
    // stop its input.
    Push(Motion(), 30, 30);
    Run();
    ASSERT_EQ(g_calls.size(), 3u);
    EXPECT_EQ(g_calls[0].element, first);
    EXPECT_EQ(g_calls[1].element, second);
    EXPECT_EQ(g_calls[2].element, hidden);
    EXPECT_EQ(g_calls[1].mouse.x, 10);
    EXPECT_TRUE(CallsOf(outside).empty());
}

TEST_F(ServerUiTest, EscapeEndsTheLoopAtOnce) {
    Element* e = Add(0, 0, 100, 100);
    Push(Key(true, SDLK_ESCAPE), 5, 5, {SDLK_ESCAPE});
    Push(Key(true, 'b'), 5, 5, {SDLK_ESCAPE, 'b'});
    Run();
    EXPECT_FALSE(ServerUI_IsRunning());
    EXPECT_TRUE(CallsOf(e).empty()) << "no Element sees the ESC event";
    EXPECT_EQ(source_.steps.size(), 1u) << "the event after ESC is not taken";
    // No later event was taken, so the state has not moved on to held.
    EXPECT_EQ(ServerUI_KeyState(SDLK_ESCAPE), UI_KEY_PRESSED);
}

TEST_F(ServerUiTest, TheWindowManagersCloseEndsTheLoopAsEscapeDoes) {
    Element* e = Add(0, 0, 100, 100);
    SDL_Event quit;
    std::memset(&quit, 0, sizeof(quit));
    quit.type = SDL_QUIT;
    Push(Motion(), 5, 5);
    Push(quit, 5, 5);
    Push(Motion(), 6, 5);
    Run();
    EXPECT_FALSE(ServerUI_IsRunning());
    EXPECT_EQ(CallsOf(e).size(), 1u) << "only the motion before the close";
    EXPECT_EQ(source_.steps.size(), 1u) << "the event after the close is not taken";
}

TEST_F(ServerUiTest, TheCursorCellFollowsTheMouse) {
    struct Case {
        int mx, my, cx, cy;
    };
    // A cell is 16 pixels wide and high, and the division rounds down, also below zero: 1000 / 16
    // gives 62, -1 gives -1 and -17 gives -2. Plain integer division would give 0 and -1 for the
    // last two and merge the cells on both sides of the edge.
    const Case cases[] = {
        {0, 0, 0, 0}, {15, 15, 0, 0}, {16, 31, 1, 1}, {1000, 700, 62, 43}, {-1, -16, -1, -1}, {-17, 5, -2, 0},
    };
    for (const Case& c : cases) {
        // The closing empty event reads the mouse too; stop on ESC instead.
        Push(Motion(), c.mx, c.my);
        Push(Key(true, SDLK_ESCAPE), c.mx, c.my, {SDLK_ESCAPE});
        Run();
        // Starts at a value no case expects, so a cell that was never written shows as a failure.
        int cell[2] = {99, 99};
        ServerGFX_GetCursorCell(cell);
        EXPECT_EQ(cell[0], c.cx) << c.mx << "," << c.my;
        EXPECT_EQ(cell[1], c.cy) << c.mx << "," << c.my;
    }
    // The cell belongs to the graphics service and outlives this fixture.
    ServerGFX_SetCursorCell(0, 0);
}

TEST_F(ServerUiTest, MouseFlagsOfEachEvent) {
    struct Expect {
        bool pressed, held, released, left, right, extra, wheelUp, wheelDown;
    };
    struct Case {
        const char* what;
        // The earlier events build up the button state the last one depends on, such as a right
        // button still held.
        std::vector<SDL_Event> events;  // the last one is checked
        Expect flags;
    };
    // Two rules are easy to miss. A left release still carries the left flag, while a right
    // release carries no right flag. The extra flag marks a middle or wheel press, but not while
    // the right button is down: then the same middle press reports right instead.
    const Case cases[] = {
        {"left press", {Button(true, SDL_BUTTON_LEFT)}, {true, true, false, true, false, false, false, false}},
        {"left release",
         {Button(true, SDL_BUTTON_LEFT), Button(false, SDL_BUTTON_LEFT)},
         {false, false, true, true, false, false, false, false}},
        {"motion with the left button held (painting by dragging)",
         {Button(true, SDL_BUTTON_LEFT), Motion(SDL_BUTTON(SDL_BUTTON_LEFT))},
         {false, true, false, true, false, false, false, false}},
        {"right press", {Button(true, SDL_BUTTON_RIGHT)}, {true, true, false, false, true, false, false, false}},
        {"right release clears right",
         {Button(true, SDL_BUTTON_RIGHT), Button(false, SDL_BUTTON_RIGHT)},
         {false, false, true, false, false, false, false, false}},
        {"motion with the right button held",
         {Button(true, SDL_BUTTON_RIGHT), Motion(SDL_BUTTON(SDL_BUTTON_RIGHT))},
         {false, true, false, false, true, false, false, false}},
        {"middle press", {Button(true, SDL_BUTTON_MIDDLE)}, {true, true, false, false, false, true, false, false}},
        {"middle press while right is held",
         {Button(true, SDL_BUTTON_RIGHT), Button(true, SDL_BUTTON_MIDDLE)},
         {true, true, false, false, true, false, false, false}},
        {"middle press after a right click",
         {Button(true, SDL_BUTTON_RIGHT), Button(false, SDL_BUTTON_RIGHT), Button(true, SDL_BUTTON_MIDDLE)},
         {true, true, false, false, false, true, false, false}},
        {"wheel step after a right click carries no right button",
         {Button(true, SDL_BUTTON_RIGHT), Button(false, SDL_BUTTON_RIGHT), Button(true, SDL_BUTTON_WHEELDOWN)},
         {true, true, false, false, false, true, false, true}},
        {"wheel up", {Button(true, SDL_BUTTON_WHEELUP)}, {true, true, false, false, false, true, true, false}},
        {"the wheel's release is no second step",
         {Button(true, SDL_BUTTON_WHEELUP), Button(false, SDL_BUTTON_WHEELUP)},
         {false, false, true, false, false, false, false, false}},
        {"a key press sets no mouse flag", {Key(true, 'q')}, {false, false, false, false, false, false, false, false}},
        {"a plain motion", {Motion()}, {false, false, false, false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        // Every case needs a fresh service, or a button left down by one case would colour the
        // flags of the next. End comes first because Begin overwrites the Screen pointer.
        End();
        Begin();
        Element* e = Add(0, 0, 100, 100);
        for (const SDL_Event& ev : c.events) Push(ev, 10, 10);
        Capture([] { ServerUI_Run(); });
        std::vector<Call> calls = CallsOf(e);
        // One call per event, so the last call belongs to the event under test and back() has
        // something to return.
        ASSERT_EQ(calls.size(), c.events.size()) << c.what;
        const MouseState& m = calls.back().mouse;
        const Expect& x = c.flags;
        EXPECT_EQ(m.pressed, x.pressed) << c.what;
        EXPECT_EQ(m.held, x.held) << c.what;
        EXPECT_EQ(m.released, x.released) << c.what;
        EXPECT_EQ(m.left, x.left) << c.what;
        EXPECT_EQ(m.right, x.right) << c.what;
        EXPECT_EQ(m.extra, x.extra) << c.what;
        EXPECT_EQ(m.wheelUp, x.wheelUp) << c.what;
        EXPECT_EQ(m.wheelDown, x.wheelDown) << c.what;
    }
}

std::vector<int> g_wheelSteps;
// A step is 1 for wheel down and -1 for wheel up.
void RecordWheel(int step) { g_wheelSteps.push_back(step); }

TEST_F(ServerUiTest, WheelStepsGoToTheRegisteredHandler) {
    // Without a handler a wheel step changes nothing.
    ServerUI_SetMapIndex(3);
    Push(Button(true, SDL_BUTTON_WHEELDOWN), 0, 0);
    Run();
    EXPECT_EQ(ServerUI_MapIndex(), 3);

    // One call per step (the release is none); a handler set before Init
    // stays.
    ServerUI_SetWheelHandler(&RecordWheel);
    g_wheelSteps.clear();
    Capture([] { ServerUI_Init(); });
    ServerUI_SetScreen(screen_);
    Push(Button(true, SDL_BUTTON_WHEELDOWN), 0, 0);
    Push(Button(false, SDL_BUTTON_WHEELDOWN), 0, 0);
    Push(Button(true, SDL_BUTTON_WHEELDOWN), 0, 0);
    Push(Button(false, SDL_BUTTON_WHEELDOWN), 0, 0);
    Push(Button(true, SDL_BUTTON_WHEELUP), 0, 0);
    Push(Button(false, SDL_BUTTON_WHEELUP), 0, 0);
    Run();
    EXPECT_EQ(g_wheelSteps, (std::vector<int>{1, 1, -1}));

    // Steps need no Screen.
    g_wheelSteps.clear();
    Capture([] { ServerUI_Init(); });
    EXPECT_EQ(ServerUI_GetScreen(), nullptr);
    Push(Button(true, SDL_BUTTON_WHEELUP), 0, 0);
    Run();
    EXPECT_EQ(g_wheelSteps, (std::vector<int>{-1}));
}

struct Forwarded {
    VRKEngine* engine;
    int letter, x, y;
};
std::vector<Forwarded> g_forwarded;
void RecordKey(VRKEngine* engine, int letter, int x, int y) { g_forwarded.push_back({engine, letter, x, y}); }

TEST_F(ServerUiTest, JustPressedLettersGoToAnAttachedEngine) {
    g_forwarded.clear();
    ServerUI_SetKeyForwarder(&RecordKey);
    // No engine attached: nothing is forwarded.
    Push(Key(true, 'b'), 3, 4, {'b'});
    Push(Key(false, 'b'), 3, 4);
    Run();
    EXPECT_TRUE(g_forwarded.empty());

    int token = 0;
    // The address of a local int, not a real engine: it may be passed along and compared, but
    // nothing on the way to the forwarder may dereference it.
    VRKEngine* engine = reinterpret_cast<VRKEngine*>(&token);
    ServerUI_SetEngine(engine);
    Push(Key(true, 'b'), 3, 4, {'b'});
    // b is held now and must not be forwarded again; the digit that follows is newly pressed but
    // is no letter. That leaves one entry, with the mouse position of the first event.
    Push(Motion(), 5, 6, {'b'});
    Push(Key(true, SDLK_1), 5, 6, {'b', SDLK_1});
    Run();
    ASSERT_EQ(g_forwarded.size(), 1u);
    EXPECT_EQ(g_forwarded[0].engine, engine);
    EXPECT_EQ(g_forwarded[0].letter, 'b');
    EXPECT_EQ(g_forwarded[0].x, 3);
    EXPECT_EQ(g_forwarded[0].y, 4);
}

// Never delivers an event; records the thread it waits on.
class IdleSource : public UiEventSource {
public:
    bool Present() override { return true; }
    void EnableKeyEvents() override {}
    bool WaitEvent(SDL_Event* event) override {
        loopThread = std::this_thread::get_id();
        std::memset(event, 0, sizeof(*event));
        // Keeps the loop from spinning. As the wait ends by itself after about a millisecond, the
        // loop gets to queued calls and a stop even though Wake does nothing but count.
        SysSleep(1);
        return false;
    }
    void ReadKeys(uint8_t* keys, int count) override { std::memset(keys, 0, count); }
    // Far outside any Element.
    void ReadMouse(int* x, int* y) override { *x = *y = -10000; }
    void Wake() override { ++wakes; }
    // Written by the loop's thread at every wait while the test reads it.
    std::atomic<std::thread::id> loopThread;
    std::atomic<int> wakes{0};
};

// Not atomic: the test reads it after ServerUI_CallOnLoopThread has returned, and so relies on
// that call waiting until the function has run.
std::thread::id g_ranOn;
void RecordThread(void*) { g_ranOn = std::this_thread::get_id(); }

TEST_F(ServerUiTest, CallsFromOtherThreadsRunOnTheLoopThread) {
    // No loop: the call runs at once on the caller's thread.
    RecordThread(nullptr);
    // Emptied first, so that the comparison below proves the call really ran.
    g_ranOn = std::thread::id();
    ServerUI_CallOnLoopThread(&RecordThread, nullptr);
    EXPECT_EQ(g_ranOn, std::this_thread::get_id());

    IdleSource idle;
    ServerUI_SetEventSource(&idle);
    Capture([] {
        ServerUI_Start();
        // The loop becomes active some time after Start returns; the wait gives up after 2000
        // sleeps of a millisecond.
        for (int i = 0; i < 2000 && !ServerUI_LoopActive(); ++i) SysSleep(1);
    });
    ASSERT_TRUE(ServerUI_LoopActive());

    g_ranOn = std::thread::id();
    ServerUI_CallOnLoopThread(&RecordThread, nullptr);
    EXPECT_NE(g_ranOn, std::this_thread::get_id());
    EXPECT_EQ(g_ranOn, idle.loopThread.load());
    EXPECT_GE(idle.wakes.load(), 1);

    ServerUI_Stop();
    // Stop may return while the loop is still in its last turn. The loop must be gone before idle,
    // a local object, is destroyed, and the service must be pointed back at source_ before that
    // too.
    for (int i = 0; i < 2000 && ServerUI_LoopActive(); ++i) SysSleep(1);
    EXPECT_FALSE(ServerUI_LoopActive());
    ServerUI_SetEventSource(&source_);
}

TEST_F(ServerUiTest, RefusesAnInvalidScreenAndGuiSurfacesWaitForTheGui) {
    EXPECT_FALSE(ServerUI_SetScreen(nullptr));
    EXPECT_EQ(ServerUI_GetScreen(), screen_);
    // Init forgets the Screen, the mouse and the map index.
    ServerUI_SetMapIndex(9);
    Capture([] { ServerUI_Init(); });
    EXPECT_EQ(ServerUI_GetScreen(), nullptr);
    EXPECT_EQ(ServerUI_MapIndex(), 0);
    // The GUI is set up on a thread of its own after Init, so readiness has to be polled.
    for (int i = 0; i < 2000 && !ServerUI_GuiReady(); ++i) SysSleep(1);
    ASSERT_TRUE(ServerUI_GuiReady());
    EXPECT_EQ(ServerUI_GuiSurface(3), nullptr);
    EXPECT_EQ(ServerUI_GuiSurface(-1), nullptr);
    // Key codes just below and just past the table read as up instead of indexing outside it.
    EXPECT_EQ(ServerUI_KeyState(-1), UI_KEY_UP);
    EXPECT_EQ(ServerUI_KeyState(kUiKeyCount), UI_KEY_UP);
}

}  // namespace
