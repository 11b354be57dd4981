# Checks with nm that a shared library exports each published name as a defined
# dynamic symbol with C linkage (an unmangled name): a function (T) or a table
# (D, R). The list is the caller's, written out from the routines' documentation.
# Run as: cmake -DNM=<nm> -DLIBRARY=<lib.so> -DNAMES=<a,b,…> -DCOUNT=<n> -P check_exported_names.cmake
string(REPLACE "," ";" NAMES "${NAMES}")
list(LENGTH NAMES count)
if(NOT count EQUAL COUNT)
  message(FATAL_ERROR "the list holds ${count} names, not ${COUNT}")
endif()

execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY}
                OUTPUT_VARIABLE symbols RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}: ${errors}")
endif()

set(missing "")
foreach(name IN LISTS NAMES)
  if(NOT symbols MATCHES " [TDR] ${name}\n")
    list(APPEND missing ${name})
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "not exported by ${LIBRARY}: ${missing}")
endif()
message(STATUS "all ${COUNT} names exported by ${LIBRARY}")
