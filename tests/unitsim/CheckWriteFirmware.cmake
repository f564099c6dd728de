# unitsim --write-firmware writes a firmware file of a size the program takes, and refuses a
# larger one with the range, writing nothing.
#   cmake -DPROGRAM=unitsim -DWORK=dir -P CheckWriteFirmware.cmake
string(RANDOM LENGTH 10 tag)
set(dir ${WORK}/write-firmware-${tag})
file(MAKE_DIRECTORY ${dir})
set(failures)
foreach(bytes 0 60000 61328 61329 65536 200000)
  execute_process(COMMAND ${PROGRAM} --write-firmware ${dir}/fw-${bytes}.FWR V2.4 ${bytes}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(bytes LESS_EQUAL 61328)
    if(NOT rc EQUAL 0 OR NOT EXISTS ${dir}/fw-${bytes}.FWR)
      list(APPEND failures "${bytes} bytes: status ${rc}, ${err}")
    endif()
  elseif(rc EQUAL 0 OR EXISTS ${dir}/fw-${bytes}.FWR OR NOT err MATCHES "takes 0 to 61328 bytes, not ${bytes}")
    list(APPEND failures "${bytes} bytes: status ${rc}, '${err}'")
  endif()
endforeach()
file(REMOVE_RECURSE ${dir})
if(failures)
  message(FATAL_ERROR "unitsim --write-firmware: ${failures}")
endif()
