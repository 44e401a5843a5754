set(KB_LEAGUE_DOMAIN
)
set(KB_LEAGUE_UI
  league/ui/spielbetrieb.cpp league/ui/spielbetrieb.h
)
