# Where the program and its shipped data go on a Linux desktop, and the same data staged in
# the build tree (share/zaf/ there), so that a program started from the build finds what an
# installed one finds under PREFIX/share/zaf/.
include(GNUInstallDirs)

set(ZAF_ASSETS ${PROJECT_SOURCE_DIR}/assets)
set(ZAF_BUILD_SHARE ${PROJECT_BINARY_DIR}/share/zaf)
set(ZAF_INSTALL_SHARE ${CMAKE_INSTALL_DATADIR}/zaf)
set(ZAF_APP_ID org.zafaro.Zafaro)

# The web templates and background pictures are plain files: copied at configure time, and
# again whenever one of them changes or a new one appears.
foreach(folder web_templates backgrounds)
  file(GLOB files CONFIGURE_DEPENDS ${ZAF_ASSETS}/${folder}/*)
  foreach(file IN LISTS files)
    get_filename_component(name "${file}" NAME)
    configure_file("${file}" "${ZAF_BUILD_SHARE}/${folder}/${name}" COPYONLY)
  endforeach()
  if(files)
    install(FILES ${files} DESTINATION ${ZAF_INSTALL_SHARE}/${folder})
  endif()
endforeach()

# The menu entry, the metadata software centres read, and the icon in every size.
install(FILES ${ZAF_ASSETS}/desktop/${ZAF_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${ZAF_ASSETS}/desktop/${ZAF_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${ZAF_ASSETS}/desktop/icons/${ZAF_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(DIRECTORY ${ZAF_ASSETS}/desktop/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor
        FILES_MATCHING PATTERN "*.png")

# The manual page, compressed as Debian keeps them (-n: no name or time stamp inside, so the
# package's contents do not change from build to build).
find_program(ZAF_GZIP gzip REQUIRED)
set(ZAF_MAN_PAGE ${PROJECT_BINARY_DIR}/share/man/man1/zaf.1.gz)
add_custom_command(
  OUTPUT ${ZAF_MAN_PAGE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/share/man/man1
  COMMAND ${ZAF_GZIP} -9nc ${ZAF_ASSETS}/man/zaf.1 > ${ZAF_MAN_PAGE}
  DEPENDS ${ZAF_ASSETS}/man/zaf.1
  COMMENT "Compressing the manual page")
add_custom_target(zaf_man ALL DEPENDS ${ZAF_MAN_PAGE})
install(FILES ${ZAF_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
