// The fourteen heading lines the graphics-set loaders print, in loading
// order, for the tests that read the engine's console output.
#pragma once

#include <string>
#include <vector>

namespace qdltest {

// The headings of one pass.
inline std::vector<std::string> GraphicsSetHeadings() {
    return {"Loading voices SFX ...\n",
            "Loading single images GFX ...\n",
            "Loading fonts GFX ...\n",
            "Loading champions GFX ...\n",
            "Loading spell missiles GFX ...\n",
            "Loading teleporters GFX ...\n",
            "Loading doors GFX ...\n",
            "Loading door decorations GFX ...\n",
            "Loading basic GFX set...\n",
            "Loading floor decorations GFX ...\n",
            "Loading wall decorations GFX ...\n",
            "Loading part decorations GFX ...\n",
            "Loading items GFX ...\n",
            "Loading creatures GFX ...\n"};
}

// Pass 1, then pass 0.
inline std::vector<std::string> GraphicsSetHeadingsTwice() {
    std::vector<std::string> twice = GraphicsSetHeadings();
    const std::vector<std::string> once = GraphicsSetHeadings();
    twice.insert(twice.end(), once.begin(), once.end());
    return twice;
}

}  // namespace qdltest
