// GSurface: a GImage copied into a 24-bit SDL surface of the same pixels.
// The surface keeps the picture's byte order R, G, B, so SDL converts it
// to the window's format when it is blitted.
#include "host/gui.h"

#include <cstring>

#include "core/gimage.h"
#include "core/zfile.h"
#include "core/zmem.h"
#include "host/server_gfx.h"

namespace {

int ClampComponent(int c) { return c < 0 ? 0 : (c > 255 ? 255 : c); }

// Masks of a surface whose bytes in memory are R, G, B.
constexpr Uint32 kMaskR = SDL_BYTEORDER == SDL_LIL_ENDIAN ? 0x000000FF : 0x00FF0000;
// Green is the middle of the three bytes, so its mask is the same in both byte orders; red and
// blue trade places.
constexpr Uint32 kMaskG = 0x0000FF00;
constexpr Uint32 kMaskB = SDL_BYTEORDER == SDL_LIL_ENDIAN ? 0x00FF0000 : 0x000000FF;

// Returns a surface the caller must free, or null for an unusable image. The pixels are copied, so
// the image may be deleted afterwards.
SDL_Surface* SurfaceFromImage(const GImage* image) {
    if (!ZIsValidPointer(image) || !image->IsValid() || !ZIsValidPointer(image->GetPixels())) return nullptr;
    uint32_t w = image->GetWidth();
    uint32_t h = image->GetHeight();
    if (w == 0 || h == 0 || w > GImage::MaxSide || h > GImage::MaxSide) return nullptr;
    GfxSdlLock lock;
    SDL_Surface* s =
        SDL_CreateRGBSurface(SDL_SWSURFACE, static_cast<int>(w), static_cast<int>(h), 24, kMaskR, kMaskG, kMaskB, 0);
    if (s == nullptr) return nullptr;
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    const uint8_t* src = image->GetPixels();
    uint8_t* dst = static_cast<uint8_t*>(s->pixels);
    // Copied row by row because image rows are packed while SDL may pad its own: 5 pixels take 15
    // bytes, but the pitch can be 16.
    for (uint32_t row = 0; row < h; ++row)
        std::memcpy(dst + static_cast<size_t>(row) * s->pitch, src + static_cast<size_t>(row) * w * 3, w * 3);
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return s;
}

}  // namespace

GSurface::GSurface(const GImage* image) { surface = SurfaceFromImage(image); }

GSurface::GSurface(int width, int height, int r, int g, int b) {
    if (width <= 0 || height <= 0 || width > static_cast<int>(GImage::MaxSide) ||
        height > static_cast<int>(GImage::MaxSide))
        return;
    GImage* image = new GImage();
    if (image->Create(static_cast<uint32_t>(width), static_cast<uint32_t>(height))) {
        // Components are clamped before packing, so 300 counts as 255 and -5 as 0.
        image->Fill(PackColor(static_cast<uint32_t>(ClampComponent(r)), static_cast<uint32_t>(ClampComponent(g)),
                              static_cast<uint32_t>(ClampComponent(b)), 0));
        // The filled image is only a source for the copy and is deleted below whether or not a
        // surface came out.
        surface = SurfaceFromImage(image);
    }
    delete image;
}

GSurface::~GSurface() {
    if (surface != nullptr) {
        // Freeing takes the same lock as creating the surface.
        GfxSdlLock lock;
        SDL_FreeSurface(surface);
        surface = nullptr;
    }
}

GSurface* GSurface_LoadBMP(const char* path) {
    if (path == nullptr) return nullptr;
    ZFile* file = new ZFile();
    GSurface* result = nullptr;
    if (file->Open(path, true)) {
        GImage* image = new GImage();
        if (image->Load(file, GImage::FormatBMP) && image->IsValid()) {
            result = new GSurface(image);
            // A GSurface without a surface is thrown away, so a non-null result always has one.
            // The caller owns it.
            if (result->Surface() == nullptr) {
                delete result;
                result = nullptr;
            }
        }
        delete image;
    }
    delete file;
    return result;
}
