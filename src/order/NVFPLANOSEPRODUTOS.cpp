/*
 * Shows one product's data beside a read-only grid of payment plans. MostraPlanosProduto creates
 * the window and has apresentaProduto fill it before it is shown: the product is opened through
 * dm_, its boxes are written, the totals are calculated and the plans are filtered by category.
 * The grid reads dm_.qr_Plano through dsPlano_, so it follows whatever dm_ does to that dataset.
 * The order screen in pedido_ supplies the texts and sale price of a tint.
 */
#include "order/NVFPLANOSEPRODUTOS.h"

#include "order/nvforder.h"
#include "platform/DBGrid.h"
#include "platform/SysUtils.h"
#include "shell/NVUSessao.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

QString Texto(const TDataSet& ds, const char* c) {
    return ds.FieldByName(QLatin1String(c))->AsString();
}

} // namespace

// dsPlano_ takes the address of a dataset inside dm_, so dm_ has to stay declared before it in the
// class: members are built in that order and destroyed in the reverse one.
TfrmPlanoseProdutos::TfrmPlanoseProdutos(TCustomConnection* Conexao, TfrmOrder* Pedido, QWidget* parent)
    : TFormulario<QDialog>(parent), pedido_(Pedido), dm_(Conexao), dsPlano_(&dm_.qr_Plano) {
    setObjectName(QStringLiteral("frmPlanoseProdutos"));
    setWindowTitle(QStringLiteral("Valores do Produto por Plano de Pagamentos"));
    auto* dados = new QGroupBox(QStringLiteral("Dados do Produto"), this);
    auto* f = new QFormLayout(dados);
    const auto caixa = [dados](const char* nome) {
        auto* e = new QLineEdit(dados);
        e->setObjectName(QLatin1String(nome));
        e->setReadOnly(true);
        return e;
    };
    edREFPRO = caixa("edREFPRO");
    edDESMAT = caixa("edDESMAT");
    edESPMAT = caixa("edESPMAT");
    edITEDIV = caixa("edITEDIV");
    edITESUB = caixa("edITESUB");
    DBVlrItem = caixa("DBVlrItem");
    lblnomdiv = new QLabel(dados);
    lblnomsub = new QLabel(dados);
    f->addRow(QStringLiteral("Referência:"), edREFPRO);
    f->addRow(QStringLiteral("Descrição:"), edDESMAT);
    f->addRow(QStringLiteral("Especificação:"), edESPMAT);
    f->addRow(lblnomdiv, edITEDIV);
    f->addRow(lblnomsub, edITESUB);
    f->addRow(QStringLiteral("Valor à Vista:"), DBVlrItem);
    GridPlanos = new TwwDBGrid(this);
    GridPlanos->setObjectName(QStringLiteral("GridPlanos"));
    GridPlanos->SetReadOnly(true);
    GridPlanos->Selected.Add(QStringLiteral("APEPGT\t10\tApelido\tT"));
    GridPlanos->Selected.Add(QStringLiteral("DESPGT\t35\tDescrição\tT"));
    GridPlanos->Selected.Add(QStringLiteral("PED_DATPRI\t18\tData 1ª Parcela\tT"));
    GridPlanos->Selected.Add(QStringLiteral("PED_QTDPAR\t10\tQtde Parcelas\tT"));
    GridPlanos->Selected.Add(QStringLiteral("PED_VLRPAR\t10\tValor Parcela\tT"));
    GridPlanos->Selected.Add(QStringLiteral("PED_VLRENT\t10\tValor Entrada\tT"));
    GridPlanos->Selected.Add(QStringLiteral("PED_VLRTOT\t10\tValor Total\tT"));
    GridPlanos->SetDataSource(&dsPlano_);
    auto* tudo = new QVBoxLayout(this);
    tudo->addWidget(dados);
    tudo->addWidget(GridPlanos, 1);
    resize(900, 500);
}

bool TfrmPlanoseProdutos::apresentaProduto(const TProdutoPlanos& Produto) {
    // Without a session the branch passed is empty. A failure returns before any box is written.
    if (!dm_.AbreProduto(Produto, Sessao ? Sessao->FilialAtual : QString())) return false;
    TDataSet& p = dm_.qr_Produtos;
    QString desmat = Texto(p, "DESMAT"), espmat = Texto(p, "ESPMAT");
    // For a tint, the order screen's texts replace the product's own; with no order screen the
    // product's texts stay.
    if (Produto.Tinta && pedido_) {
        const TDadosTinta t =
            pedido_->CarregaDadosTinta(Produto.FILTIN, Produto.SEQTIN, Produto.FILPRE, Produto.CODPRE);
        desmat = t.Descricao;
        espmat = t.Especificacao;
    }
    edREFPRO->setText(Texto(p, "REFPRO"));
    edDESMAT->setText(desmat);
    edESPMAT->setText(espmat);
    edITEDIV->setText(Texto(p, "ITEDIV"));
    edITESUB->setText(Texto(p, "ITESUB"));
    // Captions are cut to 10 characters: "Acabamento fino" becomes "Acabamento:". An empty name
    // leaves just the colon.
    lblnomdiv->setText(Texto(p, "NOMDIV").left(10) + QStringLiteral(":"));
    lblnomsub->setText(Texto(p, "NOMSUB").left(10) + QStringLiteral(":"));
    // The callback prices a tint with the FILPRE and CODPRE of this product, or at 0 without an
    // order screen. It holds Produto by reference, so it must not be kept beyond this method.
    const TResultadoPlanos r = dm_.CalculeTotal(
        Produto.Pedido, Produto.Tinta, Produto.FILTIN, Produto.SEQTIN, QString(), QString(),
        [this, &Produto](const QString& FILTIN, const QString& SEQTIN) {
            return pedido_
                       ? pedido_->CarregaDadosTinta(FILTIN, SEQTIN, Produto.FILPRE, Produto.CODPRE).PrecoVenda
                       : 0.0;
        });
    DBVlrItem->setText(QStringLiteral("R$ ") + FormatFloat(QStringLiteral("0.00"), r.ValorAVista));
    dm_.FiltraCategorias(Produto.CATEG1, Produto.CATEG2, Produto.CATEG3);
    GridPlanos->ApplySelected();
    return true;
}

void TfrmPlanoseProdutos::showEvent(QShowEvent* Evento) {
    QDialog::showEvent(Evento);
    GridPlanos->setFocus();
}

void TfrmPlanoseProdutos::keyPressEvent(QKeyEvent* Evento) {
    if (Evento->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(Evento);
}

bool MostraPlanosProduto(TCustomConnection* Conexao, TfrmOrder* Pedido, const TProdutoPlanos& Produto) {
    auto* janela = new TfrmPlanoseProdutos(Conexao, Pedido);
    // The window has no parent and nobody keeps its pointer, so closing it is what frees it.
    janela->setAttribute(Qt::WA_DeleteOnClose);
    if (!janela->apresentaProduto(Produto)) {
        // A window that was never shown is never closed either, so it has to be deleted by hand
        // here.
        delete janela;
        return false;
    }
    janela->show();
    return true;
}
