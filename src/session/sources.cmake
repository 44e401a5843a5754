target_sources(kb_domain PRIVATE
  session/session.cpp session/session.h
)
