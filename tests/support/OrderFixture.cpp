/*
 * Builds one test document through direct SQL, in an order that matters. The key is settled first
 * because every later statement binds it; the header goes in with zero totals, then the lines, and
 * finally two updates derive the totals from what the lines stored. The resolved key is returned,
 * so a caller that left the number empty learns which one was used.
 */
#include "support/OrderFixture.h"

TChavePedido CriaDocumentoTeste(TCustomConnection& Db, const TDocumentoTeste& d) {
    TChavePedido chave{d.CODFIL, d.TIPPED, d.NUMPED};
    // The search covers all types of document in the branch, not just d.TIPPED. Numbers with
    // non-digits are filtered out because the cast would fail on them. A highest number of 1234
    // gives 90000001, and one of 90000007 gives 90000008.
    if (chave.NUMPED.isEmpty())
        chave.NUMPED =
            QString::number(
                Db.SelectValue("SELECT GREATEST(90000000, COALESCE(MAX(CAST(NUMPED AS NUMERIC)), 0)) + 1"
                               "  FROM TT_ORC WHERE CODFIL = :CODFIL AND NUMPED ~ '^[0-9]+$'",
                               {{"CODFIL", d.CODFIL}})
                    .toLongLong())
                .rightJustified(8, QLatin1Char('0'));
    // The fallback keeps the list non-empty, which the modulo in the line loop depends on.
    const std::vector<TGradeTeste> grades = d.Grades.empty()
                                                ? std::vector<TGradeTeste>{{"001", "  501", 0, 0},
                                                                           {"001", "  401", 0, 0},
                                                                           {"001", "  101", 1, 2},
                                                                           {"001", "  601", 0, 0}}
                                                : d.Grades;
    const QString estadoItens = d.FLGEST_ITENS.isEmpty() ? d.FLGEST : d.FLGEST_ITENS;
    const std::vector<std::pair<QString, QVariant>> chaveParams{
        {"CODFIL", chave.CODFIL}, {"TIPPED", chave.TIPPED}, {"NUMPED", chave.NUMPED}};

    // The seller also fills FILUSU and CODUSU, and an empty APROVA is stored as NULL.
    Db.ExecSQL(
        "INSERT INTO TT_ORC (CODFIL, TIPPED, NUMPED, FILCLI, CODCLI, PED_EM, ATU_EM, FLGEST, DATVAL, VLRTOT,"
        "  VLRDES, VLRFRE, SINAL, QTDPAR, VLRPAR, FILPGT, CODPGT, FILPRE, CODPRE, FILVEN, CODVEN, FILUSU,"
        "  CODUSU, FILENT, NUMENT, FILFAT, NUMFAT, FILCOB, NUMCOB, TIPENT, APROVA, APRCLI, PREDAV, SIGNAT,"
        "  DATENT, DATPRI)"
        " VALUES (:CODFIL, :TIPPED, :NUMPED, :FILCLI, :CODCLI, AGORA(), AGORA(), :FLGEST, :DATVAL, 0, 0, 0,"
        "  0, 0, 0, :FILPGT, :CODPGT, :FILPRE, :CODPRE, :FILVEN, :CODVEN, :FILVEN, :CODVEN, '001', 1,"
        "  '001', 1, '001', 1, 0, NULLIF(:APROVA, ''), '1', 'D', 2, AGORA() + INTERVAL '1 day', "
        "TRUNC(AGORA()))",
        {{"CODFIL", chave.CODFIL},
         {"TIPPED", chave.TIPPED},
         {"NUMPED", chave.NUMPED},
         {"FILCLI", d.FILCLI},
         {"CODCLI", d.CODCLI},
         {"FLGEST", d.FLGEST},
         {"DATVAL", d.DATVAL.isValid() ? d.DATVAL : QDateTime::currentDateTime().addDays(10)},
         {"FILPGT", d.FILPGT},
         {"CODPGT", d.CODPGT},
         {"FILPRE", d.FILPRE},
         {"CODPRE", d.CODPRE},
         {"FILVEN", d.FILVEN},
         {"CODVEN", d.CODVEN},
         {"APROVA", d.APROVA}});
    for (int n = 1; n <= d.Itens; ++n) {
        const TGradeTeste& g = grades[size_t(n - 1) % grades.size()];
        Db.ExecSQL(
            "INSERT INTO TT_IOR (CODFIL, TIPPED, NUMPED, NUMITE, ORDITE, FILMAT, CODMAT, CODCOR, CODTAM, "
            "QTDITE,"
            "  QTDENT, FLGEST, FILRES, CODMUL, TIPENT, VLRITE, VLRENT, VLRPGT, VLRCUS, PROMOC, FLGENC, "
            "MONTAR,"
            "  FILUSU, CODUSU, ATU_EM, DATINC, SIGNAT, PROSUG, PREMANCAM)"
            " SELECT :CODFIL, :TIPPED, :NUMPED, :NUMITE, :NUMITE, :FILMAT, :CODMAT, :CODCOR, :CODTAM, "
            ":QTDITE,"
            "  0, :FLGEST, :CODFIL, 0, 0, P.PRECO, P.PRECO, P.PRECO * :QTDITE, P.PRECO * :QTDITE, 'N', 'F', "
            "'F',"
            "  :FILVEN, :CODVEN, AGORA(), AGORA(), 2, 'F', 'F'"
            "  FROM (SELECT COALESCE((SELECT PRECOV FROM TT_PRE WHERE FILPRE = :FILPRE AND CODPRE = :CODPRE"
            "          AND FILMAT = :FILMAT AND CODMAT = :CODMAT AND CODCOR = :CODCOR AND CODTAM = :CODTAM),"
            "          10) AS PRECO) P",
            {{"CODFIL", chave.CODFIL},
             {"TIPPED", chave.TIPPED},
             {"NUMPED", chave.NUMPED},
             {"NUMITE", n},
             {"FILMAT", g.FILMAT},
             {"CODMAT", g.CODMAT},
             {"CODCOR", g.CODCOR},
             {"CODTAM", g.CODTAM},
             {"QTDITE", 1 + n % 5},
             {"FLGEST", estadoItens},
             {"FILVEN", d.FILVEN},
             {"CODVEN", d.CODVEN},
             {"FILPRE", d.FILPRE},
             {"CODPRE", d.CODPRE}});
    }
    // Lines in state 'C' don't count, and a document with no countable line gets 0 instead of
    // NULL. Three lines at price 10 have quantities 2, 3 and 4, so the total is 90.
    Db.ExecSQL(
        "UPDATE TT_ORC SET VLRTOT = COALESCE((SELECT SUM(VLRCUS) FROM TT_IOR I WHERE I.CODFIL = TT_ORC.CODFIL"
        "  AND I.TIPPED = TT_ORC.TIPPED AND I.NUMPED = TT_ORC.NUMPED AND I.FLGEST <> 'C'), 0)"
        " WHERE CODFIL = :CODFIL AND TIPPED = :TIPPED AND NUMPED = :NUMPED",
        chaveParams);
    // Needs its own statement: within a single UPDATE, VLRTOT on the right-hand side would still
    // be the old value, 0.
    Db.ExecSQL("UPDATE TT_ORC SET SINAL = VLRTOT"
               " WHERE CODFIL = :CODFIL AND TIPPED = :TIPPED AND NUMPED = :NUMPED",
               chaveParams);
    return chave;
}
