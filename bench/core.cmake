# The start sequence on an empty and on a filled program folder.
add_executable(bench_startup bench_startup.cpp)
target_link_libraries(bench_startup PRIVATE kb_ui)
set_target_properties(bench_startup PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
