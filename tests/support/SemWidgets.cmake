# Fails when the program EXE was linked against a library that needs Qt Widgets.
execute_process(COMMAND readelf -d ${EXE} OUTPUT_VARIABLE dinamica RESULT_VARIABLE r)
if(NOT r EQUAL 0)
  message(FATAL_ERROR "readelf could not read ${EXE}")
endif()
string(REGEX MATCHALL "libQt6(Widgets|PrintSupport|Charts|OpenGLWidgets)[^]]*" proibidas "${dinamica}")
if(proibidas)
  message(FATAL_ERROR "${EXE} links ${proibidas}: a library without widgets must not need Qt Widgets")
endif()
