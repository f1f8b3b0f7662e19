/*
 * Runs the modal dialog that searches stand-alone services and hands back the code of the picked
 * row. The dialog has two states, kept in the enabled flags of its buttons: filters open with
 * Pesquisar on, or result shown with Desfaz and OK on. Pesquisar moves to the result when rows are
 * found, Desfaz goes back, and AoMostrar starts each showing at the filters. Callers reach the
 * shared instance through ConsultaServicosAvulsos and read FCodigoAvulso after
 * LocalizaServicoAvulso returns true.
 */
#include "lookups/NVFLCSERAVU.h"

#include "foundation/NVUMensagens.h"
#include "lookups/NVFLCSAV.h"
#include "platform/DBGrid.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

TfrmConsultaServicosAdicionaisAvulsos* frmConsultaServicosAdicionaisAvulsos = nullptr;

TfrmConsultaServicosAdicionaisAvulsos::TfrmConsultaServicosAdicionaisAvulsos(
    TdmConsultaServicosAdicionaisAvulsos* Dm, QWidget* parent)
    : TfrmLookup(parent), dm_(Dm), regras_(std::make_unique<TConsultaAvulsos>(*Dm)) {
    setObjectName(QStringLiteral("frmConsultaServicosAdicionaisAvulsos"));
    setWindowTitle(QStringLiteral("Consulta de Serviços Adicionais Avulsos"));
    // The first instance registers itself; a later one leaves the pointer alone, and the
    // destructor clears it only for the registered one.
    if (!frmConsultaServicosAdicionaisAvulsos) frmConsultaServicosAdicionaisAvulsos = this;

    auto* l = new QHBoxLayout(this);
    auto* esquerda = new QVBoxLayout;
    // False leaves out the groups for services sold, so there is no value range and no data source
    // to pass. The callback opens the customer by branch and code, and answers an empty name when
    // no row came back.
    pn_Filtros = new TPainelFiltrosSAV(false, nullptr, [this](const QString& f, const QString& c) {
        dm_->AbreCliente(f, c);
        return dm_->qr_Cliente.IsEmpty() ? QString()
                                         : dm_->qr_Cliente.FieldByName(QStringLiteral("NOMCLI"))->AsString();
    });
    esquerda->addWidget(pn_Filtros);
    auto* botoes = new QHBoxLayout;
    bt_Pesquisar = new QPushButton(QStringLiteral("&Pesquisar"));
    bt_Pesquisar->setObjectName(QStringLiteral("bt_Pesquisar"));
    bt_Pesquisar->setToolTip(QStringLiteral("Pesquisa os serviços avulsos. Via teclado use F4."));
    bt_Desfaz = new QPushButton(QStringLiteral("Desfaz"));
    bt_Desfaz->setObjectName(QStringLiteral("bt_Desfaz"));
    bt_OK = new QPushButton(QStringLiteral("OK"));
    bt_OK->setObjectName(QStringLiteral("bt_OK"));
    bt_OK->setToolTip(QStringLiteral("Escolhe o serviço avulso. Via teclado use F12."));
    for (QPushButton* b : {bt_Pesquisar, bt_Desfaz, bt_OK})
        botoes->addWidget(b);
    esquerda->addLayout(botoes);
    l->addLayout(esquerda);

    gd_ConsultaSERAVU = new TwwDBGrid;
    gd_ConsultaSERAVU->setObjectName(QStringLiteral("gd_ConsultaSERAVU"));
    gd_ConsultaSERAVU->SetDataSource(&dm_->ds_ConsultaSERAVU);
    gd_ConsultaSERAVU->SetOptions(gd_ConsultaSERAVU->Options() | dgRowSelect);
    gd_ConsultaSERAVU->SetTitleLines(2);
    gd_ConsultaSERAVU->Selected.Assign(ColunasServicosAvulsos());
    gd_ConsultaSERAVU->ApplySelected();
    PintaGradeSomenteLeitura(gd_ConsultaSERAVU);
    DefineGradeResultado(gd_ConsultaSERAVU);
    l->addWidget(gd_ConsultaSERAVU, 1);

    connect(bt_Pesquisar, &QPushButton::clicked, this, [this] { Executa([this] { Pesquisar(); }); });
    connect(bt_Desfaz, &QPushButton::clicked, this, [this] { Executa([this] { Desfaz(); }); });
    connect(bt_OK, &QPushButton::clicked, this, [this] { Executa([this] { Escolher(); }); });
    resize(980, 560);
}

TfrmConsultaServicosAdicionaisAvulsos::~TfrmConsultaServicosAdicionaisAvulsos() {
    if (frmConsultaServicosAdicionaisAvulsos == this) frmConsultaServicosAdicionaisAvulsos = nullptr;
}

// The code is emptied first, so a cancelled call cannot return the pick of an earlier one.
bool TfrmConsultaServicosAdicionaisAvulsos::LocalizaServicoAvulso() {
    FCodigoAvulso.clear();
    return ExecutaModal();
}

void TfrmConsultaServicosAdicionaisAvulsos::AoMostrar() {
    pn_Filtros->CarregaCombos();
    bt_Pesquisar->setEnabled(true);
    bt_Desfaz->setEnabled(false);
    bt_OK->setEnabled(false);
    pn_Filtros->Habilita(true);
    FCodigoAvulso.clear();
}

// Dropping the focus lets the field being edited run its leave handling before the data module is
// closed.
void TfrmConsultaServicosAdicionaisAvulsos::AoFechar() {
    if (QWidget* f = focusWidget()) f->clearFocus();
    dm_->Fecha();
}

bool TfrmConsultaServicosAdicionaisAvulsos::PodePesquisar() const {
    return bt_Pesquisar->isEnabled();
}

bool TfrmConsultaServicosAdicionaisAvulsos::PodeEscolher() const {
    return bt_OK->isEnabled();
}

// Esc is taken only while a result is open: the first press returns to the filters, and the next
// one gets false here and is left to the base class.
bool TfrmConsultaServicosAdicionaisAvulsos::TeclaPropria(QKeyEvent* e) {
    if (e->key() != Qt::Key_Escape || !bt_Desfaz->isEnabled()) return false;
    Executa([this] { Desfaz(); });
    return true;
}

void TfrmConsultaServicosAdicionaisAvulsos::Pesquisar() {
    // F4 does not move the focus as a click does, so the field being typed is left here, before
    // the panel reads its filters.
    focusNextChild();
    // On success the panel has already closed itself, so just the buttons and the focus remain to
    // be set. On false the state stays at the filters.
    if (!pn_Filtros->Pesquisa([this](TFiltrosSAV& f, const QDate& hoje, TCampoSAV& foco) {
            return regras_->Pesquisa(f, hoje, foco);
        }))
        return;
    bt_Pesquisar->setEnabled(false);
    bt_Desfaz->setEnabled(true);
    bt_OK->setEnabled(true);
    gd_ConsultaSERAVU->setFocus();
}

void TfrmConsultaServicosAdicionaisAvulsos::Escolher() {
    // Without a current row the dialog stays open and FCodigoAvulso is not touched.
    TDataSet& r = dm_->qrDin_ConsultaSERAVU;
    if (!r.Active() || r.IsEmpty()) {
        Mensagem(QStringLiteral("Nenhum Serviço Avulso foi selecionado."), QStringLiteral("Aviso"), 1);
        return;
    }
    FCodigoAvulso = r.FieldByName(QStringLiteral("CODAVU"))->AsString().trimmed();
    accept();
}

// The filter values are kept, so the same search can be adjusted and run again.
void TfrmConsultaServicosAdicionaisAvulsos::Desfaz() {
    pn_Filtros->Habilita(true);
    bt_Pesquisar->setEnabled(true);
    bt_Desfaz->setEnabled(false);
    bt_OK->setEnabled(false);
    dm_->qrDin_ConsultaSERAVU.Close();
}

TfrmConsultaServicosAdicionaisAvulsos& ConsultaServicosAvulsos() {
    if (!frmConsultaServicosAdicionaisAvulsos) {
        if (!dmConsultaServicosAdicionaisAvulsos)
            dmConsultaServicosAdicionaisAvulsos = new TdmConsultaServicosAdicionaisAvulsos;
        // The constructor stores the instance in the global pointer, which is why the result of
        // new is not kept here.
        new TfrmConsultaServicosAdicionaisAvulsos(dmConsultaServicosAdicionaisAvulsos);
    }
    return *frmConsultaServicosAdicionaisAvulsos;
}
