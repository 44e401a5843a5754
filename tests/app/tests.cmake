kb_add_test(tst_mainwindow app/tst_mainwindow.cpp testutil.h)

# The programs themselves: first start on an empty folder, second start refused, kbtool commands.
add_test(NAME programs_end_to_end
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/start_program.sh $<TARGET_FILE:kaderblatt8> $<TARGET_FILE:kbtool>)
set_tests_properties(programs_end_to_end PROPERTIES TIMEOUT 300)

kb_add_test(tst_german app/tst_german.cpp printouts/printtest.h testutil.h)
target_compile_definitions(tst_german PRIVATE KBTOOL="$<TARGET_FILE:kbtool>"
  KB_TEMPLATE_DIR="${PROJECT_SOURCE_DIR}/templates")
add_dependencies(tst_german kbtool)
