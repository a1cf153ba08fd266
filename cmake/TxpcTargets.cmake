# One library target a layer folder; sources and tests are picked up by folder so
# that adding a module never means editing a shared list.

# txpc_layer(NAME DEPS...): the library of this folder, from its *.cpp files and
# those of its subfolders (a device or service group a subfolder), tests and
# benchmarks, tools, the test harness, an executable's main.cpp and the small
# library a program lends to others (shared/, a target of its own) excepted.
function(txpc_layer name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "(^|/)(tests|bench|tools|testing|shared)/|(^|/)main\\.cpp$")
  list(TRANSFORM sources PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()

# txpc_tests(NAME DEPS...): one GoogleTest binary from the folder's tests/*.cpp.
function(txpc_tests name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "TXPC_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# txpc_benchmarks(NAME DEPS...): one Google Benchmark binary from bench/*.cpp.
function(txpc_benchmarks name)
  if(NOT TXPC_BENCHMARKS)
    return()
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/bench/*.cpp)
  if(NOT sources)
    return()
  endif()
  find_package(benchmark REQUIRED)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN} benchmark::benchmark benchmark::benchmark_main)
endfunction()
