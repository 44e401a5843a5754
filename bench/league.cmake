add_executable(bench_league bench_league.cpp)
target_link_libraries(bench_league PRIVATE kb_ui Qt6::Test)
target_include_directories(bench_league PRIVATE ${PROJECT_SOURCE_DIR}/tests)
set_target_properties(bench_league PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
add_executable(bench_results bench_results.cpp)
target_link_libraries(bench_results PRIVATE kb_ui Qt6::Test)
# The league fixtures of the tests (tests/league/leaguetest.h) build its plans.
target_include_directories(bench_results PRIVATE ${PROJECT_SOURCE_DIR}/tests)
set_target_properties(bench_results PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
