kb_add_test(tst_mainwindow app/tst_mainwindow.cpp testutil.h)
kb_test_on_server(tst_mainwindow)
kb_add_test(tst_noviewer app/tst_noviewer.cpp report/printtest.h league/leaguetest.h widgettestutil.h testutil.h)
kb_test_uses_templates(tst_noviewer)
kb_test_on_server(tst_noviewer)

# The programs themselves: first start on an empty folder, second start refused, kbtool commands.
add_test(NAME programs_end_to_end
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/start_program.sh $<TARGET_FILE:kaderblatt8> $<TARGET_FILE:kbtool>)
set_tests_properties(programs_end_to_end PROPERTIES TIMEOUT 300)

kb_add_test(tst_german app/tst_german.cpp report/printtest.h testutil.h)
kb_test_uses_kbtool(tst_german)
kb_test_uses_templates(tst_german)
kb_test_on_server(tst_german)

# The Debian package: built once, then its contents checked and the installed copy run.
set(kb_package_dir ${CMAKE_BINARY_DIR}/package)
add_test(NAME package_build
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/app/package.sh build ${CMAKE_CPACK_COMMAND} ${CMAKE_BINARY_DIR} ${kb_package_dir})
set_tests_properties(package_build PROPERTIES FIXTURES_SETUP kb_package TIMEOUT 600)
add_test(NAME package_contents COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/app/package.sh contents ${kb_package_dir})
add_test(NAME package_installed_copy COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/app/package.sh installed ${kb_package_dir})
set_tests_properties(package_contents package_installed_copy PROPERTIES FIXTURES_REQUIRED kb_package TIMEOUT 300)
