/*
 * Checks the filters of the vehicle search, lists the matching vehicles and looks up one carrier.
 * Pesquisa does not call Valida and binds the ticked filters as they come, so Valida has to run
 * first. The two queries are independent: qr_Vei gets new SQL on each search, while qr_Transp
 * keeps its SQL from the constructor and changes only its parameters.
 */
#include "lookups/NVDLCVEI.h"

#include "lookups/NVULookup.h"

TdmLocalizaVeiculo* dmLocalizaVeiculo = nullptr;

TdmLocalizaVeiculo::TdmLocalizaVeiculo(TCustomConnection* Db) : db_(Db) {
    qr_Vei.Name = QStringLiteral("qr_Vei");
    qr_Vei.CachedUpdates = true; // nothing is ever written
    qr_Transp.Name = QStringLiteral("qr_Transp");
    // The role test sits in the inner join, so a partner without role 'T' yields no row;
    // AbreTransportadora relies on that for its false.
    qr_Transp.SQL.Assign(QStringList{
        QStringLiteral("SELECT CLI.NOMCLI, CLI.ULTNOM, REL.TIPPAR"),
        QStringLiteral("FROM TT_CLI CLI INNER JOIN TT_REL REL ON REL.FILPAR = CLI.FILCLI"),
        QStringLiteral("AND REL.CODPAR = CLI.CODCLI"), QStringLiteral("AND REL.TIPPAR = 'T'"),
        QStringLiteral("WHERE CLI.FILCLI = :FILCLI"), QStringLiteral("AND CLI.CODCLI = :CODCLI")});
}

TCustomConnection* TdmLocalizaVeiculo::Conexao() const {
    return ConexaoBDE(db_);
}

// Only ticked filters are examined and the first fault wins: with plate and brand both ticked and
// blank, only the plate is reported. When all pass, the result is one whose Vazia() is true.
TFalhaVeiculo TdmLocalizaVeiculo::Valida(const TFiltrosVeiculo& F) {
    if (F.Placa && F.TextoPlaca.trimmed().isEmpty())
        return {QStringLiteral("Informe a placa!"), QStringLiteral("ed_Placa")};
    // The carrier's key has two parts, and a blank in either one stops the search.
    if (F.Transportadora && (F.FilTransp.trimmed().isEmpty() || F.CodTransp.trimmed().isEmpty()))
        return {QStringLiteral("Informe a transportadora!"), QStringLiteral("cb_FilTransp")};
    if (F.Marca && F.TextoMarca.trimmed().isEmpty())
        return {QStringLiteral("Informe a marca!"), QStringLiteral("ed_Marca")};
    if (F.Modelo && F.TextoModelo.trimmed().isEmpty())
        return {QStringLiteral("Informe o modelo!"), QStringLiteral("ed_Modelo")};
    return {};
}

bool TdmLocalizaVeiculo::Pesquisa(const TFiltrosVeiculo& F) {
    TComandoSQL c;
    c.Add(QStringLiteral("SELECT CAST('F' AS CHAR(1)) AS VIRTUAL,"));
    c.Add(QStringLiteral("VEI.VEIATI,"));
    c.Add(QStringLiteral("CASE REL.TIPPAR WHEN 'T' THEN CLI.NOMCLI ELSE NULL END AS NOMTRA,"));
    c.Add(QStringLiteral("VEI.PLACAS,"));
    c.Add(QStringLiteral("VTP.DESVTP,"));
    c.Add(QStringLiteral("VCR.DESCOR,"));
    c.Add(QStringLiteral("VEI.MODVEI,"));
    c.Add(QStringLiteral("VEI.MARVEI,"));
    c.Add(QStringLiteral("VEI.ANOVEI,"));
    c.Add(QStringLiteral("VEI.SIGEST,"));
    c.Add(QStringLiteral("EST.NOMEST"));
    c.Add(QStringLiteral("FROM TT_VEI VEI INNER JOIN TT_CLI CLI ON CLI.FILCLI = VEI.FILCLI"));
    c.Add(QStringLiteral("AND CLI.CODCLI = VEI.CODCLI"));
    c.Add(QStringLiteral("INNER JOIN TD_VTP VTP ON VTP.CODTAB = VEI.CODTIP"));
    c.Add(QStringLiteral("INNER JOIN TD_VCR VCR ON VCR.CODTAB = VEI.CODCOR"));
    // A left join, so a vehicle whose state is not in the table is still listed, with a null
    // NOMEST. The type and colour joins are inner and do require a match.
    c.Add(QStringLiteral("LEFT JOIN TD_EST EST ON EST.ESTADO = VEI.SIGEST"));
    c.Add(QStringLiteral("INNER JOIN TT_REL REL ON REL.FILPAR = CLI.FILCLI"));
    c.Add(QStringLiteral("AND REL.CODPAR = CLI.CODCLI"));
    c.Add(QStringLiteral("AND REL.TIPPAR = 'T'"));
    c.Add(QStringLiteral(" WHERE VEI.VEIATI = 'T'"));
    // Each condition is added together with its parameter, so the markers in the SQL and the bound
    // names stay matched whatever boxes are ticked.
    if (F.Placa) {
        c.Add(QStringLiteral("AND VEI.PLACAS LIKE :PLACAS"));
        c.Parametro(QStringLiteral("PLACAS"), PadraoIniciaCom(F.TextoPlaca));
    }
    if (F.Transportadora) {
        c.Add(QStringLiteral("AND VEI.FILCLI = :FILCLI"));
        c.Add(QStringLiteral("AND VEI.CODCLI = :CODCLI"));
        c.Parametro(QStringLiteral("FILCLI"), F.FilTransp);
        c.Parametro(QStringLiteral("CODCLI"), F.CodTransp);
    }
    if (F.Modelo) {
        c.Add(QStringLiteral("AND VEI.MODVEI LIKE :MODVEI"));
        c.Parametro(QStringLiteral("MODVEI"), PadraoIniciaCom(F.TextoModelo));
    }
    if (F.Marca) {
        c.Add(QStringLiteral("AND VEI.MARVEI LIKE :MARVEI"));
        c.Parametro(QStringLiteral("MARVEI"), PadraoIniciaCom(F.TextoMarca));
    }
    // Any value but 0 sorts by carrier; the expression repeats the one behind NOMTRA.
    c.Add(F.Ordem == 0 ? QStringLiteral(" ORDER BY VEI.PLACAS")
                       : QStringLiteral(" ORDER BY CASE REL.TIPPAR WHEN 'T' THEN CLI.NOMCLI ELSE NULL END"));
    qr_Vei.Close();
    qr_Vei.SetConnection(Conexao());
    c.AplicaEm(qr_Vei);
    qr_Vei.Open();
    for (int i = 0; i < qr_Vei.FieldCount(); ++i)
        qr_Vei.Fields(i)->ReadOnly = true;
    qr_Vei.FieldByName(QStringLiteral("VIRTUAL"))->Visible = false;
    // The dataset stays open even with no vehicle found, unlike the paint search, which closes an
    // empty result.
    return !qr_Vei.IsEmpty();
}

// True leaves qr_Transp open on the carrier's row, ready for the name to be read.
bool TdmLocalizaVeiculo::AbreTransportadora(const QString& FilCli, const QString& CodCli) {
    qr_Transp.Close();
    qr_Transp.SetConnection(Conexao());
    qr_Transp.ParamByName(QStringLiteral("FILCLI"))->SetValue(FilCli);
    qr_Transp.ParamByName(QStringLiteral("CODCLI"))->SetValue(CodCli);
    qr_Transp.Open();
    return !qr_Transp.IsEmpty();
}
