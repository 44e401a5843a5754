set(KB_PRINTOUTS_DOMAIN
  printouts/adressen.cpp printouts/adressen.h
  printouts/reportdocument.cpp printouts/reportdocument.h
  printouts/reportoutput.cpp printouts/reportoutput.h
  printouts/spielerliste.cpp printouts/spielerliste.h
  printouts/spielplandruck.cpp printouts/spielplandruck.h
)
set(KB_PRINTOUTS_UI
  printouts/ui/adressendrucken.cpp printouts/ui/adressendrucken.h
  printouts/ui/reportpreview.cpp printouts/ui/reportpreview.h
  printouts/ui/spielerdruck.cpp printouts/ui/spielerdruck.h
  printouts/ui/tdruck.cpp printouts/ui/tdruck.h
  printouts/ui/tadrdruck.h
)
