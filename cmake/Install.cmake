# What `cmake --install` (and so the Debian package) puts where, with
# GNUInstallDirs:
#   bin/                   the programs
#   <libdir>/wrenmoor/     libwrmrdll.so.1, libwrmrwnd.so.1, libwrmrplatform.so.1
#   share/wrenmoor/        the help pages (resources/, as folders) and sounds/
#   share/applications/, share/icons/hicolor/, share/metainfo/, share/man/man1/
#
# The libraries go to a private folder, not the public library directory: they
# serve these programs only (no headers are installed, nothing else links them),
# and a public library would be a promise of a stable ABI with a package and a
# symbols file of its own each. The programs reach them through a RUNPATH
# relative to $ORIGIN (CMakeLists.txt), which needs no absolute path and no
# ldconfig. They still carry a SONAME and a version, so that a later change
# of their routines is one number to raise.
set(wrmr_libraries wrmrplatform wrmrdll)
if(TARGET wrmrwnd)
  list(APPEND wrmr_libraries wrmrwnd)
endif()
set_target_properties(${wrmr_libraries} PROPERTIES VERSION 1.0.0 SOVERSION 1 INSTALL_RPATH "$ORIGIN")
install(TARGETS ${wrmr_libraries} LIBRARY DESTINATION ${WRMR_PRIVATE_LIBDIR} NAMELINK_SKIP)

set(wrmr_programs wrmrmsg wrmrdemo)
foreach(program wrmrmain wrmrcfg ge2wrmr fd2wrmr cm2wrmr fc2wrmr)
  if(TARGET ${program})
    list(APPEND wrmr_programs ${program})
  endif()
endforeach()
install(TARGETS ${wrmr_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# share/wrenmoor/: every folder of resources/ as it stands, so that a help page
# added there is installed without a line here.
set(WRMR_SHARE_DIR ${CMAKE_INSTALL_DATADIR}/wrenmoor)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/ DESTINATION ${WRMR_SHARE_DIR} PATTERN "*.qrc" EXCLUDE)
install(DIRECTORY ${WRMR_BUILD_SHARE}/sounds DESTINATION ${WRMR_SHARE_DIR})

# The desktop: entries for the reader and the configuration program, the icon,
# the AppStream description.
if(WRMR_GUI)
  install(FILES desktop/org.wrenmoor.Wrenmoor.desktop desktop/org.wrenmoor.Wrenmoor.Setup.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES desktop/org.wrenmoor.Wrenmoor.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES desktop/icons/wrenmoor.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  foreach(size 16 24 32 48 64 128 256)
    install(FILES desktop/icons/wrenmoor-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME wrenmoor.png)
  endforeach()
endif()
