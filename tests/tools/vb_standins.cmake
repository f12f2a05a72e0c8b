# The stand-in for the development environments and the MobileVB compiler
# that the Visual Basic targets start; their tests find it through
# GS_IDE_STANDIN.
if(TARGET gs_targets_windows_tests)
  add_executable(gs_ide_standin ${PROJECT_SOURCE_DIR}/tests/tools/ide_standin.cpp)
  add_dependencies(gs_targets_windows_tests gs_ide_standin)
  target_compile_definitions(gs_targets_windows_tests PRIVATE GS_IDE_STANDIN="$<TARGET_FILE:gs_ide_standin>")
endif()
