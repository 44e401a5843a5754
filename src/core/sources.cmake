target_sources(kb_domain PRIVATE
  core/calendar.cpp core/calendar.h
  core/changelog.cpp core/changelog.h
  core/changenotices.cpp core/changenotices.h
  core/clock.cpp core/clock.h
  core/database.cpp core/database.h
  core/fileutil.cpp core/fileutil.h
  core/folders.cpp core/folders.h
  core/log.cpp core/log.h
  core/result.h
  core/schema.cpp core/schema.h
  core/serveraddress.cpp core/serveraddress.h
  core/sqldialect.cpp core/sqldialect.h
  core/sqlrows.cpp core/sqlrows.h
  core/sqlstatement.cpp core/sqlstatement.h
  core/startup.cpp core/startup.h
  core/version.cpp
  core/viewsettings.cpp core/viewsettings.h
)
# Where an installed copy finds its shipped data, relative to its programs.
set_property(SOURCE core/folders.cpp APPEND PROPERTY COMPILE_DEFINITIONS KB_DATA_FROM_BIN="${KB_DATA_FROM_BIN}")
# The bulk writers bind through SQLite's own statements on the Qt driver's handle.
find_package(SQLite3 REQUIRED)
target_link_libraries(kb_domain PRIVATE SQLite::SQLite3)
