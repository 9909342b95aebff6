// GUI classes of the editor window: a Screen holds up to 64 Elements,
// rectangles that draw themselves through a draw callback and react to input
// through an input callback. An Element carries up to 16 named pointer-sized
// variables, through which loaders, editor commands and the engine talk to a
// view ("DUNGEON", "MAP", "CURSORX" ...); a name never set reads 0. A Window
// is an Element that a Screen finds by name. GSurface wraps an SDL surface
// made from a GImage so that pictures can be blitted to the window.
//
// Threads: the graphics thread draws a Screen while the UI loop, the console
// reader and the engine change Element variables and add Elements. Every
// field another thread may touch after an Element joins a Screen is atomic;
// a new variable becomes visible only once its name is copied and its value
// stored, and a Screen publishes an Element in one store into a free slot
// (slots are never emptied again).
//
// Drawing: Element::Draw sets the graphics draw offset to the Element's
// position for its outline and its draw callback, so pixels, rectangles and
// texts inside a callback are relative to the Element, while picture blits
// take window coordinates (callbacks that blit add x and y themselves).
#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <mutex>

class Element;
class GImage;

constexpr int kScreenSlots = 64;
constexpr int kElementVariables = 16;
constexpr int kGuiNameSize = 32;  // names hold at most 31 characters

// What the UI loop tells an input callback about the mouse (by value).
struct MouseState {
    int x = 0;  // mouse position relative to the Element
    int y = 0;
    bool wheelDown = false;
    bool wheelUp = false;
    bool pressed = false;   // a button went down in this event
    bool held = false;      // a button is down
    bool released = false;  // a button went up in this event
    bool left = false;
    bool right = false;
    bool extra = false;  // a middle-button or wheel event
};

// Draw callback; the result is ignored.
using ElementDrawCallback = bool (*)(Element* element);
// Input callback with the UI loop's key-state table (323 ints); the result
// is ignored.
using ElementInputCallback = bool (*)(Element* element, int* keys, MouseState mouse);

// Holds an Element's draw callback.
class ElementRenderer {
public:
    ElementRenderer(ElementDrawCallback callback, Element* ownerElement);
    virtual ~ElementRenderer();

    ElementDrawCallback drawCallback = nullptr;
    Element* owner = nullptr;
};

class Element {
public:
    Element();
    virtual ~Element();
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    void Move(int newX, int newY);
    bool Resize(int newW, int newH);
    void SetHover(bool on);
    void SetHidden(bool on);
    // At most 31 characters are kept; false for a null text.
    bool SetName(const char* text);
    const char* GetName() const { return name; }
    // Replaces (and releases) the renderer; the Element owns it.
    bool SetRenderer(ElementRenderer* newRenderer);
    // Calls the input callback when there is one. True.
    bool CallInput(int* keys, MouseState mouse);
    // Outline in the state colour, then the draw callback, both relative to
    // the Element. Nothing is drawn without a valid renderer. True.
    bool Draw();

    // Stores the value under the name (case-sensitive); a new name takes the
    // first free slot. False when all 16 slots hold other names, or for a
    // null name.
    bool SetVariable(const char* varName, intptr_t value);
    // Value of the slot with that name; 0 when there is none.
    intptr_t GetVariable(const char* varName) const;
    bool SetVariablePtr(const char* varName, const void* pointer);

    ElementRenderer* renderer = nullptr;  // owned
    std::atomic<ElementInputCallback> inputCallback{nullptr};
    char name[kGuiNameSize] = "Element";
    std::atomic<char*> varNames[kElementVariables] = {};  // ZMEM copies
    std::atomic<intptr_t> varValues[kElementVariables] = {};
    std::atomic<bool> hovered{false};
    std::atomic<bool> dragging{false};
    std::atomic<bool> draggable{false};
    std::atomic<bool> hidden{false};
    int isWindow = 0;
    std::atomic<int> x{0};
    std::atomic<int> y{0};
    std::atomic<int> w{1};
    std::atomic<int> h{1};
    std::atomic<int> dragDx{0};
    std::atomic<int> dragDy{0};

private:
    std::mutex varMutex_;  // serialises writers of the variable slots
};

// An Element that Screen::FindWindow finds by name.
class Window : public Element {
public:
    Window();
    ~Window() override;
};

// A new Element with a new renderer {draw callback, owner = the Element}
// and the input callback.
Element* Element_Create(ElementDrawCallback draw, ElementInputCallback input);

class Screen {
public:
    Screen();
    // The Elements are not owned and stay alive.
    virtual ~Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    // First slot holding a valid Window with that name; null otherwise.
    Element* FindWindow(const char* windowName) const;
    // Stores the Element in the first empty slot; with all 64 taken it is
    // dropped silently. An invalid Element is refused with
    // "Can't add new GFX Element". True.
    bool AddElement(Element* element);
    // Nothing when apply is false; otherwise SetVariablePtr on every valid,
    // non-hidden Element. True.
    bool BroadcastVariable(const char* varName, intptr_t value, bool apply);
    // Element::Draw on every valid, non-hidden Element in slot order. True.
    bool DrawAll();
    // The Element of a slot; null for an empty slot or an index outside 0-63.
    Element* GetSlot(int index) const;

    int reserved = 0;
    int width = 640;
    int height = 480;
    std::atomic<Element*> slots[kScreenSlots] = {};
    char name[kGuiNameSize] = "Screen";
};

Screen* Screen_Create();

// An SDL surface made from a GImage (same pixels, no colour key).
class GSurface {
public:
    // The picture is copied, not kept; an invalid picture gives no surface.
    explicit GSurface(const GImage* image);
    // A w x h surface of one colour (components clamped to 0-255).
    GSurface(int width, int height, int r, int g, int b);
    virtual ~GSurface();
    GSurface(const GSurface&) = delete;
    GSurface& operator=(const GSurface&) = delete;

    SDL_Surface* Surface() const { return surface; }

    SDL_Surface* surface = nullptr;  // owned
};

// Reads a BMP file into a new GSurface; null when it cannot be read.
GSurface* GSurface_LoadBMP(const char* path);
