# kova_precompile(TARGET HEADER): with KOVA_PCH on, TARGET's sources are compiled with
# cmake/pch/HEADER.h precompiled. Full builds take about a third less time; the sources still
# include what they use, which a build without KOVA_PCH checks.
function(kova_precompile target header)
  if(KOVA_PCH)
    target_precompile_headers(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/${header}.h)
  endif()
endfunction()

# kova_layer(NAME [USES...]): the static library kova_NAME from every source under NAME/
# (the test harness under platform/testing/ excepted), linking the layers it may use.
function(kova_layer name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${name}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/platform/testing/")
  if(NOT sources)
    set(stub ${CMAKE_BINARY_DIR}/layer_stubs/${name}_layer.cpp)
    if(NOT EXISTS ${stub})
      file(WRITE ${stub} "// ${name} has no sources yet.\n")
    endif()
    set(sources ${stub})
  endif()
  add_library(kova_${name} STATIC ${sources})
  target_include_directories(kova_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  foreach(dep IN LISTS ARGN)
    target_link_libraries(kova_${name} PUBLIC kova_${dep})
  endforeach()
  if(name STREQUAL "platform")
    kova_precompile(kova_${name} libraries)
  else()
    kova_precompile(kova_${name} platform_api)
  endif()
endfunction()

# kova_layer_tests(NAME [LIBS...]): one GoogleTest executable from tests/NAME/, discovered by CTest.
function(kova_layer_tests name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${name}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(kova_${name}_tests ${sources})
  target_link_libraries(kova_${name}_tests PRIVATE kova_${name} kova_platform_testing ${ARGN}
                        GTest::gtest GTest::gmock)
  kova_precompile(kova_${name}_tests tests)
  gtest_discover_tests(kova_${name}_tests DISCOVERY_MODE PRE_TEST
                       WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} PROPERTIES TIMEOUT 120)
endfunction()
