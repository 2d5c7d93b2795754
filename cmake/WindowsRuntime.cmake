# SPDX-License-Identifier: MIT
# Windows: what the programs need beside them, copied into the build's program folder so it runs
# as it is (and the tests run in it under Wine): the MinGW-w64 runtime the compiler links
# against, one copy for the programs and Qt alike, and with the desktop program the Qt DLLs and
# plugins it loads. The packages take the same list.
set(tessimo_windows_runtime_files)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${found}" OR NOT EXISTS "${found}")
    # libwinpthread lives in the sysroot, not beside the compiler's own libraries.
    find_file(found_in_root ${dll} PATHS /usr/${TESSIMO_MINGW_PREFIX}/lib NO_DEFAULT_PATH
              NO_CMAKE_FIND_ROOT_PATH)
    set(found "${found_in_root}")
    unset(found_in_root CACHE)
  endif()
  if(NOT EXISTS "${found}")
    message(FATAL_ERROR "The MinGW-w64 runtime ${dll} was not found")
  endif()
  list(APPEND tessimo_windows_runtime_files "${found}")
endforeach()

set(tessimo_windows_plugin_files)
if(TESSIMO_BUILD_GUI)
  get_target_property(tessimo_qtcore_dll Qt6::Core IMPORTED_LOCATION_RELEASE)
  if(NOT tessimo_qtcore_dll)
    get_target_property(tessimo_qtcore_dll Qt6::Core IMPORTED_LOCATION)
  endif()
  get_filename_component(tessimo_qt_bin "${tessimo_qtcore_dll}" DIRECTORY)
  get_filename_component(tessimo_qt_prefix "${tessimo_qt_bin}" DIRECTORY)
  foreach(module Core Gui Widgets Network Concurrent)
    list(APPEND tessimo_windows_runtime_files "${tessimo_qt_bin}/Qt6${module}.dll")
  endforeach()
  # Each plugin with the folder it must stand in beside the program.
  set(TESSIMO_WINDOWS_PLUGINS
      platforms/qwindows.dll styles/qwindowsvistastyle.dll tls/qschannelbackend.dll
      tls/qcertonlybackend.dll imageformats/qico.dll)
  foreach(plugin ${TESSIMO_WINDOWS_PLUGINS})
    list(APPEND tessimo_windows_plugin_files "${plugin}")
  endforeach()
endif()

set(tessimo_windows_runtime_outputs)
foreach(file ${tessimo_windows_runtime_files})
  get_filename_component(name "${file}" NAME)
  set(output ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${name})
  add_custom_command(OUTPUT ${output} COMMAND ${CMAKE_COMMAND} -E copy_if_different "${file}" ${output}
                     DEPENDS "${file}")
  list(APPEND tessimo_windows_runtime_outputs ${output})
endforeach()
foreach(plugin ${tessimo_windows_plugin_files})
  set(output ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${plugin})
  add_custom_command(OUTPUT ${output}
                     COMMAND ${CMAKE_COMMAND} -E copy_if_different "${tessimo_qt_prefix}/plugins/${plugin}" ${output}
                     DEPENDS "${tessimo_qt_prefix}/plugins/${plugin}")
  list(APPEND tessimo_windows_runtime_outputs ${output})
endforeach()
# The window tests alone load Qt Test, which no package carries.
if(TESSIMO_BUILD_GUI AND TESSIMO_BUILD_TESTS)
  set(output ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/Qt6Test.dll)
  add_custom_command(OUTPUT ${output}
                     COMMAND ${CMAKE_COMMAND} -E copy_if_different "${tessimo_qt_bin}/Qt6Test.dll" ${output}
                     DEPENDS "${tessimo_qt_bin}/Qt6Test.dll")
  list(APPEND tessimo_windows_runtime_outputs ${output})
endif()
add_custom_target(tessimo_windows_runtime ALL DEPENDS ${tessimo_windows_runtime_outputs})

# The list the package scripts read: one file a line, "source<TAB>place beside the programs".
set(tessimo_runtime_list)
foreach(file ${tessimo_windows_runtime_files})
  get_filename_component(name "${file}" NAME)
  string(APPEND tessimo_runtime_list "${file}\t${name}\n")
endforeach()
foreach(plugin ${tessimo_windows_plugin_files})
  string(APPEND tessimo_runtime_list "${tessimo_qt_prefix}/plugins/${plugin}\t${plugin}\n")
endforeach()
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/windows-runtime.txt CONTENT "${tessimo_runtime_list}")
