# The static web site for the club's page.
# The published pages in headless Chromium: screenshots and rendered texts in web_browser/.
add_test(NAME web_browser
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/web/browser.sh $<TARGET_FILE:kbtool> ${CMAKE_CURRENT_SOURCE_DIR}/data/league
    ${CMAKE_CURRENT_BINARY_DIR}/web_browser)
set_tests_properties(web_browser PROPERTIES TIMEOUT 300)
