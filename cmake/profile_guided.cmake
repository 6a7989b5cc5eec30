# Profile-guided optimisation of the Release build with GCC. A second build of
# the developer tool, instrumented, runs the bench search; its profile then
# guides the compiler through the engine's hot paths (branch layout,
# inlining). The training is deterministic, so the build stays so. A perft in
# the training made the search slower: its make_move and generator paths are
# not the search's.
# Profile names are the object paths relative to each build's own directory,
# which the two builds share.
option(TOLVANDA_PGO "Optimise the Release build with a profile of the bench search" ON)
set(TOLVANDA_PGO_STAGE "" CACHE STRING "Internal: 'generate' in the instrumented training build")
set(TOLVANDA_PGO_PROFILE_DIR "" CACHE PATH "Internal: where the training build writes its profile")

if(TOLVANDA_PGO_STAGE STREQUAL "generate")
  set(PROFILE_FLAGS -fprofile-generate=${TOLVANDA_PGO_PROFILE_DIR}
                    -fprofile-prefix-path=${CMAKE_BINARY_DIR} -fprofile-update=single)
  foreach(target tolvanda_core tolvanda tolvanda-dev)
    if(TARGET ${target})
      target_compile_options(${target} PRIVATE ${PROFILE_FLAGS})
      target_link_options(${target} PRIVATE ${PROFILE_FLAGS})
    endif()
  endforeach()
  return()
endif()

if(NOT TOLVANDA_PGO OR NOT CMAKE_BUILD_TYPE STREQUAL "Release" OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU"
   OR TOLVANDA_SANITIZE OR TOLVANDA_TSAN OR TOLVANDA_FUZZ OR NOT TARGET tolvanda-dev)
  return()
endif()

include(ExternalProject)
set(TRAINING_DIR ${CMAKE_BINARY_DIR}/pgo-training)
set(PROFILE_DIR ${CMAKE_BINARY_DIR}/pgo-profile)
set(TRAINING_TOOL ${TRAINING_DIR}/tolvanda-dev)
# Under make the training build shares the parallel jobs of the build that started it.
if(CMAKE_GENERATOR MATCHES "Makefiles")
  set(TRAINING_BUILD $(MAKE) tolvanda-dev)
else()
  set(TRAINING_BUILD ${CMAKE_COMMAND} --build . --target tolvanda-dev)
endif()
ExternalProject_Add(pgo_training_build
  SOURCE_DIR ${CMAKE_SOURCE_DIR}
  BINARY_DIR ${TRAINING_DIR}
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DTOLVANDA_TESTS=OFF -DTOLVANDA_PGO_STAGE=generate
             -DTOLVANDA_PGO_PROFILE_DIR=${PROFILE_DIR} -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER}
             -DCMAKE_CXX_FLAGS=${CMAKE_CXX_FLAGS}
  BUILD_COMMAND ${TRAINING_BUILD}
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${TRAINING_TOOL})

# Run again whenever the instrumented tool changed, from an empty profile.
set(TRAINED ${PROFILE_DIR}/trained)
add_custom_command(OUTPUT ${TRAINED}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${PROFILE_DIR}
  COMMAND ${TRAINING_TOOL} bench 8
  COMMAND ${CMAKE_COMMAND} -E touch ${TRAINED}
  DEPENDS pgo_training_build ${TRAINING_TOOL}
  COMMENT "Training the profile-guided build on the bench search"
  VERBATIM)
add_custom_target(pgo_profile DEPENDS ${TRAINED})

# Code the training never reaches keeps its ordinary optimisation; a file the
# training tool does not link has no profile and is compiled as without one.
set(USE_FLAGS -fprofile-use=${PROFILE_DIR} -fprofile-prefix-path=${CMAKE_BINARY_DIR}
              -fprofile-partial-training -Wno-missing-profile)
foreach(target tolvanda_core tolvanda-dev)
  add_dependencies(${target} pgo_profile)
  target_compile_options(${target} PRIVATE ${USE_FLAGS})
  get_target_property(sources ${target} SOURCES)
  set_source_files_properties(${sources} TARGET_DIRECTORY ${target} PROPERTIES OBJECT_DEPENDS ${TRAINED})
endforeach()
