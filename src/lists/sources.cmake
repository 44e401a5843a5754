set(KB_LISTS_DOMAIN
  lists/listfiles.cpp lists/listfiles.h
)
set(KB_LISTS_UI
  lists/ui/exportdateien.cpp lists/ui/exportdateien.h
)
