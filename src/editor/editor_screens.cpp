// The editor's menu, welcome, about and file-directory screens.
#include "editor/editor_screens.h"

#include <atomic>
#include <cstdio>
#include <mutex>

#include "core/app_version.h"
#include "core/file_finder.h"
#include "core/gimage.h"
#include "core/zmem.h"
#include "dungeon/dungeon.h"
#include "editor/editor_pictures.h"
#include "editor/editor_view.h"
#include "editor/map_info_panel.h"
#include "host/gui.h"
#include "host/server_gfx.h"

namespace {

// Paints the editor's plain screens through the Gfx calls, each callback testing its Element first
// and returning true in any case. The menu screen loads the picture tables once per process before
// it draws the map info panel. The welcome panel takes no Element: it builds one surface on first
// use, keeps it and centres it in the window. The other screens keep nothing between calls and lay
// out their text afresh each time.
std::once_flag g_picturesOnce;
// A once_flag cannot be asked whether it has run, so this flag carries the answer for
// EditorScreens_PicturesLoaded.
std::atomic<bool> g_picturesLoaded{false};
std::atomic<GSurface*> g_welcomePanel{nullptr};
std::mutex g_welcomeMutex;

// The black copy goes first, one pixel right and down, so that the coloured text lies on top of
// it.
void Shadowed(const char* text, int r, int g, int b, int x, int y) {
    GfxText(text, 0, 0, 0, x + 1, y + 1);
    GfxText(text, r, g, b, x, y);
}

// Unused entries of "items" are null and end the column. A column may also fill all twelve, as
// LIST does, and then has no null at its end, so a loop must check the count as well.
struct MenuColumn {
    const char* heading;
    const char* items[12];
};

const MenuColumn kMenu[5] = {
    {"PROJECT", {"New", "Open", "Save", "----", "Export", "Import"}},
    {"EDIT",
     {"Undo Action", "Redo Action", "----", "World Header", "Map Header", "Map Tileset", "Map Creatures List",
      "Map Wall Decorations List", "Map Floor Decorations List", "Map Door Decorations List"}},
    {"VIEW", {"Show Creatures & Artifacts", "Show Pit Markers"}},
    {"LIST",
     {"Doors", "Teleporters", "Actuators", "Creatures / Artifacts", "Weapons", "Clothings", "Potions", "Scrolls",
      "Containers / Magic Maps", "Miscenaleous Items", "Missiles", "Clouds"}},
    {"HELP", {"About ..."}},
};

// Empty strings are blank lines: the about screen still moves down 20 pixels for them.
const char* const kCredits[10] = {
    "A workbench for the dungeons of classic dungeon crawlers.",
    "Map editor, dungeon files and conversions,",
    "graphics archives and the Vekran engine.",
    "",
    "Written with SDL, SDL_ttf and OpenGL.",
    "Scripts and console commands drive every tool.",
    "",
    "Dungeon files stay the property of their makers.",
    "This program ships none of their data.",
    "Thanks to every player who kept these dungeons alive.",
};

}  // namespace

bool EditorScreens_PicturesLoaded() { return g_picturesLoaded.load(); }

bool DrawMenuScreen(Element* element) {
    if (!ZIsValidPointer(element)) return true;
    Dungeon* dungeon = EditorView_Dungeon(element);
    const intptr_t map = element->GetVariable("MAP");
    // A second thread arriving during the load waits here until it is done, so no caller goes on
    // to the panel with half-filled tables. The flag is set last for the same reason.
    std::call_once(g_picturesOnce, [] {
        LoadEditorPictures();
        g_picturesLoaded.store(true);
    });

    // The range is tested on the full intptr_t before the cast, so a huge value cannot shrink into
    // a valid map number. Anything outside 0 to kMaxMaps - 1 becomes -1.
    DrawMapInfoPanel(dungeon, map >= 0 && map < kMaxMaps ? static_cast<int>(map) : -1, 512);

    for (int c = 0; c < 5; ++c) {
        // Columns start at x = 16, 116, 216, 316 and 416. Items follow 18 pixels apart, the first
        // at y = 34 and a twelfth at y = 232.
        const int x = 16 + 100 * c;
        Shadowed(kMenu[c].heading, 255, 255, 160, x, 16);
        for (int i = 0; i < 12 && kMenu[c].items[i] != nullptr; ++i)
            Shadowed(kMenu[c].items[i], 192, 192, 0, x, 16 + 18 * (i + 1));
    }
    for (int i = 0; i < 300; ++i) GfxPutPixel(i, i, 255, 0, 255);
    return true;
}

bool DrawFramedPanel(Element* element) {
    if (!ZIsValidPointer(element)) return true;
    // The size is read once, so both rectangles agree even if another thread resizes the Element
    // in between.
    const int w = element->w.load(), h = element->h.load();
    GfxRect(0, 0, w, h, 96, 96, 96, true);
    GfxRect(20, 20, w - 20, h - 20, 144, 64, 0, true);
    return true;
}

bool DrawWelcomeScreen(Element* element) {
    if (!ZIsValidPointer(element)) return true;
    const int w = element->w.load(), h = element->h.load();
    GfxRect(0, 0, w, h, 96, 96, 96, true);
    // Light lines on the top and left edges and dark ones on the right and bottom make the panel
    // look raised. They must follow the grey fill, which would cover them.
    GfxRect(0, 0, w, 1, 128, 128, 128, true);
    GfxRect(0, 0, 1, h, 128, 128, 128, true);
    GfxRect(w - 1, 0, w, h, 64, 64, 64, true);
    GfxRect(0, h - 1, w, h, 64, 64, 64, true);
    GfxRect(20, 20, w - 20, h - 20, 144, 64, 0, true);
    GfxRect(21, 21, w, 22, 64, 64, 64, true);
    GfxRect(21, 21, 21, h - 21, 64, 64, 64, true);
    GfxRect(w - 21, 21, w - 21, h - 21, 128, 128, 128, true);
    GfxRect(21, h - 21, w - 21, h - 21, 128, 128, 128, true);

    AppVersionInfo info;
    App_GetVersionInfo(&info);
    char line[64];
    std::snprintf(line, sizeof(line), "v %d.%d.%s", info.kernelMajor, info.kernelMinor, info.buildTag);
    Shadowed(line, 255, 255, 0, w - 80, 2);
    Shadowed("Welcome to Quandrel !", 255, 255, 0, w / 4, 80);
    // Text positions follow the width. At w = 640 the two choices start at x = 78 and x = 370.
    Shadowed("Start New Dungeon", 255, 255, 0, w / 5 - 50, 160);
    Shadowed("Load Data", 255, 255, 0, w / 2 + 50, 160);
    return true;
}

bool DrawBlankScreen(Element* element) {
    if (!ZIsValidPointer(element)) return true;
    GfxRect(0, 0, element->w.load(), element->h.load(), 96, 96, 96, true);
    return true;
}

bool DrawFileDirectoryScreen(Element* element) {
    if (!ZIsValidPointer(element)) return true;
    GfxRect(0, 0, element->w.load(), element->h.load(), 96, 96, 96, true);
    Shadowed("File Directory:", 255, 255, 0, 20, 20);

    // The folder is part of the pattern, so the working directory that
    // every other thread relies on never changes.
    char pattern[64];
    std::snprintf(pattern, sizeof(pattern), "gamedata/dm1/pc/*.%s", "dat");
    FileFinder finder(pattern);
    int count = 0;
    // GetName is used only after First or Next has reported a file, hence the do loop inside the
    // test.
    if (finder.First()) {
        char line[160];
        do {
            std::snprintf(line, sizeof(line), "%02d: %s", count, finder.GetName());
            // The colour depends on the position alone: the second file, numbered 01, is light
            // blue and the others are yellow.
            if (count == 1)
                Shadowed(line, 192, 192, 255, 20, 40 + 20 * count);
            else
                Shadowed(line, 255, 255, 0, 20, 40 + 20 * count);
            ++count;
        } while (finder.Next());
    }
    // Keeps "Close" 40 pixels below the last file. With three files the last is at y = 80 and
    // "Close" at 120; with none it sits at 60.
    const int closeY = count == 0 ? 60 : 40 + 20 * (count - 1) + 40;
    Shadowed("Close", 255, 255, 0, 20, closeY);
    return true;
}

bool DrawAboutScreen(Element* element) {
    if (!ZIsValidPointer(element)) return true;
    GfxRect(0, 0, element->w.load(), element->h.load(), 96, 96, 96, true);
    int y = 160;
    Shadowed("Quandrel v 0.9.x", 255, 255, 0, 80, y);
    // y moves before each line is drawn, so the ten credits run from 180 to 360 and "Close" lands
    // at 400.
    for (const char* credit : kCredits) {
        y += 20;
        Shadowed(credit, 255, 255, 0, 80, y);
    }
    Shadowed("Close", 255, 255, 0, 80, y + 40);
    return true;
}

bool ReadDungeonVariable(Element* element) {
    if (ZIsValidPointer(element)) (void)element->GetVariable("DUNGEON");
    return true;
}

bool DrawWelcomePanel() {
    GSurface* surface = g_welcomePanel.load();
    if (surface == nullptr) {
        std::lock_guard<std::mutex> hold(g_welcomeMutex);
        // Looks again under the mutex, because another thread may have built the panel while this
        // one waited. Without this a second surface would replace the first.
        surface = g_welcomePanel.load();
        if (surface == nullptr) {
            GImage picture;
            picture.Create(448, 272);
            picture.Fill(PackColor(102, 102, 102, 0));
            // Each later fill covers the inside of the one before, and the uncovered rims form the
            // frame, so the order matters. The fill from 2 to 446, for example, leaves a light rim
            // of two pixels on every side.
            picture.FillRect(PackColor(136, 136, 136, 0), 0, 0, 448, 272);
            picture.FillRect(PackColor(102, 102, 102, 0), 2, 2, 446, 270);
            picture.FillRect(PackColor(68, 68, 68, 0), 22, 22, 426, 250);
            picture.FillRect(PackColor(102, 34, 0, 0), 24, 24, 424, 248);
            picture.FillRect(PackColor(136, 68, 0, 0), 26, 26, 424, 248);
            surface = new GSurface(&picture);
            // Stored only when the surface is complete, since other threads read the pointer
            // without the mutex. It is kept for the life of the process.
            g_welcomePanel.store(surface);
        }
    }
    const bool ready = ServerGFX_IsInitialised();
    const int width = ready ? ServerGFX_GetWidth() : 320;
    const int height = ready ? ServerGFX_GetHeight() : 240;
    // The position may be negative: in the 320 x 240 case the panel starts at (-64, -16) and is
    // still centred.
    GfxBlitSurface(surface, (width - 448) / 2, (height - 272) / 2);
    return true;
}

bool FormatVersionText() {
    AppVersionInfo info;
    App_GetVersionInfo(&info);
    char text[128];
    std::snprintf(text, sizeof(text), "Quandrel %d.%d.%s Core %d (%s)", info.kernelMajor, info.kernelMinor,
                  info.buildTag, info.coreNumber, info.releaseName);
    return true;
}

bool FormatTestText() {
    char text[8];
    std::snprintf(text, sizeof(text), "Test");
    return true;
}
