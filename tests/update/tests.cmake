# The updater: its domain directly, its window against a small server on loopback, the hand-over.
kb_add_domain_test(tst_updateinfo update/tst_updateinfo.cpp)
target_link_libraries(tst_updateinfo PRIVATE kbupdate_domain)
kb_add_test(tst_updater update/tst_updater.cpp update/updateserver.h)
target_link_libraries(tst_updater PRIVATE kbupdate_ui)
kb_add_test(tst_updatehandoff update/tst_updatehandoff.cpp testutil.h)

# The publisher's kbtool commands, cross-checked with the openssl command.
add_test(NAME update_kbtool_signing
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/update/kbtool_update.sh $<TARGET_FILE:kbtool> ${CMAKE_CURRENT_SOURCE_DIR}/data/update)
kb_add_domain_test(tst_updatecheck update/tst_updatecheck.cpp update/updateserver.h)
target_link_libraries(tst_updatecheck PRIVATE kbupdate_domain)
