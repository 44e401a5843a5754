#include "commands.h"

namespace kb::tool {

QList<Command> backupCommands() { return {}; }

} // namespace kb::tool
