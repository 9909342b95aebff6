// A creature folder for "fastbuild gdat2": solid-colour view pictures, a
// sound, a name and the creature's animation tables as raw files, with the
// build script that puts them into creature 0 of an archive. The tables
// are written byte by byte from their layouts:
//   FB (8, 251): 4 bytes per sequence: u16 code, u16 start frame (LE)
//   FD (7, 253): 8 bytes per frame: four view pictures, byte 5 scale group
//   FC (7, 252): 4 bytes per frame: sound (127 none), 15 = last, flags, spare
//   FE (7, 254): 4 bytes per scale group
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace creaturefixture {

using Bytes = std::vector<unsigned char>;

inline void Put16(Bytes* b, unsigned v) {
    b->push_back(static_cast<unsigned char>(v));
    b->push_back(static_cast<unsigned char>(v >> 8));
}
inline void Put32(Bytes* b, unsigned v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// A 24-bit BMP of w x h with the colour (0xRRGGBB) of each pixel.
inline Bytes Bmp24(unsigned w, unsigned h, const std::function<unsigned(unsigned x, unsigned y)>& colourAt) {
    const unsigned row = (w * 3 + 3) / 4 * 4;
    Bytes b{'B', 'M'};
    Put32(&b, 54 + row * h);
    Put32(&b, 0);
    Put32(&b, 54);
    Put32(&b, 40);
    Put32(&b, w);
    Put32(&b, h);
    Put16(&b, 1);
    Put16(&b, 24);
    for (int i = 0; i < 6; ++i) Put32(&b, i == 1 ? row * h : 0);
    for (unsigned y = 0; y < h; ++y) {
        for (unsigned x = 0; x < w; ++x) {
            const unsigned colour = colourAt(x, y);
            b.push_back(static_cast<unsigned char>(colour));
            b.push_back(static_cast<unsigned char>(colour >> 8));
            b.push_back(static_cast<unsigned char>(colour >> 16));
        }
        b.resize(b.size() + (row - w * 3), 0);
    }
    return b;
}

inline Bytes SolidBmp(unsigned w, unsigned h, unsigned colour) {
    return Bmp24(w, h, [colour](unsigned, unsigned) { return colour; });
}

// An 8-bit mono WAV at 11,025 Hz of the samples sampleAt(i), i < samples.
inline Bytes Wav8(unsigned samples, const std::function<unsigned char(unsigned i)>& sampleAt) {
    Bytes b{'R', 'I', 'F', 'F'};
    Put32(&b, 36 + samples);
    for (char c : std::string("WAVEfmt ")) b.push_back(static_cast<unsigned char>(c));
    Put32(&b, 16);
    Put16(&b, 1);
    Put16(&b, 1);
    Put32(&b, 11025);
    Put32(&b, 11025);
    Put16(&b, 1);
    Put16(&b, 8);
    for (char c : std::string("data")) b.push_back(static_cast<unsigned char>(c));
    Put32(&b, samples);
    for (unsigned i = 0; i < samples; ++i) b.push_back(sampleAt(i));
    return b;
}

// A loud square tone.
inline Bytes ToneWav(unsigned samples) {
    return Wav8(samples, [](unsigned i) -> unsigned char { return (i / 10) % 2 ? 230 : 26; });
}

struct Sequence {
    unsigned code;
    unsigned start;
};
struct Frame {
    unsigned char views[4];
    unsigned char scaleGroup;
    unsigned char sound;  // 127: none
    bool last;
    unsigned char flags;
};

inline Bytes SequenceTable(const std::vector<Sequence>& sequences) {
    Bytes b;
    for (const Sequence& s : sequences) {
        Put16(&b, s.code);
        Put16(&b, s.start);
    }
    return b;
}
inline Bytes FrameTable(const std::vector<Frame>& frames) {
    Bytes b;
    for (const Frame& f : frames) {
        b.insert(b.end(), f.views, f.views + 4);
        b.insert(b.end(), {0x11, f.scaleGroup, 0x22, 0x33});
    }
    return b;
}
inline Bytes FrameInfoTable(const std::vector<Frame>& frames) {
    Bytes b;
    for (const Frame& f : frames)
        b.insert(b.end(), {f.sound, static_cast<unsigned char>(f.last ? 15 : 0), f.flags, 0x05});
    return b;
}

// The view pictures: number -> colour. 48 x 40 each.
struct Picture {
    unsigned number;
    unsigned colour;
};
const Picture kPictures[] = {{1, 0xFF0000}, {2, 0x00FF00}, {3, 0x0000FF}, {4, 0xFFFF00}};

// Creature 0: sequence "Stand" (code 0) over frames 0-1, "Attack 1"
// (code 8) over frames 2-3. Frame 0 shows red, green, blue, green; frame
// 1 puts yellow in the front view (view 2) and plays sound 0.
inline std::vector<Sequence> DefaultSequences() { return {{0, 0}, {8, 2}}; }
inline std::vector<Frame> DefaultFrames() {
    return {{{1, 2, 3, 2}, 0, 127, false, 0x00},
            {{1, 2, 4, 2}, 0, 0, true, 0x40},
            {{4, 2, 1, 2}, 0, 127, false, 0x81},
            {{3, 2, 1, 2}, 0, 127, true, 0x00}};
}

struct Options {
    std::string name = "BIG_BAT";  // underscores become spaces
    Bytes sequences = SequenceTable(DefaultSequences());
    Bytes frames = FrameTable(DefaultFrames());
    Bytes frameInfo = FrameInfoTable(DefaultFrames());
    Bytes scales = {64, 32, 64, 0};
};

// Writes folder/<files> and folder/build.script; the script builds
// creature 0 from them.
inline void WriteCreatureFolder(const qdltest::TempDir& dir, const std::string& folder, const Options& o = Options()) {
    std::string script;
    for (const Picture& p : kPictures) {
        const std::string name = "p" + std::to_string(p.number);
        dir.Write(folder + "/" + name + ".bmp", SolidBmp(48, 40, p.colour));
        script += "add entry category 15 index 0 type image internal " + std::to_string(p.number) + " 8 0 value " +
                  name + "\n";
    }
    dir.Write(folder + "/cry.wav", ToneWav(3000));
    script += "add entry category 15 index 0 type sound internal 0 0 0 value cry\n";
    script += "add entry category 15 index 0 type text internal 0 240 0 value " + o.name + "\n";
    const struct {
        const char* file;
        const char* type;
        int e1;
        const Bytes& bytes;
    } tables[] = {{"fb", "raw8", 251, o.sequences},
                  {"fd", "raw7", 253, o.frames},
                  {"fc", "raw7", 252, o.frameInfo},
                  {"fe", "raw7", 254, o.scales}};
    for (const auto& t : tables) {
        if (t.bytes.empty()) continue;
        dir.Write(folder + "/" + t.file + ".bin", t.bytes);
        script += std::string("add entry category 15 index 0 type ") + t.type + " internal " + std::to_string(t.e1) +
                  " 0 0 value " + t.file + "\n";
    }
    dir.Write(folder + "/build.script", script);
}

}  // namespace creaturefixture
