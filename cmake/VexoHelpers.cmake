# vexo_library(<name> [SHARED|STATIC] SOURCES ... [DEPS ...] [QT])
#   One library of the system; its own folder is its public include folder.
function(vexo_library name)
  cmake_parse_arguments(A "STATIC;QT" "" "SOURCES;DEPS" ${ARGN})
  if(A_STATIC)
    add_library(${name} STATIC ${A_SOURCES})
  else()
    add_library(${name} SHARED ${A_SOURCES})
  endif()
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC vexo_include ${A_DEPS})
  if(A_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
  endif()
endfunction()

# vexo_test(<name> SOURCES ... [DEPS ...] [LABELS ...] [QT])
#   One GoogleTest program; each test case becomes a CTest test. Tests run in
#   their own workspace (VEXO5_HOME in a fresh temporary folder) and offscreen.
function(vexo_test name)
  if(NOT VEXO_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(A "QT" "LOCK" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_DEPS} vexo_testsupport GTest::gtest GTest::gmock)
  # The sanitizer build compiles the test programs' own sources unoptimised:
  # with the instrumentation they take most of its build time, while the code
  # under test keeps the build's optimisation.
  if(VEXO_SANITIZE)
    target_compile_options(${name} PRIVATE -O0)
  endif()
  if(A_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
  endif()
  add_dependencies(${name} vexo_resources)
  # The discovered tests take their properties as name-value pairs, so a second
  # label would be read as a property name and drop the ones after it.
  list(LENGTH A_LABELS nlabels)
  if(nlabels GREATER 1)
    message(FATAL_ERROR "vexo_test(${name}): give one label, not ${A_LABELS}")
  endif()
  set(labels "${A_LABELS}")
  # LOCK <name>: tests that share a folder outside their own workspace (the
  # Program folder's lessons) run one at a time.
  set(lock)
  if(A_LOCK)
    set(lock RESOURCE_LOCK ${A_LOCK})
  endif()
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${VEXO_BIN_DIR}
    PROPERTIES LABELS "${labels}" ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ${lock} ${VEXO_SANITIZE_TEST_ENV}
    DISCOVERY_TIMEOUT 60)
endfunction()

# With the sanitizers, tests run with the LeakSanitizer suppressions of the
# outside libraries (cmake/lsan.supp), and one program that leaks on purpose
# checks that a leak of the project's own code is still reported.
if(VEXO_SANITIZE)
  set(VEXO_LSAN_OPTIONS "suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan.supp")
  set(VEXO_SANITIZE_TEST_ENV ENVIRONMENT_MODIFICATION "LSAN_OPTIONS=set:${VEXO_LSAN_OPTIONS}")
endif()

function(vexo_leak_check)
  if(NOT VEXO_SANITIZE OR NOT VEXO_BUILD_TESTS)
    return()
  endif()
  add_executable(sanitize_leak_check ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/leak_check.cpp)
  target_link_libraries(sanitize_leak_check PRIVATE basekit)
  add_test(NAME SanitizerRun.LeakOfOurOwnCodeIsReported COMMAND sanitize_leak_check)
  set_tests_properties(SanitizerRun.LeakOfOurOwnCodeIsReported PROPERTIES
    ENVIRONMENT "LSAN_OPTIONS=${VEXO_LSAN_OPTIONS}"
    PASS_REGULAR_EXPRESSION "LeakSanitizer: detected memory leaks.*leaked_on_purpose"
    LABELS basekit)
endfunction()

# vexo_bench(<name> SOURCES ... [DEPS ...])
function(vexo_bench name)
  if(NOT VEXO_BUILD_BENCH)
    return()
  endif()
  find_package(benchmark REQUIRED)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_DEPS} benchmark::benchmark)
  add_dependencies(${name} vexo_resources)
endfunction()
