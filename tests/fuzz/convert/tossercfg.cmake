# The tosser-configuration parsers (convert/tossercfg): crashmail.prefs and
# fidoconfig read from fuzzed files, then turned into area records.
wrmr_add_fuzzer(crashmail_prefs SOURCES crashmail_prefs_fuzzer.cpp tossercfg_fuzz_check.cpp LIBS wrmrtossercfg)
wrmr_add_fuzzer(fidoconfig SOURCES fidoconfig_fuzzer.cpp tossercfg_fuzz_check.cpp LIBS wrmrtossercfg)
# wrmr_add_fuzzer looks for seeds beside this file; ours lie with the others in
# tests/fuzz/seeds/, so they start each corpus instead.
foreach(name crashmail_prefs fidoconfig)
  file(COPY ${CMAKE_CURRENT_SOURCE_DIR}/../seeds/${name}/ DESTINATION ${CMAKE_CURRENT_BINARY_DIR}/corpus/${name})
endforeach()
