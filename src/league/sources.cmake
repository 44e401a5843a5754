target_sources(kb_domain PRIVATE
  league/clubgames.cpp league/clubgames.h
  league/development.cpp league/development.h
  league/gamerow.cpp league/gamerow.h
  league/goalcodes.h
  league/leaguestate.cpp league/leaguestate.h
  league/matchday.cpp league/matchday.h
  league/matchdayview.cpp league/matchdayview.h
  league/plans.cpp league/plans.h
  league/results.cpp league/results.h
  league/schedulefile.cpp league/schedulefile.h
  league/scheduleimport.cpp league/scheduleimport.h
  league/series.cpp league/series.h
  league/seriesgrid.cpp league/seriesgrid.h
  league/spieleics.cpp league/spieleics.h
  league/spielplandruck.cpp league/spielplandruck.h
  league/standings.cpp league/standings.h
  league/standingscalc.cpp
  league/standingsnotes.cpp league/standingsnotes.h
  league/tiebreak.cpp league/tiebreak.h
  league/tiebreaknames.cpp
)
target_sources(kb_ui PRIVATE
  league/ui/entwicklungpage.cpp league/ui/entwicklungpage.h
  league/ui/planlistmodel.cpp league/ui/planlistmodel.h
  league/ui/serienpage.cpp league/ui/serienpage.h
  league/ui/spielbetrieb.cpp league/ui/spielbetrieb.h
  league/ui/matchdaypages.cpp league/ui/matchdaypages.h
  league/ui/spielevereins.cpp league/ui/spielevereins.h
  league/ui/tdruck.cpp league/ui/tdruck.h
)
