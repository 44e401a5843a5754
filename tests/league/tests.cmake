kb_add_test(tst_schedulefile league/tst_schedulefile.cpp)
kb_add_test(tst_scheduleimport league/tst_scheduleimport.cpp testutil.h)
kb_add_test(tst_standings league/tst_standings.cpp testutil.h)
kb_add_test(tst_spielbetrieb league/tst_spielbetrieb.cpp league/windowtest.h testutil.h)
add_test(NAME kbtool_league
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/league/kbtool_league.sh $<TARGET_FILE:kbtool> ${CMAKE_CURRENT_SOURCE_DIR}/data/league)
kb_add_test(tst_results league/tst_results.cpp league/leaguefixture.h testutil.h)
kb_add_test(tst_matchdaypages league/tst_matchdaypages.cpp league/leaguefixture.h league/windowtest.h testutil.h)
