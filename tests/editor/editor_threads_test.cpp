// The editor view redrawing on one thread while the editor input pages,
// moves the cursor and paints on another, on the same dungeon and Element,
// as the graphics and UI threads do. Built with -DQDL_TSAN=ON it runs under
// ThreadSanitizer, which must report nothing.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <atomic>
#include <chrono>
#include <thread>

#include "editor/editor_input.h"
#include "editor/editor_view.h"
#include "editor_fixture.h"
#include "host/gui.h"
#include "support/test_support.h"

namespace {

TEST(EditorThreads, RedrawWhilePagingAndPaintingFromAnotherThread) {
    qdltest::TempDir dir;
    mkdir((dir.Path() + "/output").c_str(), 0755);
    auto d = editorfix::MakeDungeon(1, 3);
    editorfix::AddThing(d.get(), 0, 4, 4, 5, 2);
    Element element;
    element.Move(4, 4);
    element.Resize(600, 600);
    element.SetVariablePtr("DUNGEON", d.get());
    element.SetVariable("MAP", 0);

    std::atomic<bool> stop{false};
    std::atomic<int> draws{0};
    std::thread graphics([&] {
        while (!stop.load()) {
            DrawEditorView(&element);
            draws.fetch_add(1);
            // The graphics thread rests between redraws as well.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });

    int keys[323] = {};
    for (int i = 0; i < 400; ++i) {
        MouseState m;
        m.x = 48 + 16 * (i % 32) + 3;
        m.y = 60 + 16 * ((i / 32) % 32) + 3;
        m.pressed = (i % 7) == 0;
        m.held = true;
        m.left = (i % 2) == 0;
        m.right = !m.left;
        keys[kEditorKeyPageDown] = (i % 50) == 0 ? 1 : 0;
        keys[kEditorKeyPageUp] = (i % 75) == 0 ? 1 : 0;
        keys['1'] = i == 301 ? 1 : 0;
        EditorInput(&element, keys, m);
        if (i % 50 == 0) std::this_thread::yield();
    }
    while (draws.load() < 3) std::this_thread::yield();
    stop.store(true);
    graphics.join();
    EXPECT_EQ(element.GetVariable("MARKER"), 1);
    EXPECT_GE(element.GetVariable("MAP"), 0);
    EXPECT_LE(element.GetVariable("MAP"), 2);
}

}  // namespace
