#pragma once
// Age classes of the players, recomputed from their birth dates.
#include "core/result.h"

namespace kb {

// Recomputes every player's age class for the current year (start sequence).
Status RecomputeAgeClasses();

} // namespace kb
