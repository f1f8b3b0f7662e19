# Installs the built program into a folder of its own (cmake --install BUILD) and runs it from
# there: every library it loads on first use is found, no installed file names the build folder,
# and the installed program starts to its login dialog.
if(DEFINED ENV{NV_TEST_TMP})
  set(prefixo $ENV{NV_TEST_TMP}/instalado)
else()
  set(prefixo ${BUILD}/instalado)
endif()
file(REMOVE_RECURSE ${prefixo})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefixo} RESULT_VARIABLE r
                OUTPUT_VARIABLE saida ERROR_VARIABLE saida)
if(NOT r EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${saida}")
endif()
if(NOT IS_SYMLINK ${prefixo}/bin/NVORDER)
  message(FATAL_ERROR "no ${prefixo}/bin/NVORDER")
endif()

# the libraries loaded on first use, each found
execute_process(COMMAND ${prefixo}/bin/NVORDER --verifica-instalacao RESULT_VARIABLE r OUTPUT_VARIABLE saida
                ERROR_VARIABLE saida TIMEOUT 60)
if(NOT r EQUAL 0 OR NOT saida MATCHES "ok libpq")
  message(FATAL_ERROR "the installed program did not load its libraries (${r}):\n${saida}")
endif()

# no installed file names the build folder (a path to load code from, a search path)
execute_process(COMMAND grep -rlF --binary-files=text ${BUILD} ${prefixo} OUTPUT_VARIABLE nomeiam)
if(nomeiam)
  message(FATAL_ERROR "installed files name the build folder ${BUILD}:\n${nomeiam}")
endif()

# the installed program starts to its login dialog
execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen NV_SAIR_AO_EXIBIR=login
                        XDG_CACHE_HOME=${prefixo}/cache XDG_CONFIG_HOME=${prefixo}/config ${prefixo}/bin/NVORDER
                RESULT_VARIABLE r OUTPUT_VARIABLE saida ERROR_VARIABLE saida TIMEOUT 120)
if(NOT r EQUAL 0)
  message(FATAL_ERROR "the installed program did not reach its login dialog (${r}):\n${saida}")
endif()
file(REMOVE_RECURSE ${prefixo})
