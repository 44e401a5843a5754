set(KB_BACKUP_DOMAIN
)
set(KB_BACKUP_UI
  backup/ui/sicherung.cpp backup/ui/sicherung.h
)
