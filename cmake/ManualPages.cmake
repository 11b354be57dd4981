# Manual pages: each program's page is one scdoc source beside its main.cpp,
# <program>.1.scd, turned into roff at build time, installed into man1 and
# checked with groff (its warnings name what a reader of the page would see
# wrong). scdoc, not Markdown through pandoc: Debian's scdoc is one small C
# program with no dependencies, where pandoc pulls in a Haskell runtime of
# some hundred megabytes for the build.
find_program(WRMR_SCDOC scdoc)
find_program(WRMR_GROFF groff)
if(NOT WRMR_SCDOC)
  message(STATUS "scdoc not found: the manual pages are not built")
endif()

# wrmr_add_manual_page(program [source-dir]): the source lies in source-dir
# (default: the current source directory).
function(wrmr_add_manual_page program)
  if(NOT WRMR_SCDOC)
    return()
  endif()
  set(source ${CMAKE_CURRENT_SOURCE_DIR}/${program}.1.scd)
  if(ARGC GREATER 1)
    set(source ${ARGV1}/${program}.1.scd)
  endif()
  set(page ${CMAKE_CURRENT_BINARY_DIR}/${program}.1)
  add_custom_command(OUTPUT ${page}
    COMMAND sh -c "\"$1\" < \"$2\" > \"$3\"" scdoc ${WRMR_SCDOC} ${source} ${page}
    DEPENDS ${source}
    COMMENT "Manual page ${program}.1"
    VERBATIM)
  add_custom_target(${program}_manual ALL DEPENDS ${page})
  install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  if(WRMR_GROFF AND BUILD_TESTING AND NOT WRMR_FUZZ)
    add_test(NAME ${program}_manual_page
      COMMAND sh -c "out=$(\"$1\" -man -ww -z \"$2\" 2>&1) && [ -z \"$out\" ] || { echo \"$out\"; exit 1; }"
              groff ${WRMR_GROFF} ${page})
    set_tests_properties(${program}_manual_page PROPERTIES LABELS nongui)
  endif()
endfunction()
