# The player list (with and without private data) and the address list rendered to PDF, by phase.
add_executable(bench_printouts bench_printouts.cpp)
target_link_libraries(bench_printouts PRIVATE kb_domain)
target_compile_definitions(bench_printouts PRIVATE KB_TEMPLATE_DIR="${PROJECT_SOURCE_DIR}/templates")
set_target_properties(bench_printouts PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
