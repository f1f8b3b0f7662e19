/*
 * Runs a caller's sales statement and shows, for the sale under the cursor, its lines and
 * instalments. The two detail statements are fixed at construction and linked to the sales through
 * ds_Venda, while the sales statement arrives with each search. AbrePesquisa closes everything and
 * opens only the sales; AbreDetalhes must follow it to open the details. The connection is chosen
 * again each time a query is prepared.
 */
#include "lookups/NVDLCHIVENSIM.h"

#include "foundation/NVDDB.h"
#include "foundation/NVUFNGERDicionario.h"
#include "foundation/NVUFuncoesBanco.h"
#include "platform/SysUtils.h"

TdmHistVenSim* dmHistVenSim = nullptr;

TdmHistVenSim::TdmHistVenSim(TCustomConnection* Db) : db_(Db) {
    qr_Venda.Name = QStringLiteral("qr_Venda");
    qr_Item.Name = QStringLiteral("qr_Item");
    // a line of quantity 0 has no unit value
    qr_Item.SQL.Assign(QStringList{
        QStringLiteral(
            "SELECT IVE.NUMITE, IVE.FILMAT, IVE.CODMAT, IVE.CODEAN, IPR.REFPRO, IPR.DESMAT, IPR.ESPMAT,"),
        QStringLiteral("       IPR.ITEDIV, IPR.ITESUB, IVE.QTDMOV,"),
        QStringLiteral("       QTDENTREGUE(IVE.CODFIL,IVE.SEQUEN,IVE.NUMITE) AS QTDENT,"),
        QStringLiteral("       QTDDEVOLVIDA(IVE.CODFIL,IVE.SEQUEN,IVE.NUMITE) AS QTDDEVOLVIDA,"),
        QStringLiteral("       ROUND(IVE.VLRMOV/NULLIF(IVE.QTDMOV,0),4) AS VLRUNI,"),
        QStringLiteral("       IVE.VLRMOV, IVE.QTDFUT, IVE.QTDPEN, IVE.ESTPEN, IVE.EMBQTD"),
        QStringLiteral("  FROM TT_IVE IVE"),
        QStringLiteral(
            "       LEFT OUTER JOIN TV_IPR IPR ON IPR.FILMAT = IVE.FILMAT AND IPR.CODMAT = IVE.CODMAT"),
        QStringLiteral(
            "                                 AND IPR.CODCOR = IVE.CODCOR AND IPR.CODTAM = IVE.CODTAM"),
        QStringLiteral(" WHERE IVE.CODFIL = :CODFIL"), QStringLiteral("   AND IVE.SEQUEN = :SEQUEN"),
        QStringLiteral("   AND COALESCE(IVE.SITKIT,' ') <> '3'"), QStringLiteral(" ORDER BY IVE.NUMITE")});
    // The link supplies :CODFIL and :SEQUEN from the current sale, so a statement given to
    // AbrePesquisa must return columns with these two names.
    qr_Item.SetMasterSource(&ds_Venda);
    qr_Parcela.Name = QStringLiteral("qr_Parcela");
    // PARCELA is the label shown: instalment 3 with SUBPAR ' 0' reads "3", and with SUBPAR ' 2' it
    // reads "3-2". NUMSUBPAR gives the same part as a number.
    qr_Parcela.SQL.Assign(QStringList{
        QStringLiteral("SELECT REC.NUMPAR,"),
        QStringLiteral("       CAST(CAST(REC.NUMPAR AS VARCHAR(3)) || CASE WHEN REC.SUBPAR = ' 0' THEN ' '"),
        QStringLiteral("            ELSE '-' || LTRIM(REC.SUBPAR) END AS VARCHAR(10)) AS PARCELA,"),
        QStringLiteral(
            "       REC.SUBPAR, TO_NUMBER(REC.SUBPAR) AS NUMSUBPAR, REC.DATVEN, REC.PAGAME, REC.VLRPAR,"),
        QStringLiteral("       REC.VLRPGT, CAST(SUBSTR(DOM.DESDOM,1,30) AS VARCHAR(30)) AS SITUACAO,"),
        QStringLiteral("       COB.DESCOB AS PORTADOR"), QStringLiteral("  FROM TT_REC REC"),
        QStringLiteral("       LEFT OUTER JOIN TT_DOM DOM ON DOM.CODARQ = 'REC' AND DOM.NOMCPO = 'FLGEST'"),
        QStringLiteral("                                 AND DOM.CODCHR = REC.FLGEST"),
        QStringLiteral(
            "       LEFT OUTER JOIN TD_COB COB ON COB.TIPCOB = REC.TIPCOB AND COB.CODTAB = REC.PORTAD"),
        QStringLiteral(" WHERE REC.CODFIL = :CODFIL"), QStringLiteral("   AND REC.SEQUEN = :SEQUEN"),
        QStringLiteral(" ORDER BY REC.NUMPAR, REC.SUBPAR, REC.DATVEN")});
    qr_Parcela.SetMasterSource(&ds_Venda);
    // The first instance becomes the shared one; a later instance with its own connection leaves
    // the pointer alone, and the destructor clears it only for the registered instance.
    if (!dmHistVenSim) dmHistVenSim = this;
}

TdmHistVenSim::~TdmHistVenSim() {
    if (dmHistVenSim == this) dmHistVenSim = nullptr;
}

TCustomConnection* TdmHistVenSim::Conexao() const {
    if (db_) return db_;
    if (dmGeral) return &dmGeral->Db;
    throw Exception(QStringLiteral("Sem conexão com o banco de dados."));
}

void TdmHistVenSim::Prepara(TCustomQuery& q) {
    q.SetConnection(Conexao());
}

// The details are closed first, so they cannot follow the new sales before AbreDetalhes opens
// them.
void TdmHistVenSim::AbrePesquisa(const TComandoSQL& Comando) {
    Fecha();
    Prepara(qr_Venda);
    Comando.AplicaEm(qr_Venda);
    qr_Venda.Open();
}

void TdmHistVenSim::AbreDetalhes() {
    if (!qr_Venda.Active() || qr_Venda.IsEmpty()) {
        qr_Item.Close();
        qr_Parcela.Close();
        return;
    }
    // Formatting is applied on every call, because a new search brings a new set of sale fields.
    FormataCamposLayoutUni(&qr_Venda, QStringLiteral("VEN"), QStringLiteral("NOMCPO"));
    const std::pair<TUniQuery*, const char*> detalhes[] = {{&qr_Item, "IVE"}, {&qr_Parcela, "REC"}};
    for (const auto& [q, tabela] : detalhes) {
        // An open detail already follows the cursor through its master link, so it is not opened
        // again.
        if (!q->Active()) {
            Prepara(*q);
            q->Open();
        }
        FormataCamposLayoutUni(q, QLatin1String(tabela), QStringLiteral("NOMCPO"));
    }
}

void TdmHistVenSim::Fecha() {
    qr_Item.Close();
    qr_Parcela.Close();
    qr_Venda.Close();
}

// Names of tables and columns cannot be bound as parameters, so they are joined into the text.
// There is no ORDER BY: if several rows match, whichever comes first supplies the key.
QString TdmHistVenSim::ObtemChave(const QString& Tabela, const QString& Valor, const QString& CampoBusca,
                                  const QString& CampoChave) {
    chave_.Close();
    Prepara(chave_);
    chave_.SQL.Assign(QStringList{QStringLiteral("SELECT ") + AjustaCaixaIdentificador(CampoChave) +
                                  QStringLiteral(" FROM ") + AjustaCaixaIdentificador(Tabela) +
                                  QStringLiteral(" WHERE ") + AjustaCaixaIdentificador(CampoBusca) +
                                  QStringLiteral(" = :VALOR")});
    chave_.ParamByName(QStringLiteral("VALOR"))->SetAsString(Valor);
    chave_.Open();
    // The value is copied out before the query closes, since the field belongs to the open row.
    const QString chave = chave_.IsEmpty() ? QString() : chave_.Fields(0)->AsString();
    chave_.Close();
    return chave;
}
