/*
 * Builds a read-only dialog over one document's financial entries and fills it anew on each call
 * of MostraLancamentos. That method first has the entries updated, then opens the listing,
 * observation and balances in dm_, and finally shows the dialog modally. The bound fields and
 * grids take their contents from the module's data sources, while the observation, totals and red
 * labels are set by hand. VisualisaLctosFinanceiros keeps one instance for reuse, so whatever is
 * set by hand must be set again for each document. Closing the dialog closes the module's data
 * through FormClose.
 */
#include "credit/NVFVISFI.h"

#include "foundation/NVUMensagens.h"
#include "lookups/NVFConsultas.h"
#include "platform/DBControls.h"
#include "platform/DBGrid.h"
#include "platform/Dialogs.h"
#include "platform/RtfText.h"
#include "platform/SysUtils.h"
#include "shell/NVFPRINC.h"
#include "shell/NVURegistroTelas.h"

#include <QCloseEvent>
#include <QFont>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

// Set by VisualisaLctosFinanceiros() and cleared by the destructor of the dialog it points to.
// Null means the next call creates a new one.
TfrmVisualisaLctosFinanceiros* frmVisualisaLctosFinanceiros = nullptr;

namespace {

template <class T> T* Nomeado(T* w, const char* nome) {
    w->setObjectName(QLatin1String(nome));
    return w;
}

QLabel* Vermelho(const QString& texto, const char* nome) {
    auto* l = Nomeado(new QLabel(texto), nome);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: red"));
    return l;
}

// Totals can be neither edited nor reached with Tab; MostraLancamentos writes their text.
QLineEdit* Total(const char* nome) {
    auto* e = Nomeado(new QLineEdit, nome);
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

// Four decimals let a small difference between the two totals be seen: 0.0049 would vanish if
// rounded to two.
const QString kTotais = QStringLiteral("###,###,###,##0.0000");

} // namespace

// The two modules are chosen separately, each in the order argument, process-wide instance, own
// instance, so one may be shared while the other is owned. The owning pointers must stay declared
// before dm_ and contas_, which read them during initialisation.
TfrmVisualisaLctosFinanceiros::TfrmVisualisaLctosFinanceiros(TdmVisualisaLctosFinanceiros* Dm,
                                                             TdmAtualizaFinanc* Contas, QWidget* parent)
    : TFormulario<QDialog>(parent),
      proprio_(Dm || dmVisualisaLctosFinanceiros
                   ? nullptr
                   : std::make_unique<TdmVisualisaLctosFinanceiros>(frmMenu ? &frmMenu->DBGeral : nullptr)),
      contasProprio_(Contas || dmAtualizaFinanc
                         ? nullptr
                         : std::make_unique<TdmAtualizaFinanc>(frmMenu ? &frmMenu->DBGeral : nullptr)),
      dm_(Dm                            ? Dm
          : dmVisualisaLctosFinanceiros ? dmVisualisaLctosFinanceiros
                                        : proprio_.get()),
      contas_(Contas             ? Contas
              : dmAtualizaFinanc ? dmAtualizaFinanc
                                 : contasProprio_.get()) {
    setObjectName(QStringLiteral("frmVisualisaLctosFinanceiros"));
    setWindowTitle(QStringLiteral("Lançamentos Financeiros"));
    setMinimumSize(552, 429);
    resize(900, 600);
    if (proprio_) RegistraDataSets(this, {&dm_->qrLancamentos, &dm_->qrResultados, &dm_->qrObservacao});
    TdmVisualisaLctosFinanceiros& dm = *dm_;
    auto* l = new QVBoxLayout(this);

    auto* topo = new QHBoxLayout;
    auto* documento = Nomeado(new QGroupBox(QStringLiteral("Documento")), "gbDocumento");
    auto* ld = new QFormLayout(documento);
    // These fields share their data source with gdLancamentos, so they show the entry that is
    // current in the grid and change as the user moves through it.
    edDocume = CampoConsulta("edDocume", &dm.dsLancamentos, "DOCUME");
    edTipo = CampoConsulta("edTipo", &dm.dsLancamentos, "TIPLAN");
    edCodInt = CampoConsulta("edCodInt", &dm.dsLancamentos, "CODINT");
    ld->addRow(QStringLiteral("Número"), edDocume);
    ld->addRow(QStringLiteral("Tipo"), edTipo);
    ld->addRow(QStringLiteral("Cód. Interno"), edCodInt);
    topo->addWidget(documento, 1);
    auto* parceiro = Nomeado(new QGroupBox(QStringLiteral("Parceiro")), "gbParceiro");
    auto* lp = new QGridLayout(parceiro);
    edCodCli = CampoConsulta("edCodCli", &dm.dsLancamentos, "CODCLI");
    edNomCli = CampoConsulta("edNomCli", &dm.dsLancamentos, "NOMCLI");
    edUltNom = CampoConsulta("edUltNom", &dm.dsLancamentos, "ULTNOM");
    lb_lcto = Vermelho(QStringLiteral("Lançamento"), "lb_lcto");
    lb_incon = Vermelho(QStringLiteral("Inconsistente"), "lb_incon");
    // The two labels form one mark and start hidden; MostraLancamentos decides for each document
    // whether they appear.
    lb_lcto->hide();
    lb_incon->hide();
    lp->addWidget(edCodCli, 0, 0);
    lp->addWidget(lb_lcto, 0, 1, Qt::AlignRight);
    lp->addWidget(lb_incon, 0, 2, Qt::AlignLeft);
    lp->addWidget(edNomCli, 1, 0, 1, 3);
    lp->addWidget(edUltNom, 2, 0, 1, 3);
    topo->addWidget(parceiro, 1);
    l->addLayout(topo);

    pcLancamentos = Nomeado(new QTabWidget, "pcLancamentos");
    tsLancamentos = Nomeado(new QWidget, "tsLancamentos");
    auto* llan = new QVBoxLayout(tsLancamentos);
    gdLancamentos = Nomeado(new TwwDBGrid, "gdLancamentos");
    gdLancamentos->SetDataSource(&dm.dsLancamentos);
    gdLancamentos->SetReadOnly(true);
    gdLancamentos->SetOptions(gdLancamentos->Options() | dgRowSelect | dgAlwaysShowSelection);
    gdLancamentos->SetTitleLines(2);
    // A tilde in a title starts its second line, which is why two title lines are set above.
    gdLancamentos->Selected.Assign(QStringList{
        QStringLiteral("CONTA\t30\tConta de Lançamento\tF"),
        QStringLiteral("CONTRA\t30\tConta de Contrapartida\tF"), QStringLiteral("NUMPAR\t6\tParcela\tF"),
        QStringLiteral("SUBPAR\t8\tSub-parcela\tF"), QStringLiteral("DATLAN\t16\tData do~Lançamento\tF"),
        QStringLiteral("VLRLAN\t14\tValor do~Lançamento\tF"),
        QStringLiteral("ATU_EM\t16\tData da~Atualização\tF")});
    gdLancamentos->ApplySelected();
    llan->addWidget(gdLancamentos, 1);
    auto* plano = Nomeado(new QGroupBox(QStringLiteral("Plano de Contas")), "gbPlano");
    auto* lpl = new QFormLayout(plano);
    edEstConta = CampoConsulta("edEstConta", &dm.dsLancamentos, "EST_CONTA");
    edEstContra = CampoConsulta("edEstContra", &dm.dsLancamentos, "EST_CONTRA");
    lpl->addRow(QStringLiteral("Conta em:"), edEstConta);
    lpl->addRow(QStringLiteral("Contrapartida em:"), edEstContra);
    llan->addWidget(plano);
    auto* observacao = Nomeado(new QGroupBox(QStringLiteral("Observação")), "gbObservacao");
    auto* lob = new QVBoxLayout(observacao);
    reObservacao = Nomeado(new QTextEdit, "reObservacao");
    reObservacao->setReadOnly(true);
    reObservacao->setMaximumHeight(70);
    lob->addWidget(reObservacao);
    llan->addWidget(observacao);
    pcLancamentos->addTab(tsLancamentos, QStringLiteral("Lançamentos"));

    tsResultados = Nomeado(new QWidget, "tsResultados");
    auto* lres = new QVBoxLayout(tsResultados);
    gdResultados = Nomeado(new TwwDBGrid, "gdResultados");
    gdResultados->SetDataSource(&dm.dsResultados);
    gdResultados->SetReadOnly(true);
    gdResultados->SetOptions(gdResultados->Options() | dgRowSelect | dgAlwaysShowSelection);
    gdResultados->SetTitleLines(2);
    // The fifth part of an entry names a heading shared by neighbouring columns: both amounts
    // stand under "Valores".
    gdResultados->Selected.Assign(QStringList{
        QStringLiteral("CONTA\t50\tConta\tF"), QStringLiteral("LANCAMENTO\t18\tLançamento\tF\tValores"),
        QStringLiteral("CONTRALANCAMENTO\t18\tContra~Lançamento\tF\tValores")});
    gdResultados->ApplySelected();
    lres->addWidget(gdResultados, 1);
    auto* total = new QHBoxLayout;
    total->addStretch();
    total->addWidget(new QLabel(QStringLiteral("Total:")));
    ed_de = Total("ed_de");
    ed_para = Total("ed_para");
    total->addWidget(ed_de);
    total->addWidget(ed_para);
    lres->addLayout(total);
    pcLancamentos->addTab(tsResultados, QStringLiteral("Resultados"));
    // The balances come in front at first. The choice is made here and not on each call, so a
    // reused dialog keeps the page the user last had open.
    pcLancamentos->setCurrentWidget(tsResultados);
    l->addWidget(pcLancamentos, 1);
}

TfrmVisualisaLctosFinanceiros::~TfrmVisualisaLctosFinanceiros() {
    // Only the shared instance clears the pointer; another dialog built through the public
    // constructor must not make the shared one be forgotten.
    if (frmVisualisaLctosFinanceiros == this) frmVisualisaLctosFinanceiros = nullptr;
}

TfrmVisualisaLctosFinanceiros& VisualisaLctosFinanceiros() {
    // Created without a parent, so no other window deletes it; it stays for the calls that follow.
    if (!frmVisualisaLctosFinanceiros) frmVisualisaLctosFinanceiros = new TfrmVisualisaLctosFinanceiros;
    return *frmVisualisaLctosFinanceiros;
}

// The order of the steps matters: the update runs before the readings so that they see its result,
// and everything is loaded before the dialog is shown.
void TfrmVisualisaLctosFinanceiros::MostraLancamentos(const QString& Origem, const QString& CodFil,
                                                      const QString& Sequen, const QString& NumPar,
                                                      const QString& SubPar) {
    const QString aviso = QStringLiteral("Aviso");
    // the origin names one of the program's own views: anything else is refused here
    if (!TdmVisualisaLctosFinanceiros::OrigemValida(Origem)) {
        Mensagem(QStringLiteral("Origem de lançamento financeiro desconhecida: ") + Origem, aviso, 0);
        return;
    }
    TdmVisualisaLctosFinanceiros& dm = *dm_;
    // 1. the document's entries brought up to date, unless the accounts are incomplete
    if (contas_->VerificaContas()) {
        // A failed update is reported and caught here, so the entries already stored can still be
        // consulted.
        try {
            dm.AtualizaDocumento(Origem, CodFil, Sequen);
        } catch (const std::exception& e) {
            Mensagem(QStringLiteral("Erro atualizando financeiro. Erro: ") + QString::fromUtf8(e.what()),
                     aviso, 0);
        }
    } else {
        Mensagem(QStringLiteral("Conta de cheque-troco não informada para alguma filial.\n"
                                "Verifique no NVConfig em: Outros > Filiais > Contas > Outros\n"
                                "Não será feito a Atualização Financeira"),
                 aviso, 0);
    }
    // 2. the listing
    if (!dm.AbreLancamentos(Origem, CodFil, Sequen)) {
        Mensagem(QStringLiteral("Este documento não possui lançamento financeiro! Verifique!"),
                 QStringLiteral("Atenção"), 1);
        return;
    }
    // 4. the observation (its first row)
    dm.AbreObservacao(Origem, CodFil, Sequen, NumPar, SubPar);
    const QString observacao = dm.qrObservacao.IsEmpty()
                                   ? QString()
                                   : dm.qrObservacao.FieldByName(QStringLiteral("OBSERV"))->AsString();
    // A text that begins with {\rtf is reduced to its plain words, and any other is shown as it
    // stands. An empty observation takes the second path and so wipes the text of the document
    // shown before.
    if (observacao.startsWith(QLatin1String("{\\rtf")))
        reObservacao->setPlainText(RtfToPlainText(observacao));
    else
        reObservacao->setPlainText(observacao);
    // 5, 6. the balances and their totals
    dm.AbreResultados(Origem, CodFil, Sequen);
    double de = 0, para = 0;
    dm.Totais(de, para);
    ed_de->setText(FormatFloat(kTotais, de));
    ed_para->setText(FormatFloat(kTotais, para));
    // 7. the mark of an inconsistent update
    const bool inconsistente = dm.Inconsistencias(Origem, CodFil, Sequen) >= 1;
    lb_lcto->setVisible(inconsistente);
    lb_incon->setVisible(inconsistente);
    // 8.
    gdLancamentos->setFocus();
    Dialogs().ShowModal(this);
}

void TfrmVisualisaLctosFinanceiros::FormClose() {
    dm_->Fecha();
}

// Accepting, rejecting and Esc all end here, so the data is closed however the dialog is left.
void TfrmVisualisaLctosFinanceiros::done(int r) {
    FormClose();
    QDialog::done(r);
}

// The base class normally answers the close of a visible dialog with reject(), which leads to
// done(). FormClose can thus run twice for one closing, and Fecha has to accept being called
// again.
void TfrmVisualisaLctosFinanceiros::closeEvent(QCloseEvent* e) {
    FormClose();
    QDialog::closeEvent(e);
}
