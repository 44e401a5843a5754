kb_add_fuzzer(fuzz_spielplan league/schedulefile.cpp league/standingscalc.cpp league/tiebreaknames.cpp core/fileutil.cpp core/log.cpp)
