// The look-up data sets of the partner form: configuration, plans, sellers and users,
// carriers, categories and regions, related partners, loyalty programmes, reasons, rights and
// series, and the small reads of the load.
#include "partners/NVDCDPAR.h"

// Gives each look-up data set its name and SQL text and does nothing more: no data set is opened,
// no parameter is filled and no event is attached. Whoever opens one with :named parameters, such
// as the related partner or the sales check, has to set them first. Queries that differ only in a
// filter list or a sort order are built from one shared string, so a change to that string reaches
// every data set that uses it. None of them gets cached updates or an update object here; they
// serve to read.
void TdmParceiro::MontaConsultas() {
    Cfg.Name = QStringLiteral("Cfg");
    Cfg.SQL.SetText(QStringLiteral("SELECT * FROM TT_CFG"));

    // Shared by Planos and qrPlanoVenda; %1 takes the list of accepted APLICA values. A null
    // SIGNAT counts as 0 and passes, while a negative one drops the plan. A null PROPOR is let in
    // explicitly, but a null RENEGO fails the = 'F' test and leaves the plan out.
    const QString planos = QStringLiteral("SELECT PLA.*, PLA.FILPGT || PLA.CODPGT AS CHAVE\n"
                                          "  FROM TT_PLA PLA\n"
                                          " WHERE COALESCE(PLA.SIGNAT, 0) >= 0\n"
                                          "   AND PLA.APLICA IN (%1)\n"
                                          "   AND (PLA.PROPOR IS NULL OR PLA.PROPOR = 'F')\n"
                                          "   AND PLA.RENEGO = 'F'\n"
                                          " ORDER BY PLA.APEPGT, PLA.FILPGT, PLA.CODPGT");
    Planos.Name = QStringLiteral("Planos");
    // A plan with APLICA 0 appears in both lists, 2 and 4 only in this one, and 1 only in
    // qrPlanoVenda.
    Planos.SQL.SetText(planos.arg(QStringLiteral("0, 2, 4")));
    qrPlanoVenda.Name = QStringLiteral("qrPlanoVenda");
    qrPlanoVenda.SQL.SetText(planos.arg(QStringLiteral("0, 1")));
    qr_pgt.Name = QStringLiteral("qr_pgt");
    // Unlike the two lists above, this one keeps the plans with a negative SIGNAT and labels them.
    // A null SIGNAT falls to ELSE and reads 'Ativo', which agrees with the COALESCE to 0 above.
    qr_pgt.SQL.SetText(
        QStringLiteral("SELECT PLA.*, CASE WHEN PLA.SIGNAT < 0 THEN 'Desativo' ELSE 'Ativo' END AS STATUS\n"
                       "  FROM TT_PLA PLA\n"
                       " ORDER BY PLA.APEPGT"));

    Vendedor.Name = QStringLiteral("Vendedor");
    Vendedor.SQL.SetText(QStringLiteral("SELECT APEUSU, NOMUSU, FILUSU, CODUSU, FILUSU || CODUSU AS CHAVE\n"
                                        "  FROM TT_USU\n"
                                        " ORDER BY APEUSU"));
    Usuario.Name = QStringLiteral("Usuario");
    // Searches by the partner key stored on the user row, not by the user's own FILUSU and CODUSU
    // as Permissao does.
    Usuario.SQL.SetText(QStringLiteral("SELECT * FROM TT_USU WHERE FILCLI = :FILCLI AND CODCLI = :CODCLI"));
    Permissao.Name = QStringLiteral("Permissao");
    Permissao.SQL.SetText(QStringLiteral("SELECT PERMISSOESUSUARIO(FILUSU, CODUSU) AS PERMIS\n"
                                         "  FROM TT_USU\n"
                                         " WHERE FILUSU = :FILUSU\n"
                                         "   AND CODUSU = :CODUSU"));

    // Kept without ORDER BY so that Portador can append its own sort; qrCOB uses the text as it is
    // and so promises no row order.
    const QString portadores = QStringLiteral("SELECT * FROM TD_COB\n"
                                              " WHERE COBATI = 'T'\n"
                                              "   AND TIPCOB IN ('P', 'B')");
    Portador.Name = QStringLiteral("Portador");
    Portador.SQL.SetText(portadores + QStringLiteral("\n ORDER BY DESCOB"));
    qrCOB.Name = QStringLiteral("qrCOB");
    qrCOB.SQL.SetText(portadores);

    Categ1.Name = QStringLiteral("Categ1");
    // The three category lists and the regions offer active rows only. A code that was deactivated
    // after a partner received it is therefore not found here.
    Categ1.SQL.SetText(QStringLiteral("SELECT * FROM TD_CT1 WHERE CT1ATI = 'T' ORDER BY NOMCT1"));
    Categ2.Name = QStringLiteral("Categ2");
    Categ2.SQL.SetText(QStringLiteral("SELECT * FROM TD_CT2 WHERE CT2ATI = 'T' ORDER BY NOMCT2"));
    Categ3.Name = QStringLiteral("Categ3");
    Categ3.SQL.SetText(QStringLiteral("SELECT * FROM TD_CT3 WHERE CT3ATI = 'T' ORDER BY NOMCT3"));
    Regiao.Name = QStringLiteral("Regiao");
    Regiao.SQL.SetText(QStringLiteral("SELECT * FROM TD_REG WHERE REGATI = 'T' ORDER BY REGIAO"));

    // One text for three data sets, each with its own parameters and its own current row, so they
    // can stand on three different partners at the same time.
    const QString parceiro =
        QStringLiteral("SELECT NOMCLI, FLGTIP FROM TV_PAR WHERE FILCLI = :FILCLI AND CODCLI = :CODCLI");
    Parceiros.Name = QStringLiteral("Parceiros");
    Parceiros.SQL.SetText(parceiro);
    qrIndica.Name = QStringLiteral("qrIndica");
    qrIndica.SQL.SetText(parceiro);
    qrFiador.Name = QStringLiteral("qrFiador");
    qrFiador.SQL.SetText(parceiro);
    qrEstrangeiro.Name = QStringLiteral("qrEstrangeiro");
    // The parameters are called pfilcli and pcodcli here, not FILCLI and CODCLI as in the queries
    // above. A null estran reads 'F', but an unknown partner gives no row at all, so the two cases
    // differ for the reader.
    qrEstrangeiro.SQL.SetText(QStringLiteral("select coalesce(estran,'F') as estran from tt_cli\n"
                                             " where filcli = :pfilcli\n"
                                             "   and codcli = :pcodcli"));

    Fidelizacao.Name = QStringLiteral("Fidelizacao");
    // MAX makes each subquery return exactly one value, even if TT_CFG holds several rows or none.
    // IMAGEM keeps the bare file name, while the alias IMGFID replaces the column of that name
    // with folder, separator and file name joined.
    Fidelizacao.SQL.SetText(QStringLiteral(
        "SELECT FID.CODTAB, FID.DESFID, FID.PERFID,\n"
        "       (SELECT MAX(PATH_ARQUIVOS) FROM TT_CFG) AS PASTA, FID.IMGFID AS IMAGEM,\n"
        "       (SELECT MAX(PATH_ARQUIVOS) FROM TT_CFG) || TO_PATH('/') || FID.IMGFID AS IMGFID\n"
        "  FROM TD_FID FID\n"
        " WHERE FID.FIDATI = 'T'\n"
        " ORDER BY FID.DESFID"));

    qrClienteVendas.Name = QStringLiteral("qrClienteVendas");
    // Returns one row in either case, so ACHOU can be read without testing for an empty result.
    // The COALESCE matters because NULL <> 'C' is not true in SQL: a partner whose only sale has a
    // null FLGEST gives 1, one whose only sale has 'C' gives 0.
    qrClienteVendas.SQL.SetText(
        QStringLiteral("SELECT CASE WHEN EXISTS (SELECT 1 FROM TT_VEN\n"
                       "                          WHERE FILCLI = :FILCLI\n"
                       "                            AND CODCLI = :CODCLI\n"
                       "                            AND COALESCE(FLGEST, ' ') <> 'C')\n"
                       "            THEN 1 ELSE 0 END AS ACHOU\n"
                       "  FROM DUAL"));
    Ocupacoes.Name = QStringLiteral("Ocupacoes");
    Ocupacoes.SQL.SetText(QStringLiteral("SELECT * FROM TD_OCU ORDER BY DESOCU"));
    Desativa.Name = QStringLiteral("Desativa");
    Desativa.SQL.SetText(QStringLiteral("SELECT * FROM TD_INA\n"
                                        " WHERE INAATI = 'T'\n"
                                        "   AND USOINA IN ('Q', 'C')\n"
                                        " ORDER BY DESINA"));
    qr_Dev.Name = QStringLiteral("qr_Dev");
    // COUNT returns a row even when nothing matches, so CONTAR is then 0 and not missing. Rows
    // with REGEXC filled are left out.
    qr_Dev.SQL.SetText(QStringLiteral("SELECT COUNT(*) AS CONTAR FROM TT_DEV\n"
                                      " WHERE REGEXC IS NULL\n"
                                      "   AND FILCLI = :FILCLI\n"
                                      "   AND CODCLI = :CODCLI"));
    qr_IED.Name = QStringLiteral("qr_IED");
    qr_IED.SQL.SetText(QStringLiteral("SELECT INCLUI, ALTERA, EXCLUI FROM TT_IED WHERE TABELA = 'CLI'"));
    qr_Serie.Name = QStringLiteral("qr_Serie");
    qr_Serie.SQL.SetText(
        QStringLiteral("SELECT * FROM TD_SER WHERE SERATI = 'T' AND SERORD = 'T' ORDER BY CODSER"));
    qrConsumidor.Name = QStringLiteral("qrConsumidor");
    qrConsumidor.SQL.SetText(
        QStringLiteral("SELECT VC_FILCLI, VC_CODCLI, ENT_FILCLI, ENT_CODCLI FROM TT_CFG  "));
    qrAgora.Name = QStringLiteral("qrAgora");
    // The time is worked out by the database, so it does not depend on the clock of the
    // workstation.
    qrAgora.SQL.SetText(QStringLiteral("SELECT AGORA() AS DATA_ATUAL FROM DUAL"));
    qrNAE.Name = QStringLiteral("qrNAE");
    qrNAE.SQL.SetText(QStringLiteral("SELECT NOMNAE FROM TT_NAE WHERE CODNAE = :CODNAE"));
}
