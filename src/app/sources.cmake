target_sources(kb_ui PRIVATE
  app/infodialog.cpp app/infodialog.h
  app/mainwindow.cpp app/mainwindow.h
  app/updatehandoff.cpp app/updatehandoff.h
)
