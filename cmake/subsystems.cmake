# The one list of subsystems. Each registers itself in its own folders:
#   src/<sub>/sources.cmake      target_sources() into kb_domain (domain code) and kb_ui (windows)
#   tests/<sub>/tests.cmake      kb_add_test(...) and script tests
#   bench/<sub>.cmake            benchmarks (optional)
#   fuzz/<sub>.cmake             fuzz targets (optional)
set(KB_SUBSYSTEMS core widgets report mail masterdata lists league web backup session app)
