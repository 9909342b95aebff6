// The pictures, sounds and font pieces of the engine's data set under
// vrkdata/. Every row of each set's resources.csv names a folder; this file
// writes there each file the engine's graphics-set loader asks of a row of
// that kind: the stand-in pictures of engine_pictures.h (a colour per kind
// on a magenta colour key), and short tones for sounds. It also writes the fixed
// interface and particle pictures and the glyphs of the two fonts.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "assetgen.h"
#include "core/csv_table.h"
#include "core/gimage.h"
#include "core/wave_sound.h"
#include "core/zfile.h"
#include "engine_pictures.h"
#include "platform/native_path.h"

namespace {

struct Rgb {
    int r, g, b;
};

const Rgb kKey{255, 0, 255};  // the colour key the engine masks out

// Each channel is clamped before it becomes unsigned, because a negative value cast directly would
// turn into a huge number. A channel of 300 is packed as 255 and one of -5 as 0.
uint32_t Pack(Rgb c) {
    auto clamp = [](int v) { return uint32_t(v < 0 ? 0 : v > 255 ? 255 : v); };
    return PackColor(clamp(c.r), clamp(c.g), clamp(c.b), 0);
}

// Turns pictures and samples into files below one root folder. Sound and Tune compute samples and
// hand them to Wave; Picture, Save and Wave encode into a stream in memory and pass it to Store,
// the one method here that writes to disk. A new kind of output should end in Store as well, so
// that unchanged files stay untouched.
class Writer {
public:
    // A null folder means the current directory. The slash is added here because paths are built
    // as plain root_ + rel; an empty string gets none, since "/" alone would point at the root of
    // the file system.
    explicit Writer(const char* dir) : root_(dir ? dir : ".") {
        if (!root_.empty() && root_.back() != '/') root_ += '/';
    }
    // Starts true and is only ever cleared, so a single failed file makes the whole run report
    // failure even when later files succeed.
    bool ok = true;

    // A stand-in picture (engine_pictures.h) as a 4-bit BMP.
    void Picture(const std::string& rel, const StandIn& picture) {
        ZFile stream;
        if (!EncodeStandIn(picture, &stream)) {
            ok = false;
            return;
        }
        Store(rel, stream);
    }

    void Save(const std::string& rel, GImage& image) {
        ZFile stream;
        if (!image.Save(&stream, GImage::FormatBMP)) {
            ok = false;
            return;
        }
        // Store compares the stream's size and bytes with the file on disk, so the stream has to
        // be finished before it is passed on.
        stream.Finish();
        Store(rel, stream);
    }

    // A short tone whose pitch follows `pitch` (0..63).
    void Sound(const std::string& rel, int pitch) {
        // 900 samples at 11,025 Hz last about 82 ms.
        const uint32_t rate = 11025, count = 900;
        // Sixteen pitch steps make an octave: pitch 0 gives 220 Hz, 16 gives 440 Hz and 63 about
        // 3,371 Hz, still below half the sample rate. Larger pitches wrap, so 64 sounds like 0
        // again.
        const double freq = 220.0 * std::pow(2.0, (pitch % 64) / 16.0);
        std::vector<uint8_t> samples(count);
        for (uint32_t i = 0; i < count; ++i) {
            const double fade = 1.0 - double(i) / count;
            // 8-bit WAV samples are unsigned with silence at 128. A swing of at most 90 keeps the
            // values within 38 to 218, so the cast cannot wrap; the linear fade brings the tone to
            // near silence at its end.
            samples[i] = uint8_t(128 + 90 * fade * std::sin(2 * M_PI * freq * i / rate));
        }
        Wave(rel, samples, rate);
    }

    // A slow tune of notes (semitones above 220 Hz), each `noteMs` long,
    // fading in and out so that notes do not click.
    void Tune(const std::string& rel, std::initializer_list<int> notes, int noteMs) {
        const uint32_t rate = 11025, perNote = rate * uint32_t(noteMs) / 1000;
        std::vector<uint8_t> samples;
        for (int note : notes) {
            // Twelve steps make an octave here, not sixteen as in Sound: note 12 is 440 Hz and
            // note -5 about 165 Hz.
            const double freq = 220.0 * std::pow(2.0, note / 12.0);
            for (uint32_t i = 0; i < perNote; ++i) {
                const double t = double(i) / perNote;
                // Rises from 0 to 1 over the first tenth of the note and falls back over the last
                // tenth, which is 40 ms each for a note of 400 ms. The phase restarts with every
                // note, and the near-zero envelope at the joins hides that jump.
                const double envelope = std::min(1.0, std::min(t, 1.0 - t) * 10.0);
                // The second sine, an octave higher at 0.3 of the strength, makes the tone fuller.
                // The sum stays within 1.3, and 70 x 1.3 = 91 still fits around the midpoint of
                // 128.
                const double v = std::sin(2 * M_PI * freq * i / rate) + 0.3 * std::sin(4 * M_PI * freq * i / rate);
                samples.push_back(uint8_t(128 + 70 * envelope * v));
            }
        }
        Wave(rel, samples, rate);
    }

    void Wave(const std::string& rel, const std::vector<uint8_t>& samples, uint32_t rate) {
        const uint32_t count = uint32_t(samples.size());
        WaveSound sound;
        ZFile stream;
        if (!sound.SetSamples(samples.data(), count, rate, 8, 1) || !sound.WriteWav(&stream)) {
            ok = false;
            return;
        }
        Store(rel, stream);
    }

    // Writes the stream unless the file already holds the same bytes, so a
    // build that changes nothing rewrites none of the data set. Folders and
    // files that exist in another letter case are reused: the engine finds
    // its files without regard to case, and two folders differing only in
    // case would hide each other's files.
    void Store(const std::string& rel, ZFile& stream) {
        const std::string path = NativePath(root_ + rel);
        if (SameContent(path, stream)) return;
        // With an error code the call does not throw. The code is not read, because a folder that
        // could not be made shows up as a failed save just below, which prints the path and clears
        // ok.
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
        if (!stream.Save(path.c_str())) {
            std::fprintf(stderr, "qdl_assetgen: cannot write %s\n", path.c_str());
            ok = false;
        }
    }

    const std::string& Root() const { return root_; }

    // A file that cannot be opened counts as different, so a missing file gets written. Binary
    // mode keeps line-end translation from altering the bytes, and the sizes are compared first so
    // that memcmp never reads past the shorter buffer.
    static bool SameContent(const std::string& path, ZFile& stream) {
        std::ifstream in(path, std::ios::binary);
        if (!in) return false;
        std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return old.size() == stream.Size() && std::memcmp(old.data(), stream.Data(), old.size()) == 0;
    }

private:
    std::string root_;
};

// ------------------------------------------------------------ resources

std::string Cell(const CsvTable& t, int r, int c) {
    // A null cell becomes an empty string, because building a std::string from a null pointer is
    // undefined.
    const char* text = t.CellAt(r, c);
    return text ? text : "";
}

// The words accepted in column 0 of resources.csv; WriteSetRows skips a row with any other word.
// The last seven, from weapon on, have no branch of their own in WriteRow and are written as
// items, and so would be any kind added here without a branch.
const char* const kKinds[] = {"creature",  "champion", "voice",    "spell",      "tileset", "door",   "doordeco",
                              "floordeco", "walldeco", "partdeco", "teleporter", "image",   "weapon", "clothing",
                              "scroll",    "potion",   "chest",    "misc",       "generic"};

const char* const kTilesetImages[] = {"wall1",      "wall2",          "wallpillar1",      "walldoor1",
                                      "interwall1", "interdoor1",     "interdoorframe1",  "floorpit",
                                      "pitwall1",   "StairsUpFront1", "StairsDownFront1", "floor",
                                      "roof1",      "roof2",          "pitopen",          "floor_tw"};

// The files of row r, under the set the row names (column 3); image is
// the row's number among the image rows (their index column is not read).
void WriteRow(Writer& w, const std::string& word, const CsvTable& t, int r, int image) {
    const int n = t.CellIntAt(r, 1);
    // The target set comes from the row, not from the table being read, so a row in one set's
    // table can write into the folder of another.
    const std::string base = "vrkdata/" + Cell(t, r, 3) + "/";
    const std::string folder = Cell(t, r, 4);
    auto pics = [&](const std::string& dir, std::initializer_list<const char*> names) {
        for (const char* name : names) {
            const std::string file = std::string(name) + ".bmp";
            w.Picture(dir + file, StandInFor(word, file, n));
        }
    };
    // Sounds of one row lie three pitch steps apart in the order listed. Creature 5 gets move1 at
    // 5, attack1 at 8, growl1 at 11 and gethit1 at 14, so reordering the names changes the tones.
    auto sounds = [&](const std::string& dir, std::initializer_list<const char*> names, int pitch) {
        int i = 0;
        for (const char* name : names) w.Sound(dir + name + ".wav", pitch + 3 * i++);
    };
    if (word == "creature") {
        // Column 7 is an optional parent folder. Without the empty check, a creature that has none
        // would get a doubled slash in its path.
        const std::string parent = Cell(t, r, 7);
        const std::string dir = base + (parent.empty() ? folder : parent + "/" + folder) + "/";
        pics(dir, {"Front1", "Side1", "Back1", "Attack1"});
        sounds(dir, {"move1", "attack1", "growl1", "gethit1"}, n);
    } else if (word == "champion") {
        // Champions take their folder from column 5 inside the one of column 7, and do not use
        // column 4.
        const std::string dir = base + Cell(t, r, 7) + "/" + Cell(t, r, 5) + "/";
        pics(dir, {"body", "head", "apparatus"});
        sounds(dir, {"warcry"}, 20 + n);
    } else if (word == "voice") {
        // Eight steps put neighbouring voices half an octave apart: voice 1 uses pitches 8, 11, 14
        // and 17, voice 2 uses 16, 19, 22 and 25. Voice 8 starts at 64 and so sounds like voice 0.
        sounds(base + "voices/" + folder + "/", {"gethit1", "gethit2", "warcry1", "death1"}, 8 * n);
    } else if (word == "spell") {
        pics(base + folder + "/", {"front1", "side1"});
        sounds(base + folder + "/", {"shoot1", "explosion1"}, 30 + n);
    } else if (word == "tileset") {
        // The helper takes an initializer list, which an array cannot be turned into, so the names
        // are passed one at a time.
        for (const char* name : kTilesetImages) pics(base + folder + "/", {name});
    } else if (word == "door") {
        pics(base + folder + "/", {"front"});
        sounds(base + folder + "/", {"close", "hit", "openup", "step"}, n);
    } else if (word == "doordeco") {
        pics(base + "doors/decorations/" + folder + "/", {"front"});
    } else if (word == "floordeco") {
        pics(base + folder + "/", {"Ground1"});
    } else if (word == "walldeco") {
        pics(base + folder + "/", {"front1", "side1", "side1flat"});
    } else if (word == "partdeco") {
        pics(base + folder + "/", {"front1", "body", "head"});
    } else if (word == "teleporter") {
        pics(base + folder + "/", {"front1"});
    } else if (word == "image") {
        // Here column 4 names the file and column 7 its folder, so the fixed-name helper does not
        // fit. The image count takes the place of n.
        w.Picture(base + Cell(t, r, 7) + "/" + folder + ".bmp", StandInFor(word, folder + ".bmp", image));
    } else {  // an item kind
        const std::string dir = base + "items/" + folder + "/";
        pics(dir, {"ground", "icon"});
        // The remainder keeps the base pitch of a non-negative n within 40 to 55, so items whose
        // numbers differ by 16 sound alike. The fifth sound adds 12 and can reach 67, which Sound
        // wraps to 3.
        sounds(dir, {"take", "putdown", "throw", "attack1", "knock"}, 40 + n % 16);
    }
}

void WriteSetRows(Writer& w, const char* set) {
    const std::string path = w.Root() + "vrkdata/" + set + "/resources.csv";
    CsvTable table;
    // A table that does not open marks the run as failed, but the caller still goes on to the
    // remaining sets.
    if (!table.Open(path.c_str(), true)) {
        w.ok = false;
        return;
    }
    // Counts the image rows of this table only, from 0. The number advances just when a row
    // matches "image", so inserting an image row renumbers the ones after it and can change their
    // pictures.
    int images = 0;
    for (int r = 0; r < table.RowCount(); ++r) {
        const char* word = table.CellAt(r, 0);
        for (const char* k : kKinds)
            if (word && std::strcmp(word, k) == 0) WriteRow(w, k, table, r, k == std::string("image") ? images++ : 0);
    }
}

// ----------------------------------------------------------------- fonts

// 3 x 5 glyphs of the letters, the digits and the slash, one string of
// three characters per row ('#' set).
struct Glyph {
    // WriteFonts reads five rows of three characters without checking lengths, so every string
    // needs at least three.
    char c;
    const char* rows[5];
};

// The order is free, since WriteFonts finds an entry through GlyphIndex and not by its position.
const Glyph kGlyphs[] = {
    {'A', {".#.", "#.#", "###", "#.#", "#.#"}}, {'B', {"##.", "#.#", "##.", "#.#", "##."}},
    {'C', {".##", "#..", "#..", "#..", ".##"}}, {'D', {"##.", "#.#", "#.#", "#.#", "##."}},
    {'E', {"###", "#..", "##.", "#..", "###"}}, {'F', {"###", "#..", "##.", "#..", "#.."}},
    {'G', {".##", "#..", "#.#", "#.#", ".##"}}, {'H', {"#.#", "#.#", "###", "#.#", "#.#"}},
    {'I', {"###", ".#.", ".#.", ".#.", "###"}}, {'J', {"..#", "..#", "..#", "#.#", ".#."}},
    {'K', {"#.#", "#.#", "##.", "#.#", "#.#"}}, {'L', {"#..", "#..", "#..", "#..", "###"}},
    {'M', {"#.#", "###", "###", "#.#", "#.#"}}, {'N', {"##.", "#.#", "#.#", "#.#", "#.#"}},
    {'O', {".#.", "#.#", "#.#", "#.#", ".#."}}, {'P', {"##.", "#.#", "##.", "#..", "#.."}},
    {'Q', {".#.", "#.#", "#.#", "##.", ".##"}}, {'R', {"##.", "#.#", "##.", "#.#", "#.#"}},
    {'S', {".##", "#..", ".#.", "..#", "##."}}, {'T', {"###", ".#.", ".#.", ".#.", ".#."}},
    {'U', {"#.#", "#.#", "#.#", "#.#", "###"}}, {'V', {"#.#", "#.#", "#.#", "#.#", ".#."}},
    {'W', {"#.#", "#.#", "###", "###", "#.#"}}, {'X', {"#.#", "#.#", ".#.", "#.#", "#.#"}},
    {'Y', {"#.#", "#.#", ".#.", ".#.", ".#."}}, {'Z', {"###", "..#", ".#.", "#..", "###"}},
    {'0', {"###", "#.#", "#.#", "#.#", "###"}}, {'1', {".#.", "##.", ".#.", ".#.", "###"}},
    {'2', {"##.", "..#", ".#.", "#..", "###"}}, {'3', {"##.", "..#", ".#.", "..#", "##."}},
    {'4', {"#.#", "#.#", "###", "..#", "..#"}}, {'5', {"###", "#..", "##.", "..#", "##."}},
    {'6', {".##", "#..", "###", "#.#", "###"}}, {'7', {"###", "..#", ".#.", ".#.", ".#."}},
    {'8', {"###", "#.#", "###", "#.#", "###"}}, {'9', {"###", "#.#", "###", "..#", "##."}},
    {'/', {"..#", "..#", ".#.", "#..", "#.."}},
};

// Glyph number of a character in font 0: letters 0-25, digits 30-39, slash 40.
int GlyphIndex(char c) {
    // Characters other than capitals and digits all fall through to 40. A new punctuation mark in
    // kGlyphs therefore needs its own number here, or it would be drawn on top of the slash.
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= '0' && c <= '9') return 30 + (c - '0');
    return 40;
}

// The whole square starts in the key colour, so whatever the caller does not draw over is masked
// out.
bool BlankGlyph(GImage& image, int size) {
    if (!image.Create(size, size)) return false;
    image.Fill(Pack(kKey));
    return true;
}

// 24 x 24 glyph pictures: white strokes on the colour key, 4 pixels a cell
// of the 3 x 5 pattern; glyphs 26-29 stay blank.
void WriteFonts(Writer& w) {
    // The pattern covers 3 x 4 = 12 by 5 x 4 = 20 pixels. Offsets of 6 and 2 centre it in the
    // 24-pixel square, with 6 pixels free on either side and 2 above and below.
    const int size = 24, cell = 4, left = 6, top = 2;
    // The loop runs over file numbers and not over the patterns, so a number without a pattern
    // still gets its file.
    for (int j = 0; j < 41; ++j) {
        GImage image;
        if (!BlankGlyph(image, size)) {
            w.ok = false;
            return;
        }
        for (const Glyph& g : kGlyphs) {
            if (GlyphIndex(g.c) != j) continue;
            for (int y = 0; y < 5; ++y)
                for (int x = 0; x < 3; ++x)
                    if (g.rows[y][x] == '#')
                        image.FillRect(Pack({255, 255, 255}), left + x * cell, top + y * cell, left + (x + 1) * cell,
                                       top + (y + 1) * cell);
        }
        char name[64];
        std::snprintf(name, sizeof name, "vrkdata/master/font/large/char%02d.bmp", j);
        w.Save(name, image);
    }
    // Runes: four strokes chosen by the bits of the rune number around a
    // ring, in the colour of their row of six (power, element, form, class).
    const Rgb rowColours[4] = {{255, 220, 120}, {255, 120, 60}, {120, 220, 255}, {190, 140, 255}};
    // Every rune has the base line. The position in its row picks the inner strokes, and the row
    // picks the colour and the outer lines: none for row 0, left for row 1, top for row 2, both
    // for row 3. Rune 15 is in row 2 with v = 4, so it gets one diagonal and the top line.
    for (int j = 0; j < 24; ++j) {
        GImage image;
        if (!BlankGlyph(image, size)) {
            w.ok = false;
            return;
        }
        const uint32_t c = Pack(rowColours[j / 6]);
        image.DrawLine(c, 4, 20, 20, 20);
        // Counting from 1 to 6 gives each rune of a row a different, non-empty mix of the three
        // inner strokes; from 0, the first would have none.
        const int v = j % 6 + 1;
        if (v & 1) image.DrawLine(c, 12, 3, 12, 20);
        if (v & 2) image.DrawLine(c, 4, 4, 20, 20);
        if (v & 4) image.DrawLine(c, 20, 4, 4, 20);
        if (j >= 12) image.DrawLine(c, 4, 4, 20, 4);
        if (j % 12 >= 6) image.DrawLine(c, 4, 4, 4, 20);
        char name[64];
        std::snprintf(name, sizeof name, "vrkdata/master/runes/rune%02d.bmp", j);
        w.Save(name, image);
    }
}

// ---------------------------------------------------------- fixed files

void WriteFixedPictures(Writer& w) {
    using S = StandInShape;
    struct Orb {
        const char* file;
        StandInColour colour;
    };
    const Orb orbs[] = {
        {"Orb15Brown", {140, 90, 40}},  {"Orb50Cyan", {0, 220, 220}},    {"Orb90Dark", {40, 40, 50}},
        {"Orb80Grey", {150, 150, 150}}, {"Orb10Red", {230, 30, 30}},     {"Orb77Grey", {110, 110, 110}},
        {"Orb20Orange", {255, 140, 0}}, {"Orb60Blue", {40, 80, 240}},    {"Orb30Yellow", {240, 230, 40}},
        {"Orb40Green", {40, 200, 60}},  {"Orb70Purple", {150, 50, 200}}, {"Orb85DarkGrey", {70, 70, 70}},
    };
    for (const Orb& o : orbs)
        w.Picture(std::string("vrkdata/master/Particules/") + o.file + ".bmp", {32, 32, o.colour, S::Disc});
    const char* const pits[] = {"pit-closed",      "pit-open",        "pit-closed_hidden",
                                "pit-open_hidden", "pit-illusionary", "pit-illusionary_hidden"};
    // Each pit gets the next lightening step, 0 to 5, so the six pictures differ in shade and the
    // order of the names decides which is which.
    int i = 0;
    for (const char* p : pits)
        w.Picture(std::string("vrkdata/master/tilesets/test/") + p + ".bmp",
                  {64, 64, Lighten({60, 60, 70}, i++), S::Box});
    struct Fixed {
        const char* file;
        StandIn picture;
    };
    // These paths are complete below the root, unlike the lists above, whose folder is added in
    // the loop.
    const Fixed fixed[] = {
        {"vrkdata/test/yukman.bmp", {64, 64, {200, 200, 80}, S::Disc}},
        {"vrkdata/test/Model1wa2.bmp", {160, 160, {90, 70, 50}, S::Fill}},
        {"vrkdata/test/eye3.bmp", {22, 22, {240, 240, 240}, S::Disc}},
        {"vrkdata/test/eyegreen.bmp", {22, 22, {40, 200, 40}, S::Disc}},
        {"vrkdata/test/R01_LO.bmp", {64, 64, {120, 120, 140}, S::Box}},
        {"vrkdata/master/interface/HandCursor.bmp", {32, 32, {240, 200, 160}, S::Octagon}},
        {"vrkdata/master/interface/character/CharacterSheet.bmp", {256, 256, {90, 80, 70}, S::Fill}},
        {"vrkdata/master/interface/Pointer.bmp", {32, 32, {240, 240, 240}, S::Octagon}},
        {"vrkdata/bloodwych/interface/Pointer.bmp", {32, 32, {240, 200, 40}, S::Octagon}},
        {"vrkdata/master/interface/ActionHand.bmp", {32, 32, {220, 180, 140}, S::Disc}},
        {"vrkdata/master/decorations/walls/ChampionMirror/Front1t.bmp", {32, 32, {180, 200, 220}, S::Box}},
        {"vrkdata/master/champions/GreyBackground.bmp", {64, 64, {110, 110, 110}, S::Fill}},
        {"vrkdata/master/champions/DeadSkull.bmp", {64, 64, {230, 230, 220}, S::Disc}},
        {"vrkdata/master/interface/BodyHand.bmp", {32, 32, {200, 160, 130}, S::Box}},
        {"vrkdata/system/graphics/interface/copyright.bmp", {320, 200, {30, 30, 60}, S::Fill}},
    };
    for (const Fixed& f : fixed) w.Picture(f.file, f.picture);
}

// ------------------------------------------------------- engine sounds

// The files of the engine's fixed sound table (the engine loads them with
// the paths of its table, "VRKdata/" and the letter case as given) and the
// two intro musics of slots 1 and 2, as WAV: the sound layer reads no MP3.
void WriteEngineSounds(Writer& w) {
    // The position in this list sets the pitch. Inserting a name in the middle shifts the tone of
    // every later sound, and those files are then rewritten.
    const char* const single[] = {
        "sounds/bumping.wav",
        "sounds/fall.wav",
        "Sounds/Weapons/Standard/Knock.wav",
        "master/spells/Poison/Shoot1.wav",
        "master/spells/Poison/Explosion1.wav",
        "master/sounds/Teleporter.wav",
        "master/items/sounds/GenericKnock.wav",
        "master/sounds/Switch.wav",
        "master/sounds/Throw.wav",
        "master/spells/Spell1.wav",
        "master/decorations/walls/Sounds/KeyActivation.wav",
        "master/decorations/walls/Sounds/GenericTrigger.wav",
        "master/decorations/walls/Sounds/LeverTrigger.wav",
        "master/items/sounds/GenericTake.wav",
        "master/tilesets/classic/WallOpen1.wav",
        "master/tilesets/classic/WallClose1.wav",
        "master/tilesets/classic/PitOpen1.wav",
        "master/tilesets/classic/PitClose1.wav",
        "master/sounds/PotionCreate01.wav",
        "master/sounds/PotionCreate02.wav",
        "master/sounds/eat.wav",
        "master/sounds/drink.wav",
        "master/sounds/TestWarCry2.wav",
        "master/sounds/TestPunch3.wav",
        "master/sounds/TestKick3.wav",
        "master/sounds/TestSwing1.wav",
        "master/sounds/TestChop2.wav",
        "master/tilesets/classic/hit.wav",
        "master/sounds/TestFreeze.wav",
        "master/sounds/CoinSwitch.wav",
        "master/sounds/Resurrect.wav",
        "bloodwych/sounds/metal.wav",
        "bloodwych/sounds/switch.wav",
        "bloodwych/sounds/restore.wav",
        "master/sounds/hits/mf1.wav",
        "master/sounds/hits/mf2.wav",
        "master/sounds/hits/mf3.wav",
        "master/sounds/Locked.wav",
    };
    // One counter runs through all three lists: 38 single files, 7 move sounds and 36 numbered
    // ones, so 0 to 80. From 64 on the tones repeat; the sixth demon GetHit has 64 and sounds like
    // bumping.wav.
    int pitch = 0;
    for (const char* f : single) w.Sound(std::string("vrkdata/") + f, pitch++);
    for (const char* kind : {"bipedal", "creeping", "dragon", "flyer", "knight", "skeleton", "slime"})
        w.Sound(std::string("vrkdata/sounds/") + kind + " - move.wav", pitch++);
    // A numbered series of files. The pattern is used as a printf format and must hold exactly one
    // int conversion, because a single number is passed.
    struct Run {
        const char* pattern;
        int from, count;
    };
    // The start differs between series: the first gives Knock01 to Knock05, while the Swing series
    // starts at 0 and gives Attack0 to Attack5.
    const Run runs[] = {
        {"Sounds/Weapons/Standard/Knock%02d.wav", 1, 5},   {"master/spells/Fireball/Shootx%d.wav", 1, 3},
        {"Sounds/Combat/Swing/Attack%d.wav", 0, 6},        {"Sounds/Creatures/Demon/GetHit%d.wav", 1, 6},
        {"Sounds/Defense/MetalHard/GetHit%d.wav", 1, 8},   {"master/Sounds/Step/StoneStepMed%d.wav", 1, 4},
        {"master/Sounds/Step/StoneStepLight%d.wav", 1, 4},
    };
    for (const Run& r : runs)
        for (int i = 0; i < r.count; ++i) {
            // The longest name here is far shorter than the buffer. A longer one would be cut off
            // by snprintf and written under the shortened name, with no error reported.
            char name[128];
            std::snprintf(name, sizeof name, r.pattern, r.from + i);
            w.Sound(std::string("vrkdata/") + name, pitch++);
        }
    // Eight notes of 400 ms make 3.2 seconds; the second tune, with eight of 500 ms, lasts 4.
    w.Tune("vrkdata/master/musics/intro1.wav", {0, 3, 7, 12, 7, 3, 0, -5}, 400);
    w.Tune("vrkdata/master/musics/intro2.wav", {0, 5, 9, 12, 9, 5, 7, 0}, 500);
}

}  // namespace

// All steps run even after a failure, and the shared Writer collects the result. The fixed lists
// come after the table rows, so where both name the same file, the fixed content is what remains.
bool GenerateEngineDataSet(const char* runtimeDir) {
    Writer w(runtimeDir);
    for (const char* set : {"master", "bloodwych", "waterdeep"}) WriteSetRows(w, set);
    WriteFonts(w);
    WriteFixedPictures(w);
    WriteEngineSounds(w);
    return w.ok;
}
