// ANM2Builder: builds the four tables of one creature animation frame by
// frame and sequence by sequence (the "anm2" script words) and writes them
// as the files "<folder>/<name>.FB.bin" (attributes), ".FE.bin" (scales),
// ".FC.bin" (frame information) and ".FD.bin" (frames).
//
// Scale values are given in hundredths (or as factors, times 100) and
// stored times 0.64, truncated: 100 or 1.0 become 64. There is room for 256
// frames, sequences and scale rows; a request beyond that changes nothing
// and fails.
#pragma once

#include <cstdint>

#include "gdat/anm2_items.h"

class ANM2Builder {
public:
    ANM2Builder();
    ANM2Builder(const ANM2Builder&) = delete;
    ANM2Builder& operator=(const ANM2Builder&) = delete;
    virtual ~ANM2Builder() = default;

    // A new scale row from the values; the row written (-1 when full).
    int NewScale(int a, int b, int c, int d);
    int NewScaleFloat(float a, float b, float c, float d);
    // Sets a scale row; the row, or -1 for one outside 0 to 255.
    int SetScale(int row, int a, int b, int c, int d);
    int SetScaleFloat(int row, float a, float b, float c, float d);

    // The next frame becomes current; false when 256 frames exist.
    bool NewFrame();
    bool SetImages(int a, int b, int c, int d);
    bool SetFrameImages(int frame, int a, int b, int c, int d);
    bool SetScaleIndex(int row);
    bool SetFrameScaleIndex(int frame, int row);
    bool SetFrameSound(int frame, int sound);
    bool SetFrameEndSequence(int frame);
    // Ends the sequence at the current frame; nothing while no frame exists.
    bool EndSequence();
    bool SetFrameAction(int frame);
    bool SetFrameStoppable(int frame);
    bool SetFrameFC02(int frame, int value);
    bool SetFrameFC03(int frame, int value);

    // A new sequence starting at the current frame; its index, or -1 when
    // 256 sequences exist.
    int NewSequence();
    bool SetAnimationFrame(int animationId, int frame);
    // False for a sequence that was never started.
    bool SetAnimationSequence(int animationId, int sequence);

    // Encodes the four tables and writes them; false (with the reason
    // logged by the save) when a file could not be written. A null or empty
    // folder writes into the working directory.
    bool Save(const char* folder, const char* name);

    int32_t currentFrame = -1;
    int32_t currentSequence = -1;
    int32_t currentScale = -1;
    ANM2_ATTR attr;
    ANM2_SCAL scal;
    ANM2_INFO info;
    ANM2_FRAM fram;
    int32_t sequenceStart[kANM2Rows];
};
