# ASan + UBSan for the whole build, and libFuzzer instrumentation for fuzz builds.
# Included before any target exists: flags added later do not reach earlier targets.
if(WRMR_SANITIZE OR WRMR_FUZZ)
  set(WRMR_SAN_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_compile_options(${WRMR_SAN_FLAGS})
  add_link_options(-fsanitize=address,undefined)
endif()
if(WRMR_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "WRMR_FUZZ needs clang (configure with CXX=clang++ CC=clang)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
