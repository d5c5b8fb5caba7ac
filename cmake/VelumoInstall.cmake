# Installing like any Linux program, and the Debian package CPack makes from the same rules.
# The programs live together in <prefix>/lib/velumo/ with the packed player shells and
# screen-saver program they find beside themselves (their application folder); <prefix>/bin has
# links to them. Settings go to the user's config folder because that folder is not writable.
include(GNUInstallDirs)

set(velumo_program_dir "lib/velumo")
install(TARGETS velumo velumo-swf RUNTIME DESTINATION "${velumo_program_dir}")
set(velumo_packed_files "")
foreach(version 7 8 9 10)
  list(APPEND velumo_packed_files "${PROJECT_BINARY_DIR}/player/Model${version}.dll")
endforeach()
list(APPEND velumo_packed_files "${PROJECT_BINARY_DIR}/player/Scr.dll")
install(FILES ${velumo_packed_files} DESTINATION "${velumo_program_dir}")

# bin/velumo -> ../lib/velumo/velumo: the program resolves the link and finds its folder.
set(link_dir "${PROJECT_BINARY_DIR}/install-links")
file(MAKE_DIRECTORY "${link_dir}")
foreach(program velumo velumo-swf)
  file(CREATE_LINK "../${velumo_program_dir}/${program}" "${link_dir}/${program}" SYMBOLIC)
  install(FILES "${link_dir}/${program}" DESTINATION "${CMAKE_INSTALL_BINDIR}")
endforeach()

set(packaging "${PROJECT_SOURCE_DIR}/packaging")
install(FILES "${packaging}/org.velumo.Velumo.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${packaging}/velumo-mime.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/mime/packages"
  RENAME velumo.xml)
configure_file("${packaging}/org.velumo.Velumo.metainfo.xml.in"
  "${PROJECT_BINARY_DIR}/packaging/org.velumo.Velumo.metainfo.xml" @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/packaging/org.velumo.Velumo.metainfo.xml"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(DIRECTORY "${PROJECT_BINARY_DIR}/icons/hicolor" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons")

# Manual pages and the changelog, compressed as Debian expects them.
find_program(VELUMO_GZIP gzip REQUIRED)
set(compressed "")
foreach(page velumo.1 velumo-swf.1)
  configure_file("${packaging}/${page}" "${PROJECT_BINARY_DIR}/packaging/${page}" @ONLY)
  list(APPEND compressed "${page}")
endforeach()
configure_file("${packaging}/changelog.in" "${PROJECT_BINARY_DIR}/packaging/changelog" @ONLY)
list(APPEND compressed changelog)
set(gz_files "")
foreach(name ${compressed})
  set(out "${PROJECT_BINARY_DIR}/packaging/${name}.gz")
  add_custom_command(OUTPUT "${out}"
    COMMAND "${VELUMO_GZIP}" -9 -n -c "${PROJECT_BINARY_DIR}/packaging/${name}" > "${out}"
    DEPENDS "${PROJECT_BINARY_DIR}/packaging/${name}"
    COMMENT "Compressing ${name}")
  list(APPEND gz_files "${out}")
endforeach()
add_custom_target(velumo_packaging_files ALL DEPENDS ${gz_files})
install(FILES "${PROJECT_BINARY_DIR}/packaging/velumo.1.gz" "${PROJECT_BINARY_DIR}/packaging/velumo-swf.1.gz"
  DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
install(FILES "${packaging}/copyright" "${PROJECT_BINARY_DIR}/packaging/changelog.gz"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/velumo")

# cpack -G DEB in the build folder: velumo_<version>_<arch>.deb for /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velumo)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "player for Flash movies, projectors and FLV videos")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Velumo plays SWF movies, Flash projector programs and FLV videos through its
own Flash engine, without a browser plug-in. It keeps play lists, takes
screenshots, converts movies between compressed, uncompressed and projector
forms and can run a movie as the XScreenSaver screen saver. Its user
interface is Chinese. The tool velumo-swf inspects and converts movies from
scripts.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Velumo 团队 <velumo@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The Chinese texts need a CJK font; xdg-open opens links, folders and texts.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei | fonts-noto-cjk, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xscreensaver")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
