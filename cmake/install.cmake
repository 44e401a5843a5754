# cmake --install: the programs in bin/, shipped data in share/kaderblatt/, desktop integration;
# cpack -G DEB makes the Debian package from the same rules.
set(desktop ${PROJECT_SOURCE_DIR}/resources/desktop)
set(app_id de.kaderblatt.Kaderblatt)

install(TARGETS kaderblatt8 kbupdate kbtool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/templates/ DESTINATION ${KB_INSTALL_DATADIR}/Berichte)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/help/ DESTINATION ${KB_INSTALL_DATADIR}/Hilfe)
install(FILES ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/Kaderblatt_Handbuch.PDF DESTINATION ${KB_INSTALL_DATADIR})

# Desktop entry, AppStream metainfo (version and date of this build), MIME types and icons.
string(TIMESTAMP KB_RELEASE_DATE "%Y-%m-%d" UTC)
configure_file(${desktop}/${app_id}.metainfo.xml ${CMAKE_BINARY_DIR}/${app_id}.metainfo.xml @ONLY)
install(FILES ${desktop}/${app_id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/${app_id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${desktop}/kaderblatt-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME kaderblatt.xml)
foreach(size 16 24 32 48 64 128 256)
  set(dir ${desktop}/hicolor/${size}x${size})
  set(to ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size})
  install(FILES ${dir}/kaderblatt.png DESTINATION ${to}/apps)
  install(FILES ${dir}/application-x-kaderblatt-liste.png ${dir}/application-x-kaderblatt-spielplan.png
          DESTINATION ${to}/mimetypes)
endforeach()
install(FILES ${desktop}/kaderblatt.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${desktop}/application-x-kaderblatt-liste.svg ${desktop}/application-x-kaderblatt-spielplan.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/mimetypes)

# The man page of kbtool, written from its own help text.
set(manpage ${CMAKE_BINARY_DIR}/kbtool.1)
add_custom_command(OUTPUT ${manpage}.gz
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
          ${CMAKE_COMMAND} -DKBTOOL=$<TARGET_FILE:kbtool> -DOUT=${manpage} -DVERSION=${PROJECT_VERSION}
          -DDATE=${KB_RELEASE_DATE} -P ${PROJECT_SOURCE_DIR}/cmake/manpage.cmake
  COMMAND gzip -n -9 -f ${manpage}
  DEPENDS kbtool ${PROJECT_SOURCE_DIR}/cmake/manpage.cmake
  COMMENT "Handbuchseite: kbtool.1"
  VERBATIM)
add_custom_target(kb_manpage ALL DEPENDS ${manpage}.gz)
install(FILES ${manpage}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kaderblatt)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(KB_PACKAGE_MAINTAINER "Kaderblatt-Team <kaderblatt@example.org>" CACHE STRING
    "Maintainer named in the Debian package")
set(CPACK_PACKAGE_CONTACT ${KB_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Fußballabteilung eines Amateurvereins verwalten")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Kaderblatt führt den Spielerbestand und das Adressbuch der Fußballabteilung,
stellt Spielerkaderblätter (Meldelisten) einer Saison zusammen, druckt und
versendet sie, liest sie wieder ein und gleicht sie mit dem Bestand ab.
Dazu kommt der Spielbetrieb: Spielpläne einlesen, Ergebnisse erfassen,
Tabellen berechnen und drucken. kbtool bietet dasselbe auf der Kommandozeile.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.kaderblatt.de/")
# Linked libraries come from dpkg-shlibdeps; plug-ins and helpers loaded at run time are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, libqt6sql6-psql, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, fonts-dejavu-core")
include(CPack)
