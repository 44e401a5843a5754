target_sources(kb_domain PRIVATE
  lists/abgleich.cpp lists/abgleich.h
  lists/abgleichdruck.cpp lists/abgleichdruck.h
  lists/ansi.cpp lists/ansi.h
  lists/kaderblattdruck.cpp lists/kaderblattdruck.h
  lists/kaderblattmail.cpp lists/kaderblattmail.h
  lists/kaderliste.cpp lists/kaderliste.h
  lists/listfiles.cpp lists/listfiles.h
  lists/meldung.cpp lists/meldung.h
  lists/scrambler.cpp lists/scrambler.h
  lists/spielerfelder.h
)
target_sources(kb_ui PRIVATE
  lists/ui/listelesen.cpp lists/ui/listelesen.h
  lists/ui/exportdateien.cpp lists/ui/exportdateien.h
  lists/ui/exportdateienmodel.cpp lists/ui/exportdateienmodel.h
  lists/ui/kaderblattassistent.cpp lists/ui/kaderblattassistent.h
  lists/ui/tadrliste.cpp lists/ui/tadrliste.h
)
