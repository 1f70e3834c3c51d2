# Assembles one example with marlin, runs it in kestrel with typed keys, compares the text.
# -D MARLIN=... KESTREL=... SOURCE=... KEYS=... EXPECTED=... WORK=...
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
get_filename_component(name ${SOURCE} NAME_WE)

execute_process(COMMAND ${MARLIN} -o ${WORK} ${SOURCE}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0 OR NOT EXISTS ${WORK}/${name}.hex)
  message(FATAL_ERROR "marlin failed on ${SOURCE} (${status}):\n${out}")
endif()

# Run where the HEX file is, so that the monitor shows its bare name.
execute_process(COMMAND ${KESTREL} ${name}.hex
                WORKING_DIRECTORY ${WORK}
                INPUT_FILE ${KEYS} OUTPUT_FILE ${WORK}/${name}.out
                RESULT_VARIABLE status TIMEOUT 20)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "kestrel ended with ${status}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${EXPECTED} ${WORK}/${name}.out
                RESULT_VARIABLE differs)
if(differs)
  file(READ ${WORK}/${name}.out actual)
  message(FATAL_ERROR "${name}: the monitor's text differs from ${EXPECTED}:\n${actual}")
endif()
