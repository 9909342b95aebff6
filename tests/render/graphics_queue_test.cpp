// The graphics queue on the recording GL back end. The queue lives for the
// whole process: each case starts by carrying out whatever an earlier case
// left.
#include "engine/render/graphics_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/render/textures.h"
#include "support/render/gl_recorder.h"
#include "support/render/texture_fixtures.h"
#include "support/test_support.h"

namespace {

using qdltest::Rgb;

// The order in SetUp matters: install the recorder, carry out leftover requests into it, then
// clear it. Without the clear, uploads of an earlier case would appear in this one's counts.
class GraphicsQueue : public ::testing::Test {
protected:
    void SetUp() override {
        gl_.Install();
        GraphicsQueue_LoadAll();
        gl_.Clear();
    }
    qdltest::TempDir dir_;
    GLRecorder gl_;
};

TEST_F(GraphicsQueue, LoadCarriesOutWhatWaitsInOrderAndThenStops) {
    texfix::WriteBmp(dir_, "a.bmp", 2, 1, [](int, int) { return Rgb{10, 0, 0}; });
    texfix::WriteBmp(dir_, "b.bmp", 3, 1, [](int, int) { return Rgb{20, 0, 0}; });
    texfix::WriteBmp(dir_, "c.bmp", 4, 1, [](int, int) { return Rgb{30, 0, 0}; });
    // Both totals run on for the whole process, so the test compares against their values at the
    // start.
    const int added = GraphicsQueue_AddedCount(), loaded = GraphicsQueue_LoadedCount();
    ASSERT_TRUE(GraphicsQueue_Add("a.bmp", 300, 0, 0, false));
    // The only request with the mask flag set. Its texture must come out as GL_LUMINANCE, which
    // shows that the flag travels with its own request.
    ASSERT_TRUE(GraphicsQueue_Add("b.bmp", 301, 0, 7, true));
    ASSERT_TRUE(GraphicsQueue_Add("c.bmp", 302, 0, 0, false));
    EXPECT_EQ(GraphicsQueue_Count(), 3);
    EXPECT_TRUE(GraphicsQueue_IsPending());
    EXPECT_EQ(GraphicsQueue_AddedCount(), added + 3);

    // The limit exceeds what waits, so the result is the number carried out, 3, not the limit.
    EXPECT_EQ(GraphicsQueue_Load(5), 3);
    EXPECT_FALSE(GraphicsQueue_IsPending());
    EXPECT_EQ(GraphicsQueue_Count(), 0);
    EXPECT_EQ(GraphicsQueue_LoadedCount(), loaded + 3);
    char last[1024];
    GraphicsQueue_LastLoadedPath(last, sizeof last);
    EXPECT_STREQ(last, "c.bmp");
    EXPECT_EQ(TextureHeights[301], 1);
    ASSERT_NE(gl_.Texture(301), nullptr);
    EXPECT_EQ(gl_.Texture(301)->format, static_cast<GLenum>(GL_LUMINANCE)) << "the mask flag is carried";
    using Upload = std::pair<GLuint, GLenum>;
    EXPECT_EQ(gl_.UploadOrder(),
              (std::vector<Upload>{{300, GL_TEXTURE_2D}, {301, GL_TEXTURE_2D}, {302, GL_TEXTURE_2D}}));
    // Taken just before loading from the empty queue, so that even a single GL call made there
    // would show.
    const size_t calls = gl_.Calls().size();
    EXPECT_EQ(GraphicsQueue_Load(5), 0);
    EXPECT_EQ(gl_.Calls().size(), calls) << "a further call touches nothing";
}

TEST_F(GraphicsQueue, LoadStopsAtItsLimitAndKeepsTheRestPending) {
    // No file of this name is written, so each load fails. A failed request still counts towards
    // the limit and leaves the queue: a limit of 3 takes three of the four, and one stays.
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(GraphicsQueue_Add("none.bmp", 310 + i, 0, 0, false));
    EXPECT_EQ(GraphicsQueue_Load(3), 3) << "failed loads are carried out too";
    EXPECT_TRUE(GraphicsQueue_IsPending());
    EXPECT_EQ(GraphicsQueue_Count(), 1);
    EXPECT_EQ(GraphicsQueue_LoadAll(), 1);
    EXPECT_FALSE(GraphicsQueue_IsPending());
    EXPECT_EQ(GraphicsQueue_LoadAll(), 0);
}

TEST_F(GraphicsQueue, TheLaterOfTwoRequestsForOneIdWins) {
    texfix::WriteBmp(dir_, "first.bmp", 1, 1, [](int, int) { return Rgb{1, 1, 1}; });
    texfix::WriteBmp(dir_, "second.bmp", 1, 1, [](int, int) { return Rgb{2, 3, 4}; });
    ASSERT_TRUE(GraphicsQueue_Add("first.bmp", 320, 0, 0, false));
    ASSERT_TRUE(GraphicsQueue_Add("second.bmp", 320, 0, 0, false));
    // Requests for the same id are not merged: both are carried out, and the second upload
    // replaces the first because order is kept.
    EXPECT_EQ(GraphicsQueue_LoadAll(), 2);
    const GLRecordedTexture* t = gl_.Texture(320);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->uploads, 2);
    EXPECT_EQ(t->texels, (std::vector<uint8_t>{2, 3, 4}));
}

TEST_F(GraphicsQueue, RefusesWhatItCannotQueueOrLoad) {
    // A null path is refused when it is added, so nothing is left waiting.
    EXPECT_FALSE(GraphicsQueue_Add(nullptr, 5, 0, 0, false));
    EXPECT_EQ(GraphicsQueue_Count(), 0);
    EXPECT_FALSE(GraphicsQueue_IsPending());
    // Ids outside the texture space are queued and carried out, but the
    // loader refuses them: nothing is uploaded.
    texfix::WriteBmp(dir_, "ok.bmp", 2, 2, [](int, int) { return Rgb{5, 6, 7}; });
    // 8192 is the first id above the range and -1 the first below it. Adding succeeds for both, so
    // a true result does not promise a texture.
    ASSERT_TRUE(GraphicsQueue_Add("ok.bmp", 8192, 0, 0, false));
    ASSERT_TRUE(GraphicsQueue_Add("ok.bmp", -1, 0, 0, true));
    EXPECT_EQ(GraphicsQueue_LoadAll(), 2);
    EXPECT_EQ(gl_.CountOf("glTexImage2D"), 0u);
}

TEST_F(GraphicsQueue, FullQueueRefusesWithOneWarningAndReusesItsSlots) {
    const int refused = GraphicsQueue_RefusedCount();
    qdltest::Captured c = qdltest::Capture([&] {
        // Fills all 8192 slots, which needs the queue empty at the start. A failed ASSERT inside
        // the lambda ends only the lambda, not the test.
        for (int i = 0; i < 8192; ++i) ASSERT_TRUE(GraphicsQueue_Add("none.bmp", i, 0, 0, false)) << i;
        EXPECT_FALSE(GraphicsQueue_Add("over.bmp", 1, 0, 0, false));
        EXPECT_FALSE(GraphicsQueue_Add("over.bmp", 2, 0, 0, false));
    });
    EXPECT_EQ(GraphicsQueue_RefusedCount(), refused + 2);
    // The warning is given once per process, so its text can be checked only if no earlier test
    // had a request refused.
    if (refused == 0) {
        EXPECT_EQ(qdltest::CountOf(c.err, "WARNING:"), 1u) << c.err;
        EXPECT_NE(c.err.find("8192 requests wait"), std::string::npos) << c.err;
    }
    EXPECT_EQ(GraphicsQueue_Count(), 8192);
    // Frees 100 slots, which the next loop fills again. The queue is back at 8192, the number
    // LoadAll then returns.
    EXPECT_EQ(GraphicsQueue_Load(100), 100);
    // The freed slots take new requests: more than 8192 over the queue's life.
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(GraphicsQueue_Add("none.bmp", i, 0, 0, false));
    EXPECT_EQ(GraphicsQueue_LoadAll(), 8192);
    EXPECT_FALSE(GraphicsQueue_IsPending());
}

// Four threads add while the GL thread loads; each request is carried out
// once, each thread's in the order it added them (run under
// ThreadSanitizer by make test-tsan).
TEST(GraphicsQueueThreads, FourAddersWhileTheGlThreadLoads) {
    qdltest::TempDir dir;
    texfix::WriteBmp(dir, "t.bmp", 1, 1, [](int, int) { return Rgb{7, 7, 7}; });
    GLRecorder gl;
    gl.Install();
    GraphicsQueue_LoadAll();
    gl.Clear();
    // 4 x 2000 = 8000 requests fit both the queue's 8192 slots and the id range, so ids 0 to 7999
    // are all different and can be traced back to their thread.
    constexpr int kThreads = 4, kEach = 2000;
    std::vector<std::thread> adders;
    for (int t = 0; t < kThreads; ++t)
        adders.emplace_back([t] {
            // A refused request is tried again until it is accepted, so no id is skipped and each
            // thread's order holds.
            for (int i = 0; i < kEach; ++i)
                while (!GraphicsQueue_Add("t.bmp", t * kEach + i, 0, 0, false)) std::this_thread::yield();
        });
    int done = 0;
    // Counts finished loads instead of asking whether any are pending: the queue can be empty for
    // a moment while the adders still run.
    while (done < kThreads * kEach) {
        done += GraphicsQueue_Load(5);
        std::this_thread::yield();
    }
    // Once the adders are joined nothing more can arrive, so the zero from LoadAll below means the
    // loop took every request.
    for (std::thread& a : adders) a.join();
    EXPECT_EQ(GraphicsQueue_LoadAll(), 0);
    EXPECT_FALSE(GraphicsQueue_IsPending());

    // Thread t added ids t * kEach upwards: in upload order each thread's
    // ids come one after the other, none twice, none missing.
    std::vector<int> next(kThreads, 0);
    ASSERT_EQ(gl.UploadOrder().size(), static_cast<size_t>(kThreads * kEach));
    for (const auto& [id, target] : gl.UploadOrder()) {
        // Integer division gives the thread and next[t] the place expected within it. Id 4500
        // belongs to thread 2 and is right only if next[2] is 500. A repeated, missing or swapped
        // id breaks the equality at once.
        const int t = static_cast<int>(id) / kEach;
        ASSERT_LT(t, kThreads);
        ASSERT_EQ(static_cast<int>(id), t * kEach + next[t]) << "thread " << t;
        ++next[t];
    }
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(next[t], kEach);
}

}  // namespace
