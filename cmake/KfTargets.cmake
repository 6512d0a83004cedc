# Helpers shared by every target of the project.

# Warnings for our own code; errors too unless KF_WERROR is off.
function(kf_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-unused-parameter
    -Wno-missing-field-initializers)
  if(KF_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# kf_module(NAME DIR [DEPS ...]): an object library of every .cpp under DIR.
# Components register themselves with static initialisers, which an archive
# would drop at link time; object libraries keep every object. A target that
# links modules must name each of them (its objects do not pass on).
function(kf_module name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    # A module that has no code yet still links, so its dependants can name it.
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${stub} "// no sources yet\n")
    set(srcs ${stub})
  endif()
  add_library(${name} OBJECT ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_definitions(${name} PUBLIC GLM_FORCE_SILENT_WARNINGS GLM_ENABLE_EXPERIMENTAL
    KF_SOURCE_ASSETS_DIR="${KF_ASSETS_DIR}")
  kf_warnings(${name})
  if(ARGN)
    target_link_libraries(${name} PUBLIC ${ARGN})
  endif()
endfunction()

# Links every named module's objects into an executable.
function(kf_link_modules target)
  target_link_libraries(${target} PRIVATE ${ARGN})
endfunction()

# kf_test(NAME LABEL MODULES... SOURCES...) is spelled out by the callers with
# kf_add_test_dir: one executable per test folder, discovered by CTest.
function(kf_test_dir name dir label)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs} ${KF_TEST_SUPPORT})
  kf_warnings(${name})
  kf_link_modules(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/tests/support)
  include(GoogleTest)
  gtest_discover_tests(${name}
    PROPERTIES LABELS ${label}
    DISCOVERY_TIMEOUT 60)
  # The headless environment is set inside every test executable (tests/support/TestEnvironment.cpp):
  # gtest_discover_tests would split a list of variables here.
endfunction()
