# Checks the installed layout of the program.
#   MODE=install: cmake --install into SCRATCH (DESTDIR) with prefix /usr.
#   MODE=deb:     cpack -G DEB into SCRATCH, unpack it with dpkg-deb -x and
#                 check its declared dependencies.
# Either way the binary, the shipped files, the launcher, the icons and the
# AppStream file must be in place; desktop-file-validate and appstreamcli
# validate them where they are installed.
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})
set(ROOT ${SCRATCH}/root)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed (${rc}): ${ARGN}\n${out}\n${err}")
  endif()
  set(RUN_OUTPUT "${out}" PARENT_SCOPE)
endfunction()

if(MODE STREQUAL "install")
  run(${CMAKE_COMMAND} -E env DESTDIR=${ROOT} ${CMAKE_COMMAND} --install ${BUILD} --prefix /usr)
elseif(MODE STREQUAL "deb")
  find_program(DPKG_DEB dpkg-deb)
  get_filename_component(cmake_dir ${CMAKE_COMMAND} DIRECTORY)
  find_program(CPACK cpack HINTS ${cmake_dir})
  if(NOT DPKG_DEB OR NOT CPACK)
    message("SKIPPED: dpkg-deb or cpack missing")
    return()
  endif()
  run(${CPACK} -G DEB --config ${BUILD}/CPackConfig.cmake -B ${SCRATCH})
  file(GLOB debs ${SCRATCH}/*.deb)
  list(LENGTH debs count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "expected one package in ${SCRATCH}, found: ${debs}")
  endif()
  run(${DPKG_DEB} -x ${debs} ${ROOT})
  run(${DPKG_DEB} -f ${debs} Depends)
  foreach(dep libqt6widgets6 libqt6sql6 libqt6charts6 libqt6sql6-sqlite qt6-qpa-plugins qt6-translations-l10n)
    if(NOT RUN_OUTPUT MATCHES "(^|[ ,])${dep}([ ,(]|$)")
      message(FATAL_ERROR "package does not depend on ${dep}: ${RUN_OUTPUT}")
    endif()
  endforeach()
else()
  message(FATAL_ERROR "MODE must be install or deb")
endif()

set(expected
    bin/hotelreceipt
    share/hotelreceipt/config.ini
    share/hotelreceipt/自述文件.txt
    share/hotelreceipt/Print/ss_sale1.fr3
    share/hotelreceipt/Print_bak/Sample.fr3
    share/hotelreceipt/Template/房间资料导入模板.xlsx
    share/applications/${DESKTOP_ID}.desktop
    share/metainfo/${DESKTOP_ID}.metainfo.xml
    share/doc/hotelreceipt/README.md)
foreach(size 16 24 32 48 64 128 256)
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/${DESKTOP_ID}.png)
endforeach()
foreach(f ${expected})
  if(NOT EXISTS ${ROOT}/usr/${f})
    message(FATAL_ERROR "missing after ${MODE}: /usr/${f}")
  endif()
endforeach()
execute_process(COMMAND test -x ${ROOT}/usr/bin/hotelreceipt RESULT_VARIABLE not_executable)
if(not_executable)
  message(FATAL_ERROR "/usr/bin/hotelreceipt is not executable")
endif()
file(GLOB keep ${ROOT}/usr/share/hotelreceipt/*/.keep)
if(keep)
  message(FATAL_ERROR "placeholder files installed: ${keep}")
endif()

# The installed program, started once for a new user, makes that user's data
# folder with the shipped files and its data file (it then waits at the
# login and is stopped).
if(MODE STREQUAL "install")
  set(home ${SCRATCH}/home)
  file(MAKE_DIRECTORY ${home}/run)
  file(CHMOD ${home}/run DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env HOME=${home} XDG_DATA_HOME=${home}/data
                          XDG_CONFIG_HOME=${home}/config XDG_RUNTIME_DIR=${home}/run QT_QPA_PLATFORM=offscreen
                          timeout 8 ${ROOT}/usr/bin/hotelreceipt
                  OUTPUT_QUIET ERROR_QUIET)
  foreach(f 自述文件.txt config.ini Print/ss_sale1.fr3 Template/房间资料导入模板.xlsx zeldata24.0.sqlite)
    if(NOT EXISTS ${home}/data/hotelreceipt/${f})
      message(FATAL_ERROR "the installed program did not make ${f} in the user's data folder")
    endif()
  endforeach()
  if(EXISTS ${ROOT}/usr/bin/zeldata24.0.sqlite OR EXISTS ${ROOT}/usr/share/hotelreceipt/zeldata24.0.sqlite)
    message(FATAL_ERROR "the installed program wrote into the installed folders")
  endif()
endif()

find_program(DESKTOP_VALIDATE desktop-file-validate)
if(DESKTOP_VALIDATE)
  run(${DESKTOP_VALIDATE} ${ROOT}/usr/share/applications/${DESKTOP_ID}.desktop)
  if(RUN_OUTPUT MATCHES "error")
    message(FATAL_ERROR "desktop-file-validate: ${RUN_OUTPUT}")
  endif()
else()
  message("desktop-file-validate not installed; launcher not validated")
endif()
find_program(APPSTREAMCLI appstreamcli)
if(APPSTREAMCLI)
  run(${APPSTREAMCLI} validate --no-net ${ROOT}/usr/share/metainfo/${DESKTOP_ID}.metainfo.xml)
else()
  message("appstreamcli not installed; metainfo not validated")
endif()
message("installed layout complete (${MODE})")
