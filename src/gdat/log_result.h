// The end of a logged step of the archive code: "done." in colour 10 or
// "failed." in colour 12, then the plain colour again.
#pragma once

#include "core/log.h"

inline void LogDoneOrFailed(bool ok) {
    if (ok)
        LogColor(1, 10, 0, "done.\n");
    else
        LogColor(1, 12, 0, "failed.\n");
    LogResetColor();
}
