# Installs the build into PREFIX and checks the layout the desktop expects:
#   cmake -DBUILD_DIR=<build> -DPREFIX=<folder> -P CheckInstall.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
# The app looks for the preview program at bin/../libexec/tavolin/ (SlideComparisonJob::installedProgram).
foreach(file IN ITEMS bin/Tavolin libexec/tavolin/TavolinPreview share/applications/tavolin.desktop
                      share/icons/hicolor/scalable/apps/tavolin.svg)
  if(NOT EXISTS "${PREFIX}/${file}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
file(REMOVE_RECURSE "${PREFIX}")
