/*
 * Builds a pivot of one product's stock by size, with balances and retail and wholesale prices
 * side by side, and shows one of these kinds at a time. SelecionaProduto loads the product,
 * Pesquisa checks the screen's input against it, and MontaSaldoGrade opens the query and writes
 * the column layout. The size list loaded there drives the SQL, the layout and the visibility set
 * by TipoExibicao, so all three must use the same list. The chosen display kind outlives a search.
 */
#include "lookups/NVUSLGRA.h"

#include "foundation/NVUFNGER.h"
#include "foundation/NVUMensagens.h"
#include "lookups/NVUBuscasEstoque.h"

namespace {

const QString kErroPesquisa = QStringLiteral("Erro ao realizar pesquisa.");

// The focus is set before the text is added, so an empty list marks the first problem. With the
// date and the stock location both missing, two messages are shown and the focus goes to the date.
void Falha(QStringList& Problemas, TCampoSaldoGrade* Campo, const QString& Texto, TCampoSaldoGrade Onde) {
    if (Problemas.isEmpty() && Campo) *Campo = Onde;
    Problemas << Texto;
}

void MostraProblemas(const QStringList& Problemas) {
    QString texto = kErroPesquisa + QLatin1Char('\n');
    for (const QString& p : Problemas)
        texto += p + QLatin1Char('\n');
    Mensagem(texto, QStringLiteral("Erro"), 0);
}

} // namespace

TSaldoGrade::TSaldoGrade(TdmSaldoGrade& Dm) : dm_(Dm) {}

bool TSaldoGrade::ProdutoCarregado() const {
    return dm_.qrProduto.Active() && !dm_.qrProduto.IsEmpty();
}

// Referencia is both input and output. On success it is replaced by the base reference of the
// loaded record, which also fills in a text that was blank.
bool TSaldoGrade::SelecionaProduto(QString& Referencia) {
    bool achou;
    if (!Referencia.trimmed().isEmpty()) {
        achou = dm_.AbreProdutoReferencia(Referencia);
    } else {
        QString filmat, codmat;
        // Leaving the product search without a choice shows no message, but the previous product
        // is closed so that it cannot be searched by mistake.
        if (!LocalizaProdutoEstoque(filmat, codmat)) {
            dm_.qrProduto.Close();
            return false;
        }
        achou = dm_.AbreProdutoChave(filmat, codmat);
    }
    if (!achou) {
        Mensagem(QStringLiteral("Produto não localizado."), QStringLiteral("Aviso"), 1);
        // Closing makes ProdutoCarregado false, and Pesquisa then refuses to run.
        dm_.qrProduto.Close();
        return false;
    }
    Referencia = dm_.qrProduto.FieldByName(QStringLiteral("REFBAS"))->AsString();
    return true;
}

// Gathers all problems before showing them, so the user can correct everything at once. A refusal
// here returns before MontaSaldoGrade, so a pivot already open stays as it is.
bool TSaldoGrade::Pesquisa(const TEntradasSaldoGrade& e, TCampoSaldoGrade* Campo) {
    if (Campo) *Campo = TCampoSaldoGrade::Nenhum;
    QStringList problemas;
    if (e.Referencia.trimmed().isEmpty())
        Falha(problemas, Campo, QStringLiteral("Preencha o Campo \"Referência básica\" do Produto!"),
              TCampoSaldoGrade::Referencia);
    // Independent of the check above: a typed reference is not enough, the product must also have
    // been loaded by SelecionaProduto.
    if (!ProdutoCarregado())
        Falha(problemas, Campo, QStringLiteral("Produto não Localizada!"), TCampoSaldoGrade::Referencia);
    // The server's date is compared only with a valid date, so the two date messages never appear
    // together.
    if (!e.Data.isValid())
        Falha(problemas, Campo, QStringLiteral("Preencha o Campo \"Saldo até Dia\"!"),
              TCampoSaldoGrade::Data);
    else if (dm_.DataServidor() < e.Data)
        Falha(problemas, Campo, QStringLiteral("Data do Saldo não pode ser maior que hoje!"),
              TCampoSaldoGrade::Data);
    // An unticked branch is not checked and goes on as an empty text, even if the combo still
    // holds a code. The wholesale table has no check either, as it may be blank.
    if (e.FilialMarcada && e.Filial.trimmed().isEmpty())
        Falha(problemas, Campo, QStringLiteral("Preencha o Campo \"Filial\"!"), TCampoSaldoGrade::Filial);
    if (e.TabelaVarejo.trimmed().isEmpty())
        Falha(problemas, Campo, QStringLiteral("Tabela de Preço Varejo não informada!"),
              TCampoSaldoGrade::TabelaVarejo);
    if (e.Estoque.trimmed().isEmpty())
        Falha(problemas, Campo, QStringLiteral("Estoque não informada!"), TCampoSaldoGrade::Estoque);
    if (!problemas.isEmpty()) {
        MostraProblemas(problemas);
        return false;
    }
    // The key comes from the loaded record, not from the typed reference.
    TDataSet& p = dm_.qrProduto;
    return MontaSaldoGrade(p.FieldByName(QStringLiteral("FILMAT"))->AsString(),
                           p.FieldByName(QStringLiteral("CODMAT"))->AsString(),
                           p.FieldByName(QStringLiteral("CODGRA"))->AsInteger(),
                           e.FilialMarcada ? e.Filial : QString(), e.TabelaVarejo, e.TabelaAtacado, e.Estoque,
                           e.Data);
}

// Repeats the essential checks because it can be called directly, without Pesquisa.
bool TSaldoGrade::MontaSaldoGrade(const QString& FilMat, const QString& CodMat, int CodGra,
                                  const QString& Filial, const QString& TabelaVarejo,
                                  const QString& TabelaAtacado, const QString& Estoque, const QDate& Data) {
    // Done before the checks, so a refused call leaves neither old rows nor old column lines
    // behind.
    FechaPesquisa();
    QStringList problemas;
    if (FilMat.trimmed().isEmpty() || CodMat.trimmed().isEmpty())
        problemas << QStringLiteral("Produto não informada!");
    // The same reading serves the future-date check and the historical flag below. If today is the
    // 10th, the 9th is historical and the 10th is not.
    const QDate hoje = dm_.DataServidor();
    if (Data.isValid() && hoje < Data)
        problemas << QStringLiteral("Data do Saldo não pode ser maior que hoje!");
    if (!Data.isValid()) problemas << QStringLiteral("Não informado a Data para Saldo!");
    if (TabelaVarejo.trimmed().isEmpty())
        problemas << QStringLiteral("Tabela de Preço Varejo não informada!");
    if (Estoque.trimmed().isEmpty()) problemas << QStringLiteral("Estoque não informada!");
    if (!problemas.isEmpty()) {
        MostraProblemas(problemas);
        return false;
    }

    tamanhos_ = dm_.AbreTamanhos(CodGra);
    TFiltroSaldoGrade f;
    f.FilMat = FilMat;
    f.CodMat = CodMat;
    f.Filial = Filial.trimmed();
    f.TabelaVarejo = TabelaVarejo.trimmed();
    f.TabelaAtacado = TabelaAtacado.trimmed();
    f.Estoque = Estoque;
    f.Data = Data;
    f.Historico = hoje > Data;
    const TComandoSQL comando = MontaSQLSaldoGrade(f, tamanhos_);
    // a grade without a balance size has no column to show
    if (!comando.Linhas.isEmpty()) {
        dm_.qrPesquisa.Close();
        dm_.qrPesquisa.SetConnection(dm_.Conexao());
        comando.AplicaEm(dm_.qrPesquisa);
        dm_.qrPesquisa.Open();
    }
    // The first test must stay first: with an empty command the query was never opened, and
    // IsEmpty is not asked.
    if (comando.Linhas.isEmpty() || dm_.qrPesquisa.IsEmpty()) {
        Mensagem(QStringLiteral("Nenhum registro satisfaz a condição."), QStringLiteral("Erro"), 0);
        FechaPesquisa();
        return false;
    }

    // Each line holds tab-separated parts, beginning with field name, width and title.
    layout_ =
        QStringList{QStringLiteral("FILIAL\t25\tFilial\tF\t"), QStringLiteral("ITEDIV\t10\tDivisão\tF\t")};
    // Three separate lists keep the columns grouped by kind instead of by size. Two balance sizes
    // give 2 leading lines, 2 balances, 2 retail prices, 2 wholesale prices and the total: 9
    // lines.
    QStringList sld, var, ata;
    for (const TTamanhoGrade& t : tamanhos_) {
        if (!t.Saldo()) continue;
        // The suffix ties a size to its fields and must match the one used in the SQL. For a
        // suffix 01 the fields are SLD01, VAR01 and ATA01.
        const QString s = SufixoTamanho(t.Codigo);
        sld << QStringLiteral("SLD%1\t15\t%2\tF\tSaldo Real").arg(s, t.Nome);
        var << QStringLiteral("VAR%1\t15\t%2\tF\tPreço Varejo").arg(s, t.Nome);
        ata << QStringLiteral("ATA%1\t15\t%2\tF\tPreço Atacado").arg(s, t.Nome);
        FormataCampoNumerico(dm_.qrPesquisa.FieldByName(QStringLiteral("SLD") + s), 7, 4);
        FormataCampoNumerico(dm_.qrPesquisa.FieldByName(QStringLiteral("VAR") + s), 12, 2);
        FormataCampoNumerico(dm_.qrPesquisa.FieldByName(QStringLiteral("ATA") + s), 12, 2);
    }
    layout_ << sld << var << ata << QStringLiteral("SLDTOT\t10\tSaldo~Total\tF\t");
    FormataCampoNumerico(dm_.qrPesquisa.FieldByName(QStringLiteral("SLDTOT")), 14, 4);
    // These fields stay readable in the rows but are not shown; a name the query lacks is skipped.
    for (const char* oculto : {"CODFIL", "FILMAT", "CODMAT", "CODCOR", "CODSAL", "FATCON"})
        if (TField* f = dm_.qrPesquisa.FindField(QLatin1String(oculto))) f->Visible = false;
    // Reuses the kind chosen before this search; passing true bypasses the wholesale-table
    // warning.
    TipoExibicao(tipo_, true);
    return true;
}

// The layout is cleared with the data so that Layout() does not describe a closed result. Sizes
// and display kind are kept.
void TSaldoGrade::FechaPesquisa() {
    dm_.qrPesquisa.Close();
    dm_.qrSubDivisoes.Close();
    layout_.clear();
}

void TSaldoGrade::TipoExibicao(QChar Tipo, bool TemTabelaAtacado) {
    if (Tipo == QLatin1Char('A') && !TemTabelaAtacado) {
        Mensagem(QStringLiteral("Tabela de Preço de Atacado não configurada."), QStringLiteral("Aviso"), 1);
        return;
    }
    // Stored before the test for open data, so a kind chosen without a result is still remembered
    // for the next search.
    tipo_ = Tipo;
    if (!dm_.qrPesquisa.Active() || !dm_.qrSubDivisoes.Active()) return;
    // The total adds up balances, so it is shown with kind E only. With V, the VAR columns are
    // visible and the SLD, ATA and SLDTOT columns are hidden.
    if (TField* f = dm_.qrPesquisa.FindField(QStringLiteral("SLDTOT"))) f->Visible = Tipo == QLatin1Char('E');
    for (const TTamanhoGrade& t : tamanhos_) {
        if (!t.Saldo()) continue;
        const QString s = SufixoTamanho(t.Codigo);
        for (const auto& [prefixo, tipo] :
             {std::pair{"SLD", 'E'}, std::pair{"VAR", 'V'}, std::pair{"ATA", 'A'}})
            if (TField* f = dm_.qrPesquisa.FindField(QLatin1String(prefixo) + s))
                f->Visible = Tipo == QLatin1Char(tipo);
    }
}
