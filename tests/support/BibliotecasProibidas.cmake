# Fails when the program EXE names a shared library whose name matches PROIBIDAS (a regular
# expression over lib<PREFIXO><name>, PREFIXO being Qt6 unless given); MOTIVO says why it must not.
execute_process(COMMAND readelf -d ${EXE} OUTPUT_VARIABLE dinamica RESULT_VARIABLE r)
if(NOT r EQUAL 0)
  message(FATAL_ERROR "readelf could not read ${EXE}")
endif()
if(NOT DEFINED PREFIXO)
  set(PREFIXO Qt6)
endif()
string(REGEX MATCHALL "lib${PREFIXO}(${PROIBIDAS})\\.[^]]*" achadas "${dinamica}")
if(achadas)
  message(FATAL_ERROR "${EXE} links ${achadas}: ${MOTIVO}")
endif()
