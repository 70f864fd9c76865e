# Common compile settings and the one-line helpers every folder uses.

option(ORVANE_WERROR "Treat compiler warnings as errors (CI turns it on)" OFF)
# A build with run-time checkers, e.g. "address;undefined": every test then fails on the first
# report (see orvane_add_test).
set(ORVANE_SANITIZE "" CACHE STRING "Sanitizers to build with, e.g. address;undefined")
option(ORVANE_FUZZ "Build the fuzz targets for libFuzzer (needs clang)" OFF)

add_library(orvane_settings INTERFACE)
target_compile_options(orvane_settings INTERFACE -Wall -Wextra)
if(ORVANE_WERROR)
  target_compile_options(orvane_settings INTERFACE -Werror)
endif()
target_compile_definitions(orvane_settings INTERFACE
)
target_include_directories(orvane_settings INTERFACE ${PROJECT_SOURCE_DIR})

set(orvane_sanitizers ${ORVANE_SANITIZE})
if(ORVANE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "ORVANE_FUZZ needs clang (CMAKE_CXX_COMPILER=clang++)")
  endif()
  # Every library is instrumented for coverage; only the fuzz targets link the fuzzer's main.
  list(APPEND orvane_sanitizers fuzzer-no-link address undefined)
  list(REMOVE_DUPLICATES orvane_sanitizers)
endif()
# g++'s "undefined" leaves out a double made an integer it cannot hold (a number from a file, say),
# which is undefined all the same: the checker for it goes with "undefined" wherever that is on.
if("undefined" IN_LIST orvane_sanitizers)
  list(APPEND orvane_sanitizers float-cast-overflow)
  list(REMOVE_DUPLICATES orvane_sanitizers)
endif()
if(orvane_sanitizers)
  list(JOIN orvane_sanitizers "," orvane_sanitize_list)
  target_compile_options(orvane_settings INTERFACE
    -fsanitize=${orvane_sanitize_list} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  target_link_options(orvane_settings INTERFACE -fsanitize=${orvane_sanitize_list})
endif()

# moc runs only for a target one of whose files declares a meta-object: the automatic step costs
# a scan and a compile per target even when it finds nothing. (Files a folder adds later with
# target_sources count as the folder's first list does; ovpro/core lists its QObjects first.)
function(orvane_automoc_where_needed name)
  set(needed OFF)
  foreach(source IN LISTS ARGN)
    get_filename_component(path ${source} ABSOLUTE)
    if(EXISTS ${path})
      file(STRINGS ${path} meta REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE")
      if(meta)
        set(needed ON)
        break()
      endif()
    endif()
  endforeach()
  set_target_properties(${name} PROPERTIES AUTOMOC ${needed})
endfunction()

# Parsing Qt's headers is most of a file's compile, checkers on or off. The libraries' files start
# from one precompiled header of the Qt headers nearly all of them include (a widget library's from
# one with Qt Widgets too), and the test executables' from one of those their suites include,
# each made once for the whole build in a target of its own. A library's has no module
# definitions (QT_CORE_LIB, ...) and the libraries no export definition; a test executable's has
# the definitions every test executable of its kind has. GCC takes a header precompiled without a
# definition in a file compiled with it as long as the header never looks at it, and checks that
# it does not. (clang wants the definitions alike, so there each library parses the headers
# itself and each test folder of seven suites or more makes its own.)
set(ORVANE_LIBRARY_PRECOMPILED_HEADERS
  <QObject> <QString> <QStringList> <QList> <QVariant> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash>
  <QByteArray> <QTimer> <QSqlDatabase> <QSqlQuery> <memory> <functional> <vector>)
set(ORVANE_WIDGET_LIBRARY_PRECOMPILED_HEADERS ${ORVANE_LIBRARY_PRECOMPILED_HEADERS}
  <QApplication> <QWidget> <QDialog> <QLabel> <QPushButton> <QLineEdit> <QComboBox> <QCheckBox> <QPainter>
  <QVBoxLayout>)
# The headers nearly every suite includes.
set(ORVANE_TEST_PRECOMPILED_HEADERS
  <QObject> <QString> <QStringList> <QList> <QVariant> <QDateTime> <QDir> <QFile> <QFileInfo>
  <QTemporaryDir> <QTest> <QSignalSpy> <memory> <functional> <vector>)

set(orvane_share_precompiled_headers OFF)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(orvane_share_precompiled_headers ON)
  file(WRITE ${CMAKE_BINARY_DIR}/orvane_precompiled.cpp "// The precompiled header's own target compiles nothing else.\n")
endif()

# orvane_precompiled(NAME PIC|EXECUTABLE MODULES ... [DEFINITIONS] HEADERS ...): the target NAME
# that makes the precompiled header of those headers, with the include folders of the Qt modules
# (and their definitions where DEFINITIONS is given), compiled for a library (PIC) or for an
# executable. It is built only for the targets that use it.
function(orvane_precompiled name kind)
  cmake_parse_arguments(ARG "DEFINITIONS" "" "MODULES;HEADERS" ${ARGN})
  add_library(${name} OBJECT EXCLUDE_FROM_ALL ${CMAKE_BINARY_DIR}/orvane_precompiled.cpp)
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  if(kind STREQUAL PIC)
    set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  endif()
  target_compile_options(${name} PRIVATE $<TARGET_PROPERTY:orvane_settings,INTERFACE_COMPILE_OPTIONS>)
  if(ARG_DEFINITIONS)
    # As the test executables compile (orvane_add_test).
    target_compile_options(${name} PRIVATE -UQT_TESTCASE_BUILDDIR -UQT_TESTCASE_SOURCEDIR)
  endif()
  foreach(module IN LISTS ARG_MODULES)
    if(ARG_DEFINITIONS)
      target_link_libraries(${name} PRIVATE Qt6::${module})
    else()
      target_include_directories(${name} SYSTEM PRIVATE
        $<TARGET_PROPERTY:Qt6::${module},INTERFACE_INCLUDE_DIRECTORIES>)
      # Qt's headers do look at what the build type defines (QT_NO_DEBUG outside a Debug build),
      # so those come along; the module definitions (QT_CORE_LIB, ...) they never look at stay out.
      target_compile_definitions(${name} PRIVATE
        $<FILTER:$<TARGET_PROPERTY:Qt6::${module},INTERFACE_COMPILE_DEFINITIONS>,EXCLUDE,^QT_[A-Z_]+_LIB$>)
    endif()
  endforeach()
  target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
endfunction()

if(orvane_share_precompiled_headers)
  orvane_precompiled(orvane_precompiled_core PIC MODULES Core Network Sql
    HEADERS ${ORVANE_LIBRARY_PRECOMPILED_HEADERS})
  orvane_precompiled(orvane_precompiled_widgets PIC MODULES Core Network Sql Gui Widgets
    HEADERS ${ORVANE_WIDGET_LIBRARY_PRECOMPILED_HEADERS})
  orvane_precompiled(orvane_precompiled_tests EXECUTABLE DEFINITIONS MODULES Core Network Sql Test
    HEADERS ${ORVANE_TEST_PRECOMPILED_HEADERS})
  orvane_precompiled(orvane_precompiled_widget_tests EXECUTABLE DEFINITIONS
    MODULES Core Network Sql Test Gui Widgets PrintSupport HEADERS ${ORVANE_TEST_PRECOMPILED_HEADERS})
endif()

# Whether the target links Qt Widgets, itself or through the libraries it links.
function(orvane_links_widgets result)
  set(found OFF)
  foreach(lib IN LISTS ARGN)
    if(lib STREQUAL "Qt6::Widgets")
      set(found ON)
    elseif(TARGET ${lib} AND NOT lib MATCHES "^Qt6::")
      get_target_property(type ${lib} TYPE)
      if(type STREQUAL "INTERFACE_LIBRARY")
        get_target_property(below ${lib} INTERFACE_LINK_LIBRARIES)
      else()
        get_target_property(below ${lib} LINK_LIBRARIES)
      endif()
      if(below)
        orvane_links_widgets(found ${below})
      endif()
    endif()
    if(found)
      break()
    endif()
  endforeach()
  set(${result} ${found} PARENT_SCOPE)
endfunction()

# The target's files start from the first precompiled header when it links Qt Widgets (the
# libraries it links are the further arguments), else from the second.
function(orvane_reuse_precompiled target widgets_header core_header)
  orvane_links_widgets(widgets ${ARGN})
  if(widgets)
    target_precompile_headers(${target} REUSE_FROM ${widgets_header})
  else()
    target_precompile_headers(${target} REUSE_FROM ${core_header})
  endif()
endfunction()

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
  orvane_automoc_where_needed(${name} ${ARG_SOURCES})
  if(orvane_share_precompiled_headers)
    # No code looks at <name>_EXPORTS; without it the shared precompiled header suits the library.
    set_target_properties(${name} PROPERTIES DEFINE_SYMBOL "")
    orvane_reuse_precompiled(${name} orvane_precompiled_widgets orvane_precompiled_core ${ARG_LIBS})
  endif()
endfunction()

# orvane_add_program(NAME SOURCES ... LIBS ...)
function(orvane_add_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE orvane_settings ${ARG_LIBS})
  orvane_automoc_where_needed(${name} ${ARG_SOURCES})
endfunction()

# What a sanitizer report does to a test: the first one ends the run with a failing exit code,
# leaks included. A clock interposer preloaded ahead of the runtime (libfaketime, to run the suite at
# another date) only wraps the time functions, so the runtime's link-order check is left out.
set(ORVANE_SANITIZER_ENVIRONMENT
  "ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:abort_on_error=0:verify_asan_link_order=0"
  "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1"
  "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp:print_suppressions=0")

# orvane_add_test(NAME SOURCES ... LIBS ... [GUI] [TIMEOUT seconds] [SHARDS n] [ENVIRONMENT ...]
#                 [ARGS ...])
# The one way a test is registered. The suites of a test folder are built into one executable,
# tests_<folder> (tests/support/TestMain.h), which runs the suite named by its first argument;
# each suite stays a ctest test of its own, and a target of its name builds its folder's
# executable. A GUI suite (one that shows widgets) also gets the widget half of the test
# support. Every test runs offscreen with a per-function time cap, so a stuck modal box fails
# instead of hanging. A suite too long for one test on two busy cores is cut into SHARDS tests,
# NAME_1of<n> ..., each running every n-th of its functions and table rows (TestMain.cpp), so
# that a function added later needs no word here; ENVIRONMENT is added to each test's.
function(orvane_add_test name)
  cmake_parse_arguments(ARG "GUI" "TIMEOUT;SHARDS" "SOURCES;LIBS;ARGS;ENVIRONMENT" ${ARGN})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" bundle "tests_${folder}")
  if(NOT TARGET ${bundle})
    add_executable(${bundle})
    set_target_properties(${bundle} PROPERTIES AUTOMOC OFF)
    target_link_libraries(${bundle} PRIVATE orvane_settings orvane_testmain orvane_testsupport Qt6::Test)
    # Once the folder has registered all its suites (a deferred call sees its arguments then,
    # hence the name written into it now).
    cmake_language(EVAL CODE "cmake_language(DEFER CALL orvane_precompile_where_worth ${bundle})")
    # Qt names the checkout's folders to its test-data lookup, which no suite uses; without them
    # a compile is the same in every clone, and so is its cache entry.
    target_compile_options(${bundle} PRIVATE -UQT_TESTCASE_BUILDDIR -UQT_TESTCASE_SOURCEDIR)
    target_include_directories(${bundle} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${bundle}_moc)
  endif()
  target_sources(${bundle} PRIVATE ${ARG_SOURCES})
  set_property(TARGET ${bundle} APPEND PROPERTY orvane_suites ${name})
  # moc runs by a rule per file (the folder's automatic step would not look again at a folder
  # when a suite joins it): a suite's own "tst_x.moc", and the moc file of a header that needs one.
  foreach(source IN LISTS ARG_SOURCES)
    get_filename_component(path ${source} ABSOLUTE)
    get_filename_component(base ${source} NAME_WE)
    file(STRINGS ${path} qobject REGEX "Q_OBJECT")
    if(NOT qobject)
      continue()
    endif()
    if(source MATCHES "\\.cpp$")
      set(moc ${CMAKE_CURRENT_BINARY_DIR}/${bundle}_moc/${base}.moc)
      qt6_generate_moc(${path} ${moc} TARGET ${bundle})
      set_source_files_properties(${path} PROPERTIES OBJECT_DEPENDS ${moc})
    else()
      get_property(wrapped TARGET ${bundle} PROPERTY orvane_mocced_headers)
      if(NOT path IN_LIST wrapped)
        qt6_wrap_cpp(header_moc ${path} TARGET ${bundle})
        target_sources(${bundle} PRIVATE ${header_moc})
        set_property(TARGET ${bundle} APPEND PROPERTY orvane_mocced_headers ${path})
      endif()
    endif()
  endforeach()
  target_link_libraries(${bundle} PRIVATE ${ARG_LIBS})
  if(ARG_GUI)
    target_link_libraries(${bundle} PRIVATE orvane_testsupport_widgets)
  endif()
  add_custom_target(${name})
  add_dependencies(${name} ${bundle})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  if(NOT ARG_SHARDS)
    add_test(NAME ${name} COMMAND ${bundle} ${name} ${ARG_ARGS})
    orvane_test_environment(${name} ${ARG_TIMEOUT} ${ARG_ENVIRONMENT})
    return()
  endif()
  foreach(shard RANGE 1 ${ARG_SHARDS})
    add_test(NAME ${name}_${shard}of${ARG_SHARDS} COMMAND ${bundle} ${name} --shard ${shard}/${ARG_SHARDS} ${ARG_ARGS})
    orvane_test_environment(${name}_${shard}of${ARG_SHARDS} ${ARG_TIMEOUT} ${ARG_ENVIRONMENT})
  endforeach()
endfunction()

# What every test runs under: offscreen, a per-function time cap, a fixed zone and locale, the
# sanitizers' settings in their build, then the test's own (further arguments: a longer time cap,
# say). When the suite runs at another date under libfaketime with the monotonic clock left real,
# that library's monotonic fix turns every timed wait into an instant time-out (QThread::wait gives
# up, and Qt leaves its network thread behind), so it is off.
function(orvane_test_environment name timeout)
  set(environment QT_QPA_PLATFORM=offscreen QTEST_FUNCTION_TIMEOUT=30000 TZ=Europe/London LC_ALL=C.UTF-8
    FAKETIME_FORCE_MONOTONIC_FIX=0)
  if(orvane_sanitizers)
    list(APPEND environment ${ORVANE_SANITIZER_ENVIRONMENT})
  endif()
  list(APPEND environment ${ARGN})
  # A fresh clone has no times of an earlier run for ctest to go by: the tests given a longer time
  # cap start first, so that none of them is left running alone at the end while the other cores
  # wait.
  set_tests_properties(${name} PROPERTIES TIMEOUT ${timeout} COST ${timeout} ENVIRONMENT "${environment}")
endfunction()

# Every suite of a folder parses Qt's headers once, not once per file, where that saves time: with
# the shared precompiled header always; else the folder's own costs about as much to make as seven
# suites spend parsing those headers (with the checkers on, and less to read each time than to
# parse), so a folder of fewer suites goes without it.
function(orvane_precompile_where_worth bundle)
  if(orvane_share_precompiled_headers)
    get_target_property(libs ${bundle} LINK_LIBRARIES)
    orvane_reuse_precompiled(${bundle} orvane_precompiled_widget_tests orvane_precompiled_tests ${libs})
    return()
  endif()
  get_property(suites TARGET ${bundle} PROPERTY orvane_suites)
  list(LENGTH suites count)
  if(count GREATER_EQUAL 7)
    target_precompile_headers(${bundle} PRIVATE ${ORVANE_TEST_PRECOMPILED_HEADERS})
  endif()
endfunction()
