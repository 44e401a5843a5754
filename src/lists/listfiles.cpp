#include "listfiles.h"

namespace kb {

void convertOldListFiles(const QString &folder) {
    // The list file format and its scrambler come with the registration list module.
    Q_UNUSED(folder);
}

} // namespace kb
