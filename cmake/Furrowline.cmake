# Helpers shared by the project's targets.

# fl_library(<name> SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# A static library whose public headers are included as "<folder>/<file>.h"
# relative to src/.
function(fl_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
endfunction()

# fl_gtest(<name> SOURCES ... LIBS ...)
# One GoogleTest executable; every test in it becomes a CTest test that runs
# with the throwaway PostgreSQL server of the suite (fixture "pg").
function(fl_gtest name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} fl_testmain GTest::gtest)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        PROPERTIES
            FIXTURES_REQUIRED pg
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen;FL_PG_SOCKET_DIR=${FL_PG_SOCKET_DIR}"
            TIMEOUT 300)
endfunction()
