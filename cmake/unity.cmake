# Unity builds: each library and test program compiles its sources in batches, so the Qt and
# project headers are read once a batch instead of once a file. Helpers in an anonymous namespace
# must therefore have names unique within their target; the files below still clash with a
# neighbour and compile on their own.
set(NV_UNITY_SEPARATE
  tests/shell/MenusTest.cpp
  src/credit/nvfdebit.cpp
  src/fulfilment/NVFHIORC.cpp
  src/order/NVUDetalheItens.cpp
  src/order/nvforder_campanhas.cpp
  src/order/nvforder_periferia.cpp
  src/order/nvforder_sugestao.cpp
  src/credit/NVFATUFIN.cpp
  src/credit/NVFCDBON.cpp
  src/credit/NVFDATPRO.cpp
  src/credit/NVFSIMREC.cpp
  src/credit/NVFVISFI.cpp
  src/credit/nvfreneg.cpp
  src/fulfilment/NVDLCNOT.cpp
  src/fulfilment/NVDRDINT.cpp
  src/fulfilment/NVFETQPR.cpp
  src/fulfilment/NVFLCNOT.cpp
  src/fulfilment/NVFRDINT.cpp
  src/fulfilment/NVUSeparacaoMer.cpp
  src/fulfilment/nvfeffut.cpp
  src/lookups/NVFLCPRO.cpp
  src/lookups/NVFLCSAV.cpp
  src/lookups/NVFSERAVU.cpp
  src/lookups/NVFVENPE.cpp
  src/order/NVUAutorizacao.cpp
  src/order/NVUDigitacaoAtacado.cpp
  src/order/NVUSugestaoPlanos.cpp
  src/order/NVUSugestaoProdutos.cpp
  src/order/NVUVerificaRestricao.cpp
  src/order/nvdlucratividade.cpp
  src/order/nvdplanoseproduto.cpp
  src/order/nvforder_atacado.cpp
  src/order/nvforder_componentes.cpp
  src/order/nvforder_impostos.cpp
  src/order/nvforder_impressao.cpp
  src/order/nvforder_itens.cpp
  src/order/nvforder_lucratividade.cpp
  src/order/nvforder_pagamento.cpp
  src/order/nvforder_paineis.cpp
  src/order/nvforder_persistencia.cpp
  src/order/nvforder_regrasitem.cpp
  src/order/nvforder_validacao.cpp
  src/shell/NVFPRINCPreco.cpp
  tests/order/CampanhasTelaTest.cpp
  tests/partners/BuscaCepTest.cpp
  tests/partners/ContatosParceiroTest.cpp
  src/lookups/NVULCPRO.cpp
  src/lookups/NVUSERAVU.cpp
  src/lookups/NVUSLEST.cpp
  src/lookups/NVUVENPE.cpp
  src/shell/NVFPRINCSessao.cpp
  src/shell/nvfConfi.cpp
  tests/business/MiddlewareCampanhaTest.cpp
  tests/foundation/ArquivoServidorTest.cpp
  tests/foundation/DialogosTest.cpp
  tests/foundation/EditorGradesTest.cpp
  src/business/NVUCalculoImpostosImportacao.cpp
  src/business/NVUCalculoImpostosVenda.cpp
  src/foundation/NVFAUBLO.cpp
  src/partners/NVUBuscaCep.cpp
  src/partners/NVUConjugeParceiro.cpp
  src/partners/NVUCreditoParceiro.cpp
  src/partners/NVUGravaCliente.cpp
  src/partners/NVULimitesParceiro.cpp
  src/partners/NVURegrasGravacaoParceiro.cpp
  src/partners/NVUTermosParceiro.cpp
  src/partners/NVUVinculosParceiro.cpp
  tests/platform/DBGridTest.cpp
)
foreach(f IN LISTS NV_UNITY_SEPARATE)
  get_filename_component(dir ${CMAKE_SOURCE_DIR}/${f} DIRECTORY)
  set_source_files_properties(${CMAKE_SOURCE_DIR}/${f} DIRECTORY ${dir} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endforeach()
