set(KB_LISTS_DOMAIN
  lists/ansi.cpp lists/ansi.h
  lists/kaderblattmail.cpp lists/kaderblattmail.h
  lists/kaderliste.cpp lists/kaderliste.h
  lists/listfiles.cpp lists/listfiles.h
  lists/meldung.cpp lists/meldung.h
  lists/scrambler.cpp lists/scrambler.h
)
set(KB_LISTS_UI
  lists/ui/exportdateien.cpp lists/ui/exportdateien.h
  lists/ui/exportdateienmodel.cpp lists/ui/exportdateienmodel.h
  lists/ui/kaderblattassistent.cpp lists/ui/kaderblattassistent.h
)
