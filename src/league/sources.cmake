target_sources(kb_domain PRIVATE
  league/leaguestate.cpp league/leaguestate.h
  league/matchday.cpp league/matchday.h
  league/plans.cpp league/plans.h
  league/schedulefile.cpp league/schedulefile.h
  league/scheduleimport.cpp league/scheduleimport.h
  league/standings.cpp league/standings.h
  league/standingscalc.cpp
)
target_sources(kb_ui PRIVATE
  league/ui/planlistmodel.cpp league/ui/planlistmodel.h
  league/ui/spielbetrieb.cpp league/ui/spielbetrieb.h
)
