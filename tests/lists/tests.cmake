kb_add_test(tst_meldung lists/tst_meldung.cpp)
kb_add_test(tst_exportdateien lists/tst_exportdateien.cpp testutil.h)
add_test(NAME kbtool_lists
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/lists/kbtool_lists.sh $<TARGET_FILE:kbtool> ${CMAKE_CURRENT_SOURCE_DIR}/data/lists)
kb_add_test(tst_kaderliste lists/tst_kaderliste.cpp masterdata/pagetestutil.h testutil.h)
kb_add_test(tst_kaderblattassistent lists/tst_kaderblattassistent.cpp masterdata/pagetestutil.h testutil.h fakemailer.h)
target_compile_definitions(tst_kaderblattassistent PRIVATE KB_TEMPLATE_DIR="${PROJECT_SOURCE_DIR}/templates")
