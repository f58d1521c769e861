# Every library a target depends on must be defined before it: a missing one
# (misspelt, defined later, or not built yet) stops the configuration rather
# than being dropped.
function(vornaxis_require_targets who)
  foreach(dep IN LISTS ARGN)
    if(NOT TARGET ${dep})
      message(FATAL_ERROR "${who} depends on ${dep}, which is not a library defined before it")
    endif()
  endforeach()
endfunction()

# One static library per source folder, linking the libraries it includes.
# The sources are found by globbing, so adding a unit needs no edit here.
function(vornaxis_library name folder)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  vornaxis_require_targets(${name} ${ARG_DEPENDS})
  file(GLOB sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${folder}/*.cpp")
  if(NOT sources)
    message(FATAL_ERROR "${folder} has no sources for the library ${name}")
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
endfunction()

# One GoogleTest program per test folder, linked with the library it tests.
function(vornaxis_test_folder name folder)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  vornaxis_require_targets(${name} ${ARG_DEPENDS})
  file(GLOB sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${folder}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} test_support GTest::gtest GTest::gmock)
  # Sample files are found from the test folder in the source tree
  # (__FILE__ can be relative, depending on how the compiler was called).
  target_compile_definitions(${name} PRIVATE VORNAXIS_TEST_SOURCE_DIR="${PROJECT_SOURCE_DIR}/${folder}/")
  # A test that runs past its time has hung. The sanitizers make a test
  # several times slower, and the long walks and file tables then come near
  # the plain build's limit on a busy machine, so they get three times as long.
  set(timeout 300)
  if(VORNAXIS_SANITIZE OR VORNAXIS_SANITIZE_THREAD)
    set(timeout 900)
  endif()
  # The other tests run without a display, as on a machine without one.
  # Listing a sanitized test program on a busy machine can take longer than
  # the five seconds allowed by default.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 TEST_FILTER "-*OnScreen.*:*OnScreen/*"
                       PROPERTIES TIMEOUT ${timeout} ENVIRONMENT_MODIFICATION DISPLAY=unset:
                       WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
  # Suites named ...OnScreen (typed ones too: ...OnScreen/N) need a window
  # system (real activation, focus, popups): they run on the X display the test command provides, one at a
  # time so that no other test's window takes their focus.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 TEST_FILTER "*OnScreen.*:*OnScreen/*"
                       PROPERTIES TIMEOUT ${timeout} LABELS window ENVIRONMENT QT_QPA_PLATFORM=xcb
                                  RESOURCE_LOCK virtual-display
                       WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
endfunction()

# One benchmark program per source file under bench/.
function(vornaxis_bench folder)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  vornaxis_require_targets(${folder} ${ARG_DEPENDS})
  file(GLOB sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${folder}/*.cpp")
  foreach(source IN LISTS sources)
    get_filename_component(stem "${source}" NAME_WE)
    add_executable(bench_${stem} ${source})
    target_link_libraries(bench_${stem} PRIVATE ${ARG_DEPENDS} benchmark::benchmark benchmark::benchmark_main)
  endforeach()
endfunction()

# A library whose classes a form resource can hold registers them from one
# unit that nothing calls (TClassRegistration, framework/core/TypInfo.h). The
# linker is told to keep that unit, through the extern "C" symbol it defines,
# in every program that links the library.
function(vornaxis_class_registration library symbol)
  vornaxis_require_targets(${library} ${library})
  target_link_options(${library} INTERFACE "LINKER:--undefined=${symbol}")
endfunction()
