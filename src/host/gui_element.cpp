// Element, its renderer and Window: the rectangles of the editor window with
// their named variables, outline and callbacks.
#include "host/gui.h"

#include <cstring>

#include "core/zmem.h"
#include "host/server_gfx.h"

// Keeps the state of one rectangle of the editor window and turns a redraw or an input event into
// a call of its callback. SetVariable and GetVariable pass values between threads: writers queue
// on a mutex of the Element, while readers take no lock and rely on the order of the atomic
// stores. Drawing, replacing and deleting the renderer happen under the SDL lock instead, so a
// redraw cannot lose its renderer halfway.
ElementRenderer::ElementRenderer(ElementDrawCallback callback, Element* ownerElement)
    : drawCallback(callback), owner(ownerElement) {}

ElementRenderer::~ElementRenderer() = default;

Element::Element() = default;

Element::~Element() {
    for (int i = 0; i < kElementVariables; ++i) {
        // The copies came from ZRequestMem, so they go back through ZReleaseMem, each taken out of
        // its slot first.
        char* n = varNames[i].exchange(nullptr);
        if (n != nullptr) ZReleaseMem(n);
        varValues[i].store(0);
    }
    GfxSdlLock lock;  // a redraw may be using the renderer
    delete renderer;
    renderer = nullptr;
}

void Element::Move(int newX, int newY) {
    x.store(newX);
    y.store(newY);
}

bool Element::Resize(int newW, int newH) {
    w.store(newW);
    h.store(newH);
    return true;
}

void Element::SetHover(bool on) { hovered.store(on); }

void Element::SetHidden(bool on) { hidden.store(on); }

bool Element::SetName(const char* text) {
    if (text == nullptr) return false;
    // strncpy writes no terminator when the text has 31 or more characters, so the last byte is
    // set by hand.
    std::strncpy(name, text, kGuiNameSize - 1);
    name[kGuiNameSize - 1] = '\0';
    return true;
}

bool Element::SetRenderer(ElementRenderer* newRenderer) {
    GfxSdlLock lock;  // Draw reads the renderer under the same lock
    // Passing the renderer already in use keeps it; deleting it here would leave a dead pointer in
    // the field.
    if (newRenderer != renderer) delete renderer;
    renderer = newRenderer;
    return true;
}

bool Element::CallInput(int* keys, MouseState mouse) {
    // Loaded once, so a null stored by another thread between the test and the call does no harm.
    ElementInputCallback callback = inputCallback.load();
    if (callback != nullptr) callback(this, keys, mouse);
    return true;
}

bool Element::Draw() {
    // The lock keeps the draw offset ours for the whole Element.
    GfxSdlLock lock;
    if (!ZIsValidPointer(renderer)) return true;
    int r = 255, g = 255, b = 0;
    // Dragging wins over hovering: blue while dragged, white while hovered, yellow otherwise.
    if (dragging.load()) {
        r = 32;
        g = 144;
        b = 255;
    } else if (hovered.load()) {
        b = 255;
    }
    GfxSetOffset(x.load(), y.load());
    // The outline lies outside the content: an Element at 10,20 with w 100 and h 50 gets window
    // columns 9 to 111 and rows 19 to 71.
    GfxRect(-1, -1, w.load() + 1, h.load() + 1, r, g, b, false);
    if (renderer->drawCallback != nullptr) renderer->drawCallback(this);
    GfxResetOffset();
    return true;
}

bool Element::SetVariable(const char* varName, intptr_t value) {
    if (varName == nullptr) return false;
    std::lock_guard<std::mutex> guard(varMutex_);
    // All slots are searched for the name before a free one is taken, so a name never fills two
    // slots.
    for (int i = 0; i < kElementVariables; ++i) {
        const char* n = varNames[i].load(std::memory_order_acquire);
        if (n != nullptr && std::strcmp(n, varName) == 0) {
            varValues[i].store(value, std::memory_order_release);
            return true;
        }
    }
    for (int i = 0; i < kElementVariables; ++i) {
        if (varNames[i].load(std::memory_order_acquire) != nullptr) continue;
        size_t length = std::strlen(varName);
        char* copy = static_cast<char*>(ZRequestMem(static_cast<int>(length + 1), 1));
        if (copy == nullptr) return false;
        std::memcpy(copy, varName, length + 1);
        // The value first: a reader that finds the name also finds the value.
        varValues[i].store(value, std::memory_order_release);
        varNames[i].store(copy, std::memory_order_release);
        return true;
    }
    return false;
}

intptr_t Element::GetVariable(const char* varName) const {
    if (varName == nullptr) return 0;
    for (int i = 0; i < kElementVariables; ++i) {
        const char* n = varNames[i].load(std::memory_order_acquire);
        if (n != nullptr && std::strcmp(n, varName) == 0) return varValues[i].load(std::memory_order_acquire);
    }
    return 0;
}

bool Element::SetVariablePtr(const char* varName, const void* pointer) {
    SetVariable(varName, reinterpret_cast<intptr_t>(pointer));
    return true;
}

Window::Window() {
    isWindow = 1;
    SetName("Window");
}

Window::~Window() = default;

Element* Element_Create(ElementDrawCallback draw, ElementInputCallback input) {
    Element* element = new Element();
    // Set without the SDL lock, because no Screen can hold the new Element yet.
    element->renderer = new ElementRenderer(draw, element);
    element->inputCallback.store(input);
    return element;
}
