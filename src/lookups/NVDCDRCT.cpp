/*
 * Reads and writes prescriptions in TT_RCT and settles which one a given number refers to.
 * LocalizaReceita either runs the chooser over the rows AbreEscolha puts into qrDin_rct or takes
 * the row UltimaReceita finds. For a new prescription, ProximoNumero supplies a number,
 * ValidaReceita lists the missing fields and Grava inserts the row. Grava does not validate, so a
 * caller has to run ValidaReceita first.
 */
#include "lookups/NVDCDRCT.h"

#include "foundation/NVUFuncoesBanco.h"
#include "lookups/NVULookup.h"
#include "platform/Connection.h"

TdmCadRct* dmCadRct = nullptr;

TdmCadRct::TdmCadRct(TCustomConnection* Db) : db_(Db) {
    qrDin_rct.Name = QStringLiteral("qrDin_rct");
}

TCustomConnection* TdmCadRct::Conexao() const {
    return ConexaoUniDAC(db_);
}

bool TdmCadRct::Existe(const QString& NumRct) {
    auto q =
        AbreConsulta(Conexao(), {QStringLiteral("SELECT 1 FROM TT_RCT WHERE TRIM(NUMRCT) = TRIM(:NUMRCT)")},
                     {{QStringLiteral("NUMRCT"), NumRct}});
    return !q->IsEmpty();
}

void TdmCadRct::AbreEscolha(const QString& NumRct) {
    qrDin_rct.Close();
    qrDin_rct.SetConnection(Conexao());
    qrDin_rct.SQL.Assign(QStringList{QStringLiteral("SELECT CODFIL, SEQUEN, NUMRCT, DATRCT, NOMPAC, RG_PAC"),
                                     QStringLiteral("FROM TT_RCT WHERE TRIM(NUMRCT) = TRIM(:NUMRCT)"),
                                     QStringLiteral("ORDER BY NOMPAC")});
    qrDin_rct.ParamByName(QStringLiteral("NUMRCT"))->SetValue(NumRct);
    qrDin_rct.Open();
}

// LPAD fills SEQUEN with blanks on the left up to ten characters, so that the text sort agrees
// with the numeric one: 9 ranks below 10, while unpadded text would put it above. Chave is written
// only when a row is found.
bool TdmCadRct::UltimaReceita(const QString& NumRct, TChaveReceita& Chave) {
    auto q = AbreConsulta(Conexao(),
                          {QStringLiteral("SELECT CODFIL, SEQUEN, NOMPAC FROM TT_RCT"),
                           QStringLiteral("WHERE TRIM(NUMRCT) = TRIM(:NUMRCT)"),
                           QStringLiteral("ORDER BY LPAD(TRIM(SEQUEN), 10) DESC")},
                          {{QStringLiteral("NUMRCT"), NumRct}});
    if (q->IsEmpty()) return false;
    Chave = {q->FieldByName(QStringLiteral("CODFIL"))->AsString(),
             q->FieldByName(QStringLiteral("SEQUEN"))->AsString(),
             q->FieldByName(QStringLiteral("NOMPAC"))->AsString()};
    return true;
}

QString TdmCadRct::ProximoNumero() {
    auto q = AbreConsulta(Conexao(), {MontaSQLProximaSequencia(QStringLiteral("sqNUMRCT"))});
    return QStringLiteral("RCE") + q->Fields(0)->AsString().trimmed();
}

// A field holding only blanks counts as missing, and the messages add up, so one call reports all
// the gaps.
QString TdmCadRct::ValidaReceita(const TReceita& R) {
    QString r;
    if (R.CodFil.trimmed().isEmpty()) r += QStringLiteral("Informe a Filial\r");
    if (R.NumRct.trimmed().isEmpty()) r += QStringLiteral("Informe o Número da Receita\r");
    if (!R.DatRct.isValid()) r += QStringLiteral("Informe a Data da Receita\r");
    if (R.NomPac.trimmed().isEmpty()) r += QStringLiteral("Informe o nome do Paciente\r");
    if (R.RgPac.trimmed().isEmpty()) r += QStringLiteral("Informe o RG do Paciente\r");
    return r;
}

TChaveReceita TdmCadRct::Grava(const TReceita& R) {
    TTransactionGuard guarda(Conexao());
    // SEQUEN is left to the table's trigger
    auto q =
        AbreConsulta(Conexao(),
                     {QStringLiteral("INSERT INTO TT_RCT (CODFIL, SEQUEN, NUMRCT, DATRCT, NOMPAC, RG_PAC)"),
                      QStringLiteral("VALUES (:CODFIL, NULL, :NUMRCT, :DATRCT, :NOMPAC, :RG_PAC)"),
                      QStringLiteral("RETURNING CODFIL, SEQUEN, NOMPAC")},
                     {{QStringLiteral("CODFIL"), R.CodFil},
                      {QStringLiteral("NUMRCT"), R.NumRct},
                      {QStringLiteral("DATRCT"), R.DatRct.startOfDay()},
                      {QStringLiteral("NOMPAC"), R.NomPac},
                      {QStringLiteral("RG_PAC"), R.RgPac}});
    // RETURNING hands back the row as stored, which is how the SEQUEN filled in by the trigger
    // gets here without a second query.
    TChaveReceita chave{q->FieldByName(QStringLiteral("CODFIL"))->AsString(),
                        q->FieldByName(QStringLiteral("SEQUEN"))->AsString(),
                        q->FieldByName(QStringLiteral("NOMPAC"))->AsString()};
    // The result set is released while the transaction is still open; the key has already been
    // copied out of it.
    q.reset();
    guarda.Commit();
    return chave;
}

bool TLocalizaReceita::LocalizaReceita(bool Tipo, bool NovaReceita, const QString& NumRct, QString& CodFil,
                                       QString& Sequen, QString& NomPac) {
    if (!NovaReceita && dm_.Existe(NumRct)) {
        dm_.AbreEscolha(NumRct);
        // Without a chooser installed the look-up ends as if the user had cancelled.
        const TEscolhaReceita como = MostraEscolha ? MostraEscolha() : TEscolhaReceita::Desfeita;
        TDataSet& q = dm_.qrDin_rct;
        switch (como) {
        case TEscolhaReceita::Escolhida:
            CodFil = q.FieldByName(QStringLiteral("CODFIL"))->AsString();
            Sequen = q.FieldByName(QStringLiteral("SEQUEN"))->AsString();
            NomPac = q.FieldByName(QStringLiteral("NOMPAC"))->AsString();
            break;
        case TEscolhaReceita::Nova:
            CodFil.clear();
            Sequen.clear();
            NomPac.clear();
            break;
        case TEscolhaReceita::Desfeita:
            // The marker is not empty, so the return below gives true; a caller must compare with
            // "xxx" before using the texts as a key.
            CodFil = Sequen = NomPac = QStringLiteral("xxx");
            break;
        }
        q.Close();
        return !CodFil.isEmpty() && !Sequen.isEmpty();
    }
    dm_.GeraNumeroReceita = Tipo;
    TChaveReceita chave;
    if (dm_.UltimaReceita(NumRct, chave)) {
        CodFil = chave.CodFil;
        Sequen = chave.Sequen;
        NomPac = chave.NomPac;
    }
    // When no row was found this tests what the caller passed in, so a key already held there
    // still gives true.
    return !CodFil.isEmpty() && !Sequen.isEmpty();
}
