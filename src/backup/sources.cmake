set(KB_BACKUP_DOMAIN
  backup/cabinet.cpp backup/cabinet.h
  backup/datensicherung.cpp backup/datensicherung.h
  backup/mailsenden.cpp backup/mailsenden.h
)
set(KB_BACKUP_UI
  backup/ui/sicherung.cpp backup/ui/sicherung.h
  backup/ui/mailsenden_ui.cpp backup/ui/mailsenden_ui.h
)

# The backup archives are cabinet files written and read with libgcab.
find_package(PkgConfig REQUIRED)
pkg_check_modules(GCAB REQUIRED IMPORTED_TARGET libgcab-1.0)
# kb_domain is defined after this list is read, so the link is made once the folder is done.
cmake_language(DEFER CALL target_link_libraries kb_domain PRIVATE PkgConfig::GCAB)
