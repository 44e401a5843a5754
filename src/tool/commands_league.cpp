#include "commands.h"

namespace kb::tool {

QList<Command> leagueCommands() { return {}; }

} // namespace kb::tool
