kb_add_test(tst_dateedit widgets/tst_dateedit.cpp testutil.h widgettestutil.h)
