/*
 * Lists the DAVs that have a situation in FLGECO, with their receipts and invoices, lets the user
 * change the shipping columns and writes them back to TT_ORC. Pesquisa runs the statement of
 * ComandoVenECo and opens the list together with the table of situations, which RestringeSituacoes
 * narrows to what the current row may change to. Edits stay cached; after each post the DAV's
 * other rows receive the same values. Grava checks all rows before it writes, so a refusal leaves
 * the database untouched.
 */
#include "fulfilment/NVDVENEC.h"

#include "foundation/NVDDB.h"
#include "foundation/NVUFNGER.h"
#include "foundation/NVUMensagens.h"
#include "platform/SysUtils.h"

TdmVenECo* dmVenECo = nullptr;

namespace {

// The DAV's own columns the user changes: copied to the DAV's other rows and written by the save.
const char* const kColunasDAV[] = {"ENVECO", "DATENV", "PRZENT", "CODRAS", "CODSVE", "FLGECO", "DESECO"};
// What the user may change in the list.
const char* const kEditaveis[] = {"VIRTUAL", "ENVECO", "DATENV", "PRZENT",
                                  "CODRAS",  "CODSVE", "FLGECO", "DESECO"};

QString Texto(const TDataSet& ds, const char* Campo) {
    return ds.FieldByName(QLatin1String(Campo))->AsString();
}

bool Cheio(const QString& s) {
    return !s.trimmed().isEmpty();
}

} // namespace

// The position in this list is the value of TFiltrosVenECo.Ordem, so moving an entry changes what
// a given number sorts by; the first one is also the fallback. The columns carry no table prefix
// because they name columns of the result, and DESECO exists only there.
const std::vector<TOrdemVenECo>& OrdensVenECo() {
    static const std::vector<TOrdemVenECo> v{
        {"Pedido Em", "PED_EM DESC"},
        {"Código do Rastreamento", "CODRAS"},
        {"Situação da DAV", "DESECO"},
        {"Enviado ao Cliente", "DATENV DESC"},
    };
    return v;
}

TRecusaFiltro ValidaFiltrosVenECo(const TFiltrosVenECo& f) {
    const auto recusa = [](const char* m, const char* c) {
        return TRecusaFiltro{QString::fromUtf8(m), QLatin1String(c)};
    };
    // Only the number is tested; the branch merely decides the focus, which goes to the number
    // when the branch is filled and to the branch when it is not.
    if (f.Codigo && !Cheio(f.NumPed))
        return recusa("Selecione o número da DAV para efetuar a pesquisa.",
                      Cheio(f.CodFil) ? "cd_NUMPED" : "cb_CODFIL");
    // A valid first date means the last one is missing; otherwise the first one is asked for, also
    // when both are missing.
    if (f.PedidoEm && (!f.PedidoDe.isValid() || !f.PedidoAte.isValid()))
        return f.PedidoDe.isValid()
                   ? recusa("Selecione a data Até Pedido Em para efetuar a pesquisa.", "dt_atePEdidoEm")
                   : recusa("Selecione a data De Pedido Em para efetuar a pesquisa.", "dt_dePedidoEm");
    if (f.Enviado && (!f.EnviadoDe.isValid() || !f.EnviadoAte.isValid()))
        return f.EnviadoDe.isValid()
                   ? recusa("Selecione a data Até Enviado ao Cliente para efetuar a pesquisa.",
                            "dt_ateEnviadoCliente")
                   : recusa("Selecione a data De Enviado ao Cliente para efetuar a pesquisa.",
                            "dt_deEnviadoCliente");
    if (f.Situacao && !Cheio(f.FlgEco))
        return recusa("Selecione a Situação da DAV para efetuar a pesquisa.", "cb_FLGECO");
    if (f.TipoRecebimento && !Cheio(f.TipRdv))
        return recusa("Selecione o Tipo de Recebimento para efetuar a pesquisa.", "cb_TIPRDV");
    if (!f.Codigo && !f.PedidoEm && !f.Enviado && !f.Situacao && !f.TipoRecebimento)
        return recusa("Selecione pelo menos uma condição!", "");
    return {};
}

// A DAV gives one row for each combination of receipt and invoice: two receipts and two invoices
// make four rows, all standing for one TT_ORC record. DISTINCT removes the repetition that the
// join through the items adds.
TComandoSQL ComandoVenECo(const TFiltrosVenECo& f) {
    TComandoSQL c;
    c.Add(QStringLiteral(
        "SELECT DISTINCT CAST('F' AS CHAR(1)) AS VIRTUAL, ORC.CODFIL, ORC.TIPPED, ORC.NUMPED,"));
    c.Add(QStringLiteral(
        "       CLI.NOMCLI, ORC.PED_EM, ORC.ENVECO, ORC.DATENV, ORC.PRZENT, ORC.CODRAS, ORC.CODSVE,"));
    c.Add(QStringLiteral(
        "       ORC.FLGECO, ORC.FLGEST, PLA.DESPGT, USU.APEUSU, ORC.QTDPAR, ORC.VLRPAR, ORC.VLRTOT,"));
    c.Add(QStringLiteral(
        "       ORC.VLRDES, ORC.DATENT, RDV.SEQUEN AS SEQRDV, RDV.TIPRDV, RDV.NUMDOC, RDV.DATVEN,"));
    c.Add(QStringLiteral(
        "       RDV.DATEMI, RDV.VLRDOC, RDV.QTDPAR AS QTDPAR_RDV, RDV.VLRJUR, RDV.DATPAG, RDV.NUMAUT,"));
    c.Add(QStringLiteral(
        "       RDV.ID_TRN, RDV.NUMCPV, RDV.NUMTRN, RDV.NUMCAR, RDV.CODNAC, RDV.LOGREF, RDV.BANEMI,"));
    c.Add(QStringLiteral(
        "       RDV.CIDTIT, RDV.ENDTIT, RDV.CEPTIT, RDV.ESTTIT, VEN.NUMECF, VEN.SERNOT AS CODSER,"));
    c.Add(QStringLiteral(
        "       VEN.NUMNOT, PED.DESDOM AS DESPED, ECO.DESDOM AS DESECO, EST.DESDOM AS DESEST,"));
    // A second copy of the codes as loaded. The user edits FLGECO while OLDECO stays locked, and
    // RestringeSituacoes relies on that to know where the row started.
    c.Add(QStringLiteral("       ORC.FLGECO AS OLDECO, ORC.FLGEST AS OLDEST"));
    c.Add(QStringLiteral("  FROM TT_ORC ORC"));
    // Keeps the DAVs without a receipt, with the RDV columns null.
    c.Add(QStringLiteral("  LEFT JOIN TT_RDV RDV ON RDV.CODFIL = ORC.CODFIL AND RDV.TIPPED = ORC.TIPPED"
                         " AND RDV.NUMPED = ORC.NUMPED"));
    c.Add(QStringLiteral(" INNER JOIN TT_IOR IOR ON IOR.CODFIL = ORC.CODFIL AND IOR.TIPPED = ORC.TIPPED"
                         " AND IOR.NUMPED = ORC.NUMPED"));
    c.Add(QStringLiteral(" INNER JOIN TT_CLI CLI ON CLI.FILCLI = ORC.FILCLI AND CLI.CODCLI = ORC.CODCLI"));
    c.Add(QStringLiteral(" INNER JOIN TT_PLA PLA ON PLA.FILPGT = ORC.FILPGT AND PLA.CODPGT = ORC.CODPGT"));
    // The three joins to TT_DOM turn codes into descriptions. They are inner joins, so a DAV whose
    // type, situation or state has no entry there is missing from the list.
    c.Add(QStringLiteral(" INNER JOIN TT_DOM PED ON PED.CODARQ = 'ORC' AND PED.NOMCPO = 'TIPPED'"
                         " AND PED.CODCHR = ORC.TIPPED"));
    c.Add(QStringLiteral(" INNER JOIN TT_DOM ECO ON ECO.CODARQ = 'ORC' AND ECO.NOMCPO = 'FLGECO'"
                         " AND ECO.CODCHR = ORC.FLGECO"));
    c.Add(QStringLiteral(" INNER JOIN TT_DOM EST ON EST.CODARQ = 'ORC' AND EST.NOMCPO = 'FLGEST'"
                         " AND EST.CODCHR = ORC.FLGEST"));
    // Outer joins from here on: a DAV not yet invoiced stays, with the invoice and user columns
    // null.
    c.Add(QStringLiteral("  LEFT JOIN TT_IVE IVE ON IVE.CODFIL = IOR.FILIVE AND IVE.SEQUEN = IOR.SEQIVE"
                         " AND IVE.NUMITE = IOR.NUMIVE"));
    c.Add(QStringLiteral("  LEFT JOIN TT_VEN VEN ON VEN.CODFIL = IVE.CODFIL AND VEN.SEQUEN = IVE.SEQUEN"));
    c.Add(QStringLiteral("  LEFT JOIN TT_USU USU ON USU.FILUSU = VEN.FILVEN AND USU.CODUSU = VEN.CODVEN"));
    c.Add(QStringLiteral(" WHERE ORC.FLGECO IS NOT NULL"));
    if (f.Codigo) {
        // TIPPED is not part of the condition, so DAVs of different types with the same branch and
        // number all appear. The number is bound exactly as received, unlike the branch, which is
        // trimmed.
        c.Add(QStringLiteral("   AND ORC.CODFIL = :CODFIL AND ORC.NUMPED = :NUMPED"));
        c.Parametro(QStringLiteral("CODFIL"), f.CodFil.trimmed());
        c.Parametro(QStringLiteral("NUMPED"), f.NumPed);
    }
    // whole days: from the first one's start to the last one's end
    if (f.PedidoEm) {
        c.Add(QStringLiteral("   AND ORC.PED_EM >= :PEDINI AND ORC.PED_EM < :PEDFIM"));
        c.Parametro(QStringLiteral("PEDINI"), QDateTime(f.PedidoDe, QTime(0, 0)));
        c.Parametro(QStringLiteral("PEDFIM"), QDateTime(f.PedidoAte.addDays(1), QTime(0, 0)));
    }
    if (f.Enviado) {
        // For 1 to 31 March this keeps dates from 1 March 00:00 to before 1 April 00:00. A DAV
        // with DATENV null drops out once this filter is ticked.
        c.Add(QStringLiteral("   AND ORC.DATENV >= :ENVINI AND ORC.DATENV < :ENVFIM"));
        c.Parametro(QStringLiteral("ENVINI"), QDateTime(f.EnviadoDe, QTime(0, 0)));
        c.Parametro(QStringLiteral("ENVFIM"), QDateTime(f.EnviadoAte.addDays(1), QTime(0, 0)));
    }
    if (f.Situacao) {
        c.Add(QStringLiteral("   AND ORC.FLGECO = :FLGECO"));
        c.Parametro(QStringLiteral("FLGECO"), f.FlgEco);
    }
    if (f.TipoRecebimento) {
        // The condition is on the outer-joined receipt, so DAVs without one disappear while this
        // filter is ticked, and of the others only the matching receipts are listed.
        c.Add(QStringLiteral("   AND RDV.TIPRDV = :TIPRDV"));
        c.Parametro(QStringLiteral("TIPRDV"), f.TipRdv);
    }
    // An index outside the list, such as -1 or 4 with its four entries, falls back to 0, the
    // newest DAVs first.
    const int ordem = f.Ordem >= 0 && f.Ordem < int(OrdensVenECo().size()) ? f.Ordem : 0;
    // the program's own columns, then the key, so that the rows keep one order
    c.Add(QStringLiteral(" ORDER BY ") + QLatin1String(OrdensVenECo()[ordem].Colunas) +
          QStringLiteral(", CODFIL, TIPPED, NUMPED, SEQRDV, NUMNOT"));
    return c;
}

// The steps form two separate groups: T to P to R, one step at a time in either direction, and F
// to E and back. T cannot become R directly; it has to be loaded as P first. The current code is
// part of its own answer, so the row's value remains selectable, and a code outside the groups
// allows only itself.
QStringList SituacoesECOPermitidas(const QString& Atual) {
    const QString a = Atual.trimmed().toUpper();
    if (a == QLatin1String("T")) return {QStringLiteral("P"), QStringLiteral("T")};
    if (a == QLatin1String("P")) return {QStringLiteral("T"), QStringLiteral("R"), QStringLiteral("P")};
    if (a == QLatin1String("F")) return {QStringLiteral("E"), QStringLiteral("F")};
    if (a == QLatin1String("E")) return {QStringLiteral("F"), QStringLiteral("E")};
    if (a == QLatin1String("R")) return {QStringLiteral("P"), QStringLiteral("R")};
    return {a};
}

TdmVenECo::TdmVenECo(TCustomConnection* Db) : db_(Db) {
    qr_VenECo.Name = QStringLiteral("qr_VenECo");
    qr_DomFLGECO.Name = QStringLiteral("qr_DomFLGECO");
    // Keeps the posted rows in memory, so that Grava can check the whole list before the first
    // UPDATE is sent.
    qr_VenECo.CachedUpdates = true;
    qr_VenECo.SetUpdateObject(&up_VenECo);
    // only the DAV's shipping columns, keyed by the whole DAV key; SIGNAT stays as it is
    up_VenECo.ModifySQL.Assign(QStringList{
        QStringLiteral(
            "UPDATE TT_ORC SET DATENV = :DATENV, PRZENT = :PRZENT, CODRAS = :CODRAS, FLGECO = :FLGECO,"),
        QStringLiteral("       CODSVE = :CODSVE, ENVECO = :ENVECO"),
        QStringLiteral(" WHERE CODFIL = :CODFIL AND NUMPED = :NUMPED AND TIPPED = :TIPPED")});
    up_VenECo.InsertSQL.SetText(QStringLiteral("--"));
    up_VenECo.DeleteSQL.SetText(QStringLiteral("--"));
    qr_DomFLGECO.SQL.Assign(QStringList{
        QStringLiteral("SELECT CODCHR, DESDOM FROM TT_DOM WHERE CODARQ = 'ORC' AND NOMCPO = 'FLGECO'"),
        QStringLiteral(" ORDER BY DESDOM")});
    qr_VenECo.AfterPost = [this](TDataSet*) { IgualaLinhasDoDAV(); };
}

TdmVenECo::~TdmVenECo() {
    // Without this a post during destruction could call back into an object that is already being
    // taken apart.
    qr_VenECo.AfterPost = nullptr;
    if (dmVenECo == this) dmVenECo = nullptr;
}

// The connection given at creation wins over the shared one. With neither it raises, and in
// Pesquisa the previous list is already closed by then.
TCustomConnection* TdmVenECo::Conexao() const {
    if (db_) return db_;
    if (dmGeral) return &dmGeral->Db;
    throw Exception(QStringLiteral("Sem conexão com o banco de dados."));
}

bool TdmVenECo::Pesquisa(const TFiltrosVenECo& Filtros) {
    Fecha();
    qr_VenECo.SetConnection(Conexao());
    qr_DomFLGECO.SetConnection(Conexao());
    ComandoVenECo(Filtros).AplicaEm(qr_VenECo);
    qr_VenECo.Open();
    if (qr_VenECo.IsEmpty()) {
        qr_VenECo.Close();
        return false;
    }
    // Locks every column first, so that a column added to the statement stays read-only unless it
    // is also named in kEditaveis.
    for (int i = 0; i < qr_VenECo.FieldCount(); ++i)
        qr_VenECo.Fields(i)->ReadOnly = true;
    for (const char* c : kEditaveis)
        qr_VenECo.FieldByName(QLatin1String(c))->ReadOnly = false;
    for (const char* c : {"VLRPAR", "VLRTOT", "VLRDES", "VLRDOC", "VLRJUR"})
        FormataCampoNumerico(qr_VenECo.FieldByName(QLatin1String(c)), 15, 2, true);
    for (const char* c : {"PED_EM", "DATEMI", "DATPAG"})
        qr_VenECo.FieldByName(QLatin1String(c))->DisplayFormat = QStringLiteral("dd/MM/yyyy hh:mm");
    for (const char* c : {"DATENV", "DATENT", "DATVEN"})
        qr_VenECo.FieldByName(QLatin1String(c))->DisplayFormat = QStringLiteral("dd/MM/yyyy");
    // The order matters: RestringeSituacoes does nothing while the situations are closed, and it
    // reads the current row, so the open and the move to the first row come before it.
    qr_DomFLGECO.Open();
    qr_VenECo.First();
    RestringeSituacoes();
    return true;
}

void TdmVenECo::Fecha() {
    qr_VenECo.Close();
    // Drops the limits of the last row, so that the next search opens the situations unfiltered.
    qr_DomFLGECO.SetFiltered(false);
    qr_DomFLGECO.Close();
}

// The filter fits only the current row, so it has to be built again whenever the list moves to
// another one; within this class only Pesquisa does so. It starts from OLDECO, not from the edited
// FLGECO: a row loaded as "T" and changed to "P" is still not offered "R".
void TdmVenECo::RestringeSituacoes() {
    if (!qr_DomFLGECO.Active()) return;
    QStringList condicoes;
    if (qr_VenECo.Active() && !qr_VenECo.IsEmpty())
        for (const QString& c : SituacoesECOPermitidas(Texto(qr_VenECo, "OLDECO")))
            condicoes << QStringLiteral("CODCHR = ") + QuotedStr(c);
    qr_DomFLGECO.SetFilter(condicoes.isEmpty() ? QStringLiteral("CODCHR = ''")
                                               : condicoes.join(QStringLiteral(" OR ")));
    qr_DomFLGECO.SetFiltered(true);
}

// Writes the code and its description together, so that the two columns of the row agree. The row
// is left in edit: the other rows of the DAV follow only when it is posted.
void TdmVenECo::EscolheSituacao(const QString& Codigo) {
    if (!qr_VenECo.Active() || qr_VenECo.IsEmpty()) return;
    const QString texto =
        qr_DomFLGECO.Lookup(QStringLiteral("CODCHR"), {Codigo}, QStringLiteral("DESDOM")).toString();
    TField* codigo = qr_VenECo.FieldByName(QStringLiteral("FLGECO"));
    TField* descricao = qr_VenECo.FieldByName(QStringLiteral("DESECO"));
    // called again by the change of the code itself: only what differs is written
    if (codigo->AsString() == Codigo && descricao->AsString() == texto) return;
    // A row already being edited is not put into edit again, which keeps what the user has typed
    // in it.
    if (qr_VenECo.State() == TDataSetState::dsBrowse) qr_VenECo.Edit();
    if (codigo->AsString() != Codigo) codigo->SetAsString(Codigo);
    if (descricao->AsString() != texto) descricao->SetAsString(texto);
}

void TdmVenECo::Marca(TMarcacao Modo) {
    MarcaLinhas(qr_VenECo, QStringLiteral("VIRTUAL"), Modo);
}

// Campo must be a column of the list. The tick column handed over is the VIRTUAL that Marca sets.
bool TdmVenECo::Replica(const QString& Campo, bool Todos) {
    if (!qr_VenECo.Active()) return false;
    return ReplicaValor(qr_VenECo, qr_VenECo.FieldByName(Campo), Todos, QStringLiteral("VIRTUAL"));
}

// Needed because the rows of a DAV with several receipts or invoices all update the same record.
// The flag stops the hook from entering itself when sibling rows are written, and it is cleared on
// an error so that later posts still work.
void TdmVenECo::IgualaLinhasDoDAV() {
    if (igualando_) return;
    igualando_ = true;
    try {
        QStringList campos;
        for (const char* c : kColunasDAV)
            campos << QLatin1String(c);
        // TIPPED belongs to the key: a DAV of another type with the same branch and number keeps
        // its own values.
        IgualaLinhasDaChave(qr_VenECo,
                            {QStringLiteral("CODFIL"), QStringLiteral("TIPPED"), QStringLiteral("NUMPED")},
                            campos);
    } catch (...) {
        igualando_ = false;
        throw;
    }
    igualando_ = false;
}

bool TdmVenECo::Alterado() const {
    return qr_VenECo.Active() && (qr_VenECo.State() != TDataSetState::dsBrowse || qr_VenECo.UpdatesPending());
}

// Works in two stages, checking every row of the list, changed or not, and then writing. The
// checks run even with nothing pending, so a list without changes can still be refused.
TGravacaoVenECo TdmVenECo::Grava() {
    TDataSet& l = qr_VenECo;
    if (!l.Active()) return TGravacaoVenECo::SemAlteracoes;
    // Posts an edit in progress first, so that its values reach the DAV's other rows and are
    // checked too.
    l.CheckBrowseMode();
    bool aceito = false;
    // Keeps the screen from following the loop. Every way out must call EnableControls once, which
    // is why it stands before each return and in the catch.
    l.DisableControls();
    try {
        for (l.First(); !l.Eof(); l.Next()) {
            const QString codras = Texto(l, "CODRAS").trimmed();
            QString recusa;
            if (Texto(l, "FLGECO").trimmed() == QLatin1String("E") && codras.isEmpty())
                recusa = QStringLiteral(
                    "Para selecionar o estado Produto Enviado digite um Código de Rastreamento.");
            else if (Texto(l, "CODSVE").trimmed().size() > 5)
                recusa = QStringLiteral("O Código do Serviço dos Correios deve ter no máximo 5 dígitos.");
            if (!recusa.isEmpty()) {
                // The controls come back before the message, and the list stays on the refused row
                // so that the user sees which one it is.
                l.EnableControls();
                Mensagem(recusa, QStringLiteral("Aviso"), 2);
                return TGravacaoVenECo::Recusado;
            }
            // Asked at most once per save: after a yes, aceito lets the remaining rows with a
            // missing date or number of days pass. Any answer other than 1 ends the save on the
            // row in question.
            if (!aceito && !codras.isEmpty() &&
                (l.FieldByName(QStringLiteral("DATENV"))->IsNull() ||
                 l.FieldByName(QStringLiteral("PRZENT"))->IsNull())) {
                if (Mensagem(QStringLiteral("Você informou um código de rastreamento sem informar os campos "
                                            "Enviado ao Cliente e Nº de dias para Entrega. Deseja salvar?"),
                             QStringLiteral("Confirmação"), 5) != 1) {
                    l.EnableControls();
                    return TGravacaoVenECo::Recusado;
                }
                aceito = true;
            }
        }
        l.First();
    } catch (...) {
        l.EnableControls();
        throw;
    }
    l.EnableControls();
    if (!l.UpdatesPending()) return TGravacaoVenECo::SemAlteracoes;
    // Reached only when all rows have passed; a database error goes on to the caller.
    ApplyUpdates(Conexao(), {&l});
    return TGravacaoVenECo::Gravado;
}

// Joins branch, type and number of the current row in that order, without separators; empty when
// the list is closed or has no rows.
QString TdmVenECo::ChaveDAV() const {
    if (!qr_VenECo.Active() || qr_VenECo.IsEmpty()) return QString();
    return Texto(qr_VenECo, "CODFIL") + Texto(qr_VenECo, "TIPPED") + Texto(qr_VenECo, "NUMPED");
}
