# One static library per folder of src/ and one test executable per library.
# Sources are picked up by folder, so adding a unit needs no edit here.

# Unity build: the units of each library and test program are compiled in
# batches of GS_UNITY_BATCH_SIZE, each batch one translation unit, so the
# standard library, Qt and GoogleTest headers are parsed once a batch rather
# than once a unit. Units of one target therefore must not define the same
# name at namespace scope (anonymous namespaces included). A unit that must
# be compiled alone sets the source property SKIP_UNITY_BUILD_INCLUSION.
# -DGS_UNITY_BUILD=OFF compiles each unit on its own.
option(GS_UNITY_BUILD "Compile the units of each library and test program in batches" ON)
set(GS_UNITY_BATCH_SIZE 8 CACHE STRING "Units compiled together in one batch of a unity build")
function(gs_unity_settings target)
  if(GS_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${GS_UNITY_BATCH_SIZE})
  endif()
endfunction()

# gs_library(<folder> [DEPS <gs folders>...] [LIBS <other libraries>...])
# <folder> is relative to src/ ("foundation", "targets/windows"); the target
# is gs_<folder with '/' as '_'>.
# Every library folder, in the order the libraries are declared. A folder
# below another library's folder is a library of its own: its units are not
# the outer library's (src/tm/bridge is not part of gs_tm).
set(GS_LIBRARY_FOLDERS platform foundation project formmodel targets/windows targets/other db tm tm/bridge
    targets/database exchange console uikit editor memvault setup)

# The units below top/<folder>, without those of nested library folders.
function(gs_folder_sources out top folder)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${top}/${folder}/*.cpp ${top}/${folder}/*.c)
  foreach(other ${GS_LIBRARY_FOLDERS})
    string(FIND "${other}" "${folder}/" at)
    if(at EQUAL 0)
      list(FILTER srcs EXCLUDE REGEX "^${top}/${other}/")
    endif()
  endforeach()
  set(${out} ${srcs} PARENT_SCOPE)
endfunction()

function(gs_library folder)
  cmake_parse_arguments(A "" "" "DEPS;LIBS" ${ARGN})
  if(NOT folder IN_LIST GS_LIBRARY_FOLDERS)
    message(FATAL_ERROR "gs_library(${folder}): add the folder to GS_LIBRARY_FOLDERS")
  endif()
  string(REPLACE "/" "_" name "${folder}")
  # What each library may include, for the include check (tests/tools/check_includes.py).
  string(REPLACE ";" "," deps_text "${A_DEPS}")
  set_property(GLOBAL APPEND PROPERTY GS_LIBRARY_DEPS "${folder}:${deps_text}")
  gs_folder_sources(srcs ${PROJECT_SOURCE_DIR}/src ${folder})
  # A modules/ folder anywhere below is shared modules of their own, opened
  # at run time.
  list(FILTER srcs EXCLUDE REGEX "/src/${folder}/(.+/)?modules/")
  if(NOT srcs)
    # A folder without units yet: an interface library keeps its dependants linking.
    add_library(gs_${name} INTERFACE)
    target_include_directories(gs_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    foreach(dep ${A_DEPS})
      string(REPLACE "/" "_" depname "${dep}")
      target_link_libraries(gs_${name} INTERFACE gs_${depname})
    endforeach()
    target_link_libraries(gs_${name} INTERFACE ${A_LIBS})
    return()
  endif()
  add_library(gs_${name} STATIC ${srcs})
  gs_unity_settings(gs_${name})
  target_include_directories(gs_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  foreach(dep ${A_DEPS})
    string(REPLACE "/" "_" depname "${dep}")
    target_link_libraries(gs_${name} PUBLIC gs_${depname})
  endforeach()
  target_link_libraries(gs_${name} PUBLIC ${A_LIBS})
endfunction()

# gs_tests(<folder> [LIBS <extra libraries>...])
# All tests/<folder>/*.cpp become gs_<name>_tests, linked with the whole
# library (so static registrations are kept) and registered with ctest.
function(gs_tests folder)
  cmake_parse_arguments(A "" "" "LIBS" ${ARGN})
  string(REPLACE "/" "_" name "${folder}")
  gs_folder_sources(srcs ${PROJECT_SOURCE_DIR}/tests ${folder})
  list(FILTER srcs EXCLUDE REGEX "\\.c$")
  if(NOT srcs)
    return()
  endif()
  add_executable(gs_${name}_tests ${srcs})
  gs_unity_settings(gs_${name}_tests)
  get_target_property(kind gs_${name} TYPE)
  if(kind STREQUAL "STATIC_LIBRARY")
    target_link_libraries(gs_${name}_tests PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,gs_${name}>")
  else()
    target_link_libraries(gs_${name}_tests PRIVATE gs_${name})
  endif()
  target_link_libraries(gs_${name}_tests PRIVATE ${A_LIBS} GTest::gmock GTest::gtest_main)
  target_include_directories(gs_${name}_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(gs_${name}_tests PRIVATE
    GS_SOURCE_DIR="${PROJECT_SOURCE_DIR}" GS_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")
  gs_test_build_settings(gs_${name}_tests)
  if(GS_SANITIZE)
    target_sources(gs_${name}_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/tools/lsan_suppressions.cpp)
    # LeakSanitizer's thread scan at exit crashes on the dynamic TLS of
    # glib when the Qt canvas module brings it in by dlopen; the sanitized
    # test programs map glib at start instead, so its TLS is static.
    find_library(GS_GLIB_LIBRARY NAMES glib-2.0 libglib-2.0.so.0)
    if(GS_GLIB_LIBRARY)
      target_link_libraries(gs_${name}_tests PRIVATE -Wl,--push-state,--no-as-needed ${GS_GLIB_LIBRARY}
                            -Wl,--pop-state)
    endif()
  endif()
  file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/test-tmp)
  gs_tool_fixtures_setup()
  set(fixture_props)
  if(name IN_LIST GS_TOOL_FIXTURE_TESTS)
    set(fixture_props FIXTURES_REQUIRED gs_tool_fixtures)
  endif()
  # The tests of a program that run a real window under a virtual display
  # (their names hold "Xvfb") carry the label xvfb, so `ctest -L xvfb` runs
  # them alone and `-LE xvfb` leaves them out.
  set(filter_args)
  if(name IN_LIST GS_XVFB_TEST_PROGRAMS)
    set(filter_args TEST_FILTER "-*Xvfb*")
    gtest_discover_tests(gs_${name}_tests
      WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
      DISCOVERY_TIMEOUT 120
      TEST_FILTER "*Xvfb*"
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
                 ENVIRONMENT_MODIFICATION "GS_TEST_TMP=set:${PROJECT_BINARY_DIR}/test-tmp"
                 LABELS xvfb
                 ${fixture_props})
  endif()
  # One variable per property: gtest_discover_tests splits a property's
  # value at semicolons, so a list of variables would lose all but the first.
  gtest_discover_tests(gs_${name}_tests
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
    DISCOVERY_TIMEOUT 120
    ${filter_args}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
               ENVIRONMENT_MODIFICATION "GS_TEST_TMP=set:${PROJECT_BINARY_DIR}/test-tmp"
               ${fixture_props})
endfunction()

# The test executables that use fixtures made by outside tools (mingw-w64,
# Mono, ImageMagick) or the run's wine prefix; their tests require the run's
# one setup of them, and its cleanup waits for them.
set(GS_TOOL_FIXTURE_TESTS targets_windows console foundation formmodel)
# The test programs with tests under a virtual display (label xvfb).
set(GS_XVFB_TEST_PROGRAMS targets_windows editor)

# One test that builds those fixtures before the tests that need them
# (below test-tmp/fixtures, which the tests find through GS_TEST_TMP) and one
# that removes them and the wine prefix the tests shared after.
function(gs_tool_fixtures_setup)
  if(TARGET gs_test_fixtures)
    return()
  endif()
  add_executable(gs_test_fixtures ${PROJECT_SOURCE_DIR}/tests/tools/build_test_fixtures.cpp)
  target_link_libraries(gs_test_fixtures PRIVATE gs_platform)
  target_include_directories(gs_test_fixtures PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  set(root ${PROJECT_BINARY_DIR}/test-tmp/fixtures)
  add_test(NAME gs_tool_fixtures_setup COMMAND gs_test_fixtures ${root})
  set_tests_properties(gs_tool_fixtures_setup PROPERTIES FIXTURES_SETUP gs_tool_fixtures TIMEOUT 600)
  add_test(NAME gs_tool_fixtures_cleanup
           COMMAND ${CMAKE_COMMAND} -E rm -rf ${root} ${PROJECT_BINARY_DIR}/test-tmp/wineprefix)
  set_tests_properties(gs_tool_fixtures_cleanup PROPERTIES FIXTURES_CLEANUP gs_tool_fixtures)
endfunction()

# How test programs are compiled. Their own units are many and mostly parse
# GoogleTest and the standard library, so:
# - with GS_TEST_PCH they share one precompiled header (tests/tools/test_pch.h), made by the
#   first test program and reused by the others (their flags are the same;
#   extra definitions of a program do not touch the header);
# - they are optimised less than the libraries (GS_TEST_OPT_FLAGS), whose
#   code the tests spend their time in and which stay at the build type's level;
# - with ccache as the launcher, ccache is told to accept the precompiled
#   header (its documented sloppiness for it), so rebuilds still hit.
# The header is off by default: measured on the form-model tests it saved
# only a few per cent of their processor time (their weight is the program's
# own headers), and each ccache hit then hashes the whole precompiled header.
# -DGS_TEST_PCH=ON turns it on.
option(GS_TEST_PCH "Test programs share one precompiled header" OFF)
set(GS_TEST_OPT_FLAGS "-O1" CACHE STRING "Optimisation of the test programs' own units")
function(gs_test_build_settings target)
  if(GS_TEST_OPT_FLAGS AND CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
    target_compile_options(${target} PRIVATE ${GS_TEST_OPT_FLAGS})
  endif()
  if(GS_TEST_PCH)
    get_property(owner GLOBAL PROPERTY GS_TEST_PCH_OWNER)
    if(owner)
      target_precompile_headers(${target} REUSE_FROM ${owner})
    else()
      target_precompile_headers(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/tools/test_pch.h)
      set_property(GLOBAL PROPERTY GS_TEST_PCH_OWNER ${target})
    endif()
    list(GET CMAKE_CXX_COMPILER_LAUNCHER 0 launcher)
    get_filename_component(launcher_name "${launcher}" NAME)
    if(launcher_name STREQUAL "ccache")
      set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER
        "env;CCACHE_SLOPPINESS=pch_defines,time_macros;${CMAKE_CXX_COMPILER_LAUNCHER}")
    endif()
  endif()
endfunction()

# lld links the large test, fuzz and benchmark programs in about a third of
# the processor time of the default linker. -DGS_USE_LLD=OFF keeps the default.
option(GS_USE_LLD "Link with lld when the compiler can use it" ON)
if(GS_USE_LLD)
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-fuse-ld=lld" GS_HAVE_LLD)
  if(GS_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()
