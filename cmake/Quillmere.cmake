# Build helpers shared by every folder: one library per layer, tests, fuzz targets.

set(QM_WARNINGS -Wall -Wextra -Wpedantic)
# GCC's -Wshadow=local has no counterpart of the same reach in clang (fuzz and browser builds).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND QM_WARNINGS -Wshadow=local)
endif()
list(APPEND QM_WARNINGS -Wnon-virtual-dtor -Wno-missing-field-initializers)
if(QM_WERROR)
  list(APPEND QM_WARNINGS -Werror)
endif()
# GCC 12 at -O2 reports uninitialised std::string members inside moved std::variant values that
# are initialised; the sanitizer builds still catch real uses of uninitialised memory.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND QM_WARNINGS -Wno-maybe-uninitialized)
endif()

# -O1, after the build type's own level: the instrumented build is quicker to make and its stack
# traces are closer to the source, and the sanitizers find the same faults (CI runs on small machines).
if(QM_SANITIZE)
  add_compile_options(-O1 -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# A fuzz build instruments every target, libraries included, so that libFuzzer sees the coverage
# of the code under test and not only of the small target; only the fuzz executables link the
# fuzzer's own main.
if(QM_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# qm_library(name SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
# Headers are included as "platform/engine/Object.h", "core/GameController.h": relative to src/.
function(qm_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${name} PRIVATE ${QM_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# qm_test(name SOURCES ... [DEPS ...]): a GoogleTest executable registered with ctest.
# Tests run with the repository root as working directory and QM_SOURCE_DIR / QM_BUILD_DIR defined.
function(qm_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${QM_WARNINGS})
  target_compile_definitions(${name} PRIVATE
    QM_SOURCE_DIR="${PROJECT_SOURCE_DIR}" QM_BUILD_DIR="${PROJECT_BINARY_DIR}")
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} DISCOVERY_TIMEOUT 60)
endfunction()

# qm_fuzz(name SOURCES ... DEPS ... CORPUS dir)
# The target's LLVMFuzzerTestOneInput always runs over its seed corpus as an ordinary test;
# with QM_FUZZ=ON (clang) a real libFuzzer binary <name>_fuzz is built as well.
function(qm_fuzz name)
  cmake_parse_arguments(ARG "" "CORPUS" "SOURCES;DEPS" ${ARGN})
  add_executable(${name}_corpus ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/fuzz/CorpusDriver.cpp)
  target_compile_options(${name}_corpus PRIVATE ${QM_WARNINGS})
  target_link_libraries(${name}_corpus PRIVATE ${ARG_DEPS})
  add_test(NAME fuzz_corpus.${name} COMMAND ${name}_corpus ${ARG_CORPUS})
  if(QM_FUZZ)
    add_executable(${name}_fuzz ${ARG_SOURCES})
    target_link_options(${name}_fuzz PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name}_fuzz PRIVATE ${ARG_DEPS})
  endif()
endfunction()

# Adds every sub-folder of the current folder that has a CMakeLists.txt, in name order.
function(qm_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
