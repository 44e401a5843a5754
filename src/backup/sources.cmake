target_sources(kb_domain PRIVATE
  backup/cabinet.cpp backup/cabinet.h
  backup/datacopy.cpp backup/datacopy.h
  backup/datensicherung.cpp backup/datensicherung.h
)
target_sources(kb_ui PRIVATE
  backup/ui/datenbankpanel.cpp backup/ui/datenbankpanel.h
  backup/ui/sicherung.cpp backup/ui/sicherung.h
)

# The backup archives are cabinet files written and read with libgcab.
find_package(PkgConfig REQUIRED)
pkg_check_modules(GCAB REQUIRED IMPORTED_TARGET libgcab-1.0)
target_link_libraries(kb_domain PRIVATE PkgConfig::GCAB)
