target_sources(kb_domain PRIVATE
  web/homepage.cpp web/homepage.h
)
