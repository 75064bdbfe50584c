# The step fwtools_add_hex() adds: ELF -> Intel HEX -> stamped -> OUTPUT.
# Run with -DOBJCOPY= -DFWSTAMP= -DMODEL= -DELF= -DOUTPUT= -P.
file(REMOVE "${OUTPUT}")
set(temporary "${OUTPUT}.unstamped")
execute_process(COMMAND "${OBJCOPY}" -O ihex "${ELF}" "${temporary}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE "${temporary}")
  message(FATAL_ERROR "objcopy could not write the Intel HEX image of ${ELF}")
endif()
# -q: fwstamp says why when it fails; its lines reach the build's output.
execute_process(COMMAND "${FWSTAMP}" -m "${MODEL}" -q "${temporary}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  # What a rerun with -Q would show, from a check of the same file (it
  # writes nothing), before the file goes: no unstamped HEX file is left
  # for a build to pick up.
  execute_process(COMMAND "${FWSTAMP}" -c -q -Q -m "${MODEL}" "${temporary}"
                  OUTPUT_VARIABLE diagnostics ERROR_VARIABLE diagnostics)
  file(REMOVE "${temporary}")
  message(FATAL_ERROR "fwstamp could not stamp ${ELF} for ${MODEL} (status ${status}). "
                      "Its image, as fwstamp -c -q -Q -m ${MODEL} reads it:\n${diagnostics}")
endif()
file(RENAME "${temporary}" "${OUTPUT}")
