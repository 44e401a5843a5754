target_sources(kb_domain PRIVATE
  core/calendar.cpp core/calendar.h
  core/clock.cpp core/clock.h
  core/database.cpp core/database.h
  core/fileutil.cpp core/fileutil.h
  core/folders.cpp core/folders.h
  core/result.h
  core/schema.cpp core/schema.h
  core/sqlrows.cpp core/sqlrows.h
  core/startup.cpp core/startup.h
  core/version.cpp
  core/viewsettings.cpp core/viewsettings.h
)
