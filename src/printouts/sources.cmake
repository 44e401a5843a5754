set(KB_PRINTOUTS_DOMAIN
  printouts/spielerliste.h
)
set(KB_PRINTOUTS_UI
  printouts/ui/adressendrucken.cpp printouts/ui/adressendrucken.h
  printouts/ui/spielerdruck.cpp printouts/ui/spielerdruck.h
)
