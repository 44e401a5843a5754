kb_add_domain_test(tst_calendar core/tst_calendar.cpp testutil.h)
kb_add_domain_test(tst_database core/tst_database.cpp testutil.h)
kb_add_domain_test(tst_startup core/tst_startup.cpp testutil.h)
kb_test_uses_kbtool(tst_startup)
