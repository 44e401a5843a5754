target_sources(kb_dialogs PRIVATE
  widgets/dialogs.cpp widgets/dialogs.h
  widgets/appsetup.cpp widgets/appsetup.h
)
target_sources(kb_ui PRIVATE
  widgets/calendarpopup.cpp widgets/calendarpopup.h
  widgets/dateedit.cpp widgets/dateedit.h
  widgets/shippedfiles.cpp widgets/shippedfiles.h
  widgets/toolbar.cpp widgets/toolbar.h
  ../resources/kaderblatt.qrc
)
