target_sources(kb_domain PRIVATE
  printouts/adressen.cpp printouts/adressen.h
  printouts/reportdocument.cpp printouts/reportdocument.h
  printouts/reportoutput.cpp printouts/reportoutput.h
  printouts/spielerliste.cpp printouts/spielerliste.h
)
target_sources(kb_ui PRIVATE
  printouts/ui/adressendrucken.cpp printouts/ui/adressendrucken.h
  printouts/ui/reportpreview.cpp printouts/ui/reportpreview.h
  printouts/ui/spielerdruck.cpp printouts/ui/spielerdruck.h
)
