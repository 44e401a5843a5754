#include "commands.h"

namespace kb::tool {

QList<Command> updateCommands() { return {}; }

} // namespace kb::tool
