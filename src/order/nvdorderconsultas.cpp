// The order queries of the data module: reading the header, the lines, the tasks and the
// detail tables of a document, the small reads around them and the display formats.

#include "foundation/NVUFNGER.h"
#include "foundation/NVUFNGERDicionario.h"
#include "foundation/NVUFuncoes.h"
#include "order/NVUConsultasPedido.h"
#include "order/NVUEdicaoCampos.h"
#include "order/nvdorder.h"

#include <algorithm>

namespace {

// A closed data set and a column the read does not have both give an empty text, so callers cannot
// tell these cases from a column that is really empty.
QString Texto(TDataSet& ds, const char* campo) {
    if (!ds.Active()) return QString();
    TField* f = ds.FindField(QLatin1String(campo));
    return f ? f->AsString() : QString();
}

// Opens a data set with its controls enabled, so that the views see the new columns, and
// leaves them disabled as many times as the caller had disabled them.
void AbreComControles(TDataSet& ds) {
    // Each EnableControls undoes one DisableControls, and the loop counts them until the controls
    // are really on. If the caller had disabled them twice, desligados ends at 2 and two
    // DisableControls calls follow the open.
    int desligados = 0;
    while (ds.ControlsDisabled()) {
        ds.EnableControls();
        ++desligados;
    }
    try {
        ds.Open();
    } catch (...) {
        // A failed open has to restore the count as well. The caller will still run its own
        // EnableControls calls, and without this they would outnumber the disables.
        for (int i = 0; i < desligados; ++i)
            ds.DisableControls();
        throw;
    }
    for (int i = 0; i < desligados; ++i)
        ds.DisableControls();
}

// Applies one numeric format to a list of columns. Precision, scale and display value are narrowed
// to one byte each, so they must stay within 0 to 255; this also holds for the scale that
// FormataCamposItens takes from the configuration.
void Formata(TDataSet& ds, std::initializer_list<const char*> campos, int precisao, int escala,
             bool negativos, int exibicao = 0) {
    for (const char* c : campos)
        FormataCampoNumerico(ds.FindField(QLatin1String(c)), std::uint8_t(precisao), std::uint8_t(escala),
                             negativos, std::uint8_t(exibicao));
}

} // namespace

// Reads the header of one document by its full key. The formats come after the read because they
// are set on fields looked up by name in qr_Pedido.
void TdmOrder::AbreQueryPedido(const QString& CODFIL, const QString& TIPPED, const QString& NUMPED) {
    TPassosLog passos(log_, QStringLiteral("AbreQueryPedido"));
    Reabre(qr_Pedido, ConsultasPedido::Cabecalho(false),
           {{QStringLiteral("CODFIL"), CODFIL},
            {QStringLiteral("TIPPED"), TIPPED},
            {QStringLiteral("NUMPED"), NUMPED}});
    FormataCamposPedido();
}

void TdmOrder::AbreQueryPedidoSimples() {
    TPassosLog passos(log_, QStringLiteral("AbreQueryPedidoSimples"));
    {
        // The guard lives only in this inner block, so it is released before the formats are
        // applied; FormataCamposPedido takes a guard of its own on the same data set.
        TControlesDesligados c(qr_Pedido);
        // This form of the header statement is given no parameters, so the document key plays no
        // part in it.
        Reabre(qr_Pedido, ConsultasPedido::Cabecalho(true), {});
    }
    FormataCamposPedido();
}

// Fills a new header with what depends on its branch. It runs the header statement in its
// new-document form on a query of its own, then copies chosen columns of the first row into
// qr_Pedido, leaving alone whatever the header already holds.
void TdmOrder::ContextoNovoPedido(const QString& CODFIL) {
    // Only a header being inserted is filled. In any other state the method returns before it
    // reads anything.
    if (qr_Pedido.State() != TDataSetState::dsInsert) return;
    TUniQuery q;
    q.SetConnection(db_);
    q.SQL.SetText(ConsultasPedido::Cabecalho(false, true));
    q.PlanoUnico = true;
    q.ParamByName(QStringLiteral("CODFIL"))->SetAsString(CODFIL);
    q.Open();
    if (q.IsEmpty()) return;
    static const char* const kPrefixos[] = {"DFIL_", "DEST_", "CFG_", "DNAT_"};
    static const char* const kColunas[] = {"PATPED", "RAZSOC", "CGCFIL",         "UFLOJA",
                                           "NOMFIL", "NOMCID", "ENVIAR_ENTREGA", "PEROPE"};
    for (int i = 0; i < q.FieldCount(); ++i) {
        const TField* origem = q.Fields(i);
        // The names are compared with upper-case literals, while PostgreSQL folds unquoted column
        // names to lower case, so the name is raised first.
        const QString nome = origem->FieldName.toUpper();
        bool copia = std::any_of(std::begin(kColunas), std::end(kColunas),
                                 [&](const char* c) { return nome == QLatin1String(c); });
        // A column qualifies by its full name or by its prefix: NOMCID passes through the list,
        // DEST_NOMCID would pass through "DEST_", and a name matching neither is left out.
        for (const char* p : kPrefixos)
            copia = copia || nome.startsWith(QLatin1String(p));
        // A column that does not qualify gets a null destination without any lookup, and one that
        // qh_Pedido lacks is skipped by the same test below.
        const TField* destino = copia ? qr_Pedido.FindField(nome) : nullptr;
        // Two rules protect the header: a null from the branch is not copied, and a field that
        // already has a value keeps it. Calling the method again therefore fills only what is
        // still null.
        if (destino && !origem->IsNull() && destino->IsNull())
            EdicaoCampos::Define(qr_Pedido, nome, origem->Value());
    }
}

// The customer's state the lines' taxes are read for. A document without lines to read (new,
// or read empty) takes none: its read is the same whatever the header holds, and so matches the
// one sent ahead before the new header was made.
QString TdmOrder::UfDasLinhas(bool SemLinhas) {
    // Texto also gives an empty state when the header is closed or has no EFAT_SIGEST, so the
    // header must be open before the lines of an existing document are read.
    return SemLinhas ? QString() : Texto(qr_Pedido, "EFAT_SIGEST");
}

// Builds the lines' statement together with the values it needs. AbreQueryItens and
// AqueceConsultas both go through here, so that the statement sent ahead and the one opened later
// come from the same rules; a change made in only one caller would part them.
std::pair<QString, std::vector<std::pair<QString, QVariant>>>
TdmOrder::ConsultaItens(const QString& Filial, const QString& Tipo, const QString& Numero,
                        const QString& FilialPreco, int CodigoPreco, const QString& FilialTela,
                        const QString& Ordem, bool Vazio) {
    ConsultasPedido::TOpcoesItens o;
    // A blank branch on PostgreSQL selects the form without a document key. On another database
    // the key stays in the statement even when the branch is blank.
    o.SemChave = Filial.trimmed().isEmpty() && db_->IsPostgreSQL();
    o.Vazio = Vazio;
    // These two switches are module state read at the moment of the call, so the same arguments
    // can give a different statement after one of them changes.
    o.EntradaPendente = ConsideraEntradaPendente;
    o.SaidaPendente = ConsideraSaidaPendente;
    o.Ordem = Ordem;
    // The customer's state is dropped when an empty read is asked for or the number is blank. With
    // Numero "   " the trimmed text is empty, UfDasLinhas receives true and UFCLIENTE is bound as
    // an empty text.
    std::vector<std::pair<QString, QVariant>> params{
        {QStringLiteral("FILPRE"), FilialPreco},
        {QStringLiteral("CODPRE"), CodigoPreco},
        {QStringLiteral("DCODFIL"), FilialTela},
        {QStringLiteral("UFCLIENTE"), UfDasLinhas(Vazio || Numero.trimmed().isEmpty())}};
    // The key values go in only with the keyed form of the statement, so this test has to stay in
    // step with the SemChave option set above.
    if (!o.SemChave)
        params.insert(params.end(), {{QStringLiteral("CODFIL"), Filial},
                                     {QStringLiteral("TIPPED"), Tipo},
                                     {QStringLiteral("NUMPED"), Numero}});
    return {ConsultasPedido::Itens(o), params};
}

// Opens the lines of a document and then the two data sets that go with them: the lines' details
// and their discount campaigns. The header should be read first, because the customer's state
// comes from it.
void TdmOrder::AbreQueryItens(const QString& Filial, const QString& Tipo, const QString& Numero,
                              const QString& FilialPreco, const QString& CodigoPreco,
                              const QString& FilialTela, const QString& Ordem, bool Vazio) {
    TPassosLog passos(log_, QStringLiteral("AbreQueryItens"));
    bool ok = false;
    // The price code arrives as text and is bound as a number. " 12 " becomes 12, while a blank or
    // non-numeric text leaves ok false and 0 is used for both the lines and their details.
    const int codigoPreco = CodigoPreco.trimmed().toInt(&ok);
    const auto [sql, params] =
        ConsultaItens(Filial, Tipo, Numero, FilialPreco, ok ? codigoPreco : 0, FilialTela, Ordem, Vazio);
    qr_Item.Close();
    // The text is replaced only when the options really changed it; from one document to the next
    // usually just the values below differ.
    if (qr_Item.SQL.Text() != sql) qr_Item.SQL.SetText(sql);
    // the lines' statement takes longer to plan than to run: one plan for every document
    qr_Item.PlanoUnico = true;
    DefineParametros(qr_Item, params);
    AbreComControles(qr_Item);
    FormataCamposItens();
    // These columns are shown with the line but not edited through it. The flag is set after the
    // open, on the fields then present, and a column missing from the statement is passed over.
    for (const char* c :
         {"ESTOQUE",     "QTDEST",     "RESERV",     "VLRPGT1",    "VLRPGT2",    "DES_VLRPGT1",
          "DES_VLRPGT2", "LOT_CODFOR", "LOT_FILFOR", "LOT_NOMFOR", "LOT_ULTNOM", "LOT_QTDEST",
          "VLRABA",      "UNI_VLRABA", "LOT_PERABA", "PROSUG",     "REFBAS",     "BASINSS",
          "VLRINSS",     "BASIRRF",    "VLRIRRF",    "BASISS",     "VLRISS",     "VLRISSRET"})
        if (TField* f = qr_Item.FindField(QLatin1String(c))) f->ReadOnly = true;
    // USALOT is the exception: it is made writable explicitly, so that it can be changed on the
    // line whatever its field came with.
    if (TField* f = qr_Item.FindField(QStringLiteral("USALOT"))) f->ReadOnly = false;

    // Mind the argument order: the details take the screen's branch before the price branch, while
    // ConsultaItens takes the price branch first. Both are QString, so the compiler would accept a
    // swap.
    AbreQueryDetalheItem(Filial, Tipo, Numero, FilialTela, FilialPreco, ok ? codigoPreco : 0);
    AbreQueryCampanhaDeDescontosItens(Filial, Tipo, Numero);
}

void TdmOrder::AbreQueryTarefas(const QString& FILPED, const QString& TIPPED, const QString& NUMPED) {
    TPassosLog passos(log_, QStringLiteral("AbreQueryTarefas"));
    // A blank number takes another form of the statement, which has no parameters, instead of
    // binding a blank key.
    if (NUMPED.trimmed().isEmpty())
        Reabre(qr_Tarefas, ConsultasPedido::Tarefas(true), {});
    else
        Reabre(qr_Tarefas, ConsultasPedido::Tarefas(false),
               {{QStringLiteral("FILPED"), FILPED},
                {QStringLiteral("TIPPED"), TIPPED},
                {QStringLiteral("NUMPED"), NUMPED}});
}

// The data set keeps its own statement, and only the values change. The two trace steps part the
// work: step 1 without step 2 places a failure in closing or in the parameters, and both steps
// place it in the open or later.
void TdmOrder::AbreQueryDetalheItem(const QString& CODFIL, const QString& TIPPED, const QString& NUMPED,
                                    const QString& DCODFIL, const QString& FILPRE, int CODPRE) {
    const QString metodo = QStringLiteral("AbreQueryDetalheItem");
    Trace(metodo, QStringLiteral("1"));
    qr_IORXDET.Close();
    DefineParametros(qr_IORXDET, ParametrosDetalhesItens(CODFIL, TIPPED, NUMPED, DCODFIL, FILPRE, CODPRE));
    Trace(metodo, QStringLiteral("2"));
    qr_IORXDET.Open();
}

// The details' values are built here for both the real read and the one sent ahead by
// AqueceConsultas. As with the lines, a blank number leaves the customer's state empty, so the
// header's content does not matter for a new document.
std::vector<std::pair<QString, QVariant>>
TdmOrder::ParametrosDetalhesItens(const QString& CODFIL, const QString& TIPPED, const QString& NUMPED,
                                  const QString& DCODFIL, const QString& FILPRE, int CODPRE) {
    return {{QStringLiteral("FILPRE"), FILPRE},
            {QStringLiteral("CODPRE"), CODPRE},
            {QStringLiteral("CODFIL"), CODFIL},
            {QStringLiteral("TIPPED"), TIPPED},
            {QStringLiteral("NUMPED"), NUMPED},
            {QStringLiteral("DCODFIL"), DCODFIL},
            {QStringLiteral("UFCLIENTE"), UfDasLinhas(NUMPED.trimmed().isEmpty())}};
}

// Sends the statements of opening a document ahead of time. It builds them with the same functions
// and data set texts as the real reads, binds a key that matches nothing, and hands them over in
// one batch; the module's own data sets are not opened or changed.
void TdmOrder::AqueceConsultas(const QString& FilialPreco, const QString& CodigoPreco,
                               const QString& FilialTela) {
    // It is optional work, so it gives up silently without a live PostgreSQL connection. It also
    // stays out of an open transaction, where in PostgreSQL one failing statement would make the
    // rest of the transaction fail.
    if (!db_ || !db_->Connected() || !db_->IsPostgreSQL() || db_->InTransaction()) return;
    bool ok = false;
    const int codigoPreco = CodigoPreco.trimmed().toInt(&ok);
    // a key no document has: each statement is planned and run on no row
    const QString filial = QStringLiteral("~~~"), tipo = QStringLiteral("~"),
                  numero = QStringLiteral("~~~~~~~~");
    const std::vector<std::pair<QString, QVariant>> chave{{QStringLiteral("CODFIL"), filial},
                                                          {QStringLiteral("TIPPED"), tipo},
                                                          {QStringLiteral("NUMPED"), numero}};
    // The sort order is one of the options the lines' statement is built from, as are the two
    // pending switches. The text matches the later read only if AbreQueryItens is then called with
    // the same ones.
    const auto itens = ConsultaItens(filial, tipo, numero, FilialPreco, ok ? codigoPreco : 0, FilialTela,
                                     QStringLiteral("IOR.NUMITE"), false);
    // The queries are held by pointer, so each one stays at its address while the vector grows,
    // and all of them live until the batch has been handed over.
    std::vector<std::unique_ptr<TUniQuery>> consultas;
    // Each call appends one query, which makes consultas.back() the one just built. The PlanoUnico
    // lines below rely on this and must directly follow the call they belong to.
    auto consulta = [&](const QString& sql, const std::vector<std::pair<QString, QVariant>>& params) {
        auto q = std::make_unique<TUniQuery>();
        q->SetConnection(db_);
        q->SQL.SetText(sql);
        DefineParametros(*q, params);
        consultas.push_back(std::move(q));
    };
    // header, lines and their details with their one plan, as the document is opened
    consulta(ConsultasPedido::Cabecalho(false), chave);
    // The text registered for a single plan is taken from the instruction itself, not from the
    // source statement, so that it is the very text that will be sent.
    db_->PlanoUnico(consultas.back()->Instrucao().Sql);
    consulta(itens.first, itens.second);
    db_->PlanoUnico(consultas.back()->Instrucao().Sql);
    consulta(qr_IORXDET.SQL.Text(),
             ParametrosDetalhesItens(filial, tipo, numero, FilialTela, FilialPreco, ok ? codigoPreco : 0));
    db_->PlanoUnico(consultas.back()->Instrucao().Sql);
    // From here on the statements are not registered for a single plan; they are only added to the
    // batch.
    consulta(qr_IORXCPR.SQL.Text(), chave);
    // The names are in lower case here, as in AbreQueryServicos, which binds the same statement.
    consulta(qr_Servicos.SQL.Text(), {{QStringLiteral("numped"), numero},
                                      {QStringLiteral("codfil"), filial},
                                      {QStringLiteral("tipped"), tipo}});
    consulta(ConsultasPedido::Tarefas(false), {{QStringLiteral("FILPED"), filial},
                                               {QStringLiteral("TIPPED"), tipo},
                                               {QStringLiteral("NUMPED"), numero}});
    // The configuration belongs to the batch because FormataCamposItens opens qr_CFG the first
    // time the lines are formatted.
    consulta(qr_CFG.SQL.Text(), {});
    // the display formats of header and lines
    TQuery formatos;
    formatos.SetConnection(db_);
    formatos.SQL.Add(SQLFormatosLayout());
    // The made-up document number serves as the table name too. The real reads ask FormatosLayout
    // for "ORC" and "IOR".
    formatos.ParamByName(QStringLiteral("CODTAB"))->SetAsString(numero);
    // The formats' instruction goes first in the batch, and the others follow in the order they
    // were added.
    std::vector<TCustomConnection::TInstrucao> instrucoes{formatos.Instrucao()};
    for (const auto& q : consultas)
        instrucoes.push_back(q->Instrucao());
    db_->Aquece(instrucoes);
}

// Hands the data set its own text back, so that only the values change and the statement stays in
// one place. The short readers down to AbreQueryEndFat work the same way.
void TdmOrder::AbreQueryCampanhaDeDescontosItens(const QString& CODFIL, const QString& TIPPED,
                                                 const QString& NUMPED) {
    Reabre(qr_IORXCPR, qr_IORXCPR.SQL.Text(),
           {{QStringLiteral("CODFIL"), CODFIL},
            {QStringLiteral("TIPPED"), TIPPED},
            {QStringLiteral("NUMPED"), NUMPED}});
}

void TdmOrder::AbreQueryServicos(const QString& CODFIL, const QString& TIPPED, const QString& NUMPED) {
    Reabre(qr_Servicos, qr_Servicos.SQL.Text(),
           {{QStringLiteral("numped"), NUMPED},
            {QStringLiteral("codfil"), CODFIL},
            {QStringLiteral("tipped"), TIPPED}});
}

void TdmOrder::AbreQueryParcelas(const QString& CODFIL, const QString& TIPPED, const QString& NUMPED) {
    Reabre(qr_Parcelas, qr_Parcelas.SQL.Text(),
           {{QStringLiteral("CODFIL"), CODFIL},
            {QStringLiteral("TIPPED"), TIPPED},
            {QStringLiteral("NUMPED"), NUMPED}});
}

// This read and the two after it name the branch parameter FILPED instead of CODFIL. The names
// must match those in each data set's own statement.
void TdmOrder::AbreQuerySrvAdicionais(const QString& FILPED, const QString& TIPPED, const QString& NUMPED) {
    Reabre(qr_SrvAdicionais, qr_SrvAdicionais.SQL.Text(),
           {{QStringLiteral("FILPED"), FILPED},
            {QStringLiteral("TIPPED"), TIPPED},
            {QStringLiteral("NUMPED"), NUMPED}});
}

void TdmOrder::AbreQueryBSC(const QString& FILPED, const QString& TIPPED, const QString& NUMPED) {
    Reabre(qr_BSC, qr_BSC.SQL.Text(),
           {{QStringLiteral("FILPED"), FILPED},
            {QStringLiteral("TIPPED"), TIPPED},
            {QStringLiteral("NUMPED"), NUMPED}});
}

void TdmOrder::AbreQueryCSC(const QString& FILPED, const QString& TIPPED, const QString& NUMPED) {
    Reabre(qr_CSC, qr_CSC.SQL.Text(),
           {{QStringLiteral("FILPED"), FILPED},
            {QStringLiteral("TIPPED"), TIPPED},
            {QStringLiteral("NUMPED"), NUMPED}});
}

// The key here is a branch and a sequence, not a document, and the sequence is bound as text.
void TdmOrder::AbreQueryITIXGRAXSC(const QString& CODFIL, const QString& SEQUEN) {
    Reabre(qr_ITIXGRAXSC, qr_ITIXGRAXSC.SQL.Text(),
           {{QStringLiteral("CODFIL"), CODFIL}, {QStringLiteral("SEQUEN"), SEQUEN}});
}

// The three address reads take the same customer key, but each has its own data set, so opening
// one leaves the others open.
void TdmOrder::AbreQueryEndereco(const QString& FILCLI, const QString& CODCLI) {
    Reabre(qr_Endereco, qr_Endereco.SQL.Text(),
           {{QStringLiteral("FILCLI"), FILCLI}, {QStringLiteral("CODCLI"), CODCLI}});
}

void TdmOrder::AbreQueryEndCob(const QString& FILCLI, const QString& CODCLI) {
    Reabre(qr_endcob, qr_endcob.SQL.Text(),
           {{QStringLiteral("FILCLI"), FILCLI}, {QStringLiteral("CODCLI"), CODCLI}});
}

void TdmOrder::AbreQueryEndFat(const QString& FILCLI, const QString& CODCLI) {
    Reabre(qr_EndFat, qr_EndFat.SQL.Text(),
           {{QStringLiteral("FILCLI"), FILCLI}, {QStringLiteral("CODCLI"), CODCLI}});
}

namespace {
// The one place where the arguments of a line's detail become named values. Only the price code is
// turned into a number: "001" is bound as 1 and a blank as 0, whereas the payment and product
// codes stay text, so their leading zeros survive.
std::vector<std::pair<QString, QVariant>>
ParametrosDetalhe(const QString& CODFIL, const QString& FILPRE, const QString& CODPRE, int CODMUL,
                  const QString& FILPGT, const QString& CODPGT, const QString& FILMAT, const QString& CODMAT,
                  int CODCOR, int CODTAM, const QString& DCODFIL, const QString& UFCLIENTE) {
    bool ok = false;
    const int codigoPreco = CODPRE.trimmed().toInt(&ok);
    return {{QStringLiteral("CODFIL"), CODFIL},
            {QStringLiteral("FILPRE"), FILPRE},
            {QStringLiteral("CODPRE"), ok ? codigoPreco : 0},
            {QStringLiteral("CODMUL"), CODMUL},
            {QStringLiteral("FILPGT"), FILPGT},
            {QStringLiteral("CODPGT"), CODPGT},
            {QStringLiteral("FILMAT"), FILMAT},
            {QStringLiteral("CODMAT"), CODMAT},
            {QStringLiteral("CODCOR"), CODCOR},
            {QStringLiteral("CODTAM"), CODTAM},
            {QStringLiteral("DCODFIL"), DCODFIL},
            {QStringLiteral("UFCLIENTE"), UFCLIENTE}};
}
} // namespace

// Convenience form with separate arguments: it builds the list and passes it to the overload that
// does the open.
void TdmOrder::AbreQueryDetalhe(const QString& CODFIL, const QString& FILPRE, const QString& CODPRE,
                                int CODMUL, const QString& FILPGT, const QString& CODPGT,
                                const QString& FILMAT, const QString& CODMAT, int CODCOR, int CODTAM,
                                const QString& DCODFIL, const QString& UFCLIENTE) {
    AbreQueryDetalhe(ParametrosDetalhe(CODFIL, FILPRE, CODPRE, CODMUL, FILPGT, CODPGT, FILMAT, CODMAT, CODCOR,
                                       CODTAM, DCODFIL, UFCLIENTE));
}

// Gives the values without opening anything. A caller can keep the list and pass it later to the
// AbreQueryDetalhe overload that takes one, with the same result as the form with separate
// arguments.
std::vector<std::pair<QString, QVariant>>
TdmOrder::ValoresDetalhe(const QString& CODFIL, const QString& FILPRE, const QString& CODPRE, int CODMUL,
                         const QString& FILPGT, const QString& CODPGT, const QString& FILMAT,
                         const QString& CODMAT, int CODCOR, int CODTAM, const QString& DCODFIL,
                         const QString& UFCLIENTE) {
    return ParametrosDetalhe(CODFIL, FILPRE, CODPRE, CODMUL, FILPGT, CODPGT, FILMAT, CODMAT, CODCOR, CODTAM,
                             DCODFIL, UFCLIENTE);
}

void TdmOrder::AbreQueryDetalhe(const std::vector<std::pair<QString, QVariant>>& Valores) {
    // its own long text stays: only the values change from line to line
    qr_Detalhe.Close();
    DefineParametros(qr_Detalhe, Valores);
    qr_Detalhe.Open();
}

// Takes the same values as the full detail read but opens qr_DetalhePreco, so qr_Detalhe keeps its
// current row. The list is bound through DefineParametrosUsados here, not DefineParametros.
void TdmOrder::AbreQueryDetalhePreco(const QString& CODFIL, const QString& FILPRE, const QString& CODPRE,
                                     int CODMUL, const QString& FILPGT, const QString& CODPGT,
                                     const QString& FILMAT, const QString& CODMAT, int CODCOR, int CODTAM,
                                     const QString& DCODFIL, const QString& UFCLIENTE) {
    qr_DetalhePreco.Close();
    DefineParametrosUsados(qr_DetalhePreco,
                           ParametrosDetalhe(CODFIL, FILPRE, CODPRE, CODMUL, FILPGT, CODPGT, FILMAT, CODMAT,
                                             CODCOR, CODTAM, DCODFIL, UFCLIENTE));
    qr_DetalhePreco.Open();
}

// Tells whether the document has a row in TT_RDV. The number comes before the type in this
// signature, unlike in the other methods that take a document key, and both are QString, so check
// the order at each call.
bool TdmOrder::ExistePagamentoLojaVirtual(const QString& CODFIL, const QString& NUMPED,
                                          const QString& TIPPED) {
    Reabre(qr_UsoGeral,
           QStringLiteral(
               "SELECT COALESCE(COUNT(NUMPED), 0) AS TOTPAR \n  FROM TT_RDV \n WHERE CODFIL = :CODFIL "
               "\n   AND NUMPED = :NUMPED \n   AND TIPPED = :TIPPED "),
           {{QStringLiteral("CODFIL"), CODFIL},
            {QStringLiteral("NUMPED"), NUMPED},
            {QStringLiteral("TIPPED"), TIPPED}});
    // A COUNT without grouping returns exactly one row, even when nothing matches, so the field
    // can be read without testing for an empty result.
    const bool existe = qr_UsoGeral.FieldByName(QStringLiteral("TOTPAR"))->AsInteger() > 0;
    // qr_UsoGeral is shared with MeiosPlano. The answer is copied out first and the data set is
    // then closed; whatever it held before this call is gone.
    qr_UsoGeral.Close();
    return existe;
}

// Reads the payment means of a plan. An unknown plan gives a default-made TMeiosPlano, and the
// outer join keeps a plan whose billing type has no row in TD_COB, with GERTIT coming back null.
TdmOrder::TMeiosPlano TdmOrder::MeiosPlano(const QString& FILPGT, const QString& CODPGT) {
    Reabre(
        qr_UsoGeral,
        QStringLiteral("SELECT PLA.USADIN, PLA.USACAM, PLA.USACRE, PLA.USACHE, PLA.USATEF, PLA.USAC_C,\n"
                       "       PLA.USAOUT, PLA.TIPCOB, PLA.CARONL, COB.GERTIT\n"
                       "  FROM TT_PLA PLA\n"
                       "  LEFT OUTER JOIN TD_COB COB ON COB.CODTAB = PLA.CODCOB AND COB.TIPCOB = PLA.TIPCOB\n"
                       " WHERE PLA.FILPGT = :FILPGT AND PLA.CODPGT = :CODPGT"),
        {{QStringLiteral("FILPGT"), FILPGT}, {QStringLiteral("CODPGT"), CODPGT}});
    TMeiosPlano m;
    if (!qr_UsoGeral.IsEmpty()) {
        auto c = [&](const char* nome) {
            return qr_UsoGeral.FieldByName(QLatin1String(nome))->AsString().trimmed();
        };
        // The members are filled by position, so this order has to follow their declaration in
        // TMeiosPlano. They are trimmed because callers get plain text codes.
        m = {c("USADIN"), c("USACAM"), c("USACRE"), c("USACHE"), c("USATEF"),
             c("USAC_C"), c("USAOUT"), c("TIPCOB"), c("CARONL"), c("GERTIT")};
    }
    qr_UsoGeral.Close();
    return m;
}

// Uses a query of its own, so it can be called while qr_UsoGeral or another data set of the module
// is in use.
bool TdmOrder::TransportadoraPossuiRNTC(const QString& FILCLI, const QString& CODCLI) {
    TUniQuery q;
    q.SetConnection(db_);
    q.SQL.SetText(QStringLiteral("SELECT COD_RNTC FROM TT_CLI WHERE FILCLI = :FILCLI AND CODCLI = :CODCLI"));
    q.ParamByName(QStringLiteral("FILCLI"))->SetAsString(FILCLI);
    q.ParamByName(QStringLiteral("CODCLI"))->SetAsString(CODCLI);
    q.Open();
    // The empty test comes first, so the field is read only when there is a row. An unknown
    // partner and an empty code both answer false.
    return !q.IsEmpty() && !q.FieldByName(QStringLiteral("COD_RNTC"))->AsString().isEmpty();
}

bool TdmOrder::ProdutoPesado(const QString& FILMAT, const QString& CODMAT) {
    TUniQuery q;
    q.SetConnection(db_);
    q.SQL.SetText(QStringLiteral("SELECT BALSIM FROM TT_PRO WHERE FILMAT = :FILMAT AND CODMAT = :CODMAT"));
    q.ParamByName(QStringLiteral("FILMAT"))->SetAsString(FILMAT);
    q.ParamByName(QStringLiteral("CODMAT"))->SetAsString(CODMAT);
    q.Open();
    // Only the exact text "T" counts as yes; an unknown product or another value answers false.
    return !q.IsEmpty() && q.FieldByName(QStringLiteral("BALSIM"))->AsString() == QLatin1String("T");
}

// Joins the notes of a grid item and of its product. The inner join needs both records, so a
// reference without its product is treated as not found.
QString TdmOrder::ObservacaoProduto(const QString& REFPRO) {
    TUniQuery q;
    q.SetConnection(db_);
    q.SQL.SetText(
        QStringLiteral("SELECT GRA.OBSERV AS OBSGRA, PRO.OBSERV\n"
                       "  FROM TT_GRA GRA\n"
                       " INNER JOIN TT_PRO PRO ON PRO.FILMAT = GRA.FILMAT AND PRO.CODMAT = GRA.CODMAT\n"
                       " WHERE GRA.REFPRO = :REFPRO"));
    q.ParamByName(QStringLiteral("REFPRO"))->SetAsString(REFPRO);
    q.Open();
    if (q.IsEmpty()) return QString();
    const TField* g = q.FieldByName(QStringLiteral("OBSGRA"));
    const TField* p = q.FieldByName(QStringLiteral("OBSERV"));
    // An empty text means that the reference was not found. A product found with both notes null
    // still gives the separator "\n\r", so testing the result for emptiness does not tell whether
    // there is a note.
    return (g->IsNull() ? QString() : QStringLiteral("Observação da Grade: ") + g->AsString()) +
           QStringLiteral("\n\r") +
           (p->IsNull() ? QString() : QStringLiteral("Observação do Produto: ") + p->AsString());
}

// Opens the product search by description, with one row for each product that has at least one
// active grid item. Price, promotion, balance and a composed description are worked out in the
// statement, and a product with several items shows "Ver Grade" where a single value would
// mislead.
void TdmOrder::AbrePesquisaDescricao(const QString& FILPRE, const QString& CODPRE, const QString& FILPGT,
                                     const QString& CODPGT, const QString& CODFIL, const QString& FILPRO,
                                     const QStringList& Ordem) {
    // prices in the Brazilian form: comma for decimals, point for thousands
    const QString formata = QStringLiteral("TRANSLATE(TRIM(TO_CHAR(%1, '9,999,990.00')), ',.', '.,')");
    // True when a single grid item can stand for the product: it has no grid code, or just one
    // active item. A product with a grid code and three active items fails the test and shows "Ver
    // Grade".
    const QString unico = QStringLiteral("(COALESCE(PRO.CODGRA, 0) = 0 OR G.QTD = 1)");
    QStringList ordem;
    // Column names cannot be bound as parameters, so only these four reach the text and others are
    // dropped. REFBAS, X, DESMAT gives "INT.REFBAS, INT.DESMAT"; if nothing remains, the default
    // order applies. Sorting is done on the outer query, hence by the values shown, "Ver Grade"
    // included.
    for (const QString& c : Ordem)
        if (c == QLatin1String("DESMAT") || c == QLatin1String("ESPMAT") || c == QLatin1String("DESGRA") ||
            c == QLatin1String("REFBAS"))
            ordem << QStringLiteral("INT.") + c;
    qr_PesquisaDes.Close();
    qr_PesquisaDes.SetConnection(db_);
    // One arg call fills the markers in a single pass: %1 the order, %2 the single-item test, %3
    // the promotion price, %4 the lowest list price. A promotion price wins even for a product
    // with several items, so such a row can show 10,00 as PRECO and "Ver Grade" as PROMOC.
    qr_PesquisaDes.SQL.SetText(
        QStringLiteral(
            "SELECT INT.* FROM (\n"
            "SELECT PRO.FILMAT, PRO.CODMAT, PRO.DESMAT, PRO.ESPMAT, PRO.MONTAR, PRO.DECIMA, PRO.REFBAS,\n"
            "       MAR.DESMAR,\n"
            "       CASE WHEN %2 THEN G.REFPRO ELSE 'Ver Grade' END AS REFPRO,\n"
            "       CASE WHEN %2 THEN G.DESGRA ELSE 'Ver Grade' END AS DESGRA,\n"
            "       CASE WHEN COALESCE(PROM.PRECOP, 0) > 0 THEN %3\n"
            "            WHEN %2 THEN COALESCE(%4, 'Ver Grade') ELSE 'Ver Grade' END AS PRECO,\n"
            "       CASE WHEN NOT %2 THEN 'Ver Grade' WHEN COALESCE(PROM.PRECOP, 0) > 0 THEN 'Sim'\n"
            "            ELSE 'Não' END AS PROMOC,\n"
            "       (SELECT COALESCE(SUM(CASE WHEN SALDOKIT(DATE_TRUNC('day', AGORA()), SLE.FILMAT, "
            "SLE.CODMAT,\n"
            "                                 SLE.CODCOR, SLE.CODTAM, SLE.CODFIL, SLE.CODMUL) > 0\n"
            "                            THEN SALDOKIT(DATE_TRUNC('day', AGORA()), SLE.FILMAT, SLE.CODMAT,\n"
            "                                 SLE.CODCOR, SLE.CODTAM, SLE.CODFIL, SLE.CODMUL)\n"
            "                            ELSE SLE.SALREA END), 0)\n"
            "          FROM TV_SLE SLE WHERE SLE.FILMAT = PRO.FILMAT AND SLE.CODMAT = PRO.CODMAT\n"
            "           AND SLE.CODFIL = :CODFIL AND SLE.CODMUL = 0) AS SALDO,\n"
            "       CASE WHEN %2 THEN\n"
            "            NOMEPRODUTO(PRO.DESECF, PRO.DESMAT, PRI.CODCOR, PRI.ITEDIV, PRI.CODTAM, "
            "PRI.ITESUB,\n"
            "                        PRO.ESPMAT, PRI.DESGRA,\n"
            "                        (SELECT DIV.NOMEXT FROM TT_DIV DIV WHERE DIV.CODITE = PRI.CODCOR),\n"
            "                        (SELECT MIN(SUB.NOMEXT) FROM TT_SUB SUB WHERE SUB.CODITE = "
            "PRI.CODTAM))\n"
            "            || LPAD(COALESCE(PRO.REFBAS, ' '), 15) || LPAD(COALESCE(G.REFPRO, ' '), 20)\n"
            "       ELSE RPAD(COALESCE(PRO.DESMAT, ' '), 30) || RPAD(COALESCE(PRO.ESPMAT, ' '), 30)\n"
            "            || RPAD(COALESCE(PRO.REFBAS, ' '), 15) END\n"
            "       || COALESCE(' ' || MAR.DESMAR, '') AS DESCREVE\n"
            "  FROM TT_PRO PRO\n"
            " INNER JOIN (SELECT GRA.FILMAT, GRA.CODMAT, COUNT(*) AS QTD, MIN(GRA.REFPRO) AS REFPRO,\n"
            "                    MIN(GRA.DESGRA) AS DESGRA\n"
            "               FROM TT_GRA GRA WHERE GRA.GRAATI = 'T'\n"
            "              GROUP BY GRA.FILMAT, GRA.CODMAT) G ON G.FILMAT = PRO.FILMAT AND G.CODMAT = "
            "PRO.CODMAT\n"
            "  LEFT JOIN LATERAL (SELECT GRA.CODCOR, GRA.CODTAM, GRA.ITEDIV, GRA.ITESUB, GRA.DESGRA\n"
            "                       FROM TT_GRA GRA\n"
            "                      WHERE GRA.FILMAT = PRO.FILMAT AND GRA.CODMAT = PRO.CODMAT AND GRA.GRAATI "
            "= 'T'\n"
            "                      ORDER BY GRA.REFPRO LIMIT 1) PRI ON TRUE\n"
            "  LEFT JOIN TT_MAR MAR ON MAR.FILMAR = PRO.FILMAR AND MAR.CODMAR = PRO.CODMAR\n"
            "                      AND MAR.ITEMAR = PRO.ITEMAR\n"
            "  LEFT JOIN LATERAL (SELECT MIN(CPM.PRECOP) AS PRECOP\n"
            "                       FROM TT_CPM CPM\n"
            "                      INNER JOIN TT_PRE PRE ON PRE.FILPRE = CPM.FILPRE AND PRE.CODPRE = "
            "CPM.CODPRE\n"
            "                             AND PRE.FILMAT = CPM.FILMAT AND PRE.CODMAT = CPM.CODMAT\n"
            "                             AND PRE.CODCOR = CPM.CODCOR AND PRE.CODTAM = CPM.CODTAM\n"
            "                      WHERE CPM.FILMAT = PRO.FILMAT AND CPM.CODMAT = PRO.CODMAT\n"
            "                        AND CPM.FILPRE = :FILPRE AND CPM.CODPRE = CAST(:CODPRE AS NUMERIC)\n"
            "                        AND (CPM.FILPRO = :FILPRO OR COALESCE(TRIM(CPM.FILPRO), '') = '')\n"
            "                        AND CPM.DATVAL >= DATE_TRUNC('day', AGORA())\n"
            "                        AND ((CPM.FILPGT = :FILPGT AND CPM.CODPGT = :CODPGT)\n"
            "                             OR COALESCE(TRIM(CPM.CODPGT), '') = '')) PROM ON TRUE\n"
            " WHERE PRO.SIGNAT >= 0) INT\n"
            " ORDER BY %1")
            .arg(ordem.isEmpty() ? QStringLiteral(" INT.DESMAT, INT.ESPMAT, INT.REFBAS ")
                                 : ordem.join(QStringLiteral(", ")),
                 unico, formata.arg(QStringLiteral("PROM.PRECOP")),
                 formata.arg(
                     QStringLiteral("(SELECT MIN(PRE.PRECOV) FROM TT_PRE PRE WHERE PRE.FILMAT = PRO.FILMAT"
                                    " AND PRE.CODMAT = PRO.CODMAT AND PRE.FILPRE = :FILPRE"
                                    " AND PRE.CODPRE = CAST(:CODPRE AS NUMERIC))"))));
    qr_PesquisaDes.ParamByName(QStringLiteral("FILPRE"))->SetAsString(FILPRE);
    // The code is bound as text and cast to NUMERIC by the database, so it must hold a number:
    // there is no fallback to 0 here as in ParametrosDetalhe. FILPRE and CODPRE occur twice in the
    // statement, for promotion and list price, and are bound once by name.
    qr_PesquisaDes.ParamByName(QStringLiteral("CODPRE"))->SetAsString(CODPRE.trimmed());
    qr_PesquisaDes.ParamByName(QStringLiteral("FILPGT"))->SetAsString(FILPGT);
    qr_PesquisaDes.ParamByName(QStringLiteral("CODPGT"))->SetAsString(CODPGT);
    qr_PesquisaDes.ParamByName(QStringLiteral("CODFIL"))->SetAsString(CODFIL);
    qr_PesquisaDes.ParamByName(QStringLiteral("FILPRO"))->SetAsString(FILPRO);
    qr_PesquisaDes.Open();
}

// Adds up the gross weight of the lines to be delivered and stores it in the header's PESBRU_ENT.
// It walks the open qr_Item itself, so unsaved changes already in the data set count.
void TdmOrder::CalculaPesoEntrega() {
    double peso = 0;
    {
        TControlesDesligados c(qr_Item);
        // The walk moves the current line, so its place is kept here and restored on both the
        // normal and the failing path.
        const TBookmark atual = qr_Item.GetBookmark();
        try {
            for (qr_Item.First(); !qr_Item.Eof(); qr_Item.Next()) {
                const QString tipo = qr_Item.FieldByName(QStringLiteral("TIPENT"))->AsString();
                // Lines with delivery type 0 or 3 and lines with status C add nothing to the
                // weight.
                if (tipo == QLatin1String("0") || tipo == QLatin1String("3")) continue;
                if (qr_Item.FieldByName(QStringLiteral("FLGEST"))->AsString() == QLatin1String("C")) continue;
                // Each line is rounded to 4 decimals before it is added. Three lines of 0.1234 by
                // 1.23 give 0.1518 each and 0.4554 together, while rounding only the sum of
                // 0.455346 would give 0.4553.
                peso += ArredondaDecimais(qr_Item.FieldByName(QStringLiteral("PESBRU"))->AsFloat() *
                                              qr_Item.FieldByName(QStringLiteral("QTDITE"))->AsFloat(),
                                          4);
            }
        } catch (...) {
            if (qr_Item.BookmarkValid(atual)) qr_Item.GotoBookmark(atual);
            throw;
        }
        if (qr_Item.BookmarkValid(atual)) qr_Item.GotoBookmark(atual);
    }
    // The field can be written only in an editing state, so a header that is just being viewed is
    // put into edit. It is not posted here: saving or cancelling is left to the caller. A failure
    // in the walk above leaves the header untouched.
    if (qr_Pedido.State() != TDataSetState::dsEdit && qr_Pedido.State() != TDataSetState::dsInsert)
        qr_Pedido.Edit();
    qr_Pedido.FieldByName(QStringLiteral("PESBRU_ENT"))->SetAsFloat(peso);
}

// Returns a table's display formats, read once per database session. The reference points into the
// cache, which a later call may clear or extend, so use it at once and do not keep it.
const std::vector<TFormatoLayout>& TdmOrder::FormatosLayout(const QString& Tabela) {
    if (sessaoFormatos_ != db_->NumeroSessao()) {
        formatosLayout_.clear(); // read in another session: the dictionary may have changed
        sessaoFormatos_ = db_->NumeroSessao();
    }
    auto it = formatosLayout_.find(Tabela);
    // The result is stored even when the table has no formats, so that such a table is not read
    // again in the same session.
    if (it == formatosLayout_.end())
        it = formatosLayout_.insert(Tabela, LeFormatosLayout(db_, Tabela, QStringLiteral("NOMCPO")));
    return *it;
}

// Sets the display formats of the lines between two optional hooks. The dictionary's layout is
// applied first and the fixed formats after it, so this order decides for a column present in
// both.
void TdmOrder::FormataCamposItens() {
    // The first hook runs outside the try block: if it throws, the second hook is not called.
    if (AntesFormatarItens) AntesFormatarItens();
    try {
        TControlesDesligados c(qr_Item);
        AplicaFormatosLayout(&qr_Item, FormatosLayout(QStringLiteral("IOR")));
        Formata(qr_Item, {"QTDITE", "TAXDES", "VLRDES_DESC", "VLRDES_ACRE", "PRECOV", "PERMCP"}, 12, 4, true);
        if (UsaPAPHOTO) Formata(qr_Item, {"QTDORI"}, 12, 4, true);
        Formata(qr_Item,
                {"TOTDES",     "VLRPGT1", "VLRPGT2", "DES_VLRPGT1", "DES_VLRPGT2", "ESTOQUE", "QTDENT_PEN",
                 "QTDSAI_PEN", "QTDEST",  "RESERV",  "VLRCUS",      "VLRPGT",      "VLRFRE",  "BASICM",
                 "VLRICM",     "BASIPI",  "VLRIPI",  "BASSUB",      "VLRSUB",      "DESRAT",  "VLRIPIFRE",
                 "VLRSEG",     "VLRABA",  "ISEICM",  "BASINSS",     "VLRINSS",     "BASIRRF", "VLRIRRF",
                 "VLRDEDISS",  "BASISS",  "VLRISS",  "VLRISSRET"},
                12, 2, true);
        Formata(qr_Item,
                {"PERIPI", "IPI_RESIPI", "DESFRE", "SUBFRE", "SUBTSF", "PERFIX", "PERVAR", "PERINSS",
                 "PERIRRF", "PERREDISS", "PERDEDISS", "PERISS"},
                5, 2, true);
        Formata(qr_Item, {"PESBRU", "BASSTC", "VLRSTC", "MVAVEN", "VLRMCP", "VLRMCO"}, 14, 4, true);
        Formata(qr_Item, {"TAXICM", "TAXSUB"}, 6, 4, true);
        Formata(qr_Item, {"REDICM", "REDSUB", "PEROPEFIX", "PERMCO"}, 7, 4, true);
        // The configuration is opened on first use and left open, so later calls work with the row
        // already read.
        if (!qr_CFG.Active()) qr_CFG.Open();
        const int decimais =
            qr_CFG.IsEmpty() ? 4 : qr_CFG.FieldByName(QStringLiteral("CKPAPREDEC"))->AsInteger();
        // Only the scale of these two prices follows the configuration; the final 4 is a separate
        // display value. With CKPAPREDEC at 2 they get precision 12, scale 2 and display 4, and
        // without a configuration row the scale is 4.
        Formata(qr_Item, {"VLRITE", "VLRENT"}, 12, decimais, true, 4);
    } catch (...) {
        // The second hook must also run on failure, or whatever the first one suspended would stay
        // so. The guard on qr_Item has already been released by then.
        if (DepoisFormatarItens) DepoisFormatarItens();
        throw;
    }
    if (DepoisFormatarItens) DepoisFormatarItens();
}

// Applies the dictionary's layout and then the fixed formats to the header. Both header reads end
// here, so a numeric column added to the header statement needs its format in these lists.
void TdmOrder::FormataCamposPedido() {
    TControlesDesligados c(qr_Pedido);
    AplicaFormatosLayout(&qr_Pedido, FormatosLayout(QStringLiteral("ORC")));
    // The totals are the only group here formatted with negativos false; the discounts, freight
    // and weights below take true.
    Formata(qr_Pedido,
            {"TOTITE", "TOTSUB", "OLD_TOTSUB", "TOTVLRIPIFRE", "TOTITESUB", "TOTDESITE", "TOTENTITE",
             "VLRTOT", "SINAL", "VLRTOTPAR"},
            12, 2, false);
    Formata(qr_Pedido,
            {"VLRDES_DESC", "VLRDES_ACRE", "TAXDES_ACRE", "TAXDES_DESC", "VLRFRE", "JURPAR", "VLRTOT_BRU"},
            12, 2, true);
    Formata(qr_Pedido, {"PESLIQ", "PESBRU", "PESBRU_ENT"}, 14, 4, true);
    Formata(qr_Pedido, {"TOTQTDITE"}, 18, 4, true);
    Formata(qr_Pedido, {"PESMAX"}, 7, 0, true);
    Formata(qr_Pedido, {"NUMVOL"}, 9, 0, true);
}
