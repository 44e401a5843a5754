kb_add_fuzzer(fuzz_meldung lists/meldung.cpp lists/ansi.cpp lists/scrambler.cpp core/fileutil.cpp core/log.cpp)
