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

# lld links the large test executables in about a third of GNU ld's time (more under the
# sanitizers). The program itself stays with GNU ld, whose start-up it was measured with.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld LEDGRA_HAVE_LLD)

# Test code is compiled without optimisation: the code under test is the libraries, built
# as the program builds them, and optimising large test bodies doubled the build's time.
# The sanitizer build adds -fno-sanitize=all: instrumenting the test bodies took 60 % of
# their compile time and checks none of the program (its libraries stay instrumented, and
# the sanitizers' runtime watches every allocation).
set(LEDGRA_TEST_OPTIMIZE -O0 CACHE STRING "Flags of the test executables' own code (optimisation, instrumentation)")

# The tests of the data layer run a second time on PostgreSQL (label `postgres`), on a
# throw-away server that a CTest fixture starts (scripts/pg-test-server) when the server's
# binaries are there. ledgra_test(... POSTGRES [POSTGRES_FILTER gtest-filter]) asks for it;
# an area's window tests name the ones that run there too, one pattern a line, with
# POSTGRES_TESTS Suite.Test … (its writing paths: every window's save, insert and delete).
# POSTGRES_TESTS alone implies POSTGRES.
find_program(LEDGRA_PG_CONFIG pg_config)
set(LEDGRA_PG_BINDIR "")
if(LEDGRA_PG_CONFIG)
  execute_process(COMMAND ${LEDGRA_PG_CONFIG} --bindir OUTPUT_VARIABLE LEDGRA_PG_BINDIR OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()
if(LEDGRA_PG_BINDIR STREQUAL "" OR NOT EXISTS "${LEDGRA_PG_BINDIR}/initdb")
  file(GLOB LEDGRA_PG_INITDB /usr/lib/postgresql/*/bin/initdb)
  if(LEDGRA_PG_INITDB)
    set(LEDGRA_PG_BINDIR_FOUND ON)
  endif()
else()
  set(LEDGRA_PG_BINDIR_FOUND ON)
endif()
option(LEDGRA_TEST_POSTGRES "Run the data-layer tests on PostgreSQL too" ${LEDGRA_PG_BINDIR_FOUND})
set(LEDGRA_PG_STATE "${CMAKE_BINARY_DIR}/postgres-test")

# A test's scratch folder (LEDGRA_TEST_TMP) holds its home too, with the folders the desktop's
# conventions put below a home (settings, data, caches, the documents folder), so that nothing
# a test or a program it starts writes (settings, the file dialogs' history, the program's
# documents folder) lands in the developer's own. CTest gives the variables to the tests that
# `list` (the discovered tests of one gtest_discover_tests) names, from a file it reads after
# the discovery: a list of settings cannot pass through gtest_discover_tests' PROPERTIES.
function(_ledgra_test_settings out tmp)
  set(home ${tmp}/home)
  file(MAKE_DIRECTORY ${home} ${tmp}/runtime)
  # The runtime folder is the user's alone, or Qt refuses it.
  file(CHMOD ${tmp}/runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  set(${out}
    "LEDGRA_TEST_TMP=set:${tmp}"
    "HOME=set:${home}"
    "XDG_CONFIG_HOME=set:${home}/.config"
    "XDG_DATA_HOME=set:${home}/.local/share"
    "XDG_STATE_HOME=set:${home}/.local/state"
    "XDG_CACHE_HOME=set:${home}/.cache"
    "XDG_RUNTIME_DIR=set:${tmp}/runtime"
    "XDG_DOCUMENTS_DIR=unset:"
    "LEDGRA_CONFIG_DIR=unset:"
    "LEDGRA_MACHINE_SETTINGS_DIR=unset:" PARENT_SCOPE)
endfunction()

function(_ledgra_test_environment list tmp)
  _ledgra_test_settings(settings ${tmp})
  set(file ${CMAKE_CURRENT_BINARY_DIR}/${list}_environment.cmake)
  file(WRITE ${file}
    "if(${list})\n  set_tests_properties(\${${list}} PROPERTIES ENVIRONMENT_MODIFICATION \"${settings}\")\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${file})
endfunction()

# -DLEDGRA_TEST_BATCHES=N registers each executable's tests as N CTest tests (gtest's shards,
# each running its share of the tests in one process) instead of one CTest test per test: a
# whole run starts a few hundred processes instead of thousands (a sanitized one takes most of
# a second to start, more than many tests take to run). Every test still runs. The Makefile
# asks for 4 (TEST_BATCHES).
set(LEDGRA_TEST_BATCHES 0 CACHE STRING "Run each test executable as this many batches (0: one CTest test per test)")

#   _ledgra_test_batches(name prefix gtest-filter tmp [PROPERTIES ...] [ENVIRONMENT ...])
function(_ledgra_test_batches name prefix filter tmp)
  cmake_parse_arguments(A "" "" "PROPERTIES;ENVIRONMENT" ${ARGN})
  _ledgra_test_settings(settings ${tmp})
  math(EXPR last "${LEDGRA_TEST_BATCHES} - 1")
  foreach(i RANGE ${last})
    set(test ${prefix}${name}.batch${i})
    add_test(NAME ${test} COMMAND ${name} --gtest_filter=${filter}
             WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set(environment QT_QPA_PLATFORM=offscreen GTEST_TOTAL_SHARDS=${LEDGRA_TEST_BATCHES}
        GTEST_SHARD_INDEX=${i} ${A_ENVIRONMENT})
    set_tests_properties(${test} PROPERTIES ENVIRONMENT "${environment}"
      ENVIRONMENT_MODIFICATION "${settings}" ${A_PROPERTIES})
  endforeach()
endfunction()

# CTest lists each executable's tests when a run starts. Listing takes well under a second,
# but a sanitized executable on a busy machine needs more than the module's 5 s to start: the
# bound only stops a listing that hangs.
set(LEDGRA_TEST_DISCOVERY_TIMEOUT 300)

function(ledgra_test name)
  cmake_parse_arguments(A "QT;POSTGRES" "POSTGRES_FILTER" "SOURCES;DEPS;POSTGRES_TESTS" ${ARGN})
  if(A_POSTGRES_TESTS)
    set(A_POSTGRES ON)
    list(JOIN A_POSTGRES_TESTS ":" named)
    if(A_POSTGRES_FILTER)
      set(A_POSTGRES_FILTER "${A_POSTGRES_FILTER}:${named}")
    else()
      set(A_POSTGRES_FILTER "${named}")
    endif()
  endif()
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_compile_options(${name} PRIVATE ${LEDGRA_WARNINGS} ${LEDGRA_TEST_OPTIMIZE})
  target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  if(LEDGRA_HAVE_LLD)
    target_link_options(${name} PRIVATE -fuse-ld=lld)
  endif()
  if(A_QT)
    find_package(Qt6 REQUIRED COMPONENTS Widgets Test)
    target_link_libraries(${name} PRIVATE Qt6::Widgets Qt6::Test)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
  endif()
  if(NOT A_POSTGRES_FILTER)
    set(A_POSTGRES_FILTER "*")
  endif()
  if(LEDGRA_TEST_BATCHES GREATER 0)
    _ledgra_test_batches(${name} "" "*" ${CMAKE_CURRENT_BINARY_DIR}/tmp)
    if(A_POSTGRES AND LEDGRA_TEST_POSTGRES)
      _ledgra_test_batches(${name} "pg." "${A_POSTGRES_FILTER}" ${CMAKE_CURRENT_BINARY_DIR}/tmp-pg
        PROPERTIES LABELS postgres FIXTURES_REQUIRED ledgra_postgres
        ENVIRONMENT "LEDGRA_TEST_POSTGRES_FILE=${LEDGRA_PG_STATE}/connection")
    endif()
    return()
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT ${LEDGRA_TEST_DISCOVERY_TIMEOUT}
    TEST_LIST ${name}_TESTS
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  _ledgra_test_environment(${name}_TESTS ${CMAKE_CURRENT_BINARY_DIR}/tmp)
  if(A_POSTGRES AND LEDGRA_TEST_POSTGRES)
    gtest_discover_tests(${name}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT ${LEDGRA_TEST_DISCOVERY_TIMEOUT}
      TEST_PREFIX "pg."
      TEST_FILTER "${A_POSTGRES_FILTER}"
      TEST_LIST ${name}_PG_TESTS
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
      PROPERTIES LABELS postgres
                 FIXTURES_REQUIRED ledgra_postgres
                 ENVIRONMENT "LEDGRA_TEST_POSTGRES_FILE=${LEDGRA_PG_STATE}/connection")
    _ledgra_test_environment(${name}_PG_TESTS ${CMAKE_CURRENT_BINARY_DIR}/tmp-pg)
  endif()
endfunction()

# The throw-away server of the `postgres` tests: started before the first of them, stopped
# (and its folder removed) after the last, also when tests fail.
function(ledgra_postgres_fixture)
  if(NOT LEDGRA_TEST_POSTGRES)
    return()
  endif()
  add_test(NAME postgres.server.start COMMAND ${PROJECT_SOURCE_DIR}/scripts/pg-test-server start ${LEDGRA_PG_STATE})
  set_tests_properties(postgres.server.start PROPERTIES FIXTURES_SETUP ledgra_postgres LABELS postgres)
  add_test(NAME postgres.server.stop COMMAND ${PROJECT_SOURCE_DIR}/scripts/pg-test-server stop ${LEDGRA_PG_STATE})
  set_tests_properties(postgres.server.stop PROPERTIES FIXTURES_CLEANUP ledgra_postgres LABELS postgres)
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
