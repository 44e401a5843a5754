kb_add_test(tst_meldung lists/tst_meldung.cpp)
kb_add_test(tst_exportdateien lists/tst_exportdateien.cpp testutil.h)
add_test(NAME kbtool_lists
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/lists/kbtool_lists.sh $<TARGET_FILE:kbtool> ${CMAKE_CURRENT_SOURCE_DIR}/data/lists)
foreach(t abgleich listelesen)
  kb_add_test(tst_${t} lists/tst_${t}.cpp lists/abgleichtest.h printouts/printtest.h testutil.h)
  target_compile_definitions(tst_${t} PRIVATE KB_TEMPLATE_DIR="${PROJECT_SOURCE_DIR}/templates")
endforeach()
