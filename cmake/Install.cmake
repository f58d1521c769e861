# The program's own files (resources/): the built-in pictures and the overlay
# file in "data/", and the help page. In the build tree they lie beside every
# program that runs the launcher's code, so that it finds them as the
# installed program does; `cmake --install` puts the program in <prefix>/bin
# and its files in <prefix>/share/vornaxis (where app/ProgramFiles.cpp looks
# for them, relative to the executable), with a desktop entry and its icon.

file(GLOB vornaxis_data_files CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/resources/data/*")
set(vornaxis_help_file "${PROJECT_SOURCE_DIR}/resources/Vornaxis.html")

# Copies the program's files beside Target's executable whenever they change.
function(vornaxis_program_files target)
  get_target_property(folder ${target} BINARY_DIR)
  set(copies "")
  foreach(source IN LISTS vornaxis_data_files vornaxis_help_file)
    file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}/resources" "${source}")
    add_custom_command(OUTPUT "${folder}/${relative}"
                       COMMAND ${CMAKE_COMMAND} -E copy_if_different "${source}" "${folder}/${relative}"
                       DEPENDS "${source}" VERBATIM)
    list(APPEND copies "${folder}/${relative}")
  endforeach()
  add_custom_target(${target}_program_files ALL DEPENDS ${copies})
  add_dependencies(${target} ${target}_program_files)
endfunction()

# The executables in Folder and below that link the launcher's library.
function(vornaxis_launcher_programs folder result)
  set(found "")
  get_property(targets DIRECTORY "${folder}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(links ${target} LINK_LIBRARIES)
    if(type STREQUAL "EXECUTABLE" AND "vornaxis_launcher" IN_LIST links)
      list(APPEND found ${target})
    endif()
  endforeach()
  get_property(subfolders DIRECTORY "${folder}" PROPERTY SUBDIRECTORIES)
  foreach(subfolder IN LISTS subfolders)
    vornaxis_launcher_programs("${subfolder}" below)
    list(APPEND found ${below})
  endforeach()
  set(${result} ${found} PARENT_SCOPE)
endfunction()

vornaxis_launcher_programs("${PROJECT_SOURCE_DIR}" launcher_programs)
list(APPEND launcher_programs vornaxis)
if(TARGET app_tests)
  list(APPEND launcher_programs app_tests)
endif()
list(REMOVE_DUPLICATES launcher_programs)
foreach(program IN LISTS launcher_programs)
  vornaxis_program_files(${program})
endforeach()

# The share folder's name is fixed: the program finds it as ../share/vornaxis
# from its own folder.
install(TARGETS vornaxis RUNTIME DESTINATION bin)
install(FILES ${vornaxis_data_files} DESTINATION share/vornaxis/data)
install(FILES ${vornaxis_help_file} DESTINATION share/vornaxis)
install(FILES "${PROJECT_SOURCE_DIR}/resources/desktop/vornaxis.desktop" DESTINATION share/applications)
foreach(size 48 128)
  install(FILES "${PROJECT_SOURCE_DIR}/resources/desktop/vornaxis_${size}.png"
          DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME vornaxis.png)
endforeach()

if(VORNAXIS_BUILD_TESTS)
  add_test(NAME Install.PutsTheProgramAndItsFilesUnderThePrefix
           COMMAND bash "${PROJECT_SOURCE_DIR}/scripts/check-install" "${PROJECT_BINARY_DIR}")
endif()
