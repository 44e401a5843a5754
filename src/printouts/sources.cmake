set(KB_PRINTOUTS_DOMAIN
)
set(KB_PRINTOUTS_UI
  printouts/ui/adressendrucken.cpp printouts/ui/adressendrucken.h
)
