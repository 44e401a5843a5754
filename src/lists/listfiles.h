#pragma once
// Registration list files on disk.
#include <QString>

namespace kb {

// Scrambles the old plain "*.SKB" list files of a folder into "*.SKBc" files (start sequence).
void convertOldListFiles(const QString &folder);

} // namespace kb
