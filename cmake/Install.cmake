# `cmake --install build/release [--prefix DIR]`: the game as a desktop finds it. The program
# and its assets (RC_INSTALL_BINDIR, RC_INSTALL_DATADIR), the menu entry, the icon, the software
# centre's description and the manual page.
include(GNUInstallDirs)
set(RC_APP_ID com.example.robotcity)

if(TARGET robot-city)
  install(TARGETS robot-city RUNTIME DESTINATION ${RC_INSTALL_BINDIR})
endif()
install(DIRECTORY assets/ DESTINATION ${RC_INSTALL_DATADIR}/assets)
install(FILES dist/${RC_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES dist/${RC_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES assets/sprites/app_icon.png
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps RENAME ${RC_APP_ID}.png)
install(FILES dist/robot-city.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
