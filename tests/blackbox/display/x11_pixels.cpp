// Window pixels through XGetImage, with Xlib loaded by dlopen.
#include "x11_pixels.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>

#include <cstdio>

namespace x11pixels {

namespace {

// Xlib's entry points, looked up by name at run time; the X11 headers supply only types and macros
// here. Nothing closes the handle, so the pointers stay usable until the process ends.
struct Xlib {
    void* handle = nullptr;
    Display* (*openDisplay)(const char*) = nullptr;
    int (*closeDisplay)(Display*) = nullptr;
    Status (*getWindowAttributes)(Display*, Window, XWindowAttributes*) = nullptr;
    XImage* (*getImage)(Display*, Drawable, int, int, unsigned, unsigned, unsigned long, int) = nullptr;

    bool Load()
    {
        if (handle != nullptr)
            return true;
        handle = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr)
            return false;
        openDisplay = reinterpret_cast<decltype(openDisplay)>(dlsym(handle, "XOpenDisplay"));
        closeDisplay = reinterpret_cast<decltype(closeDisplay)>(dlsym(handle, "XCloseDisplay"));
        getWindowAttributes =
            reinterpret_cast<decltype(getWindowAttributes)>(dlsym(handle, "XGetWindowAttributes"));
        getImage = reinterpret_cast<decltype(getImage)>(dlsym(handle, "XGetImage"));
        return openDisplay && closeDisplay && getWindowAttributes && getImage;
    }
};

// One instance serves every Grab call, so the library is opened once and its pointers are reused.
Xlib& Lib()
{
    static Xlib lib;
    return lib;
}

// Scales one colour channel to 0..255, whatever its width in the pixel. With mask 0xF800 the shift
// is 11 and bits is 31, so a field of 16 gives 16 * 255 / 31 = 131 and a full field of 31 gives
// 255.
int Component(unsigned long pixel, unsigned long mask)
{
    // With no bit set, the loop below would have nothing to stop it.
    if (mask == 0)
        return 0;
    int shift = 0;
    while (((mask >> shift) & 1) == 0)
        ++shift;
    unsigned long bits = mask >> shift;
    unsigned long value = (pixel & mask) >> shift;
    return static_cast<int>(value * 255 / bits);
}

} // namespace

Rgb Picture::At(int x, int y) const
{
    // The -1 channels cannot be mistaken for black, since Component yields 0 or more. A picture
    // that was not grabbed has zero width and height, so every position ends here.
    if (x < 0 || y < 0 || x >= width || y >= height)
        return Rgb{-1, -1, -1};
    return pixels[static_cast<size_t>(y) * width + x];
}

bool Picture::SavePpm(const std::string& path) const
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return false;
    std::fprintf(f, "P6\n%d %d\n255\n", width, height);
    for (const Rgb& p : pixels) {
        // The header's maximum of 255 means one byte per channel, in the order red, green, blue.
        unsigned char c[3] = {static_cast<unsigned char>(p.r), static_cast<unsigned char>(p.g),
                              static_cast<unsigned char>(p.b)};
        std::fwrite(c, 1, 3, f);
    }
    std::fclose(f);
    return true;
}

// On failure the result keeps ok false and carries the reason in problem; ok turns true only after
// all pixels are copied.
Picture Grab(unsigned long window)
{
    Picture picture;
    Xlib& x = Lib();
    if (!x.Load()) {
        picture.problem = "libX11.so.6 cannot be loaded";
        return picture;
    }
    Display* display = x.openDisplay(nullptr);
    if (display == nullptr) {
        picture.problem = "no X display";
        return picture;
    }
    XWindowAttributes attributes;
    if (x.getWindowAttributes(display, window, &attributes) == 0) {
        picture.problem = "no such window";
        x.closeDisplay(display);
        return picture;
    }
    XImage* image = x.getImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (image == nullptr) {
        picture.problem = "XGetImage failed";
        x.closeDisplay(display);
        return picture;
    }
    picture.width = attributes.width;
    picture.height = attributes.height;
    picture.pixels.resize(static_cast<size_t>(picture.width) * picture.height);
    for (int py = 0; py < picture.height; ++py)
        for (int px = 0; px < picture.width; ++px) {
            // Called through the image's own function table, as destroy_image is below, so neither
            // needs a dlsym lookup.
            unsigned long pixel = image->f.get_pixel(image, px, py);
            picture.pixels[static_cast<size_t>(py) * picture.width + px] =
                Rgb{Component(pixel, image->red_mask), Component(pixel, image->green_mask),
                    Component(pixel, image->blue_mask)};
        }
    image->f.destroy_image(image);
    x.closeDisplay(display);
    picture.ok = true;
    return picture;
}

} // namespace x11pixels
