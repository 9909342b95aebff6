// GDATImage: the base of the archive's picture items (IMG1, IMG3, IMG9).
// It holds the decoded picture as one palette index per pixel, the 16-colour
// palette of the 4-bit kinds with its palette sets, the export settings the
// extractor hands down, and the FromImage slot through which the builder
// turns a true-colour picture into an item.
//
// Also here: what the 16-colour kinds (IMG1, IMG3, IMG7) share - the header
// reader (size words with their 6-bit offsets, the uncompressed form), the
// nibble source of the command streams - and saving a GImage as a BMP file.
#pragma once

#include <vector>

#include <cstdint>

#include "gdat/gdat_item.h"

class GImage;

// The default 16-colour palette, 4-bit red, green, blue.
extern const uint8_t DM2Palette16[16][3];
// Entries 9 and 10 of palette sets 1 to 7 (row 0 is unused).
extern const uint8_t DM2PaletteSets[8][2][3];

// Byte order of an item's size words: the archive's when the item came from
// one, otherwise guessed from the values as each kind describes.
enum PictureOrder { PictureOrderGuess = -1, PictureOrderBig = 0, PictureOrderLittle = 1 };

class GDATImage : public GDATItem {
public:
    GDATImage();
    explicit GDATImage(const GDATItem& raw);
    ~GDATImage() override;
    GDATImage(const GDATImage&) = delete;
    GDATImage& operator=(const GDATImage&) = delete;

    bool Decode() override { return false; }
    bool Encode() override { return false; }
    bool Export(const char*) override { return false; }
    virtual bool FromImage(GImage* source);

    uint32_t GetWidth() const { return width; }
    uint32_t GetHeight() const { return height; }
    // Width and height at most 639 and a pixel buffer.
    bool IsValid() const;
    bool SetPaletteSet(int set);
    bool SetExportScale(int scale);
    void SetItemPicture(bool on) { itemPicture = on ? 1 : 0; }
    // Values above 254 become 255.
    bool SetBackgroundColor(unsigned r, unsigned g, unsigned b);
    // DM2Palette16, then the palette set's entries 9 and 10.
    bool BuildPalette();
    // Size words read in this order from now on (the pack's route sets the
    // archive's order; items made from bytes guess).
    void SetSizeOrder(int order) { sizeOrder = order; }
    // For the factory's makers: true when the copy holds the raw item's
    // bytes, else logs "Can't create <tag> from copy.".
    bool CopiedFromRaw(const GDATItem& raw, const char* tag) const { return CopiedFrom(raw, tag); }

    // Replaces the pixel buffer by a zeroed one of w x h; false (no pixels,
    // size 0) when it cannot be had.
    bool AllocatePixels(uint32_t w, uint32_t h);
    void FreePixels();
    // The end of an encoder: the encoded bytes become the item's data (full
    // size width x height, the given kind); false, logging "<tag>: can't
    // hold the N encoded bytes", when the buffer cannot be had.
    bool StoreEncoded(const std::vector<uint8_t>& bytes, const char* tag, int encodedKind);
    // The encoders' size refusal: false, logging "<tag>: a picture of W * H
    // is larger than MW * MH and cannot be written", when w or h is too big.
    static bool FitsEncoder(uint32_t w, uint32_t h, uint32_t maxW, uint32_t maxH, const char* tag);

    uint32_t width = 0;
    uint32_t height = 0;
    uint8_t* pixels = nullptr;  // ZMEM block of width x height
    int32_t palette[16][4] = {};
    int32_t paletteSet = 0;
    uint8_t itemPicture = 0;
    int32_t exportScale = 1;
    uint8_t hasBackground = 0;
    int32_t background[3] = {255, 0, 255};
    // Signed offsets the archive keeps with a picture (bits 10-15 of the
    // 16-colour size words; bytes 4 and 5 of IMG9).
    int32_t xOffset = 0;
    int32_t yOffset = 0;
    int sizeOrder = PictureOrderGuess;
};

// What the header of a 16-colour picture says.
struct PictureHeader {
    uint32_t width = 0;
    uint32_t height = 0;
    int32_t xOffset = 0;
    int32_t yOffset = 0;
    int pixelBits = 0;   // 0 command stream, 4 or 8 uncompressed pixels
    uint32_t start = 0;  // offset of what follows the header
};

// Reads the header of an IMG1 (img1 true: sides below 320 and 240, height 0
// meaning 240) or IMG3 / IMG7 picture (sides up to 320 and 240). With a
// known order the words are read in it and masked to their low 10 bits,
// bits 10-15 being the offsets; when guessing, big-endian is tried first on
// the whole words, then little-endian. False when the sizes fit neither.
bool ReadPictureHeader(const uint8_t* data, uint32_t n, int order, bool img1, PictureHeader* out);
// Reads uncompressed pixels after the header: 4-bit ones through the
// 16-byte colour map that follows them (stored in map; with a null map the
// 4-bit values are kept), 8-bit ones as they are. Pixels the bytes do not
// cover stay 0.
void ReadUncompressedPixels(const uint8_t* data, uint32_t n, const PictureHeader& header, uint8_t* pixels,
                            uint8_t map[16]);

// Nibbles high half first, bytes and big-endian words of a command stream;
// past the end every nibble and byte reads 0xFF.
class NibbleSource {
public:
    NibbleSource(const uint8_t* data, uint32_t size, uint32_t start) : data_(data), size_(size), pos_(start) {}
    uint8_t Nibble() {
        if (pos_ >= size_) return 0xFF;
        if (!half_) {
            half_ = true;
            return static_cast<uint8_t>(data_[pos_] >> 4);
        }
        half_ = false;
        return static_cast<uint8_t>(data_[pos_++] & 0x0F);
    }
    uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0xFF; }
    uint16_t Word() {
        uint32_t a = Byte();
        return static_cast<uint16_t>((a << 8) | Byte());
    }
    // A nibble or more of the bytes is unread.
    bool BytesRemain() const { return pos_ < size_; }
    // Moves to the next whole byte (skips a padding nibble).
    void AlignToByte() {
        if (half_) {
            half_ = false;
            ++pos_;
        }
    }
    uint32_t Tell() const { return pos_; }
    void Seek(uint32_t p) {
        pos_ = p;
        half_ = false;
    }
    uint32_t Size() const { return size_; }

private:
    const uint8_t* data_;
    uint32_t size_;
    uint32_t pos_;
    bool half_ = false;
};

// Saves the picture as a 24-bit BMP file; false (with the reason logged)
// when it cannot be written.
bool SavePictureBMP(GImage* image, const char* path);
// A GImage of w x h in black; null, with an error line naming the kind, when
// the size is 0 or too large for a picture.
GImage* NewPicture(uint32_t w, uint32_t h, const char* kind);
// 4-bit channel to 8-bit: c x 17.
inline uint32_t Channel4To8(int32_t c) { return static_cast<uint32_t>((c & 15) * 17); }
