/*
 * Shows the profitability of an order's materials in a grid with totals, above the formulas and
 * the variables behind them. FormShow has dm_ load the rows, which the grid reads through dsluc_,
 * and then copies the variables and footers to the screen; done closes the data again. The
 * constructor loads nothing, so FormShow must run before exec, as MostraLucratividade does.
 */
#include "order/NVFLUCRATIVIDADE.h"

#include "foundation/NVUProximoCodigo.h"
#include "order/nvforder.h"
#include "platform/DBGrid.h"
#include "shell/NVUSessao.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

// dm_ must stay declared before dsluc_, which takes the address of a dataset inside it.
TfrmLucratividade::TfrmLucratividade(TfrmOrder& Pedido, QWidget* parent)
    : TFormulario<QDialog>(parent), pedido_(Pedido), dm_(Pedido.Conexao()), dsluc_(&dm_.qrDinLuc) {
    setObjectName(QStringLiteral("frmLucratividade"));
    setWindowTitle(QStringLiteral("Cálculo de Lucratividade dos Materiais"));
    gd_Luc = new TwwDBGrid(this);
    gd_Luc->setObjectName(QStringLiteral("gd_Luc"));
    gd_Luc->SetOptions(gd_Luc->Options() | dgShowFooter);
    gd_Luc->SetTitleLines(3);
    // gd_LucUpdateFooter walks the same Colunas list, so each footer finds its column by field
    // name.
    for (const auto& c : TdmLucratividade::Colunas())
        gd_Luc->Selected.Add(TwwDBGrid::ColumnLine(
            {QLatin1String(c.Campo), c.Largura, QString::fromUtf8(c.Titulo), false, QString(), QString()}));
    gd_Luc->SetDataSource(&dsluc_);

    auto* formulas = new QGroupBox(QStringLiteral("Fórmulas"), this);
    auto* lf = new QVBoxLayout(formulas);
    for (const QString& f : TdmLucratividade::Formulas())
        lf->addWidget(new QLabel(f, formulas));
    auto* variaveis = new QGroupBox(QStringLiteral("Variáveis"), this);
    auto* lv = new QVBoxLayout(variaveis);
    // The list holds addresses of the label members, so one loop creates each label and stores it;
    // the list order is the order on screen.
    for (QLabel** l :
         {&lblCustoProduto, &lblCustoFinanceiro, &lblCustoOperacional, &lblBaseMarkup, &lblComissao}) {
        *l = new QLabel(variaveis);
        lv->addWidget(*l);
    }
    auto* tudo = new QVBoxLayout(this);
    tudo->addWidget(gd_Luc, 1);
    tudo->addWidget(formulas);
    tudo->addWidget(variaveis);
    resize(1100, 600);
}

void TfrmLucratividade::FormShow() {
    // Without a session the three codes are null strings and the load still runs.
    const QString filial = Sessao ? Sessao->FilialAtual : QString();
    const QString filpre = Sessao ? Sessao->FilialPreco : QString();
    const QString codpre = Sessao ? Sessao->CodigoPreco : QString();
    dm_.Carrega(pedido_.dm.qr_Pedido, filial, DataHoraServidor(pedido_.Conexao()),
                [this, filpre, codpre](const QString& FILTIN, const QString& SEQTIN) {
                    const TDadosTinta t = pedido_.CarregaDadosTinta(FILTIN, SEQTIN, filpre, codpre);
                    // An empty description yields an empty text, not stray separators. Otherwise
                    // DESCRI "Tinta", NOMCOR "Azul" and DESEMB "1L" give "Tinta Azul - 1L".
                    if (t.DESCRI.isEmpty()) return QString();
                    return t.DESCRI + QStringLiteral(" ") + t.NOMCOR + QStringLiteral(" - ") + t.DESEMB;
                });
    gd_Luc->ApplySelected();
    const TVariaveisLucratividade& v = dm_.Variaveis;
    lblCustoProduto->setText(v.CustoProduto);
    lblCustoFinanceiro->setText(v.CustoFinanceiro);
    lblCustoOperacional->setText(v.CustoOperacional);
    lblBaseMarkup->setText(v.BaseMarkup);
    lblComissao->setText(v.Comissao);
    // The totals come last because Rodape is asked about the rows just loaded.
    gd_LucUpdateFooter();
}

void TfrmLucratividade::gd_LucUpdateFooter() {
    for (const auto& c : TdmLucratividade::Colunas())
        gd_Luc->SetColumnFooter(QLatin1String(c.Campo), dm_.Rodape(QLatin1String(c.Campo)));
}

void TfrmLucratividade::keyPressEvent(QKeyEvent* Evento) {
    if (Evento->key() == Qt::Key_Escape) {
        // Esc accepts instead of rejecting; MostraLucratividade ignores the result, so both mean
        // "close".
        accept();
        return;
    }
    QDialog::keyPressEvent(Evento);
}

// accept, reject and the window's close button all end here, so the data is closed whichever way
// the user leaves.
void TfrmLucratividade::done(int Resultado) {
    dm_.Fecha();
    QDialog::done(Resultado);
}

void MostraLucratividade(TfrmOrder& Pedido) {
    // Without a session the dialog simply has no parent.
    TfrmLucratividade dialogo(Pedido, Sessao ? Sessao->FormPedidoAtivo : nullptr);
    dialogo.FormShow();
    dialogo.exec();
}
