# Printouts: report machinery, player list, address window. PDFs are read back with pdftotext.
foreach(t reportoutput reportpreview spielerliste adressendrucken kaderblattdruck)
  kb_add_test(tst_${t} printouts/tst_${t}.cpp printouts/printtest.h testutil.h)
  target_compile_definitions(tst_${t} PRIVATE
    KB_TEMPLATE_DIR="${PROJECT_SOURCE_DIR}/templates")
  kb_test_uses_kbtool(tst_${t})
endforeach()
kb_add_test(tst_spielplandruck printouts/tst_spielplandruck.cpp printouts/printtest.h league/leaguetest.h testutil.h)
target_compile_definitions(tst_spielplandruck PRIVATE KB_TEMPLATE_DIR="${PROJECT_SOURCE_DIR}/templates")
kb_add_test(tst_listrows printouts/tst_listrows.cpp printouts/printtest.h testutil.h)
target_compile_definitions(tst_listrows PRIVATE KB_TEMPLATE_DIR="${PROJECT_SOURCE_DIR}/templates")
