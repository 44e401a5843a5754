set(KB_MASTERDATA_DOMAIN
  masterdata/ageclasses.cpp masterdata/ageclasses.h
  masterdata/clubdata.cpp masterdata/clubdata.h
)
set(KB_MASTERDATA_UI
  masterdata/ui/appearance.cpp masterdata/ui/appearance.h
  masterdata/ui/clubpage.cpp masterdata/ui/clubpage.h
)
