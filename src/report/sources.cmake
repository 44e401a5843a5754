# The report engine: templates filled into documents, laid out on pages, previewed and printed.
# Below every subsystem: it knows no league, list or register data.
target_sources(kb_domain PRIVATE
  report/listrows.cpp report/listrows.h
  report/reportdocument.cpp report/reportdocument.h
  report/reportoutput.cpp report/reportoutput.h
  report/scratchrows.h
)
target_sources(kb_ui PRIVATE
  report/ui/reportpreview.cpp report/ui/reportpreview.h
)
