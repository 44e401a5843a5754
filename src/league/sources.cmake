set(KB_LEAGUE_DOMAIN
  league/leaguestate.cpp league/leaguestate.h
  league/matchday.cpp league/matchday.h
  league/matchdayview.cpp league/matchdayview.h
  league/plans.cpp league/plans.h
  league/results.cpp league/results.h
  league/schedulefile.cpp league/schedulefile.h
  league/scheduleimport.cpp league/scheduleimport.h
  league/standings.cpp league/standings.h
  league/standingscalc.cpp
)
set(KB_LEAGUE_UI
  league/ui/planlistmodel.cpp league/ui/planlistmodel.h
  league/ui/spielbetrieb.cpp league/ui/spielbetrieb.h
  league/ui/matchdaypages.cpp league/ui/matchdaypages.h
)
