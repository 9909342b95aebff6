// The one reporter of the end of a logged step: "done." in colour 10 or
// "failed." in colour 12, then the plain colour again. Gives back ok, so
// that a step can end with `return LogDoneOrFailed(ok);`.
#pragma once

#include "core/log.h"

inline bool LogDoneOrFailed(bool ok) {
    if (ok)
        LogColor(1, 10, 0, "done.\n");
    else
        LogColor(1, 12, 0, "failed.\n");
    LogResetColor();
    return ok;
}
