# eggfield_library(<target> [DEPS ...] [PRIVATE_DEPS ...]): a static library of every .cpp in the
# calling folder (recursively), with the repository root as the include root
# ("engine/core/Scene.h"). DEPS are part of the library's interface; PRIVATE_DEPS (the third-party
# libraries a folder wraps) are linked but their headers stay out of reach of the library's users.
function(eggfield_library target)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.c")
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
    target_link_libraries(${target} PRIVATE ${ARG_PRIVATE_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# eggfield_test(<target> [LONG] [DEPS ...]): a GoogleTest program of every .cpp in the calling
# folder, registered with CTest. Tests run from the build folder with the source assets. LONG: its
# tests (those that start the real program) take the longest, so a parallel run starts them first
# rather than waiting on them at its end.
function(eggfield_test target)
  cmake_parse_arguments(ARG "LONG" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}")
  target_compile_definitions(${target} PRIVATE
    EGGFIELD_TEST_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    EGGFIELD_TEST_BINARY_DIR="${PROJECT_BINARY_DIR}")
  set(env "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;EGGFIELD_ASSETS=${PROJECT_SOURCE_DIR}/assets")
  if(EGGFIELD_TEST_PRELOAD)
    list(APPEND env "${EGGFIELD_TEST_PRELOAD}")
  endif()
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60)
  # Discovery would pass a list-valued property on element by element, so that only the first
  # variable reached the tests: the environment is set on the discovered tests afterwards.
  set(cost "")
  if(ARG_LONG)
    set(cost " COST 1000")
  endif()
  set(env_script "${CMAKE_CURRENT_BINARY_DIR}/${target}_environment.cmake")
  file(WRITE "${env_script}"
       "if(${target}_TESTS)\n  set_tests_properties(\${${target}_TESTS} PROPERTIES ENVIRONMENT [==[${env}]==]${cost})\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${env_script}")
endfunction()
