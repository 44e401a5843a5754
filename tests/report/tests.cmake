# The report engine: output, page layout, row painter and preview. PDFs are read back with pdftotext.
kb_add_domain_test(tst_reportoutput report/tst_reportoutput.cpp report/printtest.h testutil.h)
kb_add_test(tst_reportpreview report/tst_reportpreview.cpp report/printtest.h testutil.h)
foreach(t reportoutput reportpreview)
  kb_test_uses_templates(tst_${t})
  kb_test_uses_kbtool(tst_${t})
endforeach()
kb_add_domain_test(tst_listrows report/tst_listrows.cpp report/printtest.h testutil.h)
kb_test_uses_templates(tst_listrows)
