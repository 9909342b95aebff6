// The unmerge tool (see gdat_tools.h).
#include "gdat/gdat_tools.h"

#include "core/log.h"
#include "core/zfile.h"
#include "gdat/gdat_builder.h"

// Loads the source archive, merges the chosen entries into an empty one and saves that to the
// output path; a source that fails to open or load ends the work before anything is written.
bool GDATTool_Unmerge(const char* source, const char* output, int category, int type, bool) {
    if (!source || !output) return false;
    ZFile in;
    const bool opened = in.Open(source, true);
    LogColor(1, 15, 0, "Unmerging %s from %s CAT = %d TYPE = %d\n", output, source, category, type);
    LogResetColor();
    if (!opened) return false;
    GDAT from;
    if (!from.Load(&in)) {
        LogError("Can't read the archive %s: nothing unmerged into %s\n", source, output);
        return false;
    }
    GDAT to;
    const bool merged = to.MergeCategoryType(&from, category, type);
    // Saves even after a failed merge, whose result is returned last.
    if (!to.Finalize() || !to.Save(output)) return false;
    return merged;
}
