# The piece contrast check must fail when two kinds look alike: a resource
# folder whose orange frame is the apple's picture is rejected with exit
# code 1 (not 2, which means the folder could not be read).
#   cmake -DTOOL=... -DRES=... -DWORK=... -P piece_contrast_rejects.cmake
file(REMOVE_RECURSE ${WORK})
foreach(set hd normal)
  file(MAKE_DIRECTORY ${WORK}/${set})
  file(READ ${RES}/${set}/img_game.plist sheet)
  string(REGEX MATCH "frame sp0_0\\.png ([0-9]+ [0-9]+ [0-9]+ [0-9]+)" apple "${sheet}")
  if(NOT apple)
    message(FATAL_ERROR "${RES}/${set}/img_game.plist has no apple frame")
  endif()
  string(REGEX REPLACE "frame sp1_0\\.png [0-9]+ [0-9]+ [0-9]+ [0-9]+" "frame sp1_0.png ${CMAKE_MATCH_1}" sheet
                       "${sheet}")
  file(WRITE ${WORK}/${set}/img_game.plist "${sheet}")
  string(REGEX MATCH "texture ([^\n]+)" texture "${sheet}")
  file(COPY ${RES}/${set}/${CMAKE_MATCH_1} DESTINATION ${WORK}/${set})
endforeach()
execute_process(COMMAND ${TOOL} --res ${WORK} --check RESULT_VARIABLE result OUTPUT_VARIABLE table)
if(NOT result EQUAL 1)
  message(FATAL_ERROR "an orange drawn as the apple passed the check (exit ${result}):\n${table}")
endif()
string(FIND "${table}" "| apple – orange | **0.0** | **0.0** | **0.0** | **0.0** |" row)
if(row EQUAL -1)
  message(FATAL_ERROR "the table does not show the apple and the orange as one colour:\n${table}")
endif()
