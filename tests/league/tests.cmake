kb_add_domain_test(tst_schedulefile league/tst_schedulefile.cpp)
kb_add_domain_test(tst_scheduleimport league/tst_scheduleimport.cpp testutil.h)
kb_add_domain_test(tst_standings league/tst_standings.cpp league/leaguetest.h testutil.h)
kb_add_test(tst_spielbetrieb league/tst_spielbetrieb.cpp widgettestutil.h testutil.h)
add_test(NAME kbtool_league
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/league/kbtool_league.sh $<TARGET_FILE:kbtool> ${CMAKE_CURRENT_SOURCE_DIR}/data/league)
kb_test_on_server(kbtool_league
  bash ${CMAKE_CURRENT_SOURCE_DIR}/league/kbtool_league.sh $<TARGET_FILE:kbtool> ${CMAKE_CURRENT_SOURCE_DIR}/data/league)
kb_add_domain_test(tst_results league/tst_results.cpp league/leaguetest.h testutil.h)
kb_test_uses_kbtool(tst_results)
kb_test_on_server(tst_results)
kb_add_test(tst_matchdaypages league/tst_matchdaypages.cpp league/leaguetest.h widgettestutil.h testutil.h)
target_link_libraries(tst_matchdaypages PRIVATE Qt6::Charts)
kb_test_uses_kbtool(tst_matchdaypages)
kb_add_domain_test(tst_series league/tst_series.cpp league/leaguetest.h testutil.h)
kb_test_uses_templates(tst_series)
kb_add_test(tst_entwicklung league/tst_entwicklung.cpp league/leaguetest.h testutil.h)
target_link_libraries(tst_entwicklung PRIVATE Qt6::Charts)
kb_test_uses_templates(tst_entwicklung)
kb_add_test(tst_clubgames league/tst_clubgames.cpp league/leaguetest.h testutil.h)
kb_test_uses_templates(tst_clubgames)
target_compile_definitions(tst_clubgames PRIVATE KB_ICS_CHECK="${CMAKE_CURRENT_SOURCE_DIR}/league/ics_events.py")
kb_test_uses_kbtool(tst_clubgames)
add_test(NAME kbtool_overlap
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/league/kbtool_overlap.sh $<TARGET_FILE:kbtool> ${CMAKE_CURRENT_SOURCE_DIR}/data/league)
add_test(NAME kbtool_readonly
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/league/kbtool_readonly.sh $<TARGET_FILE:kbtool> ${CMAKE_CURRENT_SOURCE_DIR}/data/league
    ${CMAKE_CURRENT_SOURCE_DIR}/data/lists)
kb_add_domain_test(tst_spielplandruck league/tst_spielplandruck.cpp report/printtest.h league/leaguetest.h testutil.h)
kb_test_uses_templates(tst_spielplandruck)
kb_test_on_server(tst_spielplandruck)
foreach(t standings scheduleimport series clubgames entwicklung matchdaypages spielbetrieb)
  kb_test_on_server(tst_${t})
endforeach()
add_test(NAME kbtool_streams
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/league/kbtool_streams.sh $<TARGET_FILE:kbtool> ${CMAKE_CURRENT_SOURCE_DIR}/data/league)
kb_test_on_server(kbtool_streams
  bash ${CMAKE_CURRENT_SOURCE_DIR}/league/kbtool_streams.sh $<TARGET_FILE:kbtool> ${CMAKE_CURRENT_SOURCE_DIR}/data/league)
