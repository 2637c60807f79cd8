# What `cmake --install` puts where (GNUInstallDirs; relative to the prefix):
#
#   bin/varnelcd, bin/varnel-setup                  the program and its setup step
#   share/varnelcd/                                 the demo data folder
#   share/applications/com.varnel.VarnelCD.desktop  the desktop entry
#   share/icons/hicolor/scalable/apps/...svg        the icon, and drawn at fixed
#   share/icons/hicolor/<n>x<n>/apps/...png         sizes for desktops without SVG
#   share/metainfo/com.varnel.VarnelCD.metainfo.xml the software centre's entry
#   share/man/man1/varnelcd.1, varnel-setup.1      the manual pages (data/man)
#
# The program finds its data folder relative to its own folder, so the
# installed tree can be moved as a whole (DESTDIR, another prefix).
set(VARNEL_DESKTOP_ID com.varnel.VarnelCD)
set(VARNEL_DESKTOP_DIR ${CMAKE_SOURCE_DIR}/data/desktop)
set(VARNEL_ICON_SIZES 16 24 32 48 64 128 256)

file(RELATIVE_PATH VARNEL_INSTALLED_DATA_DIR
  ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/varnelcd)
target_compile_definitions(varnelcd PRIVATE VARNEL_INSTALLED_DATA_DIR="${VARNEL_INSTALLED_DATA_DIR}")
# The window's icon where the desktop's theme has none (the program run from
# the build tree).
qt_add_resources(varnelcd varnelcd_icon PREFIX /icons BASE ${VARNEL_DESKTOP_DIR}
  FILES ${VARNEL_DESKTOP_DIR}/${VARNEL_DESKTOP_ID}.svg)

# The icon at fixed sizes, drawn from its SVG.
add_executable(varnel_icon_sizes ${VARNEL_DESKTOP_DIR}/icon_sizes.cpp)
target_link_libraries(varnel_icon_sizes PRIVATE Qt6::Gui Qt6::Svg)
set(VARNEL_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(VARNEL_ICON_PNGS)
foreach(size IN LISTS VARNEL_ICON_SIZES)
  list(APPEND VARNEL_ICON_PNGS ${VARNEL_ICON_DIR}/${size}x${size}/apps/${VARNEL_DESKTOP_ID}.png)
endforeach()
add_custom_command(
  OUTPUT ${VARNEL_ICON_PNGS}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
          $<TARGET_FILE:varnel_icon_sizes> ${VARNEL_DESKTOP_DIR}/${VARNEL_DESKTOP_ID}.svg ${VARNEL_ICON_DIR}
          ${VARNEL_ICON_SIZES}
  DEPENDS varnel_icon_sizes ${VARNEL_DESKTOP_DIR}/${VARNEL_DESKTOP_ID}.svg
  COMMENT "Drawing the application icon at its fixed sizes")
add_custom_target(icons ALL DEPENDS ${VARNEL_ICON_PNGS})

install(TARGETS varnelcd varnel-setup RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The generator's own bookkeeping (its stamp and its list of the files it wrote)
# stays in the build tree.
install(DIRECTORY ${VARNEL_DEMO_DATA_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/varnelcd
  PATTERN .stamp EXCLUDE
  PATTERN .demo-files EXCLUDE)
install(FILES ${VARNEL_DESKTOP_DIR}/${VARNEL_DESKTOP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${VARNEL_DESKTOP_DIR}/${VARNEL_DESKTOP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${VARNEL_DESKTOP_DIR}/${VARNEL_DESKTOP_ID}.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(DIRECTORY ${VARNEL_ICON_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${CMAKE_SOURCE_DIR}/data/man/varnelcd.1 ${CMAKE_SOURCE_DIR}/data/man/varnel-setup.1
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
