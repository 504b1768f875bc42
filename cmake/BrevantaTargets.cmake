# Shared compile settings and small helpers used by every CMakeLists.txt.

add_library(brevanta_common_cfg INTERFACE)
target_compile_definitions(brevanta_common_cfg INTERFACE
  QT_NO_CAST_FROM_ASCII
  QT_NO_CAST_TO_ASCII
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  QT_USE_QSTRINGBUILDER)
if(MSVC)
  target_compile_options(brevanta_common_cfg INTERFACE /utf-8 /W4 /permissive- /Zc:__cplusplus)
  if(BREVANTA_WERROR)
    target_compile_options(brevanta_common_cfg INTERFACE /WX)
  endif()
else()
  target_compile_options(brevanta_common_cfg INTERFACE -Wall -Wextra -Wpedantic
    -Wno-missing-field-initializers)
  if(BREVANTA_WERROR)
    target_compile_options(brevanta_common_cfg INTERFACE -Werror)
  endif()
  if(BREVANTA_SANITIZE)
    target_compile_options(brevanta_common_cfg INTERFACE
      -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(brevanta_common_cfg INTERFACE -fsanitize=address,undefined)
  endif()
endif()

include("${CMAKE_CURRENT_LIST_DIR}/WineTests.cmake")

# brevanta_layer(NAME [SUBDIRS dir...] DEPS...) : static library from every .cpp and .h in
# the current folder and in each of SUBDIRS (one level each, so a sub-folder that is a
# library of its own is left out). Each src/<layer>/CMakeLists.txt calls this so that new
# files need no edit here.
function(brevanta_layer name)
  cmake_parse_arguments(L "" "" "DEPS;QT;SUBDIRS" ${ARGN})
  set(globs "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  foreach(sub ${L_SUBDIRS})
    list(APPEND globs "${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.h")
  endforeach()
  file(GLOB srcs CONFIGURE_DEPENDS ${globs})
  list(FILTER srcs EXCLUDE REGEX "/[^/]*_test\\.cpp$")
  set(has_cpp FALSE)
  foreach(f ${srcs})
    if(f MATCHES "\\.cpp$")
      set(has_cpp TRUE)
    endif()
  endforeach()
  if(NOT has_cpp)
    # A layer that has no code yet still gives its dependants a target to link.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${name} INTERFACE brevanta_common_cfg ${L_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC brevanta_common_cfg ${L_DEPS})
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
endfunction()

# brevanta_test(NAME SOURCES... LIBS ... [LABELS ...] [NO_GUI])
# One QtTest executable registered with CTest, on the offscreen platform; NO_GUI tests get
# no platform at all (the core's tests: they must run without a display or QApplication).
function(brevanta_test name)
  cmake_parse_arguments(T "GUI;NO_GUI" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE brevanta_common_cfg Qt6::Test ${T_LIBS})
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/src" "${PROJECT_SOURCE_DIR}/tests")
  add_test(NAME ${name} COMMAND ${name} ${BREVANTA_QTEST_ARGS})
  set(env "BREVANTA_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data;BREVANTA_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  if(NOT T_NO_GUI)
    list(PREPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}")
  if(T_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}")
  endif()
  if(T_TIMEOUT)
    set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT})
  else()
    set_tests_properties(${name} PROPERTIES TIMEOUT 300)
  endif()
endfunction()

# Every tests/<layer>/test_*.cpp (and tests/<layer>/<sub>/test_*.cpp for each of SUBDIRS)
# becomes its own test executable linked to LIBS, named <layer>_test_*.
function(brevanta_tests_in_dir)
  cmake_parse_arguments(T "GUI;NO_GUI" "" "LIBS;LABELS;SUBDIRS" ${ARGN})
  set(no_gui "")
  if(T_NO_GUI)
    set(no_gui NO_GUI)
  endif()
  set(globs "${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp")
  foreach(sub ${T_SUBDIRS})
    list(APPEND globs "${CMAKE_CURRENT_SOURCE_DIR}/${sub}/test_*.cpp")
  endforeach()
  file(GLOB tests CONFIGURE_DEPENDS ${globs})
  foreach(src ${tests})
    get_filename_component(stem "${src}" NAME_WE)
    get_filename_component(dir "${CMAKE_CURRENT_SOURCE_DIR}" NAME)
    brevanta_test(${dir}_${stem} SOURCES "${src}" LIBS ${T_LIBS} LABELS ${T_LABELS} ${no_gui})
  endforeach()
endfunction()
