# Fuzz targets, built when clang with libFuzzer is installed (else skipped),
# and not in the sanitizer build, whose libraries gcc instruments its own way.
# A target's SOURCES (its LLVMFuzzerTestOneInput and the units it exercises)
# are compiled by clang with coverage, AddressSanitizer and
# UndefinedBehaviorSanitizer, so that the fuzzer finds its way through them;
# the rest comes from LIBRARIES as the project builds them. A test then runs
# the fuzzer for SECONDS over the committed SEEDS and over what earlier runs
# in this build folder found. A single allocation beyond MALLOC_LIMIT_MB
# (512 unless given) counts as a find, as does a crash, a leak, a hang or a
# check of the target failing.

find_program(VORNAXIS_FUZZ_CXX clang++)
find_package(PkgConfig QUIET)
if(VORNAXIS_FUZZ_CXX AND PKG_CONFIG_FOUND AND NOT VORNAXIS_SANITIZE)
  pkg_check_modules(VORNAXIS_FUZZ_DEPS QUIET Qt6Core Qt6Gui Qt6Widgets Qt6Network Qt6DBus libcurl libjpeg zlib)
  set(probe "${CMAKE_CURRENT_BINARY_DIR}/fuzz/probe")
  file(WRITE "${probe}.cpp" "extern \"C\" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }\n")
  execute_process(COMMAND "${VORNAXIS_FUZZ_CXX}" -fsanitize=fuzzer "${probe}.cpp" -o "${probe}"
                  RESULT_VARIABLE probe_result OUTPUT_QUIET ERROR_QUIET)
  if(probe_result EQUAL 0 AND VORNAXIS_FUZZ_DEPS_FOUND)
    set(VORNAXIS_FUZZING ON)
  endif()
endif()
if(NOT VORNAXIS_FUZZING)
  message(STATUS "Fuzz targets: skipped (they need clang with libFuzzer and pkg-config)")
endif()

set(VORNAXIS_FUZZ_SANITIZERS -fsanitize=address,undefined -fno-sanitize-recover=undefined)
# A target compiles framework sources itself, so it passes what the framework's
# own libraries pass to themselves: every layer and the internal headers.
set(VORNAXIS_FUZZ_DEFINES -DVORNAXIS_FRAMEWORK_CORE -DVORNAXIS_FRAMEWORK_GRAPHICS -DVORNAXIS_FRAMEWORK_CONTROLS
    -DVORNAXIS_FRAMEWORK_INTERNALS)

function(vornaxis_fuzz_test name)
  cmake_parse_arguments(ARG "" "SECONDS;MALLOC_LIMIT_MB" "SOURCES;LIBRARIES;SEEDS" ${ARGN})
  if(NOT VORNAXIS_FUZZING)
    return()
  endif()
  set(dir "${CMAKE_CURRENT_BINARY_DIR}/fuzz/${name}")
  file(MAKE_DIRECTORY "${dir}/corpus")
  set(objects)
  foreach(source IN LISTS ARG_SOURCES)
    string(MAKE_C_IDENTIFIER "${source}" stem)
    set(object "${dir}/${stem}.o")
    add_custom_command(
      OUTPUT "${object}"
      COMMAND ${CMAKE_CXX_COMPILER_LAUNCHER} "${VORNAXIS_FUZZ_CXX}" -std=c++20 -O1 -g -fPIC
              -fsanitize=fuzzer-no-link ${VORNAXIS_FUZZ_SANITIZERS} ${VORNAXIS_FUZZ_DEFINES} "-I${PROJECT_SOURCE_DIR}"
              "-I${PROJECT_SOURCE_DIR}/tests"
              ${VORNAXIS_FUZZ_DEPS_CFLAGS} -MD -MF "${object}.d" -c "${PROJECT_SOURCE_DIR}/${source}" -o "${object}"
      DEPENDS "${PROJECT_SOURCE_DIR}/${source}"
      DEPFILE "${object}.d"
      COMMENT "Compiling ${source} for the fuzz target ${name}"
      VERBATIM COMMAND_EXPAND_LISTS)
    list(APPEND objects "${object}")
  endforeach()
  set(libraries)
  foreach(library IN LISTS ARG_LIBRARIES)
    list(APPEND libraries "$<TARGET_FILE:${library}>")
  endforeach()
  add_custom_command(
    OUTPUT "${dir}/fuzzer"
    COMMAND "${VORNAXIS_FUZZ_CXX}" -fsanitize=fuzzer ${VORNAXIS_FUZZ_SANITIZERS} ${objects} ${libraries}
            ${VORNAXIS_FUZZ_DEPS_LDFLAGS} -o "${dir}/fuzzer"
    DEPENDS ${objects} ${ARG_LIBRARIES}
    COMMENT "Linking the fuzz target ${name}"
    VERBATIM COMMAND_EXPAND_LISTS)
  add_custom_target(fuzz_${name} ALL DEPENDS "${dir}/fuzzer")

  if(NOT ARG_MALLOC_LIMIT_MB)
    set(ARG_MALLOC_LIMIT_MB 512)
  endif()
  set(seeds)
  foreach(folder IN LISTS ARG_SEEDS)
    list(APPEND seeds "${PROJECT_SOURCE_DIR}/${folder}")
  endforeach()
  # New inputs go to the first folder, the build folder's corpus; a find
  # leaves its input beside it and fails the test. One input may take 30
  # seconds: a picture just under a reader's size limit takes a few seconds
  # to decode, several times that on a machine busy with the other tests,
  # and only a reader that never ends should count as found.
  add_test(NAME Fuzz.${name}
           COMMAND "${dir}/fuzzer" -max_total_time=${ARG_SECONDS} -timeout=30 -rss_limit_mb=2048
                   -malloc_limit_mb=${ARG_MALLOC_LIMIT_MB} -print_final_stats=1 "-artifact_prefix=${dir}/"
                   "${dir}/corpus" ${seeds})
  math(EXPR timeout "${ARG_SECONDS} + 120")
  set_tests_properties(Fuzz.${name} PROPERTIES TIMEOUT ${timeout} ENVIRONMENT QT_QPA_PLATFORM=offscreen)
endfunction()
