# The Debian package "shelvix" (CPack's DEB generator):
#   cmake --build build/release --target package        (scripts/package does the same)
# Both programs in their program folder (the folder of the executable is where they find their
# settings), links to them on the PATH, the desktop entry, icons, AppStream metadata, manual
# pages and bash completion. The library dependencies come from dpkg-shlibdeps; the Qt plugins
# and fonts the programs load at run time are added by looking up which package holds them.

set(SHELVIX_HOMEPAGE "https://shelvix.example.org/" CACHE STRING
    "The home page the package and its AppStream metadata name")
set(SHELVIX_MAINTAINER "Shelvix maintainers <maintainers@shelvix.example.org>" CACHE STRING
    "The maintainer of the Debian package")
set(SHELVIX_DEVELOPER "Shelvix developers")
# Where software centres fetch the screenshot: docs/main-window.png, published on the home page.
set(SHELVIX_SCREENSHOT_URL "${SHELVIX_HOMEPAGE}screenshots/main-window.png")
# The date of the release project(... VERSION) names: change it with the version.
set(SHELVIX_RELEASE_DATE 2026-12-13)

set(shelvix_pkg ${CMAKE_BINARY_DIR}/packaging)
string(REGEX REPLACE "^/" "" shelvix_folder "${SHELVIX_PROGRAM_FOLDER}")
file(MAKE_DIRECTORY ${shelvix_pkg}/bin)

# --- Programs and their entry points ---------------------------------------------------------
install(TARGETS shelvix shelvix-tool RUNTIME DESTINATION ${shelvix_folder})
# The label sheet catalogue the designer offers, read from the program folder. A store's own
# sheets go into StoreLabelSheets.txt beside it, which the package does not own.
install(FILES ${SHELVIX_LABEL_SHEETS} DESTINATION ${shelvix_folder})
# Links, not copies: the programs resolve /proc/self/exe, so their program folder stays
# ${SHELVIX_PROGRAM_FOLDER} when started as /usr/bin/shelvix.
foreach(program shelvix shelvix-tool)
  file(CREATE_LINK ${SHELVIX_PROGRAM_FOLDER}/${program} ${shelvix_pkg}/bin/${program} SYMBOLIC)
  install(PROGRAMS ${shelvix_pkg}/bin/${program} DESTINATION usr/bin)
endforeach()

# --- Files the programs write: manual pages and the completion script ----------------------
function(shelvix_program_output output target argument)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${target}> -DARGUMENT=${argument}
            -DOUTPUT=${output} -P ${PROJECT_SOURCE_DIR}/cmake/ProgramOutput.cmake
    DEPENDS ${target} ${PROJECT_SOURCE_DIR}/cmake/ProgramOutput.cmake
    COMMENT "Writing ${output} (${target} ${argument})" VERBATIM)
endfunction()
shelvix_program_output(${shelvix_pkg}/shelvix.1.gz shelvix --man)
shelvix_program_output(${shelvix_pkg}/shelvix-tool.1.gz shelvix-tool --man)
shelvix_program_output(${shelvix_pkg}/shelvix-tool.bash shelvix-tool --bash-completion)

# --- Icons: the SVG and the PNG sizes rendered from it -----------------------------------------
set(shelvix_icon ${PROJECT_SOURCE_DIR}/packaging/icons/shelvix.svg)
set(shelvix_icon_sizes 16 22 24 32 48 64 128 256)
add_executable(shelvix_render_icon ${PROJECT_SOURCE_DIR}/packaging/tools/render_icon.cpp)
target_link_libraries(shelvix_render_icon PRIVATE Qt6::Gui Qt6::Svg)
set(shelvix_icon_pngs)
foreach(size IN LISTS shelvix_icon_sizes)
  list(APPEND shelvix_icon_pngs ${shelvix_pkg}/icons/${size}x${size}/apps/shelvix.png)
endforeach()
add_custom_command(OUTPUT ${shelvix_icon_pngs}
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
          $<TARGET_FILE:shelvix_render_icon> ${shelvix_icon} ${shelvix_pkg}/icons ${shelvix_icon_sizes}
  DEPENDS shelvix_render_icon ${shelvix_icon}
  COMMENT "Rendering the program icon to PNG" VERBATIM)

add_custom_target(shelvix_package_files ALL DEPENDS
  ${shelvix_pkg}/shelvix.1.gz ${shelvix_pkg}/shelvix-tool.1.gz ${shelvix_pkg}/shelvix-tool.bash
  ${shelvix_icon_pngs})

# --- Text files filled in with the version and the names above -------------------------------
execute_process(COMMAND date -u -R -d "${SHELVIX_RELEASE_DATE} 12:00"
                OUTPUT_VARIABLE SHELVIX_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE)
configure_file(${PROJECT_SOURCE_DIR}/packaging/com.quarvo.shelvix.metainfo.xml.in
               ${shelvix_pkg}/com.quarvo.shelvix.metainfo.xml @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright ${shelvix_pkg}/copyright @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${shelvix_pkg}/changelog @ONLY)
execute_process(COMMAND gzip -9nc ${shelvix_pkg}/changelog OUTPUT_FILE ${shelvix_pkg}/changelog.gz)

install(FILES ${shelvix_pkg}/shelvix.1.gz ${shelvix_pkg}/shelvix-tool.1.gz
        DESTINATION usr/share/man/man1)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/shelvix.desktop DESTINATION usr/share/applications)
install(FILES ${shelvix_pkg}/com.quarvo.shelvix.metainfo.xml DESTINATION usr/share/metainfo)
install(FILES ${shelvix_icon} DESTINATION usr/share/icons/hicolor/scalable/apps)
foreach(size IN LISTS shelvix_icon_sizes)
  install(FILES ${shelvix_pkg}/icons/${size}x${size}/apps/shelvix.png
          DESTINATION usr/share/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${shelvix_pkg}/shelvix-tool.bash DESTINATION usr/share/bash-completion/completions
        RENAME shelvix-tool)
install(FILES ${shelvix_pkg}/copyright ${shelvix_pkg}/changelog.gz DESTINATION usr/share/doc/shelvix)
# The nightly run of shelvix-tool changes, a timer per program folder, enabled by the store.
configure_file(${PROJECT_SOURCE_DIR}/packaging/systemd/shelvix-changes@.service.in
               ${shelvix_pkg}/shelvix-changes@.service @ONLY)
install(FILES ${shelvix_pkg}/shelvix-changes@.service
              ${PROJECT_SOURCE_DIR}/packaging/systemd/shelvix-changes@.timer
        DESTINATION lib/systemd/system)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides
        DESTINATION usr/share/lintian/overrides RENAME shelvix)

# --- What the programs load at run time, which dpkg-shlibdeps cannot see ----------------------
# Qt plugins (relative to Qt's plugin folder) and font families, each mapped to the Debian
# package that holds it on this machine.
set(shelvix_qt_plugins ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS})
function(shelvix_package_holding file result)
  execute_process(COMMAND dpkg-query -S ${file} OUTPUT_VARIABLE owner RESULT_VARIABLE status
                  ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT status EQUAL 0)
    message(WARNING "No installed package holds ${file}; the package will not depend on it "
                    "(scripts/install-deps installs it)")
    set(${result} "" PARENT_SCOPE)
    return()
  endif()
  string(REGEX REPLACE "^([^:, ]+).*" "\\1" package "${owner}")
  set(${result} ${package} PARENT_SCOPE)
endfunction()
function(shelvix_packages_of variable)
  set(packages)
  foreach(file IN LISTS ARGN)
    shelvix_package_holding(${file} package)
    if(package)
      list(APPEND packages ${package})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES packages)
  list(JOIN packages ", " packages)
  set(${variable} "${packages}" PARENT_SCOPE)
endfunction()
set(shelvix_fonts)
foreach(family "Liberation Sans" "DejaVu Sans")  # drawn for Arial and Verdana
  execute_process(COMMAND fc-match -f "%{file}" "${family}:style=Regular"
                  OUTPUT_VARIABLE font OUTPUT_STRIP_TRAILING_WHITESPACE)
  list(APPEND shelvix_fonts ${font})
endforeach()
shelvix_packages_of(shelvix_depends
  ${shelvix_qt_plugins}/platforms/libqxcb.so          # the desktop's windows
  ${shelvix_qt_plugins}/sqldrivers/libqsqlite.so      # the demo's POS database
  ${shelvix_qt_plugins}/sqldrivers/libqsqlpsql.so     # a PostgreSQL POS database
  ${shelvix_qt_plugins}/imageformats/libqtiff.so      # TIFF export
  ${shelvix_fonts}
  /usr/bin/lp)                                        # printing hands whole jobs to the spooler
shelvix_packages_of(shelvix_recommends
  ${shelvix_qt_plugins}/sqldrivers/libqsqlodbc.so     # POS databases over ODBC
  ${shelvix_qt_plugins}/sqldrivers/libqsqlmysql.so)   # and on MariaDB

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME shelvix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "${SHELVIX_DEVELOPER}")
set(CPACK_PACKAGE_CONTACT "${SHELVIX_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "shelf-label utility for a point-of-sale back office")
# Lines of at most 80 characters, no quotes or semicolons (CPack writes them into a CMake file).
set(CPACK_PACKAGE_DESCRIPTION
  "Shelvix re-prints shelf labels with prices from the store's POS database:\n"
  "the operator picks a label format, scans or types item codes, and previews,\n"
  "prints or exports the labels through report templates.\n"
  "\n"
  "The package holds the desktop program shelvix and its command-line companion\n"
  "shelvix-tool in ${SHELVIX_PROGRAM_FOLDER}, where shelvix-tool init lays out their settings.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${SHELVIX_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${shelvix_depends}")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "${shelvix_recommends}")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
