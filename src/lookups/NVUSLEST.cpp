/*
 * Searches the stock balance of a product up to a given day and leaves rows, key, price, column
 * layout and footer texts for the screen to show. LeParametros and Prepara come first; Pesquisa
 * then checks its input, picks the current or the historical query and loads the rest from the
 * first row found. The location list read by a search is shared by its SQL, layout, formats,
 * totals and by Recalcula, so these agree on the columns. The branch remembered by LinhaAtual
 * decides the row on which a search or recalculation ends.
 */
#include "lookups/NVUSLEST.h"

#include "foundation/NVUArquivoIni.h"
#include "foundation/NVUFNGER.h"
#include "foundation/NVUMensagens.h"
#include "foundation/NVUParamCfgSistema.h"
#include "platform/Connection.h"
#include "platform/IniFiles.h"
#include "platform/SysUtils.h"

namespace {
const QString kSecao = QStringLiteral("_frmSalEst");
const QString kErro = QStringLiteral("Erro");
// Position counted from 1 in the permission string, so Recalcula reads index 149.
constexpr int kPermissaoRecalculo = 150;

// A null destination is skipped, which lets callers of Pesquisa leave out the field argument.
void Campo(TCampoSaldo* Destino, TCampoSaldo Valor) {
    if (Destino) *Destino = Valor;
}
} // namespace

TConsultaSaldoEstoque::TConsultaSaldoEstoque(TdmSalEst& Dm) : dm_(Dm) {}

// Both flags stay false until this has run, and Pesquisa hands them on when it builds the query
// and the layout, so it must be called before the first search.
void TConsultaSaldoEstoque::LeParametros(TCustomConnection* Uni) {
    FConsideraEntradasPendentes =
        TFabricaParamCfgSistema::CriaBoo(Uni, QStringLiteral("CONSID_ENTPEN_SALREA"), QString())->Valor;
    FConsideraSaidasPendentes =
        TFabricaParamCfgSistema::CriaBoo(Uni, QStringLiteral("CONSID_SAIPEN_SALREA"), QString())->Valor;
}

// The empty query and the first layout are built from the same location list, so the grid has
// matching columns before any search.
void TConsultaSaldoEstoque::Prepara() {
    locais_ = dm_.AbreEstoques();
    dm_.AbreSaldo(MontaSQLSaldoVazio(locais_));
    layout_ = LayoutSaldoInicial(locais_);
    rodapes_.clear();
}

TConsultaSaldoEstoque::TResultado TConsultaSaldoEstoque::Pesquisa(const QString& Texto, const QDate& Data,
                                                                  TCampoSaldo* CampoFalho) {
    Campo(CampoFalho, TCampoSaldo::Nenhum);
    if (dm_.ReferenciaBasicaComGrade(Texto)) {
        Mensagem(
            QStringLiteral("Não são permitidas pesquisas pela referência básica com produtos que usam grade. "
                           "Por favor, refaça sua pesquisa."),
            QStringLiteral("Aviso"), 2);
        Campo(CampoFalho, TCampoSaldo::Produto);
        return TResultado::Parada;
    }
    // Held in a local until all checks pass: a refused search leaves kit_ describing the result
    // still on screen.
    const bool kit = dm_.EhKit(Texto);
    if (Texto.trimmed().isEmpty()) {
        Mensagem(QStringLiteral("Preencha o Campo Produto!"), kErro, 0);
        Campo(CampoFalho, TCampoSaldo::Produto);
        return TResultado::Parada;
    }
    if (!Data.isValid()) {
        Mensagem(QStringLiteral("Preencha o Campo Data!"), kErro, 0);
        Campo(CampoFalho, TCampoSaldo::Data);
        return TResultado::Parada;
    }
    // Read once, so the refusal and the choice of query cannot disagree around midnight. With the
    // server on 10 May, 11 May is refused, 10 May takes the current balance and 9 May the
    // historical one.
    const QDate hoje = dm_.DataHoraServidor().date();
    if (hoje < Data) {
        Mensagem(QStringLiteral("Data não pode ser maior que hoje!"), kErro, 0);
        Campo(CampoFalho, TCampoSaldo::Data);
        return TResultado::Parada;
    }

    // the server's date decides, as it decided the check above
    kit_ = kit;
    historico_ = hoje > Data;
    // Read again for each search, because locations may have changed since Prepara; everything
    // below must use this list.
    locais_ = dm_.AbreEstoques();
    dm_.qrDin_Saldo.Close();
    const TComandoSQL comando =
        historico_ ? MontaSQLSaldoHistorico(Texto, locais_, Data)
                   : MontaSQLSaldoAtual(Texto, locais_, kit_, Data, FConsideraEntradasPendentes);
    layout_ = LayoutSaldo(locais_, FConsideraEntradasPendentes, FConsideraSaidasPendentes);
    rodapes_.clear();
    dm_.AbreSaldo(comando);
    if (dm_.qrDin_Saldo.IsEmpty()) {
        Mensagem(QStringLiteral("A pesquisa não retornou nenhum resultado"), QStringLiteral("Aviso"), 1);
        return TResultado::Vazia;
    }
    TDataSet& r = dm_.qrDin_Saldo;
    r.First();
    // The first row's key stands for the whole result: promotions, price and pending deliveries
    // are all loaded with it.
    chave_.FilMat = r.FieldByName(QStringLiteral("FILMAT"))->AsString();
    chave_.CodMat = r.FieldByName(QStringLiteral("CODMAT"))->AsString();
    chave_.CodCor = r.FieldByName(QStringLiteral("CODCOR"))->AsInteger();
    chave_.CodTam = r.FieldByName(QStringLiteral("CODTAM"))->AsInteger();

    dm_.AbrePromocoes(chave_);
    if (TField* f = dm_.qrDin_Promocoes.FindField(QStringLiteral("PROMOCAO"))) FormataCampoNumerico(f, 10, 2);
    promocoes_ = !dm_.qrDin_Promocoes.IsEmpty();
    preco_ = dm_.PrecoVarejo(chave_);
    Formata();
    Totaliza();
    dm_.AbreDetalhe(Texto);
    // Must follow Totaliza, which ends on the first row and would undo the positioning.
    Posiciona();
    dm_.AbreEntregasPendentes(chave_);
    return TResultado::Encontrada;
}

// Columns missing from the open result are skipped. The formats are applied after each opening, so
// Recalcula calls this again when it has reopened the query.
void TConsultaSaldoEstoque::Formata() {
    for (const QString& campo : CamposSaldo(locais_, !kit_))
        if (TField* f = dm_.qrDin_Saldo.FindField(campo)) FormataCampoNumerico(f, 7, 4);
}

// Adds up each balance column over all rows and stores the text under the upper-case field name,
// the key that readers of Rodapes() must use. Rows of 2.5 and 1.25 give 3.75, shown with four
// decimals. The cursor ends on the first row.
void TConsultaSaldoEstoque::Totaliza() {
    rodapes_.clear();
    TDataSet& r = dm_.qrDin_Saldo;
    std::map<QString, double> somas;
    const QStringList campos = CamposSaldo(locais_, !kit_);
    r.DisableControls();
    try {
        for (r.First(); !r.Eof(); r.Next())
            for (const QString& campo : campos)
                if (TField* f = r.FindField(campo)) somas[campo] += f->AsFloat();
        r.First();
    } catch (...) {
        // Without this a failed read would leave the grid frozen; the error still reaches the
        // caller.
        r.EnableControls();
        throw;
    }
    r.EnableControls();
    for (const QString& campo : campos)
        if (r.FindField(campo))
            rodapes_[campo.toUpper()] = FormatFloat(QStringLiteral("#,##0.0000"), somas[campo]);
}

void TConsultaSaldoEstoque::Posiciona() {
    TDataSet& r = dm_.qrDin_Saldo;
    // Locate runs only when a branch is remembered; if that branch is not in the result, the first
    // row becomes current.
    if (FUltimaFilial.isEmpty() || !r.Locate(QStringLiteral("CODFIL"), FUltimaFilial)) r.First();
}

// Called on grid movement, so a closed or empty result is ignored and the remembered branch
// survives until the next search.
void TConsultaSaldoEstoque::LinhaAtual() {
    try {
        if (dm_.qrDin_Saldo.Active() && !dm_.qrDin_Saldo.IsEmpty())
            FUltimaFilial = dm_.qrDin_Saldo.FieldByName(QStringLiteral("CODFIL"))->AsString();
    } catch (const std::exception&) {
        // a row that cannot be read leaves the remembered branch as it was
    }
}

bool TConsultaSaldoEstoque::Recalcula(const QString& Permissoes) {
    // The length test comes first because at(149) needs at least 150 characters. A string of 149
    // characters is refused, as is a longer one whose 150th character is not S.
    if (Permissoes.size() < kPermissaoRecalculo ||
        Permissoes.at(kPermissaoRecalculo - 1) != QLatin1Char('S')) {
        Mensagem(QStringLiteral("Usuário não tem permissão para recalcular saldo."), kErro, 0);
        return false;
    }
    TDataSet& r = dm_.qrDin_Saldo;
    TCustomConnection* conexao = dm_.Conexao();
    // walking the rows and reading them again moves the grid: the user's branch stays current,
    // also when the recalculation fails
    const QString ultima = FUltimaFilial;
    // The order matters: enabling the controls may move the grid and, through LinhaAtual,
    // overwrite the branch, so it is restored afterwards and only then used to position. The
    // Active test covers a failure between Close and Open, when there are no rows to stand on.
    auto volta = [&] {
        r.EnableControls();
        FUltimaFilial = ultima;
        if (r.Active()) Posiciona();
    };
    r.DisableControls();
    try {
        {
            // The inner block ends the transaction before the result is read again.
            TTransactionGuard guarda(conexao);
            for (r.First(); !r.Eof(); r.Next()) {
                TChaveGrade chave;
                chave.FilMat = r.FieldByName(QStringLiteral("FILMAT"))->AsString();
                chave.CodMat = r.FieldByName(QStringLiteral("CODMAT"))->AsString();
                chave.CodCor = r.FieldByName(QStringLiteral("CODCOR"))->AsInteger();
                chave.CodTam = r.FieldByName(QStringLiteral("CODTAM"))->AsInteger();
                const QString filial = r.FieldByName(QStringLiteral("CODFIL"))->AsString();
                // One statement for each row and location: 3 rows and 2 locations run 6 updates.
                for (const TLocalEstoque& local : locais_) {
                    const TComandoSQL c = MontaSQLAtualizaMov(filial, chave, local.Codigo);
                    conexao->ExecSQL(c.Texto(), c.Parametros);
                }
            }
            guarda.Commit();
        }
        // The open rows still hold the balances from before the update, so they are fetched again,
        // then formatted and totalled.
        r.Close();
        r.Open();
        Formata();
        Totaliza();
    } catch (...) {
        volta();
        throw;
    }
    volta();
    return true;
}

// The layout, location list, key, price and remembered branch are kept; only the open data, the
// promotion flag and the footers go.
void TConsultaSaldoEstoque::Cancela() {
    dm_.qrDin_Saldo.Close();
    dm_.qrDin_Promocoes.Close();
    dm_.Detalhe.Close();
    dm_.qr_EntregasPendentes.Close();
    promocoes_ = false;
    rodapes_.clear();
}

QString LeFilialIni(const QString& Apelido, const QString& FilialAtual) {
    TIniFile ini(ArquivoIni());
    const QString secao = kSecao + Apelido;
    if (!ini.SectionExists(secao)) return {};
    return ini.ReadString(secao, QStringLiteral("Filial"), FilialAtual);
}

// The whole section is erased first, so Filial is the only key left in it. For the login "ana" the
// section is "_frmSalEstana".
void GravaFilialIni(const QString& Apelido, const QString& Filial) {
    TIniFile ini(ArquivoIni());
    const QString secao = kSecao + Apelido;
    if (ini.SectionExists(secao)) ini.EraseSection(secao);
    ini.WriteString(secao, QStringLiteral("Filial"), Filial);
}
