#include "commands.h"

namespace kb::tool {

QList<Command> listCommands() { return {}; }

} // namespace kb::tool
