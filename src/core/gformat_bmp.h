// BMP pictures: read at 24, 8 and 4 bits per pixel (uncompressed, bottom-up
// rows, any header of 40 bytes or more) and written as 24-bit files with the
// 54-byte header. All fields are little-endian.
#pragma once

class GImage;
class ZFile;

class GFormatBMP {
public:
    // Reads a BMP from the stream's position into the image. Refused files
    // leave the image not valid and answer false. Depths other than 24, 8
    // and 4 bits, and compressed files, give a white picture of the file's
    // size and true.
    static bool Load(ZFile* stream, GImage* image);
    // Appends a 24-bit BMP of the image at the stream's position; what the
    // stream holds before it is kept.
    static bool Save(ZFile* stream, const GImage* image);
};
