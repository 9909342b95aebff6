// Shared by the editor view, input and panel tests: small dungeons built
// through the model and a recorder of the text and rectangle calls.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dungeon/dungeon.h"
#include "host/server_gfx.h"

namespace editorfix {

inline uint8_t TileByte(int type, int attributes = 0) { return uint8_t((type << 5) | (attributes & 0x1F)); }

// Maps 0..maps-1 of 16 x 16 with every tile of map 0 set to fill; all
// sixteen databases ready for records.
inline std::unique_ptr<Dungeon> MakeDungeon(int kind = 1, int maps = 2, uint8_t fill = TileByte(kSquareFloor)) {
    auto d = std::make_unique<Dungeon>();
    d->kind = kind;
    for (int m = 0; m < maps; ++m) d->SetMapHeader(m, 16, 16, m, 0, 0, 1, 0);
    for (int x = 0; x < 32; x++)
        for (int y = 0; y < 32; y++) d->maps[0].tiles[x][y] = fill;
    const int* sizes = Dungeon_GetRecordSizeTable();
    for (int c = 0; c < 16; c++) d->AllocDatabase(c, sizes[c]);
    return d;
}

// A record of category c on (x, y) of the map with the words at 2 and 4;
// the tile's thing bit is set.
inline ThingId AddThing(Dungeon* d, int map, int x, int y, int c, uint16_t word2, uint16_t word4 = 0) {
    ThingId id = d->AllocRecord(c);
    EXPECT_FALSE(IsNullThing(id));
    uint8_t* r = d->GetRecord(c, ThingIndex(id));
    WriteLE16(r, kThingEnd);
    if (d->databases[c].recordSize >= 4) WriteLE16(r + 2, word2);
    if (d->databases[c].recordSize >= 6) WriteLE16(r + 4, word4);
    EXPECT_TRUE(d->LinkThing(map, x, y, id));
    d->maps[map].tiles[x][y] |= 0x10;
    return id;
}

struct Call {
    bool text;
    std::string what;  // the text, or "" for a rectangle
    int x1, y1, x2, y2;
    int r, g, b;
    bool filled;
};

// Records every GfxText and GfxRect call while it lives.
class Recorder : public GfxRecorder {
public:
    Recorder() { ServerGFX_SetRecorder(this); }
    ~Recorder() override { ServerGFX_SetRecorder(nullptr); }
    void Rect(int x1, int y1, int x2, int y2, int r, int g, int b, bool filled, int, int) override {
        calls.push_back({false, "", x1, y1, x2, y2, r, g, b, filled});
    }
    void Text(const char* text, int r, int g, int b, int x, int y, int, int) override {
        calls.push_back({true, text ? text : "", x, y, 0, 0, r, g, b, false});
    }
    // The first text call in a colour other than the black shadow with
    // that text; null when there is none.
    const Call* FindText(const std::string& text) const {
        for (const Call& c : calls)
            if (c.text && c.what == text && (c.r || c.g || c.b)) return &c;
        return nullptr;
    }
    // Coloured texts drawn at x, in order.
    std::vector<std::string> TextsAt(int x) const {
        std::vector<std::string> out;
        for (const Call& c : calls)
            if (c.text && c.x1 == x && (c.r || c.g || c.b)) out.push_back(c.what);
        return out;
    }
    bool Shadowed(const std::string& text) const {
        const Call* c = FindText(text);
        if (c == nullptr) return false;
        for (const Call& s : calls)
            if (s.text && s.what == text && !s.r && !s.g && !s.b && s.x1 == c->x1 + 1 && s.y1 == c->y1 + 1) return true;
        return false;
    }
    std::vector<Call> calls;
};

}  // namespace editorfix
