/*
 * Searches the issued invoices and returns the key of the one picked: branch, series, ECF, number
 * and CRO. Pesquisar validates the filters and opens the query, the grid's focus, row and mouse
 * events copy the current row into chave_, and Escolher accepts the dialog if that key is filled.
 * LocalizaNota is the entry for a caller that already has a key: one match is answered without a
 * window, several open it with the filters preset and hidden. The form is reused between openings,
 * so AoMostrar and Cancelar clear what the last one left.
 */
#include "fulfilment/NVFLCNOT.h"

#include "foundation/NVDDOMIN.h"
#include "foundation/NVUFNGER.h"
#include "foundation/NVUFuncoes.h"
#include "foundation/NVUMensagens.h"
#include "fulfilment/NVFControles.h"
#include "lookups/NVFLCPAR.h"
#include "lookups/NVFLCSAV.h"
#include "platform/DBGrid.h"
#include "platform/MapListCombo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QSplitter>
#include <QVBoxLayout>

// Set by the first form constructed and reset by that form's destructor; LocalizaNF creates a form
// when it is null.
TfrmLocalizaNF* frmLocalizaNF = nullptr;

namespace {

// Blanks pass the validator because codes and numbers are padded with them. A digits-only rule
// would reject the padded text, and QLineEdit does not emit editingFinished on Enter for text its
// validator refuses.
QLineEdit* Numeros(const char* nome, int tamanho) {
    auto* e = Nomeado(new QLineEdit, nome);
    e->setMaxLength(tamanho);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9 ]*")), e));
    return e;
}

// Takes up to ten digits and, after a comma or a point, up to two more: "1234,5" is accepted and
// "1,234" is not. Empty text is accepted too, so a limit can be left blank.
QLineEdit* Valor(const char* nome) {
    auto* e = Nomeado(new QLineEdit, nome);
    e->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,10}([,.][0-9]{0,2})?")), e));
    e->setAlignment(Qt::AlignRight);
    return e;
}

TMapListCombo* Combo(const char* nome) {
    auto* c = Nomeado(new TMapListCombo, nome);
    c->SetMapList(true);
    return c;
}

} // namespace

// Without a dm the shared dmLocalizaNF serves. The null check precedes MontaTela, which binds the
// grid to the module, and EstadoPesquisa comes last because it needs the finished widgets.
TfrmLocalizaNF::TfrmLocalizaNF(TdmLocalizaNF* dm, QWidget* parent)
    : TfrmLookup(parent), dm_(dm ? dm : dmLocalizaNF) {
    if (!dm_) throw Exception(QStringLiteral("O módulo da busca de notas não foi criado."));
    setObjectName(QStringLiteral("frmLocalizaNF"));
    setWindowTitle(QStringLiteral("Busca de Notas Fiscais Emitidas"));
    // A second form does not take the place of the registered one.
    if (!frmLocalizaNF) frmLocalizaNF = this;
    MontaTela();
    EstadoPesquisa(true);
}

// Clears the pointer just when it refers to this form, so destroying another instance does not
// unregister the shared one.
TfrmLocalizaNF::~TfrmLocalizaNF() {
    if (frmLocalizaNF == this) frmLocalizaNF = nullptr;
}

void TfrmLocalizaNF::MontaTela() {
    resize(1300, 640);
    auto* raiz = new QVBoxLayout(this);
    spFiltros = Nomeado(new QSplitter(Qt::Horizontal), "spFiltros");
    raiz->addWidget(spFiltros, 1);

    // ---- "Condições de Busca" ----
    auto* rolagem = new QScrollArea;
    rolagem->setWidgetResizable(true);
    rolagem->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pn_Filtros = rolagem;
    pn_Filtros->setObjectName(QStringLiteral("pn_Filtros"));
    auto* conteudo = new QGroupBox(QStringLiteral("Condições de Busca"));
    rolagem->setWidget(conteudo);
    auto* col = new QVBoxLayout(conteudo);
    // Creates a titled box at the end of the filter column and returns its layout; the box itself
    // is not needed again, since the column already holds it.
    const auto grupo = [col](const QString& titulo) {
        auto* g = new QGroupBox(titulo);
        col->addWidget(g);
        return new QGridLayout(g);
    };

    auto* lCli = grupo(QStringLiteral("Parceiro"));
    ch_Cliente = Nomeado(new QCheckBox(QStringLiteral("Código")), "ch_Cliente");
    cb_FilCli = Combo("cb_FilCli");
    cd_CodCli = Numeros("cd_CodCli", 6);
    bt_CodCli = Nomeado(new QPushButton(QStringLiteral("...")), "bt_CodCli");
    bt_CodCli->setFixedWidth(28);
    ed_NomCli = Nomeado(new QLineEdit, "ed_NomCli");
    ed_NomCli->setReadOnly(true);
    // The name is filled by cd_CodCliExit and cannot be typed, so it takes no focus and is left
    // out of the group below.
    ed_NomCli->setFocusPolicy(Qt::NoFocus);
    lCli->addWidget(ch_Cliente, 0, 0);
    lCli->addWidget(cb_FilCli, 0, 1);
    lCli->addWidget(cd_CodCli, 0, 2);
    lCli->addWidget(bt_CodCli, 0, 3);
    lCli->addWidget(ed_NomCli, 1, 0, 1, 4);
    Liga(ch_Cliente, {cb_FilCli, cd_CodCli, bt_CodCli});
    // Leaving the code field looks up what was typed (false); the "..." button opens the search
    // with nothing given (true).
    connect(cd_CodCli, &QLineEdit::editingFinished, this,
            [this] { Executa([this] { cd_CodCliExit(false); }); });
    connect(bt_CodCli, &QPushButton::clicked, this, [this] { Executa([this] { cd_CodCliExit(true); }); });

    auto* lDoc = grupo(QStringLiteral("Documento"));
    ch_Documento = Nomeado(new QCheckBox, "ch_Documento");
    cb_FilDoc = Combo("cb_FilDoc");
    ed_SerDoc = EditFiltro("ed_SerDoc", 2);
    ed_EcfDoc = Numeros("ed_EcfDoc", 3);
    ed_NumDoc = Numeros("ed_NumDoc", 6);
    lDoc->addWidget(ch_Documento, 0, 0);
    lDoc->addWidget(new QLabel(QStringLiteral("Filial")), 0, 1);
    lDoc->addWidget(cb_FilDoc, 0, 2, 1, 3);
    lDoc->addWidget(new QLabel(QStringLiteral("Série")), 1, 1);
    lDoc->addWidget(ed_SerDoc, 1, 2);
    lDoc->addWidget(new QLabel(QStringLiteral("ECF")), 1, 3);
    lDoc->addWidget(ed_EcfDoc, 1, 4);
    lDoc->addWidget(new QLabel(QStringLiteral("Número")), 2, 1);
    lDoc->addWidget(ed_NumDoc, 2, 2);
    Liga(ch_Documento, {cb_FilDoc, ed_SerDoc, ed_EcfDoc, ed_NumDoc});
    // the printer is filled with zeros as the maintenance fills it, the number with blanks
    connect(ed_EcfDoc, &QLineEdit::editingFinished, this, [this] {
        // Trimming before filling makes the exit repeatable: "7" becomes "007", and "007" stays
        // "007". An empty field stays empty instead of turning into zeros.
        if (!ed_EcfDoc->text().trimmed().isEmpty())
            ed_EcfDoc->setText(PreencheEsquerda(ed_EcfDoc->text().trimmed(), QLatin1Char('0'), 3));
    });
    connect(ed_NumDoc, &QLineEdit::editingFinished, this, [this] {
        // "123" becomes "123" with three blanks in front; leaving the field again trims and pads
        // to the same text.
        if (!ed_NumDoc->text().trimmed().isEmpty())
            ed_NumDoc->setText(PreencheEsquerda(ed_NumDoc->text().trimmed(), QLatin1Char(' '), 6));
    });

    auto* lPer = grupo(QStringLiteral("Período"));
    ch_Periodo = Nomeado(new QCheckBox, "ch_Periodo");
    dt_PerIni = Nomeado(new TDataFiltro, "dt_PerIni");
    dt_PerFim = Nomeado(new TDataFiltro, "dt_PerFim");
    lPer->addWidget(ch_Periodo, 0, 0);
    lPer->addWidget(new QLabel(QStringLiteral("De")), 0, 1);
    lPer->addWidget(dt_PerIni, 0, 2);
    lPer->addWidget(new QLabel(QStringLiteral("Até")), 0, 3);
    lPer->addWidget(dt_PerFim, 0, 4);
    Liga(ch_Periodo, {dt_PerIni, dt_PerFim});

    auto* lVen = grupo(QStringLiteral("Vendedor"));
    ch_Vendedor = Nomeado(new QCheckBox, "ch_Vendedor");
    cb_ApeVen = Combo("cb_ApeVen");
    lVen->addWidget(ch_Vendedor, 0, 0);
    lVen->addWidget(cb_ApeVen, 0, 1);
    Liga(ch_Vendedor, {cb_ApeVen});

    auto* lNat = grupo(QStringLiteral("Natureza "));
    ch_Natureza = Nomeado(new QCheckBox, "ch_Natureza");
    cb_Nature = Combo("cb_Nature");
    lNat->addWidget(ch_Natureza, 0, 0);
    lNat->addWidget(cb_Nature, 0, 1);
    Liga(ch_Natureza, {cb_Nature});

    auto* lVal = grupo(QStringLiteral("Valor"));
    ch_Valor = Nomeado(new QCheckBox, "ch_Valor");
    ed_ValIni = Valor("ed_ValIni");
    ed_ValFim = Valor("ed_ValFim");
    lVal->addWidget(ch_Valor, 0, 0);
    lVal->addWidget(new QLabel(QStringLiteral("De")), 0, 1);
    lVal->addWidget(ed_ValIni, 0, 2);
    lVal->addWidget(new QLabel(QStringLiteral("Até")), 0, 3);
    lVal->addWidget(ed_ValFim, 0, 4);
    Liga(ch_Valor, {ed_ValIni, ed_ValFim});

    auto* lOrd = grupo(QStringLiteral("Ordenação"));
    // The position in this list is itself the filter value, 0 for the sale date and 1 for the
    // document, so reordering the items would change what a search asks for.
    cb_Ordem = Nomeado(new QComboBox, "cb_Ordem");
    cb_Ordem->addItems({QStringLiteral("Data da Venda"), QStringLiteral("Documento")});
    lOrd->addWidget(cb_Ordem, 0, 0);
    // This box has no controls to enable, so it does not go through Liga; EstadoPesquisa handles
    // it and cb_Ordem by name.
    ch_CartaCorrecao =
        Nomeado(new QCheckBox(QStringLiteral("Com carta de correção eletrônica")), "ch_CartaCorrecao");
    lOrd->addWidget(ch_CartaCorrecao, 1, 0);

    auto* lAvu = grupo(QStringLiteral("Título Avulso"));
    ch_CodAvulsoIniCom = Nomeado(new QCheckBox(QStringLiteral("Inicia com")), "ch_CodAvulsoIniCom");
    ch_CodAvulsoContem = Nomeado(new QCheckBox(QStringLiteral("Contém")), "ch_CodAvulsoContem");
    ed_CODAVUIniCom = EditFiltro("ed_CODAVUIniCom", 20);
    ed_CODAVUContem = EditFiltro("ed_CODAVUContem", 20);
    lAvu->addWidget(ch_CodAvulsoIniCom, 0, 0);
    lAvu->addWidget(ed_CODAVUIniCom, 0, 1);
    lAvu->addWidget(ch_CodAvulsoContem, 1, 0);
    lAvu->addWidget(ed_CODAVUContem, 1, 1);
    // The two conditions are separate groups, so they can be on together, each with its own text.
    Liga(ch_CodAvulsoIniCom, {ed_CODAVUIniCom});
    Liga(ch_CodAvulsoContem, {ed_CODAVUContem});

    auto* lEmi = grupo(QStringLiteral("Tipo de Emissão"));
    ch_TipoEmissao = Nomeado(new QCheckBox, "ch_TipoEmissao");
    cb_TipoEmissao = Nomeado(new QComboBox, "cb_TipoEmissao");
    cb_TipoEmissao->addItems(
        {QStringLiteral("Interna (Emissão pelo Sistema)"), QStringLiteral("Externa (Importação do XML)")});
    // Starts with nothing chosen, so Filtros hands over -1 until the user picks a type. As with
    // the ordering, the index is what gets passed on.
    cb_TipoEmissao->setCurrentIndex(-1);
    lEmi->addWidget(ch_TipoEmissao, 0, 0);
    lEmi->addWidget(cb_TipoEmissao, 0, 1);
    Liga(ch_TipoEmissao, {cb_TipoEmissao});

    auto* lSat = grupo(QStringLiteral("SAT"));
    ck_FiltraSerieSat = Nomeado(new QCheckBox(QStringLiteral("Série SAT")), "ck_FiltraSerieSat");
    ck_FiltraNumeroCFeSat = Nomeado(new QCheckBox(QStringLiteral("Núm. CF-e")), "ck_FiltraNumeroCFeSat");
    ed_FiltraSerieSat = EditFiltro("ed_FiltraSerieSat", 9);
    ed_FiltraNumeroCFeSat = EditFiltro("ed_FiltraNumeroCFeSat", 9);
    lSat->addWidget(ck_FiltraSerieSat, 0, 0);
    lSat->addWidget(ed_FiltraSerieSat, 0, 1);
    lSat->addWidget(ck_FiltraNumeroCFeSat, 1, 0);
    lSat->addWidget(ed_FiltraNumeroCFeSat, 1, 1);
    Liga(ck_FiltraSerieSat, {ed_FiltraSerieSat});
    Liga(ck_FiltraNumeroCFeSat, {ed_FiltraNumeroCFeSat});

    auto* lSef = grupo(QStringLiteral("Situação no SEFAZ"));
    ch_SituacaoSefaz = Nomeado(new QCheckBox, "ch_SituacaoSefaz");
    cb_FLGNFE = Combo("cb_FLGNFE");
    lSef->addWidget(ch_SituacaoSefaz, 0, 0);
    lSef->addWidget(cb_FLGNFE, 0, 1);
    Liga(ch_SituacaoSefaz, {cb_FLGNFE});
    col->addStretch();

    auto* botoes = new QHBoxLayout;
    btPesquisar = Nomeado(new QPushButton(QStringLiteral("&Pesquisar")), "btPesquisar");
    btPesquisar->setToolTip(QStringLiteral("Pesquisar (F4)"));
    btCancelar = Nomeado(new QPushButton(QStringLiteral("&Cancelar")), "btCancelar");
    btCancelar->setToolTip(QStringLiteral("Cancelar (Esc)"));
    btOk = Nomeado(new QPushButton(QStringLiteral("O&K")), "btOk");
    btOk->setToolTip(QStringLiteral("OK (F12)"));
    for (QPushButton* b : {btPesquisar, btCancelar, btOk})
        botoes->addWidget(b);
    auto* esquerda = new QWidget;
    auto* lEsq = new QVBoxLayout(esquerda);
    lEsq->setContentsMargins(0, 0, 0, 0);
    lEsq->addWidget(pn_Filtros, 1);
    lEsq->addLayout(botoes);
    // The filter panel has to be the splitter's first widget: the preset search hides and shows it
    // as widget(0).
    spFiltros->addWidget(esquerda);
    connect(btPesquisar, &QPushButton::clicked, this, [this] { Executa([this] { Pesquisar(); }); });
    connect(btCancelar, &QPushButton::clicked, this, [this] { Executa([this] { Cancelar(); }); });
    connect(btOk, &QPushButton::clicked, this, [this] { Executa([this] { Escolher(); }); });

    // ---- the result ----
    gd_NF = Nomeado(new TwwDBGrid, "gd_NF");
    gd_NF->SetDataSource(&dm_->ds_LocalizaNF);
    gd_NF->SetReadOnly(true);
    gd_NF->SetOptions(gd_NF->Options() | dgRowSelect);
    gd_NF->SetTitleLines(2);
    // The fifth part of each entry is the heading shared by neighbouring columns. It tells apart
    // the repeated titles, such as "Filial", which appears under the invoice, the client and the
    // seller.
    gd_NF->Selected.Assign(QStringList{
        QStringLiteral("FLGEST\t3\t \tF\tNota Fiscal"), QStringLiteral("CODFIL\t4\tFilial\tF\tNota Fiscal"),
        QStringLiteral("SITUACAO\t14\tSituação no SEFAZ\tF\tNota Fiscal"),
        QStringLiteral("NUMECF\t4\tECF\tF\tNota Fiscal"), QStringLiteral("CODSER\t4\tSérie\tF\tNota Fiscal"),
        QStringLiteral("NUMNOT\t7\tNúmero\tF\tNota Fiscal"), QStringLiteral("CNT_RO\t4\tCRO\tF\tNota Fiscal"),
        QStringLiteral("DATHOR\t17\tData da Venda\tF\tNota Fiscal"),
        QStringLiteral("NATURE\t20\tNatureza\tF\tNota Fiscal"),
        QStringLiteral("VLRLIQ\t11\tValor Líquido\tF\tNota Fiscal"),
        QStringLiteral("VLRNOT\t11\tValor Total\tF\tNota Fiscal"),
        QStringLiteral("FILCLI\t4\tFilial\tF\tCliente"), QStringLiteral("CODCLI\t7\tCódigo\tF\tCliente"),
        QStringLiteral("NOMCLI\t24\tNome\tF\tCliente"), QStringLiteral("FILVEN\t4\tFilial\tF\tVendedor"),
        QStringLiteral("CODVEN\t4\tCódigo\tF\tVendedor"),
        QStringLiteral("APEUSU\t12\tApelido\tF\tVendedor")});
    gd_NF->ApplySelected();
    // Chooses the picture from the FLGEST of the row being painted: "Q" gives 50, "C" gives 9 and
    // other values give 24. ValueAt takes the row number because the painted row is often not the
    // current one.
    gd_NF->setItemDelegate(new TImagemCelula(gd_NF, QStringLiteral("FLGEST"), [this](int linha) {
        TDataSet& q = dm_->qr_DinLocalizaNF;
        const QString e = q.ValueAt(linha, q.FieldByName(QStringLiteral("FLGEST"))).toString();
        return e == QLatin1String("Q") ? 50 : e == QLatin1String("C") ? 9 : 24;
    }));
    PintaGradeSomenteLeitura(gd_NF);
    DefineGradeResultado(gd_NF);
    // the chosen key follows the row the user enters, moves to, clicks or points at
    gd_NF->setMouseTracking(true);
    // Focus events reach the grid itself while mouse events reach its viewport, so both need the
    // filter.
    gd_NF->installEventFilter(this);
    gd_NF->viewport()->installEventFilter(this);
    // The focus test keeps row changes made by the program, as when a search fills the grid, from
    // counting as the user's choice.
    connect(gd_NF->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (gd_NF->hasFocus()) LeChaveLinha();
    });
    spFiltros->addWidget(gd_NF);
    // Extra width goes to the grid, widget 1, when the window grows.
    spFiltros->setStretchFactor(1, 1);
    spFiltros->setSizes({400, 900});
}

// Ties a check box to its controls and registers the pair for EstadoPesquisa. Unchecking greys the
// controls but leaves their contents, so a value returns when the box is checked again.
void TfrmLocalizaNF::Liga(QCheckBox* Caixa, const std::vector<QWidget*>& Controles) {
    grupos_.push_back({Caixa, Controles});
    // Controles is copied into the lambda, which outlives the caller's temporary list.
    const auto aplica = [Caixa, Controles] {
        for (QWidget* w : Controles)
            PintaHabilitado(w, Caixa->isChecked() && Caixa->isEnabled());
    };
    aplica();
    connect(Caixa, &QCheckBox::toggled, this, aplica);
}

// Switches between filters (true) and result (false). The enabled state of the buttons is also the
// record of which state the form is in: Pesquisar, PodeEscolher, TeclaPropria and AoMostrar read
// it back, so enabling a button elsewhere would mislead them.
void TfrmLocalizaNF::EstadoPesquisa(bool Pesquisa) {
    btPesquisar->setEnabled(Pesquisa);
    btCancelar->setEnabled(!Pesquisa);
    btOk->setEnabled(!Pesquisa);
    ch_CartaCorrecao->setEnabled(Pesquisa);
    cb_Ordem->setEnabled(Pesquisa);
    for (auto& [caixa, controles] : grupos_) {
        caixa->setEnabled(Pesquisa);
        for (QWidget* w : controles)
            PintaHabilitado(w, Pesquisa && caixa->isChecked());
    }
    gd_NF->setEnabled(!Pesquisa);
}

bool TfrmLocalizaNF::PodePesquisar() const {
    return btPesquisar->isEnabled();
}

bool TfrmLocalizaNF::PodeEscolher() const {
    return btOk->isEnabled();
}

// In the result state Esc returns to the filters instead of being left to the base class. A preset
// search is excepted: its filter panel is hidden, so going back would leave the user nothing to
// work with.
bool TfrmLocalizaNF::TeclaPropria(QKeyEvent* e) {
    if (e->key() != Qt::Key_Escape || !btCancelar->isEnabled() || preset_) return false;
    Executa([this] { Cancelar(); });
    return true;
}

void TfrmLocalizaNF::AoMostrar() {
    // The lists are loaded at the first showing and kept, because the same form serves later
    // openings.
    if (!listas_) {
        listas_ = true;
        CarregaComboDominio(*cb_FilDoc, 31);
        CarregaComboDominio(*cb_FilCli, 31);
        CarregaComboDominio(*cb_ApeVen, 55);
        cb_FLGNFE->SetItems(dm_->SituacoesSefaz());
        QStringList naturezas;
        // Both halves of the pair are the name itself, so Value() gives the text that Pesquisar
        // later turns into a code.
        for (const QString& n : dm_->Naturezas())
            naturezas << n + QLatin1Char('\t') + n;
        cb_Nature->SetItems(naturezas);
    }
    // An earlier opening may have ended with its result still open, since Escolher does not close
    // it; this returns the form to the filter state before anything else.
    if (btCancelar->isEnabled()) Cancelar();
    if (!preset_) return;
    // From here on LocalizaNota has asked for a given document: the panel is hidden, the document
    // filter is filled from the caller's key and the search runs at once.
    spFiltros->widget(0)->hide();
    ch_Documento->setChecked(true);
    cb_FilDoc->SetValue(chavePreset_.Filial);
    // The series loses its padding while ECF and number go in as received; setText does not emit
    // editingFinished, so the exit handlers do not pad them.
    ed_SerDoc->setText(chavePreset_.Serie.trimmed());
    ed_EcfDoc->setText(chavePreset_.ECF);
    ed_NumDoc->setText(chavePreset_.Nota);
    Pesquisar();
}

// Takes a snapshot of the screen without judging it: values are copied even when their box is
// unchecked, and texts are not trimmed, so the padding of codes and numbers survives.
TFiltrosNota TfrmLocalizaNF::Filtros() const {
    TFiltrosNota f;
    f.Cliente = ch_Cliente->isChecked();
    f.FilCli = cb_FilCli->Value();
    f.CodCli = cd_CodCli->text();
    f.Documento = ch_Documento->isChecked();
    f.FilDoc = cb_FilDoc->Value();
    f.SerDoc = ed_SerDoc->text();
    f.EcfDoc = ed_EcfDoc->text();
    f.NumDoc = ed_NumDoc->text();
    f.Periodo = ch_Periodo->isChecked();
    f.PerIni = dt_PerIni->Data();
    f.PerFim = dt_PerFim->Data();
    f.Vendedor = ch_Vendedor->isChecked();
    f.ChaveVendedor = cb_ApeVen->Value();
    f.Natureza = ch_Natureza->isChecked();
    f.Nature = cb_Nature->Value();
    f.Valor = ch_Valor->isChecked();
    f.ValIni = ed_ValIni->text();
    f.ValFim = ed_ValFim->text();
    f.Ordem = cb_Ordem->currentIndex();
    f.AvulsoIniCom = ch_CodAvulsoIniCom->isChecked();
    f.AvulsoContem = ch_CodAvulsoContem->isChecked();
    f.CodAvuIniCom = ed_CODAVUIniCom->text();
    f.CodAvuContem = ed_CODAVUContem->text();
    f.CartaCorrecao = ch_CartaCorrecao->isChecked();
    f.TipoEmissao = ch_TipoEmissao->isChecked();
    f.Emissao = cb_TipoEmissao->currentIndex();
    f.SerieSat = ck_FiltraSerieSat->isChecked();
    f.NumeroSat = ck_FiltraNumeroCFeSat->isChecked();
    f.SatSer = ed_FiltraSerieSat->text();
    f.SatCfe = ed_FiltraNumeroCFeSat->text();
    f.Sefaz = ch_SituacaoSefaz->isChecked();
    f.FlgNfe = cb_FLGNFE->Value();
    return f;
}

void TfrmLocalizaNF::Pesquisar() {
    if (!btPesquisar->isEnabled()) return;
    // Moving the focus makes the field being edited run its exit handler before the filters are
    // read. When F4 is pressed inside the number field, "123" would otherwise reach the search
    // without its padding.
    focusNextChild();
    TFiltrosNota f = Filtros();
    const QString recusa = ValidaFiltrosNota(f, QDate::currentDate());
    // Validation receives f and may complete it. When the screen has no end date, the one f now
    // holds is written back, before the refusal is looked at, so that the field and the search
    // agree.
    if (f.Periodo && !dt_PerFim->Data().isValid()) dt_PerFim->DefineData(f.PerFim);
    if (!recusa.isEmpty()) {
        Mensagem(recusa, QStringLiteral("Aviso"), 1);
        return;
    }
    // Refuses a search with no filter marked; the checks up to here leave the form in the filter
    // state.
    if (!f.AlgumMarcado()) {
        Mensagem(QStringLiteral("É necessário pelo menos um filtro para a pesquisa."),
                 QStringLiteral("Aviso"), 1);
        return;
    }
    // The question is asked just for filters that PesquisaDemorada reports as slow, and an answer
    // other than 6 stops the search.
    if (PesquisaDemorada(f) &&
        Mensagem(QStringLiteral("Essa pesquisa fará uma busca demorada. Deseja continuar?"),
                 QStringLiteral("Aviso"), 3) != 6)
        return;
    // Stays empty when the nature filter is off. When it is on, the chosen name must be turned
    // into its code first; if that fails, the user is told and no search is made.
    QString codNat;
    if (f.Natureza) {
        try {
            codNat = dm_->CodigoNatureza(f.Nature);
        } catch (const std::exception&) {
            Mensagem(QStringLiteral("Não foi possível obter a chave primária da tabela."),
                     QStringLiteral("Erro"), 0);
            return;
        }
    }
    TCursorEspera espera;
    gd_NF->setEnabled(true);
    dm_->Pesquisa(f, codNat);
    // Forgets the row of an earlier search, so OK finds nothing chosen until the user reaches a
    // row of the new result.
    chave_ = TChaveNotaFiscal();
    FormataCampoNumerico(dm_->qr_DinLocalizaNF.FieldByName(QStringLiteral("VLRNOT")), 12, 2);
    FormataCampoNumerico(dm_->qr_DinLocalizaNF.FieldByName(QStringLiteral("VLRLIQ")), 12, 2);
    // With no rows, Cancelar closes the query and brings the filters back as they were; the result
    // state is entered below only when there is something to choose.
    if (dm_->qr_DinLocalizaNF.IsEmpty()) {
        Mensagem(QStringLiteral("Nenhum registro satisfaz a condição"), QStringLiteral("Erro"), 0);
        Cancelar();
        return;
    }
    EstadoPesquisa(false);
}

// The key is dropped together with the query, so a row from a closed result cannot be returned.
void TfrmLocalizaNF::Cancelar() {
    dm_->qr_DinLocalizaNF.Close();
    chave_ = TChaveNotaFiscal();
    EstadoPesquisa(true);
}

// Copies the dataset's current row into chave_. The key is emptied first, so a closed or empty
// query leaves it empty and Escolher refuses it.
void TfrmLocalizaNF::LeChaveLinha() {
    TDataSet& q = dm_->qr_DinLocalizaNF;
    chave_ = TChaveNotaFiscal();
    if (!q.Active() || q.IsEmpty()) return;
    chave_.Filial = q.FieldByName(QStringLiteral("CODFIL"))->AsString();
    chave_.Serie = q.FieldByName(QStringLiteral("CODSER"))->AsString();
    chave_.ECF = q.FieldByName(QStringLiteral("NUMECF"))->AsString();
    chave_.Nota = q.FieldByName(QStringLiteral("NUMNOT"))->AsString();
    chave_.CRO = q.FieldByName(QStringLiteral("CNT_RO"))->AsInteger();
}

// Reads the key when the grid gains focus and when the mouse is pressed or moved over its rows. It
// does not consume the event: the base class still gets it, and the grid goes on selecting as
// usual.
bool TfrmLocalizaNF::eventFilter(QObject* o, QEvent* e) {
    const bool entra = o == gd_NF && e->type() == QEvent::FocusIn;
    const bool mouse =
        o == gd_NF->viewport() && (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseMove);
    if ((entra || mouse) && gd_NF->isEnabled()) LeChaveLinha();
    return TfrmLookup::eventFilter(o, e);
}

void TfrmLocalizaNF::Escolher() {
    // Takes the focus from the current widget so that a pending field exit is finished before the
    // key is tested.
    if (QWidget* f = focusWidget()) f->clearFocus();
    if (chave_.Vazia()) {
        Mensagem(QStringLiteral("Nenhum item foi selecionado"), QStringLiteral("Aviso"), 1);
        return;
    }
    // Closes the dialog as accepted and leaves the result in chave_, where LocalizaNota picks it
    // up.
    accept();
}

// With Botao true both values start empty, which opens a free search. Otherwise the typed code is
// padded to six places, "45" gaining four blanks in front, and looked up in the chosen branch.
void TfrmLocalizaNF::cd_CodCliExit(bool Botao) {
    QString filial = Botao ? QString() : cb_FilCli->Value();
    QString codigo = Botao ? QString() : PreencheEsquerda(cd_CodCli->text().trimmed(), QLatin1Char(' '), 6);
    // The code is trimmed again here because padding an empty field yields six blanks, which must
    // still count as empty.
    if (!Botao && (filial.trimmed().isEmpty() || codigo.trimmed().isEmpty())) return;
    // The call receives both variables and may replace them with the partner found; when it
    // returns false the fields and the name stay as they were.
    if (!AchaPar().LocalizaParceiro(filial, codigo, false)) return;
    cb_FilCli->SetValue(filial);
    cd_CodCli->setText(codigo);
    dm_->AbreParceiro(filial, codigo);
    ed_NomCli->setText(dm_->qr_Parceiro.IsEmpty()
                           ? QString()
                           : dm_->qr_Parceiro.FieldByName(QStringLiteral("NOMCLI"))->AsString().trimmed());
}

// Unchecking a box here just greys its controls, so the contents have to be emptied separately, or
// a preset key would still be in the fields at the next opening. The ordering returns to index 0
// instead of -1, because a search needs one.
void TfrmLocalizaNF::LimpaFiltros() {
    for (QCheckBox* c :
         {ch_Periodo, ch_Documento, ch_Natureza, ch_Cliente, ch_Vendedor, ch_Valor, ch_SituacaoSefaz})
        c->setChecked(false);
    dt_PerIni->DefineData(QDate());
    dt_PerFim->DefineData(QDate());
    cb_FilDoc->setCurrentIndex(-1);
    for (QLineEdit* e : {ed_SerDoc, ed_EcfDoc, ed_NumDoc, cd_CodCli, ed_NomCli, ed_ValIni, ed_ValFim})
        e->clear();
    for (TMapListCombo* c : {cb_Nature, cb_FilCli, cb_ApeVen, cb_FLGNFE})
        c->setCurrentIndex(-1);
    cb_Ordem->setCurrentIndex(0);
}

// Completes or replaces Chave and returns true when an invoice was settled on. With one match just
// the CRO is filled in; with two or more the user chooses among them; with none the dialog opens
// with its normal filters. On a cancelled dialog Chave is unchanged.
bool TfrmLocalizaNF::LocalizaNota(TChaveNotaFiscal& Chave) {
    // Counting works on a copy, which comes back with the CRO, so the caller's key is not altered
    // before a result is certain.
    TChaveNotaFiscal procurada = Chave;
    const int n = dm_->ContaNotas(procurada);
    if (n == 1) {
        Chave.CRO = procurada.CRO;
        return true;
    }
    if (n >= 2) {
        chavePreset_ = Chave;
        preset_ = true;
    }
    // after a preset search the panel comes back and every filter is emptied
    const auto terminaPreset = [this] {
        if (!preset_) return;
        spFiltros->widget(0)->show();
        Cancelar();
        LimpaFiltros();
        preset_ = false;
    };
    bool ok = false;
    // The preset must be undone on an exception too, or the shared form would keep its filter
    // panel hidden.
    try {
        ok = ExecutaModal();
    } catch (...) {
        terminaPreset();
        throw;
    }
    // The copy has to precede terminaPreset, whose Cancelar empties chave_.
    if (ok) Chave = chave_;
    terminaPreset();
    return ok;
}

// Creates the module and the form at first use and returns the same form afterwards. The result of
// new is not stored because the constructor registers the form in frmLocalizaNF itself.
TfrmLocalizaNF& LocalizaNF() {
    if (!frmLocalizaNF) {
        if (!dmLocalizaNF) dmLocalizaNF = new TdmLocalizaNF;
        new TfrmLocalizaNF(dmLocalizaNF);
    }
    return *frmLocalizaNF;
}
