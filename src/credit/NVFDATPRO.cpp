/*
 * Shows one instalment of a document in a modal dialog and records the date on which payment is
 * promised. AbrePromessa stores the document and instalment keys in members, loads the labels
 * through the data module and blocks until the dialog ends; bt_OkClick then builds the record from
 * those stored keys and the typed date. The flag gravada_ carries the outcome back, so the caller
 * gets true only after a successful write. TCaixaData is the masked date box, and it tells an
 * empty entry from an impossible one so that each gets its own message.
 */
#include "credit/NVFDATPRO.h"

#include "credit/NVUHIPAR.h"
#include "foundation/NVUFuncoes.h"
#include "foundation/NVUMensagens.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/SysUtils.h"
#include "shell/NVFPRINC.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Set by DatPro on first use and reset by the destructor, so it doesn't keep pointing at a
// destroyed dialog.
TFrmDatPro* FrmDatPro = nullptr;

namespace {
template <class T> T* Nomeado(T* w, const char* nome) {
    w->setObjectName(QLatin1String(nome));
    return w;
}
} // namespace

TCaixaData::TCaixaData(QWidget* parent) : QLineEdit(parent) {
    setInputMask(QStringLiteral("99/99/9999"));
    setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);
}

QDate TCaixaData::Data() const {
    // An unfinished entry and an impossible day such as 31/02/2025 both give an invalid QDate;
    // Vazia is what separates them from an empty box.
    return QDate::fromString(text(), QStringLiteral("dd/MM/yyyy"));
}

void TCaixaData::DefineData(const QDate& Data) {
    setText(Data.isValid() ? Data.toString(QStringLiteral("dd/MM/yyyy")) : QString());
}

bool TCaixaData::Vazia() const {
    QString t = text();
    // The slashes belong to the input mask and stay in text() even when nothing was typed, so they
    // must go before the test.
    t.remove(QLatin1Char('/'));
    return t.trimmed().isEmpty();
}

// The module passed in wins, then the process-wide one, and only without either is one created and
// owned here. dm_ reads proprio_, so proprio_ has to be declared before it in the class.
TFrmDatPro::TFrmDatPro(TdmDataPromessa* Dm, QWidget* parent)
    : TFormulario<QDialog>(parent),
      proprio_(Dm || dmDataPromessa
                   ? nullptr
                   : std::make_unique<TdmDataPromessa>(frmMenu ? &frmMenu->DBGeral : nullptr)),
      dm_(Dm               ? Dm
          : dmDataPromessa ? dmDataPromessa
                           : proprio_.get()) {
    setObjectName(QStringLiteral("FrmDatPro"));
    setWindowTitle(QStringLiteral("Data Promessa"));
    auto* l = new QVBoxLayout(this);
    auto* documento = new QGroupBox(QStringLiteral("Documento"));
    auto* ld = new QFormLayout(documento);
    lb_Codfil = Nomeado(new QLabel, "lb_Codfil");
    lb_Identificacao = Nomeado(new QLabel, "lb_Identificacao");
    lb_Parcela = Nomeado(new QLabel, "lb_Parcela");
    lb_DatVen = Nomeado(new QLabel, "lb_DatVen");
    lb_VLRPAR = Nomeado(new QLabel, "lb_VLRPAR");
    ld->addRow(QStringLiteral("Filial:"), lb_Codfil);
    ld->addRow(QStringLiteral("Identificação:"), lb_Identificacao);
    ld->addRow(QStringLiteral("Parcela:"), lb_Parcela);
    ld->addRow(QStringLiteral("Vencimento:"), lb_DatVen);
    ld->addRow(QStringLiteral("Valor:"), lb_VLRPAR);
    l->addWidget(documento);
    auto* data = new QFormLayout;
    dt_datapromessa = Nomeado(new TCaixaData, "dt_datapromessa");
    data->addRow(QStringLiteral("Data Promessa:"), dt_datapromessa);
    l->addLayout(data);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    btcancelar = Nomeado(new QPushButton(QStringLiteral("&Cancelar")), "btcancelar");
    bt_Ok = Nomeado(new QPushButton(QStringLiteral("O&K")), "bt_Ok");
    // QDialog makes its push buttons auto-default; with that off, Enter in the date box doesn't
    // press Cancel or OK.
    btcancelar->setAutoDefault(false);
    bt_Ok->setAutoDefault(false);
    botoes->addWidget(btcancelar);
    botoes->addWidget(bt_Ok);
    l->addLayout(botoes);
    connect(bt_Ok, &QPushButton::clicked, this, [this] { Protegido(this, [this] { bt_OkClick(); }); });
    connect(btcancelar, &QPushButton::clicked, this, [this] { btcancelarClick(); });
}

TFrmDatPro::~TFrmDatPro() {
    // Another instance may be the one registered, so the pointer is cleared only when it refers to
    // this object.
    if (FrmDatPro == this) FrmDatPro = nullptr;
}

TFrmDatPro& DatPro() {
    if (!FrmDatPro) FrmDatPro = new TFrmDatPro;
    return *FrmDatPro;
}

bool TFrmDatPro::AbrePromessa(const QString& CodFil, const QString& Sequen, const QString& Parcela,
                              const QString& SubParcela) {
    codFil_ = CodFil;
    sequen_ = Sequen;
    // Only the first two characters count: "03" becomes 3, and text that isn't a number becomes 0.
    // The sub-instalment stays text and is trimmed only for display.
    numPar_ = Parcela.left(2).trimmed().toInt();
    subPar_ = SubParcela.left(2);
    // DatPro reuses the same dialog, so a success from an earlier opening must not leak into this
    // result.
    gravada_ = false;
    TdmDataPromessa& dm = *dm_;
    dm.AbreDocumento(CodFil, Sequen);
    TQuery& d = dm.qrDocumento;
    auto campo = [&d](const char* nome) { return d.FieldByName(QLatin1String(nome))->AsString().trimmed(); };
    lb_Codfil->setText(campo("CODFIL"));
    // Without a document the label stays blank instead of showing the bare separators "/-".
    lb_Identificacao->setText(d.IsEmpty() ? QString()
                                          : campo("SERNOT") + QLatin1Char('/') + campo("NUMECF") +
                                                QLatin1Char('-') + campo("NUMNOT"));
    lb_Parcela->setText(Parcela.left(2).trimmed() + QLatin1Char('/') + SubParcela.left(2).trimmed());
    if (dm.LocalizaParcela(numPar_, subPar_)) {
        lb_DatVen->setText(d.FieldByName(QStringLiteral("DATVEN"))
                               ->AsDateTime()
                               .date()
                               .toString(QStringLiteral("dd/MM/yyyy")));
        lb_VLRPAR->setText(FormatFloat(QStringLiteral("###,###,###,##0.00"),
                                       d.FieldByName(QStringLiteral("VLRPAR"))->AsFloat()));
    } else {
        lb_DatVen->clear();
        lb_VLRPAR->clear();
    }
    // the picker starts on the server's today, the earliest date a promise may take
    dt_datapromessa->DefineData(d.IsEmpty() ? dm.Hoje()
                                            : d.FieldByName(QStringLiteral("DATPRO"))->AsDateTime().date());
    EditaData();
    // Blocks until the dialog is accepted or rejected; gravada_ is final only after this returns.
    Dialogs().ShowModal(this);
    return gravada_;
}

void TFrmDatPro::bt_OkClick() {
    TdmDataPromessa& dm = *dm_;
    const QDate data = dt_datapromessa->Data();
    // 31/02/2025 stops here, while an empty box passes on to the next test and its message.
    if (!data.isValid() && !dt_datapromessa->Vazia()) {
        // a day its month has not, or a date not typed to the end: nothing is written
        Mensagem(QStringLiteral("Data de Promessa inválida: ") + dt_datapromessa->text().trimmed() +
                     QStringLiteral(" não é uma data do calendário!"),
                 QString(), 1);
        EditaData();
        return;
    }
    // Today itself is accepted; only earlier dates are refused, judged by the data module's date.
    if (!data.isValid() || data < dm.Hoje()) {
        Mensagem(QStringLiteral("Data de Promessa não pode ser vazia ou menor que a Data Atual!"), QString(),
                 1);
        EditaData();
        return;
    }
    TPromessa p;
    // The partner comes from the history helpers, not from AbrePromessa's arguments, so it is read
    // at the moment of OK.
    p.FilCli = FilialParceiroHistorico();
    p.CodCli = PreencheEsquerda(CodigoParceiroHistorico(), QLatin1Char(' '), 6);
    p.CodFil = codFil_;
    p.Sequen = sequen_;
    p.NumPar = numPar_;
    p.SubPar = subPar_;
    p.Data = data;
    p.FilialAtual = Sessao ? Sessao->FilialAtual : QString();
    TResultadoPromessa r = TResultadoPromessa::Gravada;
    // EAbort is caught first and passes on without a message, since handlers are tried in order.
    // Other exceptions show the message and are rethrown to Protegido; gravada_ stays false and
    // the dialog stays open.
    try {
        r = dm.GravaPromessa(p);
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception&) {
        Mensagem(QStringLiteral("Problemas na atualização da Data de Promessa!"), QString(), 1);
        throw;
    }
    // Both refusals return without accept(), leaving the dialog open with the typed date.
    if (r == TResultadoPromessa::ParcelaPaga) {
        Mensagem(QStringLiteral("Esta parcela já esta paga. Não é possível atualizar data da promessa!"),
                 QString(), 1);
        return;
    }
    if (r == TResultadoPromessa::NaoEmAberto) {
        Mensagem(QStringLiteral("Esta parcela não esta em Aberto. Não é possível alterar Data Promessa"),
                 QString(), 1);
        return;
    }
    // Must be set before accept(), because AbrePromessa returns this flag once the modal loop
    // ends.
    gravada_ = true;
    Mensagem(QStringLiteral("Data de Promessa atualizada com sucesso"), QStringLiteral("Atenção"), 2);
    dm.Fecha();
    accept();
}

// The date ready to be typed over, day first.
void TFrmDatPro::EditaData() {
    dt_datapromessa->setFocus();
    dt_datapromessa->selectAll();
}

// Closes the module's data and leaves gravada_ untouched, so AbrePromessa returns false.
void TFrmDatPro::btcancelarClick() {
    dm_->Fecha();
    reject();
}

// Closing the window bypasses btcancelarClick, so the data is released here too before QDialog
// handles the event.
void TFrmDatPro::closeEvent(QCloseEvent* e) {
    dm_->Fecha();
    QDialog::closeEvent(e);
}
