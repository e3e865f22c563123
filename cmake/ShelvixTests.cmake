# Helpers for the test folders' CMakeLists.txt.

# shelvix_add_test(NAME [WIDGETS] [POSDB] [TIMEOUT SECONDS] SOURCES ... LIBS ...)
# One GoogleTest executable; every test case becomes a CTest test. A test of the headless core
# runs under a QGuiApplication and links no QtWidgets; WIDGETS gives it a QApplication and the
# scripted UI seams instead. Both run on the offscreen platform. POSDB tests read POS databases on
# SQLite and on the test servers, which the PosServers fixture starts before them. TIMEOUT (default
# 300 seconds) is each test case's limit.
function(shelvix_add_test name)
  cmake_parse_arguments(ARG "WIDGETS;POSDB" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_WIDGETS)
    target_link_libraries(${name} PRIVATE shelvix_test_main_widgets)
  else()
    target_link_libraries(${name} PRIVATE shelvix_test_main)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  if(ARG_POSDB)
    target_link_libraries(${name} PRIVATE shelvix_posdb_testing)
    # One variable only: the properties reach set_tests_properties as a flat list, where a
    # second list item would be taken for a property name. The test main sets the platform.
    set(properties ENVIRONMENT "SHELVIX_DB_STATE=${SHELVIX_DB_STATE}" FIXTURES_REQUIRED PosServers)
  else()
    set(properties ENVIRONMENT QT_QPA_PLATFORM=offscreen)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    PROPERTIES ${properties} TIMEOUT ${ARG_TIMEOUT})
endfunction()

# The database servers that the POS data tests run against: PostgreSQL, MariaDB at its default
# settings and a second MariaDB that keeps table names in lower case, each started once before
# them on loopback in a temporary folder and stopped after them. Tests that need them require
# the fixture PosServers, so ctest starts them (also with -R) and reports those tests as failed,
# never skipped, when a server cannot start.
function(shelvix_add_test_servers)
  set(scripts ${PROJECT_SOURCE_DIR}/tests/support)
  foreach(server postgres mariadb)
    add_test(NAME ${server}_start COMMAND ${scripts}/${server}-start ${SHELVIX_DB_STATE})
    add_test(NAME ${server}_stop COMMAND ${scripts}/${server}-stop ${SHELVIX_DB_STATE})
    set_tests_properties(${server}_start PROPERTIES FIXTURES_SETUP PosServers TIMEOUT 180)
    set_tests_properties(${server}_stop PROPERTIES FIXTURES_CLEANUP PosServers TIMEOUT 60)
  endforeach()
  add_test(NAME mariadb_lower_start
           COMMAND ${scripts}/mariadb-start ${SHELVIX_DB_STATE} --lower-case-table-names)
  add_test(NAME mariadb_lower_stop
           COMMAND ${scripts}/mariadb-stop ${SHELVIX_DB_STATE} --lower-case-table-names)
  set_tests_properties(mariadb_lower_start PROPERTIES FIXTURES_SETUP PosServers TIMEOUT 180)
  set_tests_properties(mariadb_lower_stop PROPERTIES FIXTURES_CLEANUP PosServers TIMEOUT 60)
endfunction()
