# The static web site for the club's page.
kb_add_domain_test(tst_homepage web/tst_homepage.cpp league/leaguetest.h report/printtest.h testutil.h)
kb_test_uses_kbtool(tst_homepage)
kb_test_uses_templates(tst_homepage)
target_compile_definitions(tst_homepage PRIVATE KB_ICS_CHECK="${CMAKE_CURRENT_SOURCE_DIR}/league/ics_events.py")
kb_test_on_server(tst_homepage)
