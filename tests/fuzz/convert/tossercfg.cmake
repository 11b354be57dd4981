# The tosser-configuration parsers (convert/tossercfg): crashmail.prefs and
# fidoconfig read from fuzzed files, then turned into area records.
wrmr_add_fuzzer(crashmail_prefs SOURCES crashmail_prefs_fuzzer.cpp tossercfg_fuzz_check.cpp LIBS wrmrtossercfg)
wrmr_add_fuzzer(fidoconfig SOURCES fidoconfig_fuzzer.cpp tossercfg_fuzz_check.cpp LIBS wrmrtossercfg)
