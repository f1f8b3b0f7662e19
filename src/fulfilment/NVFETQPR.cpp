/*
 * Builds the product label screen and runs it from choosing filters to printing. The screen is in
 * one of two states: filters open with the list locked, or list open with the filters locked; a
 * search moves it to the second and a cancel moves it back. LeFiltros turns the controls into one
 * filter record, dm_ fills dm_.DinProduto from it, and the grid shows and edits that dataset
 * through fonte_. Printing posts the pending row, checks the list, builds the print data and hands
 * it to the report form. ImprimeEtiquetas drives the same steps from code, without showing the
 * screen.
 */
#include "fulfilment/NVFETQPR.h"

#include <QApplication>

#include "foundation/NVDDOMIN.h"
#include "foundation/NVUFuncoes.h"
#include "foundation/NVUMensagens.h"
#include "fulfilment/NVFRETIQ.h"
#include "lookups/NVFLCPAR.h"
#include "lookups/NVFLCPRO.h"
#include "lookups/NVUBuscasEstoque.h"
#include "lookups/nvflcord.h"
#include "platform/Application.h"
#include "platform/DBControls.h"
#include "platform/DBGrid.h"
#include "platform/Dialogs.h"
#include "platform/MapListCombo.h"
#include "platform/SysUtils.h"
#include "shell/NVFPRINC.h"
#include "shell/NVUSessao.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The position of a text here is the id of its radio button and is cast straight to
// TFonteEtiqueta, so the order has to match that enumeration. Inserting or moving a text changes
// which source a button selects.
const QStringList Fontes = {QStringLiteral("Compra / Transferência"),
                            QStringLiteral("Reajuste Programado"),
                            QStringLiteral("Reajuste Efetivado"),
                            QStringLiteral("Venda / Notas emitidas"),
                            QStringLiteral("DAV"),
                            QStringLiteral("Cadastro"),
                            QStringLiteral("Nenhuma")};

// Returns the same pointer it was given, so a control can be created, named and stored in one
// expression.
template <class T> T* Nomeado(T* w, const char* nome) {
    w->setObjectName(QLatin1String(nome));
    return w;
}

// With the default dominio of -1 the list stays empty and the caller fills it; 0 is a real domain,
// which is why the test is >= 0.
TMapListCombo* Combo(const char* nome, int dominio = -1) {
    auto* c = Nomeado(new TMapListCombo, nome);
    if (dominio >= 0) CarregaComboDominio(*c, dominio);
    return c;
}

// Upper case is applied while the user types. The handler listens to textEdited, which Qt emits
// for typing but not for setText, so the setText inside it does not call the handler again.
QLineEdit* Texto(const char* nome, int tamanho, bool maiusculas = true) {
    auto* e = Nomeado(new QLineEdit, nome);
    e->setMaxLength(tamanho);
    if (maiusculas)
        QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
            if (t != t.toUpper()) {
                // setText moves the cursor to the end, so its place is saved and put back. Typing
                // "b" between "A" and "C" gives "AbC" with the cursor at 2; the text becomes "ABC"
                // and the cursor stays at 2, ready for the next letter.
                const int pos = e->cursorPosition();
                e->setText(t.toUpper());
                e->setCursorPosition(pos);
            }
        });
    return e;
}

// Inalterado leaves the control exactly as the previous source left it; the other two states set
// it explicitly.
void Habilita(QWidget* w, TEstadoControle estado) {
    if (estado != TEstadoControle::Inalterado) w->setEnabled(estado == TEstadoControle::Habilitado);
}

// The plain message box of a print without a layout.
void AvisoFormato() {
    Dialogs().MessageDlg(QStringLiteral("Informe o formato da etiqueta"), QString(), TMsgDlgType::mtCustom,
                         mbOK);
}

// The small search button beside a key box.
QPushButton* BotaoBusca(const char* nome) {
    auto* b = Nomeado(new QPushButton(QStringLiteral("...")), nome);
    b->setFixedWidth(28);
    // A button without focus leaves the cursor in the key box when clicked. Otherwise the box
    // would lose focus first, and its editingFinished would start a lookup of the typed key ahead
    // of the button's own.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// A combo showing blank text counts as having no value, whatever Value() would return for it.
QString Valor(const TMapListCombo* c) {
    return c->currentText().trimmed().isEmpty() ? QString() : c->Value();
}

} // namespace

// Fills a layout combo with the domain 5 entries that pass the ETIATI filter, guarantees an entry
// with value "0", and leaves nothing selected so that the user has to choose.
void CarregaFormatosEtiqueta(TMapListCombo& Combo) {
    CarregaComboDominioFiltro(Combo, 5, QStringLiteral("ETIATI = 'T'"));
    // Selecting "0" is just a probe: an index still below zero afterwards means that the domain
    // brought no such entry, and the system default is put in front of the list. Items are written
    // as text, a tab, then the value.
    Combo.SetValue(QStringLiteral("0"));
    if (Combo.currentIndex() < 0) {
        QStringList itens = Combo.Items();
        itens.prepend(QStringLiteral("PADRÃO DO SISTEMA\t0"));
        Combo.SetItems(itens);
    }
    // Undoes the probe's selection. A print with the combo in this state asks for a layout instead
    // of using the first one.
    Combo.setCurrentIndex(-1);
}

// The connection is the one given, else the main menu's, else null. The order of the body matters:
// controls first, then the signal handlers, then the default values, so that the defaults already
// pass through the handlers.
TfrmEtiquetasProd::TfrmEtiquetasProd(TCustomConnection* Db, QWidget* parent)
    : TFormulario<QWidget>(parent), dm_(Db ? Db : (frmMenu ? &frmMenu->DBGeral : nullptr)),
      fonte_(std::make_unique<TDataSource>(&dm_.DinProduto)) {
    setObjectName(QStringLiteral("frmetiquetasprod"));
    setWindowTitle(QStringLiteral("Etiquetas de Produtos "));
    // The four class names title both the class check boxes and the CLASS1 to CLASS4 grid columns,
    // so they are read before any control is built; if that fails, the user is told and the
    // construction is aborted.
    std::array<QString, 4> classes;
    try {
        classes = dm_.NomesClasses();
    } catch (const std::exception&) {
        Mensagem(QStringLiteral("Não foi possível preparar os filtros"), QStringLiteral("Erro"), 0);
        Abort();
    }

    // ---- page "Filtros"
    auto* paginaFiltros = new QWidget;
    auto* lf = new QVBoxLayout(paginaFiltros);
    gbSelecao = new QGroupBox(QStringLiteral("Seleção"));
    auto* ls = new QGridLayout(gbSelecao);
    rbSelecao = new QButtonGroup(this);
    for (int i = 0; i < Fontes.size(); ++i) {
        auto* rb = new QRadioButton(Fontes[i]);
        rb->setObjectName(QStringLiteral("rbSelecao%1").arg(i));
        rbSelecao->addButton(rb, i);
        // Three buttons to a row: index 5, "Cadastro", goes to row 1, column 2, and index 6 starts
        // row 2.
        ls->addWidget(rb, i / 3, i % 3);
    }
    lf->addWidget(gbSelecao);

    gbQuantidade = new QGroupBox(QStringLiteral("Quantidade"));
    auto* lq = new QGridLayout(gbQuantidade);
    rbQTDcomprada = Nomeado(new QRadioButton(QStringLiteral("Comprada / Transferida")), "rbQTDcomprada");
    rbQTDestoque = Nomeado(new QRadioButton(QStringLiteral("Até saldo de estoque")), "rbQTDestoque");
    rbQTDinformada = Nomeado(new QRadioButton(QStringLiteral("Informada")), "rbQTDinformada");
    rbQTDinformada->setToolTip(QStringLiteral("Traz valor informado"));
    rbQTDmenorvalor = Nomeado(new QRadioButton(QStringLiteral("Menor valor")), "rbQTDmenorvalor");
    rbQTDmenorvalor->setToolTip(QStringLiteral("Menor valor entre o saldo atual e o informado"));
    // Radio buttons under one parent exclude each other by default. That is switched off here
    // because some of these may be on together, such as Comprada with Menor valor; the toggled
    // handlers further down decide which ones clear which.
    for (auto* rb : {rbQTDcomprada, rbQTDestoque, rbQTDinformada, rbQTDmenorvalor})
        rb->setAutoExclusive(false);
    QtdInformada = Nomeado(new QSpinBox, "QtdInformada");
    QtdInformada->setRange(0, 9999999);
    chkFilial = Nomeado(new QCheckBox(QStringLiteral("Somente Filial")), "chkFilial");
    edFilial = Combo("edFilial", 31);
    ck_QuantidadeMaiorQueZero =
        Nomeado(new QCheckBox(QStringLiteral("Quantidade > 0")), "ck_QuantidadeMaiorQueZero");
    lq->addWidget(rbQTDcomprada, 0, 0);
    lq->addWidget(rbQTDestoque, 0, 1);
    lq->addWidget(chkFilial, 1, 0);
    lq->addWidget(edFilial, 1, 1);
    lq->addWidget(ck_QuantidadeMaiorQueZero, 2, 0);
    // the inner group "Valor": the informed quantity and the lower value
    auto* lv = new QHBoxLayout;
    lv->addWidget(rbQTDinformada);
    lv->addWidget(QtdInformada);
    lv->addWidget(rbQTDmenorvalor);
    lq->addLayout(lv, 2, 1);
    lf->addWidget(gbQuantidade);

    gbPeriodo = new QGroupBox(QStringLiteral("Período"));
    auto* lp = new QGridLayout(gbPeriodo);
    DateDe = Nomeado(new QDateEdit, "DateDe");
    DateAte = Nomeado(new QDateEdit, "DateAte");
    for (auto* d : {DateDe, DateAte}) {
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
    }
    chkHoras = Nomeado(new QCheckBox(QStringLiteral("Especificar Horas:")), "chkHoras");
    HoraDe = Nomeado(new QLineEdit, "HoraDe");
    HoraAte = Nomeado(new QLineEdit, "HoraAte");
    for (auto* h : {HoraDe, HoraAte}) {
        h->setInputMask(QStringLiteral("99:99"));
        h->setText(QStringLiteral("00:00"));
        // The hour boxes stay hidden until chkHoras is ticked; their "00:00" is still read by
        // LeFiltros, which sends the state of chkHoras beside it.
        h->setVisible(false);
    }
    lp->addWidget(new QLabel(QStringLiteral("De")), 0, 0);
    lp->addWidget(DateDe, 0, 1);
    lp->addWidget(new QLabel(QStringLiteral("Até")), 0, 2);
    lp->addWidget(DateAte, 0, 3);
    lp->addWidget(chkHoras, 1, 0, 1, 2);
    lp->addWidget(HoraDe, 1, 2);
    lp->addWidget(HoraAte, 1, 3);
    lf->addWidget(gbPeriodo);

    auto* outros = new QFormLayout;
    // The two price table combos are filled at the end of the constructor and cb_Ordena by
    // PreencheOrdenacao, so they are created without a domain.
    luTabelaPreco = Combo("luTabelaPreco");
    luTabelaSegundoPreco = Combo("luTabelaSegundoPreco");
    cb_Ordena = Combo("cb_Ordena");
    cbReferencia = Combo("cbReferencia");
    // LeFiltros sends the position in this list, not the value after the tab, so positions and
    // values must stay equal: 0, 1, 2.
    cbReferencia->SetItems({QStringLiteral("Qualquer tamanho\t0"), QStringLiteral("Exceto EAN13\t1"),
                            QStringLiteral("Somente EAN13\t2")});
    cbReferencia->setCurrentIndex(0);
    outros->addRow(QStringLiteral("Tabela de Preços"), luTabelaPreco);
    outros->addRow(QStringLiteral("Ordenação"), cb_Ordena);
    outros->addRow(QStringLiteral("Tipo de referência"), cbReferencia);
    outros->addRow(QStringLiteral("Tabela Segundo Preço"), luTabelaSegundoPreco);
    lf->addLayout(outros);
    lf->addStretch();

    // ---- page "Produtos"
    auto* paginaProdutos = new QWidget;
    auto* lpr = new QGridLayout(paginaProdutos);
    gbProduto = new QGroupBox(QStringLiteral("Produto"));
    auto* lgp = new QGridLayout(gbProduto);
    ch_CodPro = Nomeado(new QCheckBox(QStringLiteral("Código")), "ch_CodPro");
    cb_FilPro = Combo("cb_FilPro", 31);
    cd_CodPro = Texto("cd_CodPro", 5);
    btCodPro = BotaoBusca("btCodPro");
    ed_DesPro = Nomeado(new QLineEdit, "ed_DesPro");
    ed_DesPro->setReadOnly(true);
    // The description is filled by CarregaProduto; keeping it out of the focus chain lets Tab go
    // past it.
    ed_DesPro->setFocusPolicy(Qt::NoFocus);
    cd_CodPro->setFixedWidth(60);
    lgp->addWidget(ch_CodPro, 0, 0);
    lgp->addWidget(cb_FilPro, 0, 1);
    lgp->addWidget(cd_CodPro, 0, 2);
    lgp->addWidget(btCodPro, 0, 3);
    // the description on its own line under the key, so a long one is read whole
    lgp->addWidget(ed_DesPro, 1, 1, 1, 3);
    lgp->setColumnStretch(1, 1);
    lpr->addWidget(gbProduto, 0, 0, 1, 2);
    int linha = 1;
    // The loop index is also the domain number that fills the combo, 0 to 3, while the object
    // names count from 1: ComboClasse1 is loaded from domain 0.
    for (int i = 0; i < 4; ++i) {
        CheckBoxClasse[i] = new QCheckBox(classes[std::size_t(i)]);
        CheckBoxClasse[i]->setObjectName(QStringLiteral("CheckBoxClasse%1").arg(i + 1));
        ComboClasse[i] = new TMapListCombo;
        ComboClasse[i]->setObjectName(QStringLiteral("ComboClasse%1").arg(i + 1));
        CarregaComboDominio(*ComboClasse[i], i);
        lpr->addWidget(CheckBoxClasse[i], linha, 0);
        lpr->addWidget(ComboClasse[i], linha++, 1);
    }
    CheckBoxDepto = Nomeado(new QCheckBox(QStringLiteral("Departamento")), "CheckBoxDepto");
    ComboDepto = Combo("ComboDepto", 4);
    lpr->addWidget(CheckBoxDepto, linha, 0);
    lpr->addWidget(ComboDepto, linha++, 1);
    CheckBoxMarca = Nomeado(new QCheckBox(QStringLiteral("Produtor")), "CheckBoxMarca");
    edMarcaFil = Combo("edMarcaFil", 31);
    ComboDlgMarca = Texto("ComboDlgMarca", 6);
    btMarca = BotaoBusca("btMarca");
    DBNOMMAR = Nomeado(new QLabel, "DBNOMMAR");
    auto* lm = new QHBoxLayout;
    lm->addWidget(edMarcaFil, 1);
    lm->addWidget(ComboDlgMarca);
    lm->addWidget(btMarca);
    lpr->addWidget(CheckBoxMarca, linha, 0);
    lpr->addLayout(lm, linha++, 1);
    lpr->addWidget(DBNOMMAR, linha++, 1);
    auto grupoTextos = [&](const char* titulo, QLineEdit* a, QLineEdit* b) {
        // both texts on one line, so that the page fits the screen's height
        auto* g = new QGroupBox(QString::fromUtf8(titulo));
        // The layout makes the group box the direct parent of both edits. ConfiguraSelecao relies
        // on this: it reaches the group through parentWidget() of one edit to enable or disable
        // the whole of it.
        auto* l = new QHBoxLayout(g);
        l->addWidget(new QLabel(QStringLiteral("Inicia com")));
        l->addWidget(a, 1);
        l->addWidget(new QLabel(QStringLiteral("Contém")));
        l->addWidget(b, 1);
        // linha is captured by reference, so each call takes the next free row and moves the
        // counter for the controls that follow.
        lpr->addWidget(g, linha++, 0, 1, 2);
    };
    edMarIni = Texto("edMarIni", 40);
    edMarCon = Texto("edMarCon", 40);
    grupoTextos("Marca:", edMarIni, edMarCon);
    auto* gRef = new QGroupBox(QStringLiteral("Referência básica do produto:"));
    auto* lr = new QHBoxLayout(gRef);
    ckREFBAS = Nomeado(new QCheckBox(QStringLiteral("Código")), "ckREFBAS");
    edREFBAS = Texto("edREFBAS", 20);
    edREFBAS->setToolTip(QStringLiteral("Utilize o sinal % para indicar referência parcial"));
    lr->addWidget(ckREFBAS);
    lr->addWidget(edREFBAS);
    lpr->addWidget(gRef, linha++, 0, 1, 2);
    edProdutoInicia = Texto("edProdutoInicia", 30);
    edProdutoContem = Texto("edProdutoContem", 30);
    grupoTextos("Nome do produto:", edProdutoInicia, edProdutoContem);
    edEspecificacaoInicia = Texto("edEspecificacaoInicia", 30);
    edEspecificacaoContem = Texto("edEspecificacaoContem", 30);
    grupoTextos("Especificação:", edEspecificacaoInicia, edEspecificacaoContem);
    // The stretch goes to the first row after the last one used, which keeps the filters together
    // at the top when the page is taller than they are.
    lpr->setRowStretch(linha, 1);

    // ---- page "Promoção"
    auto* paginaPromocao = new QWidget;
    auto* lpm = new QVBoxLayout(paginaPromocao);
    auto* gFilial = new QGroupBox(QStringLiteral("Filial"));
    auto* lgf = new QHBoxLayout(gFilial);
    ChkFilPromo = Nomeado(new QCheckBox, "ChkFilPromo");
    DBFilialPromo = Combo("DBFilialPromo", 31);
    ck_PromoSemFilial = Nomeado(new QCheckBox(QStringLiteral("Sem Filial Cadastrada")), "ck_PromoSemFilial");
    lgf->addWidget(ChkFilPromo);
    lgf->addWidget(DBFilialPromo);
    lgf->addWidget(ck_PromoSemFilial);
    lpm->addWidget(gFilial);
    auto* gValidade = new QGroupBox(QStringLiteral("Validade"));
    auto* lgv = new QGridLayout(gValidade);
    chkValidadeFinal = Nomeado(new QCheckBox(QStringLiteral("Final")), "chkValidadeFinal");
    ValidadeDesde = Nomeado(new QDateEdit, "ValidadeDesde");
    ValidadeAte = Nomeado(new QDateEdit, "ValidadeAte");
    for (auto* d : {ValidadeDesde, ValidadeAte})
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    lgv->addWidget(chkValidadeFinal, 0, 0);
    lgv->addWidget(new QLabel(QStringLiteral("Desde")), 0, 1);
    lgv->addWidget(ValidadeDesde, 0, 2);
    lgv->addWidget(new QLabel(QStringLiteral("Até")), 1, 1);
    lgv->addWidget(ValidadeAte, 1, 2);
    rbSomenteValidade = Nomeado(new QRadioButton(QStringLiteral("Somente promoções na validade abaixo.")),
                                "rbSomenteValidade");
    rbExcetoValidade =
        Nomeado(new QRadioButton(QStringLiteral("Exceto promoções na validade abaixo.")), "rbExcetoValidade");
    // Unlike the quantity buttons, these two keep Qt's automatic exclusion, since both end up with
    // the page as parent. One of them is therefore on from the start, and LeFiltros needs to read
    // just rbExcetoValidade.
    rbSomenteValidade->setChecked(true);
    lpm->addWidget(rbSomenteValidade);
    lpm->addWidget(rbExcetoValidade);
    lpm->addWidget(gValidade);
    lpm->addStretch();

    // ---- page "Outros Filtros"
    auto* paginaOutros = new QWidget;
    auto* lo = new QVBoxLayout(paginaOutros);
    gbNotaEmitida = new QGroupBox(QStringLiteral("NF Emitida "));
    auto* lne = new QFormLayout(gbNotaEmitida);
    ed_CodFil = Combo("ed_CodFil", 31);
    ed_CodSer = Texto("ed_CodSer", 2);
    ed_NumEcf = Texto("ed_NumEcf", 3);
    ed_NumNot = Texto("ed_NumNot", 8);
    lne->addRow(QStringLiteral("Filial"), ed_CodFil);
    lne->addRow(QStringLiteral("Série"), ed_CodSer);
    lne->addRow(QStringLiteral("ECF"), ed_NumEcf);
    lne->addRow(QStringLiteral("Número"), ed_NumNot);
    lo->addWidget(gbNotaEmitida);
    auto* gNat = new QGroupBox(QStringLiteral("Natureza "));
    auto* lna = new QHBoxLayout(gNat);
    ch_Natureza = Nomeado(new QCheckBox, "ch_Natureza");
    cb_Nature = Combo("cb_Nature", 60);
    lna->addWidget(ch_Natureza);
    lna->addWidget(cb_Nature);
    lo->addWidget(gNat);
    auto* gEti = new QGroupBox(QStringLiteral("Etiqueta"));
    auto* let = new QHBoxLayout(gEti);
    ckFormato = Nomeado(new QCheckBox(QStringLiteral("Somente do Formato")), "ckFormato");
    cbGridFormato = Combo("cbGridFormato", 5);
    let->addWidget(ckFormato);
    let->addWidget(cbGridFormato);
    lo->addWidget(gEti);
    gbNotaCompra = new QGroupBox(QStringLiteral("NF Compra"));
    auto* lnc = new QFormLayout(gbNotaCompra);
    ed_com_CodFil = Combo("ed_com_CodFil", 31);
    ed_com_CodSer = Texto("ed_com_CodSer", 2);
    ed_com_SubSer = Texto("ed_com_SubSer", 3);
    ed_com_NumNot = Texto("ed_com_NumNot", 9);
    ed_com_filfor = Combo("ed_com_filfor", 31);
    DB_com_codfor = Texto("DB_com_codfor", 6);
    btFornecedor = BotaoBusca("btFornecedor");
    DBNOMFOR = Nomeado(new QLabel, "DBNOMFOR");
    lnc->addRow(QStringLiteral("Filial"), ed_com_CodFil);
    lnc->addRow(QStringLiteral("Série"), ed_com_CodSer);
    lnc->addRow(QStringLiteral("SubSer"), ed_com_SubSer);
    lnc->addRow(QStringLiteral("Número"), ed_com_NumNot);
    auto* lfor = new QHBoxLayout;
    lfor->addWidget(ed_com_filfor, 1);
    lfor->addWidget(DB_com_codfor);
    lfor->addWidget(btFornecedor);
    lnc->addRow(QStringLiteral("Fornecedor"), lfor);
    lnc->addRow(QString(), DBNOMFOR);
    lo->addWidget(gbNotaCompra);
    gbDav = new QGroupBox(QStringLiteral("DAV"));
    auto* ld = new QHBoxLayout(gbDav);
    cbFilOrc = Combo("cbFilOrc", 31);
    DBNUMORC = Texto("DBNUMORC", 10);
    btNumOrc = BotaoBusca("btNumOrc");
    ld->addWidget(cbFilOrc, 1);
    ld->addWidget(DBNUMORC);
    ld->addWidget(btNumOrc);
    lo->addWidget(gbDav);
    lo->addStretch();

    // The tab positions are used as numbers elsewhere: btPesquisaClick opens page 1, "Produtos",
    // and ConfiguraSelecao enables page 3, "Outros Filtros". Adding or moving a page means
    // changing those too.
    nb_Filtros = Nomeado(new QTabWidget, "nb_Filtros");
    nb_Filtros->addTab(paginaFiltros, QStringLiteral("Filtros"));
    // the page of the product filters scrolls when the screen is too low for it
    auto* rolagemProdutos = new QScrollArea;
    rolagemProdutos->setWidget(paginaProdutos);
    rolagemProdutos->setWidgetResizable(true);
    rolagemProdutos->setFrameShape(QFrame::NoFrame);
    nb_Filtros->addTab(rolagemProdutos, QStringLiteral("Produtos"));
    nb_Filtros->addTab(paginaPromocao, QStringLiteral("Promoção"));
    nb_Filtros->addTab(paginaOutros, QStringLiteral("Outros Filtros"));

    btPesquisa = Nomeado(new QPushButton(QStringLiteral("&Pesquisar")), "btPesquisa");
    btPesquisa->setToolTip(
        QStringLiteral("Localizar informações conforme os dados informados. Via teclado use F4."));
    btCancela = Nomeado(new QPushButton(QStringLiteral("&Cancelar")), "btCancela");
    // Nothing has been searched yet, so there is nothing to cancel; Esc tests this button to
    // choose between cancelling the search and closing the screen.
    btCancela->setEnabled(false);
    auto* esquerda = Nomeado(new QWidget, "pn_Esquerda");
    auto* le = new QVBoxLayout(esquerda);
    le->setContentsMargins(0, 0, 0, 0);
    le->addWidget(nb_Filtros);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btPesquisa);
    botoes->addWidget(btCancela);
    le->addLayout(botoes);

    gdEtiquetas = Nomeado(new TwwDBGrid, "gdEtiquetas");
    gdEtiquetas->SetDataSource(fonte_.get());
    gdEtiquetas->SetOptions(dgEditing | dgTitles | dgIndicator | dgColumnResize);
    gdEtiquetas->KeyOptions = dgEnterToTab | dgAllowInsert;
    gdEtiquetas->SetTitleLines(2);
    // Each entry holds the field, the width, the title and a read-only flag, separated by tabs.
    // The three columns the user works in carry "F"; the ones added below get "T". A "~" in a
    // title breaks it over the two title lines.
    QStringList colunas = {QStringLiteral("VIRTUAL\t7\tReplicar\tF"),
                           QStringLiteral("REFPRO\t16\tReferência\tF"),
                           QStringLiteral("QTDETI\t9\tQuantidade\tF")};
    for (const char* c : {"DESMAT\t30\tDescrição", "ESPMAT\t24\tEspecificação", "DESMAR\t18\tMarca",
                          "PESLIQ\t8\tPeso~Líquido", "PESBRU\t8\tPeso~Bruto", "LOCALIZACAO\t14\tLocalização",
                          "ITEDIV\t8\tDivisão", "ITESUB\t8\tSub-Divisão", "NOMDIV\t12\tDivisão~(Nome)",
                          "NOMSUB\t12\tSubdivisão~(Nome)", "MEDUNI\t7\tUnidade", "OBSERV\t20\tObservação",
                          "DESECF\t24\tNome p/ ECF", "REFBAS\t14\tRef. Básica", "PRECOV\t12\tPreço de~Venda",
                          "DESDEP\t18\tDepartamento", "DESMOE\t10\tMoeda"})
        colunas << QString::fromUtf8(c) + QStringLiteral("\tT");
    // The class columns come last and take the names read at the start of the constructor as their
    // titles.
    for (int i = 0; i < 4; ++i)
        colunas << QStringLiteral("CLASS%1\t14\t%2\tT").arg(i + 1).arg(classes[std::size_t(i)]);
    gdEtiquetas->Selected.Assign(colunas);
    gdEtiquetas->ApplySelected();
    // VIRTUAL holds the "T" or "F" of the Replicar tick, shown as a check box and edited with
    // chkReplicar. ReplicaQuantidade reads the same field to find the ticked rows.
    gdEtiquetas->SetCheckColumn(QStringLiteral("VIRTUAL"));
    chkReplicar = new TDBCheckBox;
    chkReplicar->SetDataSource(fonte_.get());
    chkReplicar->SetDataField(QStringLiteral("VIRTUAL"));
    gdEtiquetas->SetColumnEditor(QStringLiteral("VIRTUAL"), chkReplicar);
    // Light yellow marks the two typed columns, reference and quantity, and grey the others. A
    // cell without a field gives an empty name and so falls to grey.
    gdEtiquetas->OnCalcCellColors = [](TwwDBGrid*, TField* f, int, QColor& texto, QColor& fundo, QFont&) {
        const QString n = f ? f->FieldName.toUpper() : QString();
        fundo = QColor(n == QLatin1String("REFPRO") || n == QLatin1String("QTDETI") ? 0xffffe1 : 0xf0f0f0);
        texto = Qt::black;
    };
    // Leaving the reference cell is what starts the product lookup; closing the editor of another
    // column does nothing here.
    gdEtiquetas->OnCellEditorClosed = [this](TwwDBGrid*, const QString& campo, QWidget*) {
        if (campo.compare(QLatin1String("REFPRO"), Qt::CaseInsensitive) == 0) DBREFPROExit();
    };

    // the list's tool bar and the print bar
    ToolBar3 = Nomeado(new QWidget, "ToolBar3");
    auto* lt = new QHBoxLayout(ToolBar3);
    lt->setContentsMargins(0, 0, 0, 0);
    // btZoom is placed on the next line and pnlZoom further down, and neither is created in this
    // constructor's own code, so this call has to stay ahead of both.
    MontaDetalhe();
    lt->addWidget(btZoom);
    btnApagaRegistro = Nomeado(new QToolButton, "btnApagaRegistro");
    btnApagaRegistro->setText(QStringLiteral("Excluir"));
    btnApagaRegistro->setToolTip(QStringLiteral("Excluir registro"));
    bt_Replicar = Nomeado(new QToolButton, "bt_Replicar");
    bt_Replicar->setText(QStringLiteral("Replicar valores"));
    bt_Replicar->setToolTip(QStringLiteral("Replicar valores Para Selecionados"));
    pm_Replicar = new QMenu(bt_Replicar);
    mi_ReplicarParaTodos = pm_Replicar->addAction(QStringLiteral("Replicar para todos"));
    mi_ReplicarParaTodos->setObjectName(QStringLiteral("mi_ReplicarParaTodos"));
    mi_ReplicarParaMarcados = pm_Replicar->addAction(QStringLiteral("Replicar para marcados"));
    mi_ReplicarParaMarcados->setObjectName(QStringLiteral("mi_ReplicarParaMarcados"));
    bt_Replicar->setMenu(pm_Replicar);
    // With this mode the button and its arrow act separately: the button copies to the ticked rows
    // at once, while the arrow opens the menu that also offers every row.
    bt_Replicar->setPopupMode(QToolButton::MenuButtonPopup);
    lt->addWidget(btnApagaRegistro);
    lt->addWidget(bt_Replicar);
    lt->addStretch();
    cbFormato = Combo("cbFormato");
    CarregaFormatosEtiqueta(*cbFormato);
    btImprime = Nomeado(new QPushButton(QStringLiteral("&Imprimir")), "btImprime");
    btImprime->setToolTip(QStringLiteral("Imprimir etiquetas. Via teclado F8."));
    btCancela->setToolTip(QStringLiteral("Cancelar pesquisa. Via teclado ESC."));
    auto* barraImpressao = new QHBoxLayout;
    barraImpressao->addWidget(new QLabel(QStringLiteral("Formato da Etiqueta:")));
    barraImpressao->addWidget(cbFormato, 1);
    barraImpressao->addWidget(btImprime);
    auto* direita = Nomeado(new QWidget, "pnlGrid");
    auto* ld2 = new QVBoxLayout(direita);
    ld2->setContentsMargins(0, 0, 0, 0);
    ld2->addWidget(ToolBar3);
    ld2->addWidget(gdEtiquetas, 1);
    ld2->addWidget(pnlZoom, 1);
    ld2->addLayout(barraImpressao);
    // The list starts locked and is opened by a search that succeeds.
    HabilitaLista(false);

    auto* divisor = new QSplitter;
    divisor->addWidget(esquerda);
    divisor->addWidget(direita);
    divisor->setStretchFactor(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(divisor);
    // Function keys go to the control that has the focus, which may use them up itself. Filtering
    // at application level lets eventFilter see F4, F8 and Esc first; Qt drops the filter when
    // this object is destroyed.
    if (qApp) qApp->installEventFilter(this);

    // ---- small handlers
    auto segue = [this](QCheckBox* caixa, std::initializer_list<QWidget*> controles) {
        // The state is applied once by hand, because toggled fires on a change and the boxes start
        // without one.
        for (QWidget* w : controles)
            w->setEnabled(caixa->isChecked() && caixa->isEnabled());
        // The controls are copied into a vector because the array behind an initializer_list ends
        // with the call, while the handler lives as long as the check box.
        connect(caixa, &QCheckBox::toggled, this, [caixa, controles = std::vector<QWidget*>(controles)] {
            for (QWidget* w : controles)
                w->setEnabled(caixa->isChecked() && caixa->isEnabled());
        });
    };
    segue(chkFilial, {edFilial});
    segue(ch_CodPro, {cb_FilPro, cd_CodPro, btCodPro});
    segue(CheckBoxMarca, {edMarcaFil, ComboDlgMarca, btMarca});
    segue(ckREFBAS, {edREFBAS});
    segue(ChkFilPromo, {DBFilialPromo});
    segue(ch_Natureza, {cb_Nature});
    segue(ckFormato, {cbGridFormato});
    segue(chkValidadeFinal, {ValidadeDesde, ValidadeAte});
    for (int i = 0; i < 4; ++i)
        segue(CheckBoxClasse[i], {ComboClasse[i]});
    segue(CheckBoxDepto, {ComboDepto});
    // Unticking the department or a class also clears its choice, so ticking it again starts
    // blank. The other combos tied to a box keep what was chosen.
    for (auto [caixa, combo] :
         {std::pair{CheckBoxDepto, ComboDepto}, std::pair{CheckBoxClasse[0], ComboClasse[0]},
          std::pair{CheckBoxClasse[1], ComboClasse[1]}, std::pair{CheckBoxClasse[2], ComboClasse[2]},
          std::pair{CheckBoxClasse[3], ComboClasse[3]}})
        connect(caixa, &QCheckBox::toggled, this, [combo](bool marcado) {
            if (!marcado) combo->setCurrentIndex(-1);
        });
    connect(ckREFBAS, &QCheckBox::toggled, this, [this](bool marcado) {
        if (marcado) edREFBAS->setFocus();
    });
    // "With a promotion branch" and "without a branch" contradict each other, so ticking either
    // box unticks and disables the other, and unticking it enables the other again. The next
    // handler mirrors this one.
    connect(ChkFilPromo, &QCheckBox::toggled, this, [this](bool marcado) {
        if (marcado) ck_PromoSemFilial->setChecked(false);
        ck_PromoSemFilial->setEnabled(!marcado);
    });
    connect(ck_PromoSemFilial, &QCheckBox::toggled, this, [this](bool marcado) {
        if (marcado) ChkFilPromo->setChecked(false);
        ChkFilPromo->setEnabled(!marcado);
    });
    // Each quantity handler acts when its own button goes on. The setChecked(false) calls fire the
    // other handlers with marcado false, which they ignore, so the chain stops after one step.
    connect(rbQTDinformada, &QRadioButton::toggled, this, [this](bool marcado) {
        if (!marcado) return;
        rbQTDestoque->setChecked(false);
        rbQTDcomprada->setChecked(false);
        rbQTDmenorvalor->setChecked(false);
    });
    // Menor valor clears just Informada, so it can stand beside Comprada; choosing the stock
    // quantity further down clears the other three.
    connect(rbQTDmenorvalor, &QRadioButton::toggled, this, [this](bool marcado) {
        if (marcado) rbQTDinformada->setChecked(false);
    });
    connect(rbQTDestoque, &QRadioButton::toggled, this, [this](bool marcado) {
        if (!marcado) return;
        rbQTDinformada->setChecked(false);
        rbQTDmenorvalor->setChecked(false);
        rbQTDcomprada->setChecked(false);
    });
    // Comprada switches off the stock quantity alone and leaves the informed and lower-value
    // buttons as they are.
    connect(rbQTDcomprada, &QRadioButton::toggled, this, [this](bool marcado) {
        if (marcado) rbQTDestoque->setChecked(false);
    });
    connect(chkHoras, &QCheckBox::toggled, this, [this](bool marcado) {
        HoraDe->setVisible(marcado);
        HoraAte->setVisible(marcado);
    });
    connect(cb_Ordena, &QComboBox::currentIndexChanged, this,
            [this] { cb_Ordena->setToolTip(cb_Ordena->currentText()); });
    // idClicked comes from the user's click, not from setChecked. Code that picks a source itself
    // must also call ConfiguraSelecao, as the defaults below and ImprimeEtiquetas do.
    connect(rbSelecao, &QButtonGroup::idClicked, this, [this](int id) { ConfiguraSelecao(id); });
    connect(btPesquisa, &QPushButton::clicked, this, [this] { btPesquisaClick(); });
    connect(btCancela, &QPushButton::clicked, this, [this] { btCancelaClick(); });
    connect(btImprime, &QPushButton::clicked, this,
            [this] { Protegido(this, [this] { btImprimeClick(true); }); });
    connect(btnApagaRegistro, &QToolButton::clicked, this, [this] { btnApagaRegistroClick(); });
    // The button itself does the same as "Replicar para marcados".
    connect(bt_Replicar, &QToolButton::clicked, this, [this] { ReplicaQuantidade(false); });
    connect(mi_ReplicarParaTodos, &QAction::triggered, this, [this] { ReplicaQuantidade(true); });
    connect(mi_ReplicarParaMarcados, &QAction::triggered, this, [this] { ReplicaQuantidade(false); });
    // In the producer, product and supplier handlers, false means the key was typed and the box
    // was left, and true means the search button was clicked.
    connect(ComboDlgMarca, &QLineEdit::editingFinished, this, [this] { CarregaProdutor(false); });
    connect(btMarca, &QPushButton::clicked, this, [this] { CarregaProdutor(true); });
    connect(cd_CodPro, &QLineEdit::editingFinished, this, [this] { CarregaProduto(false); });
    connect(btCodPro, &QPushButton::clicked, this, [this] { CarregaProduto(true); });
    connect(DB_com_codfor, &QLineEdit::editingFinished, this, [this] { CarregaFornecedor(false); });
    connect(btFornecedor, &QPushButton::clicked, this, [this] { CarregaFornecedor(true); });
    connect(btNumOrc, &QPushButton::clicked, this, [this] { PesquisaDav(); });
    // The number is put into its full form on leaving the box. LeFiltros applies the same
    // conversion, because F4 can start a search while the cursor is still in the box and this
    // handler has not run.
    connect(DBNUMORC, &QLineEdit::editingFinished, this, [this] {
        if (!DBNUMORC->text().trimmed().isEmpty()) DBNUMORC->setText(NumeroDavDigitado(DBNUMORC->text()));
    });

    // ---- defaults
    const QString filial = Sessao ? Sessao->FilialAtual : QString();
    // Every branch combo in this list starts on the session's branch. LeFiltros therefore takes
    // care with some of them, such as the supplier's, so that a preset branch alone does not
    // become a filter.
    for (TMapListCombo* c :
         {edFilial, ed_CodFil, ed_com_CodFil, ed_com_filfor, cb_FilPro, edMarcaFil, cbFilOrc})
        c->SetValue(filial);
    tabelas_ = dm_.TabelasPreco();
    const auto padrao = dm_.TabelaPadrao();
    // A price table is identified by branch and code together, which does not fit a combo's single
    // value, so its position in tabelas_ is used instead. Both combos must keep the order of
    // tabelas_, since LeFiltros indexes it with currentIndex.
    for (TMapListCombo* c : {luTabelaPreco, luTabelaSegundoPreco}) {
        QStringList itens;
        for (std::size_t i = 0; i < tabelas_.size(); ++i)
            itens << tabelas_[i].Descricao + QLatin1Char('\t') + QString::number(i);
        c->SetItems(itens);
        for (std::size_t i = 0; i < tabelas_.size(); ++i)
            if (tabelas_[i].Filial == padrao.Filial && tabelas_[i].Codigo == padrao.Codigo)
                c->setCurrentIndex(int(i));
    }
    DateDe->setDate(QDate::currentDate());
    DateAte->setDate(QDate::currentDate());
    ValidadeDesde->setDate(QDate::currentDate());
    ValidadeAte->setDate(QDate::currentDate());
    // The handlers are connected by now, so this also clears the other three quantity buttons.
    rbQTDinformada->setChecked(true);
    rbSelecao->button(0)->setChecked(true);
    // Needed after the setChecked above, which does not emit idClicked; without it the controls
    // would not be set up for source 0 and the order list would stay empty.
    ConfiguraSelecao(0);
    edFilial->setEnabled(false);
    resize(1300, 700);
}

TfrmEtiquetasProd::~TfrmEtiquetasProd() {
    // The grid is a child widget, deleted by the QWidget base after this class's members are gone.
    // Detaching it here keeps it from holding on to fonte_ once that has been destroyed.
    gdEtiquetas->SetDataSource(nullptr);
}

int TfrmEtiquetasProd::Selecao() const {
    // checkedId() is -1 when no button is checked; that case is read as source 0, so the result
    // can be cast to TFonteEtiqueta.
    return std::max(0, rbSelecao->checkedId());
}

void TfrmEtiquetasProd::PreencheOrdenacao(int Selecao) {
    // The value, not the position, of the current order is saved before the items are replaced. If
    // order 3 was chosen and the new source also offers 3, it stays selected wherever it now
    // stands; otherwise the first order is taken.
    const int anterior = cb_Ordena->currentIndex() < 0 ? 0 : cb_Ordena->Value().toInt();
    QStringList itens;
    for (const auto& o : OrdensEtiqueta(static_cast<TFonteEtiqueta>(Selecao)))
        itens << o.Texto + QLatin1Char('\t') + QString::number(o.Valor);
    cb_Ordena->SetItems(itens);
    cb_Ordena->SetValue(QString::number(anterior));
    if (cb_Ordena->currentIndex() < 0) cb_Ordena->setCurrentIndex(0);
}

// Applies the availability table of a source to the filter controls, then works out again the
// combos that depend on a check box. That second pass is needed because enabling or disabling a
// box does not emit toggled, so the handlers made in the constructor would not notice.
void TfrmEtiquetasProd::ConfiguraSelecao(int Selecao) {
    const TDisponibilidadeFonte d = DisponibilidadeFonte(static_cast<TFonteEtiqueta>(Selecao));
    Habilita(rbQTDcomprada, d.Comprada);
    Habilita(rbQTDestoque, d.EstoqueMenorValor);
    Habilita(rbQTDmenorvalor, d.EstoqueMenorValor);
    Habilita(rbQTDinformada, d.Informada);
    Habilita(QtdInformada, d.Informada);
    // Where the source leaves this box unchanged, it is enabled again if it is ticked, and
    // otherwise keeps the state it had.
    if (d.SomenteFilial == TEstadoControle::Inalterado) {
        if (chkFilial->isChecked()) chkFilial->setEnabled(true);
    } else {
        Habilita(chkFilial, d.SomenteFilial);
    }
    // Comes after the box has been settled, because the branch combo follows both its enabled
    // state and its tick.
    edFilial->setEnabled(chkFilial->isEnabled() && chkFilial->isChecked());
    Habilita(ck_QuantidadeMaiorQueZero, d.MaiorQueZero);
    for (QWidget* w : std::initializer_list<QWidget*>{DateDe, DateAte, chkHoras, HoraDe, HoraAte})
        Habilita(w, d.Periodo);
    // Unticking fires the toggled handler, which also hides the two hour boxes.
    if (d.DesmarcaHoras) chkHoras->setChecked(false);
    Habilita(luTabelaPreco, d.TabelasPreco);
    Habilita(luTabelaSegundoPreco, d.TabelasPreco);
    for (QCheckBox* c : {ckFormato, CheckBoxMarca, CheckBoxDepto})
        Habilita(c, d.FormatoProdutorDepto);
    for (QCheckBox* c : CheckBoxClasse)
        Habilita(c, d.Classes);
    Habilita(ch_Natureza, d.Natureza);
    Habilita(gbNotaEmitida, d.NotaEmitida);
    Habilita(gbNotaCompra, d.NotaCompra);
    Habilita(gbDav, d.Dav);
    Habilita(gbProduto, d.CodigoProduto);
    // Each text filter is reached through the group box around it, so disabling the parent covers
    // the labels and the second text as well.
    for (QWidget* w :
         std::initializer_list<QWidget*>{edREFBAS->parentWidget(), edProdutoInicia->parentWidget(),
                                         edEspecificacaoInicia->parentWidget(), edMarIni->parentWidget()})
        Habilita(w, d.TextosProduto);
    Habilita(nb_Filtros->widget(3), d.OutrosFiltros);
    // a combo governed by a check box is enabled only while its box is ticked
    for (auto [caixa, combo] :
         std::initializer_list<std::pair<QCheckBox*, QWidget*>>{{CheckBoxDepto, ComboDepto},
                                                                {CheckBoxMarca, edMarcaFil},
                                                                {CheckBoxMarca, ComboDlgMarca},
                                                                {CheckBoxMarca, btMarca},
                                                                {ckFormato, cbGridFormato},
                                                                {ch_Natureza, cb_Nature},
                                                                {CheckBoxClasse[0], ComboClasse[0]},
                                                                {CheckBoxClasse[1], ComboClasse[1]},
                                                                {CheckBoxClasse[2], ComboClasse[2]},
                                                                {CheckBoxClasse[3], ComboClasse[3]}})
        combo->setEnabled(caixa->isEnabled() && caixa->isChecked());
    // The orders offered depend on the source, so the list is rebuilt on each change of source.
    PreencheOrdenacao(Selecao);
}

QList<QWidget*> TfrmEtiquetasProd::Travados() const {
    // DesativaPesquisa locks and unlocks from this same list, so a control added here is treated
    // alike in both directions.
    return {gbSelecao, gbQuantidade, gbPeriodo, nb_Filtros};
}

// Ativa true locks the filters while a list is open; false frees them again.
void TfrmEtiquetasProd::DesativaPesquisa(bool Ativa) {
    if (Ativa) {
        for (QWidget* w : Travados())
            w->setEnabled(false);
        return;
    }
    // The containers are enabled before ConfiguraSelecao runs, because isEnabled() is false for a
    // control inside a disabled parent. In the other order, the combos that depend on a ticked box
    // would be left disabled.
    for (QWidget* w : Travados())
        w->setEnabled(true);
    // Enabling the groups opened them without regard to the source; this closes again what the
    // chosen source does not offer.
    ConfiguraSelecao(Selecao());
}

// Copies the controls into a filter record. What is unticked, or in some cases disabled, is left
// at the record's default. While a list is open the tabs are locked, so a call from DBREFPROExit
// skips the blocks guarded by isEnabled() and still reads the dates, price tables and other
// unguarded controls.
TFiltrosEtiqueta TfrmEtiquetasProd::LeFiltros() const {
    TFiltrosEtiqueta f;
    f.Fonte = static_cast<TFonteEtiqueta>(Selecao());
    f.Filial = chkFilial->isChecked() ? Valor(edFilial) : QString();
    f.QuantidadeMaiorQueZero = ck_QuantidadeMaiorQueZero->isChecked();
    f.Quantidade = QtdInformada->value();
    f.Comprada = rbQTDcomprada->isChecked();
    f.Estoque = rbQTDestoque->isChecked();
    f.Informada = rbQTDinformada->isChecked();
    f.MenorValor = rbQTDmenorvalor->isChecked();
    if (CheckBoxMarca->isChecked()) {
        f.FilMar = Valor(edMarcaFil);
        f.CodMar = ComboDlgMarca->text();
    }
    if (CheckBoxDepto->isChecked()) f.Departamento = Valor(ComboDepto);
    for (int i = 0; i < 4; ++i)
        if (CheckBoxClasse[i]->isChecked()) f.Classes[i] = Valor(ComboClasse[i]);
    if (gbNotaEmitida->isEnabled()) {
        f.NotaCodFil = Valor(ed_CodFil);
        f.NotaCodSer = ed_CodSer->text().trimmed();
        f.NotaNumEcf = ed_NumEcf->text().trimmed();
        f.NotaNumNot = ed_NumNot->text().trimmed();
    }
    if (ch_Natureza->isChecked()) f.Natureza = Valor(cb_Nature);
    // Both tests are needed: the box keeps its tick when a source disables the product group, and
    // that leftover key must not filter.
    if (ch_CodPro->isChecked() && ch_CodPro->isEnabled()) {
        f.FilPro = Valor(cb_FilPro);
        f.CodPro = cd_CodPro->text();
    }
    if (gbNotaCompra->isEnabled()) {
        f.ComCodSer = ed_com_CodSer->text().trimmed();
        f.ComSubSer = ed_com_SubSer->text().trimmed();
        f.ComNumNot = ed_com_NumNot->text().trimmed();
        f.ComCodFor = DB_com_codfor->text().trimmed();
        // The supplier's branch is preset to the session's branch, so it is sent just when a
        // supplier code was typed. Without this test, every purchase search would carry a supplier
        // branch nobody asked for.
        if (!f.ComCodFor.isEmpty()) f.ComFilFor = Valor(ed_com_filfor);
    }
    if (ckREFBAS->isChecked()) f.RefBas = edREFBAS->text().trimmed();
    f.NomeInicia = edProdutoInicia->text();
    f.NomeContem = edProdutoContem->text();
    f.EspecificacaoInicia = edEspecificacaoInicia->text();
    f.EspecificacaoContem = edEspecificacaoContem->text();
    f.MarcaInicia = edMarIni->text();
    f.MarcaContem = edMarCon->text();
    if (gbDav->isEnabled()) {
        f.DavFilial = Valor(cbFilOrc);
        // Converted here as well as on leaving the box, for a search started by F4 with the cursor
        // still in it. A blank box stays blank instead of being turned into a number.
        if (!DBNUMORC->text().trimmed().isEmpty()) f.DavNumero = NumeroDavDigitado(DBNUMORC->text());
    }
    if (ChkFilPromo->isChecked()) f.FilialPromocao = Valor(DBFilialPromo);
    f.PromocaoSemFilial = ck_PromoSemFilial->isChecked();
    if (ckFormato->isChecked() && ckFormato->isEnabled()) f.Formato = Valor(cbGridFormato);
    // The two validity dates always show a day, so the check box decides whether they count;
    // unticked, the record keeps its default dates.
    if (chkValidadeFinal->isChecked()) {
        f.FinalDesde = ValidadeDesde->date();
        f.FinalAte = ValidadeAte->date();
    }
    f.ExcetoValidade = rbExcetoValidade->isChecked();
    f.De = DateDe->date();
    f.Ate = DateAte->date();
    f.Horas = chkHoras->isChecked();
    f.HoraDe = HoraDe->text();
    f.HoraAte = HoraAte->text();
    // Turns a combo's position back into the branch and code it stands for. With nothing selected
    // the index is -1, and an empty table is returned instead of reading outside tabelas_.
    auto tabela = [this](const TMapListCombo* c) {
        const int i = c->currentIndex();
        return i >= 0 && i < int(tabelas_.size()) ? tabelas_[std::size_t(i)]
                                                  : TdmEtiquetasProd::TTabelaPreco{};
    };
    f.Tabela1Fil = tabela(luTabelaPreco).Filial;
    f.Tabela1Cod = tabela(luTabelaPreco).Codigo;
    f.Tabela2Fil = tabela(luTabelaSegundoPreco).Filial;
    f.Tabela2Cod = tabela(luTabelaSegundoPreco).Codigo;
    f.Referencia = std::max(0, cbReferencia->currentIndex());
    f.FilialTrabalho = Sessao ? Sessao->FilialAtual : QString();
    f.Ordem = cb_Ordena->currentIndex() < 0 ? 0 : cb_Ordena->Value().toInt();
    return f;
}

// Runs the search, which ends in one of three ways: refused with a message and the filters still
// open, empty with a warning and the data closed, or a list open for editing with the filters
// locked.
void TfrmEtiquetasProd::btPesquisaClick() {
    const TFiltrosEtiqueta filtros = LeFiltros();
    const TPesquisaEtiquetas p = dm_.Pesquisa(filtros);
    if (p.Recusada()) {
        // The last argument goes with the kind of message, as in the other calls on this screen: 0
        // for an error, 1 for a warning.
        Mensagem(p.Mensagem, p.Titulo, p.Erro ? 0 : 1);
        // A refusal takes the user to its cause: the first hour box, or page 1, the product
        // filters.
        if (p.FocoHoraDe) HoraDe->setFocus();
        if (p.PaginaProdutos) nb_Filtros->setCurrentIndex(1);
        return;
    }
    // With the source "Nenhuma" an empty result is expected, since the user types the rows, so the
    // list opens anyway. For the other sources it is a failed search.
    if (dm_.DinProduto.RecordCount() == 0 && filtros.Fonte != TFonteEtiqueta::Nenhuma) {
        HabilitaLista(false);
        QString texto = QStringLiteral("Nenhuma situação foi encontrada.");
        // The sales filter is tested first, so a search carrying both an issued note's branch and
        // purchase data gets the sales text.
        if (!filtros.NotaCodFil.isEmpty())
            texto = QStringLiteral(
                "Nenhuma situação foi encontrada. Verifique a data das vendas e se as mesmas possuem itens.");
        else if (filtros.TemCompra())
            texto = QStringLiteral(
                "Nenhuma situação foi encontrada. Verifique a data das compras e se a mesmas possuem itens.");
        Mensagem(texto, QStringLiteral("Aviso"), 1);
        // programmed re-pricing of purchases: the prices may not have been programmed
        if (filtros.Fonte == TFonteEtiqueta::ReajusteProgramado && filtros.TemCompra())
            Mensagem(QStringLiteral(
                         "Verifique se os preços dos produtos das compras seleciondas foram programados."),
                     QStringLiteral("Aviso"), 1);
        // Closing the dataset puts the data back as it was before a search; the filters were not
        // locked yet, so nothing else has to be undone.
        dm_.Fecha();
        return;
    }
    // The list is enabled before the filters are locked, so the grid can take the focus at the
    // end; a disabled widget would not accept it.
    HabilitaLista(true);
    btCancela->setEnabled(true);
    btPesquisa->setEnabled(false);
    DesativaPesquisa(true);
    // the filters just locked held the focus: the list takes it, so the screen's keys still
    // reach the screen
    if (gdEtiquetas->isVisible()) gdEtiquetas->setFocus();
}

// The way back from the list to the filters. The rows are dropped without a question, including
// typed quantities, and DesativaPesquisa sets up the controls again for the source that was
// chosen.
void TfrmEtiquetasProd::btCancelaClick() {
    dm_.Fecha();
    HabilitaLista(false);
    btCancela->setEnabled(false);
    btPesquisa->setEnabled(true);
    DesativaPesquisa(false);
    // back to the filters, on the source chosen
    if (QAbstractButton* fonte = rbSelecao->checkedButton();
        fonte && fonte->isVisible() && fonte->isEnabled())
        fonte->setFocus();
}

// Shared lookup for a branch and code pair. Chave gives a typed code its stored form, and Localiza
// receives both parts by reference and may replace them. The result says whether the caller should
// refresh its description, not whether something was found: it is false just when another lookup
// is already running.
bool TfrmEtiquetasProd::CarregaChave(bool Botao, TMapListCombo* Filial, QLineEdit* Codigo,
                                     QString (*Chave)(const QString&),
                                     const std::function<bool(QString&, QString&)>& Localiza) {
    if (procurando_) return false;
    // A click on the button starts the search from an empty key and ignores what is in the boxes.
    QString filial = Botao ? QString() : Valor(Filial);
    QString codigo = Botao ? QString() : Codigo->text();
    // A blank code opens no search, but still returns true so that the caller replaces the old
    // description.
    if (!Botao && codigo.trimmed().isEmpty()) return true;
    if (!Botao) Codigo->setText(codigo = Chave(codigo));
    bool achou = false;
    // A search window takes the focus from the key box, which emits editingFinished and would come
    // back here. The flag makes that second call return at once.
    procurando_ = true;
    Protegido(this, [&] { achou = Localiza(filial, codigo); });
    procurando_ = false;
    // When nothing was chosen, both boxes keep their contents; for a typed code that is the form
    // Chave gave it.
    if (achou) {
        Filial->SetValue(filial);
        Codigo->setText(codigo);
    }
    return true;
}

void TfrmEtiquetasProd::CarregaProdutor(bool Botao) {
    // The name is read from what the boxes hold after the lookup, so it is refreshed after a
    // cancelled search too.
    if (CarregaChave(Botao, edMarcaFil, ComboDlgMarca, ChaveProdutorDigitada,
                     [](QString& f, QString& c) { return AchaPar().LocalizaProdutor(f, c); }))
        DBNOMMAR->setText(dm_.NomeProdutor(Valor(edMarcaFil), ComboDlgMarca->text()));
}

void TfrmEtiquetasProd::CarregaProduto(bool Botao) {
    if (CarregaChave(Botao, cb_FilPro, cd_CodPro, ChaveProdutoDigitada,
                     [](QString& f, QString& c) { return AchaPro().LocalizaProduto(f, c); })) {
        ed_DesPro->setText(dm_.DescricaoProduto(Valor(cb_FilPro), cd_CodPro->text()));
        // setText leaves the cursor at the end, and a long description would show its tail; moving
        // to 0 shows its start, and the tooltip holds the whole text.
        ed_DesPro->setCursorPosition(0);
        ed_DesPro->setToolTip(ed_DesPro->text());
    }
}

// Works in another order than CarregaChave: the key in the boxes is tried first, and the search
// window opens when it gives no name. Leaving a blank box just clears the name.
void TfrmEtiquetasProd::CarregaFornecedor(bool Botao) {
    if (procurando_) return;
    if (!Botao && DB_com_codfor->text().trimmed().isEmpty()) {
        DBNOMFOR->clear();
        return;
    }
    QString filial = Valor(ed_com_filfor);
    // The code is filled on the left with spaces to six places, so "123" is looked up as three
    // spaces and "123".
    QString codigo = PreencheEsquerda(DB_com_codfor->text().trimmed(), QLatin1Char(' '), 6);
    QString nome = dm_.NomeFornecedor(filial, codigo);
    if (nome.isEmpty()) {
        // The same guard as in CarregaChave: the search window takes the focus from the code box,
        // whose editingFinished would call this method again.
        procurando_ = true;
        bool achou = false;
        Protegido(this, [&] { achou = AchaPar().LocalizaFornecedor(filial, codigo); });
        procurando_ = false;
        if (achou) {
            AchaPar().ObtemPKParceiro(filial, codigo);
            nome = dm_.NomeFornecedor(filial, codigo);
        }
    }
    // A key without a name is wiped from all three controls, so an unknown supplier does not stay
    // behind as a filter.
    if (nome.isEmpty()) {
        filial.clear();
        codigo.clear();
    }
    ed_com_filfor->SetValue(filial);
    // The index is cleared explicitly so that the combo shows no branch when no supplier was
    // found.
    if (filial.isEmpty()) ed_com_filfor->setCurrentIndex(-1);
    DB_com_codfor->setText(codigo);
    DBNOMFOR->setText(nome);
}

void TfrmEtiquetasProd::PesquisaDav() {
    bool escolheu = false;
    // An error inside the search leaves escolheu false, which is then handled like a cancelled
    // search.
    Protegido(this, [&] { escolheu = AchaOrd().Mostra(); });
    if (!escolheu) return;
    // The chosen row is read from the search's own dataset, which is still open on it after the
    // window closes; it is closed here once both fields have been copied.
    TDataSet& r = AchaOrd().Dm().qrDin_Pes;
    if (r.Active() && !r.IsEmpty()) {
        cbFilOrc->SetValue(r.FieldByName(QStringLiteral("CODFIL"))->AsString());
        DBNUMORC->setText(r.FieldByName(QStringLiteral("NUMPED"))->AsString());
    }
    r.Close();
}

void TfrmEtiquetasProd::keyPressEvent(QKeyEvent* e) {
    // F4 has two meanings: with the filters open it searches, and with a list open it looks for a
    // product to put in the current row. The two buttons' enabled states tell which applies.
    if (e->key() == Qt::Key_F4) {
        if (btPesquisa->isEnabled())
            btPesquisaClick();
        else if (gdEtiquetas->isEnabled())
            Protegido(this, [this] { PesquisaGrade(); });
        return;
    }
    if (e->key() == Qt::Key_F8) {
        // Goes by the button's state, so F8 does nothing until a search has opened the list.
        if (btImprime->isEnabled()) Protegido(this, [this] { btImprimeClick(true); });
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        // The first Esc leaves the list and returns to the filters; the next one closes the
        // screen.
        if (btCancela->isEnabled())
            btCancelaClick();
        else
            close();
        return;
    }
    QWidget::keyPressEvent(e);
}

// Sees the key presses of the whole application and picks out plain F4, F8 and Esc sent to a
// control inside this screen. Events for the screen itself are passed on, since they reach
// keyPressEvent anyway and would otherwise be handled twice. Keys with a modifier, such as Alt+F4,
// keep their usual meaning.
bool TfrmEtiquetasProd::eventFilter(QObject* o, QEvent* e) {
    if (e->type() != QEvent::KeyPress || o == this || !o->isWidgetType() ||
        !isAncestorOf(static_cast<QWidget*>(o)) || QApplication::activeModalWidget())
        return QWidget::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->modifiers() != Qt::NoModifier ||
        (k->key() != Qt::Key_F4 && k->key() != Qt::Key_F8 && k->key() != Qt::Key_Escape))
        return QWidget::eventFilter(o, e);
    keyPressEvent(k);
    // Reporting the key as handled keeps the focused control from acting on it too, for example a
    // combo opening its list on F4.
    return true;
}

// Switches everything that needs an open list. The state of btImprime is also what F8 tests, and
// the yellow background draws attention to the layout, which must be chosen before printing.
void TfrmEtiquetasProd::HabilitaLista(bool Habilita) {
    for (QWidget* w : std::initializer_list<QWidget*>{gdEtiquetas, ToolBar3, btImprime, cbFormato})
        w->setEnabled(Habilita);
    cbFormato->setStyleSheet(Habilita ? QStringLiteral("background-color: #ffffe1;") : QString());
}

// Completes the current row from the reference typed in it. A row that is not being edited or
// inserted is left alone, as is one with a blank reference.
void TfrmEtiquetasProd::DBREFPROExit() {
    TDataSet& lista = dm_.DinProduto;
    if (lista.State() != TDataSetState::dsEdit && lista.State() != TDataSetState::dsInsert) return;
    QString ref = lista.FieldByName(QStringLiteral("REFPRO"))->AsString().trimmed();
    const QString filial = Sessao ? Sessao->FilialAtual : QString();
    if (ref.isEmpty()) return;
    // The reference is tried as typed; if it is unknown, the grade search opens with it and may
    // replace ref, which is then looked up a second time. If the search is cancelled or its choice
    // is not found either, the row is not completed and the focus returns to the grid.
    if (!dm_.LocalizaReferencia(ref, filial)) {
        // the grade search opens with what was typed; a choice is looked up again
        if (!LocalizaGradeEstoque(ref, true, dm_.Db) || !dm_.LocalizaReferencia(ref, filial)) {
            if (gdEtiquetas->isVisible()) gdEtiquetas->setFocus();
            return;
        }
    }
    // The filters are read again from the screen, so a typed row is completed with the price
    // tables chosen there.
    dm_.CompletaLinha(LeFiltros());
}

// Picks a product through the grade search and puts it in the current row, or in a new one when
// the list is empty. It then follows the same path as a typed reference.
void TfrmEtiquetasProd::PesquisaGrade() {
    TDataSet& lista = dm_.DinProduto;
    if (!lista.Active()) return;
    QString ref;
    if (!LocalizaGradeEstoque(ref, false, dm_.Db) || ref.trimmed().isEmpty()) return;
    // A field can be written just while its row is in edit or insert state; a row already in one
    // of them is used as it is.
    if (lista.State() != TDataSetState::dsEdit && lista.State() != TDataSetState::dsInsert) {
        if (lista.IsEmpty())
            lista.Append();
        else
            lista.Edit();
    }
    lista.FieldByName(QStringLiteral("REFPRO"))->SetAsString(ref);
    DBREFPROExit();
}

void TfrmEtiquetasProd::btnApagaRegistroClick() {
    TDataSet& lista = dm_.DinProduto;
    // Removes the current row from the list without asking; a closed or empty list is skipped.
    if (lista.Active() && !lista.IsEmpty()) lista.Delete();
}

// Copies the current row's quantity to every row, or just to those with Replicar ticked. With 5 in
// the current row and rows 1 and 3 ticked, rows 1 and 3 receive 5 and the others keep theirs.
void TfrmEtiquetasProd::ReplicaQuantidade(bool Todos) {
    TDataSet& lista = dm_.DinProduto;
    if (!lista.Active() || lista.IsEmpty()) return;
    // A quantity still in the cell editor has to reach the dataset, and a pending row has to be
    // settled, before the value is read and the loop starts to move.
    gdEtiquetas->FinishEditing();
    lista.CheckBrowseMode();
    // A blank quantity is kept as null, so it is copied as blank; AsInteger alone would turn it
    // into 0.
    const QVariant qtd = lista.FieldByName(QStringLiteral("QTDETI"))->IsNull()
                             ? QVariant()
                             : QVariant(qlonglong(lista.FieldByName(QStringLiteral("QTDETI"))->AsInteger()));
    const TBookmark marca = lista.GetBookmark();
    // Keeps the grid from following each step of the loop. Every way out must call EnableControls,
    // or the grid would stop showing changes.
    lista.DisableControls();
    try {
        for (lista.First(); !lista.Eof(); lista.Next()) {
            if (!Todos && lista.FieldByName(QStringLiteral("VIRTUAL"))->AsString() != QLatin1String("T"))
                continue;
            lista.Edit();
            lista.FieldByName(QStringLiteral("QTDETI"))->SetValue(qtd);
            lista.Post();
        }
    } catch (...) {
        // On an error the user's row and the grid's updates are restored before the exception goes
        // on; rows already posted keep the new quantity.
        if (lista.BookmarkValid(marca)) lista.GotoBookmark(marca);
        lista.EnableControls();
        throw;
    }
    if (lista.BookmarkValid(marca)) lista.GotoBookmark(marca);
    lista.EnableControls();
}

// Previa true is the user's print, with the layout check and a preview window; false prints
// directly, for ImprimeEtiquetas, which has checked the layout itself.
void TfrmEtiquetasProd::btImprimeClick(bool Previa) {
    const QString codigo = Valor(cbFormato);
    if (Previa) {
        if (codigo.trimmed().isEmpty()) {
            AvisoFormato();
            return;
        }
        // Stores a value still being typed in the grid, so the labels use what the user sees.
        gdEtiquetas->FinishEditing();
    }
    TDataSet& lista = dm_.DinProduto;
    // The row being edited must be posted before the check below, which would otherwise run on a
    // list with unsaved changes.
    if (lista.State() == TDataSetState::dsEdit || lista.State() == TDataSetState::dsInsert) lista.Post();
    const TListaEtiquetas verificacao = VerificaListaEtiquetas(lista);
    if (!verificacao.Pronta()) {
        Mensagem(verificacao.Mensagem, QStringLiteral("Aviso"), 1);
        return;
    }
    const TFormatoEtiqueta formato = dm_.Formato(codigo);
    // A selected code can still fail to give a usable layout when it is read, so the same notice
    // appears here as for no choice at all.
    if (!formato.Valido) {
        AvisoFormato();
        return;
    }
    lista.First();
    dm_.MontaImpressao();
    // The print data is built from the first row, and the list is set on its first row again
    // afterwards, so the report does not start where the building stopped.
    lista.First();
    // The report form is created by the factory passed below. The factory holds its own copy of
    // formato, so it does not depend on when it is called within the print.
    TReportForm* form = nullptr;
    TFRMRELATORIOS relatorio(
        this, [this, formato] { return std::make_unique<TfrmEtiquetasProdutos>(dm_, formato); }, form,
        QStringLiteral("rpEtiquetasProd"), QStringLiteral("dsgEtiquetasProd"), QString(), QString(),
        QString(), QString(), QString(), QString(), QString(), false, true, QString());
    // The direct print goes to the printer named by ImpressoraEtiquetas when that is set, and
    // otherwise passes an empty printer name.
    if (Previa)
        Dialogs().ShowModal(&relatorio);
    else
        relatorio.ImprimeDireto(QString(), ImpressoraEtiquetas ? ImpressoraEtiquetas() : QString());
}

// Prints Quantidade labels of one reference by driving the screen from code: source "Nenhuma", one
// row filled in, the layout selected, then a direct print. It changes the window's flags and size,
// so the object is not fit for normal use afterwards.
void TfrmEtiquetasProd::ImprimeEtiquetas(const QString& RefPro, const QString& Formato, int Quantidade) {
    setWindowFlags(Qt::Window);
    // The window is never drawn on the display, even if something shows it during the print.
    setAttribute(Qt::WA_DontShowOnScreen);
    resize(0, 0);
    rbSelecao->button(static_cast<int>(TFonteEtiqueta::Nenhuma))->setChecked(true);
    // setChecked does not emit idClicked, so the controls are set up for this source by hand.
    ConfiguraSelecao(static_cast<int>(TFonteEtiqueta::Nenhuma));
    // For this source an empty result still leaves the list open, ready for the row added below.
    btPesquisaClick();
    TDataSet& lista = dm_.DinProduto;
    // A refused search leaves the dataset closed; the user has already seen its message.
    if (!lista.Active()) return;
    if (lista.State() != TDataSetState::dsEdit && lista.State() != TDataSetState::dsInsert) lista.Append();
    lista.FieldByName(QStringLiteral("REFPRO"))->SetAsString(RefPro);
    DBREFPROExit();
    // Completing the row may have taken it out of edit state, which writing the quantity requires.
    if (lista.State() != TDataSetState::dsEdit && lista.State() != TDataSetState::dsInsert) lista.Edit();
    // Set after DBREFPROExit, so the quantity asked for is the one that stands, whatever the
    // completion put there.
    lista.FieldByName(QStringLiteral("QTDETI"))->SetAsInteger(Quantidade);
    DBGridItensChanged();
    // CarregaFormatosEtiqueta guarantees an entry for "0", so the system default can be asked for
    // here even when the domain does not list it.
    cbFormato->SetValue(Formato.trimmed());
    // The second test compares the value really selected with the one asked for, so a combo that
    // stayed on another entry does not print with the wrong layout.
    if (cbFormato->currentIndex() < 0 || Valor(cbFormato) != Formato.trimmed()) {
        // a code that is not an active layout prints nothing
        AvisoFormato();
        return;
    }
    btImprimeClick(false);
}
