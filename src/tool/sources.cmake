# kbtool: each subsystem's commands live in commands_<sub>.cpp.
target_sources(kbtool PRIVATE
  tool/kbtool.cpp tool/commands.cpp tool/commands.h
  tool/commands_lists.cpp tool/commands_league.cpp tool/commands_clubgames.cpp tool/commands_printouts.cpp
  tool/commands_backup.cpp tool/commands_update.cpp tool/commands_web.cpp
)
