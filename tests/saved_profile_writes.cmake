# A saved field is written only through the profile's setters: the setters
# compile, and each other way of writing one (through an accessor, a pointer
# taken from it, the key table's walk or the profile's own writable table)
# is refused by the compiler.
#   cmake -DCXX=... -DSRC=... -DWORK=... -P saved_profile_writes.cmake
file(MAKE_DIRECTORY ${WORK})
set(ways "the setters" "assigning through the accessor" "incrementing an array entry" "filling an array"
         "writing through a pointer taken from the accessor" "changing the name in place"
         "writing through the key table's walk" "the profile's own writable table" "the mending of a load")
set(write 0)
foreach(way IN LISTS ways)
  execute_process(COMMAND ${CXX} -std=c++20 -fsyntax-only -I${SRC}/src -DWRITE=${write}
                          ${SRC}/tests/compile/saved_profile_writes.cpp
                  RESULT_VARIABLE result ERROR_VARIABLE errors WORKING_DIRECTORY ${WORK})
  if(write EQUAL 0 AND NOT result EQUAL 0)
    message(FATAL_ERROR "${way} do not compile:\n${errors}")
  elseif(write GREATER 0 AND result EQUAL 0)
    message(FATAL_ERROR "${way} writes a saved field past the store, and it compiles")
  endif()
  math(EXPR write "${write} + 1")
endforeach()
