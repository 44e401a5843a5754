kb_add_test(tst_clubdata masterdata/tst_clubdata.cpp testutil.h)
kb_add_test(tst_appearance masterdata/tst_appearance.cpp)
