# Stand-ins for the outside libraries the machine translators and the
# service plug-ins bind at run time, built with the program's own compiler.
# The exchange tests find them through GS_MT_STANDIN_DIR and copy them into
# a temporary library folder.
if(TARGET gs_exchange_tests)
  set(gs_mt_standin_dir ${PROJECT_BINARY_DIR}/test-standins)
  function(gs_mt_standin name source)
    add_library(${name} MODULE ${PROJECT_SOURCE_DIR}/tests/tools/${source})
    set_target_properties(${name} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${gs_mt_standin_dir}
                          CXX_VISIBILITY_PRESET hidden)
    target_compile_definitions(${name} PRIVATE ${ARGN})
    add_dependencies(gs_exchange_tests ${name})
  endfunction()
  gs_mt_standin(mt_ptapi_standin mt_ptapi_standin.cpp)
  gs_mt_standin(mt_ptapi_standin_incomplete mt_ptapi_standin.cpp MT_STANDIN_WITHOUT_TRANSLATE=1)
  target_compile_definitions(gs_exchange_tests PRIVATE GS_MT_STANDIN_DIR="${gs_mt_standin_dir}")
endif()
# The end-to-end run of gsbuild's machine translation uses the engine stand-in.
if(TARGET gs_console_tests AND TARGET mt_ptapi_standin)
  add_dependencies(gs_console_tests mt_ptapi_standin)
  target_compile_definitions(gs_console_tests PRIVATE GS_MT_STANDIN_DIR="${PROJECT_BINARY_DIR}/test-standins")
endif()
if(TARGET gs_exchange_tests)
  gs_mt_standin(service_plugin_standin service_plugin_standin.cpp)
  gs_mt_standin(service_plugin_standin_minimal service_plugin_standin.cpp SERVICE_STANDIN_MINIMAL=1)
endif()
