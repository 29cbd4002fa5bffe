# Shared build helpers.
#   ledgra_library(name SOURCES ... [DEPS ...] [QT])
#   ledgra_test(name SOURCES ... [DEPS ...] [QT])     one GoogleTest executable, its tests registered with CTest
#   ledgra_bench(name SOURCES ... [DEPS ...])         one Google Benchmark executable (make bench runs each)

# Our own code builds clean at -Wall -Wextra; warnings stop the build (third-party headers come
# in as system headers and are not checked). -DLEDGRA_WERROR=OFF keeps them as warnings.
option(LEDGRA_WERROR "Treat warnings in the project's own code as errors" ON)
set(LEDGRA_WARNINGS -Wall -Wextra)
if(LEDGRA_WERROR)
  list(APPEND LEDGRA_WARNINGS -Werror)
endif()

function(_ledgra_use_qt target)
  find_package(Qt6 REQUIRED COMPONENTS Widgets Test)
  target_link_libraries(${target} PUBLIC Qt6::Widgets)
  set_target_properties(${target} PROPERTIES AUTOMOC ON)
endfunction()

function(ledgra_library name)
  cmake_parse_arguments(A "QT" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${LEDGRA_WARNINGS})
  if(A_DEPS)
    target_link_libraries(${name} PUBLIC ${A_DEPS})
  endif()
  if(A_QT)
    _ledgra_use_qt(${name})
  endif()
endfunction()

find_package(GTest REQUIRED)
include(GoogleTest)

# Test code is compiled without optimisation: the code under test is the libraries, built
# as the program builds them, and optimising large test bodies doubled the build's time.
set(LEDGRA_TEST_OPTIMIZE -O0 CACHE STRING "Optimisation of the test executables' own code")

function(ledgra_test name)
  cmake_parse_arguments(A "QT" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_compile_options(${name} PRIVATE ${LEDGRA_WARNINGS} ${LEDGRA_TEST_OPTIMIZE})
  target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  if(A_QT)
    find_package(Qt6 REQUIRED COMPONENTS Widgets Test)
    target_link_libraries(${name} PRIVATE Qt6::Widgets Qt6::Test)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
               ENVIRONMENT_MODIFICATION "LEDGRA_TEST_TMP=set:${CMAKE_CURRENT_BINARY_DIR}/tmp")
endfunction()

function(ledgra_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${LEDGRA_WARNINGS})
  target_link_libraries(${name} PRIVATE ${A_DEPS} benchmark::benchmark benchmark::benchmark_main)
  set_property(GLOBAL APPEND PROPERTY LEDGRA_BENCHMARKS ${name})
endfunction()

# bench/benchmarks.txt in the build folder: every benchmark executable, one a line, for
# `make bench` to run (helpers a benchmark starts are not in it).
function(ledgra_list_benchmarks)
  get_property(names GLOBAL PROPERTY LEDGRA_BENCHMARKS)
  set(paths "")
  foreach(name IN LISTS names)
    list(APPEND paths "$<TARGET_FILE:${name}>")
  endforeach()
  list(JOIN paths "\n" content)
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/bench/benchmarks.txt CONTENT "${content}\n")
endfunction()
