// Shared helpers of the engine-world tests: emptying every definition table
// between tests, and resources.csv rows written from the file's column
// layout (kind, index, key, set, folder, label, pass, parent, item name).
#pragma once

#include <string>
#include <vector>

#include "engine/world/resource_registry.h"

namespace worldtest {

inline void ResetAllDefinitions() { ResetAllResourceDefs(); }

// One line of a semicolon file from its cells (no empty cells: the table
// reader skips them, which would shift the columns after them).
inline std::string Line(const std::vector<std::string>& cells) {
    std::string line;
    for (size_t i = 0; i < cells.size(); ++i) line += (i ? ";" : "") + cells[i];
    return line + "\n";
}

// A whole file: a header row, then the rows. The table takes its column
// count from the header, so the header names 40 columns.
inline std::string File(const std::vector<std::vector<std::string>>& rows) {
    std::string text;
    for (int c = 0; c < 40; ++c) text += (c ? ";C" : "C") + std::to_string(c);
    text += "\n";
    for (const auto& r : rows) text += Line(r);
    return text;
}

}  // namespace worldtest
