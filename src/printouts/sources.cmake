target_sources(kb_domain PRIVATE
  printouts/adressen.cpp printouts/adressen.h
  printouts/kaderblattdruck.cpp printouts/kaderblattdruck.h
  printouts/listrows.cpp printouts/listrows.h
  printouts/reportdocument.cpp printouts/reportdocument.h
  printouts/reportoutput.cpp printouts/reportoutput.h
  printouts/scratchrows.h
  printouts/spielerliste.cpp printouts/spielerliste.h
  printouts/spielplandruck.cpp printouts/spielplandruck.h
)
target_sources(kb_ui PRIVATE
  printouts/ui/adressendrucken.cpp printouts/ui/adressendrucken.h
  printouts/ui/reportpreview.cpp printouts/ui/reportpreview.h
  printouts/ui/spielerdruck.cpp printouts/ui/spielerdruck.h
  printouts/ui/tdruck.cpp printouts/ui/tdruck.h
  printouts/ui/tadrliste.cpp printouts/ui/tadrliste.h
)
