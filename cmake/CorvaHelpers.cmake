# Small helpers so that adding a library, a test or a benchmark is one call.

# corva_add_library(<area> SOURCES ... [LIBS ...])
# Defines the static library corva_<area>; headers are included as "<area>/file.h".
function(corva_add_library area)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_library(corva_${area} STATIC ${ARG_SOURCES})
    target_include_directories(corva_${area} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(corva_${area} PUBLIC ${ARG_LIBS})
endfunction()

set(CORVA_TEST_WRAPPER ${PROJECT_SOURCE_DIR}/scripts/run-test.sh)
set(CORVA_LSAN_SUPPRESSIONS ${PROJECT_SOURCE_DIR}/tests/lsan.supp)

# corva_add_test(<name> AREA <area> SOURCES ... [LIBS ...])
# A QtTest executable registered with CTest, labelled by area. The wrapper gives
# every run its own temporary HOME, XDG folders and CORVANTIS_CONFIG_DIR.
function(corva_add_test name)
    cmake_parse_arguments(ARG "" "AREA" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
    target_compile_definitions(${name} PRIVATE
        CORVA_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
    add_test(NAME ${name} COMMAND ${CORVA_TEST_WRAPPER} $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES
        LABELS "${ARG_AREA}"
        TIMEOUT 600
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_HASH_SEED=0;LSAN_OPTIONS=suppressions=${CORVA_LSAN_SUPPRESSIONS}:print_suppressions=0;ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endfunction()

# corva_add_benchmark(<name> SOURCES ... [LIBS ...])
function(corva_add_benchmark name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE benchmark::benchmark ${ARG_LIBS})
endfunction()
