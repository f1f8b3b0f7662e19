/*
 * Prepares three long-lived queries for other screens to open and runs short statements of its own
 * on the same connection. The constructor gives the shared queries their SQL but leaves them
 * closed. The other methods keep no result between calls: each one goes to the database again and
 * returns plain values.
 */
#include "shell/NVDPRINC.h"

#include "foundation/NVUFuncoesBanco.h"
#include "platform/Connection.h"

TdmMenu::TdmMenu(TDatabase* Db) : db_(Db) {
    // The loop holds pointers so that the members themselves are set up; copies would leave them
    // without name and connection.
    for (auto [q, nome] :
         {std::pair{&Configuracao, "Configuracao"}, std::pair{&FilialCorrente, "FilialCorrente"},
          std::pair{&CodigoNovo, "CodigoNovo"}}) {
        q->Name = QString::fromLatin1(nome);
        q->DatabaseName = QStringLiteral("Geral");
        q->SetConnection(Db);
    }
    Configuracao.SQL.Assign(QStringList{
        QStringLiteral("SELECT NOMEMP, VLDORC, USADOC, TIPPOS, TIPFAR, VLDCLIEXT, VLDESTEXT, RBPATH,"),
        QStringLiteral(
            "       VALIDA_ESTOQUE_ORDER, MULT_VENDEDORES, TIPSOFT, PAPHOTO, TAMCODLOTE, SEMESTLOTE"),
        QStringLiteral("  FROM TT_CFG")});
    FilialCorrente.SQL.Assign(QStringList{QStringLiteral("SELECT *"), QStringLiteral("  FROM TT_IDF")});
    CodigoNovo.SQL.Assign(QStringList{QStringLiteral("SELECT *"), QStringLiteral("  FROM TT_COD"),
                                      QStringLiteral(" WHERE CODTAB = :TAB")});
}

double TdmMenu::MinutosSessaoOciosa() {
    auto q = AbreConsulta(db_, {QStringLiteral("SELECT LIBERASESSAOMIN "), QStringLiteral("  FROM TT_CFG ")});
    // Only the first row is read, so TT_CFG is taken to hold a single one.
    return q->IsEmpty() ? 0 : q->FieldByName(QStringLiteral("LIBERASESSAOMIN"))->AsFloat();
}

void TdmMenu::MarcaFiliaisPAFECF() {
    TTransactionGuard transacao(db_);
    // A branch whose PAFECF is null matches neither 'F' nor 'T' and stays as it is. A second run
    // finds nothing left to change.
    ExecutaSQL(db_, {QStringLiteral("UPDATE TD_FIL "), QStringLiteral("   SET PAFECF = 'T' "),
                     QStringLiteral(" WHERE PAFECF = 'F' "), QStringLiteral("   AND FILATI = 'T' ")});
    // If the update throws, this line is not reached and nothing is committed.
    transacao.Commit();
}

TdmMenu::TDadosFilial TdmMenu::DadosFilial(const QString& Filial) {
    TDadosFilial d;
    {
        auto q = AbreConsulta(db_,
                              {QStringLiteral("SELECT PREVEN, UFLOJA "), QStringLiteral("  FROM TD_FIL "),
                               QStringLiteral(" WHERE CODFIL = :CODFIL ")},
                              {{QStringLiteral("CODFIL"), Filial}});
        d.UF = q->FieldByName(QStringLiteral("UFLOJA"))->AsString();
        d.PreVenda = q->FieldByName(QStringLiteral("PREVEN"))->AsString();
    }
    // COUNT(*) without grouping gives one row even when nothing matches, so the result can be read
    // without testing for emptiness.
    auto q = AbreConsulta(db_,
                          {QStringLiteral("SELECT COUNT(*) AS ECFCFG "),
                           QStringLiteral("  FROM TD_ECF DECF "), QStringLiteral(" WHERE DECF.ECFATI='T' "),
                           QStringLiteral("   AND DECF.VSWECF IS NOT NULL "),
                           QStringLiteral("   AND DECF.FILECF = :CODFIL ")},
                          {{QStringLiteral("CODFIL"), Filial}});
    d.ImpressorasFiscais = q->FieldByName(QStringLiteral("ECFCFG"))->AsInteger();
    return d;
}

int TdmMenu::TabelasPrecoAtivas() {
    // A null SIGNAT counts as 0 and therefore as active, while -1 is left out. One filled category
    // column is enough to exclude a table.
    auto q = AbreConsulta(
        db_, {QStringLiteral("SELECT COUNT(*) AS QTD "), QStringLiteral("  FROM TT_TPR "),
              QStringLiteral(" WHERE CATEG1 IS NULL "), QStringLiteral("   AND CATEG2 IS NULL "),
              QStringLiteral("   AND CATEG3 IS NULL "), QStringLiteral("   AND COALESCE(SIGNAT,0) >= 0 ")});
    return q->FieldByName(QStringLiteral("QTD"))->AsInteger();
}

QString TdmMenu::TabelaPrecoMaisRecente(const QString& Filial) {
    QStringList sql;
    // A table qualifies in one of three ways: FILDES names the branch, a TT_TPRXFIL row links it
    // to the branch, or FILDES is null and no TT_TPRXFIL row exists for it at all. So a table with
    // null FILDES that is linked only to branch 02 is not offered to branch 01.
    sql << QStringLiteral("SELECT TPR.CODPRE") << QStringLiteral("  FROM TT_TPR TPR")
        << QStringLiteral(" WHERE COALESCE(TPR.SIGNAT,0) >= 0")
        << QStringLiteral("   AND (TPR.FILDES = :CODFIL")
        << QStringLiteral("        OR EXISTS (SELECT 1 FROM TT_TPRXFIL TPRXFIL")
        << QStringLiteral(
               "                    WHERE TPRXFIL.FILPRE = TPR.CODFIL AND TPRXFIL.CODPRE = TPR.CODPRE")
        << QStringLiteral("                      AND TPRXFIL.CODFIL = :CODFIL)")
        << QStringLiteral("        OR (TPR.FILDES IS NULL")
        << QStringLiteral("            AND NOT EXISTS (SELECT 1 FROM TT_TPRXFIL TPRXFIL")
        << QStringLiteral("                             WHERE TPRXFIL.FILPRE = TPR.CODFIL AND TPRXFIL.CODPRE "
                          "= TPR.CODPRE)))");
    sql = MontaSQLPrimeiros(QStringLiteral("CODPRE"), sql, QStringLiteral("TPR.ATU_EM DESC NULLS LAST"), 1);
    // The one Filial value serves both places where :CODFIL stands in the statement.
    auto q = AbreConsulta(db_, sql, {{QStringLiteral("CODFIL"), Filial}});
    return q->Eof() ? QString() : q->FieldByName(QStringLiteral("CODPRE"))->AsString().trimmed();
}

QString TdmMenu::DiretorioConsultasUsuario(const QString& Usuario) {
    // the column comes from the program: an external code is a whole number
    bool numero = false;
    // Only the success flag matters here; the number is dropped. "123" searches CODEXT and "ANA1"
    // searches APEUSU, so a login made of digits alone is taken as an external code. Digits too
    // many for 64 bits fail the conversion and count as a login.
    Usuario.trimmed().toLongLong(&numero);
    auto q = AbreConsulta(db_,
                          {QStringLiteral("SELECT PATNDB FROM TT_USU WHERE UPPER(%1) = :USUARIO")
                               .arg(numero ? QStringLiteral("CODEXT") : QStringLiteral("APEUSU"))},
                          {{QStringLiteral("USUARIO"), Usuario.toUpper()}});
    return q->FieldByName(QStringLiteral("PATNDB"))->AsString().trimmed();
}
