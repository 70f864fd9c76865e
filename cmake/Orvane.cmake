# Common compile settings and the one-line helpers every folder uses.

add_library(orvane_settings INTERFACE)
target_compile_options(orvane_settings INTERFACE -Wall -Wextra)
target_compile_definitions(orvane_settings INTERFACE
)
target_include_directories(orvane_settings INTERFACE ${PROJECT_SOURCE_DIR})

# orvane_add_library(NAME [SHARED|STATIC] SOURCES ... LIBS ...)
function(orvane_add_library name)
  cmake_parse_arguments(ARG "STATIC" "" "SOURCES;LIBS" ${ARGN})
  if(ARG_STATIC)
    add_library(${name} STATIC ${ARG_SOURCES})
    set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  else()
    add_library(${name} SHARED ${ARG_SOURCES})
  endif()
  target_link_libraries(${name} PUBLIC orvane_settings ${ARG_LIBS})
endfunction()

# orvane_add_program(NAME SOURCES ... LIBS ...)
function(orvane_add_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE orvane_settings ${ARG_LIBS})
endfunction()

# orvane_add_test(NAME SOURCES ... LIBS ... [GUI] [TIMEOUT seconds])
# Every test runs offscreen with a per-function time cap, so a stuck modal box fails instead of hanging.
function(orvane_add_test name)
  cmake_parse_arguments(ARG "GUI" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE orvane_settings orvane_testsupport Qt6::Test ${ARG_LIBS})
  add_test(NAME ${name} COMMAND ${name})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  set_tests_properties(${name} PROPERTIES
    TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTEST_FUNCTION_TIMEOUT=30000;TZ=Europe/London;LC_ALL=C.UTF-8")
endfunction()
