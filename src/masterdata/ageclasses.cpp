#include "ageclasses.h"

namespace kb {

Status RecomputeAgeClasses() {
    // The age class rules come with the player register; until then the stored classes stay.
    return Status::success();
}

} // namespace kb
