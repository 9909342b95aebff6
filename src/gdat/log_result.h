// The reporter of a logged step's end lives in core (core/log_result.h);
// the archive code keeps including it by this name.
#pragma once

#include "core/log_result.h"
