# Checks with nm that the library exports each published routine by name as a
# defined dynamic symbol with C linkage (an unmangled name).
# Run as: cmake -DNM=<nm> -DLIBRARY=<libwrmrdll.so> -P check_exported_names.cmake
set(published
  LOCASE PADRIGHT PADLEFT STRIPLEAD STRIPTRAIL STRIPBOTH UPPER LOWER PROPER WWRAP
  EXTRACTWORD WORDCOUNT COMMASTR LONG2STR BIN2STR STR2BIN STR2LONG HEXLONG HEXSTR HEXBYTE
  DATESTR TIMESTR ADDBACKSLASH WITHBACKSLASH FORMATTEDDATE FORMATTEDDOSDATE DOWSTR
  DOWSHORTSTR REFORMATDATE LONGDATE TIMESTR2WORD WORD2TIMESTR MONTHSTR AZ2STR STR2AZ
  MKDATETOSTR STRTOMKDATE CLEANCHAR ISNUMERIC INTTOSTR UNIXTIME SHOWERROR)

list(LENGTH published count)
if(NOT count EQUAL 42)
  message(FATAL_ERROR "the list holds ${count} names, not 42")
endif()

execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY}
                OUTPUT_VARIABLE symbols RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}: ${errors}")
endif()

set(missing "")
foreach(name IN LISTS published)
  # A line "<address> T NAME": a defined function in the text section.
  if(NOT symbols MATCHES " T ${name}\n")
    list(APPEND missing ${name})
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "not exported by ${LIBRARY}: ${missing}")
endif()
message(STATUS "all 42 routines exported by ${LIBRARY}")
