// GUI classes: Element variables, outlines and callbacks, Screen slots,
// windows and broadcasts, and GSurface pictures. Drawing tests read the
// pixels of the dummy-driver window.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "core/gimage.h"
#include "gfx_window_fixture.h"
#include "host/gui.h"
#include "host/server_gfx.h"
#include "support/test_support.h"

namespace {

using gfxtest::Mapped;
using gfxtest::Pixel;

// A repeated SetVariable finds its name and overwrites that slot, so the second "MAP" call changes
// 3 to 5 and leaves varNames[1] null. A read alone can't tell an unset name from one set to 0.
TEST(ElementVariables, NamesKeepOneSlotAndUnknownNamesReadZero) {
    Element e;
    EXPECT_EQ(e.GetVariable("MAP"), 0);
    EXPECT_TRUE(e.SetVariable("MAP", 3));
    EXPECT_TRUE(e.SetVariable("MAP", 5));
    EXPECT_EQ(e.GetVariable("MAP"), 5);
    EXPECT_NE(e.varNames[0].load(), nullptr);
    EXPECT_EQ(e.varNames[1].load(), nullptr);  // still one slot
    // Case matters.
    EXPECT_EQ(e.GetVariable("map"), 0);
    EXPECT_FALSE(e.SetVariable(nullptr, 1));
    EXPECT_EQ(e.GetVariable(nullptr), 0);
    // The name is copied, not kept.
    char name[8];
    // The buffer is rewritten after the call: an Element that kept the pointer would now hold the
    // name XXXXXXX, and looking up CURSORX would give 0.
    std::strcpy(name, "CURSORX");
    e.SetVariable(name, 12);
    std::strcpy(name, "XXXXXXX");
    EXPECT_EQ(e.GetVariable("CURSORX"), 12);
    // Pointers round trip, negative values too.
    int object = 0;
    EXPECT_TRUE(e.SetVariablePtr("DUNGEON", &object));
    EXPECT_EQ(reinterpret_cast<int*>(e.GetVariable("DUNGEON")), &object);
    e.SetVariable("CURSORY", -7);
    EXPECT_EQ(e.GetVariable("CURSORY"), -7);
}

TEST(ElementVariables, TheSeventeenthNameIsRefusedAndNothingIsLost) {
    Element e;
    for (int i = 0; i < kElementVariables; ++i)
        ASSERT_TRUE(e.SetVariable(("V" + std::to_string(i)).c_str(), 100 + i)) << i;
    // V0 to V15 have filled the table, so V16 finds no free slot. It must fail rather than push
    // out an older name, which the loop below checks by reading all the values back.
    EXPECT_FALSE(e.SetVariable("V16", 1));
    EXPECT_FALSE(e.SetVariablePtr("V17", nullptr) && e.GetVariable("V17") != 0);
    EXPECT_EQ(e.GetVariable("V16"), 0);
    for (int i = 0; i < kElementVariables; ++i)
        EXPECT_EQ(e.GetVariable(("V" + std::to_string(i)).c_str()), 100 + i) << i;
    // A known name still changes.
    EXPECT_TRUE(e.SetVariable("V15", 9));
    EXPECT_EQ(e.GetVariable("V15"), 9);
}

// A reader that finds a name finds its value: values are written before
// the name is published, and two writers never take the same slot.
TEST(ElementVariables, ConcurrentWritersAndReadersSeeWholeVariables) {
    // A name claims its slot only on its first write, so each round needs an empty Element to run
    // the race again.
    for (int round = 0; round < 20; ++round) {
        Element e;
        std::atomic<bool> go{false};
        std::atomic<bool> bad{false};
        // The writers start at 0 and 1 and step by 2: they share no name, but they compete for the
        // same free slots.
        auto writer = [&](int first) {
            while (!go.load()) {}
            for (int i = first; i < kElementVariables; i += 2)
                e.SetVariable(("N" + std::to_string(i)).c_str(), 1000 + i);
        };
        std::thread reader([&] {
            while (!go.load()) {}
            for (int pass = 0; pass < 200; ++pass)
                for (int i = 0; i < kElementVariables; ++i) {
                    intptr_t v = e.GetVariable(("N" + std::to_string(i)).c_str());
                    // 0 means the name isn't visible yet. For N3 the only other allowed value is
                    // 1003; anything else was published before its value or paired with another
                    // name's value.
                    if (v != 0 && v != 1000 + i) bad = true;
                }
        });
        std::thread a(writer, 0), b(writer, 1);
        go = true;
        a.join();
        b.join();
        // The threads hold references to e and the flags, so all three must be joined before the
        // round's locals go away.
        reader.join();
        EXPECT_FALSE(bad.load());
        // Sixteen names need all sixteen slots. Had both writers taken one slot, a name would be
        // lost and read 0 here.
        for (int i = 0; i < kElementVariables; ++i)
            EXPECT_EQ(e.GetVariable(("N" + std::to_string(i)).c_str()), 1000 + i);
    }
}

TEST(ElementBasics, DefaultsNamesAndCreation) {
    Element e;
    EXPECT_STREQ(e.GetName(), "Element");
    EXPECT_EQ(e.w.load(), 1);
    EXPECT_EQ(e.h.load(), 1);
    EXPECT_EQ(e.isWindow, 0);
    EXPECT_EQ(e.renderer, nullptr);
    EXPECT_TRUE(e.SetName("a name that is longer than thirty-one characters"));
    // A long name is cut to its first 31 characters and SetName still returns true; a null name
    // gives false.
    EXPECT_EQ(std::strlen(e.GetName()), 31u);
    EXPECT_EQ(std::string(e.GetName()), std::string("a name that is longer than thirty-one characters").substr(0, 31));
    EXPECT_FALSE(e.SetName(nullptr));

    Window window;
    EXPECT_EQ(window.isWindow, 1);
    EXPECT_STREQ(window.GetName(), "Window");

    // The lambda captures nothing, so it converts to a plain function pointer and can be compared
    // with the stored callback below.
    auto draw = [](Element*) { return true; };
    Element* made = Element_Create(draw, nullptr);
    ASSERT_NE(made->renderer, nullptr);
    EXPECT_EQ(made->renderer->owner, made);
    EXPECT_EQ(made->renderer->drawCallback, static_cast<ElementDrawCallback>(draw));
    made->Move(4, 5);
    EXPECT_TRUE(made->Resize(600, 610));
    EXPECT_EQ(made->x.load(), 4);
    EXPECT_EQ(made->y.load(), 5);
    EXPECT_EQ(made->w.load(), 600);
    EXPECT_EQ(made->h.load(), 610);
    delete made;
}

struct InputCall {
    Element* element;
    int* keys;
    MouseState mouse;
};
// Global because the callback is a plain function with nowhere to keep state. Entries outlive a
// test, so a test that counts them clears the list first.
std::vector<InputCall> g_inputs;

bool RecordInput(Element* e, int* keys, MouseState mouse) {
    g_inputs.push_back({e, keys, mouse});
    // CallInput is expected to return true although this returns false, so the callback's answer
    // is not passed on.
    return false;
}

TEST(ElementBasics, InputGoesToTheCallbackWhenThereIsOne) {
    g_inputs.clear();
    int keys[323] = {};
    MouseState m;
    m.x = 7;
    m.y = -2;
    m.right = true;
    m.wheelUp = true;
    Element* e = Element_Create(nullptr, &RecordInput);
    EXPECT_TRUE(e->CallInput(keys, m));
    ASSERT_EQ(g_inputs.size(), 1u);
    EXPECT_EQ(g_inputs[0].element, e);
    EXPECT_EQ(g_inputs[0].keys, keys);
    EXPECT_EQ(g_inputs[0].mouse.x, 7);
    EXPECT_EQ(g_inputs[0].mouse.y, -2);
    EXPECT_TRUE(g_inputs[0].mouse.right);
    EXPECT_TRUE(g_inputs[0].mouse.wheelUp);
    EXPECT_FALSE(g_inputs[0].mouse.left);
    Element plain;
    // With no callback the call still returns true, and the count staying at 1 shows that nothing
    // was recorded.
    EXPECT_TRUE(plain.CallInput(keys, m));
    EXPECT_EQ(g_inputs.size(), 1u);
    delete e;
}

class ElementDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip returns from SetUp at once, so the lines below don't run without a window. The
        // tests read pixels up to (606, 606), which 610 covers.
        GFX_NEED_WINDOW(610, 610);
        // Window and offset are shared by the whole process; what an earlier test left would shift
        // the drawing or colour pixels expected to be 0.
        GfxResetOffset();
        ServerGFX_Clear();
    }
};

// What the draw callback saw of the offset, and a pixel it drew at (0, 0).
int g_seenOffsetX = -1, g_seenOffsetY = -1;
bool DrawMarker(Element*) {
    GfxGetOffset(&g_seenOffsetX, &g_seenOffsetY);
    GfxPutPixel(0, 0, 255, 0, 0);
    return true;
}

TEST_F(ElementDrawing, OutlineCornersAndColoursFollowTheState) {
    struct Case {
        bool hovered, dragging;
        uint16_t colour;
    };
    // Dragging wins over hovering. The expected words keep the top four bits of red, three of
    // green and five of blue, at bits 12, 8 and 0. For (32, 144, 255) that is 0x2000 + 0x0400 +
    // 0x001F = 0x241F.
    const Case cases[] = {
        {false, false, 0xF700},  // (255, 255, 0)
        {true, false, 0xF71F},   // (255, 255, 255)
        {true, true, 0x241F},    // (32, 144, 255)
        {false, true, 0x241F},
    };
    for (const Case& c : cases) {
        ServerGFX_Clear();
        Element* e = Element_Create(&DrawMarker, nullptr);
        e->Move(4, 4);
        e->Resize(600, 600);
        e->SetHover(c.hovered);
        e->dragging = c.dragging;
        // -1 is not an expected offset, so a callback that was not run can't pass on the values
        // left by the case before.
        g_seenOffsetX = g_seenOffsetY = -1;
        EXPECT_TRUE(e->Draw());
        // The outline runs from x - 1 to x + w + 1: for an Element at 4 with size 600 that is 3
        // and 605. The height works the same way.
        for (auto [x, y] : {std::pair{3, 3}, {605, 3}, {3, 605}, {605, 605}, {300, 3}, {3, 300}})
            EXPECT_EQ(Pixel(x, y), c.colour) << x << "," << y;
        // The pixels diagonally outside two corners and the one at the centre stay 0: the outline
        // doesn't spread outwards and the inside isn't filled.
        EXPECT_EQ(Pixel(2, 2), 0);
        EXPECT_EQ(Pixel(606, 606), 0);
        EXPECT_EQ(Pixel(300, 300), 0);
        // The callback draws relative to the Element.
        EXPECT_EQ(g_seenOffsetX, 4);
        EXPECT_EQ(g_seenOffsetY, 4);
        EXPECT_EQ(Pixel(4, 4), 0xF000);
        // The offset is back at (0, 0) afterwards.
        int ox = 9, oy = 9;
        GfxGetOffset(&ox, &oy);
        EXPECT_EQ(ox, 0);
        EXPECT_EQ(oy, 0);
        delete e;
    }
}

TEST_F(ElementDrawing, NoRendererDrawsNothing) {
    Element e;
    e.Move(10, 10);
    e.Resize(20, 20);
    EXPECT_TRUE(e.Draw());
    EXPECT_EQ(Pixel(9, 9), 0);
    // A renderer without a callback still gets its outline.
    e.SetRenderer(new ElementRenderer(nullptr, &e));
    e.Draw();
    // The same rule as for the large Element: 10 - 1 = 9 and 10 + 20 + 1 = 31.
    EXPECT_EQ(Pixel(9, 9), 0xF700);
    EXPECT_EQ(Pixel(31, 31), 0xF700);
}

// Draw callbacks that paint one pixel in their own colour at the same spot,
// to see the drawing order.
bool PaintRed(Element*) {
    GfxPutPixel(0, 0, 255, 0, 0);
    return true;
}
bool PaintBlue(Element*) {
    GfxPutPixel(0, 0, 0, 0, 255);
    return true;
}

TEST_F(ElementDrawing, TheScreenDrawsVisibleElementsInSlotOrder) {
    Screen screen;
    Element* red = Element_Create(&PaintRed, nullptr);
    Element* blue = Element_Create(&PaintBlue, nullptr);
    // Both keep the default size of 1 by 1, so their outlines lie at 49 and 52 and don't cover the
    // pixel at (50, 50) that the test reads.
    red->Move(50, 50);
    blue->Move(50, 50);
    screen.AddElement(red);
    screen.AddElement(blue);
    EXPECT_TRUE(screen.DrawAll());
    EXPECT_EQ(Pixel(50, 50), 0x001F);  // blue, the later slot

    // Without this the pixel would still hold the first pass, and the red below would not prove a
    // new draw.
    ServerGFX_Clear();
    blue->SetHidden(true);
    screen.DrawAll();
    EXPECT_EQ(Pixel(50, 50), 0xF000);
    delete red;
    delete blue;
}

TEST(ScreenSlots, SixtyFourElementsFitAndTheNextIsDropped) {
    Screen screen;
    EXPECT_EQ(screen.width, 640);
    EXPECT_EQ(screen.height, 480);
    EXPECT_STREQ(screen.name, "Screen");
    std::vector<Element*> made;
    // One Element more than there are slots. AddElement returns true for that one too, so its
    // result doesn't tell whether the Element was stored; only the slots do.
    for (int i = 0; i < kScreenSlots + 1; ++i) {
        made.push_back(new Element());
        EXPECT_TRUE(screen.AddElement(made.back()));
    }
    for (int i = 0; i < kScreenSlots; ++i) EXPECT_EQ(screen.GetSlot(i), made[i]) << i;
    for (int i = 0; i < kScreenSlots; ++i) EXPECT_NE(screen.GetSlot(i), made.back());
    EXPECT_EQ(screen.GetSlot(-1), nullptr);
    EXPECT_EQ(screen.GetSlot(kScreenSlots), nullptr);
    // An invalid Element is refused with the message.
    Screen other;
    // Here too the result is true; the message and the empty slot 0 are what show the refusal.
    auto out = qdltest::Capture([&] { EXPECT_TRUE(other.AddElement(nullptr)); });
    EXPECT_NE(out.err.find("Can't add new GFX Element"), std::string::npos) << out.err;
    EXPECT_EQ(other.GetSlot(0), nullptr);
    // The Elements belong to the test. They go before the Screen objects do, so the Screen
    // destructor must not touch the pointers in its slots.
    for (Element* e : made) delete e;
}

TEST(ScreenSlots, ElementsAddedFromManyThreadsEachTakeTheirOwnSlot) {
    Screen screen;
    std::vector<Element*> made(kScreenSlots);
    for (auto& e : made) e = new Element();
    std::vector<std::thread> threads;
    // Thread t adds made[t], made[t + 4] and so on, so each Element is added once while the
    // threads race for slots.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = t; i < kScreenSlots; i += 4) screen.AddElement(made[i]);
        });
    for (auto& t : threads) t.join();
    std::vector<Element*> seen;
    for (int i = 0; i < kScreenSlots; ++i) seen.push_back(screen.GetSlot(i));
    // Which slot an Element gets depends on timing, so both lists are sorted. A slot taken twice
    // would lose one Element and leave a null, and the lists would differ.
    std::sort(seen.begin(), seen.end());
    std::vector<Element*> expected = made;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(seen, expected);
    for (Element* e : made) delete e;
}

TEST(ScreenSlots, FindWindowMatchesOnlyWindowsByName) {
    Screen screen;
    Element plain;
    // The plain Element has the same name and comes first, so a search by name alone would return
    // it instead of a Window.
    plain.SetName("MAP");
    Window first, second;
    first.SetName("MAP");
    second.SetName("MAP");
    screen.AddElement(&plain);
    EXPECT_EQ(screen.FindWindow("MAP"), nullptr);
    screen.AddElement(&first);
    screen.AddElement(&second);
    // Of two windows with one name, the one in the earlier slot is found.
    EXPECT_EQ(screen.FindWindow("MAP"), &first);
    EXPECT_EQ(screen.FindWindow("Map"), nullptr);
    EXPECT_EQ(screen.FindWindow(nullptr), nullptr);
}

TEST(ScreenSlots, BroadcastReachesVisibleElementsOnlyWhenApplied) {
    Screen screen;
    Element a, b, hidden;
    hidden.SetHidden(true);
    screen.AddElement(&a);
    screen.AddElement(&hidden);
    // Added after the hidden Element, so the broadcast must step over that one and carry on rather
    // than stop there.
    screen.AddElement(&b);
    // With the last argument false the call reports success but changes no Element.
    EXPECT_TRUE(screen.BroadcastVariable("MARKER", 2, false));
    EXPECT_EQ(a.GetVariable("MARKER"), 0);
    EXPECT_TRUE(screen.BroadcastVariable("MARKER", 2, true));
    EXPECT_EQ(a.GetVariable("MARKER"), 2);
    EXPECT_EQ(b.GetVariable("MARKER"), 2);
    EXPECT_EQ(hidden.GetVariable("MARKER"), 0);
}

// A 24-bit bottom-up BMP written from the file layout: 2 x 2 pixels, rows
// padded to 8 bytes, pixels stored B, G, R.
std::vector<unsigned char> TwoByTwoBmp() {
    std::vector<unsigned char> f;
    auto u16 = [&](unsigned v) {
        f.push_back(v & 0xFF);
        f.push_back((v >> 8) & 0xFF);
    };
    auto u32 = [&](unsigned v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    f.push_back('B');
    f.push_back('M');
    // 54 bytes of headers (14 + 40) plus two rows of 8. A row has 2 * 3 = 6 bytes of pixels and is
    // padded to a multiple of 4.
    u32(54 + 16);
    u32(0);
    u32(54);
    u32(40);
    u32(2);
    u32(2);
    u16(1);
    u16(24);
    u32(0);
    u32(16);
    u32(2835);
    u32(2835);
    u32(0);
    u32(0);
    // Bottom row first: (0,1) blue, (1,1) white; then (0,0) red, (1,0) green.
    const unsigned char rows[2][8] = {{255, 0, 0, 255, 255, 255, 0, 0}, {0, 0, 255, 0, 255, 0, 0, 0}};
    for (const auto& row : rows) f.insert(f.end(), row, row + 8);
    return f;
}

// The R, G, B of a surface pixel.
void SurfaceRgb(SDL_Surface* s, int x, int y, int* r, int* g, int* b) {
    const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
    // Pixels may be narrower than 32 bits. Starting at 0 keeps the bytes that the copy doesn't
    // fill from reaching SDL_GetRGB.
    Uint32 v = 0;
    std::memcpy(&v, p, s->format->BytesPerPixel);
    Uint8 cr, cg, cb;
    SDL_GetRGB(v, s->format, &cr, &cg, &cb);
    *r = cr;
    *g = cg;
    *b = cb;
}

TEST(GSurfaces, PicturesKeepTheirPixelsAndBadInputGivesNoSurface) {
    GImage image;
    image.Create(2, 1);
    image.SetPixel(0, 0, PackColor(10, 20, 30, 0));
    image.SetPixel(1, 0, PackColor(200, 100, 50, 0));
    GSurface s(&image);
    ASSERT_NE(s.Surface(), nullptr);
    EXPECT_EQ(s.Surface()->w, 2);
    EXPECT_EQ(s.Surface()->h, 1);
    int r, g, b;
    SurfaceRgb(s.Surface(), 1, 0, &r, &g, &b);
    EXPECT_EQ(r, 200);
    EXPECT_EQ(g, 100);
    EXPECT_EQ(b, 50);

    GSurface solid(3, 2, 64, 255, 64);
    ASSERT_NE(solid.Surface(), nullptr);
    SurfaceRgb(solid.Surface(), 2, 1, &r, &g, &b);
    EXPECT_EQ(r, 64);
    EXPECT_EQ(g, 255);
    EXPECT_EQ(b, 64);
    // Components outside 0 to 255 are clamped, not wrapped: 300 gives 255 and -5 gives 0.
    GSurface clamped(1, 1, 300, -5, 128);
    SurfaceRgb(clamped.Surface(), 0, 0, &r, &g, &b);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(b, 128);

    // Create was not called, so there are no pixels to copy. Like a null image and the sizes
    // below, this leaves Surface() null, which users of a GSurface must check.
    GImage empty;
    EXPECT_EQ(GSurface(&empty).Surface(), nullptr);
    EXPECT_EQ(GSurface(nullptr).Surface(), nullptr);
    EXPECT_EQ(GSurface(0, 5, 1, 1, 1).Surface(), nullptr);
    EXPECT_EQ(GSurface(-3, 5, 1, 1, 1).Surface(), nullptr);
    EXPECT_EQ(GSurface(100000, 1, 1, 1, 1).Surface(), nullptr);
}

TEST(GSurfaces, LoadBmpReadsTheFileTopRowFirst) {
    qdltest::TempDir dir;
    dir.Write("pic.bmp", TwoByTwoBmp());
    dir.Write("junk.bmp", std::string("not a picture"));
    GSurface* s = nullptr;
    qdltest::Capture([&] { s = GSurface_LoadBMP("pic.bmp"); });
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->Surface(), nullptr);
    struct Px {
        int x, y, r, g, b;
    };
    // The file stores the blue and white row first, yet it must come out at y = 1: the loader has
    // to turn the rows over.
    for (const Px& p : {Px{0, 0, 255, 0, 0}, Px{1, 0, 0, 255, 0}, Px{0, 1, 0, 0, 255}, Px{1, 1, 255, 255, 255}}) {
        int r, g, b;
        SurfaceRgb(s->Surface(), p.x, p.y, &r, &g, &b);
        EXPECT_EQ(r, p.r) << p.x << "," << p.y;
        EXPECT_EQ(g, p.g) << p.x << "," << p.y;
        EXPECT_EQ(b, p.b) << p.x << "," << p.y;
    }
    delete s;
    qdltest::Capture([&] {
        EXPECT_EQ(GSurface_LoadBMP("missing.bmp"), nullptr);
        EXPECT_EQ(GSurface_LoadBMP("junk.bmp"), nullptr);
        EXPECT_EQ(GSurface_LoadBMP(nullptr), nullptr);
    });
}

}  // namespace
