/*
 * Holds the queries on one partner: its record, open TT_DEV entries, events with their details,
 * chart, summaries, debt, contacts and e-mail attachments, and can queue a sent e-mail again. The
 * constructor gives fixed SQL to the queries whose text does not change; the others get their text
 * from a command or builder when they are prepared or opened. The opening methods share one
 * pattern: close, set the connection again, fill the parameters, open, and leave the rows in the
 * member query for the caller. Two work differently: the debtor test closes its query before
 * returning, and the attachment list is copied out. Re-sending is the one operation that writes,
 * and it does so in a single transaction.
 */
#include "credit/NVDHIPAR.h"

#include "foundation/NVUFNGERDicionario.h"
#include "platform/Connection.h"
#include "platform/Paths.h"
#include "platform/SysUtils.h"
#include "shell/nvdreeml.h"

#include <algorithm>

TdmHistParc* dmHistParc = nullptr;

// Db may be null, in which case Conexao falls back to the session's first database. The loop at
// the end also covers queries that have no SQL yet, such as DimEventos and qr_Divida.
TdmHistParc::TdmHistParc(TCustomConnection* Db) : db_(Db) {
    Parceiro.SQL.Add(QStringLiteral("SELECT NOMCLI,ULTNOM,NUMDOC,FILCLI,CODCLI"));
    Parceiro.SQL.Add(QStringLiteral("  FROM TV_PAR"));
    Parceiro.SQL.Add(QStringLiteral(" WHERE FILCLI = :FILPAR"));
    Parceiro.SQL.Add(QStringLiteral("   AND CODCLI = :CODPAR"));
    qr_Dev.SQL.Add(QStringLiteral(" SELECT COUNT(*) AS CONTAR  "));
    qr_Dev.SQL.Add(QStringLiteral("  FROM TT_DEV               "));
    qr_Dev.SQL.Add(QStringLiteral("  WHERE  REGEXC IS NULL "));
    qr_Dev.SQL.Add(QStringLiteral("    AND FILCLI = :FILCLI"));
    qr_Dev.SQL.Add(QStringLiteral("    AND CODCLI = :CODCLI"));
    Produto.SQL.Add(QStringLiteral("SELECT IPR.*"));
    Produto.SQL.Add(QStringLiteral("  FROM TV_IPR IPR"));
    Produto.SQL.Add(QStringLiteral(" WHERE IPR.REFPRO = :REFPRO"));
    Configuracao.SQL.Add(QStringLiteral("SELECT RBPATH FROM TT_CFG"));
    RFP.SQL.Assign(SQLResumoFinanceiro());
    qr_IndCli.SQL.Assign(SQLIndicadoresCliente());
    qrContatos.SQL.Assign(SQLContatos());
    // The LEFT JOIN ON TRUE puts the configured folder beside each attachment and still returns
    // the attachments when TT_CFG has no row; PASTA is then an empty string through the COALESCE.
    qr_Anx.SQL.Assign(QStringList{QStringLiteral("SELECT ANX.SEQUEN, ANX.NOMANX, ANX.ANEXO AS ANXREL,"),
                                  QStringLiteral("       COALESCE(CFG.PATH_ARQUIVOS, '') AS PASTA"),
                                  QStringLiteral("  FROM TT_ANX ANX LEFT JOIN TT_CFG CFG ON TRUE"),
                                  QStringLiteral(" WHERE ANX.CODFIL = :CODFIL AND ANX.SEQMAI = :SEQMAI"),
                                  QStringLiteral(" ORDER BY ANX.SEQUEN")});
    for (TQuery* q : DataSets2()) {
        q->DatabaseName = QStringLiteral("Geral");
        q->SetConnection(Conexao());
    }
}

// Worked out at each call instead of being stored, which is why the opening methods set the
// connection again before using a query.
TCustomConnection* TdmHistParc::Conexao() const {
    return db_ ? db_ : Session().FirstDatabase();
}

// The pointers refer to members of this module, so they are valid only while it lives. A query
// left out of this list gets no connection from the constructor and is missing from DataSets too.
std::vector<TQuery*> TdmHistParc::DataSets2() {
    return {&Parceiro,         &qr_Dev,     &Produto, &DimEventos,  &Itens,     &Parcelas,
            &Detalhes,         &DimGrafico, &RFP,     &qr_IndCli,   &qr_Divida, &DimHistorico,
            &DimHistoricoItem, &qrContatos, &qr_Anx,  &Configuracao};
}

std::vector<TDataSet*> TdmHistParc::DataSets() {
    std::vector<TDataSet*> r;
    for (TQuery* q : DataSets2())
        r.push_back(q);
    return r;
}

// True when the partner exists; its row then stays open in Parceiro. The key is used exactly as
// given, without the trimming and padding that AbreResumo applies.
bool TdmHistParc::AbreParceiro(const QString& Filial, const QString& Codigo) {
    Parceiro.Close();
    Parceiro.SetConnection(Conexao());
    Parceiro.ParamByName(QStringLiteral("FILPAR"))->SetAsString(Filial);
    Parceiro.ParamByName(QStringLiteral("CODPAR"))->SetAsString(Codigo);
    Parceiro.Open();
    return !Parceiro.IsEmpty();
}

// COUNT(*) yields one row even when nothing matches, so CONTAR can be read without testing for an
// empty result: 0 entries with REGEXC null give false, 3 give true.
bool TdmHistParc::Devedor(const QString& Filial, const QString& Codigo) {
    qr_Dev.Close();
    qr_Dev.SetConnection(Conexao());
    qr_Dev.ParamByName(QStringLiteral("FILCLI"))->SetAsString(Filial);
    qr_Dev.ParamByName(QStringLiteral("CODCLI"))->SetAsString(Codigo);
    qr_Dev.Open();
    const bool devedor = qr_Dev.FieldByName(QStringLiteral("CONTAR"))->AsInteger() > 0;
    qr_Dev.Close();
    return devedor;
}

bool TdmHistParc::AbreProduto(const QString& Referencia) {
    Produto.Close();
    Produto.SetConnection(Conexao());
    Produto.ParamByName(QStringLiteral("REFPRO"))->SetAsString(Referencia);
    Produto.Open();
    return !Produto.IsEmpty();
}

void TdmHistParc::AbreEventos(const TComandoSQL& Comando) {
    DimEventos.Close();
    DimEventos.SetConnection(Conexao());
    Comando.AplicaEm(DimEventos);
    DimEventos.Open();
}

// Itens and Parcelas close together with the events, so no lines of an earlier event stay behind;
// Detalhes is left as it is.
void TdmHistParc::FechaEventos() {
    DimEventos.Close();
    Itens.Close();
    Parcelas.Close();
}

// The widths are worked out last because they start from the DisplayLabel and DisplayWidth the
// fields hold after the layout has been applied.
void TdmHistParc::AbreDetalhe(TQuery& Query, const QString& Tabela, const QString& Condicao) {
    Query.SetConnection(Conexao());
    AbreDetalheEvento(QStringLiteral("TT"), &Query, Tabela, Condicao);
    FormataCamposLayout(&Query, Tabela, QStringLiteral("NOMUSU"));
    // each column at least as wide as its title and its dates
    for (int i = 0; i < Query.FieldCount(); ++i) {
        TField* f = Query.Fields(i);
        // One character more than the title, which is the field name when there is no label:
        // NOMUSU needs 7.
        const int titulo = int((f->DisplayLabel.isEmpty() ? f->FieldName : f->DisplayLabel).size()) + 1;
        // a date and time reads whole ("dd/mm/yyyy hh:nn:ss")
        const int minimo = f->DataType == TFieldType::ftDateTime ? 20
                           : f->DataType == TFieldType::ftDate   ? 11
                                                                 : 0;
        // A width already set wins over the field size, which is otherwise held between 8 and 30.
        // A text of size 60 without a width gets 30; one of size 2 gets 8, then 13 if its title
        // has 12 characters. A date and time set to 10 is raised to 20.
        const int largura =
            std::max(minimo, f->DisplayWidth > 0 ? f->DisplayWidth : std::clamp(f->Size, 8, 30));
        f->DisplayWidth = std::max(largura, titulo);
    }
}

// ---- the financial pages ----

void TdmHistParc::AbreGrafico(const TFiltroFinanceiro& F) {
    DimGrafico.Close();
    DimGrafico.SetConnection(Conexao());
    MontaSQLGrafico(F).AplicaEm(DimGrafico);
    DimGrafico.Open();
}

void TdmHistParc::AbreResumo(const QString& FilCli, const QString& CodCli, bool ComValores) {
    // no partner has an empty key: without the values nothing is read
    const QString filial = ComValores ? FilCli.trimmed() : QString();
    // The code is padded on the left to six characters, so "123" is searched as three spaces and
    // "123"; a longer code is not cut.
    const QString codigo = ComValores ? CodCli.trimmed().rightJustified(6, QLatin1Char(' ')) : QString();
    for (TQuery* q : {&RFP, &qr_IndCli}) {
        q->Close();
        q->SetConnection(Conexao());
        q->ParamByName(QStringLiteral("FILCLI"))->SetAsString(filial);
        q->ParamByName(QStringLiteral("CODCLI"))->SetAsString(codigo);
        q->Open();
    }
}

// Only prepares the query: qr_Divida stays closed with its text and parameters in place, and the
// caller has to open it.
void TdmHistParc::PreparaDivida(const QString& NumDoc, const QString& FilCli, const QString& CodCli) {
    qr_Divida.Close();
    qr_Divida.SetConnection(Conexao());
    MontaSQLDivida(NumDoc, FilCli, CodCli).AplicaEm(qr_Divida);
}

void TdmHistParc::AbreImpressao(TQuery& Query, const TComandoSQL& Comando) {
    Query.Close();
    Query.SetConnection(Conexao());
    Comando.AplicaEm(Query);
    Query.Open();
}

void TdmHistParc::AbreContatos(const QString& FilCli, const QString& CodCli) {
    qrContatos.Close();
    qrContatos.SetConnection(Conexao());
    qrContatos.ParamByName(QStringLiteral("FILCLI"))->SetAsString(FilCli);
    qrContatos.ParamByName(QStringLiteral("CODCLI"))->SetAsString(CodCli);
    qrContatos.Open();
}

// ---- e-mail attachments and re-sending ----

std::vector<TdmHistParc::TAnexo> TdmHistParc::AnexosEmail(const QString& CodFil, const QString& SeqMai) {
    // The rows are copied into the list and the query is closed again, so the result does not
    // depend on qr_Anx staying open.
    qr_Anx.Close();
    qr_Anx.SetConnection(Conexao());
    qr_Anx.ParamByName(QStringLiteral("CODFIL"))->SetAsString(CodFil);
    qr_Anx.ParamByName(QStringLiteral("SEQMAI"))->SetAsString(SeqMai);
    qr_Anx.Open();
    std::vector<TAnexo> r;
    for (qr_Anx.First(); !qr_Anx.Eof(); qr_Anx.Next()) {
        TAnexo a;
        a.Nome = qr_Anx.FieldByName(QStringLiteral("NOMANX"))->AsString();
        // Kept untrimmed, because ReenviaEmail sends this value back to be compared for equality
        // with the ANEXO column; only the disk path below uses the trimmed form.
        a.Relativo = qr_Anx.FieldByName(QStringLiteral("ANXREL"))->AsString();
        const QString pasta = qr_Anx.FieldByName(QStringLiteral("PASTA"))->AsString().trimmed();
        a.Arquivo = NormalizePath(WithTrailingDelimiter(pasta) + a.Relativo.trimmed());
        r.push_back(a);
    }
    qr_Anx.Close();
    return r;
}

QString TdmHistParc::ReenviaEmail(const QString& CodFil, const QString& SeqMai, const QString& FilialAtual,
                                  const QString& FilUsu, const QString& CodUsu, const QDateTime& Agora,
                                  const std::function<bool(const QString& Arquivo)>& Existe,
                                  const std::function<void()>& FaltaAnexo) {
    // which attachments still have their file (the message comes before the writing)
    QStringList existem;
    qr_Anx.Close();
    for (const TAnexo& a : AnexosEmail(CodFil, SeqMai)) {
        // Without an Existe function every attachment counts as missing. FaltaAnexo is called once
        // for each missing file, and it is optional.
        if (Existe && Existe(a.Arquivo))
            existem << a.Relativo;
        else if (FaltaAnexo)
            FaltaAnexo();
    }
    TCustomConnection* db = Conexao();
    // The new number and both inserts lie between this guard and Commit, on the same connection,
    // so a failure in the attachments never reaches the Commit that would keep the message.
    TTransactionGuard guarda(db);
    TdmRelacaoEmails fila(db);
    const QString novo = fila.ProximaSequencia();
    // CODFIL and SEQMAI name the message being copied, NOVFIL and NOVSEQ the copy. The copy
    // belongs to the current branch, which may differ from the branch of the original.
    const TValoresSQL chave{{QStringLiteral("CODFIL"), CodFil},
                            {QStringLiteral("SEQMAI"), SeqMai},
                            {QStringLiteral("NOVFIL"), FilialAtual},
                            {QStringLiteral("NOVSEQ"), novo}};
    TValoresSQL mensagem = chave;
    mensagem.push_back({QStringLiteral("FILUSU"), FilUsu});
    mensagem.push_back({QStringLiteral("CODUSU"), CodUsu});
    mensagem.push_back({QStringLiteral("DATSOL"), Agora});
    // The server copies recipient, sender, subject and text from the old row; only the key, the
    // requesting user, the request time and EXCLUI are new.
    ExecutaSQL(
        db,
        {QStringLiteral(
             "INSERT INTO TT_MAI (CODFIL, SEQUEN, FILCLI, CODCLI, FILUSU, CODUSU, DATSOL, EXCLUI,"),
         QStringLiteral("                    TIPMSG, MAI_TO, MAI_FR, ASSUNT, TEXTOS)"),
         QStringLiteral("SELECT :NOVFIL, :NOVSEQ, MAI.FILCLI, MAI.CODCLI, :FILUSU, :CODUSU, :DATSOL, 'F',"),
         QStringLiteral("       MAI.TIPMSG, MAI.MAI_TO, MAI.MAI_FR, MAI.ASSUNT, MAI.TEXTOS"),
         QStringLiteral("  FROM TT_MAI MAI WHERE MAI.CODFIL = :CODFIL AND MAI.SEQUEN = :SEQMAI")},
        mensagem);
    TValoresSQL anexos = chave;
    // The paths travel as one text, one per line, and CHR(10) splits them again in the statement.
    // With a.pdf present and b.pdf missing, both rows are copied with their NOMANX, but the second
    // has a null ANEXO. SEQUEN is not among the inserted columns; the ORDER BY feeds the rows in
    // their original order.
    anexos.push_back({QStringLiteral("EXISTEM"), existem.join(QLatin1Char('\n'))});
    ExecutaSQL(db,
               {QStringLiteral("INSERT INTO TT_ANX (CODFIL, SEQMAI, NOMANX, ANEXO)"),
                QStringLiteral("SELECT :NOVFIL, :NOVSEQ, ANX.NOMANX,"),
                QStringLiteral(
                    "       CASE WHEN ANX.ANEXO = ANY (STRING_TO_ARRAY(CAST(:EXISTEM AS TEXT), CHR(10)))"),
                QStringLiteral("            THEN ANX.ANEXO END"),
                QStringLiteral("  FROM TT_ANX ANX WHERE ANX.CODFIL = :CODFIL AND ANX.SEQMAI = :SEQMAI"),
                QStringLiteral(" ORDER BY ANX.SEQUEN")},
               anexos);
    guarda.Commit();
    return novo;
}
