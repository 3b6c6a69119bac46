# cmake --install BUILD --prefix DIR: a runnable tree.
#
#   DIR/bin/        furrowline, furrowline-calc (and furrowline-calc-report,
#                   which writes its reports), furrowline-db, furrowline-shapes,
#                   the sample connection file furrowline.CON and furrowline.ini
#                   beside them (the programs read both from their own folder),
#                   Maps/ with the demo basin's map files, and the demo basin's
#                   database furrowline-demo.db (made on the first install,
#                   kept by later ones), and translations/furrowline_en.qm
#                   (installed by translations/CMakeLists.txt)
#   DIR/share/applications/furrowline.desktop, DIR/share/icons/.../furrowline.svg
#   DIR/share/doc/furrowline/  the user guide with its pictures, which the
#                   program's help window shows, and the licences of the
#                   components it uses
#
# The page harnesses and the developer tools stay in the build tree.
include(GNUInstallDirs)

install(TARGETS furrowline furrowline-calc furrowline-calc-report furrowline-db furrowline-shapes
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/data/demo/furrowline.CON ${PROJECT_SOURCE_DIR}/data/furrowline.ini
    DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/demo/Maps/
    DESTINATION ${CMAKE_INSTALL_BINDIR}/Maps
    FILES_MATCHING PATTERN "*.shp" PATTERN "*.shx" PATTERN "*.dbf" PATTERN "*.prj")
install(FILES ${PROJECT_SOURCE_DIR}/docs/user-guide.md
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/furrowline)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/pictures/
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/furrowline/pictures
    FILES_MATCHING PATTERN "*.png")
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/licences/
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/furrowline/licences
    FILES_MATCHING PATTERN "*.txt")

# The build tree has the guide where the installed tree has it (share/doc
# beside bin), so that build/bin/furrowline's F1 finds it too.
add_custom_target(user-guide ALL
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_SOURCE_DIR}/docs/user-guide.md
        ${CMAKE_BINARY_DIR}/share/doc/furrowline/user-guide.md
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/docs/pictures
        ${CMAKE_BINARY_DIR}/share/doc/furrowline/pictures
    COMMENT "Copying the user guide into share/doc/furrowline"
    VERBATIM)

install(FILES ${PROJECT_SOURCE_DIR}/data/desktop/furrowline.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The desktop entry names the installed program by its full path, which is
# known only when installing (--prefix may differ from the configured one).
install(CODE "
    set(FL_INSTALLED_PROGRAM \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/furrowline\")
    configure_file(\"${PROJECT_SOURCE_DIR}/data/desktop/furrowline.desktop.in\"
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications/furrowline.desktop\" @ONLY)
    message(STATUS \"Installing: \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications/furrowline.desktop\")
")

# The sample connection file names the demo basin's database beside it: make
# it with the installed furrowline-db unless one is there already (a later
# install keeps what was stored in it).
install(CODE "
    set(fl_bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    if(NOT EXISTS \"\${fl_bin}/furrowline-demo.db\")
        message(STATUS \"Creating the demo basin: \${fl_bin}/furrowline-demo.db\")
        execute_process(COMMAND \"\${fl_bin}/furrowline-db\" demo \"\${fl_bin}/furrowline.CON\"
            RESULT_VARIABLE fl_status OUTPUT_QUIET)
        if(NOT fl_status EQUAL 0)
            message(FATAL_ERROR \"furrowline-db demo failed (\${fl_status})\")
        endif()
    endif()
")
