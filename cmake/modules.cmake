# sl_batched(OUT NAME SOURCES...): with STREETLINE_BATCHED_SOURCES, the sources as batch files of
# up to eight that include them (written under the build folder, rewritten only when their list
# changes), so that a compiler run parses the shared headers once for the eight; otherwise the
# sources themselves. The compiler's dependency files still name every included source.
set(SL_BATCH_SIZE 8)
function(sl_batched out name)
  list(LENGTH ARGN total)
  if(NOT STREETLINE_BATCHED_SOURCES OR total EQUAL 0)
    set(${out} ${ARGN} PARENT_SCOPE)
    return()
  endif()
  set(sources ${ARGN})
  list(SORT sources)
  math(EXPR last "${total} - 1")
  set(batches "")
  foreach(begin RANGE 0 ${last} ${SL_BATCH_SIZE})
    list(SUBLIST sources ${begin} ${SL_BATCH_SIZE} part)
    set(text "")
    foreach(src IN LISTS part)
      string(APPEND text "#include \"${src}\"\n")
    endforeach()
    math(EXPR index "${begin} / ${SL_BATCH_SIZE}")
    set(batch ${CMAKE_BINARY_DIR}/batches/${name}_${index}.cpp)
    file(CONFIGURE OUTPUT ${batch} CONTENT "${text}" @ONLY)
    list(APPEND batches ${batch})
  endforeach()
  set(${out} ${batches} PARENT_SCOPE)
endfunction()

# sl_module(NAME DIR DEPS ...): a static library of every .cpp under DIR (not recursive), using the
# libraries listed after DEPS. A folder without sources is a configure error, so a deleted module
# cannot quietly build a game without it.
function(sl_module name dir)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT srcs)
    message(FATAL_ERROR "${name}: no sources in ${dir}")
  endif()
  sl_batched(srcs ${name} ${srcs})
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${M_DEPS})
endfunction()

# sl_tests(NAME DIR DEPS ...): one GoogleTest program of every .cpp under DIR.
function(sl_tests name dir)
  cmake_parse_arguments(T "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT srcs)
    message(FATAL_ERROR "${name}: no tests in ${dir}")
  endif()
  sl_batched(srcs ${name} ${srcs})
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE test_support ${T_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  # No parameter values in the names: they hold raw bytes that change between builds.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES NO_PRETTY_TYPES PROPERTIES TIMEOUT 900)
endfunction()

# sl_bench(NAME DEPS ...): the Google Benchmark program bench/NAME_bench.cpp.
function(sl_bench name)
  cmake_parse_arguments(B "" "" "DEPS" ${ARGN})
  add_executable(bench_${name} ${CMAKE_SOURCE_DIR}/bench/${name}_bench.cpp)
  target_link_libraries(bench_${name} PRIVATE ${B_DEPS} benchmark::benchmark)
endfunction()
