# Runs layercheck over the broken fixture tree and checks that every planted
# wrong include is reported with its file and line, and nothing else.
execute_process(COMMAND ${EXE} ${ROOT} RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "layercheck should exit 1 on the broken tree, not ${rc}:\n${err}")
endif()
set(expected
  "src/platform/time/Clock.h:3: platform/time may not include platform/scene"
  "src/platform/scene/Scene.h:3: src/platform never includes the game"
  "src/platform/render/Mesh.cpp:2: only src/platform/physics includes Bullet"
  "src/player/Player.cpp:2: player/ reaches into core/ through \"core/TimeControll.h\""
  "src/core/Stage.cpp:1: only main() includes the composition root"
  "5 include(s) break the layering")
foreach(line ${expected})
  string(FIND "${err}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "expected \"${line}\" in:\n${err}")
  endif()
endforeach()
message(STATUS "${err}")
