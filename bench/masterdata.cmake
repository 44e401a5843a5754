# The start sequence against a register of 10,000 players, and the player page on it.
add_executable(bench_masterdata bench_masterdata.cpp)
target_link_libraries(bench_masterdata PRIVATE kb_ui Qt6::Test)
set_target_properties(bench_masterdata PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
# The player list (with and without private data) and the address list rendered to PDF, by phase.
add_executable(bench_printouts bench_printouts.cpp)
target_link_libraries(bench_printouts PRIVATE kb_domain)
target_compile_definitions(bench_printouts PRIVATE KB_TEMPLATE_DIR="${PROJECT_SOURCE_DIR}/templates")
set_target_properties(bench_printouts PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
