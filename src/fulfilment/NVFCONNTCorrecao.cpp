// "Manutenção de Notas": the pages of the electronic document, the change log, the
// authorisations, the additional sellers and the correction letters; the editing of the header's
// corrections and the save.

#include "fulfilment/NVFCONNT.h"
#include "fulfilment/NVFCONNTControles.h"

#include "foundation/NVDDOMIN.h"
#include "foundation/NVUFNGER.h"
#include "foundation/NVUFNGERControles.h"
#include "foundation/NVUFuncoes.h"
#include "foundation/NVUMensagens.h"
#include "fulfilment/NVFControles.h"
#include "fulfilment/NVRCONNT.h"
#include "fulfilment/NVUCorrecaoNota.h"
#include "lookups/NVFLCPAR.h"
#include "platform/DBControls.h"
#include "platform/DBGrid.h"
#include "platform/Dialogs.h"
#include "platform/MapListCombo.h"
#include "platform/ReportPreview.h"
#include "shell/NVFPRINC.h"
#include "shell/NVUSessao.h"
#include "shell/RBPOPMEN.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QRegularExpressionValidator>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using connot::Libera;
using connot::Permissao;

namespace {

// Digits only (other keys are dropped).
void SoDigitos(QLineEdit* e, int Tamanho) {
    // The pattern also accepts an empty text, so the box can still be cleared. The validator's
    // parent is the edit, which deletes it along with itself.
    e->setMaxLength(Tamanho);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
}

// Each entry of Colunas packs field, width, title and a T or F flag, separated by tabs:
// "APEUSU\t12\tUsuário\tT" shows APEUSU 12 wide under "Usuário". The grid comes back read-only and
// without a parent; whoever places it gives it an owner, and a grid meant for editing must be
// opened afterwards, as AplicaRegrasDocumento does with GridVendedores.
TwwDBGrid* Grade(const char* Nome, TDataSource* Fonte, const QStringList& Colunas) {
    auto* g = Nomeado(new TwwDBGrid, Nome);
    g->SetDataSource(Fonte);
    g->SetReadOnly(true);
    g->SetTitleLines(2);
    g->Selected.Assign(Colunas);
    g->ApplySelected();
    return g;
}

// A multi-line text shown, never typed into.
QPlainTextEdit* Visor(const char* Nome) {
    auto* t = Nomeado(new QPlainTextEdit, Nome);
    t->setReadOnly(true);
    return t;
}

} // namespace

// Builds the page and returns its scroll area without a parent, so the caller has to place it. The
// edits made here start closed, because which of them may be corrected depends on the invoice;
// AplicaRegrasDocumento decides that once one is loaded.
QWidget* TFrmConNot::MontaDocEletronico() {
    // a window made narrow scrolls the page rather than cutting its labels and buttons
    auto* rolagem = Nomeado(new QScrollArea, "sbDocEletronico");
    // The scroll area itself takes no keyboard focus, so Tab goes from field to field without
    // stopping on the frame around them.
    rolagem->setFocusPolicy(Qt::NoFocus);
    // The page follows the width of the window and scrolls only below its minimum size. Without
    // this it would stay at its own preferred size.
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    auto* pagina = new QWidget;
    rolagem->setWidget(pagina);
    auto* g = new QGridLayout(pagina);
    // A width of 0 leaves the size to the layout. DB_GUA_MSG relies on that, since it stretches
    // over three columns.
    const auto campo = [this](const char* nome, const char* campo, int largura = 0) {
        auto* e = Nomeado(new TDBEdit, nome);
        e->SetDataSource(&dm_->dsVenda);
        e->SetDataField(QLatin1String(campo));
        Libera(e, false);
        if (largura) e->setFixedWidth(largura);
        return e;
    };
    DBFLGNFE = Nomeado(new TDBComboBox, "DBFLGNFE");
    DBFLGNFE->SetMapList(true);
    DBFLGNFE->SetDataSource(&dm_->dsVenda);
    DBFLGNFE->SetDataField(QStringLiteral("FLGNFE"));
    DBCHAVEA = campo("DBCHAVEA", "CHAVEA", 380);
    SoDigitos(DBCHAVEA, 44);
    DBPROAUT = campo("DBPROAUT", "PROAUT", 180);
    DBDATAUT = campo("DBDATAUT", "DATAUT", 180);
    DBPROCAN = campo("DBPROCAN", "PROCAN", 180);
    DBDATCAN = campo("DBDATCAN", "DATCAN", 180);
    lb_MsgSefaz = Nomeado(new QLabel(QStringLiteral("Mensagem SEFAZ:")), "lb_MsgSefaz");
    DB_GUA_MSG = campo("DB_GUA_MSG", "GUA_MSG");
    int linha = 0;
    for (auto [rotulo, w] :
         std::initializer_list<std::pair<const char*, QWidget*>>{{"Situação na SEFAZ:", DBFLGNFE},
                                                                 {"Chave de Acesso:", DBCHAVEA},
                                                                 {"Protocolo de Autorização:", DBPROAUT},
                                                                 {"Data da Autorização:", DBDATAUT},
                                                                 {"Protocolo de Cancelamento:", DBPROCAN},
                                                                 {"Data do Cancelamento:", DBDATCAN}}) {
        g->addWidget(new QLabel(QString::fromUtf8(rotulo)), linha, 0);
        g->addWidget(w, linha++, 1, Qt::AlignLeft);
    }
    DBFLGNFE->setMinimumContentsLength(24);
    g->addWidget(lb_MsgSefaz, linha, 0);
    // The six labelled rows took 0 to 5, so the message is on row 6 and spans columns 1 to 3,
    // passing under the two group boxes.
    g->addWidget(DB_GUA_MSG, linha++, 1, 1, 3);

    auto* sat = new QGroupBox(QStringLiteral("SAT"));
    auto* ls = new QGridLayout(sat);
    DB_SATSER = campo("DB_SATSER", "SATSER", 120);
    DB_SATCFE = campo("DB_SATCFE", "SATCFE", 120);
    DBCHVCAN = campo("DBCHVCAN", "CHVCAN", 380);
    SoDigitos(DBCHVCAN, 44);
    DBSATCAN = campo("DBSATCAN", "SATCAN", 80);
    SoDigitos(DBSATCAN, 6);
    int l = 0;
    for (auto [rotulo, w] : std::initializer_list<std::pair<const char*, QWidget*>>{
             {"Série SAT:", DB_SATSER},
             {"Número CF-e:", DB_SATCFE},
             {"Chave de Autorização do Cancelamento:", DBCHVCAN},
             {"Número do CF-e de Cancelamento no SAT:", DBSATCAN}}) {
        ls->addWidget(new QLabel(QString::fromUtf8(rotulo)), l, 0);
        ls->addWidget(w, l++, 1, Qt::AlignLeft);
    }
    // The SAT box covers rows 0 to 3 and the NFS-e box rows 4 and 5, beside the six labelled rows.
    // A row added to the list on the left changes this match.
    g->addWidget(sat, 0, 2, 4, 2, Qt::AlignTop);
    auto* nfse = new QGroupBox(QStringLiteral("NFS-e"));
    auto* ln = new QHBoxLayout(nfse);
    DBNUMNFS = campo("DBNUMNFS", "NUMNFS", 140);
    bt_MarcaNFSeParaNaoEnviado =
        Nomeado(new QPushButton(QStringLiteral("Marcar NFS-e para reenvio")), "bt_MarcaNFSeParaNaoEnviado");
    ln->addWidget(new QLabel(QStringLiteral("Número:")));
    ln->addWidget(DBNUMNFS);
    ln->addWidget(bt_MarcaNFSeParaNaoEnviado);
    ln->addStretch();
    g->addWidget(nfse, 4, 2, 2, 2, Qt::AlignTop);
    g->setColumnStretch(3, 1);
    // linha is 7 by now, the first row below the message. It absorbs the spare height, which keeps
    // the filled rows together at the top.
    g->setRowStretch(linha, 1);
    return rolagem;
}

// Adds the consultation tabs to PageControl1 and settles multiplosVendedores_. It has to run
// before AbrePaginasConsulta, AplicaRegrasDocumento and LigaCorrecoes: they use the controls
// created here and rely on that flag to know whether the sellers' controls exist.
void TFrmConNot::MontaPaginasConsulta() {
    // the change log: the grid and the text of the change under it
    auto* log = new QSplitter(Qt::Vertical);
    gdLog =
        Grade("gdLog", &dm_->ds_Log,
              {QStringLiteral("APEUSU\t12\tUsuário\tT"), QStringLiteral("DATOPE\t18\tData de Alteração\tT"),
               QStringLiteral("MSGLOG\t75\tAlteração\tT"), QStringLiteral("NOMMAQ\t15\tEstação\tT"),
               QStringLiteral("NOMSIS\t15\tMódulo\tT"), QStringLiteral("USEROS\t15\tUsuário do SO\tT"),
               QStringLiteral("VERBAS\t12\tVersão da Base de Dados\tT"),
               QStringLiteral("VERSIS\t12\tVersão do Sistema\tT")});
    reMsgLog = Visor("reMsgLog");
    log->addWidget(gdLog);
    log->addWidget(reMsgLog);
    log->setStretchFactor(0, 3);
    log->setStretchFactor(1, 1);
    PageControl1->addTab(log, QStringLiteral("&7 - Alterações"));
    // The text pane is not bound to a field, so it is refilled at each change the source reports.
    // A closed or empty query blanks it; otherwise the text of the previous invoice would stay in
    // view.
    dm_->ds_Log.OnDataChange = [this](TDataSource*, TField*) {
        TDataSet& q = dm_->qr_Log;
        reMsgLog->setPlainText(
            q.Active() && !q.IsEmpty() ? q.FieldByName(QStringLiteral("MSGLOG"))->AsString() : QString());
    };

    gd_Aut = Grade("gd_Aut", &dm_->ds_Aut,
                   {QStringLiteral("CODAUT\t10\tCódigo\tT"), QStringLiteral("APERES\t15\tUsuário\tT"),
                    QStringLiteral("DATAUT\t18\tData\tT"), QStringLiteral("COMAUT\t70\tComplemento\tT")});
    PageControl1->addTab(gd_Aut, QStringLiteral("&8 - Autorizações"));

    // the additional sellers, when the store works with several sellers per sale
    try {
        // A failure to read this setting counts as one seller per sale: the tab is left out and
        // the rest of the window is still built.
        multiplosVendedores_ = dm_->MultiplosVendedores();
    } catch (const std::exception&) {
        multiplosVendedores_ = false;
    }
    if (multiplosVendedores_) {
        tsVendedores = Nomeado(new QWidget, "tsVendedores");
        auto* lv = new QHBoxLayout(tsVendedores);
        auto* tbgrade = new QVBoxLayout;
        btInsereGrade =
            BotaoTexto("btInsereGrade", QStringLiteral("Inclui"), QStringLiteral("Incluir item de grade"));
        btApagaGrade =
            BotaoTexto("btApagaGrade", QStringLiteral("Exclui"), QStringLiteral("Excluir item de grade"));
        tbgrade->addWidget(btInsereGrade);
        tbgrade->addWidget(btApagaGrade);
        tbgrade->addStretch();
        GridVendedores =
            Grade("GridVendedores", &dm_->dsVendedores, {QStringLiteral("CHAVE\t30\tVendedor\tF")});
        DBCHAVE_VEN = Nomeado(new TDBComboBox, "DBCHAVE_VEN");
        DBCHAVE_VEN->SetMapList(true);
        DBCHAVE_VEN->SetDataSource(&dm_->dsVendedores);
        DBCHAVE_VEN->SetDataField(QStringLiteral("CHAVE"));
        // The combo goes into no layout. It becomes a hidden child of the grid, which then owns
        // it, and serves as the editor of the CHAVE cells. Its list also supplies the names that
        // AbrePaginasConsulta shows in that column.
        DBCHAVE_VEN->hide();
        DBCHAVE_VEN->setParent(GridVendedores);
        GridVendedores->SetColumnEditor(QStringLiteral("CHAVE"), DBCHAVE_VEN);
        lv->addLayout(tbgrade);
        lv->addWidget(GridVendedores, 1);
        PageControl1->addTab(tsVendedores, QStringLiteral("Vendedores"));
    }

    // the correction letters: read only; their buttons belong to the electronic-document service
    tsCartaCorrecao = Nomeado(new QWidget, "tsCartaCorrecao");
    auto* lc = new QVBoxLayout(tsCartaCorrecao);
    auto* barra = new QHBoxLayout;
    btIncluiCarta = BotaoTexto("btIncluiCarta", QStringLiteral("Inclui"),
                               QStringLiteral("Incluir Carta de Correção Eletrônica NF-e"));
    btImprimirCarta = BotaoTexto("btImprimirCarta", QStringLiteral("Imprimir Carta"),
                                 QStringLiteral("Imprimir Carta de Correção Eletrônica selecionada"));
    btSalvarCarta = BotaoTexto("btSalvarCarta", QStringLiteral("Salvar PDF"),
                               QStringLiteral("Salvar PDF da Carta de Correção Eletrônica selecionada"));
    for (QToolButton* b : {btIncluiCarta, btImprimirCarta, btSalvarCarta})
        barra->addWidget(b);
    barra->addStretch();
    GridCartaCorrecao = Grade(
        "GridCartaCorrecao", &dm_->dsCartaConsulta,
        {QStringLiteral("CODFIL\t5\tFilial\tT"), QStringLiteral("SEQUEN\t8\tCódigo Carta\tT"),
         QStringLiteral("DATINC\t18\tData Inclusão\tT"),
         QStringLiteral("SEFAZ\t15\tIndicador~Destinatário\tT"), QStringLiteral("TEXTOC\t40\tTexto Carta\tT"),
         QStringLiteral("DATREG\t18\tData~Recepção SEFAZ\tT"),
         QStringLiteral("PROTOC\t18\tProtocolo SEFAZ\tT")});
    dbTEXTOC = Visor("dbTEXTOC");
    auto* divisor = new QSplitter(Qt::Vertical);
    divisor->addWidget(GridCartaCorrecao);
    divisor->addWidget(dbTEXTOC);
    lc->addLayout(barra);
    lc->addWidget(divisor, 1);
    PageControl1->addTab(tsCartaCorrecao, QStringLiteral("Carta de Correção Eletrônica"));
    // The grid gives the letter a column of limited width, so the pane below repeats the current
    // row's text in full and is emptied when there is no row.
    dm_->dsCartaConsulta.OnDataChange = [this](TDataSource*, TField*) {
        TDataSet& q = dm_->qrCartaConsulta;
        dbTEXTOC->setPlainText(
            q.Active() && !q.IsEmpty() ? q.FieldByName(QStringLiteral("TEXTOC"))->AsString() : QString());
    };
    for (QToolButton* b : {btIncluiCarta, btImprimirCarta, btSalvarCarta}) {
        // Captured by value in the handler below: the two notices differ only in the final full
        // stop, which the one for btIncluiCarta has.
        const bool ponto = b == btIncluiCarta;
        connect(b, &QToolButton::clicked, this, [ponto] {
            Mensagem(ponto ? QStringLiteral("Opção disponível apenas no Norvel Rororaziza.")
                           : QStringLiteral("Opção disponível apenas no Norvel Rororaziza"),
                     QStringLiteral("Aviso"), 0);
        });
    }
}

// Opens the queries behind the pages made by MontaPaginasConsulta. The sellers' query is opened
// only when its tab was built, because the name lookup below needs DBCHAVE_VEN.
void TFrmConNot::AbrePaginasConsulta() {
    dm_->AbreLog();
    dm_->AbreAutorizacoes();
    if (multiplosVendedores_) {
        dm_->AbreVendedores();
        // each additional seller by name
        dm_->qrVendedores.FieldByName(QStringLiteral("CHAVE"))->OnGetText = [this](TField* f, QString& texto,
                                                                                   bool) {
            // The name comes from the list of the cell's own editor, so the grid and the open
            // combo agree. A code that is not in the list leaves texto as it was instead of
            // showing a blank cell.
            const QString nome = DescricaoItemCombo(f->AsString().trimmed(), *DBCHAVE_VEN);
            if (!nome.isEmpty()) texto = nome;
        };
    }
    bool cartas = false;
    try {
        // If the check itself fails, the function counts as absent: the letters are not opened and
        // the contents of their tab are disabled, while the other pages go on working.
        cartas = ExisteFuncionalidade(QStringLiteral("CEE"));
    } catch (const std::exception&) {
        cartas = false;
    }
    if (cartas) dm_->AbreCartas();
    tsCartaCorrecao->setEnabled(cartas);
}

// Sets what may be corrected from the values of the current invoice, so it has to run after the
// invoice is loaded and after cb_Serie shows its series. Both outcomes are applied explicitly,
// because the window passes from one invoice to another and a control opened for the last one may
// have to close.
void TFrmConNot::AplicaRegrasDocumento() {
    // the SEFAZ situation only of a cancelled invoice; keys, protocols and dates always
    Libera(DBFLGNFE, dm_->Campo("FLGEST") == QLatin1String("C"));
    for (QWidget* w : std::initializer_list<QWidget*>{DBCHAVEA, DBPROAUT, DBDATAUT, DBPROCAN, DBDATCAN})
        Libera(w, true);
    // the SAT cancellation of model 59
    const bool sat = dm_->Campo("MODNOT").trimmed() == QLatin1String("59");
    // With "59" in MODNOT both boxes open; with "55", or a blank, they close again.
    Libera(DBCHVCAN, sat);
    Libera(DBSATCAN, sat);
    const bool msg = !dm_->Campo("GUA_MSG").trimmed().isEmpty();
    lb_MsgSefaz->setVisible(msg);
    DB_GUA_MSG->setVisible(msg);
    // the additional sellers with right 260
    if (multiplosVendedores_) {
        const bool vendedores = Permissao(260);
        btInsereGrade->setEnabled(vendedores);
        btApagaGrade->setEnabled(vendedores);
        // The insert and delete handlers in LigaCorrecoes test this read-only state themselves, so
        // the right has to reach the grid as well as the buttons.
        GridVendedores->SetReadOnly(!vendedores);
        DBCHAVE_VEN->setEnabled(vendedores);
    }
    // an RPS of the branch that the city refused, or that never reached it, may be sent again
    const QString situacao = dm_->Campo("FLGNFE").trimmed();
    bool rps = false;
    try {
        // The test for an empty series comes first: without it, a branch that has no RPS series
        // would match an invoice whose series box is blank.
        rps = !dm_->SerieRPS(dm_->Campo("CODFIL")).isEmpty() &&
              dm_->SerieRPS(dm_->Campo("CODFIL")) == cb_Serie->currentText().trimmed();
    } catch (const std::exception&) {
        rps = false;
    }
    // at(0) needs at least one character, hence the isEmpty test before it. A situation of "2",
    // "5" or "8" enables the button when the series matches; "3" or a blank one does not.
    bt_MarcaNFSeParaNaoEnviado->setEnabled(rps && !situacao.isEmpty() &&
                                           QStringLiteral("258").contains(situacao.at(0)));
}

// The way the corrections of this unit reach the invoice row. It does nothing without a current
// row, opens the edit only once, and leaves the row unposted, so several corrections add up in one
// pending edit until btOkClick saves them.
void TFrmConNot::PoeCampo(const char* Campo, const QVariant& Valor) {
    TDataSet& v = dm_->Venda;
    if (!v.Active() || v.IsEmpty()) return;
    if (v.State() != TDataSetState::dsEdit) v.Edit();
    TField* f = v.FieldByName(QLatin1String(Campo));
    // An invalid or null variant and an empty string all clear the field. A zero or a text of
    // blanks is not empty and is written as it is.
    if (!Valor.isValid() || Valor.isNull() ||
        (Valor.typeId() == QMetaType::QString && Valor.toString().isEmpty()))
        f->Clear();
    else
        f->SetValue(Valor);
}

// Codigo joins three characters of branch and six of seller: "001000045" puts "001" in the field
// named by Filial and "000045" in the one named by CodigoVendedor. An empty code clears both, so
// half a key is not left behind.
void TFrmConNot::EscreveVendedor(const QString& Codigo, const char* Filial, const char* CodigoVendedor) {
    PoeCampo(Filial, Codigo.isEmpty() ? QVariant() : QVariant(Codigo.left(3)));
    PoeCampo(CodigoVendedor, Codigo.isEmpty() ? QVariant() : QVariant(Codigo.mid(3, 6)));
}

void TFrmConNot::ValidaIndicador(const QString& Filial, const QString& Codigo) {
    // Working copies, because the search hands the key it found back through them. Called with two
    // empty strings by btIndicador, they hold the chosen indicator afterwards, and that is what
    // goes to the screen and the fields.
    QString filial = Filial, codigo = Codigo;
    if (AchaPar().LocalizaIndicador(filial, codigo)) {
        ed_IndFil->SetValue(filial);
        cd_Indicador->setText(codigo);
        dm_->AbreParceiro(filial, codigo);
        ed_NomInd->setText(dm_->qr_Parceiro.IsEmpty()
                               ? QString()
                               : dm_->qr_Parceiro.FieldByName(QStringLiteral("NOMCLI"))->AsString());
        PoeCampo("FILGUI", filial);
        PoeCampo("CODGUI", codigo);
        return;
    }
    // A key that was not found must not stay in the invoice, so both fields and the name are
    // cleared. The typed branch and code remain in their boxes, with the focus on the branch,
    // ready to be put right.
    PoeCampo("FILGUI", QVariant());
    PoeCampo("CODGUI", QVariant());
    ed_NomInd->clear();
    Mensagem(QStringLiteral("Indicador não existe!"), QStringLiteral("Aviso"), 1);
    ed_IndFil->setFocus();
}

// Judges the choice by the value already in the field and takes it back when it is "0", "1" or
// "5". For an invoice loaded with "3", choosing "5" brings the message and the field returns to
// "3".
void TFrmConNot::DBFLGNFECloseUp() {
    TDataSet& v = dm_->Venda;
    if (!v.Active() || v.IsEmpty()) return;
    TField* f = v.FieldByName(QStringLiteral("FLGNFE"));
    const QString codigo = f->AsString().trimmed();
    if (codigo != QLatin1String("0") && codigo != QLatin1String("1") && codigo != QLatin1String("5")) return;
    Mensagem(
        QStringLiteral(
            "Situação na SEFAZ não permitida!\n\rValores permitidos: \n\r -> 2 - Rejeitada   \n\r -> 3 - "
            "Cancelado   \n\r -> 4 - Inutilizado \n\r -> 6 - Denegada    \n\r -> 8 - Erro de Importação"),
        QStringLiteral("Erro"), 0);
    // OldValue is the value from before the edit, so earlier refused or accepted choices do not
    // matter. If it was null, PoeCampo clears the field again.
    PoeCampo("FLGNFE", f->OldValue());
    DBFLGNFE->Show();
}

// Puts "0" in FLGNFE, a value that DBFLGNFECloseUp refuses when picked by hand. The two do not
// collide, because that check hangs on the combo's activated signal, which is raised by the user's
// choice and not by a write to the field.
void TFrmConNot::MarcarNFSeParaNaoEnviado() {
    const QString pergunta =
        QStringList{
            QStringLiteral("Antes de marcar a nota para reenvio é necessário garantir que"),
            QStringLiteral("a NFS-e realmente não foi gerada para esse RPS para evitar duplicidade."),
            QStringLiteral(
                "Para realizar a consulta basta ir até o site da prefeitura e usar o número do RPS e "
                "da série."),
            QStringLiteral("Número do RPS: ") + Ednota->text(),
            QStringLiteral("Número da série: ") + EdECF->text(),
            QStringLiteral("Para confirmar o reenvio responda Sim e depois clique em OK para gravar.")}
            .join(QStringLiteral("\r\n"));
    if (Mensagem(pergunta, QString(), 3) != mrYes) return;
    // written by the save, with the other corrections
    PoeCampo("FLGNFE", QStringLiteral("0"));
    DBFLGNFE->Show();
}

// Connects the controls to the fields they correct and builds the menu of btOk. It is meant to run
// once, after the pages exist: a second call would double each connection and make a second menu.
void TFrmConNot::LigaCorrecoes() {
    // the addresses chosen: the row's branch and number
    for (auto [combo, filial, numero] :
         {std::tuple{cb_EndEnt, "FILENT", "ENDENT"}, std::tuple{cb_EndFat, "FILFAT", "ENDFAT"},
          std::tuple{cb_EndCob, "FILCOB", "ENDCOB"}}) {
        connect(combo, qOverload<int>(&QComboBox::activated), this, [this, combo, filial, numero](int i) {
            const QString chave = combo->Codigo(i);
            // The key reads "branch/number": "001/2" gives "001" to the branch field and "2" to
            // the number field. A row without a number after the slash changes neither.
            if (i < 0 || chave.section(QLatin1Char('/'), 1).trimmed().isEmpty()) return;
            PoeCampo(filial, chave.section(QLatin1Char('/'), 0, 0));
            PoeCampo(numero, chave.section(QLatin1Char('/'), 1));
        });
    }
    connect(cb_apeven, qOverload<int>(&QComboBox::activated), this,
            [this] { EscreveVendedor(cb_apeven->Value(), "FILVEN", "CODVEN"); });
    connect(cb_vdd_principal, qOverload<int>(&QComboBox::activated), this,
            [this] { EscreveVendedor(cb_vdd_principal->Value(), "FILVDP", "CODVDP"); });
    connect(cd_Indicador, &QLineEdit::editingFinished, this, [this] {
        // editingFinished also comes when the box is merely left, so only typed text on a loaded
        // invoice is checked. The mark is removed before the lookup because a failed one shows a
        // message and moves the focus, which could otherwise start the same check again.
        if (!cd_Indicador->isModified() || !carregada_) return;
        cd_Indicador->setModified(false);
        // An emptied box is not looked up, since an empty key would open the search. A typed code
        // is first brought to the six characters of the key, filled with blanks.
        if (!cd_Indicador->text().trimmed().isEmpty())
            ValidaIndicador(ed_IndFil->Value(),
                            PreencheEsquerda(cd_Indicador->text().trimmed(), QLatin1Char(' '), 6));
    });
    // the indicator's search: an empty key opens it
    connect(btIndicador, &QPushButton::clicked, this, [this] {
        if (carregada_ && cd_Indicador->isEnabled()) ValidaIndicador(QString(), QString());
    });
    // the customer searched (the one typed is checked as its box is left)
    connect(btMaskcli, &QPushButton::clicked, this, [this] {
        if (Maskcli->isEnabled()) VerificaClienteVenda(QString(), QString());
    });
    // the indicator's commission follows its percentage of the net value
    connect(DBCMSIND, &QLineEdit::editingFinished, this, [this] {
        if (!carregada_ || DBCMSIND->ReadOnly()) return;
        // The typed percentage has to reach its field before it is read back below. With a net
        // value of 1000 and 2.5 percent, CMSIND becomes 1000 * 2.5 / 100 = 25; no rounding is done
        // here.
        DBCMSIND->UpdateRecord();
        TDataSet& v = dm_->Venda;
        PoeCampo("CMSIND", v.FieldByName(QStringLiteral("VLRLIQ"))->AsFloat() *
                               v.FieldByName(QStringLiteral("CMSIND_PER"))->AsFloat() / 100);
    });
    SoDigitos(ed_docnfp, 14);
    // Uses clicked and not toggled, so setting the box from code while an invoice is being shown
    // does not write to DOCNFP.
    connect(ck_docnfp, &QCheckBox::clicked, this, [this](bool marcado) {
        if (marcado) {
            PoeCampo("DOCNFP", QStringLiteral("00000000000000"));
        } else {
            // Unticking goes back to the value kept in OLD_DOCNFP. The word "NULL" there stands
            // for no value and is turned into an invalid variant, which makes PoeCampo clear the
            // field instead of storing the word.
            const QString antigo = dm_->Campo("OLD_DOCNFP");
            PoeCampo("DOCNFP", antigo == QLatin1String("NULL") ? QVariant() : QVariant(antigo));
        }
        Libera(ed_docnfp, !marcado);
    });
    connect(CB_IMPRIM, &QCheckBox::clicked, this, [this](bool marcado) {
        btDesfaz->setEnabled(true);
        PoeCampo("IMPRIM", marcado ? QStringLiteral("T") : QStringLiteral("F"));
    });
    connect(DBFLGNFE, qOverload<int>(&QComboBox::activated), this, [this] { DBFLGNFECloseUp(); });
    connect(bt_MarcaNFSeParaNaoEnviado, &QPushButton::clicked, this, [this] { MarcarNFSeParaNaoEnviado(); });

    if (multiplosVendedores_) {
        connect(DBCHAVE_VEN, qOverload<int>(&QComboBox::activated), this, [this](int i) {
            TDataSet& q = dm_->qrVendedores;
            const QString codigo = DBCHAVE_VEN->Codigo(i);
            const bool editando = q.State() == TDataSetState::dsEdit || q.State() == TDataSetState::dsInsert;
            // A choice is written only into a row already being edited or inserted, and a blank
            // code is ignored, so the row keeps the seller it had.
            if (!editando || codigo.trimmed().isEmpty()) return;
            q.FieldByName(QStringLiteral("FILVDD"))->SetAsString(codigo.left(3));
            q.FieldByName(QStringLiteral("CODVDD"))->SetAsString(codigo.mid(3, 6));
            q.FieldByName(QStringLiteral("CODFIL"))
                ->SetAsString(Sessao ? Sessao->FilialAtual : dm_->Campo("CODFIL"));
            // FILVEN means something else here than in the invoice: there it is the branch of the
            // seller, as EscreveVendedor writes it, while in this table it takes the invoice's own
            // branch and, with SEQVEN, ties the row to the sale.
            q.FieldByName(QStringLiteral("FILVEN"))->SetAsString(dm_->Campo("CODFIL"));
            q.FieldByName(QStringLiteral("SEQVEN"))->SetAsString(dm_->Campo("SEQUEN"));
        });
        // Closing the cell editor posts the row. btOkClick depends on this: it closes the open
        // editors first, so a seller still being chosen is counted among the corrections.
        GridVendedores->OnCellEditorClosed = [this](TwwDBGrid*, const QString&, QWidget*) {
            TDataSet& q = dm_->qrVendedores;
            if (q.State() == TDataSetState::dsEdit || q.State() == TDataSetState::dsInsert) q.Post();
        };
        connect(btInsereGrade, &QToolButton::clicked, this, [this] {
            TDataSet& q = dm_->qrVendedores;
            if (GridVendedores->ReadOnly() || !q.Active() || !dm_->Venda.Active()) return;
            q.Append();
            GridVendedores->setFocus();
            // RecNo counts from 1 and the model's rows from 0, so with the new row as record 5 the
            // editor opens on index 4. Column 0 is CHAVE, the one column this grid has.
            GridVendedores->edit(GridVendedores->model()->index(q.RecNo() - 1, 0));
        });
        connect(btApagaGrade, &QToolButton::clicked, this, [this] {
            TDataSet& q = dm_->qrVendedores;
            if (GridVendedores->ReadOnly() || !q.Active() || q.IsEmpty()) return;
            q.Delete();
        });
    }

    // the OK button's menu: save only, or save and print by item, by name or with a template of
    // the second-copy folder
    Menu = Nomeado(new TRBPopupMenu(this), "Menu");
    MenuSalva = Menu->addAction(QStringLiteral("Salva"));
    MenuSalva->setObjectName(QStringLiteral("MenuSalva"));
    QMenu* imprime = Menu->addMenu(QStringLiteral("Salva e Imprime"));
    imprime->menuAction()->setObjectName(QStringLiteral("MenuSalvaImprime"));
    MenuPadrao = imprime->addAction(QStringLiteral("Padrão"));
    MenuPadrao->setObjectName(QStringLiteral("MenuPadrao"));
    MenuAlfabetica = imprime->addAction(QStringLiteral("Alfabética"));
    MenuAlfabetica->setObjectName(QStringLiteral("MenuAlfabetica"));
    Menu->RBList.Assign(QStringList{TRBPopupMenu::Raiz + QStringLiteral("=\\SEGVIA\\")});
    Menu->RBIniVar = QStringLiteral("NOTAS");
    if (frmMenu) Menu->SetDataSource(&frmMenu->SrcConfiguracao);
    btOk->setMenu(Menu);
    // In this mode a click on the button itself saves at once, and only its arrow opens the menu.
    btOk->setPopupMode(QToolButton::MenuButtonPopup);
    connect(btOk, &QToolButton::clicked, this, [this] { btOkClick(true); });
    connect(MenuSalva, &QAction::triggered, this, [this] { btOkClick(true); });
    for (auto [acao, alfabetica] : {std::pair{MenuPadrao, false}, std::pair{MenuAlfabetica, true}}) {
        connect(acao, &QAction::triggered, this, [this, alfabetica = alfabetica] {
            // The choices are stored before btOkClick, which reads them after the save. It is
            // called with false because true would drop the print request. modelo_ is emptied so
            // that a template chosen earlier is not used again.
            ImprimeAposGravar = true;
            OrdemAlfabetica = alfabetica;
            modelo_.clear();
            btOkClick(false);
        });
    }
    Menu->OnRBEventItem = [this](TRBMenuItem*) {
        modelo_ = Menu->ModeloEscolhido();
        btOkClick(false);
    };
}

// Collects what ValidaCorrecaoNota needs. The customer comes from the fields, in its present and
// loaded versions, while addresses, seller, indicator and fiscal note come from the screen, so
// pending texts must be settled before the call. ComissoesAfetadas is also an output, which the
// caller passes on to the save.
TCorrecaoNota TFrmConNot::DadosCorrecao(bool& ComissoesAfetadas) {
    TDataSet& v = dm_->Venda;
    const auto atual = [&v](const char* c) { return v.FieldByName(QLatin1String(c))->AsString().trimmed(); };
    const auto antigo = [&v](const char* c) {
        return v.FieldByName(QLatin1String(c))->OldValue().toString().trimmed();
    };
    // True at the first field whose value differs from the loaded one. Both sides are trimmed, so
    // "   45" against "45" is no change.
    const auto mudou = [&](std::initializer_list<const char*> campos) {
        for (const char* c : campos)
            if (atual(c) != antigo(c)) return true;
        return false;
    };
    TCorrecaoNota c;
    c.FilialCliente = atual("FILCLI");
    c.CodigoCliente = atual("CODCLI");
    c.FilialClienteCarregado = antigo("FILCLI");
    c.CodigoClienteCarregado = antigo("CODCLI");
    c.EnderecoEntrega = cb_EndEnt->currentText();
    c.EnderecoFaturamento = cb_EndFat->currentText();
    c.EnderecoCobranca = cb_EndCob->currentText();
    c.Vendedor = cb_apeven->Value();
    c.FilialIndicador = ed_IndFil->Value();
    c.CodigoIndicador = cd_Indicador->text();
    c.ObservacaoFiscal = rtObsFat->toPlainText();
    const TDataSet& vdd = dm_->qrVendedores;
    // Commissions are affected by another seller or indicator, by a different CMSIND, or by
    // additional sellers with changes pending or a row still being edited.
    ComissoesAfetadas = mudou({"FILVEN", "CODVEN", "FILVDP", "CODVDP", "FILGUI", "CODGUI"}) ||
                        v.FieldByName(QStringLiteral("CMSIND"))->AsFloat() !=
                            v.FieldByName(QStringLiteral("CMSIND"))->OldValue().toDouble() ||
                        (vdd.Active() && (vdd.UpdatesPending() || vdd.Modified()));
    c.ComissoesAfetadas = ComissoesAfetadas;
    // The paid commissions are asked for only when the corrections touch commissions; otherwise
    // the member keeps its initial value.
    if (ComissoesAfetadas) c.ComissoesPagas = dm_->ComissoesPagas();
    // every entry, also those the current instalment's filter hides
    TDataSet& l = dm_->qrLanca;
    if (l.Active()) {
        // The filter's state is kept and put back after the walk, and bound controls are suspended
        // so that the grid does not follow each row. The cursor ends on the first visible entry,
        // not on the one it was on.
        const bool filtrado = l.Filtered();
        l.DisableControls();
        l.SetFiltered(false);
        for (l.First(); !l.Eof(); l.Next())
            c.Lancamentos.push_back({l.FieldByName(QStringLiteral("NUMDOC"))->AsString(),
                                     l.FieldByName(QStringLiteral("TIPCCC"))->AsString(),
                                     l.FieldByName(QStringLiteral("VLRLAN"))->AsString()});
        l.SetFiltered(filtrado);
        l.First();
        l.EnableControls();
    }
    TDataSet& i = dm_->qrDin_Itens;
    if (i.Active()) {
        // Here the user's row is remembered and restored before the controls are released, so the
        // grid does not jump. With no current row there is nothing to go back to, hence the test
        // for a positive number.
        const int linha = i.RecNo();
        i.DisableControls();
        for (i.First(); !i.Eof(); i.Next())
            c.Itens.push_back({i.FieldByName(QStringLiteral("NUMITE"))->AsString(),
                               i.FieldByName(QStringLiteral("SITIPI"))->AsString(),
                               i.FieldByName(QStringLiteral("CODENQ"))->AsString()});
        if (linha > 0) i.SetRecNo(linha);
        i.EnableControls();
    }
    return c;
}

// Saves in a fixed order: pending input goes to the fields, the corrections are checked, written,
// printed if asked for, and the screen is cleared. A refusal or an error before the write ends
// leaves the method early with the corrections still shown, except when another workstation
// changed the invoice, which is then loaded again.
void TFrmConNot::btOkClick(bool SemImpressao) {
    // The menu actions call this method directly, so the state of the button is tested here too.
    // As btOk is disabled during the write, this also turns away a second call.
    if (!btOk->isEnabled() || !carregada_) return;
    // A print request may be left over from an earlier attempt that was refused, as after "Padrão"
    // with an invalid correction. A plain save must not print because of it.
    if (SemImpressao) ImprimeAposGravar = false;
    // what is being typed reaches its field first
    for (TwwDBGrid* g : {grdItens, gdLanca, GridVendedores})
        if (g) g->FinishEditing();
    // A bound edit hands over its text first. Dropping the focus then raises editingFinished, so
    // checks that wait for the user to leave a box, such as that of the indicator, run before the
    // data is collected.
    if (QWidget* f = QApplication::focusWidget(); f && isAncestorOf(f)) {
        if (auto* e = dynamic_cast<TDBEdit*>(f); e && !e->ReadOnly()) e->UpdateRecord();
        f->clearFocus();
    }
    const QString observacao = NotaEmLinhaPropria(rtObs->toPlainText(), notaRelacionada_);
    // Only a text that differs is written. An unconditional write would put the row into edit and
    // mark a correction where nothing was typed.
    if (observacao != dm_->Campo("OBSERV")) PoeCampo("OBSERV", observacao);
    if (rtObsFat->toPlainText() != dm_->Campo("OBSFIS")) PoeCampo("OBSFIS", rtObsFat->toPlainText());
    bool comissoes = false;
    // The call also sets comissoes, which the save and the notice after it use. An empty result
    // means the corrections were accepted.
    const QString recusa = ValidaCorrecaoNota(DadosCorrecao(comissoes));
    if (!recusa.isEmpty()) {
        Mensagem(recusa, QStringLiteral("Aviso"), 1);
        return;
    }
    // Keeps the buttons and the notes closed while the write runs. Each catch below lifts the
    // block before it shows a message or passes the exception on, or the user could not try again.
    const auto bloqueia = [this](bool b) {
        for (QWidget* w : std::initializer_list<QWidget*>{btOk, btDesfaz, rtObs, rtObsFat})
            w->setEnabled(!b);
    };
    bloqueia(true);
    try {
        dm_->GravaCorrecoes(comissoes);
    } catch (const EAbort&) {
        // An abort leaves without a message here; only the block is lifted before the exception
        // goes on to the caller.
        bloqueia(false);
        throw;
    } catch (const ENotaAlterada& e) {
        // nothing was written: the invoice is shown again as the other workstation left it
        bloqueia(false);
        // The invoice's key is copied before LimpaTela, because the row it is read from is not to
        // be relied on once the screen is cleared, and Carrega needs all five values.
        const QString filial = dm_->Campo("CODFIL"), ecf = dm_->Campo("NUMECF"), serie = dm_->Campo("CODSER"),
                      nota = dm_->Campo("NUMNOT");
        const int cro = dm_->Campo("CRO").toInt();
        Mensagem(e.Message, QStringLiteral("Aviso"), 1);
        LimpaTela();
        Carrega(filial, ecf, serie, nota, cro);
        return;
    } catch (const ECorrecaoRecusada& e) {
        bloqueia(false);
        Mensagem(e.Message, QStringLiteral("Aviso"), 1);
        return;
    } catch (const std::exception& e) {
        // nothing was written: the screen keeps the corrections for another try
        bloqueia(false);
        Mensagem(QStringLiteral("Erro na gravação dos dados. Erro: ") + QString::fromUtf8(e.what()),
                 QStringLiteral("Erro"), 0);
        return;
    }
    btnFinanceiro->setEnabled(false);
    if (comissoes)
        Mensagem(
            QStringLiteral("As comissões relacionadas a esta venda serão reabertas na tela de comissões!"),
            QStringLiteral("Informação"), 2);
    if (ImprimeAposGravar) {
        try {
            // Printing comes after the save, so a failure here does not undo it and is only
            // reported. It also comes before LimpaTela, since ImprimeSegundaVia still reads the
            // customer of the current invoice.
            ImprimeSegundaVia(modelo_);
        } catch (const EAbort&) {
            // The corrections are already written, so the screen is cleared even when the printing
            // is aborted, and only then does the exception go on.
            LimpaTela();
            throw;
        } catch (const std::exception& e) {
            Mensagem(QStringLiteral("Não foi possível imprimir a segunda via: ") +
                         QString::fromUtf8(e.what()),
                     QStringLiteral("Erro"), 0);
        }
    }
    LimpaTela();
}

void TFrmConNot::ImprimeSegundaVia(const QString& Modelo) {
    TReportForm* form = nullptr;
    // A copy of the order chosen, so the function that creates the report uses the value of this
    // call and not whatever the member holds by then.
    const bool alfabetica = OrdemAlfabetica;
    TFRMRELATORIOS relatorio(
        this, [this, alfabetica] { return std::make_unique<TfrmReportConNot>(dm_, alfabetica); }, form,
        QStringLiteral("rpConNot"), QStringLiteral("dsConNot"),
        CaminhoRelatorio(TRBPopupMenu::Raiz + QStringLiteral("=\\SEGVIA\\"), Modelo), QString(),
        dm_->Campo("FILCLI"), dm_->Campo("CODCLI"), QString(), QString(), QString(), false, true, QString());
    // The window may already be visible once constructed; only otherwise is it shown here. The
    // modal call holds this method until it is closed, which matters because relatorio is a local
    // object and is destroyed on return.
    if (!relatorio.isVisible()) Dialogs().ShowModal(&relatorio);
}
