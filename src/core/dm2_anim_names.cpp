// Names of the Dungeon Master II creature animation codes.
#include "core/dm2_anim_names.h"

#include <cstdio>

#include "core/zmem.h"

namespace {

struct CodeName {
    int code;
    const char* name;
};

constexpr CodeName kCreatureSoundNames[] = {
    {0, "Walk"},      {1, "Turn"},
    {2, "Get Hit ?"}, {3, "Eat / Drink ?"},
    {4, "Jump"},      {5, "Swing / Kick"},
    {6, "War Cry ?"}, {7, "Attack"},
    {11, "Think"},    {12, "Accept"},
    {13, "Refuse"},   {14, "Spawn"},
    {17, "Die"},      {18, "Brow / Yell / Call"},
    {141, "Knocked"}, {255, "---"},
};

constexpr CodeName kAnimSequenceNames[] = {
    {0, "Stand"},
    {1, "Move 1a"},
    {2, "Move 1b"},
    {3, "Turn Right + Move 2a"},
    {4, "Turn? + Move 2b"},
    {6, "Turn? + Stand 2a"},
    {7, "Turn? + Stand 2b"},
    {9, "Move 3"},
    {11, "Attack 1b"},
    {12, "Pick Item 1"},
    {13, "Pick Item 2"},
    {14, "Shoot / Throw Missile 1"},
    {15, "Shoot / Throw Missile 2"},
    {17, "Spawn / Apparition / Still"},
    {19, "Death"},
    {21, "??21??"},
    {22, "??22??"},
    {23, "Put Item on Table"},
    {24, "Take Item from Table"},
    {27, "State 0 / Refuse"},
    {28, "State 1 / Yell Call / Accept"},
    {29, "State 2 / Blink"},
    {30, "State 3 / Sorry"},
    {31, "??31??"},
    {32, "Think"},
    {41, "??Take Bone??"},
    {42, "??Put Bone??"},
    {47, "??Switch Button??"},
    {255, "---"},
};

template <size_t N>
const char* NameOf(const CodeName (&table)[N], int code) {
    for (const CodeName& entry : table)
        if (entry.code == code) return entry.name;
    return "Unknown";
}

char* CopyName(const char* name, char* out, size_t outSize) {
    if (!ZIsValidPointer(out) || outSize == 0) return nullptr;
    std::snprintf(out, outSize, "%s", name);
    return out;
}

}  // namespace

char* DM2_CreatureSoundName(int code, char* out, size_t outSize) {
    return CopyName(NameOf(kCreatureSoundNames, code), out, outSize);
}

char* DM2_AnimSequenceName(int code, char* out, size_t outSize) {
    return CopyName(NameOf(kAnimSequenceNames, code & 0xFF), out, outSize);
}

char* DM2_CreatureSoundName(int code, char* out) { return DM2_CreatureSoundName(code, out, kDM2AnimNameMin); }

char* DM2_AnimSequenceName(int code, char* out) { return DM2_AnimSequenceName(code, out, kDM2AnimNameMin); }
