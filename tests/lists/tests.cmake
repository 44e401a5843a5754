kb_add_test(tst_meldung lists/tst_meldung.cpp)
kb_add_test(tst_exportdateien lists/tst_exportdateien.cpp testutil.h)
