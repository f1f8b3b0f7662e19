// The finance pages of the partner form: the credit limit and the credit score, the current-
// account limits with their carriers per branch, the commercial terms, the linked partners and
// the credit references. The rules live in their objects; the form forwards its controls.
#include "foundation/NVDDOMIN.h"
#include "foundation/NVUFNGERControles.h"
#include "foundation/NVUMensagens.h"
#include "lookups/NVDLCPAR.h"
#include "lookups/NVFLCPAR.h"
#include "lookups/nvflcord.h"
#include "partners/NVFCDPAR.h"
#include "partners/NVUEventosControle.h"
#include "partners/NVUCamposParceiro.h"
#include "platform/Application.h"
#include "platform/DBControls.h"
#include "platform/DBGrid.h"
#include "platform/MapListCombo.h"
#include "shell/NVFPRINC.h"

#include <QEvent>
#include <QKeyEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QVBoxLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

using namespace CamposParceiro;

namespace {

// Tells whether there is a row to work on. An empty data set in insert counts, because its new row
// is not among the stored ones yet.
bool aberto(const TDataSet& ds) {
    return ds.Active() && (!ds.IsEmpty() || ds.State() == TDataSetState::dsInsert);
}

// The current row into edit, when there is one.
void editaLinha(TDataSet& ds) {
    if (aberto(ds)) Edita(ds);
}

// The items of a combo from a data set: the description columns joined by " - ", the key
// columns joined by Separador.
QStringList itens(TQuery& q, const QStringList& Descricao, const QStringList& Chave,
                  const QString& Separador = QString()) {
    QStringList l;
    // A closed query is opened here and stays open, which the Locate calls of the choice handlers
    // depend on later.
    if (!q.Active()) q.Open();
    // With APEPGT "30D", DESPGT "30 dias", FILPGT "001" and CODPGT "5" and no separator, the item
    // is "30D - 30 dias", a tab and the key "0015". With "|" as separator the two key columns
    // would give "001|5".
    const auto junta = [&](const QStringList& colunas, const QString& separador) {
        QStringList valores;
        for (const QString& c : colunas)
            valores << q.FieldByName(c)->AsString();
        return valores.join(separador);
    };
    // Walks the query itself, so its current row is lost: afterwards it stands at the end. Callers
    // that need a certain row must locate it again.
    for (q.First(); !q.Eof(); q.Next())
        l << junta(Descricao, QStringLiteral(" - ")) + QLatin1Char('\t') + junta(Chave, Separador);
    return l;
}

// Enter does nothing in the note column of the limit grid (the note takes whole lines).
class TEnterNaObservacao : public QObject {
  public:
    // The grid is the parent of the filter, so it deletes the filter with itself and grade_ stays
    // valid for the filter's whole life.
    explicit TEnterNaObservacao(TwwDBGrid* Grade) : QObject(Grade), grade_(Grade) {
        Grade->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        if (tecla != Qt::Key_Return && tecla != Qt::Key_Enter) return false;
        const int coluna = grade_->currentIndex().column();
        // True swallows the key, false lets the grid handle it as usual. The bounds test covers
        // the case of no current cell, where the column is -1.
        return coluna >= 0 && coluna < grade_->ColumnCount() &&
               grade_->Column(coluna).FieldName.compare(QLatin1String("OBSERV"), Qt::CaseInsensitive) == 0;
    }

  private:
    TwwDBGrid* grade_;
};

// "Disponível" of a row of the limit table, when its cells allow it.
void mostraDisponivel(const QLineEdit* Maximo, const QLineEdit* Comprometido, QLineEdit* Disponivel,
                      double Valor) {
    // Disponivel gives no value when the cells do not allow the calculation; the available cell
    // then keeps its text.
    if (const auto d = TCreditoParceiro::Disponivel(Maximo->text(), Comprometido->text(), Valor))
        Disponivel->setText(*d);
}

// Builds the same "type|code" key as the carrier items in CarregaFinanceiro, for example "1|7", so
// that SetValue can find the item for a row.
QString chaveCarteira(const QString& tipcob, const QString& codtab) {
    return tipcob + QLatin1Char('|') + codtab;
}

// The branch chosen in the combo or, with no item selected, the first three characters of the text
// shown: "001 - Matriz" gives "001".
QString filialDe(const TMapListCombo* combo) {
    const QString v = combo->Value();
    return v.isEmpty() ? combo->currentText().trimmed().left(3) : v;
}

} // namespace

// Builds the remaining controls, creates the rule objects and connects the events. It has to run
// before CarregaFinanceiro and the handlers, which use termos_, vinculos_ and limites_ without
// testing them, and just once, since each run would add the tab, the connections and the class
// columns again.
void TfrmParceiro::LigaFinanceiro() {
    // the partner row's terms not laid out with the finance page: the purchase-order terms, the
    // bonus ceiling and the indicator's commission
    const auto editorCliente = [this](QWidget* pai, const char* nome, const char* coluna) {
        // The editor is bound to a column of the partner row through dsClientes and belongs to the
        // parent given, so callers may drop the pointer.
        auto* e = new TDBEdit(pai);
        e->setObjectName(QString::fromLatin1(nome));
        e->setProperty("Tag", 1);
        e->SetDataSource(&dm_->dsClientes);
        e->SetDataField(QString::fromLatin1(coluna));
        return e;
    };
    auto* compras = new QWidget;
    compras->setObjectName(QStringLiteral("tsCompras"));
    pg_fin->addTab(compras, QStringLiteral("Compras"));
    auto* pedidos = new QGroupBox(QStringLiteral("Pedidos"), compras);
    pedidos->setObjectName(QStringLiteral("grbPedidos"));
    (new QVBoxLayout(compras))->addWidget(pedidos);
    auto* gp = new QFormLayout(pedidos);
    gp->addRow(QStringLiteral("Parcelas:"), editorCliente(pedidos, "DBPARPED", "PARPED"));
    gp->addRow(QStringLiteral("Dias para entrega:"), editorCliente(pedidos, "DBPREENT", "PREENT"));
    gp->addRow(QStringLiteral("Dias para a 1ª parcela:"), editorCliente(pedidos, "DBPRIPAR", "PRIPAR"));
    gp->addRow(QStringLiteral("Dias entre parcelas:"), editorCliente(pedidos, "DBPERIOD", "PERIOD"));
    TDBEdit* minimo = editorCliente(pedidos, "DBVLRMIN_PEDCOM", "VLRMIN_PEDCOM");
    gp->addRow(QStringLiteral("Valor mínimo do pedido:"), minimo);
    auto* bonus = new QWidget(TabBonus);
    auto* gb = new QFormLayout(bonus);
    gb->addRow(QStringLiteral("Quantidade máxima de bônus:"), editorCliente(bonus, "DBMAXBON", "MAXBON"));
    TDBEdit* venbon = editorCliente(bonus, "DBVENBON", "VENBON");
    venbon->SetReadOnly(true);
    gb->addRow(QStringLiteral("Valor de vendas para bônus"), venbon);
    // Needs TabBonus to have a QVBoxLayout already; with any other layout the cast gives a null
    // pointer. The same holds for the QGridLayout of PnlFinanceiro below.
    qobject_cast<QVBoxLayout*>(TabBonus->layout())->addWidget(bonus);
    auto* comissao = new QFormLayout;
    comissao->addRow(QStringLiteral("Comissão do indicador (%):"),
                     editorCliente(PnlFinanceiro, "DBCMSIND", "CMSIND"));
    qobject_cast<QGridLayout*>(PnlFinanceiro->layout())->addLayout(comissao, 19, 0, 1, 6);

    // The rules are given the form's two lists of excluded carriers, which CarregaFinanceiro
    // empties on each load.
    limites_ = std::make_unique<TLimitesParceiro>(*dm_, PortadoresExcluidos, ItensPortadorExcluidos);
    termos_ = std::make_unique<TTermosParceiro>(*dm_, Sessao ? Sessao->FilialAtual : QString());
    // The rules reach the search through this callback and so need no form of their own. Just the
    // reference travels back; the key found with it is dropped.
    termos_->LocalizaGrade = [](QString& Referencia) {
        TChaveGrade chave;
        return LocalizaGradeInstalada(Referencia, chave);
    };
    vinculos_ = std::make_unique<TVinculosParceiro>(*dm_);
    // The chosen partner comes back through Filial and Codigo. The data module is declared before
    // the dialog that uses it, so it is destroyed after the dialog.
    vinculos_->Localiza = [this](TTipoVinculo Tipo, QString& Filial, QString& Codigo) {
        TdmAchaPar dmBusca(conexao_);
        TfrmAchaPar busca(&dmBusca, this);
        return Tipo == TTipoVinculo::Indicador ? busca.LocalizaIndicador(Filial, Codigo)
                                               : busca.LocalizaParceiro(Filial, Codigo, false);
    };
    referencias_ = std::make_unique<TReferenciasParceiro>(*dm_);

    // A null button is skipped, which matters for the buttons that findChild looks up by name: one
    // that is absent stays unconnected. The handler runs inside Protegido, as with the two helpers
    // below.
    const auto liga = [this](QAbstractButton* b, void (TfrmParceiro::*f)()) {
        if (b)
            connect(b, &QAbstractButton::clicked, this,
                    [this, f] { Protegido(this, [&] { (this->*f)(); }); });
    };
    // activated is sent when the user picks an item, not when code sets the value, so filling the
    // combos from a row does not run the handlers and write the row back.
    const auto escolha = [this](QComboBox* c, void (TfrmParceiro::*f)()) {
        connect(c, &QComboBox::activated, this, [this, f] { Protegido(this, [&] { (this->*f)(); }); });
    };
    const auto saida = [this](QWidget* w, void (TfrmParceiro::*f)()) {
        TAoSair::Instala(this, w, [this, f] { Protegido(this, [&] { (this->*f)(); }); });
    };

    // credit
    saida(DBVALOR1, &TfrmParceiro::DBVALOR1Exit);
    saida(minimo, &TfrmParceiro::DBVALOR1Exit);
    saida(DBLIMMAX, &TfrmParceiro::DBLIMMAXExit);
    saida(DBPREMAX, &TfrmParceiro::DBPREMAXExit);
    // textEdited is sent for typing and not for setText, so a limit put there by the program does
    // not count as changed by hand.
    connect(DBLIMMAX, &QLineEdit::textEdited, this,
            [this] { Protegido(this, [this] { DBLIMMAXChange(); }); });
    connect(DBPREMAX, &QLineEdit::textEdited, this,
            [this] { Protegido(this, [this] { DBPREMAXChange(); }); });

    // current account
    liga(btIncluiLimite, &TfrmParceiro::btIncluiLimiteClick);
    liga(btExcluiLimite, &TfrmParceiro::btExcluiLimiteClick);
    liga(tbPortadInclui, &TfrmParceiro::tbPortadIncluiClick);
    liga(tbExcluirPortad, &TfrmParceiro::tbExcluirPortadClick);
    escolha(lcTipo, &TfrmParceiro::lcTipoCloseUp);
    escolha(lcplanopadrao, &TfrmParceiro::lcplanopadraoCloseUp);
    escolha(lcendereco, &TfrmParceiro::lcenderecoCloseUp);
    escolha(lcPortador, &TfrmParceiro::lcPortadorCloseUp);
    escolha(DBGLOBAL, &TfrmParceiro::DBGLOBALCloseUp);
    // The choice is written to the row by hand. On an open but empty query editaLinha does nothing
    // and the state stays browse, so the test keeps the write from happening without a row.
    connect(DBLIMCODFIL, &QComboBox::activated, this, [this] {
        Protegido(this, [this] {
            editaLinha(dm_->qr_limxfil);
            if (dm_->qr_limxfil.State() != TDataSetState::dsBrowse)
                Campo(dm_->qr_limxfil, "CODFIL")->SetAsString(DBLIMCODFIL->Value());
        });
    });
    connect(cbPortadorFil, &QComboBox::activated, this, [this] {
        Protegido(this, [this] {
            editaLinha(dm_->qr_limxfil);
            if (dm_->qr_limxfil.State() != TDataSetState::dsBrowse)
                Campo(dm_->qr_limxfil, "CODCOB")->SetAsString(cbPortadorFil->Value());
        });
    });
    // The leave handler is empty; entering the grid is what counts, as the billing addresses are
    // then listed afresh.
    TAoSair::Instala(this, gdlimccc, {}, [this] { Protegido(this, [this] { gdlimcccEnter(); }); });
    gdlimccc->OnFieldChanged = [this](TwwDBGrid*, TField* f) { gdlimcccFieldChanged(f); };
    new TEnterNaObservacao(gdlimccc);
    // Moving to another limit refreshes its carriers and the combos beside the grid, which do not
    // follow the row on their own.
    dm_->qrlim.AfterScroll = [this](TDataSet*) { gdlimcccRowChanged(); };
    // Shows the branch and carrier of the current carrier row. It ignores its argument, and
    // gdlimcccRowChanged also calls it directly. With no row, or a code missing from the list, the
    // combo shows nothing instead of the previous row's value.
    dm_->qr_limxfil.AfterScroll = [this](TDataSet*) {
        const TQuery& q = dm_->qr_limxfil;
        const bool linha = aberto(q);
        if (!DBLIMCODFIL->SetValue(linha ? Campo(q, "CODFIL")->AsString() : QString()))
            DBLIMCODFIL->setCurrentIndex(-1);
        if (!cbPortadorFil->SetValue(linha ? Campo(q, "CODCOB")->AsString() : QString()))
            cbPortadorFil->setCurrentIndex(-1);
    };
    gdlimccc->OnCalcCellColors = [](TwwDBGrid* g, TField* f, int, QColor& texto, QColor& fundo, QFont&) {
        // A cell is painted as read-only if the field, the whole grid or just the column is;
        // VSALDO is painted so in any case.
        const bool leitura = !f || f->FieldName.toUpper() == QLatin1String("VSALDO") || f->ReadOnly ||
                             g->ReadOnly() || g->ColumnReadOnly(f->FieldName);
        fundo = leitura ? CorDesabilitado : CorJanela;
        texto = Qt::black;
    };
    grPortadorFil->OnCalcCellColors = [](TwwDBGrid* g, TField*, int, QColor& texto, QColor& fundo, QFont&) {
        fundo = g->ReadOnly() ? CorDesabilitado : CorJanela;
        texto = Qt::black;
    };

    // sales defaults and terms
    escolha(cmbPlanos, &TfrmParceiro::cmbPlanosExit);
    // The handlers named Exit that are connected through escolha run when an item is picked, not
    // when the combo is left.
    escolha(cmbPortador, &TfrmParceiro::cmbPortadorExit);
    escolha(cmbVendedor, &TfrmParceiro::cmbVendedorExit);
    escolha(cb_SeriePadrao, &TfrmParceiro::cb_SeriePadraoExit);
    liga(btIncluiFat, &TfrmParceiro::btIncluiFatClick);
    liga(btExcluiFat, &TfrmParceiro::btExcluiFatClick);
    escolha(lctipodatas, &TfrmParceiro::lctipodatasExit);
    gddatas->OnFieldChanged = [this](TwwDBGrid*, TField* f) { termos_->VencimentoAlterado(f); };
    liga(TabBonus->findChild<QPushButton*>(QStringLiteral("tbIncluiBonus")),
         &TfrmParceiro::tbIncluiBonusClick);
    liga(TabBonus->findChild<QPushButton*>(QStringLiteral("tbExcluiBonus")),
         &TfrmParceiro::tbExcluiBonusClick);
    gridBonus->OnFieldChanged = [this](TwwDBGrid*, TField* f) { termos_->BonusAlterado(f); };
    liga(tsDescontos->findChild<QPushButton*>(QStringLiteral("btAddDes")), &TfrmParceiro::btAddDesClick);
    liga(tsDescontos->findChild<QPushButton*>(QStringLiteral("btDelDes")), &TfrmParceiro::btDelDesClick);
    gdDesconto->OnFieldChanged = [this](TwwDBGrid*, TField* f) { termos_->AcordoAlterado(f); };
    gdDesconto->OnCalcCellColors = [](TwwDBGrid* g, TField* f, int, QColor& texto, QColor& fundo, QFont&) {
        const QString nome = f ? f->FieldName.toUpper() : QString();
        // Tested first, so a required column that is read-only gets the disabled colour and not
        // the required one.
        if (!f || f->ReadOnly || g->ColumnReadOnly(nome))
            fundo = CorDesabilitado;
        else if (nome == QLatin1String("TIPACO") || nome == QLatin1String("ACORDO") ||
                 nome == QLatin1String("VLRVEN"))
            fundo = CorObrigatorio;
        else
            fundo = CorJanela;
        texto = Qt::black;
    };
    saida(cdRefProDes, &TfrmParceiro::cdRefProDesExit);
    liga(btRefProDes, &TfrmParceiro::cdRefProDesCustomDlg);
    escolha(cb_pgt, &TfrmParceiro::cb_pgtCloseUp);
    saida(DBDESCON, &TfrmParceiro::DBDESCONExit);
    connect(ck_pedele, &QCheckBox::clicked, this, [this] { Protegido(this, [this] { ck_pedeleClick(); }); });

    // links and references
    saida(edCodVin, &TfrmParceiro::edCodVinExit);
    saida(edCodGui, &TfrmParceiro::edCodguiExit);
    saida(cd_CodFia, &TfrmParceiro::cd_CodFiaExit);
    // All three branch combos share one handler, so it cannot tell which of them was left.
    for (QWidget* w : std::initializer_list<QWidget*>{edFilVin, edFilgui, cb_FilFia})
        saida(w, &TfrmParceiro::edFilVinExit);
    connect(btBuscaVin, &QPushButton::clicked, this,
            [this] { Protegido(this, [this] { BuscaVinculo(0); }); });
    connect(btBuscaGui, &QPushButton::clicked, this,
            [this] { Protegido(this, [this] { BuscaVinculo(1); }); });
    connect(btBuscaFia, &QPushButton::clicked, this,
            [this] { Protegido(this, [this] { BuscaVinculo(2); }); });
    // The note of the credit reference is made here and takes grid row 20, right under the
    // commission in row 19; moving one means checking the other.
    DBOBSERV = new TDBMemo(PnlFinanceiro);
    DBOBSERV->setObjectName(QStringLiteral("DBOBSERV"));
    DBOBSERV->setProperty("Tag", 1);
    DBOBSERV->SetDataSource(&dm_->ds_RFC);
    DBOBSERV->SetDataField(QStringLiteral("OBSERV"));
    DBOBSERV->setMaximumHeight(80);
    qobject_cast<QGridLayout*>(PnlFinanceiro->layout())->addWidget(DBOBSERV, 20, 0, 1, 6);
    saida(DBOBSERV, &TfrmParceiro::DBOBSERVExit);
    liga(tb_NovoRFC, &TfrmParceiro::tb_NovoRFCClick);
    liga(tb_ExcluiRFC, &TfrmParceiro::tb_ExcluiRFCClick);
    gd_RefCredito->OnCalcCellColors = [](TwwDBGrid* g, TField* f, int, QColor& texto, QColor& fundo, QFont&) {
        const QString nome = f ? f->FieldName.toUpper() : QString();
        if (!f || g->ReadOnly() || nome == QLatin1String("DATINC") || nome == QLatin1String("ATU_EM"))
            fundo = CorDesabilitado;
        else
            fundo = nome == QLatin1String("NOMRFC") ? CorObrigatorio : CorJanela;
        texto = Qt::black;
    };

    // the class columns of the agreements
    QStringList colunas = gdDesconto->Selected.Lines();
    // For i = 1 the line is "CLASS1", width 10, title "Classe 1": arg fills both %1 marks with the
    // same number. TitulosClassesAcordo replaces these titles later.
    for (int i = 1; i <= 4; ++i)
        colunas << QStringLiteral("CLASS%1\t10\tClasse %1\tF").arg(i);
    // The grid takes up the longer column list when ApplySelected runs; the assignment alone would
    // leave the columns for later.
    gdDesconto->Selected.Assign(colunas);
    gdDesconto->ApplySelected();
}

// Fills the combos of the finance pages and then shows the partner's values in them. The order
// matters: a value can be selected just when its item is already in the list.
void TfrmParceiro::CarregaFinanceiro() {
    TdmParceiro& d = *dm_;
    // Exclusions noted before this load must not be carried into the partner loaded now.
    PortadoresExcluidos.clear();
    ItensPortadorExcluidos.clear();
    // The branch given to termos_ in LigaFinanceiro may be out of date by now, so it is taken from
    // the session again on each load.
    termos_->FilialAtual = Sessao ? Sessao->FilialAtual : QString();

    // the look-ups of the limits, terms and agreements
    const QStringList tipos = itens(d.qrdccc, {"DESCCC"}, {"CODTAB"});
    lcTipo->SetItems(tipos);
    lctipodatas->SetItems(tipos);
    // The key is branch and code without a separator, such as "001" and "5" giving "0015".
    // lcplanopadraoCloseUp looks it up in CHAVE and gdlimcccRowChanged builds it from the limit
    // row, so the column order must stay the same in all three.
    lcplanopadrao->SetItems(itens(d.Planos, {"APEPGT"}, {"FILPGT", "CODPGT"}));
    // Here the key has a "|" because lcPortadorCloseUp must split it into type and code again.
    lcPortador->SetItems(itens(d.qrCOB, {"DESCOB"}, {"TIPCOB", "CODTAB"}, QStringLiteral("|")));
    cmbPlanos->SetItems(itens(d.qrPlanoVenda, {"APEPGT", "DESPGT"}, {"FILPGT", "CODPGT"}));
    cmbPortador->SetItems(itens(d.Portador, {"DESCOB"}, {"TIPCOB", "CODTAB"}, QStringLiteral("|")));
    cmbVendedor->SetItems(itens(d.Vendedor, {"APEUSU", "NOMUSU"}, {"FILUSU", "CODUSU"}));
    cb_pgt->SetItems(itens(d.qr_pgt, {"APEPGT"}, {"FILPGT", "CODPGT"}));
    // The first item has an empty text and an empty key. It lets the user choose no series, which
    // cb_SeriePadraoExit stores by clearing CLISER.
    cb_SeriePadrao->SetItems(QStringList{QStringLiteral("\t")} +
                             itens(d.qr_Serie, {"CODSER", "DESSER"}, {"CODSER"}));
    Dominio().CarregaComboDominioFiltro(*cbPortadorFil, 62, QString());

    if (d.qrdxc.Active()) DiaSemanaPorNome(d.qrdxc);
    // The lists above are of use without a partner; everything from here on reads the partner row.
    if (!ClientesAberto()) return;
    const auto cli = [&](const char* c) { return Campo(d.Clientes, c)->AsString(); };
    cmbPlanos->SetValue(cli("FILPLA") + cli("CODPLA"));
    cmbPortador->SetValue(chaveCarteira(cli("TIPCOB"), cli("PORPAD")));
    cmbVendedor->SetValue(cli("FILVEN") + cli("CODVEN"));
    cb_SeriePadrao->SetValue(cli("CLISER"));

    // the partners pointed to: their keys shown and remembered as confirmed
    const struct {
        TTipoVinculo tipo;
        const char *fil, *cod;
        TMapListCombo* combo;
        QLineEdit* codigo;
    } pares[] = {{TTipoVinculo::Vinculo, "FILVIN", "CODVIN", edFilVin, edCodVin},
                 {TTipoVinculo::Indicador, "FILGUI", "CODGUI", edFilgui, edCodGui},
                 {TTipoVinculo::Fiador, "FILFIA", "CODFIA", cb_FilFia, cd_CodFia}};
    for (const auto& p : pares) {
        // The rules get the stored keys before anything is shown, so a code that is left unchanged
        // can be compared with what the partner already had.
        vinculos_->DefineConfirmado(p.tipo, cli(p.fil), cli(p.cod));
        if (!p.combo->SetValue(cli(p.fil))) p.combo->setCurrentIndex(-1);
        p.codigo->setText(cli(p.cod).trimmed());
    }
    // The lists behind the limit combos were replaced above, so the values of the current limit
    // are selected in them again.
    gdlimcccRowChanged();
    if (dm_->qr_limxfil.AfterScroll) dm_->qr_limxfil.AfterScroll(&dm_->qr_limxfil);
}

// ---- credit limit and credit score ----

void TfrmParceiro::Ficha3Show() {
    const TEstadoLimiteCredito e = RegraLimiteCredito(
        EditCodigo->text().trimmed() == QLatin1String("0"), Permissao(378),
        Cfg(QStringLiteral("LIMCREDITO_SOMALIM")) == QLatin1String("T"), PodeAlterarParceiro(), Permissao(1));
    // When the rule does not decide the matter, the controls stay as they are; enabling and
    // painting go together so that the colour matches the state.
    if (e.Altera) {
        for (QWidget* w : std::initializer_list<QWidget*>{DBVALOR1, DBVALLIM, DBNAOSPC})
            w->setEnabled(e.Habilita);
        for (QWidget* w : std::initializer_list<QWidget*>{DBVALOR1, DBVALLIM})
            Pinta(w, e.Habilita ? TCorPapel::Janela : TCorPapel::Desabilitado);
    }
    // Comes after the rule's painting so that it wins: without permission 1 both amounts get the
    // disabled colour. This step changes the colour alone, not the enabled state.
    if (!Permissao(1))
        for (QWidget* w : std::initializer_list<QWidget*>{DBVALOR1, DBVALLIM})
            Pinta(w, TCorPapel::Desabilitado);
}

void TfrmParceiro::CreditScoreShow() {
    // The enabled state set here is also read later: DBLIMMAXChange passes it to MarcaManual.
    DBLIMMAX->setEnabled(Cfg(QStringLiteral("LIMCREDITO_SOMALIM")) != QLatin1String("T") &&
                         PodeAlterarParceiro());
    CarregaCreditScore();
}

void TfrmParceiro::CarregaCreditScore() {
    if (!ClientesAberto()) return;
    // Called before the test below, so the rules run for every open partner, also when nothing of
    // their result is shown.
    const TCreditScore tela = TCreditoParceiro(*dm_).CarregaCreditScore(UsaCreditScore);
    if (Campo(dm_->Clientes, "FLGTIP")->AsInteger() != 0 || !UsaCreditScore) return;
    tvPontos->clear();
    for (const TGrupoPontos& g : tela.Grupos) {
        auto* grupo = new QTreeWidgetItem(tvPontos, QStringList{g.Texto});
        grupo->setData(0, Qt::UserRole, QStringLiteral("0"));
        for (const QString& item : g.Itens)
            new QTreeWidgetItem(grupo, QStringList{item});
    }
    tvPontos->expandAll();
    DBSugestoes->setPlainText(tela.Sugestoes);
    // An empty committed amount leaves the cell as it is. This comes before the available amounts,
    // which are worked out from the text of the cell.
    if (!tela.Comprometido.isEmpty()) DBLIMCOM->setText(tela.Comprometido);
    // the committed instalment has no source: its available cell is filled only when it shows one
    mostraDisponivel(DBLIMMAX, DBLIMCOM, DBLIMDIS, Campo(dm_->Clientes, "VALOR1")->AsFloat());
    mostraDisponivel(DBPREMAX, DBPRECOM, DBPREDIS, Campo(dm_->Clientes, "LIMPAR")->AsFloat());
    DBEDICRE->setEnabled(PermiteLimiteCC);
    // Read-only here is separate from the enabled state that CreditScoreShow gives DBLIMMAX; both
    // must allow it before the user can type.
    for (TDBEdit* e : {DBLIMMAX, DBPREMAX}) {
        e->SetReadOnly(!PermiteLimiteCC);
        Pinta(e, PermiteLimiteCC ? TCorPapel::Janela : TCorPapel::Desabilitado);
    }
}

// The typed limit goes to the row first; then the available amount is worked out again from the
// two texts and VALOR1. DBPREMAXExit does the same for the instalment with LIMPAR.
void TfrmParceiro::DBLIMMAXExit() {
    if (!ClientesAberto()) return;
    DBLIMMAX->UpdateRecord();
    mostraDisponivel(DBLIMMAX, DBLIMCOM, DBLIMDIS, Campo(dm_->Clientes, "VALOR1")->AsFloat());
}

void TfrmParceiro::DBPREMAXExit() {
    if (!ClientesAberto()) return;
    DBPREMAX->UpdateRecord();
    mostraDisponivel(DBPREMAX, DBPRECOM, DBPREDIS, Campo(dm_->Clientes, "LIMPAR")->AsFloat());
}

// Runs for each edit of the text, so the mark is set while the user is still typing and not just
// when the editor is left.
void TfrmParceiro::DBLIMMAXChange() {
    TCreditoParceiro(*dm_).MarcaManual(DBLIMMAX->isEnabled(), UsaCreditScore);
}

void TfrmParceiro::DBPREMAXChange() {
    TCreditoParceiro(*dm_).MarcaManual(DBPREMAX->isEnabled(), UsaCreditScore);
}

void TfrmParceiro::DBVALOR1Exit() {
    // The rest concerns the score page, so nothing happens while that tab is hidden, not even the
    // UpdateRecord.
    if (!ClientesAberto() || !Fichario->isTabVisible(Fichario->indexOf(CreditScore))) return;
    DBVALOR1->UpdateRecord();
    TCreditoParceiro(*dm_).LimiteDeixado(DBVALOR1->isEnabled(), DBEDICRE->isEnabled());
}

void TfrmParceiro::Ficha4Show() {
    TCreditoParceiro(*dm_).NormalizaSPC();
}

// ---- current-account limits and carriers ----

void TfrmParceiro::TabContaCorrenteShow() {
    // Two rights work together here. Permission 159 opens the grids and buttons; permission 45 is
    // needed as well for the LIMCCC column and for inserting in the grid. With 159 alone a user
    // can edit the other columns, while the limit buttons check both rights again when clicked.
    const bool pode = Permissao(159) && PodeAlterarParceiro();
    const bool limite = Permissao(45);
    for (TwwDBGrid* g : {gdlimccc, gddatas}) {
        g->SetReadOnly(!pode);
        Pinta(g, pode ? TCorPapel::Janela : TCorPapel::Desabilitado);
    }
    // Sets or clears the insert flag alone; the other key options of the grid keep their values.
    gdlimccc->KeyOptions =
        pode && limite ? gdlimccc->KeyOptions | dgAllowInsert : gdlimccc->KeyOptions & ~int(dgAllowInsert);
    for (QWidget* w :
         std::initializer_list<QWidget*>{btIncluiLimite, btExcluiLimite, btIncluiFat, btExcluiFat})
        w->setEnabled(pode);
    gdlimccc->SetColumnReadOnly(QStringLiteral("LIMCCC"), !pode || !limite);
}

// Acts on the same two grids and limit buttons as TabContaCorrenteShow, but by the caller's flag
// and not by permissions. Whichever of the two ran last decides their state.
void TfrmParceiro::HabilitaLimites(bool Permite) {
    for (TwwDBGrid* g : {gdlimccc, gddatas}) {
        g->SetReadOnly(!Permite);
        Pinta(g, Permite ? TCorPapel::Janela : TCorPapel::Desabilitado);
    }
    for (TDBEdit* e : std::initializer_list<TDBEdit*>{DBVALOR1, DBVALLIM}) {
        e->SetReadOnly(!Permite);
        Pinta(e, Permite ? TCorPapel::Janela : TCorPapel::Desabilitado);
    }
    DBNAOSPC->setEnabled(Permite);
    // rows come only through the buttons while the limits may be changed
    gdlimccc->KeyOptions =
        Permite ? gdlimccc->KeyOptions & ~int(dgAllowInsert) : gdlimccc->KeyOptions | dgAllowInsert;
    btIncluiLimite->setEnabled(Permite);
    btExcluiLimite->setEnabled(Permite);
    gdlimccc->SetTag(Permite ? 0 : -1);
}

bool TfrmParceiro::LimiteIdentificado() const {
    return limites_->LimiteIdentificado();
}

void TfrmParceiro::btIncluiLimiteClick() {
    // An empty text means that nothing is refused; otherwise it is the message for the user and no
    // row is touched.
    const QString recusa = RecusaDireitosLimite(Permissao(45), Permissao(159));
    if (!recusa.isEmpty()) {
        Mensagem(recusa, QStringLiteral("Aviso"), 1);
        return;
    }
    // Taking the focus makes the control in use lose it, so its leave handling is done before the
    // new row is inserted.
    btIncluiLimite->setFocus();
    limites_->IncluiLimite();
    gdlimcccRowChanged();
}

void TfrmParceiro::btExcluiLimiteClick() {
    const QString recusa = RecusaDireitosLimite(Permissao(45), Permissao(159));
    if (!recusa.isEmpty()) {
        Mensagem(recusa, QStringLiteral("Aviso"), 1);
        return;
    }
    limites_->ExcluiLimite();
    gdlimcccRowChanged();
}

// Brings everything that depends on the current limit into line with it. It is called when the
// query scrolls and by hand after an insert, a delete, a load or a refused type.
void TfrmParceiro::gdlimcccRowChanged() {
    TQuery& lim = dm_->qrlim;
    // Carriers belong to a limit that is already identified, so their grid and buttons stay
    // disabled until then. The row tests come first, and the rules are not asked when there is no
    // row.
    const bool identificado = lim.Active() && !lim.IsEmpty() && limites_->LimiteIdentificado();
    for (QWidget* w : std::initializer_list<QWidget*>{grPortadorFil, tbPortadInclui, tbExcluirPortad})
        w->setEnabled(identificado);
    // Must come before the carrier handler at the end, which shows the row that is current after
    // filtering.
    limites_->FiltraPortadores();
    const bool linha = aberto(lim);
    // Without a row each value is empty, so the combos are cleared: the address key, for instance,
    // becomes a bare "|", which no address has.
    const auto valor = [&](const char* c) { return linha ? Campo(lim, c)->AsString() : QString(); };
    const auto mostra = [](TMapListCombo* c, const QString& v) {
        if (!c->SetValue(v)) c->setCurrentIndex(-1);
    };
    mostra(lcTipo, valor("TIPCCC"));
    mostra(lcplanopadrao, valor("FILPGT") + valor("CODPGT"));
    mostra(lcendereco, valor("FILCOB") + QLatin1Char('|') + valor("ENDCOB"));
    mostra(lcPortador, chaveCarteira(valor("TIPCOB"), valor("CODCOB")));
    // Called by hand, because changing the filter need not scroll the carrier query; the combos
    // would otherwise show a carrier of the previous limit.
    if (dm_->qr_limxfil.AfterScroll) dm_->qr_limxfil.AfterScroll(&dm_->qr_limxfil);
}

void TfrmParceiro::gdlimcccFieldChanged(TField* Campo) {
    // Inside this method the parameter Campo hides the helper function of that name. Changes to
    // columns other than DESCON pass without a check.
    if (Campo && Campo->FieldName.compare(QLatin1String("DESCON"), Qt::CaseInsensitive) == 0)
        limites_->ConfereDesconto();
}

// The billing addresses offered: every address of the partner, also those not saved yet.
void TfrmParceiro::gdlimcccEnter() {
    // The list in EnderecoLim has to be rebuilt before it is read below, or addresses added since
    // would be missing.
    MontaListaEnderecos();
    const TQuery& end = dm_->EnderecoLim;
    QStringList l;
    for (int r = 0; r < end.RecordCount(); ++r) {
        const auto valor = [&](const char* c) { return end.ValueAt(r, Campo(end, c)); };
        // Branch "001" and number 2 give the key "001|2", the same form that gdlimcccRowChanged
        // builds from FILCOB and ENDCOB and that lcenderecoCloseUp splits.
        l << valor("DESEND").toString() + QLatin1Char('\t') + valor("CODFIL").toString() + QLatin1Char('|') +
                 valor("NUMEND").toString();
    }
    // Kept across the replacement of the items so that entering the grid does not lose the address
    // shown.
    const QString atual = lcendereco->Value();
    lcendereco->SetItems(l);
    lcendereco->SetValue(atual);
}

void TfrmParceiro::lcTipoCloseUp() {
    // If the rules refuse the type, the row is shown again and the combo goes back to the type the
    // row holds.
    if (!limites_->EscolheTipo(lcTipo->Value().toInt(), lcTipo->currentText())) gdlimcccRowChanged();
}

void TfrmParceiro::lcplanopadraoCloseUp() {
    TQuery& planos = dm_->Planos;
    // Locate also makes the plan the current row, and its three fields are then read from there. A
    // key that is not found leaves the limit unchanged.
    if (!planos.Active() || !planos.Locate(QStringLiteral("CHAVE"), lcplanopadrao->Value())) return;
    editaLinha(dm_->qrlim);
    limites_->EscolhePlano(Campo(planos, "FILPGT")->AsString(), Campo(planos, "CODPGT")->AsString(),
                           Campo(planos, "APEPGT")->AsString());
}

void TfrmParceiro::lcenderecoCloseUp() {
    // Rebuilds the list and selects the same key again before it is read below.
    gdlimcccEnter();
    const QStringList chave = lcendereco->Value().split(QLatin1Char('|'));
    // "001|2" splits into two parts, while an empty value gives one empty part, so no selection
    // ends here.
    if (chave.size() != 2) return;
    const TQuery& end = dm_->Enderecos;
    // Stays an invalid variant when no address has the key; the rules are called all the same.
    QVariant tipend;
    for (int r = 0; r < end.RecordCount(); ++r)
        if (end.ValueAt(r, Campo(end, "CODFIL")).toString() == chave[0] &&
            end.ValueAt(r, Campo(end, "NUMEND")).toString() == chave[1])
            tipend = end.ValueAt(r, Campo(end, "TIPEND"));
    editaLinha(dm_->qrlim);
    limites_->EscolheEndereco(chave[0], chave[1].toInt(), lcendereco->currentText(), tipend);
}

void TfrmParceiro::lcPortadorCloseUp() {
    const QStringList chave = lcPortador->Value().split(QLatin1Char('|'));
    if (chave.size() != 2) return;
    limites_->EscolhePortador(chave[0], chave[1].toInt(), lcPortador->currentText());
}

void TfrmParceiro::tbPortadIncluiClick() {
    limites_->IncluiPortador();
}

void TfrmParceiro::tbExcluirPortadClick() {
    limites_->ExcluiPortador();
}

void TfrmParceiro::DBGLOBALCloseUp() {
    // A refused choice puts the combo back to "I".
    if (!limites_->EscolheFaturamento(DBGLOBAL->Value())) DBGLOBAL->SetValue(QStringLiteral("I"));
}

TTextosPortador TfrmParceiro::TextosPortador() const {
    TTextosPortador t;
    // Both callbacks turn a code into the text its combo shows, and give back the code itself when
    // the combo has no text for it. They hold a pointer to the form, so they must not be used
    // after it is gone.
    t.Filial = [this](const QString& codfil) {
        const QString texto = DBLIMCODFIL->DescricaoDoCodigo(codfil);
        return texto.isEmpty() ? codfil : texto;
    };
    t.Portador = [this](const QVariant& codcob) {
        const QString texto = cbPortadorFil->DescricaoDoCodigo(codcob.toString());
        return texto.isEmpty() ? codcob.toString() : texto;
    };
    return t;
}

// ---- sales defaults and commercial terms ----

void TfrmParceiro::cmbPlanosExit() {
    const QString chave = cmbPlanos->Value();
    TQuery& q = dm_->qrPlanoVenda;
    // No choice, a closed query and an unknown key all count as no plan: the rules then get true
    // and two empty texts. Otherwise Locate has made the plan current and its key columns are read
    // from it.
    const bool achou = !chave.isEmpty() && q.Active() && q.Locate(QStringLiteral("CHAVE"), chave);
    termos_->PlanoPadrao(!achou, achou ? Campo(q, "FILPGT")->AsString() : QString(),
                         achou ? Campo(q, "CODPGT")->AsString() : QString());
}

void TfrmParceiro::cmbPortadorExit() {
    const QStringList chave = cmbPortador->Value().split(QLatin1Char('|'));
    // "1|7" passes type "1" to the rules and writes "7" to PORPAD. An empty selection splits into
    // one part, counts as empty and does not write PORPAD here.
    const bool vazio = chave.size() != 2;
    termos_->PortadorPadrao(vazio, vazio ? QString() : chave[0]);
    if (!vazio && ClientesAberto()) Campo(dm_->Clientes, "PORPAD")->SetAsString(chave[1]);
}

void TfrmParceiro::cb_SeriePadraoExit() {
    if (!ClientesAberto()) return;
    Edita(dm_->Clientes);
    const QString serie = cb_SeriePadrao->Value();
    // The empty first item clears the field, so that no series is stored as no value and not as an
    // empty text.
    if (serie.isEmpty())
        Campo(dm_->Clientes, "CLISER")->Clear();
    else
        Campo(dm_->Clientes, "CLISER")->SetAsString(serie);
}

void TfrmParceiro::cmbVendedorExit() {
    const QString chave = cmbVendedor->Value();
    TQuery& q = dm_->Vendedor;
    // Same scheme as in cmbPlanosExit: a seller that is not found is passed on as none.
    const bool achou = !chave.isEmpty() && q.Active() && q.Locate(QStringLiteral("CHAVE"), chave);
    termos_->VendedorPadrao(!achou, achou ? Campo(q, "FILUSU")->AsString() : QString(),
                            achou ? Campo(q, "CODUSU")->AsString() : QString());
}

void TfrmParceiro::btIncluiFatClick() {
    // Without a session the branch set earlier is kept, whereas CarregaFinanceiro would set it to
    // empty.
    termos_->FilialAtual = Sessao ? Sessao->FilialAtual : termos_->FilialAtual;
    termos_->IncluiVencimento();
}

void TfrmParceiro::btExcluiFatClick() {
    termos_->ExcluiVencimento();
}

void TfrmParceiro::lctipodatasExit() {
    // The row must be in edit before the rules write the chosen type to it; without a row nothing
    // is put into edit.
    editaLinha(dm_->qrdxc);
    termos_->EscolheTipoVencimento(lctipodatas->Value().toInt(), lctipodatas->currentText());
}

void TfrmParceiro::tbIncluiBonusClick() {
    termos_->IncluiBonus();
}

void TfrmParceiro::tbExcluiBonusClick() {
    termos_->ExcluiBonus();
}

void TfrmParceiro::btAddDesClick() {
    termos_->IncluiAcordo();
}

void TfrmParceiro::btDelDesClick() {
    termos_->ExcluiAcordo();
}

void TfrmParceiro::cdRefProDesExit() {
    if (Campo(dm_->qrDesCon, "REFPRO")->ReadOnly || cdRefProDes->text().trimmed().isEmpty()) return;
    // The editor is emptied once the reference is confirmed; a refused one stays there to be
    // corrected. The trimmed text is passed, and a blank one never gets this far.
    if (termos_->ConfirmaReferenciaAcordo(cdRefProDes->text().trimmed())) cdRefProDes->clear();
}

void TfrmParceiro::cdRefProDesCustomDlg() {
    // The open test comes first, so the field is looked up just in an open query. The empty
    // reference passed below stands in place of the typed one that cdRefProDesExit gives.
    if (dm_->qrDesCon.Active() && Campo(dm_->qrDesCon, "REFPRO")->ReadOnly) return;
    termos_->ConfirmaReferenciaAcordo(QString());
}

void TfrmParceiro::cb_pgtCloseUp() {
    TQuery& pgt = dm_->qr_pgt;
    if (!pgt.Active()) return;
    // The rows are compared by branch and code joined, "001" and "5" against "0015", as the items
    // were built. The match stays the current row, and the status passed on comes from it.
    for (pgt.First(); !pgt.Eof(); pgt.Next())
        if (Campo(pgt, "FILPGT")->AsString() + Campo(pgt, "CODPGT")->AsString() == cb_pgt->Value()) {
            termos_->EscolhePlanoAcordo(Campo(pgt, "FILPGT")->AsString(), Campo(pgt, "CODPGT")->AsString(),
                                        Campo(pgt, "APEPGT")->AsString(), Campo(pgt, "STATUS")->AsString());
            return;
        }
}

void TfrmParceiro::TitulosClassesAcordo() {
    std::array<QString, 4> configurados;
    // The settings count from 1 and the array from 0, so entry 0 holds CLASS1 and gives the title
    // of column CLASS1. The columns must have been added by LigaFinanceiro before.
    for (int i = 0; i < 4; ++i)
        configurados[size_t(i)] = Cfg(QStringLiteral("CLASS%1").arg(i + 1));
    const std::array<QString, 4> titulos = TitulosClasses(configurados);
    for (int i = 0; i < 4; ++i)
        gdDesconto->SetColumnTitle(QStringLiteral("CLASS%1").arg(i + 1), titulos[size_t(i)]);
}

void TfrmParceiro::DBDESCONExit() {
    if (!ClientesAberto()) return;
    DBDESCON->UpdateRecord();
    // The result of the rules decides whether the discount type is painted as required; it is
    // asked after UpdateRecord, so that they see the discount just typed.
    Pinta(cbTipoDesconto, termos_->DescontoCompraDeixado() ? TCorPapel::Obrigatorio : TCorPapel::Janela);
}

void TfrmParceiro::ck_pedeleClick() {
    // In a pharmacy session the tab is left alone and nothing is asked. Otherwise unticking needs
    // the confirmation, and a refusal returns before the reference option and USAREF are touched.
    if (!(Sessao && Sessao->UsaFarmacia)) {
        if (ck_pedele->isChecked())
            Fichario->setTabVisible(Fichario->indexOf(TabMeuCod), true);
        else if (ConfirmaRemocaoMeuCodigo())
            Fichario->setTabVisible(Fichario->indexOf(TabMeuCod), false);
        else
            return;
    }
    cb_usareferencia->setEnabled(ck_pedele->isChecked());
    // The option is disabled without the tick, so its stored value is set to "F" as well; it could
    // not be turned off on the form afterwards.
    if (!ck_pedele->isChecked() && ClientesAberto()) {
        editaLinha(dm_->Clientes);
        Campo(dm_->Clientes, "USAREF")->SetAsString(QStringLiteral("F"));
    }
}

// ---- links and references ----

namespace {

// The three controls that show one linked partner. The pointers are borrowed from the form for the
// length of a call.
struct TControlesVinculo {
    TMapListCombo* Filial;
    QLineEdit *Codigo, *Nome;
};

void mostraVinculo(const TControlesVinculo& c, const TParVinculo& p) {
    c.Nome->setText(p.Nome);
    // An empty name means that no partner was confirmed, so branch and code are emptied too and no
    // unconfirmed key stays on the form.
    if (p.Nome.isEmpty()) {
        c.Filial->setCurrentIndex(-1);
        c.Codigo->clear();
        return;
    }
    if (!c.Filial->SetValue(p.Filial)) c.Filial->setCurrentIndex(-1);
    c.Codigo->setText(p.Codigo.trimmed());
}

} // namespace

// Tipo is both the index into this array and the value cast to TTipoVinculo, so the two orders
// must agree: 0 for edFilVin, 1 for edFilgui, 2 for cb_FilFia. Another number would read past the
// array.
void TfrmParceiro::BuscaVinculo(int Tipo) {
    const TControlesVinculo controles[] = {
        {edFilVin, edCodVin, edNomVin}, {edFilgui, edCodGui, edNomGui}, {cb_FilFia, cd_CodFia, ed_fiador}};
    // Branch and code go in empty, unlike in the leave handlers, which pass what was typed.
    mostraVinculo(controles[Tipo], vinculos_->Confirma(TTipoVinculo(Tipo), QString(), QString()));
}

void TfrmParceiro::edCodVinExit() {
    // The rules give back a partner when the controls have to change; with no result the name,
    // branch and code stay as they are. The two handlers below work alike for their own controls.
    if (const auto p = vinculos_->CodigoDeixado(TTipoVinculo::Vinculo, filialDe(edFilVin), edCodVin->text()))
        mostraVinculo({edFilVin, edCodVin, edNomVin}, *p);
}

void TfrmParceiro::edCodguiExit() {
    if (const auto p =
            vinculos_->CodigoDeixado(TTipoVinculo::Indicador, filialDe(edFilgui), edCodGui->text()))
        mostraVinculo({edFilgui, edCodGui, edNomGui}, *p);
}

void TfrmParceiro::cd_CodFiaExit() {
    if (const auto p = vinculos_->CodigoDeixado(TTipoVinculo::Fiador, filialDe(cb_FilFia), cd_CodFia->text()))
        mostraVinculo({cb_FilFia, cd_CodFia, ed_fiador}, *p);
}

// Leaving any of the three branch combos checks the indicator again.
void TfrmParceiro::edFilVinExit() {
    if (!edCodGui->text().isEmpty()) edCodguiExit();
}

void TfrmParceiro::tb_NovoRFCClick() {
    referencias_->Inclui();
}

void TfrmParceiro::tb_ExcluiRFCClick() {
    referencias_->Exclui();
}

void TfrmParceiro::DBOBSERVExit() {
    // The note goes from the editor to the row first, so that the rules work on the text just
    // typed.
    DBOBSERV->UpdateRecord();
    referencias_->NotaDeixada();
}
