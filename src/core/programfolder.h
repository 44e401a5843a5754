#pragma once
// Bringing a program folder into use: folders, databases, tables, repairs and club data.
#include "result.h"

namespace kb {

struct Folders;

// What the data module does at start: DataDir and TempDbDir, the main and the temporary database.
Status openDataModule(const Folders &folders);

// Opens a program folder as the main program does, but without window, start-up copy or guard
// (the command-line companion and tests).
Status openProgramFolder(const Folders &folders);

} // namespace kb
