// LCW decoding of a 320 x 200 picture (64,000 bytes): a body that mixes
// every command kind row by row, a literal-only body as the packer writes
// it, and the whole CPS unpack with its block. Bytes per second count the
// picture's bytes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "formats/game_data_file.h"
#include "formats/lcw_codec.h"
#include "gdat/gdat_item.h"

namespace {

constexpr uint32_t kWidth = 320;
constexpr uint32_t kPicture = kWidth * 200;

std::vector<uint8_t> Noise(uint32_t n) {
    std::vector<uint8_t> b(n);
    uint32_t x = 12345;
    for (uint8_t& v : b) {
        x = x * 1103515245u + 12345u;
        v = static_cast<uint8_t>(x >> 16);
    }
    return b;
}

void Word(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

// Four kinds of rows in turn: noise in literal runs, the row above by a long
// copy, four filled bands, and short absolute and relative copies.
std::vector<uint8_t> MixedBody() {
    std::vector<uint8_t> body;
    const std::vector<uint8_t> noise = Noise(kPicture);
    for (uint32_t y = 0; y < 200; ++y) {
        const uint32_t row = y * kWidth;
        switch (y % 4) {
            case 0:
                for (uint32_t x = 0; x < kWidth;) {
                    const uint32_t run = x + 63 <= kWidth ? 63 : kWidth - x;
                    body.push_back(static_cast<uint8_t>(0x80 + run));
                    body.insert(body.end(), noise.begin() + row + x, noise.begin() + row + x + run);
                    x += run;
                }
                break;
            case 1:
                body.push_back(0xFF);
                Word(body, kWidth);
                Word(body, row - kWidth);
                break;
            case 2:
                for (uint32_t band = 0; band < 4; ++band) {
                    body.push_back(0xFE);
                    Word(body, kWidth / 4);
                    body.push_back(static_cast<uint8_t>(y + band * 40));
                }
                break;
            default:
                for (uint32_t x = 0; x < kWidth; x += 40) {
                    body.push_back(0xC0 + 27);  // 30 bytes from the noisy row
                    Word(body, row - 3 * kWidth + x);
                    const uint32_t back = kWidth - 30;  // 10 bytes from one row up
                    body.push_back(static_cast<uint8_t>(0x70 | back >> 8));
                    body.push_back(static_cast<uint8_t>(back));
                }
        }
    }
    return body;
}

std::vector<uint8_t> LiteralBody() {
    const std::vector<uint8_t> picture = Noise(kPicture);
    std::vector<uint8_t> file(LcwPackLiteralSize(kPicture));
    const uint32_t n = LcwPackLiteral(file.data(), picture.data(), kPicture, nullptr);
    return std::vector<uint8_t>(file.begin() + 10, file.begin() + n);
}

void DecodeLoop(benchmark::State& state, const std::vector<uint8_t>& body) {
    std::vector<uint8_t> out(kPicture);
    uint32_t written = 0;
    LcwDecodeBody(out.data(), kPicture, body.data(), static_cast<uint32_t>(body.size()), LcwSources::Written, &written);
    if (written != kPicture) state.SkipWithError("the body does not fill the picture");
    for (auto _ : state) {
        if (!LcwDecode(out.data(), body.data(), static_cast<uint32_t>(body.size()), kPicture)) {
            state.SkipWithError("the body did not decode");
            break;
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kPicture);
}

void BM_LcwDecodeMixedPicture(benchmark::State& state) { DecodeLoop(state, MixedBody()); }
BENCHMARK(BM_LcwDecodeMixedPicture);

void BM_LcwDecodeLiteralPicture(benchmark::State& state) { DecodeLoop(state, LiteralBody()); }
BENCHMARK(BM_LcwDecodeLiteralPicture);

// The unpack of a CPS file: a copy of the packed file, its block and the decode.
void BM_DecodeCpsMixedPicture(benchmark::State& state) {
    const std::vector<uint8_t> body = MixedBody();
    std::vector<uint8_t> file = {0, 0, 4, 0, 0, 0, 0, 0, 0, 0};
    file.insert(file.end(), body.begin(), body.end());
    const uint32_t sizeField = static_cast<uint32_t>(file.size() - 2);
    file[0] = static_cast<uint8_t>(sizeField);
    file[1] = static_cast<uint8_t>(sizeField >> 8);
    file[4] = static_cast<uint8_t>(kPicture);
    file[5] = static_cast<uint8_t>(kPicture >> 8);
    const GDATItem raw(file.data(), static_cast<uint32_t>(file.size()));
    for (auto _ : state) {
        GameDataFile f(raw);
        if (!f.DecodeCps() || f.capacity != kPicture) {
            state.SkipWithError("the file did not unpack");
            break;
        }
        benchmark::DoNotOptimize(f.data);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kPicture);
}
BENCHMARK(BM_DecodeCpsMixedPicture);

}  // namespace
