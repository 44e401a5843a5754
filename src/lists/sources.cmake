set(KB_LISTS_DOMAIN
  lists/abgleich.cpp lists/abgleich.h
  lists/abgleichdruck.cpp lists/abgleichdruck.h
  lists/ansi.cpp lists/ansi.h
  lists/listfiles.cpp lists/listfiles.h
  lists/meldung.cpp lists/meldung.h
  lists/scrambler.cpp lists/scrambler.h
)
set(KB_LISTS_UI
  lists/ui/listelesen.cpp lists/ui/listelesen.h
  lists/ui/exportdateien.cpp lists/ui/exportdateien.h
  lists/ui/exportdateienmodel.cpp lists/ui/exportdateienmodel.h
)
