# The start sequence on an empty and on a filled program folder.
add_executable(bench_startup bench_startup.cpp)
target_link_libraries(bench_startup PRIVATE kb_ui)
set_target_properties(bench_startup PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})

# A relay that delays every packet on 127.0.0.1, for benchmarks against a database server as if
# it stood across a network; it also counts round trips.
add_executable(delayrelay delayrelay.cpp)
target_link_libraries(delayrelay PRIVATE kb_settings Qt6::Core Qt6::Network)
set_target_properties(delayrelay PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})

# The everyday steps against a PostgreSQL server behind the relay: times and round trips.
add_executable(bench_server bench_server.cpp)
target_link_libraries(bench_server PRIVATE kb_ui Qt6::Test)
target_include_directories(bench_server PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_compile_definitions(bench_server PRIVATE KB_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
set_target_properties(bench_server PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
add_dependencies(bench_server delayrelay)
