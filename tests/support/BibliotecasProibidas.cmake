# Fails when the program EXE names a shared library whose name matches PROIBIDAS (a regular
# expression over libQt6<name>); MOTIVO says why it must not.
execute_process(COMMAND readelf -d ${EXE} OUTPUT_VARIABLE dinamica RESULT_VARIABLE r)
if(NOT r EQUAL 0)
  message(FATAL_ERROR "readelf could not read ${EXE}")
endif()
string(REGEX MATCHALL "libQt6(${PROIBIDAS})\\.[^]]*" achadas "${dinamica}")
if(achadas)
  message(FATAL_ERROR "${EXE} links ${achadas}: ${MOTIVO}")
endif()
