#include "commands.h"

namespace kb::tool {

QList<Command> printoutCommands() { return {}; }

} // namespace kb::tool
