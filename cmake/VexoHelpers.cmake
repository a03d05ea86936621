# Unity builds: the sources of a library or test program are compiled in
# batches, one compiler run per batch, so that the headers every file includes
# (Qt, GoogleTest) are read once per batch instead of once per file. A source
# file that defines a file-local name (anonymous namespace, static) which
# another file of its target defines too is compiled on its own; a target
# whose files clash throughout is compiled file by file.
option(VEXO_UNITY_BUILD "Compile each library and test program in batches of sources" ON)
set(VEXO_UNITY_BATCH_SIZE 8 CACHE STRING "Sources per batch of a unity build")
# Targets compiled file by file.
set(VEXO_NO_UNITY_TARGETS
)
# Source files (from the top folder) compiled on their own.
set(VEXO_NO_UNITY_SOURCES
  batchmod/lists.cpp
  batchmod/module.cpp
  batchmod/run_dialogs.cpp
  batchmod/run_roads.cpp
  batchmod/run_state_text.cpp
  batchmod/tests/run_dialogs_tests.cpp
  dialectmod/commanddlgs.cpp
  dialectmod/macrodlg.cpp
  dialectmod/module.cpp
  dialectmod/namedlgs.cpp
  dialectmod/stationsdlg.cpp
  drawmod/bevel.cpp
  drawmod/bevelpick.cpp
  drawmod/dlg_hatch.cpp
  drawmod/dlg_modify.cpp
  drawmod/dlg_remnants.cpp
  drawmod/dlg_retrpart.cpp
  drawmod/dlg_savepart.cpp
  drawmod/dlg_text.cpp
  drawmod/drawtools.cpp
  drawmod/edit.cpp
  drawmod/gapbridge.cpp
  drawmod/hatch.cpp
  drawmod/partcmds.cpp
  drawmod/relocate.cpp
  drawmod/savepart.cpp
  drawmod/tests/bevel_run_tests.cpp
  drawmod/tests/drawkit_tests.cpp
  drawmod/tests/module_tests.cpp
  drawmod/tests/remnant_tests.cpp
  drawmod/tests/retrieve_tests.cpp
  drawmod/tests/savepart_tests.cpp
  drawmod/textchains.cpp
  jobmod/kerfrefresh.cpp
  jobmod/tests/kerf_refresh_tests.cpp
  jobmod/tests/order_module_tests.cpp
  jobmod/tests/plate_selection_tests.cpp
  lessonui/listtext.cpp
  ncmod/ncdialogs.cpp
  ncmod/ncmod.cpp
  orderstore/cutlist.cpp
  orderstore/cutnav.cpp
  orderstore/kernels/remnant_rect.cpp
  orderstore/order.cpp
  orderstore/ordfigures.cpp
  orderstore/ordfile.cpp
  orderstore/ordfile_old.cpp
  orderstore/ordflat.cpp
  orderstore/ordpick.cpp
  orderstore/ordsummary.cpp
  orderstore/outlines.cpp
  orderstore/saveasorder.cpp
  orderstore/tests/outlines_tests.cpp
  orderstore/upart.cpp
  packmod/kernels/drive_slide.cpp
  packmod/kernels/group_kernel.cpp
  packmod/kernels/group_selection.cpp
  packmod/kernels/heads.cpp
  packmod/kernels/nest_services.cpp
  packmod/kernels/oto_pave.cpp
  packmod/kernels/oto_place.cpp
  packmod/kernels/pave_order.cpp
  packmod/kernels/pave_services.cpp
  packmod/kernels/place_check.cpp
  packmod/kernels/renest.cpp
  packmod/kernels/returns.cpp
  packmod/nest_instance.cpp
  packmod/nestcmd.cpp
  packmod/nestcmd2.cpp
  packmod/nestcmd3.cpp
  packmod/nestfile.cpp
  packmod/nestmod.cpp
  packmod/tests/nestcmd2_tests.cpp
  packmod/tests/nestcmd_tests.cpp
  packmod/tests/nestvector_tests.cpp
  packmod/tests/pave_tests.cpp
  packmod/tests/place_index_tests.cpp
  pathdlg/orderdisplay.cpp
  pathmod/check/cut_screen_check.cpp
  pathmod/check/marks_check.cpp
  pathmod/couple.cpp
  pathmod/couplemodify.cpp
  pathmod/cutactions.cpp
  pathmod/cutedit.cpp
  pathmod/dupcut.cpp
  pathmod/paths.cpp
  pathmod/pickitems.cpp
  pathmod/rapidavoid.cpp
  pathmod/remnantcut.cpp
  pathmod/runmarks.cpp
  pathmod/septags.cpp
  pathmod/stitch.cpp
  pathmod/tests/lead_symbols_tests.cpp
  pathmod/tests/twopick_tests.cpp
  pathmod/tests/twopoint_tests.cpp
  pathmod/twopick.cpp
  pathmod/undo.cpp
  platform/corekit/bars.cpp
  platform/corekit/batchrun_report.cpp
  platform/corekit/inforecord.cpp
  platform/corekit/lists.cpp
  platform/corekit/ncpost.cpp
  platform/corekit/pickkinds.cpp
  platform/corekit/plates.cpp
  platform/corekit/printlist.cpp
  platform/corekit/rubber.cpp
  platform/corekit/tests/interactive_tests.cpp
  platform/corekit/tests/modcalls_tests.cpp
  platform/lessonkit/tests/tutfiles_tests.cpp
  platform/modules/measuremod/measuremod.cpp
  platform/modules/partlibmod/partlibmod.cpp
  platform/modules/searchmod/searchmod.cpp
  platform/modules/statsmod/statsmod.cpp
  platform/planekit/elem.cpp
  platform/planekit/intersect.cpp
  platform/planekit/offset.cpp
  platform/planekit/tests/offset_mitre_tests.cpp
  platform/planekit/tests/offset_tests.cpp
  platform/viewkit/viewkit.cpp
  platform/widgetkit/gecleadsdlg.cpp
  platform/widgetkit/gecncdlg.cpp
  platform/widgetkit/importdlg.cpp
  platform/widgetkit/infoinputdlg.cpp
  platform/widgetkit/prnlistdlg.cpp
  platform/widgetkit/startpointdlg.cpp
  printing/listingmod.cpp
  printing/listingmod_pending.cpp
  printing/printsheet.cpp
  printing/tests/module_tests.cpp
  printing/tests/sheet_tests.cpp
  printing/tools/print_plate_demo.cpp
  printing/tools/print_walk_demo.cpp
  scriptbind/tclcommands.cpp
  scriptbind/tclroot.cpp
  setupmod/dlg_config.cpp
  setupmod/dlg_defaults.cpp
  setupmod/dlg_lists.cpp
  setupmod/listforms.cpp
  setupmod/usermodule.cpp
  shapestore/curves_common.cpp
  shapestore/geoedit_trim.cpp
  shapestore/geopicks.cpp
  shapestore/intersect.cpp
  shapestore/measure.cpp
  shapestore/partgeo.cpp
  shapestore/partmerge.cpp
  shapestore/pointlists.cpp
  shapestore/tests/transforms_tests.cpp
  slantmod/dialog/bevtestdlg.cpp
  stockmod/module.cpp
  tracemod/gecnc.cpp
  tracemod/module.cpp
  tracemod/pathedit.cpp
  vexo5/lessons.cpp
  vexo5/paneservices.cpp
  vexo5/scripts.cpp
  vexo5/shell.cpp
  vexo5/tests/pane_tests.cpp
  vexo5/tests/road_bevel_tests.cpp
  vexo5/tests/road_tests.cpp
  vexo5/tests/shell_tests.cpp
  vexo5/tests/switch_tests.cpp
  vexo5/tests/view_tests.cpp
  vexo5/tlviewview.cpp
  vexo5/tools/nest_auto_demo.cpp
  vexo5/tools/nest_hand_demo.cpp
)

function(vexo_unity_build name)
  if(NOT VEXO_UNITY_BUILD OR name IN_LIST VEXO_NO_UNITY_TARGETS)
    return()
  endif()
  set_target_properties(${name} PROPERTIES
    UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${VEXO_UNITY_BATCH_SIZE})
  # gcc warns of every test class with a base in an anonymous namespace once
  # its file is included by the batch.
  target_compile_options(${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  get_target_property(sources ${name} SOURCES)
  foreach(src IN LISTS sources)
    cmake_path(ABSOLUTE_PATH src BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} OUTPUT_VARIABLE abs)
    cmake_path(RELATIVE_PATH abs BASE_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE rel)
    if(rel IN_LIST VEXO_NO_UNITY_SOURCES)
      set_source_files_properties(${src} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()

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
  vexo_unity_build(${name})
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
  vexo_unity_build(${name})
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
