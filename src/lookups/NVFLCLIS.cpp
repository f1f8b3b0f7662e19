/*
 * Lets the user search gift lists, tick items of one list and hand them to the caller.
 * SelecionaItensLista is the entry: it keeps a pointer to the caller's list and a default
 * quantity, then runs the dialog. Pesquisar turns the filters into a query, a move in the upper
 * grid loads that list's items through CarregaItens, and Escolher checks the ticked items and
 * writes the accepted ones out as strings. listaAtual_ remembers which list is loaded, to avoid
 * loading it twice. The data module calls back into the form and must outlive it.
 */
#include "lookups/NVFLCLIS.h"

#include "foundation/NVDDOMIN.h"
#include "foundation/NVUArquivoIni.h"
#include "foundation/NVSpliter.h"
#include "foundation/NVUFNGER.h"
#include "foundation/NVUFuncoes.h"
#include "foundation/NVUMensagens.h"
#include "foundation/nvcFiltroData.h"
#include "lookups/NVFLCPAR.h"
#include "platform/DBGrid.h"
#include "platform/MapListCombo.h"
#include "platform/SysUtils.h"
#include "shell/NVUSessao.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

TfrmAchaLis* frmAchaLis = nullptr;

TfrmAchaLis::TfrmAchaLis(TdmAchaLis* Dm, QWidget* parent) : TfrmLookupSelecao(parent), dm_(Dm) {
    if (!frmAchaLis) frmAchaLis = this;
    setObjectName(QStringLiteral("frmAchaLis"));
    setWindowTitle(QStringLiteral("Pesquisa lista de presentes"));
    resize(980, 640);
    EnterMarca = false; // Enter on the items confirms without ticking
    auto* layout = new QHBoxLayout(this);
    Fichario = new QTabWidget;
    Fichario->setObjectName(QStringLiteral("Fichario"));
    tsGeral = new QWidget;
    tsGeral->setObjectName(QStringLiteral("tsGeral"));
    auto* lg = new QVBoxLayout(tsGeral);
    auto* cliente = new QGroupBox(QStringLiteral("&Cliente:"));
    auto* lc = new QGridLayout(cliente);
    ckCliente = CaixaFiltro("ckCliente", QStringLiteral("Código"));
    cbFilCli = ComboFiltro("cbFilCli");
    cdCodCli = EditFiltro("cdCodCli", 6, false);
    btCodCli = new QToolButton;
    btCodCli->setObjectName(QStringLiteral("btCodCli"));
    btCodCli->setText(QStringLiteral("..."));
    edNomCli = new QLineEdit;
    edNomCli->setObjectName(QStringLiteral("edNomCli"));
    edUltNom = new QLineEdit;
    edUltNom->setObjectName(QStringLiteral("edUltNom"));
    for (QLineEdit* e : {edNomCli, edUltNom})
        e->setReadOnly(true);
    lc->addWidget(ckCliente, 0, 0);
    lc->addWidget(cbFilCli, 0, 1);
    lc->addWidget(cdCodCli, 0, 2);
    lc->addWidget(btCodCli, 0, 3);
    lc->addWidget(new QLabel(QStringLiteral("Nome/Razão Social")), 1, 0);
    lc->addWidget(edNomCli, 1, 1, 1, 3);
    lc->addWidget(new QLabel(QStringLiteral("Sobrenome/Nome Fantasia")), 2, 0);
    lc->addWidget(edUltNom, 2, 1, 1, 3);
    lg->addWidget(cliente);
    edListaInicia = EditFiltro("edListaInicia", 30);
    edListaContem = EditFiltro("edListaContem", 30);
    lg->addWidget(ParFiltro(QStringLiteral("&Descrição da lista:"), edListaInicia, edListaContem));
    auto* situacao = new QGroupBox(QStringLiteral("Situação"));
    situacao->setObjectName(QStringLiteral("rgSituacao"));
    auto* ls = new QVBoxLayout(situacao);
    auto* grupo = new QButtonGroup(situacao);
    rbTodas = new QRadioButton(QStringLiteral("Todas"));
    rbAbertas = new QRadioButton(QStringLiteral("Abertas"));
    rbCanceladas = new QRadioButton(QStringLiteral("Canceladas"));
    for (QRadioButton* r : {rbTodas, rbAbertas, rbCanceladas}) {
        grupo->addButton(r);
        ls->addWidget(r);
    }
    // Gives the exclusive group its starting choice, so one of the three is ticked from the
    // beginning.
    rbTodas->setChecked(true);
    lg->addWidget(situacao);
    auto* validade = new QGroupBox(QStringLiteral("Validade"));
    auto* lv = new QVBoxLayout(validade);
    FiltroData = new TnvFiltroData;
    FiltroData->setObjectName(QStringLiteral("FiltroData"));
    // A qualified column name, so the query that receives the condition has to know the list table
    // as LIS.
    FiltroData->AdicionaFiltro(QStringLiteral("Data"), QStringLiteral("LIS.DATVAL"));
    lv->addWidget(FiltroData);
    lg->addWidget(validade);
    lg->addStretch();
    Fichario->addTab(tsGeral, QStringLiteral("&Geral"));
    // the filters fold away to the left behind their splitter
    sp_Filtros = new TnvSplitter(TAlign::alLeft);
    sp_Filtros->setObjectName(QStringLiteral("sp_Filtros"));
    sp_Filtros->addWidget(Fichario);
    auto* resultado = new QWidget;
    resultado->setObjectName(QStringLiteral("pnResultado"));
    sp_Filtros->addWidget(resultado);
    // The spare width goes to the results, so enlarging the window widens the grids and not the
    // filters.
    sp_Filtros->setStretchFactor(1, 1);
    layout->addWidget(sp_Filtros);

    auto* direita = new QVBoxLayout(resultado);
    direita->setContentsMargins(0, 0, 0, 0);
    direita->addLayout(BotoesPesquisaOk(btPesquisar, "btPesquisar", btOk, "btOk"));
    GridListas = new TwwDBGrid;
    GridListas->setObjectName(QStringLiteral("GridListas"));
    GridListas->SetDataSource(&Dm->ds_Lista);
    GridListas->SetReadOnly(true);
    GridListas->SetTitleLines(2);
    GridListas->Selected.Assign(QStringList{
        QStringLiteral("FILCLI\t4\tFilial~Cliente\tT"), QStringLiteral("CODCLI\t6\tCódigo~Cliente\tT"),
        QStringLiteral("NOMCLI\t23\tNome/Razão Social\tT"),
        QStringLiteral("ULTNOM\t23\tSobrenome/Nome fantasia\tT"),
        QStringLiteral("DESLIS\t30\tDescrição da Lista\tT"),
        QStringLiteral("DATVAL\t18\tData de~validade\tT"), QStringLiteral("SITUACAO\t10\tSituação\tT")});
    GridListas->ApplySelected();
    auto* itens = new QWidget;
    auto* li = new QHBoxLayout(itens);
    li->setContentsMargins(0, 0, 0, 0);
    GridListaItens = new TwwDBGrid;
    GridListaItens->setObjectName(QStringLiteral("GridListaItens"));
    GridListaItens->SetDataSource(&Dm->ds_ListaItens);
    GridListaItens->SetTitleLines(2);
    // VIRTUAL is the tick and QTD the quantity to take; these two are marked F, the columns
    // describing the item T. VIRTUAL must stay in the list because SetCheckColumn below refers to
    // it by name.
    GridListaItens->Selected.Assign(
        QStringList{QStringLiteral("VIRTUAL\t10\tSelecionar\tF"), QStringLiteral("QTD\t10\tQuantidade\tF"),
                    QStringLiteral("REFPRO\t20\tReferência\tT"), QStringLiteral("DESMAT\t30\tDescrição\tT"),
                    QStringLiteral("ESPMAT\t30\tEspecificação\tT"), QStringLiteral("DIVISAO\t15\tDivisão\tT"),
                    QStringLiteral("SUBDIVISAO\t10\tSubdivisão\tT"),
                    QStringLiteral("QTDITE\t10\tQuantidade~do produto\tT"),
                    QStringLiteral("QTDRES\t10\tQuantidade~reservada\tT"),
                    QStringLiteral("QTDCOM\t10\tQuantidade~comprada\tT")});
    GridListaItens->ApplySelected();
    GridListaItens->SetCheckColumn(QStringLiteral("VIRTUAL"));
    li->addWidget(GridListaItens, 1);
    auto* tb = new QVBoxLayout;
    // The three buttons already exist at this point; only their place beside the items is decided
    // here.
    for (QToolButton* b : {bt_InvSelecao, bt_MarcaTodos, bt_DesmarcaTodos})
        tb->addWidget(b);
    tb->addStretch();
    li->addLayout(tb);
    sp_ListaItens = new TnvSplitter(TAlign::alBottom);
    sp_ListaItens->setObjectName(QStringLiteral("sp_ListaItens"));
    sp_ListaItens->setOrientation(Qt::Vertical);
    sp_ListaItens->addWidget(GridListas);
    sp_ListaItens->addWidget(itens);
    direita->addWidget(sp_ListaItens, 1);
    // Nothing can be picked until Pesquisar has found a list; AoFechar returns the grids to this
    // state.
    for (TwwDBGrid* g : {GridListas, GridListaItens})
        g->setEnabled(false);
    DefineGradeSelecao(GridListaItens, &Dm->qrDin_ListaItens, QStringLiteral("QTD"));

    // toggled also reports changes made by code, so the client fields follow the box either way.
    // The isVisible() test keeps the focus from being moved while the form is not on screen.
    connect(ckCliente, &QCheckBox::toggled, this, [this](bool marcado) {
        for (QWidget* w : std::initializer_list<QWidget*>{cbFilCli, cdCodCli})
            PintaHabilitado(w, marcado);
        btCodCli->setEnabled(marcado);
        if (marcado && isVisible()) cbFilCli->setFocus();
    });
    // toggled comes only with a change, so the starting state has to be set by hand.
    for (QWidget* w : std::initializer_list<QWidget*>{cbFilCli, cdCodCli})
        PintaHabilitado(w, false);
    btCodCli->setEnabled(false);
    connect(btCodCli, &QToolButton::clicked, this, [this] { Executa([this] { EscolheCliente(true); }); });
    // The signal comes on Enter and also when the focus leaves the field; a disabled field must
    // not start a partner search.
    connect(cdCodCli, &QLineEdit::editingFinished, this, [this] {
        if (cdCodCli->isEnabled()) Executa([this] { EscolheCliente(false); });
    });
    connect(btPesquisar, &QPushButton::clicked, this, [this] { Executa([this] { Pesquisar(); }); });
    connect(btOk, &QPushButton::clicked, this, [this] { Executa([this] { Escolher(); }); });
    // A null field means that the record itself changed, so another list may be current. Changes
    // to a single field are ignored.
    Dm->ds_Lista.OnDataChange = [this](TDataSource*, TField* campo) {
        if (!campo) CarregaItens();
    };
    // Held as a function value so that another search can take its place; EscolheCliente copes
    // with an empty one. Both strings are references: the key goes in and the chosen key comes
    // back.
    LocalizaParceiro = [](QString& Filial, QString& Codigo) {
        return AchaPar().LocalizaParceiro(Filial, Codigo);
    };
}

TfrmAchaLis::~TfrmAchaLis() {
    // Removes the lambda that captured this, since the data source remains after the form.
    dm_->ds_Lista.OnDataChange = nullptr;
    if (frmAchaLis == this) frmAchaLis = nullptr;
}

// The button starts from an empty key for a free choice; leaving the code field searches for what
// was typed, with 42 padded to four blanks and 42.
void TfrmAchaLis::EscolheCliente(bool Botao) {
    QString filial = Botao ? QString() : cbFilCli->Value();
    QString codigo = Botao ? QString() : PreencheEsquerda(cdCodCli->text().trimmed(), QLatin1Char(' '), 6);
    // Without a partner the fields keep what they held.
    if (!LocalizaParceiro || !LocalizaParceiro(filial, codigo)) return;
    cbFilCli->SetValue(filial);
    cdCodCli->setText(codigo);
    // The names come from a query on the key just chosen. If it finds nothing, the names are
    // emptied while the key stays.
    const bool achou = dm_->AbreCliente(filial, codigo);
    edNomCli->setText(achou ? dm_->qr_Cliente.FieldByName(QStringLiteral("NOMCLI"))->AsString() : QString());
    edUltNom->setText(achou ? dm_->qr_Cliente.FieldByName(QStringLiteral("ULTNOM"))->AsString() : QString());
}

void TfrmAchaLis::AoMostrar() {
    if (dmDominio) {
        // Reloading can lose the combo's choice, so the value is saved and set again.
        const QString filial = cbFilCli->Value();
        CarregaComboDominio(*cbFilCli, 31);
        cbFilCli->SetValue(filial);
    }
    // The panel is unfolded before ckCliente, which lies inside it, receives the focus.
    if (sp_Filtros->Recolhido()) sp_Filtros->Restaura();
    Fichario->setCurrentWidget(tsGeral);
    ckCliente->setFocus();
    // Forgetting the last list makes its items load again, which matters because this opening may
    // bring another default quantity.
    listaAtual_.clear();
    // the list grid's columns as the user left them
    GridListas->IniAttributes.Enabled = true;
    GridListas->IniAttributes.FileName = ArquivoIni();
    // The section joins form, grid and user, so each user has a separate layout; without a session
    // the user part is missing. AoFechar saves under the same attributes, so they must be set
    // before that.
    GridListas->IniAttributes.SectionName = QStringLiteral("_") + objectName() + GridListas->objectName() +
                                            (Sessao ? Sessao->ApelidoUsuario : QString());
    try {
        GridListas->LoadFromIniFile();
    } catch (const Exception&) {
        // a damaged layout leaves the columns as defined
    }
}

void TfrmAchaLis::AoFechar() {
    GridListas->SaveToIniFile();
    dm_->Fecha();
    for (TwwDBGrid* g : {GridListas, GridListaItens})
        g->setEnabled(false);
}

// Reached both from the record change of ds_Lista and from Pesquisar. While the item panel is
// folded away, nothing is loaded.
void TfrmAchaLis::CarregaItens() {
    TUniQuery& l = dm_->qrDin_Lista;
    if (!l.Active() || l.IsEmpty() || sp_ListaItens->Recolhido()) return;
    const QString codfil = l.FieldByName(QStringLiteral("CODFIL"))->AsString();
    const QString sequen = l.FieldByName(QStringLiteral("SEQUEN"))->AsString();
    // Loading the same list again would replace rows the user may already have ticked. The key is
    // branch and sequence joined, 001 and 57 giving 00157; the second test still allows a load
    // when the items have been closed.
    if (listaAtual_ == codfil + sequen && dm_->qrDin_ListaItens.Active()) return;
    listaAtual_ = codfil + sequen;
    dm_->AbreItens(codfil, sequen, qtdPadrao_);
    // Repeated after each load, since opening the query can rebuild its fields.
    for (const char* n : {"QTD", "QTDITE", "QTDRES", "QTDCOM"})
        FormataCampoNumerico(dm_->qrDin_ListaItens.FindField(QLatin1String(n)), 12, 4);
    PreparaSelecao();
}

void TfrmAchaLis::Pesquisar() {
    // Takes the focus off the field being edited, so that its rule runs before the filters are
    // read.
    setFocus();
    TFiltrosLista f;
    FiltroData->MontaCondicoes(f.CondicoesData);
    f.Cliente = ckCliente->isChecked();
    f.FilCli = cbFilCli->Value();
    f.CodCli = cdCodCli->text();
    f.Inicia = edListaInicia->text();
    f.Contem = edListaContem->text();
    // 1 stands for open lists, 2 for cancelled ones and 0 for all.
    f.Situacao = rbAbertas->isChecked() ? 1 : rbCanceladas->isChecked() ? 2 : 0;
    if (!f.TemCondicao()) {
        Mensagem(QStringLiteral("Preencha pelo menos uma das condições ao lado antes de iniciar a pesquisa"),
                 QStringLiteral("Aviso"), 1);
        Fichario->setCurrentWidget(tsGeral);
        ckCliente->setFocus();
        // Closes an earlier result, so its rows do not stand beside filters that did not produce
        // them.
        dm_->Fecha();
        return;
    }
    for (TwwDBGrid* g : {GridListas, GridListaItens})
        g->setEnabled(false);
    // Cleared before the query runs, because the new result may start with the same list and
    // opening it can already trigger CarregaItens.
    listaAtual_.clear();
    bool achou = false;
    {
        // The inner block confines the wait cursor to the query, so it is gone before a message
        // appears.
        TCursorEspera espera;
        achou = dm_->Pesquisa(f);
    }
    if (!achou) {
        Mensagem(QStringLiteral("Nenhuma lista satifaz a condição."), QStringLiteral("Aviso"), 2);
        return;
    }
    // Does nothing if the record change has already loaded this list, thanks to the key test in
    // CarregaItens.
    CarregaItens();
    for (TwwDBGrid* g : {GridListas, GridListaItens})
        g->setEnabled(true);
    GridListas->setFocus();
}

void TfrmAchaLis::Escolher() {
    // The focus leaves the items grid first, so that a quantity still being typed can reach the
    // data before it is read.
    setFocus();
    const QString nenhum = QStringLiteral("Nenhum item da lista foi selecionado");
    TUniQuery& q = dm_->qrDin_ListaItens;
    if (!q.Active() || q.IsEmpty()) {
        Mensagem(nenhum, QStringLiteral("Erro"), 0);
        return;
    }
    // Splits the ticked items: Aceitos holds those that can be taken, Excessos is the text naming
    // those above the available quantity.
    const TPassoItensLista p = TdmAchaLis::AvaliaItens(dm_->ItensMarcados());
    if (!p.Excessos.isEmpty()) {
        const QString pergunta =
            QStringLiteral(
                "Os seguintes itens estão com quantidade selecionada acima da disponível:\r\n\r\n") +
            p.Excessos +
            QStringLiteral(
                "\r\nDeseja retornar e alterar estes itens?\r\nCaso não sejam informadas quantidades "
                "válidas, os itens não serão adicionados.");
        // An answer of 6 means going back: the dialog stays open on the first item. Any other
        // answer carries on with the accepted items alone, so two valid items and one in excess
        // hand over two.
        if (Mensagem(pergunta, QStringLiteral("Aviso"), 3) == 6) {
            q.First();
            return;
        }
    }
    // Also reached when all the ticked items were in excess and the user chose not to correct
    // them; the dialog then stays open.
    if (p.Aceitos.empty()) {
        Mensagem(nenhum, QStringLiteral("Erro"), 0);
        return;
    }
    QStringList itens;
    for (const TItemListaEscolhido& i : p.Aceitos)
        itens << ListasPedido::EscreveItemLista(i);
    // Replaces the whole content of the caller's list, and only on this path, so a dialog closed
    // without OK leaves it as it was.
    if (itens_) *itens_ = itens;
    accept();
}

bool TfrmAchaLis::SelecionaItensLista(QStringList& Itens, const QString& QtdPadrao) {
    itens_ = &Itens;
    // A blank quantity counts as 1. CarregaItens passes the value to AbreItens for each list it
    // loads.
    qtdPadrao_ = QtdPadrao.trimmed().isEmpty() ? 1 : StrToFloat(QtdPadrao);
    const bool ok = ExecutaModal();
    // The caller's list is known to be valid only during this call, so the pointer is not kept.
    itens_ = nullptr;
    return ok;
}

// The constructor registers the new form in frmAchaLis, which is why the result of new is not
// stored. The data module comes first because the form binds its grids to it.
TfrmAchaLis& AchaLis() {
    if (!frmAchaLis) {
        if (!dmAchaLis) dmAchaLis = new TdmAchaLis;
        new TfrmAchaLis(dmAchaLis);
    }
    return *frmAchaLis;
}
