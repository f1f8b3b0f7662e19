/*
 * Runs the scan-field dialogue for picking and checking the goods of an invoice, an order or a
 * replenishment. ProcessaEnter reads each text as a key, a password, a command or a product count,
 * depending on EntradaPendente and Situacao (0 counting, 1 redo asked, 2 cancel asked, 3
 * comparison shown). A load leaves three closures in DefineDocumento, through which reopening,
 * redoing and cancelling work alike for all three documents. Counts go row by row to the data
 * module with the row's SIGNAT as version, and SalvaContagem later checks those versions, splits
 * rows and commits. Display state gathers in tela_, which visao_.Mostra() puts on screen.
 */
#include "fulfilment/NVUSeparacaoMer.h"

#include "foundation/NVUArquivoIni.h"
#include "foundation/NVUCRMD5.h"
#include "foundation/NVUFNGER.h"
#include "foundation/NVUFNGERUsuario.h"
#include "foundation/NVUFuncoes.h"
#include "foundation/NVUMensagens.h"
#include "fulfilment/nvdsepme.h"
#include "platform/Dialogs.h"
#include "platform/EditMask.h"
#include "platform/IniFiles.h"
#include "platform/Paths.h"
#include "platform/Sons.h"
#include "shell/NVUSessao.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>

namespace {

const QString kProdutoNaoConsta = QStringLiteral("Produto não consta na NF/Pedido!");
const QString kInformeDocumento = QStringLiteral("Informe o número da NF/Pedido!");
const QString kJaSeparada = QStringLiteral("Esta NF/Pedido já foi separada!");
const QString kRefazer = QStringLiteral("Confirma refazer a separação?");
const QString kItemAlterado = QStringLiteral("Item alterado em outra estação!");
const QString kSeparacaoAlterada = QStringLiteral(
    "Um item desta NF/Pedido foi alterado em outra estação depois de aberto nesta e a "
    "separação não foi gravada.\r\nOs itens foram lidos novamente: confira-os e refaça as suas "
    "contagens.");

// A refusal of a load, shown as an alert.
class ERecusaCarga : public Exception {
  public:
    using Exception::Exception;
};

// A save over rows another workstation wrote meanwhile.
class ESeparacaoAlterada : public Exception {
  public:
    using Exception::Exception;
};

double R4(double v) {
    return ArredondaDecimais(v, 4);
}

double Valor(const TDataSet& q, const QString& Campo) {
    return q.FieldByName(Campo)->AsFloat();
}

QString Texto(const TDataSet& q, const QString& Campo) {
    return q.FieldByName(Campo)->AsString();
}

QString FilialAtual() {
    return Sessao ? Sessao->FilialAtual : QString();
}

} // namespace

// The data module is held by reference and must outlive the screen. The handlers set here capture
// this, and DonoEventos records whose handlers they are, so that the destructor knows whether it
// may remove them.
TSeparacaoMer::TSeparacaoMer(TdmSeparacaoMer& dm_, IVisaoSeparacao& Visao) : dm(dm_), visao_(Visao) {
    dm.DonoEventos = this;
    // The cast requires each dataset in dm.DataSets() to be a TQuery.
    for (TDataSet* ds : dm.DataSets())
        LigaEventos(*static_cast<TQuery*>(ds));
    // a count the database did not take is not left looking written
    dm.AoFalharContagem = [this](const QString& FilVol, const QString& Sequen, bool Conferencia_,
                                 const QString& Erro) {
        MostraMensagem(QStringLiteral("A contagem não foi gravada!"), Erro, true);
        ReleContagem(FilVol, Sequen, Conferencia_);
    };
    // a row another workstation wrote meanwhile: the other rows' counts go first, then the
    // document is read again as the database holds it
    dm.AoRecusarContagem = [this](const QString&, const QString&, bool) {
        // Set before the guard can return, so that a refusal met during the flush below also stops
        // a running btSalvaClick. relendo_ keeps such a nested refusal from starting a second
        // flush and a second reload.
        alterada_ = true;
        if (relendo_) return;
        relendo_ = true;
        dm.GravaContagensPendentes();
        relendo_ = false;
        ReleDocumento();
        MostraMensagem(kItemAlterado,
                       QStringLiteral("A contagem não foi gravada: os itens foram lidos novamente."), true);
    };
}

TSeparacaoMer::~TSeparacaoMer() {
    // a screen opened meanwhile keeps its own handlers
    if (dm.DonoEventos != this) return;
    // The handlers captured this and would point to a destroyed screen if they stayed. The filter
    // goes off as well, since the handler that judged its rows is removed.
    dm.DonoEventos = nullptr;
    dm.AoFalharContagem = nullptr;
    dm.AoRecusarContagem = nullptr;
    for (TDataSet* ds : dm.DataSets()) {
        ds->AfterOpen = nullptr;
        ds->OnFilterRecord = nullptr;
        ds->SetFiltered(false);
    }
}

void TSeparacaoMer::LigaEventos(TQuery& q) {
    // after each open in picking mode the open-only filter follows the button again
    q.AfterOpen = [this](TDataSet* ds) {
        // The handler hangs on all the datasets, but AplicaFiltro works on the one Itens() returns
        // for the current document, so an opening of another one is passed over.
        if (!Conferencia && ds == &Itens()) AplicaFiltro();
    };
    q.OnFilterRecord = [this](TDataSet* ds, bool& aceita) { aceita = AceitaLinha(ds); };
}

TQuery& TSeparacaoMer::Itens() const {
    return dm.Itens(Documento);
}

// Numbers count from 1, so Permissao(176) reads index 175. Without a session, or with a number
// outside the list, the right counts as not granted.
bool TSeparacaoMer::Permissao(int Numero) const {
    return Sessao && Numero >= 1 && Numero <= int(Sessao->Permissoes.size()) &&
           Sessao->Permissoes[Numero - 1];
}

// ---- lifecycle ----

void TSeparacaoMer::FormCreate() {
    // A starting value: Carrega replaces it for each document, with false for an invoice and with
    // right 176 again for an order or a replenishment.
    ContagemVisivel = Permissao(176);
    ImprimeAposSalvar = false;
}

// The mode decides which fields are counted (CampoContado, CampoBusca), so it has to be set before
// a document is loaded. The filter button's saved state is read for picking alone, because
// checking hides no rows.
void TSeparacaoMer::DefineModo(bool Conferencia_) {
    Conferencia = Conferencia_;
    tela_.Conferencia = Conferencia;
    ConfiguraColunas();
    if (!Conferencia) LeFiltro();
    visao_.Mostra();
}

void TSeparacaoMer::FormShow() {
    LeConfiguracaoEtiqueta();
    MascaraLocalizacao = dm.MascaraLocalizacao();
    // Makes AtualizaEstadoTela take its empty-screen branch. The location mask has to be read
    // before that call, since FormataCampos runs inside it and uses the mask.
    DocumentoCarregado = false;
    AtualizaEstadoTela();
}

void TSeparacaoMer::FormClose() {
    if (!Conferencia) GravaFiltro();
    // Queued counts are written while the datasets are still open: the handlers for a failed or
    // refused count look for the row in them and correct it there.
    dm.GravaContagensPendentes();
    dm.Fecha();
}

namespace {

// The section name begins with the user's ApelidoUsuario, so users sharing one ini file each keep
// their own filter state.
QString SecaoFiltro() {
    return (Sessao ? Sessao->ApelidoUsuario : QString()) + QStringLiteral("SEPARACAOMERCADORIAS");
}

} // namespace

void TSeparacaoMer::LeConfiguracaoEtiqueta() {
    const QString arquivo = ArquivoIni();
    if (arquivo.isEmpty()) return;
    // A missing ini file is created with printing off and an empty format, and the fields take the
    // same values. Without any ini path the fields stay as they were.
    if (!QFileInfo::exists(arquivo)) {
        GravaConfiguracaoEtiqueta(false, QString());
        return;
    }
    const TIniFile ini(arquivo);
    ImprimeEtiqueta = ini.ReadBool(QStringLiteral("Config"), QStringLiteral("CFG_SM_IMPRIME"), false);
    FormatoEtiqueta = ini.ReadString(QStringLiteral("Config"), QStringLiteral("CFG_SM_FORMATO"), QString());
    visao_.Mostra();
}

// The fields change even when there is no ini path; the setting then lasts as long as this object.
void TSeparacaoMer::GravaConfiguracaoEtiqueta(bool Imprime, const QString& Formato) {
    ImprimeEtiqueta = Imprime;
    FormatoEtiqueta = Formato;
    const QString arquivo = ArquivoIni();
    if (!arquivo.isEmpty()) {
        TIniFile ini(arquivo);
        ini.WriteBool(QStringLiteral("Config"), QStringLiteral("CFG_SM_IMPRIME"), Imprime);
        ini.WriteString(QStringLiteral("Config"), QStringLiteral("CFG_SM_FORMATO"), Formato);
    }
    visao_.Mostra();
}

void TSeparacaoMer::LeFiltro() {
    const QString arquivo = ArquivoIni();
    if (arquivo.isEmpty()) return;
    tela_.Filtrar.Abaixado = TIniFile(arquivo).ReadBool(SecaoFiltro(), QStringLiteral("btFiltrar"), false);
}

void TSeparacaoMer::GravaFiltro() {
    const QString arquivo = ArquivoIni();
    if (arquivo.isEmpty()) return;
    TIniFile(arquivo).WriteBool(SecaoFiltro(), QStringLiteral("btFiltrar"), tela_.Filtrar.Abaixado);
}

// ---- the scan field ----

void TSeparacaoMer::Enter() {
    ProcessaEnter(visao_.TextoEntrada());
}

void TSeparacaoMer::FinalizaEntrada() {
    visao_.DefineTextoEntrada(QString());
    visao_.DefineMascaraEntrada(QString());
    // EntradaPendente is read here before the next line resets it, because password mode is
    // switched off just when a password was the pending entry.
    if (EntradaPendente == TEntradaPendente::Senha) visao_.DefineModoSenha(false);
    EntradaPendente = TEntradaPendente::Nenhuma;
    visao_.Mostra();
}

// The order of the tests matters. A waiting cancel blocks most texts first, then a pending
// document key is taken, then a pending password, and what is left is read as a command or a
// product. Moving the commands up would let a password "C" save the document.
void TSeparacaoMer::ProcessaEnter(const QString& Texto) {
    // A pending password passes the block below even while a cancel waits, since it may be any
    // text.
    const bool senha = EntradaPendente == TEntradaPendente::Senha;
    // while a cancel waits, only its own commands pass
    if (tela_.Cancela.Abaixado && !senha) {
        const bool comando = Texto == QLatin1String("C") || Texto == QLatin1String("A") ||
                             Texto == QLatin1String("D") || Texto.startsWith(QLatin1Char('U')) ||
                             Texto.startsWith(QLatin1Char('S'));
        if (!comando) {
            visao_.DefineTextoEntrada(QString());
            visao_.DefineMascaraEntrada(QString());
            return;
        }
    }
    // Puts the current row's product back in place of the last message before the new text is
    // judged. In Situacao 1 it repeats the redo question instead.
    Painel(true);

    if (EntradaPendente == TEntradaPendente::Nota || EntradaPendente == TEntradaPendente::Pedido ||
        EntradaPendente == TEntradaPendente::Reposicao) {
        if (DocumentoAberto(Texto)) {
            // The key is kept before the identification is tried, so that a refusal does not lose
            // it. A key typed with no user known ends in an alert; after "U" with the user's code
            // and then the password, the password branch takes this saved key again and the
            // document loads without being typed twice.
            entradaSalva_ = EntradaPendente;
            chaveSalva_ = Texto;
            if (AutenticaSeparador()) CarregaDocumento(EntradaPendente, Texto);
        }
        FinalizaEntrada();
        return;
    }

    // the password comes before the commands: a password is never read as one
    if (senha) {
        if (!Texto.trimmed().isEmpty()) {
            SenhaSeparador = Texto;
            visao_.DefineModoSenha(false);
            visao_.DefineMascaraEntrada(QString());
            // the key typed before the identification is taken again
            EntradaPendente = entradaSalva_;
            // The call below goes one level deep at most, since entradaSalva_ holds a document
            // entry or Nenhuma and never the password state. With no key saved the text is empty,
            // which counts nothing.
            visao_.DefineTextoEntrada(chaveSalva_);
            ProcessaEnter(chaveSalva_);
            return;
        }
        FinalizaEntrada();
        return;
    }

    switch (LeComando(Texto, ImprimeEtiqueta)) {
    case TComandoSeparacao::Salva:
        btSalvaClick();
        break;
    case TComandoSeparacao::Nada:
        break;
    case TComandoSeparacao::Cancela:
        if (Situacao == 0 || Situacao == 2) btCancelaClick();
        break;
    case TComandoSeparacao::Reconta:
        if (Situacao != 0) break;
        // The button marks that the next product scanned starts again from zero. ContaProduto
        // clears that product's counts and releases the button, so it serves one product.
        if (tela_.Recontagem.Abaixado)
            tela_.Recontagem.Abaixado = false;
        else if (DocumentoCarregado)
            tela_.Recontagem.Abaixado = true;
        else
            MostraMensagem(kInformeDocumento, QString(), true);
        break;
    case TComandoSeparacao::Imprime:
        if (Situacao == 0) btImprimeClick();
        break;
    case TComandoSeparacao::Identificacao:
        Identifica(Texto);
        break;
    case TComandoSeparacao::Produto:
        if (!DocumentoCarregado) {
            MostraMensagem(kInformeDocumento, QString(), true);
            break;
        }
        // A product scanned after tbConferirClick leaves the comparison and counting goes on. In
        // states 1 and 2 the text is dropped, because a question is still waiting for its answer.
        if (Situacao == 3) Situacao = 0;
        // an empty Enter counts nothing
        if (Situacao == 0 && !Texto.trimmed().isEmpty()) {
            ContaProduto(Texto);
            return; // the count finishes the entry itself
        }
        break;
    }
    FinalizaEntrada();
}

void TSeparacaoMer::EntradaDocumento(TDocumentoSeparacao Doc) {
    visao_.DefineTextoEntrada(QString());
    visao_.DefineModoSenha(false);
    visao_.DefineMascaraEntrada(MascaraDocumento(Doc));
    switch (Doc) {
    case TDocumentoSeparacao::Nota:
        EntradaPendente = TEntradaPendente::Nota;
        break;
    case TDocumentoSeparacao::Pedido:
        EntradaPendente = TEntradaPendente::Pedido;
        break;
    case TDocumentoSeparacao::Reposicao:
        EntradaPendente = TEntradaPendente::Reposicao;
        break;
    case TDocumentoSeparacao::Nenhum:
        EntradaPendente = TEntradaPendente::Nenhuma;
        break;
    }
    // A new entry ends the comparison a checking save had left on; ConfiguraColunas and CoresLinha
    // both read this flag.
    ConferenciaExibida = false;
    visao_.FocaEntrada();
    visao_.Mostra();
}

void TSeparacaoMer::TeclaDocumento(TDocumentoSeparacao Doc) {
    const QString texto = visao_.TextoEntrada().trimmed();
    // With the invoice key, "N00101002123456" is taken as the key "00101002123456"; a lower-case
    // letter works too. In password mode the text is not looked at, so a password that begins with
    // the letter is not taken for a key. The text was copied above because EntradaDocumento
    // empties the field.
    if (EntradaPendente != TEntradaPendente::Senha && !texto.isEmpty() &&
        texto.at(0).toUpper() == LetraDocumento(Doc)) {
        // a key typed with its letter is taken at once, through the identification and the
        // open-state check of Enter
        EntradaDocumento(Doc);
        visao_.DefineMascaraEntrada(QString());
        visao_.DefineTextoEntrada(texto.mid(1));
        ProcessaEnter(texto.mid(1));
        return;
    }
    EntradaDocumento(Doc);
}

// entradaSalva_ and chaveSalva_ are left alone here, so that a key waiting for the identification
// is still there when the password arrives.
void TSeparacaoMer::EntradaSenha() {
    visao_.DefineTextoEntrada(QString());
    visao_.DefineMascaraEntrada(QString());
    visao_.DefineModoSenha(true);
    EntradaPendente = TEntradaPendente::Senha;
    ConferenciaExibida = false;
    visao_.FocaEntrada();
    visao_.Mostra();
}

void TSeparacaoMer::Identifica(const QString& Texto) {
    CodigoSeparador = Texto.mid(1);
    QString filial, codigo, nome;
    if (!dm.UsuarioPorCodigoExterno(CodigoSeparador, filial, codigo, nome)) {
        // The refused code is cleared so that the next AutenticaSeparador asks for the user again
        // instead of trying it with a password.
        CodigoSeparador.clear();
        MostraMensagem(QStringLiteral("Usuário não encontrado!"), QString(), true);
        return;
    }
    FilialSeparador = filial;
    CodigoUsuarioSeparador = codigo;
    // Called for its messages, so the result is not used: with no password yet it asks for one,
    // and otherwise it reports whether the user is accepted.
    AutenticaSeparador();
}

// Needs the user code and the password first, and alerts on whichever is missing. The numeric
// digests and the MD5 one go to dm.ConfereSeparador together, and it decides which of them
// matches.
bool TSeparacaoMer::AutenticaSeparador() {
    if (CodigoSeparador.trimmed().isEmpty()) {
        MostraMensagem(QStringLiteral("Informe o usuário!"), QString(), true);
        return false;
    }
    if (SenhaSeparador.isEmpty()) {
        MostraMensagem(QStringLiteral("Informe a senha!"), QString(), true);
        return false;
    }
    QString senha1, senha2;
    try {
        senha1 = CodificaSenha(FilialSeparador, CodigoUsuarioSeparador, 1, SenhaSeparador);
        senha2 = CodificaSenha(FilialSeparador, CodigoUsuarioSeparador, 2, SenhaSeparador);
    } catch (const EConvertError&) {
        // a user code that is no number has no numeric digest: the MD5 one still counts
    }
    TMD5Digest digest;
    MD5Texto(SenhaSeparador.trimmed(), digest);
    // Kept local until both the password and the right are accepted, so a refused user does not
    // replace the rights of the one accepted before.
    QString permissoes;
    if (!dm.ConfereSeparador(CodigoSeparador, senha1, senha2, MD5ParaHexa(digest), permissoes)) {
        MostraMensagem(QStringLiteral("Supervisor ou senha não conferem!"), QString(), true);
        return false;
    }
    // permission 83 "Separação" must be granted
    if (permissoes.mid(82, 1) != QLatin1String("S")) {
        MostraMensagem(QStringLiteral("Usuário não tem permissão!"), QString(), true);
        return false;
    }
    PermissoesSeparador = permissoes;
    return true;
}

// A key passes unless the data module returns a state other than "A"; one it cannot answer for
// also passes, and the load reports it. Invoices are not tested here. The number is padded as each
// table keeps it: 1234 becomes "00001234" for an order and is filled with blanks on the left for a
// replenishment.
bool TSeparacaoMer::DocumentoAberto(const QString& Texto) {
    QString estado;
    if (EntradaPendente == TEntradaPendente::Pedido) {
        const TChavePedido k = LeChavePedido(Texto);
        if (dm.EstadoPedido(k.Filial, k.Tipo, PreencheEsquerda(k.Numero, QLatin1Char('0'), 8), estado) &&
            estado != QLatin1String("A")) {
            MostraMensagem(QStringLiteral("Pedido não está aberto."), QString(), true);
            return false;
        }
    } else if (EntradaPendente == TEntradaPendente::Reposicao) {
        const TChaveReposicao k = LeChaveReposicao(Texto);
        if (dm.EstadoReposicao(k.Filial, PreencheEsquerda(k.Numero, QLatin1Char(' '), 8), estado) &&
            estado != QLatin1String("A")) {
            MostraMensagem(QStringLiteral("Pedido/Reposição não está aberto."), QString(), true);
            return false;
        }
    }
    return true;
}

void TSeparacaoMer::CarregaDocumento(TEntradaPendente Entrada, const QString& Texto) {
    switch (Entrada) {
    case TEntradaPendente::Nota:
        CarregaNota(Texto);
        break;
    case TEntradaPendente::Pedido:
        CarregaPedido(Texto);
        break;
    case TEntradaPendente::Reposicao:
        CarregaReposicao(Texto);
        break;
    default:
        return;
    }
    // a loaded key is not taken again by a later identification
    if (DocumentoCarregado) {
        entradaSalva_ = TEntradaPendente::Nenhuma;
        chaveSalva_.clear();
    }
}

void TSeparacaoMer::btRecontagemClick() {
    if (!tela_.Recontagem.Habilitado) return;
    tela_.Recontagem.Abaixado = !tela_.Recontagem.Abaixado;
    visao_.Mostra();
}

// Works as a switch. The first call asks the question and moves to Situacao 2, and a second one
// takes the request back. The cancel itself is done by btSalvaClick, which finds state 2, so "A"
// then "C" cancels while "A" then "A" changes nothing.
void TSeparacaoMer::btCancelaClick() {
    if (!DocumentoCarregado) {
        MostraMensagem(QStringLiteral("Primeiro informe a NF/Pedido!"), QString(), true);
        return;
    }
    if (!tela_.Cancela.Habilitado) return;
    if (Situacao == 0) {
        Situacao = 2;
        tela_.Cancela.Abaixado = true;
        tela_.Recontagem.Habilitado = false;
        MostraMensagem(QStringLiteral("Confirma cancelar esta separação?"), QString(), true);
    } else if (Situacao == 2) {
        Situacao = 0;
        tela_.Cancela.Abaixado = false;
        tela_.Recontagem.Habilitado = true;
        Painel(true);
    }
}

void TSeparacaoMer::btImprimeClick() {
    tela_.Imprime.Abaixado = !tela_.Imprime.Abaixado;
    PerguntaImpressora = tela_.Imprime.Abaixado;
    visao_.Mostra();
}

void TSeparacaoMer::btFiltrarClick() {
    if (Conferencia) return;
    tela_.Filtrar.Abaixado = !tela_.Filtrar.Abaixado;
    AplicaFiltro();
    AtualizaRodape();
    visao_.Mostra();
}

void TSeparacaoMer::LinhaMudou() {
    Painel(true);
}

// ---- counting a product ----

bool TSeparacaoMer::LocalizaItemAberto(const QString& Codigo, QString& RefPro) {
    // Open rows (search flag "T") are tried before closed ones, and the scanned text before the
    // reference looked up from it. A closed row still counts as found, so that a product already
    // complete is reported as exceeding its quantity and not as absent from the document. RefPro
    // returns the row's own spelling, and the cursor stays on the row found.
    TQuery& q = Itens();
    const QString chave = QStringLiteral("REFPRO;") + CampoBusca();
    const auto achou = [&] {
        RefPro = Texto(q, QStringLiteral("REFPRO"));
        return true;
    };
    if (q.Locate(chave, {Codigo, QStringLiteral("T")}, loCaseInsensitive)) return achou();
    // a barcode or a base reference names the grade's reference
    const QString referencia = dm.BuscaReferenciaProduto(Codigo);
    if (!referencia.isEmpty() && q.Locate(chave, {referencia, QStringLiteral("T")}, loCaseInsensitive))
        return achou();
    if (q.Locate(QStringLiteral("REFPRO"), Codigo, loCaseInsensitive)) return achou();
    if (!referencia.isEmpty() && q.Locate(QStringLiteral("REFPRO"), referencia, loCaseInsensitive))
        return achou();
    return false;
}

// Takes one scan from text to written counts. A quantity of 0 skips the search on purpose and
// falls to the second branch, which tells an unknown product from a bad quantity. The cell is
// counted by reference, so all the rows of that product take part, not just the one found.
void TSeparacaoMer::ContaProduto(const QString& Entrada) {
    const TContagemLida c = LeContagem(Entrada, ContagemVisivel);
    TQuery& q = Itens();
    QString ref;
    bool achou = c.Quantidade != 0 && LocalizaItemAberto(c.Codigo, ref);
    QString erro;
    bool etiquetas = false;
    if (achou) {
        // The old counts go before the remaining quantity is measured; otherwise a recount of a
        // complete product would be refused as exceeding it.
        if (tela_.Recontagem.Abaixado) {
            ZeraContagem(ref);
            tela_.Recontagem.Abaixado = false;
        }
        // With 3 units left, a scan of 4 is refused whole. Negative quantities pass this test, and
        // RegistraContagem limits them: it takes back no more than was counted and marks as
        // missing no more than fits. When the quantities are not shown nothing is reported, and
        // the excess that no row has room for is dropped.
        if (ContagemVisivel && QuantidadeRestante(ref) < c.Quantidade) {
            erro = QStringLiteral("A contagem ultrapassou a quantidade!");
            if (q.State() == TDataSetState::dsEdit || q.State() == TDataSetState::dsInsert) q.Cancel();
        } else {
            RegistraContagem(ref, c.Quantidade, c.Falta);
        }
        Painel(false);
        if (!erro.isEmpty()) MostraMensagem(erro, QString(), true);
        // Units taken back or declared missing print no label, as their quantity is negative.
        etiquetas = erro.isEmpty() && ImprimeEtiqueta && c.Quantidade > 0 && ImprimeEtiquetas;
    } else {
        // Reached with a quantity of 0 or a product not found, so the search is made again to tell
        // them apart. "0X789" with the recount button down clears the product's counts and counts
        // nothing; with the button up it is an invalid quantity.
        q.DisableControls();
        q.First();
        achou = LocalizaItemAberto(c.Codigo, ref);
        q.EnableControls();
        if (!achou) {
            MostraMensagem(kProdutoNaoConsta, QString(), true);
            TocaSom(TSom::Aviso);
            Mensagem(kProdutoNaoConsta, QStringLiteral("Aviso"), 1);
            visao_.DefineTextoEntrada(QString());
            visao_.Mostra();
            return;
        }
        if (tela_.Recontagem.Abaixado) {
            // the product's counts are cleared, as the scanned reference or code names it
            const QString a = ref.toUpper(), b = c.Codigo.toUpper();
            PorLinhas(
                [a, b](const TDataSet& d) {
                    const QString r = d.FieldByName(QStringLiteral("REFPRO"))->AsString().toUpper();
                    return r == a || r == b;
                },
                [this](TQuery& linhas) { LimpaContagens(linhas, true); });
            tela_.Recontagem.Abaixado = false;
            Painel(false);
        } else {
            MostraMensagem(QStringLiteral("Quantidade inválida!"), QString(), true);
        }
    }
    // checking shows the picked counts only in the comparison
    if (Conferencia) ConfiguraColunas();
    FinalizaEntrada();
    if (!etiquetas) return;
    // Runs after a successful print and after a failed one, so the printer question does not stay
    // set for the next product. A print error still goes on to the caller, by which time the count
    // is registered and the entry finished.
    const auto fim = [this] {
        PerguntaImpressora = false;
        tela_.Imprime.Abaixado = false;
        visao_.Mostra();
    };
    try {
        ImprimeEtiquetas(c.Codigo, c.Quantidade);
    } catch (...) {
        fim();
        throw;
    }
    fim();
}

// Picking and checking count in separate fields, so that checking leaves the picked quantity
// intact for the comparison.
QString TSeparacaoMer::CampoContado() const {
    return Conferencia ? QStringLiteral("CONFERIDO") : QStringLiteral("CONTEM");
}

QString TSeparacaoMer::CampoBusca() const {
    return Conferencia ? QStringLiteral("BUSCAR_CNF") : QStringLiteral("BUSCAR");
}

// Works on the rows Aceita takes, including those the open-only filter hides. The filter, the
// position and the display are put back even when Trabalho throws, so callers need no clean-up of
// their own.
void TSeparacaoMer::PorLinhas(const std::function<bool(const TDataSet&)>& Aceita,
                              const std::function<void(TQuery&)>& Trabalho) {
    TQuery& q = Itens();
    const TBookmark marca = q.GetBookmark();
    q.DisableControls();
    // The filter is put back before the bookmark is tried, because the work may have changed what
    // the filter shows: with the button down, a row just completed is hidden and its bookmark may
    // no longer be valid. The local filter must already have ended, hence the inner block below.
    const auto volta = [&] {
        if (!Conferencia) AplicaFiltro();
        if (q.BookmarkValid(marca)) q.GotoBookmark(marca);
        q.EnableControls();
    };
    try {
        {
            TFiltroLocal filtro(q, Aceita);
            Trabalho(q);
        }
        volta();
    } catch (...) {
        volta();
        throw;
    }
}

// One reference can stand on several rows of a document, so clearing, measuring and counting all
// walk through here.
void TSeparacaoMer::PorProduto(const QString& RefPro, const std::function<void(TQuery&)>& Trabalho) {
    PorLinhas(
        [RefPro](const TDataSet& d) {
            return d.FieldByName(QStringLiteral("REFPRO"))->AsString().compare(RefPro, Qt::CaseInsensitive) ==
                   0;
        },
        Trabalho);
}

// Walks the rows while changing them, so the filter in force must not depend on the counted
// fields; if it did, a row would drop out under the cursor and its neighbour could be skipped.
void TSeparacaoMer::LimpaContagens(TQuery& q, bool LimpaSeparado) {
    const QString campo = CampoContado();
    for (q.First(); !q.Eof(); q.Next()) {
        // Read before the field is cleared, because GravaLinha passes the old count on along with
        // the new one.
        const double anterior = Valor(q, campo);
        q.Edit();
        q.FieldByName(campo)->Clear();
        q.FieldByName(QStringLiteral("QTDFAL"))->SetAsFloat(0);
        q.FieldByName(CampoBusca())->SetAsString(QStringLiteral("T"));
        if (LimpaSeparado) q.FieldByName(QStringLiteral("VLRSEP"))->Clear();
        GravaLinha(q, anterior, 0);
        q.Post();
    }
}

// Must be called between Edit and Post, as it changes SIGNAT in the row. The version the data
// module returns replaces the one sent, so the next count of this row is compared with the newest
// one and not taken for another workstation's change.
void TSeparacaoMer::GravaLinha(TQuery& q, double Anterior, double Quantidade) {
    TField* versao = q.FieldByName(QStringLiteral("SIGNAT"));
    versao->SetAsInteger(dm.GravaContagem(Texto(q, QStringLiteral("FILVOL")),
                                          Texto(q, QStringLiteral("SEQUEN")), Quantidade, Conferencia,
                                          Anterior, versao->AsInteger()));
}

// Checking keeps VLRSEP, which is the value of the picked goods and does not follow CONFERIDO.
void TSeparacaoMer::ZeraContagem(const QString& RefPro) {
    PorProduto(RefPro, [this](TQuery& q) { LimpaContagens(q, !Conferencia); });
}

// Summed over all the product's rows: rows of 10 and 5 with 4 and 0 counted and 1 missing on the
// first leave 5 + 5 = 10.
double TSeparacaoMer::QuantidadeRestante(const QString& RefPro) {
    double resta = 0;
    const QString campo = CampoContado();
    PorProduto(RefPro, [&](TQuery& q) {
        for (q.First(); !q.Eof(); q.Next())
            resta +=
                Valor(q, QStringLiteral("QTDITE")) - Valor(q, campo) - Valor(q, QStringLiteral("QTDFAL"));
    });
    return resta;
}

// Spreads the quantity over the product's rows in their order. Rows of 10 and 5 with 8 and 0
// counted take a scan of 4 as 2 and 2, ending at 10 and 2. Taking 3 back from counts of 2 and 4
// leaves 0 and 3. What no row can take is dropped without a message, so the caller has to test the
// quantity beforehand.
void TSeparacaoMer::RegistraContagem(const QString& RefPro, int Quantidade, bool Falta) {
    const QString campo = CampoContado();
    PorProduto(RefPro, [&](TQuery& q) {
        // Missing goods arrive negative, as "F2X" gives -2, but fill free room like a count, so
        // the sign is removed and Falta alone tells them from units taken back.
        double resta = Falta ? std::abs(double(Quantidade)) : double(Quantidade);
        for (q.First(); !q.Eof() && R4(resta) != 0; q.Next()) {
            const double qtdite = Valor(q, QStringLiteral("QTDITE"));
            const double contado = Valor(q, campo);
            const double falta = Valor(q, QStringLiteral("QTDFAL"));
            double novoContado = contado, novaFalta = falta;
            if (resta >= 0 || Falta) {
                if (R4(qtdite) <= R4(falta + contado)) continue; // a full row
                const double espaco = qtdite - contado - falta;
                double parte;
                if (R4(std::abs(resta)) <= R4(espaco)) {
                    parte = std::abs(resta);
                    resta = 0;
                } else {
                    parte = espaco;
                    resta = std::abs(resta) - espaco;
                }
                (Falta ? novaFalta : novoContado) += parte;
            } else {
                if (contado <= 0) continue;
                double parte;
                if (R4(contado) >= std::abs(resta)) {
                    parte = resta;
                    resta = 0;
                } else {
                    parte = -contado;
                    resta = R4(contado) + resta;
                }
                novoContado += parte;
            }
            q.Edit();
            // A count back at zero is stored as null, the mark of an untouched row: CoresLinha
            // paints it white when nothing is missing either.
            if (R4(novoContado) == 0)
                q.FieldByName(campo)->Clear();
            else
                q.FieldByName(campo)->SetAsFloat(novoContado);
            q.FieldByName(QStringLiteral("QTDFAL"))->SetAsFloat(novaFalta);
            // CONTEM and QTDFAL are read from the row again, so this has to follow their
            // assignment above. Missing units are valued too: at 2.50 each, 3 counted and 1
            // missing give 10.00.
            q.FieldByName(QStringLiteral("VLRSEP"))
                ->SetAsFloat(Valor(q, QStringLiteral("VLRITE")) *
                             (Valor(q, QStringLiteral("CONTEM")) + Valor(q, QStringLiteral("QTDFAL"))));
            // "T" keeps the row first in line for LocalizaItemAberto. A row of 5 with 3 counted
            // and 2 missing is settled and turns "F".
            q.FieldByName(CampoBusca())
                ->SetAsString(R4(qtdite) != R4(novoContado + novaFalta) ? QStringLiteral("T")
                                                                        : QStringLiteral("F"));
            GravaLinha(q, contado, novoContado);
            q.Post();
        }
    });
}

// ---- loading ----

void TSeparacaoMer::Carrega(TDocumentoSeparacao Doc, const QString& Entrada, int Minimo,
                            const QString& Invalida, const QString& PrimeiroSalve, bool Contagem,
                            const std::function<void()>& Carga) {
    visao_.FocaEntrada();
    // The trimmed text must be longer than Minimo, so an invoice key needs at least 10 characters,
    // an order 6 and a replenishment 4.
    if (Entrada.trimmed().size() <= Minimo) {
        MostraMensagem(Invalida, QString(), true);
        return;
    }
    if (DocumentoCarregado) {
        MostraMensagem(PrimeiroSalve, QString(), true);
        return;
    }
    // Changed after the checks, because Itens() picks the dataset by Documento: setting it earlier
    // would switch the grid away from a document still loaded whose counts are unsaved.
    Documento = Doc;
    tela_.Grade = Doc;
    ContagemVisivel = Contagem;
    // A refusal becomes an alert and leaves DocumentoCarregado false, so another key can be typed
    // at once. Other exceptions go on to the caller.
    try {
        Carga();
    } catch (const ERecusaCarga& e) {
        MostraMensagem(e.Message, QString(), true);
        return;
    }
    // Carga has already set Situacao to 1 if a redo is being asked, and AtualizaEstadoTela reads
    // it to keep the recount and cancel buttons off.
    DocumentoCarregado = true;
    AtualizaEstadoTela();
}

void TSeparacaoMer::CriaLinhas(bool TemItens, const QString& NaoEncontrado,
                               const std::function<void()>& Reabre) {
    if (!TemItens) throw ERecusaCarga(NaoEncontrado);
    // the load goes on with whatever rows exist (another workstation's, when it made them first)
    TransacaoLinhas([this] { recria_(false); });
    Reabre();
    ConfiguraColunas();
    FormataCampos();
    // AtualizaEstadoTela keeps the cancel button off for rows this load has just created.
    SeparacaoCriada = true;
}

namespace {

// The rows created for the session's user at the working branch.
QString FilialUsuario() {
    return Sessao ? Sessao->FilialUsuario : QString();
}
QString CodigoUsuario() {
    return Sessao ? Sessao->CodigoUsuario : QString();
}

// Tests the text without giving its value. An empty or blank number fails, as does one with
// letters in it, while blanks around the digits are accepted.
bool Inteiro(const QString& Texto) {
    bool ok = false;
    Texto.trimmed().toLongLong(&ok);
    return ok;
}

} // namespace

void TSeparacaoMer::CarregaNota(const QString& Entrada) {
    Carrega(TDocumentoSeparacao::Nota, Entrada, 9, QStringLiteral("Dados da NF inválidos"),
            QStringLiteral("Primeiro salve a NF/Pedido!"), false, [&] {
                const TChaveNota k = LeChaveNota(Entrada);
                if (!Inteiro(k.Numero)) throw ERecusaCarga(QStringLiteral("Número da NF inválido!"));
                const QString numero = PreencheEsquerda(k.Numero, QLatin1Char(' '), 6);
                const QString ecf = PreencheEsquerda(k.Ecf, QLatin1Char('0'), 3);
                QString sequen;
                if (!dm.LocalizaNota(k.Filial, ecf, k.Serie, numero, sequen))
                    throw ERecusaCarga(QStringLiteral("NF não encontrada!"));
                const QString fil = k.Filial;
                // The keys are captured by value because the closures stay in members and are
                // called by later saves, redos and reloads, long after the locals of this load are
                // gone.
                DefineDocumento([this, fil, sequen] { dm.AbreItensNota(fil, sequen, FilialAtual()); },
                                [this, fil, sequen](bool Refaz) {
                                    dm.CriaSeparacaoNota(fil, sequen, FilialAtual(), FilialUsuario(),
                                                         CodigoUsuario(), Refaz);
                                },
                                [this, fil, sequen] { dm.CancelaSeparacaoNota(fil, sequen); });
                reabre_();
                ConfiguraColunas();
                FormataCampos();
                // No rows means the invoice has not been separated yet, so they are created now.
                // Its items are looked for first, to tell that case from an invoice with nothing
                // in it.
                if (Itens().IsEmpty())
                    CriaLinhas(dm.NotaTemItens(fil, sequen), QStringLiteral("NF Não Encontrada!"), reabre_);
                const QString s = SituacaoDocumento();
                if (s == QLatin1String("Encaixotado"))
                    throw ERecusaCarga(QStringLiteral("Esta NF já foi encaixotada!"));
                // A closed invoice asks for the redo in both modes, but a separated one asks just
                // in picking: checking expects goods already picked.
                if (s == QLatin1String("Encerrado"))
                    Refazer(kJaSeparada);
                else if (!Conferencia && s == QLatin1String("Separado"))
                    Refazer(QStringLiteral("Esta NF já foi separada!"));
                tela_.Cabecalho = {QStringLiteral("Nota Fiscal:"),
                                   k.Filial + QLatin1Char(' ') + k.Serie + QLatin1Char('/') + ecf +
                                       QLatin1Char('-') + numero.trimmed(),
                                   QString(), 78};
            });
}

void TSeparacaoMer::CarregaPedido(const QString& Entrada) {
    Carrega(TDocumentoSeparacao::Pedido, Entrada, 5, QStringLiteral("Dados do Pedido inválidos"),
            QStringLiteral("Primeiro salve a NF/Pedido!"), Permissao(176), [&] {
                const TChavePedido k = LeChavePedido(Entrada);
                const QString numero = PreencheEsquerda(k.Numero, QLatin1Char('0'), 8);
                const QString fil = k.Filial, tip = k.Tipo;
                DefineDocumento(
                    [this, fil, tip, numero] { dm.AbreItensPedido(fil, tip, numero, FilialAtual()); },
                    [this, fil, tip, numero](bool) {
                        dm.CriaSeparacaoPedido(fil, tip, numero, FilialAtual(), FilialUsuario(),
                                               CodigoUsuario());
                    },
                    [this, fil, tip, numero] { dm.CancelaSeparacaoPedido(fil, tip, numero); });
                reabre_();
                FormataCampos();
                ConfiguraColunas();
                tela_.Cabecalho.Cliente = dm.NomeCliente(k.Filial, k.Tipo, numero);
                // An order may have rows for some of its items and none for others, so creation
                // also runs when rows exist but do not cover it all.
                if (Itens().IsEmpty() || dm.ExistemItensSemSeparacao(k.Filial, k.Tipo, numero)) {
                    const bool temItens = dm.PedidoTemItens(k.Filial, k.Tipo, numero);
                    if (!temItens) {
                        // A refused load does not pass through AtualizaEstadoTela, which clears
                        // these two after a successful one, so here they are cleared by hand and
                        // the next key needs a new identification.
                        CodigoSeparador.clear();
                        SenhaSeparador.clear();
                    }
                    CriaLinhas(temItens, QStringLiteral("Pedido Não Encontrado"), reabre_);
                }
                const QString s = SituacaoDocumento();
                if (s == QLatin1String("Encaixotado"))
                    throw ERecusaCarga(QStringLiteral("Este pedido já foi encaixotado!"));
                if (s == QLatin1String("Faturado"))
                    throw ERecusaCarga(QStringLiteral("Este Pedido já foi faturado!"));
                if (s == QLatin1String("Cancelado"))
                    throw ERecusaCarga(QStringLiteral("Este Pedido já foi cancelado!"));
                if (!Conferencia && s == QLatin1String("Separado")) Refazer(kJaSeparada);
                // Filled field by field, since Cliente was set above and assigning a whole new
                // header would blank it.
                tela_.Cabecalho.Rotulo = QStringLiteral("Pedido:");
                tela_.Cabecalho.Chave = k.Filial + QLatin1Char(' ') + k.Tipo + QLatin1Char('/') + numero;
                tela_.Cabecalho.Esquerda = 78;
            });
}

void TSeparacaoMer::CarregaReposicao(const QString& Entrada) {
    Carrega(TDocumentoSeparacao::Reposicao, Entrada, 3,
            QStringLiteral("Dados do Pedido de Reposição inválidos"),
            QStringLiteral("Primeiro salve o Pedido de Reposição!"), Permissao(176), [&] {
                const TChaveReposicao k = LeChaveReposicao(Entrada);
                if (!Inteiro(k.Numero))
                    throw ERecusaCarga(QStringLiteral("Número do Pedido de Reposição inválido!"));
                const QString numero = PreencheEsquerda(k.Numero, QLatin1Char(' '), 8);
                tela_.Cabecalho = {QStringLiteral("Pedido de Reposição:"),
                                   (k.Filial + QLatin1Char(' ') + numero).trimmed(), QString(), 190};
                QString estado;
                // Tested before any row is opened or created, so a delivered replenishment gets no
                // separation rows.
                if (dm.EstadoReposicao(k.Filial, numero, estado) && estado == QLatin1String("E"))
                    throw ERecusaCarga(QStringLiteral("Pedido de Reposição já está entregue"));
                const QString fil = k.Filial;
                DefineDocumento([this, fil, numero] { dm.AbreItensReposicao(fil, numero, FilialAtual()); },
                                [this, fil, numero](bool Refaz) {
                                    dm.CriaSeparacaoReposicao(fil, numero, FilialAtual(), FilialUsuario(),
                                                              CodigoUsuario(), Refaz);
                                },
                                [this, fil, numero] { dm.CancelaSeparacaoReposicao(fil, numero); });
                reabre_();
                FormataCampos();
                ConfiguraColunas();
                if (Itens().IsEmpty())
                    CriaLinhas(dm.ReposicaoTemItens(fil, numero),
                               QStringLiteral("Pedido de Reposição não encontrado!"), reabre_);
                const QString s = SituacaoDocumento();
                if (s == QLatin1String("Encaixotado"))
                    throw ERecusaCarga(QStringLiteral("Este Pedido de Reposição já foi encaixotado!"));
                if (s == QLatin1String("Cancelado")) {
                    // Empties the rows and the header already put on screen. This must come before
                    // the throw: AtualizaEstadoTela also resets the panel and would wipe the
                    // refusal's message if it ran after it.
                    DocumentoCarregado = false;
                    AtualizaEstadoTela();
                    throw ERecusaCarga(QStringLiteral("Este Pedido de Reposição está cancelado!"));
                }
                if (s == QLatin1String("Encerrado") || (!Conferencia && s == QLatin1String("Separado")))
                    Refazer(QStringLiteral("Este Pedido de Reposição já foi separado!"));
            });
}

// Leaves the document loaded with the question open. In Situacao 1 scans count nothing, Painel
// keeps repeating the question and "C" makes btSalvaClick rebuild the rows.
void TSeparacaoMer::Refazer(const QString& Texto) {
    MostraMensagem(Texto, kRefazer, true);
    Situacao = 1;
}

QString TSeparacaoMer::SituacaoDocumento() {
    TQuery& q = Itens();
    QString s;
    // The data module's answers for the order come before the rows' own states, and an invoiced
    // order is reported as such even if it is also separated. The key is read from the current
    // row, hence the test for an empty dataset.
    if (Documento == TDocumentoSeparacao::Pedido && !q.IsEmpty()) {
        const QString fil = Texto(q, QStringLiteral("FILPED")), tip = Texto(q, QStringLiteral("TIPPED")),
                      num = Texto(q, QStringLiteral("NUMPED"));
        if (dm.PedidoFaturado(fil, tip, num))
            s = QStringLiteral("Faturado");
        else if (dm.PedidoSeparado(fil, tip, num))
            s = QStringLiteral("Separado");
    }
    if (s.isEmpty() && !q.IsEmpty() &&
        dm.LinhaSeparada(Texto(q, QStringLiteral("FILVOL")), Texto(q, QStringLiteral("SEQUEN"))))
        s = QStringLiteral("Separado");
    if (!s.isEmpty()) return s;
    // Each row whose state is not "A" overwrites the result, so the last such row decides: "E"
    // then "C" gives Cancelado, while "E" then "A" stays Encerrado. A row with a SEQVOL settles it
    // at once as Encaixotado.
    s = QStringLiteral("Aberto");
    q.DisableControls();
    for (q.First(); !q.Eof(); q.Next()) {
        const QString estado = Texto(q, QStringLiteral("ESTADO"));
        if (estado != QLatin1String("A")) s = QStringLiteral("Parcial");
        if (estado == QLatin1String("E")) s = QStringLiteral("Encerrado");
        if (estado == QLatin1String("C")) s = QStringLiteral("Cancelado");
        if (!Texto(q, QStringLiteral("SEQVOL")).trimmed().isEmpty()) {
            s = QStringLiteral("Encaixotado");
            break;
        }
    }
    q.First();
    q.EnableControls();
    return s;
}

// ---- display ----

void TSeparacaoMer::Painel(bool ComGrade) {
    // While a redo is being asked the question must stay visible, so the product is not shown,
    // whichever caller asks for it.
    if (Situacao == 1) {
        MostraMensagem(kJaSeparada, kRefazer, true);
        return;
    }
    TPainelSeparacao& p = tela_.Painel;
    // False is passed after a count: the totals are summed again, the panel turns blue and no
    // picture is looked up. True is the plain refresh for the current row.
    if (ComGrade) {
        p.Cor = QColor();
    } else {
        AtualizaRodape();
        p.Cor = QColor(Qt::blue);
    }
    p.Titulo = QStringLiteral("Produto");
    p.LinhasProduto = true;
    TQuery& q = Itens();
    const bool linha = q.Active() && !q.IsEmpty();
    const auto campo = [&](const char* nome) { return linha ? Texto(q, QLatin1String(nome)) : QString(); };
    p.Linha1 = campo("DESMAT");
    p.Linha2 = campo("ESPMAT");
    p.Divisao = campo("ITEDIV");
    p.SubDivisao = campo("ITESUB");
    p.Localizacao = linha ? q.FieldByName(QStringLiteral("LOCALI"))->DisplayText() : QString();
    // A null stock shows as blank, to keep it apart from a real 0.0000.
    p.Saldo = linha && !q.FieldByName(QStringLiteral("QTDEST"))->IsNull()
                  ? FormatFloat(QStringLiteral("#,##0.0000"), Valor(q, QStringLiteral("QTDEST")))
                  : QString();
    if (Documento == TDocumentoSeparacao::Pedido && q.Active()) {
        p.Detalhes = true;
        TField* contem = q.FieldByName(QStringLiteral("CONTEM"));
        TField* falta = q.FieldByName(QStringLiteral("QTDFAL"));
        if (ContagemVisivel) {
            contem->DisplayLabel = QStringLiteral("Contém");
            falta->DisplayLabel = QStringLiteral("Em Falta");
            const int largura = Conferencia ? q.FieldByName(QStringLiteral("QTDITE"))->DisplayWidth : 7;
            contem->DisplayWidth = largura;
            falta->DisplayWidth = largura;
            // Checking leaves the visibility to ConfiguraColunas, which shows the picked counts
            // just during the comparison.
            if (!Conferencia) contem->Visible = falta->Visible = true;
        } else {
            contem->Visible = falta->Visible = false;
        }
    }
    p.Produtor = campo("PRODUTOR");
    p.Marca = campo("MARCA");
    p.Imagem.clear();
    if (ComGrade && linha) {
        const QString arquivo = NormalizePath(campo("NOMIMG").trimmed());
        if (!arquivo.isEmpty() && QFileInfo(arquivo).isFile()) p.Imagem = arquivo;
    }
    visao_.Mostra();
}

// Writes into the same panel lines as Painel and is overwritten by its next call, so a message has
// to come after any Painel or AtualizaEstadoTela in the same step. LinhasProduto false marks the
// lines as a message and not a product.
void TSeparacaoMer::MostraMensagem(const QString& Texto1, const QString& Texto2, bool Alerta) {
    TPainelSeparacao& p = tela_.Painel;
    p.Linha1 = Texto1;
    p.Linha2 = Texto2;
    p.LinhasProduto = false;
    if (Alerta) {
        p.Titulo = QStringLiteral("Mensagem de Alerta");
        p.Cor = QColor(Qt::red);
        TocaSom(TSom::ErroPrograma);
    } else {
        p.Titulo = QStringLiteral("Mensagem");
        p.Cor = QColor(Qt::blue);
    }
    visao_.Mostra();
}

void TSeparacaoMer::AtualizaEstadoTela() {
    // Cleared on every call, after a load as well, so each document asks for its own
    // identification. FilialSeparador, CodigoUsuarioSeparador and PermissoesSeparador are kept,
    // because the save still needs to know who picked and with which rights.
    CodigoSeparador.clear();
    SenhaSeparador.clear();
    TTelaSeparacao& t = tela_;
    if (DocumentoCarregado) {
        t.NF.Habilitado = t.Pedido.Habilitado = t.Reposicao.Habilitado = false;
        t.Recontagem.Habilitado = Situacao == 0;
        // Cancelling is offered in picking mode for rows that existed before this load, and not
        // while a question is open.
        t.Cancela.Habilitado = Situacao == 0 && !SeparacaoCriada && !Conferencia;
        t.Salva.Habilitado = true;
        t.Conferir.Habilitado = true;
        t.GradesHabilitadas = true;
    } else {
        for (TBotaoSeparacao* b : {&t.NF, &t.Pedido, &t.Reposicao})
            *b = TBotaoSeparacao{true, false};
        t.Recontagem = TBotaoSeparacao{false, false};
        t.Cancela = TBotaoSeparacao{false, false};
        t.Salva.Habilitado = false;
        t.Conferir.Habilitado = false;
        SeparacaoCriada = false;
        t.Painel = TPainelSeparacao{};
        dm.EsvaziaItens();
        FormataCampos();
        ConfiguraColunas();
        t.Cabecalho = TCabecalhoSeparacao{};
        t.GradesHabilitadas = false;
        t.Rodape.clear();
        Situacao = 0;
        visao_.FocaEntrada();
    }
    AtualizaRodape();
    visao_.Mostra();
}

void TSeparacaoMer::ConfiguraColunas() {
    // Right 176 shows the columns even for an invoice, whose ContagemVisivel is false. In checking
    // they stay hidden until the comparison, so the person checking counts without seeing the
    // picked quantity.
    const bool contagem = ((ContagemVisivel || Permissao(176)) && !Conferencia) || ConferenciaExibida;
    tela_.ColunasContagem = contagem;
    tela_.ColunaConferido = Conferencia;
    TQuery& q = Itens();
    if (!q.Active()) return;
    for (const char* nome : {"CONTEM", "QTDFAL"})
        if (TField* f = q.FindField(QLatin1String(nome))) f->Visible = contagem;
    if (TField* f = q.FindField(QStringLiteral("CONFERIDO"))) f->Visible = Conferencia;
}

void TSeparacaoMer::FormataCampos() {
    for (TDataSet* ds : dm.DataSets()) {
        if (!ds->Active()) continue;
        for (const char* nome : {"QTDITE", "CONTEM", "QTDFAL", "QTDEST", "CONFERIDO"})
            FormataCampoNumerico(ds->FieldByName(QLatin1String(nome)), 12, 4);
        for (const char* nome : {"VLRSEP", "VLRTOT"})
            FormataCampoNumerico(ds->FieldByName(QLatin1String(nome)), 12, 2);
        // the location shown through the installation's mask (a mask with no position: none)
        TField* local = ds->FieldByName(QStringLiteral("LOCALI"));
        // The handler below holds its own copy of the mask, so a later change of
        // MascaraLocalizacao takes effect when this method runs again.
        const TEditMask mascara(MascaraLocalizacao);
        local->EditMask = mascara.IsEmpty() ? QString() : MascaraLocalizacao;
        if (mascara.IsEmpty())
            local->OnGetText = nullptr;
        else
            local->OnGetText = [mascara](TField* f, QString& texto, bool) {
                texto = mascara.Format(f->AsString());
            };
        ds->FieldByName(QStringLiteral("CONFERIDO"))->DisplayWidth =
            ds->FieldByName(QStringLiteral("QTDITE"))->DisplayWidth;
    }
}

void TSeparacaoMer::AtualizaRodape() {
    tela_.Rodape.clear();
    TQuery& q = Itens();
    if (!q.Active()) return;
    // Reads the rows by index through ValueAt, which leaves the current row where it is while the
    // totals are summed.
    const auto soma = [&](const char* nome) {
        const TField* f = q.FieldByName(QLatin1String(nome));
        double s = 0;
        for (int i = 0; i < q.RecordCount(); ++i)
            s += q.ValueAt(i, f).toDouble();
        return s;
    };
    for (const char* nome : {"QTDITE", "CONTEM", "QTDFAL"})
        tela_.Rodape[QLatin1String(nome)] = FormatFloat(QStringLiteral("#,##0.0000"), soma(nome));
    for (const char* nome : {"VLRSEP", "VLRTOT"})
        tela_.Rodape[QLatin1String(nome)] = FormatFloat(QStringLiteral("#,##0.00"), soma(nome));
}

void TSeparacaoMer::AplicaFiltro() {
    TQuery& q = Itens();
    if (!q.Active()) return;
    q.SetFiltered(false);
    if (Conferencia) return;
    if (tela_.Filtrar.Abaixado) {
        // The text must be empty: AceitaLinha lets each row through when it finds one and judges
        // by the counts just when there is none.
        q.SetFilter(QString());
        q.SetFiltered(true);
    }
}

bool TSeparacaoMer::AceitaLinha(TDataSet* ds) const {
    // a filter text of the counting routines filters alone
    if (!ds->Filter().isEmpty()) return true;
    const TField* contem = ds->FieldByName(QStringLiteral("CONTEM"));
    // A row of 5 is still listed with 4 counted and goes away at 5.
    return contem->IsNull() || ds->FieldByName(QStringLiteral("QTDITE"))->AsFloat() > contem->AsFloat();
}

void TSeparacaoMer::CoresLinha(int Linha, QColor& Cor, QColor& Fundo) const {
    // Where no rule applies the two colours are left untouched, so the caller's own stand; during
    // a redo question that holds for all rows.
    if (Situacao == 1) return;
    const TQuery& q = Itens();
    if (!q.Active() || Linha < 0 || Linha >= q.RecordCount()) return;
    const QVariant contem = q.ValueAt(Linha, q.FieldByName(QStringLiteral("CONTEM")));
    const double falta = q.ValueAt(Linha, q.FieldByName(QStringLiteral("QTDFAL"))).toDouble();
    if ((!contem.isValid() || contem.isNull()) && falta == 0) {
        Fundo = QColor(Qt::white);
        if (!Conferencia) Cor = QColor(0, 0, 128); // navy
        return;
    }
    Fundo = QColor(255, 251, 240); // cream
    if ((ConferenciaExibida && (Situacao == 0 || Situacao == 3)) || Situacao == 3) {
        const QVariant conferido = q.ValueAt(Linha, q.FieldByName(QStringLiteral("CONFERIDO")));
        // With 5 picked, 4 checked gives red text; 5 checked gives the green ground while
        // ConferenciaExibida is on. A row with no check at all gets no green, even if the picked
        // count is 0 and the two compare equal.
        const double cf = R4(conferido.toDouble()), ct = R4(contem.toDouble());
        if (cf != ct) Cor = QColor(Qt::red);
        if (ConferenciaExibida && conferido.isValid() && !conferido.isNull() && cf == ct)
            Fundo = QColor(192, 220, 192); // money green
    }
}

// The three closures belong together and are replaced by the next load. They are not cleared when
// a document is put away, so a non-empty closure does not prove that one is loaded;
// DocumentoCarregado tells that.
void TSeparacaoMer::DefineDocumento(std::function<void()> Reabre, std::function<void(bool Refaz)> Recria,
                                    std::function<void()> Cancela) {
    reabre_ = std::move(Reabre);
    recria_ = std::move(Recria);
    cancela_ = std::move(Cancela);
}

// Begins no transaction of its own: it runs the work, turns an error into a message and returns
// false. EAbort is caught first and passed on, so that a silent abort shows no error box.
bool TSeparacaoMer::TransacaoLinhas(const std::function<void()>& Trabalho) {
    try {
        Trabalho();
        return true;
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        Mensagem(QStringLiteral("Não foi possível completar a Transação. Erro: ") +
                     QString::fromUtf8(e.what()),
                 QStringLiteral("Erro"), 0);
        return false;
    }
}

void TSeparacaoMer::TodasLinhas(const std::function<void(TQuery&)>& Trabalho) {
    // With the filter button down the completed rows are hidden, and a save or a completeness test
    // that missed them would judge or write a part of the document.
    PorLinhas([](const TDataSet&) { return true; }, Trabalho);
}

// Only CONTEM counts here: 5 ordered with 3 counted and 2 missing is incomplete, which makes
// btSalvaClick ask before closing. The walk stops at the first short row.
bool TSeparacaoMer::ContagemCompleta() {
    bool completo = true;
    TodasLinhas([&](TQuery& q) {
        for (q.First(); !q.Eof() && completo; q.Next())
            completo = R4(Valor(q, QStringLiteral("CONTEM"))) >= R4(Valor(q, QStringLiteral("QTDITE")));
    });
    return completo;
}

// One action answers whatever is open: it rebuilds the rows in Situacao 1, cancels in 2 and
// otherwise saves the counts.
void TSeparacaoMer::btSalvaClick() {
    visao_.FocaEntrada();
    // the counts still queued reach the database before the save reads or writes the rows; one
    // refused has read the document again and the save waits for the separator
    alterada_ = false;
    dm.GravaContagensPendentes();
    if (alterada_) return;
    if (!DocumentoCarregado) {
        MostraMensagem(QStringLiteral("Não há dado a ser salvo!"), QString(), true);
        return;
    }
    bool completo = true;
    if (Situacao == 0) {
        if (Conferencia) {
            // A checking save turns the comparison on first, so that if differences keep the
            // document open the picked counts are visible beside the checked ones.
            ConferenciaExibida = true;
            ConfiguraColunas();
        } else {
            completo = ContagemCompleta();
            if (ContagemVisivel && !completo &&
                Mensagem(
                    QStringLiteral("As quantidades não conferem, deseja encerrar a NF/Pedido mesmo assim?"),
                    QStringLiteral("Confirmação"), 3) == mrYes) {
                completo = true;
                // without right 431 a supervisor releases the differences
                if (PermissoesSeparador.mid(430, 1) != QLatin1String("S")) {
                    // Copies are handed over, so the picker's identity in the members is not
                    // changed by the authorisation. The result 0 releases the differences; any
                    // other result, or no AutorizaDiferenca set, saves the pick as incomplete.
                    QString filial = FilialSeparador, codigo = CodigoUsuarioSeparador,
                            permissoes = PermissoesSeparador;
                    completo = AutorizaDiferenca && AutorizaDiferenca(filial, codigo, permissoes) == 0;
                }
            }
        }
    }
    switch (Situacao) {
    case 1: // the redo
        if (recria_) TransacaoLinhas([this] { recria_(true); });
        if (reabre_) reabre_();
        FormataCampos();
        ConfiguraColunas();
        // Reset before the two calls below, since both read it: left at 1, the buttons would stay
        // off and Painel would ask for the redo again.
        Situacao = 0;
        AtualizaEstadoTela();
        Painel(true);
        break;
    case 2: // the cancel
        if (cancela_) TransacaoLinhas(cancela_);
        DocumentoCarregado = false;
        AtualizaEstadoTela();
        break;
    default:
        SalvaContagem(completo);
        break;
    }
}

void TSeparacaoMer::SalvaContagem(bool Completo) {
    // problema is both the alert's text and the outcome: empty, the document is put away at the
    // end; filled, it is read again and stays loaded.
    QString problema, detalhe, arquivo;
    try {
        TQuery& q = Itens();
        // The version check, the rows, the splits and the duplicated lines share this transaction,
        // so that they are kept together or not at all.
        TTransactionGuard guarda(q.Connection());
        // the rows as this workstation holds them, locked; one written elsewhere refuses the save
        std::vector<TdmSeparacaoMer::TVersaoLinha> versoes;
        TodasLinhas([&](TQuery& linhas) {
            for (linhas.First(); !linhas.Eof(); linhas.Next())
                versoes.push_back({Texto(linhas, QStringLiteral("FILVOL")),
                                   Texto(linhas, QStringLiteral("SEQUEN")),
                                   linhas.FieldByName(QStringLiteral("SIGNAT"))->AsInteger()});
        });
        if (!dm.ConfereVersoes(versoes)) throw ESeparacaoAlterada(kSeparacaoAlterada);
        TodasLinhas([&](TQuery& linhas) {
            for (linhas.First(); !linhas.Eof(); linhas.Next()) {
                const double contem = Valor(linhas, QStringLiteral("CONTEM"));
                if (Conferencia) {
                    // Checking edits no row here. One difference is enough to keep the document
                    // open, and the counts themselves were already written as they were made.
                    if (R4(Valor(linhas, QStringLiteral("CONFERIDO"))) != R4(contem))
                        problema = QStringLiteral("Conferência com diferenças!");
                    continue;
                }
                linhas.Edit();
                if (Completo) {
                    linhas.FieldByName(QStringLiteral("FLGEST"))->SetAsString(QStringLiteral("E"));
                } else {
                    linhas.FieldByName(QStringLiteral("FILUSU"))->SetAsString(FilialSeparador);
                    linhas.FieldByName(QStringLiteral("CODUSU"))->SetAsString(CodigoUsuarioSeparador);
                    // With 3 of 5 counted the row becomes "P" when the quantities are shown; when
                    // they are hidden it needs all 5.
                    const bool parcial = ContagemVisivel
                                             ? contem > 0
                                             : R4(contem) == R4(Valor(linhas, QStringLiteral("QTDITE")));
                    if (parcial)
                        linhas.FieldByName(QStringLiteral("FLGEST"))->SetAsString(QStringLiteral("P"));
                    problema = QStringLiteral("As quantidades não conferem");
                    detalhe = QStringLiteral("com a NF/Pedido!");
                }
                linhas.Post();
            }
        });
        // the splits (and the order's text file) of a pick with the counted quantities shown
        const bool divide = !Conferencia && ContagemVisivel;
        // Runs after the walk above, so that its FLGEST values do not overwrite those of the new
        // rows, and before ApplyUpdates, so that the new rows are written in this same
        // transaction.
        if (divide) TodasLinhas([this](TQuery& linhas) { DivideSeparacao(linhas); });
        if (divide && Documento == TDocumentoSeparacao::Pedido && !q.IsEmpty())
            arquivo = dm.ArquivoPedido(Texto(q, QStringLiteral("FILPED")), Texto(q, QStringLiteral("TIPPED")),
                                       Texto(q, QStringLiteral("NUMPED")));
        try {
            q.ApplyUpdates();
        } catch (const EConflitoEscrita&) {
            throw ESeparacaoAlterada(kSeparacaoAlterada); // a row written elsewhere after the check
        }
        guarda.Commit();
    } catch (const EAbort&) {
        throw;
    } catch (const ESeparacaoAlterada& e) {
        // nothing written: the document as the database holds it now
        ReleDocumento();
        Mensagem(e.Message, QStringLiteral("Aviso"), 1);
        return;
    } catch (const std::exception& e) {
        // the rows keep their counts on screen, without the splits that did not happen
        TodasLinhas([this](TQuery& linhas) { DesfazDivisao(linhas); });
        Mensagem(QStringLiteral("Não foi possível completar a Transação. Erro: ") +
                     QString::fromUtf8(e.what()),
                 QStringLiteral("Erro"), 1);
        return;
    }
    // the order's exported text no longer tells its lines: it goes once the save is kept
    if (!arquivo.isEmpty() && QFileInfo::exists(arquivo)) QFile::remove(arquivo);
    // The rows are read again before printing, so the report shows them as saved, splits included.
    if (ImprimeAposSalvar) {
        if (reabre_) reabre_();
        FormataCampos();
        if (ImprimeRelatorio) TodasLinhas([this](TQuery& linhas) { ImprimeRelatorio(linhas); });
    }
    if (problema.isEmpty()) {
        DocumentoCarregado = false;
        AtualizaEstadoTela();
        return;
    }
    // The document stays loaded, so the missing counts can be made and saved again.
    if (reabre_) reabre_();
    FormataCampos();
    ConfiguraColunas();
    MostraMensagem(problema, detalhe, true);
}

// Compares and saves nothing: both counts stay as they are and the result is an alert or a plain
// message.
void TSeparacaoMer::tbConferirClick() {
    if (!DocumentoCarregado || !Conferencia) {
        MostraMensagem(QStringLiteral("Não há dado a ser conferido!"), QString(), true);
        return;
    }
    Situacao = 3;
    // The queue is emptied before the rows are read again; a count still waiting would be absent
    // from what the database returns and show as a difference.
    dm.GravaContagensPendentes();
    if (reabre_) reabre_();
    FormataCampos();
    TQuery& q = Itens();
    // The columns are shown by hand, because ConfiguraColunas would hide the picked counts in
    // checking mode unless ConferenciaExibida is on.
    tela_.ColunasContagem = true;
    for (const char* nome : {"CONTEM", "QTDFAL"})
        q.FieldByName(QLatin1String(nome))->Visible = true;
    bool diferente = false;
    for (q.First(); !q.Eof() && !diferente; q.Next())
        diferente = R4(Valor(q, QStringLiteral("CONFERIDO"))) != R4(Valor(q, QStringLiteral("CONTEM")));
    q.First();
    if (diferente)
        MostraMensagem(QStringLiteral("Conferência com diferenças!"), QString(), true);
    else
        MostraMensagem(QStringLiteral("Conferência realizada com sucesso!"), QString(), false);
}

namespace {

// A row's copy: every field's value, a new key from the database, version 0, marked as a
// copy; a text blank after trimming goes as NULL.
QVariant ValorCopia(const TField* f) {
    const QString nome = f->FieldName.toUpper();
    if (nome == QLatin1String("SEQUEN")) return QVariant();
    if (nome == QLatin1String("SIGNAT")) return 0;
    // The mark stops the walk of DivideSeparacao at the first copy and tells DesfazDivisao which
    // rows to delete.
    if (nome == QLatin1String("IVO_DUPLICADA")) return QStringLiteral("T");
    const QVariant v = f->Value();
    if (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty()) return QVariant();
    return v;
}

} // namespace

// Works in three steps: it collects the copies, has the order's or replenishment's lines
// duplicated, and appends the rows. Appending during the first walk would make the walk meet its
// own copies, and the new line numbers are not known until the second step is done.
void TSeparacaoMer::DivideSeparacao(TQuery& q) {
    struct TCopia {
        std::vector<QVariant> valores;
        TDocumentoSeparacao tipo;
        int divisao; // its place among its kind's splits; -1: the line stays (an invoice)
        QVariant contem;
        double falta;
        QString estado;
        bool semRomaneio;
    };
    std::vector<TCopia> copias;
    std::vector<TdmSeparacaoMer::TDivisao> pedido, reposicao;
    QString filped, tipped, numped, filipe, numipe;
    faltasDivididas_.clear();
    try {
        for (q.First(); !q.Eof(); q.Next()) {
            // Copies are appended at the end, so the first marked row ends the original ones.
            if (Texto(q, QStringLiteral("IVO_DUPLICADA")) == QLatin1String("T")) break;
            const TDocumentoSeparacao tipo =
                !Texto(q, QStringLiteral("FILPED")).isEmpty()   ? TDocumentoSeparacao::Pedido
                : !Texto(q, QStringLiteral("FILIPE")).isEmpty() ? TDocumentoSeparacao::Reposicao
                                                                : TDocumentoSeparacao::Nota;
            const double qtdite = Valor(q, QStringLiteral("QTDITE"));
            const double contem = Valor(q, QStringLiteral("CONTEM"));
            const double falta = Valor(q, QStringLiteral("QTDFAL"));
            // With QTDITE 10, CONTEM 6 and QTDFAL 1, one copy stands for the 3 still to pick
            // (state "A", no count) and another for the 1 missing (state "F"), while the original
            // keeps its 6. A row with nothing counted gets no open copy, as it stays open itself.
            const auto copia = [&](double Quantidade, const QVariant& Contem, double Falta,
                                   const char* Estado, bool SemRomaneio) {
                TCopia c{{}, tipo, -1, Contem, Falta, QLatin1String(Estado), SemRomaneio};
                for (int i = 0; i < q.FieldCount(); ++i)
                    c.valores.push_back(ValorCopia(q.Fields(i)));
                if (tipo == TDocumentoSeparacao::Pedido) {
                    filped = Texto(q, QStringLiteral("FILPED"));
                    tipped = Texto(q, QStringLiteral("TIPPED"));
                    numped = Texto(q, QStringLiteral("NUMPED"));
                    // The place in the list links the copy to its new line number, so
                    // DuplicaItensPedido must return the numbers in the order of the splits it was
                    // given.
                    c.divisao = int(pedido.size());
                    pedido.push_back(
                        {q.FieldByName(QStringLiteral("NUMITE"))->AsInteger(), Quantidade, qtdite});
                } else if (tipo == TDocumentoSeparacao::Reposicao) {
                    filipe = Texto(q, QStringLiteral("FILIPE"));
                    numipe = Texto(q, QStringLiteral("NUMIPE"));
                    c.divisao = int(reposicao.size());
                    reposicao.push_back(
                        {q.FieldByName(QStringLiteral("ITEIPE"))->AsInteger(), Quantidade, qtdite});
                }
                copias.push_back(std::move(c));
            };
            // partly counted: the rest goes to a new open row
            if (contem > 0 && R4(qtdite) > R4(contem + falta))
                copia(qtdite - (contem + falta), QVariant(), 0, "A", false);
            // missing goods: a row of their own, or the whole row when the whole line is missing
            if (falta > 0) {
                q.Edit();
                if (R4(qtdite) != R4(falta)) {
                    // Remembered before the quantity moves to the copy, so that DesfazDivisao can
                    // put it back if the save fails.
                    faltasDivididas_.push_back({q.GetBookmark(), falta});
                    q.FieldByName(QStringLiteral("QTDFAL"))->SetAsFloat(0);
                    q.Post();
                    copia(falta, 0, falta, "F", true);
                } else {
                    // With 5 of 5 missing no copy is needed: the row itself turns "F", over the
                    // state SalvaContagem gave it.
                    q.FieldByName(QStringLiteral("FLGEST"))->SetAsString(QStringLiteral("F"));
                    q.Post();
                }
            }
        }
        // Filled before any row is appended. If fewer numbers come back than splits were asked
        // for, at() below throws and the save fails instead of writing a row with a wrong line
        // number.
        std::vector<int> novosPedido, novosReposicao;
        try {
            novosPedido = dm.DuplicaItensPedido(filped, tipped, numped, pedido);
        } catch (const std::exception& e) {
            Mensagem(QStringLiteral("Erro ao duplicar TT_IOR!\n") + QString::fromUtf8(e.what()),
                     QStringLiteral("Erro"), 0);
            throw;
        }
        try {
            novosReposicao = dm.DuplicaItensReposicao(filipe, numipe, reposicao);
        } catch (const std::exception& e) {
            Mensagem(QStringLiteral("Erro ao duplicar TT_IPE!\n") + QString::fromUtf8(e.what()),
                     QStringLiteral("Erro"), 0);
            throw;
        }
        for (const TCopia& c : copias) {
            q.Append();
            for (int i = 0; i < q.FieldCount(); ++i) {
                TField* f = q.Fields(i);
                // Fields of another kind do not hold stored data and are left out. Among the
                // stored ones a read-only field would refuse the copied value, so the protection
                // is lifted for the assignment and then put back.
                if (f->FieldKind != TFieldKind::fkData) continue;
                const bool somenteLeitura = f->ReadOnly;
                f->ReadOnly = false;
                f->SetValue(c.valores[size_t(i)]);
                f->ReadOnly = somenteLeitura;
            }
            if (c.tipo == TDocumentoSeparacao::Pedido)
                q.FieldByName(QStringLiteral("NUMITE"))->SetAsInteger(novosPedido.at(size_t(c.divisao)));
            else if (c.tipo == TDocumentoSeparacao::Reposicao)
                q.FieldByName(QStringLiteral("ITEIPE"))->SetAsInteger(novosReposicao.at(size_t(c.divisao)));
            // Set after the copied values, which still carry the original row's count and state.
            q.FieldByName(QStringLiteral("CONTEM"))->SetValue(c.contem);
            q.FieldByName(QStringLiteral("QTDFAL"))->SetAsFloat(c.falta);
            q.FieldByName(QStringLiteral("FLGEST"))->SetAsString(c.estado);
            if (c.semRomaneio) {
                q.FieldByName(QStringLiteral("FILROM"))->Clear();
                q.FieldByName(QStringLiteral("SEQROM"))->Clear();
            }
            q.Post();
        }
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        Mensagem(QStringLiteral("Erro ao criar separações!\n") + QString::fromUtf8(e.what()),
                 QStringLiteral("Erro"), 0);
        throw;
    }
}

// Undoes on screen what DivideSeparacao did before the save failed. In the case of 10 with 6
// counted and 1 missing, the original gets its QTDFAL of 1 back and both copies go. Without this,
// the next save would find the missing quantity gone from its row.
void TSeparacaoMer::DesfazDivisao(TQuery& q) {
    for (const auto& [marca, falta] : faltasDivididas_) {
        if (!q.BookmarkValid(marca)) continue;
        q.GotoBookmark(marca);
        q.Edit();
        q.FieldByName(QStringLiteral("QTDFAL"))->SetAsFloat(falta);
        q.Post();
    }
    faltasDivididas_.clear();
    // Deletes from the end backwards and stops at the first unmarked row, which relies on the
    // copies standing together at the end.
    q.Last();
    while (!q.IsEmpty() && Texto(q, QStringLiteral("IVO_DUPLICADA")) == QLatin1String("T"))
        q.Delete();
}

// Replaces the count shown by the one the database holds, after a write that failed. If the row
// cannot be read, or no rows are open, the screen stays as it is.
void TSeparacaoMer::ReleContagem(const QString& FilVol, const QString& Sequen, bool Conferencia_) {
    QVariant contem, conferido;
    int versao = 0;
    if (!dm.LeContagens(FilVol, Sequen, contem, conferido, versao)) return;
    TQuery& itens = Itens();
    if (!itens.Active()) return;
    // The parameter decides the field, not the member Conferencia: it carries the mode the count
    // was made in.
    const QString campo = Conferencia_ ? QStringLiteral("CONFERIDO") : QStringLiteral("CONTEM");
    const QString busca = Conferencia_ ? QStringLiteral("BUSCAR_CNF") : QStringLiteral("BUSCAR");
    TodasLinhas([&](TQuery& q) {
        if (!q.Locate(QStringLiteral("FILVOL;SEQUEN"), {FilVol, Sequen})) return;
        q.Edit();
        q.FieldByName(campo)->SetValue(Conferencia_ ? conferido : contem);
        // The version is taken over with the count; with the old one the next write of this row
        // would be refused as another workstation's change.
        q.FieldByName(QStringLiteral("SIGNAT"))->SetAsInteger(versao);
        const double contado = Valor(q, campo), falta = Valor(q, QStringLiteral("QTDFAL"));
        if (!Conferencia_)
            q.FieldByName(QStringLiteral("VLRSEP"))
                ->SetAsFloat(Valor(q, QStringLiteral("VLRITE")) * (contado + falta));
        q.FieldByName(busca)->SetAsString(R4(Valor(q, QStringLiteral("QTDITE"))) != R4(contado + falta)
                                              ? QStringLiteral("T")
                                              : QStringLiteral("F"));
        q.Post();
    });
    AtualizaRodape();
    visao_.Mostra();
}

// What was changed on screen and not written is given up for the database's rows. Painel comes
// last and rewrites the panel, so a caller with a message shows it afterwards, as the handler for
// a refused count does.
void TSeparacaoMer::ReleDocumento() {
    if (reabre_) reabre_();
    FormataCampos();
    ConfiguraColunas();
    AtualizaRodape();
    Painel(true);
}
