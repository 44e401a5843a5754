target_sources(kb_dialogs PRIVATE
  widgets/dialogs.cpp widgets/dialogs.h
  widgets/appsetup.cpp widgets/appsetup.h
  widgets/waitcursor.cpp widgets/waitcursor.h
  # Both programs take the same look.
  masterdata/ui/appearance.cpp masterdata/ui/appearance.h
)
target_sources(kb_ui PRIVATE
  widgets/calendarpopup.cpp widgets/calendarpopup.h
  widgets/changefollower.cpp widgets/changefollower.h
  widgets/colorpicker.cpp widgets/colorpicker.h
  widgets/dateedit.cpp widgets/dateedit.h
  widgets/placeholderpage.cpp widgets/placeholderpage.h
  widgets/recordpage.h
  widgets/shippedfiles.cpp widgets/shippedfiles.h
  widgets/caption.h
  widgets/toolbar.cpp widgets/toolbar.h
  ../resources/kaderblatt.qrc
)
