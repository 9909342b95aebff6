// The sound layer: sample loading from PCM bytes, the mixer's levels, pan,
// resampling and saturation, channel choice, handle life, and the SDL device
// (on SDL's dummy driver, and with a driver that does not exist).
#include "host/fsound.h"
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// PCM bytes as the layer takes them: 16-bit values little-endian.
std::vector<uint8_t> Pcm16(const std::vector<int>& values) {
    // The step through int16_t to uint16_t keeps the bit pattern of negative values, so the shift
    // brings down plain bits: -2 is 0xFFFE and gives FE, FF.
    std::vector<uint8_t> b;
    for (int v : values) {
        const uint16_t u = static_cast<uint16_t>(static_cast<int16_t>(v));
        b.push_back(static_cast<uint8_t>(u & 0xFF));
        b.push_back(static_cast<uint8_t>(u >> 8));
    }
    return b;
}

std::vector<int> Constant(int value, int count) { return std::vector<int>(static_cast<size_t>(count), value); }

// Mixes the next frames and advances the sounds being played. Each frame is two values, left at 2
// * f and right at 2 * f + 1. The buffer starts at 12345, so a value the mixer fails to write is
// not mistaken for silence.
std::vector<int16_t> Pull(int frames) {
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2, 12345);
    FSOUND_Mix(out.data(), frames);
    return out;
}

// Restores an environment variable when the test ends.
class EnvGuard {
public:
    // The value is copied because a later setenv may invalidate the pointer getenv returned. had_
    // tells an unset variable from one set to an empty string.
    explicit EnvGuard(const char* name) : name_(name) {
        const char* v = std::getenv(name);
        had_ = v != nullptr;
        if (had_) old_ = v;
    }
    // Runs on an early return from a failed ASSERT as well, so a changed variable does not leak
    // into later tests.
    ~EnvGuard() {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Held as a pointer, not copied: the name must outlive the guard, as a string literal does.
    const char* name_;
    bool had_ = false;
    std::string old_;
};

// Each test starts with an open layer at 44100 Hz, 32 channels and no sound device. The tests
// drive the mixer themselves through Pull(), which lets them expect exact values frame by frame.
class SoundLayer : public ::testing::Test {
protected:
    void SetUp() override {
        // The output can't be changed while the layer is initialised, so closing comes first,
        // whatever an earlier test left behind.
        FSOUND_Close();
        ASSERT_TRUE(FSOUND_SetOutput(FSOUND_OUTPUT_NOSOUND));
        ASSERT_TRUE(FSOUND_Init(44100, 32, 0));
    }
    void TearDown() override {
        // Same order as in SetUp: SetOutput would be refused before the close.
        FSOUND_Close();
        FSOUND_SetOutput(FSOUND_OUTPUT_SDL);
    }
    // Loads 16-bit mono at the mixing rate by default, so one value becomes one output frame. The
    // length passed on is in bytes, two per value.
    FSOUND_SAMPLE* Mono16(int index, const std::vector<int>& values, int rate = 44100) {
        std::vector<uint8_t> b = Pcm16(values);
        return FSOUND_Sample_LoadPCM(index, b.data(), static_cast<uint32_t>(b.size()), 16, 1, rate);
    }
};

TEST_F(SoundLayer, VersionOutputAndInitArguments) {
    EXPECT_FLOAT_EQ(FSOUND_GetVersion(), 1.00f);
    EXPECT_EQ(FSOUND_GetMixRate(), 44100);
    EXPECT_EQ(FSOUND_GetMaxChannels(), 32);
    // The output is fixed while initialised; a second Init changes nothing.
    EXPECT_FALSE(FSOUND_SetOutput(FSOUND_OUTPUT_SDL));
    // Init on an open layer returns true although its arguments are ignored, so the rate below
    // stays 44100 and not 22050.
    EXPECT_TRUE(FSOUND_Init(22050, 8, 0));
    EXPECT_EQ(FSOUND_GetMixRate(), 44100);
    FSOUND_Close();
    EXPECT_FALSE(FSOUND_IsInitialised());
    // The layer is closed here, so this refusal is about the unknown output number and not about
    // being initialised.
    EXPECT_FALSE(FSOUND_SetOutput(7));

    struct Case {
        int rate, channels;
        bool ok;
    } cases[] = {
        {0, 32, false},      {-44100, 32, false}, {44100, 0, false}, {44100, 33, false},
        {2000000, 4, false}, {8000, 1, true},     {96000, 32, true},
    };
    // Closing after every row matters: on a layer still open, Init returns true whatever it is
    // given, and a bad row would seem accepted. The channel count must be from 1 to 32; a rate
    // must be positive, and 2000000 is too high.
    for (const Case& c : cases) {
        EXPECT_EQ(FSOUND_Init(c.rate, c.channels, 0), c.ok) << c.rate << " Hz, " << c.channels;
        if (c.ok) {
            EXPECT_EQ(FSOUND_GetMaxChannels(), c.channels);
        }
        FSOUND_Close();
    }
}

// Each row spoils one argument of a load that is otherwise good. n is 16 bytes, eight mono frames.
// A mono 16-bit frame takes 2 bytes and a stereo one 4, so lengths 1 and 3 hold no whole frame.
TEST_F(SoundLayer, LoadPcmRefusesWhatItCannotPlay) {
    const std::vector<uint8_t> b = Pcm16(Constant(100, 8));
    const uint32_t n = static_cast<uint32_t>(b.size());
    struct Case {
        const char* what;
        int index;
        uint32_t length;
        int bits, channels, rate;
    } cases[] = {
        {"12 bits", 0, n, 12, 1, 44100},
        {"24 bits", 0, n, 24, 1, 44100},
        {"3 channels", 0, n, 16, 3, 44100},
        {"no channel", 0, n, 16, 0, 44100},
        {"rate 0", 0, n, 16, 1, 0},
        {"rate too high", 0, n, 16, 1, 1000001},
        {"index 8192", 8192, n, 16, 1, 44100},
        {"index -2", -2, n, 16, 1, 44100},
        {"half a frame", 0, 1, 16, 1, 44100},
        {"half a stereo frame", 0, 3, 16, 2, 44100},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FSOUND_Sample_LoadPCM(c.index, b.data(), c.length, c.bits, c.channels, c.rate), nullptr) << c.what;
    EXPECT_EQ(FSOUND_Sample_LoadPCM(0, nullptr, n, 16, 1, 44100), nullptr);

    // A partial last frame is dropped.
    FSOUND_SAMPLE* s = FSOUND_Sample_LoadPCM(8191, b.data(), 7, 16, 1, 22050);
    // 8191 is the highest index accepted, next to the refused 8192 above.
    ASSERT_NE(s, nullptr);
    uint32_t frames = 0;
    int rate = 0, channels = 0;
    ASSERT_TRUE(FSOUND_Sample_GetFormat(s, &frames, &rate, &channels));
    // 7 bytes at 2 per frame make 3 frames, and the odd byte is ignored.
    EXPECT_EQ(frames, 3u);
    EXPECT_EQ(rate, 22050);
    EXPECT_EQ(channels, 1);
    EXPECT_EQ(FSOUND_Sample_GetIndex(s), 8191);

    // The same arguments would load while the layer is open, so the null comes from the closed
    // state alone.
    FSOUND_Close();
    EXPECT_EQ(FSOUND_Sample_LoadPCM(0, b.data(), n, 16, 1, 44100), nullptr) << "not initialised";
}

TEST_F(SoundLayer, ConstantSoundMixesAtItsLevelThenEnds) {
    FSOUND_SAMPLE* s = Mono16(0, Constant(8000, 100));
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(FSOUND_PlaySound(5, s), 5);
    EXPECT_TRUE(FSOUND_IsPlaying(5));
    // A channel plays at full volume, 255, with the pan in the middle, 128. Both sides then carry
    // the sample's value unchanged, so 8000 stays 8000.
    EXPECT_EQ(FSOUND_GetVolume(5), 255);
    EXPECT_EQ(FSOUND_GetPan(5), 128);
    // Asks for 50 frames more than the sample has. The rest must be silence, and running past the
    // end within this one call must also release the channel.
    std::vector<int16_t> out = Pull(150);
    for (int f = 0; f < 100; ++f) {
        ASSERT_EQ(out[2 * f], 8000) << "frame " << f;
        ASSERT_EQ(out[2 * f + 1], 8000) << "frame " << f;
    }
    for (int f = 100; f < 150; ++f) ASSERT_EQ(out[2 * f], 0) << "frame " << f;
    EXPECT_FALSE(FSOUND_IsPlaying(5));
}

// The value -10200 is 40 * 255, so scaling by volume / 255 gives whole numbers: volume 51 leaves
// -2040. Pan weakens the side it moves away from and leaves the other at full level. At pan 64 the
// right side gets -5080, which is -10200 * 127 / 255.
TEST_F(SoundLayer, VolumeAndPanScaleEachSide) {
    FSOUND_SAMPLE* s = Mono16(FSOUND_FREE, Constant(-10200, 4000));
    ASSERT_NE(s, nullptr);
    struct Case {
        int volume, pan, left, right;
    } cases[] = {
        {255, 128, -10200, -10200}, {0, 128, 0, 0},           {51, 128, -2040, -2040}, {255, 0, -10200, 0},
        {255, 255, 0, -10200},      {255, 64, -10200, -5080}, {300, -20, -10200, 0},  // clamped to 255 and 0
    };
    // One play serves all seven rows: they use 70 of its 4000 frames, so the sample can't end
    // midway. New settings take effect from the next Pull.
    ASSERT_EQ(FSOUND_PlaySound(0, s), 0);
    for (const Case& c : cases) {
        // Values out of range still return true, because they are clamped; only a bad channel
        // number makes the setters fail.
        ASSERT_TRUE(FSOUND_SetVolume(0, c.volume));
        ASSERT_TRUE(FSOUND_SetPan(0, c.pan));
        std::vector<int16_t> out = Pull(10);
        EXPECT_EQ(out[0], c.left) << "volume " << c.volume << " pan " << c.pan;
        EXPECT_EQ(out[1], c.right) << "volume " << c.volume << " pan " << c.pan;
    }
    // A new play starts at full volume and keeps the channel's pan.
    ASSERT_TRUE(FSOUND_SetVolume(0, 10));
    ASSERT_TRUE(FSOUND_SetPan(0, 0));
    // Playing on a busy channel restarts it. The volume of 10 set before must not survive, while
    // the pan of 0 must.
    ASSERT_EQ(FSOUND_PlaySound(0, s), 0);
    EXPECT_EQ(FSOUND_GetVolume(0), 255);
    EXPECT_EQ(FSOUND_GetPan(0), 0);
    for (int bad : {-1, 32, 1000}) {
        EXPECT_FALSE(FSOUND_SetVolume(bad, 100));
        EXPECT_FALSE(FSOUND_SetPan(bad, 100));
        EXPECT_EQ(FSOUND_GetVolume(bad), -1);
    }
}

TEST_F(SoundLayer, EightBitAndStereoSamples) {
    // 8-bit samples are unsigned around 128.
    const uint8_t eight[] = {192, 192, 64, 64, 128, 128};
    FSOUND_SAMPLE* a = FSOUND_Sample_LoadPCM(1, eight, sizeof eight, 8, 1, 44100);
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(FSOUND_PlaySound(0, a), 0);
    // A byte b becomes (b - 128) * 256: 192 gives 16384, 64 gives -16384 and 128 gives 0. The
    // indices read are frame 0 left, frame 2 right and frame 4 left. All six frames are pulled, so
    // channel 0 is finished and adds nothing to the stereo part below.
    std::vector<int16_t> out = Pull(6);
    EXPECT_EQ(out[0], 16384);
    EXPECT_EQ(out[5], -16384);
    EXPECT_EQ(out[8], 0);

    // Stereo frames keep their sides; pan still weighs them.
    std::vector<uint8_t> st = Pcm16({1000, -2000, 1000, -2000, 1000, -2000});
    FSOUND_SAMPLE* b = FSOUND_Sample_LoadPCM(2, st.data(), static_cast<uint32_t>(st.size()), 16, 2, 44100);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(FSOUND_PlaySound(1, b), 1);
    out = Pull(3);
    EXPECT_EQ(out[0], 1000);
    EXPECT_EQ(out[1], -2000);
    ASSERT_EQ(FSOUND_PlaySound(1, b), 1);
    // Set after PlaySound and before any mixing, so it holds from the first frame. Full right
    // silences the left side and does not move its sound over to the right.
    ASSERT_TRUE(FSOUND_SetPan(1, 255));
    out = Pull(3);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], -2000);
}

TEST_F(SoundLayer, ResamplesLinearlyFromAnyRate) {
    // Half the mixing rate: every second value lies halfway, the last holds.
    FSOUND_SAMPLE* half = Mono16(0, {0, 1000, 2000, 3000}, 22050);
    ASSERT_NE(half, nullptr);
    ASSERT_EQ(FSOUND_PlaySound(0, half), 0);
    // The source advances half a value per output frame, so frame 1 is 500, halfway between 0 and
    // 1000. Four values fill eight frames; frame 7 has no next value to blend with and repeats
    // 3000.
    std::vector<int16_t> out = Pull(10);
    const int expected[] = {0, 500, 1000, 1500, 2000, 2500, 3000, 3000, 0, 0};
    for (int f = 0; f < 10; ++f) EXPECT_EQ(out[2 * f], expected[f]) << "frame " << f;

    // A ratio far from a power of two: a ramp stays a ramp at the right slope
    // and the sound lasts its own time.
    std::vector<int> ramp;
    // The highest value is 29990, which still fits in 16 bits.
    for (int i = 0; i < 3000; ++i) ramp.push_back(i * 10);
    FSOUND_SAMPLE* odd = Mono16(1, ramp, 30000);
    ASSERT_NE(odd, nullptr);
    ASSERT_EQ(FSOUND_PlaySound(1, odd), 1);
    out = Pull(5000);
    int lastAudible = -1;
    for (int f = 0; f < 5000; ++f) {
        if (out[2 * f] != 0) lastAudible = f;
        // The ramp ends at frame 4410, since 3000 * 44100 / 30000 = 4410. Stopping at 4400 keeps
        // the check clear of the end, where the last value is held and the line breaks.
        if (f < 4400) {
            // The source position is f * 30000 / 44100 and each source value adds 10: frame 441 is
            // at position 300 and should read 3000. The tolerance of 1 allows for rounding.
            const double want = 10.0 * f * 30000.0 / 44100.0;
            ASSERT_NEAR(out[2 * f], want, 1.0) << "frame " << f;
        }
    }
    // The length is checked as well as the slope. The first frame is 0 by value, so the last
    // audible frame is tracked and not the first silent one.
    EXPECT_NEAR(lastAudible, 3000 * 44100 / 30000, 2);

    // Twice the mixing rate: every second value is passed over.
    FSOUND_SAMPLE* dbl = Mono16(2, {100, 200, 300, 400, 500, 600}, 88200);
    ASSERT_NE(dbl, nullptr);
    ASSERT_EQ(FSOUND_PlaySound(2, dbl), 2);
    // The source advances two values per frame, so six values give three frames and frame 3 is
    // silent.
    out = Pull(4);
    EXPECT_EQ(out[0], 100);
    EXPECT_EQ(out[2], 300);
    EXPECT_EQ(out[4], 500);
    EXPECT_EQ(out[6], 0);
}

// The sum is limited after adding, not wrapped: 20000 + 20000 gives 32767, and -30000 twice gives
// -32768.
TEST_F(SoundLayer, ChannelsAddUpAndSaturate) {
    FSOUND_SAMPLE* a = Mono16(0, Constant(20000, 50));
    FSOUND_SAMPLE* b = Mono16(1, Constant(-30000, 50));
    ASSERT_EQ(FSOUND_PlaySound(0, a), 0);
    ASSERT_EQ(FSOUND_PlaySound(1, a), 1);
    std::vector<int16_t> out = Pull(2);
    EXPECT_EQ(out[0], 32767);
    // Each new play replaces what the channel still had, as only 2 of 50 frames were used;
    // otherwise the sums would mix both samples.
    ASSERT_EQ(FSOUND_PlaySound(0, b), 0);
    ASSERT_EQ(FSOUND_PlaySound(1, b), 1);
    out = Pull(2);
    EXPECT_EQ(out[0], -32768);
    ASSERT_EQ(FSOUND_PlaySound(0, a), 0);
    // Channel 1 still plays -30000 and has to go, or the sum would be -40000 and saturate. What
    // remains is 20000 - 30000 = -10000, with no limit reached.
    ASSERT_TRUE(FSOUND_StopSound(1));
    ASSERT_EQ(FSOUND_PlaySound(2, b), 2);
    out = Pull(2);
    EXPECT_EQ(out[0], -10000);
}

TEST_F(SoundLayer, FreeChannelChoiceAndRefusedChannels) {
    FSOUND_SAMPLE* s = Mono16(0, Constant(1, 1000));
    ASSERT_NE(s, nullptr);
    // Nothing is pulled in this test, so no sound ends and every channel taken stays busy.
    // FSOUND_FREE hands out the lowest free channel, so the results count up from 0 to 31.
    for (int i = 0; i < 32; ++i) ASSERT_EQ(FSOUND_PlaySound(FSOUND_FREE, s), i);
    EXPECT_EQ(FSOUND_PlaySound(FSOUND_FREE, s), -1) << "every channel busy";
    ASSERT_TRUE(FSOUND_StopSound(17));
    EXPECT_EQ(FSOUND_PlaySound(FSOUND_FREE, s), 17);
    // A bad channel number gives -1, the same answer as when all channels are busy.
    for (int bad : {32, 33, -2, 1 << 20}) EXPECT_EQ(FSOUND_PlaySound(bad, s), -1) << bad;
    EXPECT_EQ(FSOUND_PlaySound(0, nullptr), -1);
    EXPECT_FALSE(FSOUND_StopSound(32));
    EXPECT_FALSE(FSOUND_IsPlaying(-1));

    // Channels beyond those opened do not exist.
    FSOUND_Close();
    ASSERT_TRUE(FSOUND_Init(44100, 4, 0));
    // Close freed the earlier sample, so it must be loaded again before it can be played. With 4
    // channels open, 3 is the last valid number.
    s = Mono16(0, Constant(1, 1000));
    EXPECT_EQ(FSOUND_PlaySound(4, s), -1);
    EXPECT_EQ(FSOUND_PlaySound(3, s), 3);
}

TEST_F(SoundLayer, DeadHandlesAreRefused) {
    FSOUND_SAMPLE* first = Mono16(10, Constant(500, 1000));
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(FSOUND_PlaySound(0, first), 0);
    // Loading into the same index frees the old sample and stops its play.
    FSOUND_SAMPLE* second = Mono16(10, Constant(700, 1000));
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(FSOUND_IsPlaying(0));
    EXPECT_EQ(Pull(1)[0], 0);
    ASSERT_EQ(FSOUND_PlaySound(1, second), 1);
    EXPECT_EQ(Pull(1)[0], 700);
    // The handle names the index, so the first one now plays the new sound.
    ASSERT_EQ(FSOUND_PlaySound(1, first), 1);
    EXPECT_EQ(Pull(1)[0], 700);

    // Addresses that are no handle at all are refused without being read.
    int notASample = 0;
    EXPECT_EQ(FSOUND_PlaySound(0, reinterpret_cast<FSOUND_SAMPLE*>(&notASample)), -1);
    // One byte off a live handle: matching must be on the exact address, not on falling within the
    // samples' memory.
    EXPECT_EQ(FSOUND_PlaySound(0, reinterpret_cast<FSOUND_SAMPLE*>(reinterpret_cast<char*>(second) + 1)), -1);
    EXPECT_EQ(FSOUND_Sample_GetIndex(reinterpret_cast<FSOUND_SAMPLE*>(&notASample)), -1);

    // FSOUND_FREE takes the first index not in use.
    FSOUND_SAMPLE* free0 = Mono16(FSOUND_FREE, Constant(1, 4));
    // Index 10 is the one in use so far, so the search starts filling from 0 and then takes 1.
    EXPECT_EQ(FSOUND_Sample_GetIndex(free0), 0);
    FSOUND_SAMPLE* free1 = Mono16(FSOUND_FREE, Constant(1, 4));
    EXPECT_EQ(FSOUND_Sample_GetIndex(free1), 1);

    // Freeing also stops channel 1, which was playing the sample. The handle is dead after that,
    // so a second free returns false instead of freeing twice.
    EXPECT_TRUE(FSOUND_Sample_Free(second));
    EXPECT_FALSE(FSOUND_IsPlaying(1));
    EXPECT_FALSE(FSOUND_Sample_Free(second));
    EXPECT_FALSE(FSOUND_Sample_Free(nullptr));

    ASSERT_EQ(FSOUND_PlaySound(2, free0), 2);
    FSOUND_Close();
    EXPECT_FALSE(FSOUND_IsPlaying(2));
    EXPECT_EQ(FSOUND_PlaySound(2, free0), -1);
    // Mixing on a closed layer must still overwrite the buffer with zeros; Pull's 12345 filling
    // would show if it did not. The direct call then checks the return value, 0.
    std::vector<int16_t> out = Pull(4);
    EXPECT_EQ(FSOUND_Mix(out.data(), 4), 0);
    for (int16_t v : out) EXPECT_EQ(v, 0);
    // Opened again so the refusals below come from the dead handle and not from the closed layer.
    ASSERT_TRUE(FSOUND_Init(44100, 32, 0));
    EXPECT_EQ(FSOUND_Sample_GetIndex(free1), -1) << "close frees every sample";
    EXPECT_FALSE(FSOUND_Sample_GetFormat(free1, nullptr, nullptr, nullptr));
}

// What RecordingDecoder hands back. The decoder is a plain function with no object to hold state,
// so its result and its record are kept at file level and must be set before each use.
FSOUND_SAMPLE* g_decoderSample = nullptr;
// Holds the arguments of the last decoder call, and in calls the number of calls since the record
// was last reset.
struct DecoderCall {
    int index = 0;
    std::string name;
    unsigned mode = 0;
    int offset = 0, length = 0;
    int calls = 0;
};
DecoderCall g_call;

FSOUND_SAMPLE* RecordingDecoder(int index, const char* name, unsigned mode, int offset, int length) {
    g_call.index = index;
    // Copies the text, so the checks do not depend on how long the caller's pointer lives. The
    // name must not be null here.
    g_call.name = name;
    g_call.mode = mode;
    g_call.offset = offset;
    g_call.length = length;
    ++g_call.calls;
    return g_decoderSample;
}

TEST_F(SoundLayer, LoadGoesThroughTheInstalledDecoder) {
    // With no decoder installed, a load from a file name has nothing to turn it into a sample and
    // returns null.
    FSOUND_SetSampleDecoder(nullptr);
    EXPECT_EQ(FSOUND_Sample_Load(3, "a.wav", 0, 0, 0), nullptr);

    // Built from PCM bytes, a path that does not involve the decoder, so the call count starts at
    // zero after the reset below.
    g_decoderSample = Mono16(3, Constant(1, 4));
    g_call = DecoderCall();
    FSOUND_SetSampleDecoder(RecordingDecoder);
    // The offset and length are odd values, chosen apart from each other and from the index, so
    // swapped arguments would be noticed. The decoder's own return value must come back unchanged.
    EXPECT_EQ(FSOUND_Sample_Load(3, "sounds/a.wav", FSOUND_LOADMEMORY, 4, 99), g_decoderSample);
    EXPECT_EQ(g_call.calls, 1);
    EXPECT_EQ(g_call.index, 3);
    EXPECT_EQ(g_call.name, "sounds/a.wav");
    EXPECT_EQ(g_call.mode, FSOUND_LOADMEMORY);
    EXPECT_EQ(g_call.offset, 4);
    EXPECT_EQ(g_call.length, 99);

    EXPECT_EQ(FSOUND_Sample_Load(3, nullptr, 0, 0, 0), nullptr);
    FSOUND_Close();
    EXPECT_EQ(FSOUND_Sample_Load(3, "sounds/a.wav", 0, 0, 0), nullptr) << "not initialised";
    // Still 1 after the null name and the closed layer: both loads were refused before the decoder
    // was reached.
    EXPECT_EQ(g_call.calls, 1);
    // The fixture's TearDown does not reset the decoder, so the test removes it here.
    FSOUND_SetSampleDecoder(nullptr);
}

// Runs outside the SoundLayer fixture because it needs the SDL output, where the device asks for
// frames and the test never calls the mixer.
TEST(SoundDevice, ProbeAndPlayOnTheDummyDriver) {
    // Declared first, so the driver variable is put back however the test ends.
    EnvGuard guard("SDL_AUDIODRIVER");
    FSOUND_Close();
    ASSERT_TRUE(FSOUND_SetOutput(FSOUND_OUTPUT_SDL));

    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_FALSE(FSOUND_ProbeDevice());
    // A failed Init must leave the layer closed, so that the next Init with a working driver
    // really starts and does not return early.
    EXPECT_FALSE(FSOUND_Init(44100, 32, 0));
    EXPECT_FALSE(FSOUND_IsInitialised());

    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_TRUE(FSOUND_ProbeDevice());
    EXPECT_TRUE(FSOUND_ProbeDevice()) << "the probe closes what it opened";
    ASSERT_TRUE(FSOUND_Init(44100, 32, 0));
    // Just a positive rate is expected, since the device may settle on a rate other than the one
    // asked for.
    EXPECT_GT(FSOUND_GetMixRate(), 0);
    EXPECT_TRUE(FSOUND_ProbeDevice()) << "the layer holds the device";

    // The device thread mixes: a sound of 50 ms ends on its own.
    std::vector<uint8_t> b = Pcm16(Constant(3000, 2205));
    FSOUND_SAMPLE* s = FSOUND_Sample_LoadPCM(0, b.data(), static_cast<uint32_t>(b.size()), 16, 1, 44100);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(FSOUND_PlaySound(0, s), 0);
    // 2205 frames at 44100 Hz last 50 ms. The loop polls up to 300 times 10 ms, about three
    // seconds, to allow for a slow machine, and leaves as soon as the sound has ended.
    for (int i = 0; i < 300 && FSOUND_IsPlaying(0); ++i) PlatformSleepMs(10);
    EXPECT_FALSE(FSOUND_IsPlaying(0));

    FSOUND_Close();
    EXPECT_FALSE(FSOUND_IsInitialised());
    EXPECT_TRUE(FSOUND_ProbeDevice()) << "closing gave the device back";
    // A second full open and close shows that the first close left nothing behind that blocks the
    // device.
    ASSERT_TRUE(FSOUND_Init(44100, 32, 0));
    FSOUND_Close();
}

}  // namespace
