kb_add_fuzzer(fuzz_datum core/calendar.cpp core/clock.cpp core/version.cpp core/log.cpp)
