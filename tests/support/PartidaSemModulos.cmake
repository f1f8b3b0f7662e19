# Fails when the program EXE names a library that its own modules load on first use (Qt Network,
# Qt PrintSupport, Qt Charts and what they bring): the start-up would load it before main().
execute_process(COMMAND readelf -d ${EXE} OUTPUT_VARIABLE dinamica RESULT_VARIABLE r)
if(NOT r EQUAL 0)
  message(FATAL_ERROR "readelf could not read ${EXE}")
endif()
string(REGEX MATCHALL "libQt6(Network|PrintSupport|Charts|OpenGL|OpenGLWidgets)\\.[^]]*" tardias "${dinamica}")
if(tardias)
  message(FATAL_ERROR "${EXE} links ${tardias}: the program's modules load it on first use (platform/BibliotecaTardia.h)")
endif()
