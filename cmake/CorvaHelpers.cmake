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

# corva_area_library(<area> [LIBS ...])
# Every .cpp/.h below src/<area>/ belongs to corva_<area>; adding a file needs no CMake edit.
function(corva_area_library area)
    cmake_parse_arguments(ARG "" "" "LIBS;EXCLUDE" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
         ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
         ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
    foreach(ex IN LISTS ARG_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "${ex}")
    endforeach()
    if(NOT sources)
        return()
    endif()
    corva_add_library(${area} SOURCES ${sources} LIBS ${ARG_LIBS})
endfunction()

# corva_area_tests(<area> LIBS ...)
# Registers every tests/<area>/**/tst_*.cpp (topic folders included) as its own test;
# files in tests/<area>/common/ are shared fixtures compiled into each of them.
function(corva_area_tests area)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
    # A subfolder with a CMakeLists.txt of its own registers its tests itself.
    file(GLOB_RECURSE own_lists ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
    foreach(list_file IN LISTS own_lists)
        get_filename_component(own_dir ${list_file} DIRECTORY)
        list(FILTER tests EXCLUDE REGEX "^${own_dir}/")
    endforeach()
    if(NOT tests)
        return()
    endif()
    file(GLOB common CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/common/*.cpp
         ${CMAKE_CURRENT_SOURCE_DIR}/common/*.h)
    foreach(src IN LISTS tests)
        get_filename_component(name ${src} NAME_WE)
        corva_add_test(${name} AREA ${area} SOURCES ${src} ${common} LIBS ${ARG_LIBS})
        # Tests in topic folders reach the area's shared fixtures as "common/…".
        target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    endforeach()
endfunction()

# corva_area_benchmarks(LIBS ...): every bench_*.cpp of the folder is one benchmark.
function(corva_area_benchmarks)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    file(GLOB benches CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/bench_*.cpp)
    foreach(src IN LISTS benches)
        get_filename_component(name ${src} NAME_WE)
        corva_add_benchmark(${name} SOURCES ${src} LIBS ${ARG_LIBS})
    endforeach()
endfunction()

# corva_area_fuzzers(<area> LIBS ...)
# Every tests/fuzz/<area>/fuzz_<name>.cpp defines LLVMFuzzerTestOneInput. Under the fuzz
# preset it becomes a libFuzzer executable; in the test build it is linked with a small
# driver instead and registered with CTest, replaying its seed corpus
# tests/fuzz/<area>/corpus/<name>/ so every seed keeps passing under the sanitizers.
set(CORVA_FUZZ_REPLAY_MAIN ${PROJECT_SOURCE_DIR}/tests/fuzz/replaymain.cpp)
function(corva_area_fuzzers area)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    file(GLOB targets CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_*.cpp)
    foreach(src IN LISTS targets)
        get_filename_component(name ${src} NAME_WE)
        string(REGEX REPLACE "^fuzz_" "" corpus_name ${name})
        set(corpus ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${corpus_name})
        if(CORVA_FUZZ)
            add_executable(${name} ${src})
            target_link_options(${name} PRIVATE -fsanitize=fuzzer)
            target_link_libraries(${name} PRIVATE ${ARG_LIBS})
        else()
            add_executable(${name}_replay ${src} ${CORVA_FUZZ_REPLAY_MAIN})
            target_link_libraries(${name}_replay PRIVATE ${ARG_LIBS})
            add_test(NAME ${name}_replay
                     COMMAND ${CORVA_TEST_WRAPPER} $<TARGET_FILE:${name}_replay> ${corpus})
            set_tests_properties(${name}_replay PROPERTIES
                LABELS "${area};fuzz"
                TIMEOUT 600
                ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_HASH_SEED=0;LSAN_OPTIONS=suppressions=${CORVA_LSAN_SUPPRESSIONS}:print_suppressions=0;ASAN_OPTIONS=detect_leaks=1:abort_on_error=0;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
        endif()
    endforeach()
endfunction()
