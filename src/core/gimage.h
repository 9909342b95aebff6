// GImage: the system's one picture type, a 24-bit RGB image in memory with
// a colour key. Rows run top first with no padding; each pixel is the bytes
// R, G, B. The map views draw into it, the graphics-archive codecs decode
// into it and the converters of other games produce it. Pictures load and
// save through numbered formats (gformat_bmp.h, gformat_png.h):
//   0 detect (PNG, then BMP) on load, raw dump on save
//   2 BMP, 6 PNG (recognised, not decoded), 3-5 empty slots
//   any other number: no loader, raw dump on save.
//
// Colours passed to the drawing operations are 0x00RRGGBB (PackColor with
// alpha 0); FillRaw alone takes the pixel byte order (byte 0 from bits 0-7).
// Every drawing operation on an image that is not valid changes nothing and
// answers false (0 for the pixel reads). Rectangles are half-open and their
// right and bottom edges are clipped to the image.
#pragma once

#include <cstdint>

class ZFile;

// 0xAARRGGBB with each component above 254 replaced by 255.
uint32_t PackColor(uint32_t r, uint32_t g, uint32_t b, uint32_t a);

class GImage {
public:
    // Format numbers of Load and Save.
    enum { FormatDetect = 0, FormatBMP = 2, FormatPNG = 6 };
    // Largest side a new picture may have.
    static constexpr uint32_t MaxSide = 5000;

    GImage();
    // A copy of a valid source's size and pixels (the colour key is not copied).
    explicit GImage(const GImage* source);
    // The rectangle |x1 - x0| x |y1 - y0| of the source from (x0, y0); pixels
    // that fall outside the source stay white.
    GImage(const GImage* source, uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1);
    // Reads the file and loads it in the given format; a failed load leaves
    // the picture not valid.
    GImage(const char* path, int format);
    virtual ~GImage();
    GImage(const GImage&) = delete;
    GImage& operator=(const GImage&) = delete;

    bool Free();
    bool Create(uint32_t w, uint32_t h);
    bool SetColorKey(uint32_t r, uint32_t g, uint32_t b);

    bool DetectFormat(ZFile* stream, int format) const;
    bool Load(ZFile* stream, int format);
    bool Save(ZFile* stream, int format);

    bool FillRaw(uint32_t c);
    bool Fill(uint32_t c);
    bool FillRect(uint32_t c, uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1);
    bool TintRect(uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1, uint32_t c, float f);
    bool AddRect(uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1, uint32_t c, float f);
    bool MultiplyRect(uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1, float f);
    bool SetPixel(uint32_t x, uint32_t y, uint32_t c);
    uint8_t GetRed(uint32_t x, uint32_t y) const;
    uint8_t GetGreen(uint32_t x, uint32_t y) const;
    uint8_t GetBlue(uint32_t x, uint32_t y) const;
    bool SwapRedBlue();
    bool ReplaceColor(uint8_t r, uint8_t g, uint8_t b, uint8_t r2, uint8_t g2, uint8_t b2);
    bool DrawLine(uint32_t c, uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1);
    bool MirrorHorizontal();
    bool MirrorHorizontalRegion(uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1);
    bool MirrorVertical();
    bool MirrorVerticalRegion(uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1);
    bool Rotate90();
    bool Blit(const GImage* source, uint32_t x, uint32_t y);
    bool BlitMasked(const GImage* source, const GImage* mask, uint32_t x, uint32_t y, bool blend);
    bool BlitMaskedFlip(const GImage* source, const GImage* mask, bool flipVertically, bool ignored, uint32_t x,
                        uint32_t y, bool blend);
    bool Scale(float factor, bool flag);

    uint32_t GetWidth() const { return width; }
    uint32_t GetHeight() const { return height; }
    uint8_t* GetPixels() const { return pixels; }
    bool IsValid() const { return valid; }

    uint32_t width = 0;
    uint32_t height = 0;
    uint8_t* pixels = nullptr;  // ZMEM block of width x height x 3 bytes
    bool valid = false;
    bool colorKeySet = false;
    uint32_t colorKey = 0x0080FF80;

private:
    // Clips a rectangle to the image; false when nothing of it remains.
    bool ClipRect(uint32_t x0, uint32_t y0, uint32_t& x1, uint32_t& y1) const;
    bool BlitMaskedRows(const GImage* source, const GImage* mask, bool flip, uint32_t x, uint32_t y, bool blend);
};
