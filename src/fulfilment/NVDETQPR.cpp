/*
 * Turns a searched list of products into the rows their labels are printed from. Pesquisa fills
 * DinProduto, and LocalizaReferencia followed by CompletaLinha fills one of its rows from a
 * product reference and its prices. MontaImpressao then reads the partner columns in one
 * statement, writes one row per label into qrImpressao and loads four tables of characteristics
 * for the keys found there. The order matters: the partner statement depends on the source kept by
 * the last search that opened, and the characteristics are looked up from the finished print rows.
 * The remaining functions serve lookups, label formats and the user's label printer.
 */
#include "fulfilment/NVDETQPR.h"

#include "foundation/NVUArquivoIni.h"
#include "foundation/NVUFNGER.h"
#include "platform/IniFiles.h"
#include "platform/NomesCampos.h"

#include <QDate>
#include <QRegularExpression>
#include <map>
#include <set>

namespace {

bool EhData(TFieldType t) {
    return t == TFieldType::ftDate || t == TFieldType::ftTime || t == TFieldType::ftDateTime;
}

// A date-time value that prints as empty: none, 0 (30/12/1899) or 01/01/1900.
bool DataVazia(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return true;
    const QDateTime d = v.toDateTime();
    if (!d.isValid()) return true;
    return d.date() == QDate(1900, 1, 1) || d.date() == QDate(1899, 12, 30);
}

// The characteristics of one usage: its table, key columns and how a print row names the key.
struct TUsoCaracteristica {
    // Bound as :USO to pick the characteristics of this usage from TD_CRT by USODET.
    QChar Uso;
    // Goes into the statement as text, not as a bound value, so it must stay a fixed name from the
    // list below.
    const char* Tabela;
    // Chave and Origem run in parallel: entry i of Origem is the print column that supplies entry
    // i of Chave, so both need the same length and order.
    std::vector<const char*> Chave;  // key columns of the characteristic table
    std::vector<const char*> Origem; // the print row's columns giving them
};

// The order here is shared with NomesCaracteristicas and qrCaracterizacao, which are indexed by
// the same position; moving or adding an entry means changing all three. For 'E' the address
// branch is read from FILCLI_1, because FILCLI in the print row already supplies the customer's
// branch.
const std::array<TUsoCaracteristica, 4>& Usos() {
    static const std::array<TUsoCaracteristica, 4> usos = {{
        {QLatin1Char('P'), "TT_CRTXPRO", {"FILMAT", "CODMAT"}, {"FILMAT", "CODMAT"}},
        {QLatin1Char('G'),
         "TT_CRTXGRA",
         {"FILMAT", "CODMAT", "CODCOR", "CODTAM"},
         {"FILMAT", "CODMAT", "CODCOR", "CODTAM"}},
        {QLatin1Char('C'), "TT_CRTXCLI", {"FILCLI", "CODCLI"}, {"FILCLI", "CODCLI"}},
        {QLatin1Char('E'),
         "TT_CRTXEND",
         {"FILCLI", "CODCLI", "FILEND", "NUMEND"},
         {"FILCLI", "CODCLI", "FILCLI_1", "NUMEND"}},
    }};
    return usos;
}

// A key's values joined by tabs, as the statement joins the characteristic table's columns.
QString ChaveTexto(const std::vector<QString>& valores) {
    // Each part is trimmed to match the TRIM in the statement that reads the characteristics;
    // without it a padded code would never equal the text the database returns. "1 " and "A10"
    // give "1", a tab, "A10".
    QStringList partes;
    for (const QString& v : valores)
        partes << v.trimmed();
    return partes.join(QLatin1Char('\t'));
}

} // namespace

// Empty both when there is no settings file and when the entry is absent, so a caller cannot tell
// the two apart.
QString ImpressoraEtiquetasUsuario() {
    const QString arquivo = ArquivoIni();
    if (arquivo.isEmpty()) return {};
    return TIniFile(arquivo).ReadString(QStringLiteral("IMP"), QStringLiteral("ETIQUETAS"), QString());
}

// Without a settings file the choice is dropped silently; the caller gets no sign that nothing was
// stored.
void GravaImpressoraEtiquetasUsuario(const QString& Impressora) {
    const QString arquivo = ArquivoIni();
    if (arquivo.isEmpty()) return;
    TIniFile(arquivo).WriteString(QStringLiteral("IMP"), QStringLiteral("ETIQUETAS"), Impressora);
}

const QString TdmEtiquetasProd::NomeImpressao = QStringLiteral("plEtiquetasProd");
// Same order as Usos(): product, grid, customer, address.
const std::array<QString, 4> TdmEtiquetasProd::NomesCaracteristicas = {
    QStringLiteral("pl_CaracterizacaoPro"), QStringLiteral("pl_CaracterizacaoGra"),
    QStringLiteral("pl_CaracterizacaoCli"), QStringLiteral("pl_CaracterizacaoEnd")};

// Works in two passes: first it settles which source field feeds each print column, then it writes
// every list row as many times as its QTDETI says. With Inseridas, a run of list columns gives way
// to columns of a second data set, matched row by row through LinhaOrigem; with null, the list is
// copied as it is. Rows are read by index, so the list must not be reordered between filling
// LinhaOrigem and this call.
void MontaLinhasImpressao(TDataSet& Lista, TVirtualTable& Impressao, const TColunasInseridas* Inseridas) {
    // each print column: its field in the list, or in the rows inserted
    struct TColuna {
        // At most one of the two pointers is set. Both stay null for a persistent print field that
        // neither source has, and that column is then loaded empty.
        TField* Lista = nullptr;
        TField* Inserida = nullptr;
    };
    std::vector<TColuna> colunas;
    TDataSet* origem = Inseridas ? Inseridas->Origem : nullptr;
    // With Posicao 5 and Substitui 2, list fields 0 to 4 come first, then the inserted columns,
    // then the list from field 7. The insertion happens while passing field 5, so Posicao has to
    // be an existing list field or nothing is inserted.
    for (int i = 0; i < Lista.FieldCount(); ++i) {
        if (origem && i == Inseridas->Posicao)
            for (int j = Inseridas->PrimeiraColuna; j < origem->FieldCount(); ++j)
                colunas.push_back({nullptr, origem->Fields(j)});
        if (!origem || i < Inseridas->Posicao || i >= Inseridas->Posicao + Inseridas->Substitui)
            colunas.push_back({Lista.Fields(i), nullptr});
    }
    Impressao.Close();
    if (!Impressao.HasPersistentFields()) {
        // The given names are used only when there is exactly one per print column; otherwise each
        // field keeps its source name, since a shifted list would label columns wrongly.
        const bool nomes = Inseridas && Inseridas->Nomes.size() == int(colunas.size());
        for (std::size_t c = 0; c < colunas.size(); ++c) {
            TField* s = colunas[c].Lista ? colunas[c].Lista : colunas[c].Inserida;
            const QString nome = nomes ? Inseridas->Nomes[int(c)] : s->FieldName;
            // VLRUNT is declared as a float whatever its source type, because the rows below may
            // store a quotient in it.
            const bool valor = nome.compare(QLatin1String("VLRUNT"), Qt::CaseInsensitive) == 0;
            TField* f = Impressao.AddField(nome, valor ? TFieldType::ftFloat : s->DataType, s->Size);
            f->Precision = s->Precision;
            f->Scale = valor ? -1 : s->Scale;
            f->DisplayFormat = s->DisplayFormat;
        }
    } else {
        // Fields defined beforehand decide the shape of the print table, so the positional plan is
        // dropped and each field finds its source by name, the list taking precedence over the
        // inserted rows.
        colunas.clear();
        for (int i = 0; i < Impressao.FieldCount(); ++i) {
            const QString nome = Impressao.Fields(i)->FieldName;
            TField* l = Lista.FindField(nome);
            colunas.push_back({l, !l && origem ? origem->FindField(nome) : nullptr});
        }
    }
    Impressao.Open();
    // All three are optional: without QTDETI no row is printed, and without FATCON or PRECOV the
    // unit value stays as copied.
    TField* qtdeti = Lista.FindField(QStringLiteral("QTDETI"));
    TField* fatcon = Lista.FindField(QStringLiteral("FATCON"));
    TField* precov = Lista.FindField(QStringLiteral("PRECOV"));
    int vlrunt = -1;
    for (int c = 0; c < Impressao.FieldCount(); ++c)
        if (Impressao.Fields(c)->FieldName.compare(QLatin1String("VLRUNT"), Qt::CaseInsensitive) == 0)
            vlrunt = c;
    Impressao.BeginLoad();
    const int linhas = Lista.Active() ? Lista.RecordCount() : 0;
    for (int r = 0; r < linhas; ++r) {
        // The fraction is cut off, so 2.7 gives 2 labels; a null, zero or negative quantity gives
        // none.
        const int copias = qtdeti ? int(Lista.ValueAt(r, qtdeti).toDouble()) : 0;
        if (copias <= 0) continue;
        // -1 means no row to insert from: the inserted columns stay empty, while the list's own
        // columns are still printed.
        const int linhaOrigem =
            origem && r < int(Inseridas->LinhaOrigem.size()) ? Inseridas->LinhaOrigem[r] : -1;
        std::vector<QVariant> linha(std::size_t(Impressao.FieldCount()));
        for (int c = 0; c < Impressao.FieldCount(); ++c) {
            const TColuna& s = colunas[std::size_t(c)];
            QVariant v = s.Lista                          ? Lista.ValueAt(r, s.Lista)
                         : s.Inserida && linhaOrigem >= 0 ? origem->ValueAt(linhaOrigem, s.Inserida)
                                                          : QVariant();
            // Tested on the type of the print field, not of the source, so that placeholder dates
            // such as 01/01/1900 leave the label blank.
            if (EhData(Impressao.Fields(c)->DataType) && DataVazia(v)) v = QVariant();
            linha[std::size_t(c)] = v;
        }
        // The unit value is worked out again from the row's price, replacing the copied one:
        // PRECOV 24.00 with FATCON 12 gives 2.00. The factor is cut to a whole number first, so a
        // null, zero or 0.5 becomes 0 and the copied value is kept instead of dividing by zero.
        if (vlrunt >= 0 && fatcon && precov) {
            const int fator = int(Lista.ValueAt(r, fatcon).toDouble());
            if (fator > 0) linha[std::size_t(vlrunt)] = Lista.ValueAt(r, precov).toDouble() / fator;
        }
        for (int i = 0; i < copias; ++i)
            Impressao.LoadRow(linha);
    }
    Impressao.EndLoad();
    Impressao.First();
}

// Returns the message to show and the row it concerns, counted from 1 (0 when the list itself is
// empty or closed); a default result means the list may be printed. Only a missing quantity is
// refused: a zero passes, and that row simply yields no label.
TListaEtiquetas VerificaListaEtiquetas(TDataSet& Lista) {
    // A row still being edited has to be settled first, since the checks below read the stored
    // rows.
    Lista.CheckBrowseMode();
    if (!Lista.Active() || Lista.IsEmpty()) return {QStringLiteral("Informe ao menos um produto!"), 0};
    TField* qtdeti = Lista.FindField(QStringLiteral("QTDETI"));
    for (int r = 0; r < Lista.RecordCount(); ++r)
        if (!qtdeti || Lista.ValueAt(r, qtdeti).isNull() || !Lista.ValueAt(r, qtdeti).isValid()) {
            // Moves the list to the offending row so the user lands on it; ValueAt counts rows
            // from 0 and SetRecNo from 1.
            Lista.SetRecNo(r + 1);
            return {QStringLiteral("Informe a quantidade para cada produto!"), r + 1};
        }
    return {};
}

TdmEtiquetasProd::TdmEtiquetasProd(TCustomConnection* Db) : Db(Db) {
    DinProduto.SetConnection(Db);
    DinReferencia.SetConnection(Db);
}

// Rows whose SIGNAT is negative or null are left out.
std::vector<TdmEtiquetasProd::TTabelaPreco> TdmEtiquetasProd::TabelasPreco() const {
    std::vector<TTabelaPreco> tabelas;
    auto q = AbreConsulta(Db, {QStringLiteral("SELECT CODFIL, CODPRE, DESPRE FROM TT_TPR WHERE SIGNAT >= 0 "
                                              "ORDER BY CODFIL, CODPRE")});
    for (; !q->Eof(); q->Next())
        tabelas.push_back({q->FieldByName(QStringLiteral("CODFIL"))->AsString(),
                           q->FieldByName(QStringLiteral("CODPRE"))->AsInteger(),
                           q->FieldByName(QStringLiteral("DESPRE"))->AsString()});
    return tabelas;
}

// The left join keeps the configured table even when TT_TPR has no such row; its description is
// then empty. Without any configured code the result is the default value.
TdmEtiquetasProd::TTabelaPreco TdmEtiquetasProd::TabelaPadrao() const {
    auto q =
        AbreConsulta(Db, {QStringLiteral("SELECT CFG.FILPRE, CFG.CODPRE, TPR.DESPRE FROM TT_CFG CFG "
                                         "LEFT JOIN TT_TPR TPR ON TPR.CODFIL = CFG.FILPRE AND TPR.CODPRE = "
                                         "CFG.CODPRE WHERE CFG.CODPRE IS NOT NULL LIMIT 1")});
    if (q->Eof()) return {};
    return {q->FieldByName(QStringLiteral("FILPRE"))->AsString(),
            q->FieldByName(QStringLiteral("CODPRE"))->AsInteger(),
            q->FieldByName(QStringLiteral("DESPRE"))->AsString()};
}

// Reads just the first configuration row. A blank name, or no row at all, falls back to the
// position, so an unnamed second class becomes "2ª CLASSE".
std::array<QString, 4> TdmEtiquetasProd::NomesClasses() const {
    auto q = AbreConsulta(Db, {QStringLiteral("SELECT CLASS1, CLASS2, CLASS3, CLASS4 FROM TT_CFG")});
    std::array<QString, 4> nomes;
    for (int i = 0; i < 4; ++i) {
        const QString nome =
            q->Eof() ? QString() : q->FieldByName(QStringLiteral("CLASS%1").arg(i + 1))->AsString().trimmed();
        nomes[std::size_t(i)] = nome.isEmpty() ? QStringLiteral("%1ª CLASSE").arg(i + 1) : nome;
    }
    return nomes;
}

namespace {

// The first column of the row a key names on a view or table, empty when none.
QString Nome(TCustomConnection* Db, const QString& Sql, const QString& Filial, const QString& Codigo) {
    // An incomplete key cannot name a row, so the database is not asked. Any statement passed here
    // must use both :FILIAL and :CODIGO.
    if (Filial.trimmed().isEmpty() || Codigo.trimmed().isEmpty()) return {};
    auto q =
        AbreConsulta(Db, {Sql}, {{QStringLiteral("FILIAL"), Filial}, {QStringLiteral("CODIGO"), Codigo}});
    return q->Eof() ? QString() : q->Fields(0)->AsString().trimmed();
}

} // namespace

QString TdmEtiquetasProd::NomeProdutor(const QString& Filial, const QString& Codigo) const {
    return Nome(Db, QStringLiteral("SELECT NOMCLI FROM TV_MAR WHERE FILCLI = :FILIAL AND CODCLI = :CODIGO"),
                Filial, Codigo);
}

QString TdmEtiquetasProd::DescricaoProduto(const QString& Filial, const QString& Codigo) const {
    return Nome(Db, QStringLiteral("SELECT DESMAT FROM TT_PRO WHERE FILMAT = :FILIAL AND CODMAT = :CODIGO"),
                Filial, Codigo);
}

// COALESCE is needed because joining a null ULTNOM would make the whole name null; the outer TRIM
// removes the blank left when it is empty.
QString TdmEtiquetasProd::NomeFornecedor(const QString& Filial, const QString& Codigo) const {
    return Nome(
        Db,
        QStringLiteral("SELECT TRIM(NOMCLI || ' ' || COALESCE(ULTNOM, '')) FROM TV_FOR WHERE FILCLI = "
                       ":FILIAL AND CODCLI = :CODIGO"),
        Filial, Codigo);
}

// The list is closed before the filters are judged, so a refused search leaves it closed rather
// than showing earlier results. The caller must check Recusada() on the returned value.
TPesquisaEtiquetas TdmEtiquetasProd::Pesquisa(const TFiltrosEtiqueta& Filtros) {
    DinProduto.Close();
    TPesquisaEtiquetas p = MontaPesquisaEtiquetas(Filtros);
    if (p.Recusada()) return p;
    DinProduto.SQL.Assign(p.Sql);
    for (const auto& [nome, valor] : p.Valores)
        DinProduto.ParamByName(nome)->SetValue(valor);
    DinProduto.Open();
    // Kept only once the statement has opened, as LeParceiros must build its statement for the
    // same source as the rows in the list.
    fonte_ = Filtros.Fonte;
    return p;
}

// Leaves the matching rows open in DinReferencia for CompletaLinha; a blank reference closes any
// earlier match, so it cannot be copied into a row by mistake.
bool TdmEtiquetasProd::LocalizaReferencia(const QString& RefPro, const QString& Filial) {
    DinReferencia.Close();
    if (RefPro.trimmed().isEmpty()) return false;
    const TPesquisaEtiquetas p = MontaReferenciaEtiqueta(RefPro, Filial);
    DinReferencia.SQL.Assign(p.Sql);
    for (const auto& [nome, valor] : p.Valores)
        DinReferencia.ParamByName(nome)->SetValue(valor);
    DinReferencia.Open();
    return !DinReferencia.IsEmpty();
}

// Copies the first row found by LocalizaReferencia into the current list row, then lays the prices
// over it, so a field present in both ends with the price statement's value. Fields are matched by
// name and those the list lacks are ignored; nulls are copied too. The row is not posted here and
// stays in edit or insert state. Without a price row the first copy still stands.
void TdmEtiquetasProd::CompletaLinha(const TFiltrosEtiqueta& Filtros) {
    if (!DinReferencia.Active() || DinReferencia.IsEmpty()) return;
    // A row already being edited or inserted keeps that state, so what the user has typed in other
    // fields is not disturbed.
    if (DinProduto.State() != TDataSetState::dsEdit && DinProduto.State() != TDataSetState::dsInsert)
        DinProduto.Edit();
    DinReferencia.First();
    for (int i = 0; i < DinReferencia.FieldCount(); ++i) {
        TField* s = DinReferencia.Fields(i);
        if (TField* d = DinProduto.FindField(s->FieldName)) d->SetValue(s->Value());
    }
    const TPesquisaEtiquetas p =
        MontaPrecosEtiqueta(DinReferencia.FieldByName(QStringLiteral("REFPRO"))->AsString(), Filtros);
    auto q = AbreConsulta(Db, p.Sql, p.Valores);
    if (q->Eof()) return;
    for (int i = 0; i < q->FieldCount(); ++i) {
        TField* s = q->Fields(i);
        if (TField* d = DinProduto.FindField(s->FieldName)) d->SetValue(s->Value());
    }
}

// Code "0" is answered without the database and carries no file path. Other codes must be one to
// four digits and belong to an active row of TD_ETI; anything else gives the default result.
TFormatoEtiqueta TdmEtiquetasProd::Formato(const QString& Codigo) const {
    const QString codigo = Codigo.trimmed();
    if (codigo == QLatin1String("0")) return {true, true, {}};
    // Checked before the query because the CAST to NUMERIC would raise an error on text such as
    // "12A".
    static const QRegularExpression numero(QStringLiteral("^[0-9]{1,4}$"));
    if (!numero.match(codigo).hasMatch()) return {};
    auto q = AbreConsulta(Db,
                          {QStringLiteral("SELECT RBFILE FROM TD_ETI WHERE CODTAB = CAST(:CODTAB AS NUMERIC) "
                                          "AND ETIATI = 'T'")},
                          {{QStringLiteral("CODTAB"), codigo}});
    if (q->Eof()) return {};
    return {true, false,
            CaminhoFormatoEtiqueta(PastaRelatorios(), q->FieldByName(QStringLiteral("RBFILE"))->AsString())};
}

// Fetches the partner columns for the rows to be printed and describes in Colunas how to splice
// them into the list. Returns false, with both arguments untouched, when the list lacks the
// columns needed; printing then goes on with the list alone. On success Colunas points at
// Parceiros, which the caller must keep alive as long as Colunas is used.
bool TdmEtiquetasProd::LeParceiros(TQuery& Parceiros, TColunasInseridas& Colunas) {
    TField* primeira = DinProduto.Active() ? DinProduto.FindField(PrimeiraColunaParceiro) : nullptr;
    if (!primeira) return false;
    // The partner's branch and code are found by position, as two adjacent columns at a fixed
    // distance from PrimeiraColunaParceiro; the list's statement has to keep that layout.
    const int posicao = primeira->Index() + ColunasAntesChaveParceiro;
    if (posicao + 1 >= DinProduto.FieldCount()) return false;
    TField* filCli = DinProduto.Fields(posicao);
    TField* codCli = DinProduto.Fields(posicao + 1);
    TField* numEnd = DinProduto.FindField(QStringLiteral("NUMEND"));
    TField* filMat = DinProduto.FindField(QStringLiteral("FILMAT"));
    TField* codMat = DinProduto.FindField(QStringLiteral("CODMAT"));
    TField* qtdeti = DinProduto.FindField(QStringLiteral("QTDETI"));
    if (!numEnd || !filMat || !codMat || !qtdeti) return false;
    // the keys of the rows printed, each once
    TChavesParceirosEtiqueta chaves;
    std::map<std::vector<QString>, int> indice;
    // One entry per list row, including those not printed, because MontaLinhasImpressao looks it
    // up by list row number; skipped rows keep -1.
    Colunas.LinhaOrigem.assign(std::size_t(DinProduto.RecordCount()), -1);
    for (int r = 0; r < DinProduto.RecordCount(); ++r) {
        if (int(DinProduto.ValueAt(r, qtdeti).toDouble()) <= 0) continue;
        const std::array<QVariant, 6> valores = {
            DinProduto.ValueAt(r, filCli), DinProduto.ValueAt(r, codCli), DinProduto.ValueAt(r, primeira),
            DinProduto.ValueAt(r, numEnd), DinProduto.ValueAt(r, filMat), DinProduto.ValueAt(r, codMat)};
        std::vector<QString> chave;
        for (const QVariant& v : valores)
            chave.push_back(v.isNull() ? QStringLiteral("\x01") : v.toString()); // null apart from empty
        // Number of the key in order of first appearance. Rows with keys A, B, A get 0, 1, 0, and
        // only A and B are sent.
        const auto [lugar, nova] = indice.emplace(chave, int(indice.size()));
        Colunas.LinhaOrigem[std::size_t(r)] = lugar->second;
        if (!nova) continue;
        // Must follow the order of valores above, as both are walked with the same index.
        QVariantList* listas[] = {&chaves.FilCli, &chaves.CodCli, &chaves.FilEnd,
                                  &chaves.NumEnd, &chaves.FilMat, &chaves.CodMat};
        for (std::size_t i = 0; i < valores.size(); ++i)
            listas[i]->append(valores[i]);
    }
    const TPesquisaEtiquetas p = MontaParceirosEtiqueta(fonte_, chaves);
    Parceiros.SetConnection(Db);
    Parceiros.SQL.Assign(p.Sql);
    for (const auto& [nome, valor] : p.Valores)
        Parceiros.ParamByName(nome)->SetValue(valor);
    Parceiros.Open();
    // each key's row by its number (from 1, in the order the keys went)
    std::vector<int> linhaDaChave(indice.size(), -1);
    TField* n = Parceiros.Fields(0);
    for (int r = 0; r < Parceiros.RecordCount(); ++r) {
        // The statement's first column is the key number, from 1. Only the first row of a key is
        // kept, so a repeated partner row cannot change the result, and a key without a row stays
        // at -1.
        const int k = int(Parceiros.ValueAt(r, n).toLongLong()) - 1;
        if (k >= 0 && k < int(linhaDaChave.size()) && linhaDaChave[std::size_t(k)] < 0)
            linhaDaChave[std::size_t(k)] = r;
    }
    // Turns key numbers into row numbers. If the partner rows come back as B, A, the entries 0, 1,
    // 0 become 1, 0, 1.
    for (int& l : Colunas.LinhaOrigem)
        if (l >= 0) l = linhaDaChave[std::size_t(l)];
    // the print columns are named as the list's statement with every partner column named them
    QStringList campos, inseridos;
    for (int i = 0; i < DinProduto.FieldCount(); ++i)
        campos << DinProduto.Fields(i)->FieldName;
    for (int j = 0; j < Parceiros.FieldCount(); ++j)
        inseridos << Parceiros.Fields(j)->FieldName;
    QStringList colunas = ColunasDosCampos(campos);
    // mid(1) drops the key number, which serves the matching alone and is not printed.
    const QStringList colunasParceiros = ColunasDosCampos(inseridos).mid(1);
    // The same splice MontaLinhasImpressao makes, so that the names line up with its columns: 20
    // list fields and 10 partner fields give 20 - 2 + 9 = 27.
    colunas = colunas.mid(0, posicao) + colunasParceiros + colunas.mid(posicao + 2);
    Colunas.Origem = &Parceiros;
    Colunas.PrimeiraColuna = 1;
    Colunas.Posicao = posicao;
    Colunas.Substitui = 2;
    Colunas.Nomes = NomesCamposResultado(colunas);
    return true;
}

// Starts from a new print table each time, so pointers to the previous qrImpressao or its fields
// are no longer valid afterwards. Controls are disabled during the work, and both the normal and
// the failing path put the list back on its row and enable them again.
void TdmEtiquetasProd::MontaImpressao() {
    qrImpressao = std::make_unique<TVirtualTable>();
    qrImpressao->Name = NomeImpressao;
    DinProduto.DisableControls();
    const TBookmark marca = DinProduto.GetBookmark();
    try {
        // Declared outside the splice description because colunas points into it; both must live
        // until the print rows are written.
        TQuery parceiros;
        TColunasInseridas colunas;
        const bool comParceiros = LeParceiros(parceiros, colunas);
        MontaLinhasImpressao(DinProduto, *qrImpressao, comParceiros ? &colunas : nullptr);
    } catch (...) {
        if (DinProduto.BookmarkValid(marca)) DinProduto.GotoBookmark(marca);
        DinProduto.EnableControls();
        throw;
    }
    if (DinProduto.BookmarkValid(marca)) DinProduto.GotoBookmark(marca);
    DinProduto.EnableControls();
    // Comes last, since it takes its keys from the rows just written to qrImpressao.
    CarregaCaracteristicas();
}

// Builds one table per usage: the key columns, then one text column per characteristic, with one
// row per distinct key among the print rows. The table is opened even when it has no rows, so its
// columns exist in every case.
void TdmEtiquetasProd::CarregaCaracteristicas() {
    for (std::size_t u = 0; u < Usos().size(); ++u) {
        const TUsoCaracteristica& uso = Usos()[u];
        auto tabela = std::make_unique<TVirtualTable>();
        tabela->Name = NomesCaracteristicas[u];
        for (const char* c : uso.Chave)
            tabela->AddField(QLatin1String(c), TFieldType::ftString, 20);
        // the characteristics of the usage, in their order: each a column named by its description
        auto lista = AbreConsulta(Db,
                                  {QStringLiteral("SELECT CODTAB, DESCRT FROM TD_CRT WHERE USODET = :USO "
                                                  "ORDER BY ORDCRT, CODTAB")},
                                  {{QStringLiteral("USO"), QString(uso.Uso)}});
        std::map<qint64, int> coluna; // characteristic code -> field index
        std::set<QString> nomes;
        for (const char* c : uso.Chave)
            nomes.insert(QLatin1String(c));
        for (; !lista->Eof(); lista->Next()) {
            const QString nome = lista->FieldByName(QStringLiteral("DESCRT"))->AsString().trimmed();
            // Column names must be unique regardless of case, and the key names are already taken:
            // a second "Cor" after "COR", or one called "codmat" for products, is left out. Its
            // code then never enters coluna, so its values are ignored below.
            if (nome.isEmpty() || !nomes.insert(nome.toUpper()).second) continue;
            // Has to be read before AddField, while the field count still equals the index of the
            // column about to be added; for 'P', with two key columns, the first characteristic
            // gets 2.
            coluna[lista->FieldByName(QStringLiteral("CODTAB"))->AsLargeInt()] = tabela->FieldCount();
            tabela->AddField(nome, TFieldType::ftString, 254);
        }
        tabela->Open();
        // the keys of the print rows, each once
        std::map<QString, std::vector<QString>> chaves;
        std::vector<TField*> origem;
        for (const char* c : uso.Origem)
            origem.push_back(qrImpressao->FindField(QLatin1String(c)));
        // If the print rows lack one of the key columns, or the usage has no characteristics, no
        // keys are gathered and the table stays empty.
        const bool temChave = std::all_of(origem.begin(), origem.end(), [](TField* f) { return f; });
        if (temChave && !coluna.empty())
            for (int r = 0; r < qrImpressao->RecordCount(); ++r) {
                std::vector<QString> valores;
                for (TField* f : origem)
                    valores.push_back(qrImpressao->ValueAt(r, f).toString().trimmed());
                // A row with no key at all, such as a label without a customer, is skipped; a
                // partly filled key is kept.
                if (std::all_of(valores.begin(), valores.end(), [](const QString& v) { return v.isEmpty(); }))
                    continue;
                chaves.emplace(ChaveTexto(valores), valores);
            }
        if (!chaves.empty()) {
            QStringList juntas;
            for (const auto& [texto, valores] : chaves)
                juntas << texto;
            QStringList colunas;
            for (const char* c : uso.Chave)
                colunas << QStringLiteral("TRIM(CAST(CXT.%1 AS VARCHAR(20)))").arg(QLatin1String(c));
            // Every key travels in one bound text, parts separated by tabs and keys by line feeds,
            // which STRING_TO_ARRAY splits again. Keys 1/A10 and 1/B20 are compared as two array
            // elements, so one statement serves however many rows are printed.
            auto valores =
                AbreConsulta(Db,
                             {QStringLiteral("SELECT ") + colunas.join(QStringLiteral(" || CHR(9) || ")) +
                                  QStringLiteral(" AS CHAVE, CXT.CODCRT, CXT.DESCRT FROM %1 CXT")
                                      .arg(QLatin1String(uso.Tabela)),
                              QStringLiteral("WHERE ") + colunas.join(QStringLiteral(" || CHR(9) || ")) +
                                  QStringLiteral(" = ANY (STRING_TO_ARRAY(:CHAVES, CHR(10)))")},
                             {{QStringLiteral("CHAVES"), juntas.join(QLatin1Char('\n'))}});
            std::map<QString, std::map<int, QVariant>> porChave;
            for (; !valores->Eof(); valores->Next()) {
                const auto c = coluna.find(valores->FieldByName(QStringLiteral("CODCRT"))->AsLargeInt());
                if (c == coluna.end()) continue;
                // Values are gathered by key text and column index; when a key has the same
                // characteristic twice, the row read last wins.
                porChave[valores->FieldByName(QStringLiteral("CHAVE"))->AsString()][c->second] =
                    valores->FieldByName(QStringLiteral("DESCRT"))->AsString();
            }
            tabela->BeginLoad();
            for (const auto& [texto, chave] : chaves) {
                std::vector<QVariant> linha(std::size_t(tabela->FieldCount()));
                // The key columns were added first, so part i of the key belongs in field i.
                for (std::size_t i = 0; i < chave.size(); ++i)
                    linha[i] = chave[i];
                const auto v = porChave.find(texto);
                // a key without any value of its own still gets its row, its characteristics empty
                for (const auto& [cod, indice] : coluna)
                    linha[std::size_t(indice)] = v != porChave.end() && v->second.count(indice)
                                                     ? v->second.at(indice)
                                                     : QVariant(QString());
                tabela->LoadRow(linha);
            }
            tabela->EndLoad();
        }
        tabela->First();
        // Stored only when complete: if a statement above fails, the table already held for this
        // usage stays in place.
        qrCaracterizacao[u] = std::move(tabela);
    }
}
