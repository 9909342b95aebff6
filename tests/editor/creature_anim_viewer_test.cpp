// The creature animation viewer without a window: archives built through
// the archive builder with a creature's tables written from their
// layouts, the viewer's texts recorded, its playback state read after a
// number of draws, and its error lines captured. Also the animator
// archive's sound acquisition.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/gimage.h"
#include "core/wave_sound.h"
#include "core/zfile.h"
#include "editor/animator_archive.h"
#include "editor/creature_anim_viewer.h"
#include "editor_fixture.h"
#include "gdat/gdat_builder.h"
#include "support/gdat/creature_archive_fixture.h"
#include "support/test_support.h"

namespace {

namespace cf = creaturefixture;
using editorfix::Recorder;
using qdltest::Capture;
using qdltest::CountOf;

void AddBytes(GDAT* g, const cf::Bytes& bytes, int creature, int type, int e1, int e2 = 0) {
    if (bytes.empty()) return;
    ASSERT_TRUE(g->AddDataNeutral(bytes.data(), static_cast<int>(bytes.size()), 15, creature, type, e1, e2, 0));
}

void AddPicture(GDAT* g, int creature, int number, uint32_t colour) {
    GImage image;
    ASSERT_TRUE(image.Create(8, 6));
    image.Fill(colour);
    ASSERT_TRUE(g->AddImage(&image, 15, creature, number, 8, 0, true));
}

// An archive with the creature's tables and pictures 1 to 4.
std::unique_ptr<GDAT> CreatureArchive(const cf::Options& o = cf::Options(), int creature = 0) {
    auto g = std::make_unique<GDAT>();
    g->Init(512);
    AddBytes(g.get(), o.sequences, creature, 8, 251);
    AddBytes(g.get(), o.frames, creature, 7, 253);
    AddBytes(g.get(), o.frameInfo, creature, 7, 252);
    for (const cf::Picture& p : cf::kPictures)
        AddPicture(g.get(), creature, static_cast<int>(p.number),
                   PackColor(p.colour >> 16, (p.colour >> 8) & 255, p.colour & 255, 0));
    return g;
}

class Viewer : public ::testing::Test {
protected:
    void SetUp() override { CreatureAnimViewer_Reset(); }
    void TearDown() override { CreatureAnimViewer_Reset(); }

    // A viewer Element on the archive.
    void Open(std::unique_ptr<GDAT> archive) {
        archive_ = std::move(archive);
        holder_.archive = archive_.get();
        element_.reset(Element_Create(&DrawCreatureAnimViewer, &CreatureAnimViewerInput));
        element_->SetVariablePtr("GDAT2", &holder_);
    }
    void Draw(int times) {
        for (int i = 0; i < times; ++i) DrawCreatureAnimViewer(element_.get());
    }

    std::unique_ptr<GDAT> archive_;
    AnimatorArchive holder_;
    std::unique_ptr<Element> element_;
};

TEST_F(Viewer, TextsAndTheSequenceList) {
    cf::Options o;
    o.sequences = cf::SequenceTable({{0, 0}, {8, 2}, {17, 3}});
    Open(CreatureArchive(o));
    element_->SetVariable("ANIM", 1);
    Recorder rec;
    Draw(1);
    const editorfix::Call* title = rec.FindText("CREATURE 00 (00)");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(std::vector<int>({title->x1, title->y1, title->r, title->g, title->b}),
              std::vector<int>({0, 0, 255, 128, 255}));
    EXPECT_TRUE(rec.Shadowed("CREATURE 00 (00)"));
    // Frame 0 has no sound: its line is pink.
    const editorfix::Call* frame = rec.FindText("FRAME 00");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(std::vector<int>({frame->y1, frame->r, frame->g, frame->b}), std::vector<int>({20, 255, 128, 255}));
    // The list in slot order, the ANIM-th line highlighted.
    EXPECT_EQ(rec.TextsAt(10), std::vector<std::string>({"Anim 00 : S@00 [Stand]", "Anim 08 : S@02 [Attack 1]",
                                                         "Anim 11 : S@03 [Still / Apparition / Spawn]"}));
    const editorfix::Call* selected = rec.FindText("Anim 08 : S@02 [Attack 1]");
    const editorfix::Call* other = rec.FindText("Anim 11 : S@03 [Still / Apparition / Spawn]");
    ASSERT_TRUE(selected && other);
    EXPECT_EQ(std::vector<int>({selected->y1, selected->r, selected->g, selected->b}),
              std::vector<int>({60, 192, 255, 192}));
    EXPECT_EQ(std::vector<int>({other->y1, other->r, other->g, other->b}), std::vector<int>({80, 128, 192, 128}));

    // Frame 1 carries sound 0: after 16 draws the FRAME line turns green.
    Draw(15);
    Recorder later;
    Draw(1);
    const editorfix::Call* sounding = later.FindText("FRAME 01");
    ASSERT_NE(sounding, nullptr);
    EXPECT_EQ(std::vector<int>({sounding->r, sounding->g, sounding->b}), std::vector<int>({192, 255, 192}));
}

// Each frame shows for 16 draws; a frame marked last goes back to the
// start of the selected sequence, or of slot 0 when ANIM selects none.
TEST_F(Viewer, PacingFollowsTheSelectedSequence) {
    const struct {
        int anim;
        std::vector<int> frames;  // current frame after 16, 32, 48, 64 draws
        std::vector<int> counters;
    } cases[] = {
        {0, {1, 0, 1, 0}, {1, 0, 1, 0}},
        {1, {1, 2, 3, 2}, {1, 0, 1, 0}},
        {5, {1, 0, 1, 0}, {1, 0, 1, 0}},   // beyond the list: slot 0
        {-1, {1, 0, 1, 0}, {1, 0, 1, 0}},  // no ordinal matches
    };
    for (const auto& c : cases) {
        CreatureAnimViewer_Reset();
        Open(CreatureArchive());
        element_->SetVariable("ANIM", c.anim);
        std::vector<int> frames, counters;
        Draw(15);
        EXPECT_EQ(CreatureAnimViewer_Playback().currentFrame, 0) << "anim " << c.anim;
        Draw(1);
        for (int step = 0; step < 4; ++step) {
            frames.push_back(CreatureAnimViewer_Playback().currentFrame);
            counters.push_back(CreatureAnimViewer_Playback().frameCounter);
            Draw(16);
        }
        EXPECT_EQ(frames, c.frames) << "anim " << c.anim;
        EXPECT_EQ(counters, c.counters) << "anim " << c.anim;
    }
}

// With ANIM beyond the list no line is highlighted.
TEST_F(Viewer, NoHighlightBeyondTheList) {
    Open(CreatureArchive());
    element_->SetVariable("ANIM", 2);
    Recorder rec;
    Draw(1);
    for (const std::string& line : rec.TextsAt(10)) {
        const editorfix::Call* c = rec.FindText(line);
        EXPECT_EQ(std::vector<int>({c->r, c->g, c->b}), std::vector<int>({128, 192, 128})) << line;
    }
}

// The creature index used is CREATURE's low byte; changing it keeps the
// playback's frame.
TEST_F(Viewer, CreatureLowByteAndKeptFrame) {
    Open(CreatureArchive(cf::Options(), 1));
    element_->SetVariable("CREATURE", -255);  // low byte 1
    Recorder rec;
    Draw(1);
    EXPECT_EQ(rec.TextsAt(10).size(), 2u);
    Draw(15);
    EXPECT_EQ(CreatureAnimViewer_Playback().currentFrame, 1);
    element_->SetVariable("CREATURE", 2);  // nothing there: frames keep the default last mark
    Recorder none;
    Draw(1);
    EXPECT_TRUE(none.TextsAt(10).empty());
    EXPECT_EQ(CreatureAnimViewer_Playback().currentFrame, 1);
}

TEST_F(Viewer, InputChangesCreatureAndAnim) {
    Open(CreatureArchive());
    std::vector<int> keys(323, 0);
    MouseState mouse;
    keys[270] = 1;  // keypad plus, just pressed
    CreatureAnimViewerInput(element_.get(), keys.data(), mouse);
    CreatureAnimViewerInput(element_.get(), keys.data(), mouse);
    keys[270] = 2;  // held: nothing
    CreatureAnimViewerInput(element_.get(), keys.data(), mouse);
    EXPECT_EQ(element_->GetVariable("CREATURE"), 2);
    keys[270] = 0;
    keys[269] = 1;
    for (int i = 0; i < 3; ++i) CreatureAnimViewerInput(element_.get(), keys.data(), mouse);
    EXPECT_EQ(element_->GetVariable("CREATURE"), -1);  // no bounds

    keys[269] = 0;
    mouse.wheelDown = true;
    CreatureAnimViewerInput(element_.get(), keys.data(), mouse);  // no button pressed: nothing
    EXPECT_EQ(element_->GetVariable("ANIM"), 0);
    mouse.pressed = true;
    CreatureAnimViewerInput(element_.get(), keys.data(), mouse);
    CreatureAnimViewerInput(element_.get(), keys.data(), mouse);
    mouse.wheelDown = false;
    mouse.wheelUp = true;
    CreatureAnimViewerInput(element_.get(), keys.data(), mouse);
    EXPECT_EQ(element_->GetVariable("ANIM"), 1);
}

// Damaged tables and pictures: one error line however many draws, the rest
// of the creature still drawn and played.
TEST_F(Viewer, DamageIsReportedOnceAndSkipped) {
    const struct {
        const char* name;
        void (*damage)(cf::Options*);
        const char* error;
        size_t listLines;  // sequence lines drawn
        int frameAfter32;  // current frame after 32 draws (ANIM 1)
    } cases[] = {
        {"sequences cut", [](cf::Options* o) { o->sequences.pop_back(); }, "sequence (FB 00 00) table holds 7 bytes", 0,
         0},
        {"start frame beyond the table",
         [](cf::Options* o) {
             o->sequences = cf::SequenceTable({{0, 0}, {8, 300}});
         },
         "sequence set 1 starts at frame 300", 0, 0},
        {"start frame beyond the four frames",
         [](cf::Options* o) {
             o->sequences = cf::SequenceTable({{0, 0}, {8, 4}});
         },
         "sequence set 1 starts at frame 4, beyond the 4 frames", 0, 0},
        {"frames cut", [](cf::Options* o) { o->frames.push_back(1); }, "frame (FD 00 00) table holds 33 bytes", 2, 2},
        {"frame info cut", [](cf::Options* o) { o->frameInfo.resize(6); }, "frame info (FC 00 00) table holds 6 bytes",
         2, 2},
    };
    for (const auto& c : cases) {
        CreatureAnimViewer_Reset();
        cf::Options o;
        c.damage(&o);
        Open(CreatureArchive(o));
        element_->SetVariable("ANIM", 1);
        size_t lines = 0;
        auto out = Capture([&] {
            Recorder rec;
            Draw(1);
            lines = rec.TextsAt(10).size();
            Draw(31);
        });
        EXPECT_EQ(CountOf(out.err, c.error), 1u) << c.name << "\n" << out.err;
        EXPECT_EQ(CountOf(out.err, "ERROR:"), 1u) << c.name << "\n" << out.err;
        EXPECT_EQ(lines, c.listLines) << c.name;
        EXPECT_EQ(CreatureAnimViewer_Playback().currentFrame, c.frameAfter32) << c.name;
    }
}

TEST_F(Viewer, APictureThatDoesNotDecodeIsReportedOnce) {
    const cf::Bytes junk = {0xFF, 0xFF, 0x00, 0x00, 0x00, 0x09, 0x09, 0x09, 0x09, 0x09};
    auto frames = cf::DefaultFrames();
    frames[0].views[2] = 9;
    frames[0].last = true;  // frame 0 stays
    auto g = std::make_unique<GDAT>();
    g->Init(64);
    AddBytes(g.get(), cf::SequenceTable(cf::DefaultSequences()), 0, 8, 251);
    AddBytes(g.get(), cf::FrameTable(frames), 0, 7, 253);
    AddBytes(g.get(), cf::FrameInfoTable(frames), 0, 7, 252);
    AddBytes(g.get(), junk, 0, 1, 9, 8);
    Open(std::move(g));
    auto out = Capture([&] { Draw(100); });
    EXPECT_EQ(CountOf(out.err, "creature 0: picture 9 does not decode"), 1u) << out.err;
    EXPECT_LE(CountOf(out.err, "ERROR:"), 2u) << out.err;  // the decoder's own line at most once more
    EXPECT_EQ(CreatureAnimViewer_Playback().currentFrame, 0);
}

// A frame table longer than 256 frames ends at 256; playback runs to the
// last slot and back without reading past the tables.
TEST_F(Viewer, LongTablesEndAt256) {
    std::vector<cf::Frame> frames(300, cf::Frame{{1, 2, 3, 4}, 0, 127, false, 0});
    cf::Options o;
    o.sequences = cf::SequenceTable({{0, 250}});
    o.frames = cf::FrameTable(frames);
    o.frameInfo = cf::FrameInfoTable(frames);
    Open(CreatureArchive(o));
    for (int i = 0; i < 256 * 16; ++i) {
        Draw(1);
        ASSERT_LT(CreatureAnimViewer_Playback().currentFrame, 256);
    }
    EXPECT_GE(CreatureAnimViewer_Playback().currentFrame, 250);
}

TEST_F(Viewer, WithoutAnArchiveNothingIsDrawn) {
    element_.reset(Element_Create(&DrawCreatureAnimViewer, &CreatureAnimViewerInput));
    Recorder rec;
    Draw(20);
    EXPECT_TRUE(rec.calls.empty());
    EXPECT_EQ(CreatureAnimViewer_Playback().countdown, 15);
    AnimatorArchive empty;
    element_->SetVariablePtr("GDAT2", &empty);
    Draw(20);
    EXPECT_TRUE(rec.calls.empty());
}

// A WAV recording of n samples.
std::unique_ptr<WaveSound> Tone(uint32_t n) {
    std::vector<unsigned char> samples(n);
    for (uint32_t i = 0; i < n; ++i) samples[i] = (i / 8) % 2 ? 200 : 56;
    auto w = std::make_unique<WaveSound>();
    EXPECT_TRUE(w->SetSamples(samples.data(), n, 11025, 8, 1));
    return w;
}

TEST(AnimatorArchiveLoad, AcquiresCreatureSoundsInOrder) {
    qdltest::TempDir dir;
    GDAT g;
    g.Init(64);
    auto a = Tone(1000), b = Tone(2000), c = Tone(3000);
    ASSERT_TRUE(g.AddSound(c.get(), 15, 7, 1, 0, 0));
    ASSERT_TRUE(g.AddSound(a.get(), 15, 3, 2, 0, 0));
    ASSERT_TRUE(g.AddSound(b.get(), 15, 3, 0, 0, 0));
    ASSERT_TRUE(g.AddSound(a.get(), 15, 200, 0, 0, 0));  // beyond creature 127: not acquired
    ASSERT_TRUE(g.AddSound(a.get(), 16, 0, 0, 0, 0));    // not a creature
    ASSERT_TRUE(g.Finalize() && g.Save("a.dat"));

    AnimatorArchive archive;
    auto out = Capture([&] { EXPECT_FALSE(archive.Load("a.dat")); });
    ASSERT_NE(archive.archive, nullptr);
    EXPECT_TRUE(
        qdltest::InOrder(out.out, {"Acquiring sound 0 (v ", ") for creature 3 ...\n", "Acquiring sound 2 (v ",
                                   ") for creature 3 ...\n", "Acquiring sound 1 (v ", ") for creature 7 ...\n"}))
        << out.out;
    EXPECT_EQ(CountOf(out.out, "Acquiring sound"), 3u) << out.out;
    // temp.wav holds the last sound: creature 7's, at about 3,000 samples.
    WaveSound last;
    ZFile file;
    ASSERT_TRUE(file.Open("temp.wav", true));
    ASSERT_TRUE(last.ReadWav(&file));
    EXPECT_NEAR(static_cast<double>(last.sampleCount), 3000.0, 40.0);
    delete archive.archive;
}

TEST(AnimatorArchiveLoad, AMissingFileGivesAnEmptyArchive) {
    qdltest::TempDir dir;
    AnimatorArchive archive;
    auto out = Capture([&] { archive.Load("missing.dat"); });
    ASSERT_NE(archive.archive, nullptr);
    EXPECT_EQ(out.out.find("Acquiring sound"), std::string::npos);
    EXPECT_FALSE(dir.Exists("temp.wav"));
    GDATEntryInfo info;
    EXPECT_EQ(archive.archive->GetEntry(&info, 15, 0, 8, 251, 0, 0)->found, 0u);
    delete archive.archive;
}

}  // namespace
