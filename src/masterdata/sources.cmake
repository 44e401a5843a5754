target_sources(kb_domain PRIVATE
  masterdata/addresses.cpp masterdata/addresses.h
  masterdata/adressdruck.cpp masterdata/adressdruck.h
  masterdata/ageclasses.cpp masterdata/ageclasses.h
  masterdata/clubdata.cpp masterdata/clubdata.h
  masterdata/players.cpp masterdata/players.h
  masterdata/playerselection.cpp masterdata/playerselection.h
  masterdata/recordconflict.cpp masterdata/recordconflict.h
  masterdata/recordlistmodel.cpp masterdata/recordlistmodel.h
  masterdata/spielerliste.cpp masterdata/spielerliste.h
)
target_sources(kb_ui PRIVATE
  masterdata/ui/adressendrucken.cpp masterdata/ui/adressendrucken.h
  masterdata/ui/addresspage.cpp masterdata/ui/addresspage.h
  masterdata/ui/clubpage.cpp masterdata/ui/clubpage.h
  masterdata/ui/playerpage.cpp masterdata/ui/playerpage.h
  masterdata/ui/playerselectionpanels.cpp masterdata/ui/playerselectionpanels.h
  masterdata/ui/recordpagebase.cpp masterdata/ui/recordpagebase.h
  masterdata/ui/spielerdruck.cpp masterdata/ui/spielerdruck.h
)
