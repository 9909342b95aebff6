// The demo graphics archive: a small GDAT2 archive built with the project's
// own builder from generated pictures, a sound, texts and values in three
// categories (creatures, weapons, messages); creature 0 also has the view
// pictures and animation tables that the creature animator plays.
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "assetgen.h"
#include "core/gimage.h"
#include "core/wave_sound.h"
#include "gdat/gdat_builder.h"
#include "gdat/text_items.h"

namespace {

// A picture of w x h: a frame and a filled disc of two colours on black.
GImage* Badge(uint32_t w, uint32_t h, uint32_t frame, uint32_t disc) {
    GImage* image = new GImage();
    if (!image->Create(w, h)) {
        delete image;
        return nullptr;
    }
    image->Fill(PackColor(0, 0, 0, 0));
    for (uint32_t y = 0; y < h; ++y) {
        for (uint32_t x = 0; x < w; ++x) {
            const bool edge = x == 0 || y == 0 || x + 1 == w || y + 1 == h;
            const double dx = (x + 0.5) - w / 2.0, dy = (y + 0.5) - h / 2.0;
            const double r = (w < h ? w : h) / 3.0;
            if (edge)
                image->SetPixel(x, y, frame);
            else if (dx * dx + dy * dy <= r * r)
                image->SetPixel(x, y, disc);
        }
    }
    return image;
}

// A squeak: a falling tone of 8-bit unsigned samples at 11,025 Hz.
WaveSound* Squeak() {
    const uint32_t n = 2205;
    std::vector<unsigned char> samples(n);
    double phase = 0.0;
    for (uint32_t i = 0; i < n; ++i) {
        const double f = 1800.0 - 1200.0 * i / n;
        phase += 2.0 * 3.14159265358979 * f / 11025.0;
        const double fade = 1.0 - static_cast<double>(i) / n;
        samples[i] = static_cast<unsigned char>(128 + std::lround(90.0 * fade * std::sin(phase)));
    }
    WaveSound* sound = new WaveSound();
    if (!sound->SetSamples(samples.data(), n, 11025, 8, 1)) {
        delete sound;
        return nullptr;
    }
    return sound;
}

bool AddText(GDAT* archive, const char* text, int category, int index, int e1, int e2) {
    TXT3 item;
    return item.SetText(text) && item.Encode() &&
           archive->AddDataNeutral(item.data, static_cast<int>(item.size), category, index, 5, e1, e2, 0);
}

bool AddPicture(GDAT* archive, GImage* image, int category, int index, int e1 = 0, int e2 = 0) {
    std::unique_ptr<GImage> owned(image);
    return owned && archive->AddImage(owned.get(), category, index, e1, e2, 0, true);
}

bool AddTable(GDAT* archive, const std::vector<uint8_t>& bytes, int index, int type, int e1) {
    return archive->AddDataNeutral(bytes.data(), static_cast<int>(bytes.size()), 15, index, type, e1, 0, 0);
}

// The rat's animation for the creature animator ("-m anm2"): view pictures
// 1 to 4 (keyed e2 = 8), two sequences, "Stand" (code 0) over frames 0-1
// and "Attack 1" (code 8) over frames 2-3, its frames (four view pictures
// each) and their info (sound 0 on frames 1 and 2; 15 ends a sequence).
bool AddRatAnimation(GDAT* archive) {
    const uint32_t brown = PackColor(153, 112, 0, 0), white = PackColor(255, 255, 255, 0);
    bool ok = AddPicture(archive, Badge(48, 40, white, brown), 15, 0, 1, 8);                     // back
    ok = AddPicture(archive, Badge(40, 40, brown, white), 15, 0, 2, 8) && ok;                    // side
    ok = AddPicture(archive, Badge(48, 40, PackColor(255, 0, 0, 0), brown), 15, 0, 3, 8) && ok;  // front
    ok = AddPicture(archive, Badge(56, 48, PackColor(255, 255, 0, 0), PackColor(255, 0, 0, 0)), 15, 0, 4, 8) && ok;
    const std::vector<uint8_t> sequences = {0, 0, 0, 0, 8, 0, 2, 0};
    const std::vector<uint8_t> frames = {1, 2, 3, 2, 0, 0, 0, 0, 1, 2, 4, 2, 0, 0, 0, 0,
                                         4, 2, 4, 2, 0, 0, 0, 0, 1, 2, 3, 2, 0, 0, 0, 0};
    const std::vector<uint8_t> info = {127, 0, 0, 0, 0, 15, 0, 0, 0, 0, 0x40, 0, 127, 15, 0x80, 0};
    const std::vector<uint8_t> scales = {64, 64, 64, 64};
    ok = AddTable(archive, sequences, 0, 8, 251) && ok;
    ok = AddTable(archive, frames, 0, 7, 253) && ok;
    ok = AddTable(archive, info, 0, 7, 252) && ok;
    ok = AddTable(archive, scales, 0, 7, 254) && ok;
    return ok;
}

}  // namespace

bool GenerateDemoArchive(const char* runtimeDir) {
    GDAT archive;
    archive.Init(4096);
    bool ok = true;
    // Creature 0, the rat: picture, squeak, name and two values.
    ok = AddPicture(&archive, Badge(32, 24, PackColor(255, 255, 255, 0), PackColor(153, 112, 0, 0)), 15, 0) && ok;
    std::unique_ptr<WaveSound> squeak(Squeak());
    ok = squeak && archive.AddSound(squeak.get(), 15, 0, 0, 0, 0) && ok;
    ok = AddText(&archive, "GIANT RAT", 15, 0, 0, 0) && ok;
    ok = archive.AddOrReplaceEntry(0x0102, 15, 0, 12, 0, 0, 0) && ok;
    ok = archive.AddOrReplaceEntry(40, 15, 0, 11, 1, 0, 0) && ok;
    // Creature 1, the bat: picture and name.
    ok = AddPicture(&archive, Badge(24, 16, PackColor(255, 0, 0, 0), PackColor(96, 96, 96, 0)), 15, 1) && ok;
    ok = AddText(&archive, "BIG BAT", 15, 1, 0, 240) && ok;
    // Weapon 2, the sword: picture, name and a value.
    ok = AddPicture(&archive, Badge(16, 16, PackColor(255, 255, 0, 0), PackColor(0, 0, 255, 0)), 16, 2) && ok;
    ok = AddText(&archive, "IRON SWORD", 16, 2, 24, 0) && ok;
    ok = archive.AddOrReplaceEntry(7, 16, 2, 12, 0, 0, 0) && ok;
    // A message.
    ok = AddText(&archive, "WELCOME TO THE DEMO ARCHIVE", 3, 0, 0, 0) && ok;
    // The rat's animation, added last so the elements above keep their
    // numbers.
    ok = AddRatAnimation(&archive) && ok;
    const std::string path = std::string(runtimeDir) + "/gamedata/dm2sk/pc/graphics.dat";
    ok = archive.Finalize() && archive.Save(path.c_str()) && ok;
    if (!ok) std::fprintf(stderr, "qdl_assetgen: the demo archive %s was not written\n", path.c_str());
    return ok;
}
