target_sources(kb_domain PRIVATE
  lists/ansi.cpp lists/ansi.h
  lists/listfiles.cpp lists/listfiles.h
  lists/meldung.cpp lists/meldung.h
  lists/scrambler.cpp lists/scrambler.h
)
target_sources(kb_ui PRIVATE
  lists/ui/exportdateien.cpp lists/ui/exportdateien.h
  lists/ui/exportdateienmodel.cpp lists/ui/exportdateienmodel.h
)
