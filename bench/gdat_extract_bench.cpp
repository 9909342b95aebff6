// Extraction of a generated archive the size of the DM2 one: about 4,600
// elements (pictures of 24 to 96 pixels a side, sounds, texts and raw data
// in 24 categories) read, decoded and written out as folders of BMP, WAV,
// text and raw files with their reports, as "-m dm2x" does. The log lines
// are formatted but go to /dev/null.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/dm2_extractor.h"
#include "core/gimage.h"
#include "core/wave_sound.h"
#include "gdat/gdat_builder.h"
#include "gdat/text_items.h"

namespace {

constexpr int kElements = 4600;

std::string TempFolder() {
    char name[] = "/tmp/qdl_extract_bench_XXXXXX";
    const char* made = mkdtemp(name);
    return made ? made : "/tmp";
}

// The archive file, built once.
const std::string& ArchivePath() {
    static const std::string path = [] {
        const std::string file = TempFolder() + "/archive.dat";
        const int quiet = dup(1);
        const int null = open("/dev/null", O_WRONLY);
        fflush(stdout);
        dup2(null, 1);
        GDAT archive;
        archive.Init(kElements + 16);
        std::vector<unsigned char> samples(4000);
        for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<unsigned char>(128 + (i * 7 % 64) - 32);
        WaveSound sound;
        sound.SetSamples(samples.data(), static_cast<uint32_t>(samples.size()), 11025, 8, 1);
        for (int i = 3; i < kElements; ++i) {
            const int category = i % 24, index = (i / 24) % 200, e2 = (i / 4800) & 15;
            switch (i % 10) {
                case 0:
                case 1:
                case 2:
                case 3: {
                    const uint32_t side = 24 + static_cast<uint32_t>(i * 13 % 73);
                    GImage image;
                    image.Create(side, side * 3 / 4);
                    for (uint32_t y = 0; y < image.height; ++y)
                        for (uint32_t x = 0; x < image.width; ++x)
                            image.SetPixel(x, y, PackColor((x * 8) & 255, (y * 8) & 255, (i * 5) & 255, 0));
                    archive.AddImage(&image, category, index, 0, e2, i % 7, true);
                    break;
                }
                case 4:
                    archive.AddSound(&sound, category, index, 0, e2, i % 7);
                    break;
                case 5:
                case 6:
                case 7: {
                    TXT3 text;
                    char words[64];
                    snprintf(words, sizeof words, "CREATURE NUMBER %d OF THE BENCH", i);
                    text.SetText(words);
                    text.Encode();
                    archive.AddDataNeutral(text.data, static_cast<int>(text.size), category, index, 5, 0, 16 * e2,
                                           i % 7);
                    break;
                }
                default: {
                    std::vector<unsigned char> raw(300 + static_cast<size_t>(i % 900), static_cast<unsigned char>(i));
                    archive.AddDataNeutral(raw.data(), static_cast<int>(raw.size()), category, index, 8, 0, e2, i % 7);
                    break;
                }
            }
        }
        archive.Finalize();
        archive.Save(file.c_str());
        fflush(stdout);
        dup2(quiet, 1);
        close(quiet);
        close(null);
        return file;
    }();
    return path;
}

// The extraction of the archive into the folder, its log lines sent to
// /dev/null so that the terminal's speed does not count.
bool ExtractQuietly(const std::string& archive, const std::string& out) {
    const int saved = dup(1);
    const int null = open("/dev/null", O_WRONLY);
    fflush(stdout);
    dup2(null, 1);
    const bool ok = DM2Extractor_Extract(nullptr, archive.c_str(), out.c_str());
    fflush(stdout);
    dup2(saved, 1);
    close(saved);
    close(null);
    return ok;
}

// Time this thread has run and has waited to run, in seconds, from the
// scheduler's figures; 0 when they cannot be read.
double RunAndQueueSeconds() {
    FILE* f = std::fopen("/proc/thread-self/schedstat", "r");
    if (!f) return 0.0;
    unsigned long long run = 0, queued = 0;
    const bool read = std::fscanf(f, "%llu %llu", &run, &queued) == 2;
    std::fclose(f);
    return read ? double(run + queued) / 1e9 : 0.0;
}

// Besides the wall time, "slept_s" reports how long the calling thread of
// each extraction was neither running nor waiting for a processor: the
// folder steps pause 250 ms after making each of the two output folders,
// which no copy does (the decoding runs meanwhile on another thread), and
// the thread waits while the writer threads work.
void BM_ExtractDm2SizedArchive(benchmark::State& state) {
    const std::string& archive = ArchivePath();
    int run = 0;
    double slept = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const double busyBefore = RunAndQueueSeconds();
        const std::string out = TempFolder() + "/x" + std::to_string(run++);
        const bool ok = ExtractQuietly(archive, out);
        const double busy = RunAndQueueSeconds() - busyBefore;
        slept += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() - busy;
        if (!ok) state.SkipWithError("the extraction failed");
        state.PauseTiming();
        const std::string remove = "rm -rf '" + out.substr(0, out.rfind('/')) + "'";
        if (std::system(remove.c_str()) != 0) state.SkipWithError("the output could not be removed");
        state.ResumeTiming();
    }
    state.counters["slept_s"] = benchmark::Counter(slept, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ExtractDm2SizedArchive)->Unit(benchmark::kSecond)->Iterations(3);

// The baseline of the extraction: "cp -r" of the tree it writes.
void BM_CopyExtractedTree(benchmark::State& state) {
    const std::string& archive = ArchivePath();
    const std::string out = TempFolder() + "/tree";
    const bool ok = ExtractQuietly(archive, out);
    if (!ok) state.SkipWithError("the extraction failed");
    const std::string parent = out.substr(0, out.rfind('/'));
    int run = 0;
    for (auto _ : state) {
        const std::string copy = parent + "/copy" + std::to_string(run++);
        if (std::system(("cp -r '" + out + "' '" + copy + "'").c_str()) != 0) state.SkipWithError("cp failed");
        state.PauseTiming();
        if (std::system(("rm -rf '" + copy + "'").c_str()) != 0) state.SkipWithError("the copy could not be removed");
        state.ResumeTiming();
    }
    if (std::system(("rm -rf '" + parent + "'").c_str()) != 0) state.SkipWithError("the tree could not be removed");
}
BENCHMARK(BM_CopyExtractedTree)->Unit(benchmark::kSecond)->Iterations(3);

}  // namespace
