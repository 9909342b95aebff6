// PNG pictures: the signature is recognised and the chunks are walked and
// listed on standard output, but no pixels are decoded, so loading always
// answers false and leaves the picture not valid. Saving is not supported.
#pragma once

class GImage;
class ZFile;

class GFormatPNG {
public:
    static bool Load(ZFile* stream, GImage* image);
    static bool Save(ZFile* stream, const GImage* image);
};
