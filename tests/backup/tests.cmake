kb_add_domain_test(tst_cabinet backup/tst_cabinet.cpp backup/backuptest.h)
kb_add_domain_test(tst_datensicherung backup/tst_datensicherung.cpp backup/backuptest.h)
kb_test_on_server(tst_datensicherung)
kb_add_test(tst_sicherung backup/tst_sicherung.cpp backup/backuptest.h)
kb_test_on_server(tst_sicherung)
kb_add_domain_test(tst_kbtool_backup backup/tst_kbtool_backup.cpp backup/backuptest.h)
kb_test_uses_kbtool(tst_kbtool_backup)
kb_test_on_server(tst_kbtool_backup)
# The same work through kbtool on the file and on the server gives the same output.
kb_test_on_server(kbtool_backends
  bash ${CMAKE_CURRENT_SOURCE_DIR}/backup/kbtool_backends.sh $<TARGET_FILE:kbtool> ${CMAKE_CURRENT_SOURCE_DIR}/data/league)
