# One static library per folder of src/, its sources taken from the folder, so adding a file needs
# no edit here. The dependencies name the layers below; the link graph keeps the layering honest.
set(SLOTS_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wno-missing-field-initializers)
# GCC 12 optimising (-O2 and up) reports overlapping copies inside libstdc++'s string insert for
# every `"text" + std::string` it inlines: a false warning of that compiler, gone in GCC 13.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND SLOTS_WARNINGS -Wno-restrict)
endif()

# Batches of files compiled as one: the JSON and test-framework templates are then instantiated
# once a batch instead of once a file, which halves the build. Files keep their helpers in
# anonymous namespaces, so names there must not repeat within a folder.
function(slots_unity target)
  if(SLOTS_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  endif()
endfunction()

function(slots_warnings target)
  target_compile_options(${target} PRIVATE ${SLOTS_WARNINGS})
  if(SLOTS_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# A platform facility with two sides: files ending in _web.cpp build only for the browser, files
# ending in _native.cpp (and the libcurl client) only for the desktop.
function(slots_platform_sources var)
  if(EMSCRIPTEN)
    list(FILTER ${var} EXCLUDE REGEX "(_native\\.cpp|/curl_[^/]*\\.cpp)$")
  else()
    list(FILTER ${var} EXCLUDE REGEX "_web\\.cpp$")
  endif()
  set(${var} "${${var}}" PARENT_SCOPE)
endfunction()

# slots_layer(NAME dir/under/src DEPS lib... [PRIVATE_DEPS lib...])
function(slots_layer name dir)
  cmake_parse_arguments(L "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp")
  slots_platform_sources(sources)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
    target_link_libraries(${name} PUBLIC ${L_DEPS} PRIVATE ${L_PRIVATE_DEPS})
    target_compile_definitions(${name} PRIVATE SLOTS_ASSETS_DIR="${SLOTS_ASSETS_DIR}")
    slots_warnings(${name})
    slots_unity(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${CMAKE_SOURCE_DIR}/src")
    target_link_libraries(${name} INTERFACE ${L_DEPS})
  endif()
endfunction()

# slots_tests(dir/under/tests LIBS lib...): one unit executable for *_test.cpp, one flow executable
# for *_flow_test.cpp, one integration executable for *_integration_test.cpp; each test is labelled.
function(slots_tests dir)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  string(REPLACE "/" "_" base "${dir}")
  file(GLOB_RECURSE all CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/${dir}/*_test.cpp")
  set(unit "")
  set(flow "")
  set(integration "")
  foreach(f IN LISTS all)
    if(f MATCHES "_flow_test\\.cpp$")
      list(APPEND flow "${f}")
    elseif(f MATCHES "_integration_test\\.cpp$")
      list(APPEND integration "${f}")
    else()
      list(APPEND unit "${f}")
    endif()
  endforeach()

  foreach(kind unit flow integration)
    if(${kind})
      set(exe "test_${base}_${kind}")
      add_executable(${exe} ${${kind}})
      target_include_directories(${exe} PRIVATE "${CMAKE_SOURCE_DIR}/tests" "${CMAKE_SOURCE_DIR}/src")
      target_link_libraries(${exe} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
      target_compile_definitions(${exe} PRIVATE SLOTS_ASSETS_DIR="${SLOTS_ASSETS_DIR}"
        SLOTS_BINARY_DIR="${CMAKE_BINARY_DIR}" SLOTS_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
      slots_warnings(${exe})
      slots_unity(${exe})
      # A parameterised case lists under the name its suite gives it (.../five_same); without
      # NO_PRETTY_VALUES ctest would append gtest's print of the case's bytes to that name.
      gtest_discover_tests(${exe} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
        PROPERTIES LABELS ${kind} TIMEOUT 300)
    endif()
  endforeach()
endfunction()
