# Fuzz entry points: every tests/fuzz/<name>_fuzz.cpp defines
# LLVMFuzzerTestOneInput. With GS_FUZZ (clang only) each becomes a libFuzzer
# program gs_<name>_fuzz with ASan and UBSan, and the whole code is built
# with coverage for it. In the ordinary build each is linked with a replay
# main and its seed corpus tests/fuzz/corpus/<name>/ and its reproducers
# tests/fuzz/regressions/<name>/ run as the ctest fuzz_replay_<name>.

set(gs_fuzz_dir ${PROJECT_SOURCE_DIR}/tests/fuzz)
file(GLOB gs_fuzz_sources CONFIGURE_DEPENDS ${gs_fuzz_dir}/*_fuzz.cpp)

# The top library reaches every other one; entry points that need the
# program's registered classes call RegisterProgramClasses, as the programs do.
set(gs_fuzz_link "$<LINK_LIBRARY:WHOLE_ARCHIVE,gs_console>")

set(gs_fuzz_names)
foreach(src ${gs_fuzz_sources})
  get_filename_component(base ${src} NAME_WE)
  string(REGEX REPLACE "_fuzz$" "" name "${base}")
  list(APPEND gs_fuzz_names ${name})
  if(GS_FUZZ)
    add_executable(gs_${name}_fuzz ${src})
    target_link_options(gs_${name}_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
  else()
    # The replay main is the same for every entry point: compiled once.
    if(NOT TARGET gs_fuzz_replay_main)
      add_library(gs_fuzz_replay_main OBJECT ${gs_fuzz_dir}/replay_main.cpp)
    endif()
    add_executable(gs_${name}_fuzz ${src} $<TARGET_OBJECTS:gs_fuzz_replay_main>)
    add_test(NAME fuzz_replay_${name}
             COMMAND gs_${name}_fuzz ${gs_fuzz_dir}/corpus/${name} ${gs_fuzz_dir}/regressions/${name}
             WORKING_DIRECTORY ${PROJECT_BINARY_DIR})
    set_tests_properties(fuzz_replay_${name} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;GS_TEST_TMP=${PROJECT_BINARY_DIR}/test-tmp")
  endif()
  target_link_libraries(gs_${name}_fuzz PRIVATE ${gs_fuzz_link})
  # The uninstall log is read by the setup programs' library only.
  if(name STREQUAL "uninstall_log")
    target_link_libraries(gs_${name}_fuzz PRIVATE gs_setup)
  endif()
  target_include_directories(gs_${name}_fuzz PRIVATE ${PROJECT_SOURCE_DIR}/tests)
endforeach()

if(GS_FUZZ)
  list(TRANSFORM gs_fuzz_names PREPEND gs_ OUTPUT_VARIABLE gs_fuzz_targets)
  list(TRANSFORM gs_fuzz_targets APPEND _fuzz)
  add_custom_target(gs_all_fuzzers)
  add_dependencies(gs_all_fuzzers ${gs_fuzz_targets})
endif()
