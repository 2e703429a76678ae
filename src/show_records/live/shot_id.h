#pragma once
// The identifier of a live shot, layout group, rundown or cue: 128 random bits (a version 4
// UUID), new for each object made or opened. Show files never hold these; they point by position.
#include "base/uuid.h"

namespace app {
using ShotId = korvane::Uuid;
}
