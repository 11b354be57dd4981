# Checks with nm that the library exports its three routines by name as defined
# dynamic symbols with C linkage (unmangled names).
# Run as: cmake -DNM=<nm> -DLIBRARY=<libwrmrwnd.so> -P check_exported_names.cmake
set(published MAKETMPWINDOW TMPGEDAAN MAKESTRWINDOW wrmrwnd_export_ordinals)
execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY}
                OUTPUT_VARIABLE symbols RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}: ${errors}")
endif()
set(missing "")
foreach(name IN LISTS published)
  if(NOT symbols MATCHES " [TDR] ${name}\n")
    list(APPEND missing ${name})
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "not exported by ${LIBRARY}: ${missing}")
endif()
message(STATUS "MAKETMPWINDOW, TMPGEDAAN and MAKESTRWINDOW exported by ${LIBRARY}")
