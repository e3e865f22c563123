# Helpers shared by every folder's CMakeLists.txt.

# Adds the subfolders that exist, in the order given (later folders may link earlier ones).
function(shelvix_add_subdirectories)
  foreach(dir IN LISTS ARGN)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# shelvix_add_test(NAME SOURCES ... LIBS ...)
# One GoogleTest executable; every test case becomes a CTest test. Widget tests run on the
# offscreen platform through the shared test main.
function(shelvix_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE shelvix_test_main ${ARG_LIBS})
  target_compile_definitions(${name} PRIVATE
    SHELVIX_BIN_DIR="${CMAKE_BINARY_DIR}/bin"
    SHELVIX_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    PROPERTIES
      ENVIRONMENT QT_QPA_PLATFORM=offscreen
      TIMEOUT 300)
endfunction()
