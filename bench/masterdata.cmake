# The start sequence against a register of 10,000 players, and the player page on it.
add_executable(bench_masterdata bench_masterdata.cpp)
target_link_libraries(bench_masterdata PRIVATE kb_ui Qt6::Test)
set_target_properties(bench_masterdata PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
