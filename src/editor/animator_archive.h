// AnimatorArchive: the graphics archive of the creature animator ("anm2"
// run mode), held for the animation viewer in its Element variable
// "GDAT2". Loading it also loads every creature sound of the archive into
// the audio service, under the sample slot that is the sound's element
// number (the value of its entry), and plays each once; animation frames
// and the viewer then play a sound by that number.
#pragma once

class GDAT;

class AnimatorArchive {
public:
    AnimatorArchive();
    // The archive stays alive: the viewer may still draw from it.
    virtual ~AnimatorArchive();
    AnimatorArchive(const AnimatorArchive&) = delete;
    AnimatorArchive& operator=(const AnimatorArchive&) = delete;

    // Reads the archive at path (a missing or unreadable file leaves an
    // empty archive), then for creatures 0..127 and their sounds 0..31
    // (entries {15, c, 2, s, 0, 0}) logs "Acquiring sound ...", writes the
    // sound to "temp.wav" in the working folder, loads that into the
    // sample slot of the entry's value and plays it. Always false (the
    // caller does not use the result).
    bool Load(const char* path);

    GDAT* archive = nullptr;  // owned by the animator for the whole run
};
