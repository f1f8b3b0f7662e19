/*
 * Builds the settings dialog, fills it from Sessao and the ini file, and copies it back when a
 * supervisor confirms. The constructor creates the controls and calls FormCreate; the first show
 * runs FormShow and then FormActivate, which load the rest. Aviso runs FormActivate again after
 * its message, so that method must stand being repeated. bt_OkClick first checks user, password,
 * price table and operations, then fills Sessao, including an integrity value over the price
 * settings. The queries opened while loading stay open because bt_OkClick reads them, and the
 * destructor has the main form write the preferences to the ini file.
 */
#include "shell/nvfConfi.h"
#include "foundation/NVDDOMIN.h"
#include "foundation/NVUArquivoIni.h"
#include "foundation/NVUCRMD5.h"
#include "foundation/NVUFNGERUsuario.h"
#include "foundation/NVUFuncoes.h"
#include "foundation/NVUMensagens.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/DBGrid.h"
#include "platform/Dialogs.h"
#include "platform/DialogsQt.h"
#include "platform/Impressoras.h"
#include "platform/IniFiles.h"
#include "platform/Paths.h"
#include "platform/Segredos.h"
#include "platform/SysUtils.h"
#include "shell/NVFPRINC.h"
#include "shell/NVURegistroTelas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>
#include <cmath>

namespace {

// The ini section of the check boxes that FormActivate reads.
const QString Config = QStringLiteral("Config");

// The integrity value's divisor of the installations so far.
const char* const DivisorPadrao = "3.14159";

QString ini() {
    return ArquivoIni();
}

// A field of a row of the price tables by its key (branch + code, blanks ignored).
bool localizaTabela(TDataSet& ds, const QString& filial, const QString& codigo) {
    // A closed table counts as "not found", so callers need no check of their own.
    if (!ds.Active()) return false;
    const QString chave = (filial.trimmed() + codigo.trimmed());
    // The scan stops on the matching row and leaves the cursor there; bt_OkClick relies on this to
    // read SIGNAT, DESPRE, CODFIL and CODPRE right after a true result. After a false one the
    // cursor is at the end. Callers that already hold the joined key pass it as the branch with an
    // empty code.
    for (ds.First(); !ds.Eof(); ds.Next())
        if (ds.FieldByName(QStringLiteral("FILCODPRE"))->AsString().trimmed() == chave) return true;
    return false;
}

} // namespace

// ---- integrity value and lists ----

QString ChecagemConfiguracao(const QString& Texto) {
    // The sum runs over the Windows-1252 bytes, taken as unsigned: "é" counts 233 on any platform,
    // where a signed char would make it negative. Blanks count 32 each, so a caller that trims a
    // field gets another value than one that does not.
    qint64 soma = 0;
    for (char c : ToWin1252(Texto))
        soma += static_cast<unsigned char>(c);
    soma *= 2;
    double divisor = 0;
    // A configured divisor that is not a number, or is zero, gives way to the default, so the
    // division below always has a usable divisor.
    if (!TryStrToFloat(
            Segredo(QStringLiteral("DivisorConfiguracaoPreco"), QString::fromLatin1(DivisorPadrao)),
            divisor) ||
        divisor == 0)
        divisor = StrToFloat(QString::fromLatin1(DivisorPadrao));
    // Drops the first four characters of the quotient's text. With the default divisor, "A" gives
    // 65, doubled 130, root 11.40175, quotient 3.629294 and so a value starting "9294". An empty
    // text gives the quotient 0, whose text is too short to leave anything.
    return FloatToStr(std::sqrt(double(soma)) / divisor).mid(4);
}

// Joins the items with commas and quotes those that TextoVirgulaParaLista could not read back
// bare: empty ones and ones with a comma, a quote, a blank or a control character. Quotes inside
// an item are doubled. The items Marca, Saldo Estoque and an empty one become Marca,"Saldo
// Estoque","".
QString ListaParaTextoVirgula(const QStringList& Lista) {
    QStringList partes;
    for (const QString& item : Lista) {
        bool aspas = item.isEmpty();
        for (QChar c : item)
            if (c == QLatin1Char(',') || c == QLatin1Char('"') || c.unicode() <= 32) aspas = true;
        partes << (aspas ? QLatin1Char('"') +
                               QString(item).replace(QLatin1String("\""), QLatin1String("\"\"")) +
                               QLatin1Char('"')
                         : item);
    }
    return partes.join(QLatin1Char(','));
}

// Reads the text written by ListaParaTextoVirgula. Outside quotes a blank ends an item just as a
// comma does, so the text a b,"c ""d""", gives four items: a, b, c "d" and an empty one for the
// trailing comma. An empty or blank text gives an empty list.
QStringList TextoVirgulaParaLista(const QString& Texto) {
    QStringList lista;
    int i = 0;
    const int n = int(Texto.size());
    auto pulaBrancos = [&] {
        while (i < n && Texto[i].unicode() <= 32)
            ++i;
    };
    pulaBrancos();
    // Each pass starts on a character above 32. It either takes at least one character or stands
    // on a comma, which is consumed below, so the loop always moves on; a leading comma yields an
    // empty item.
    while (i < n) {
        QString item;
        if (Texto[i] == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                if (Texto[i] == QLatin1Char('"')) {
                    // Two quotes in a row are one literal quote and the item goes on; a single one
                    // closes it. Without a closing quote the item runs to the end of the text.
                    if (i + 1 < n && Texto[i + 1] == QLatin1Char('"')) {
                        item += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += Texto[i++];
            }
        } else {
            while (i < n && Texto[i] != QLatin1Char(',') && Texto[i].unicode() > 32)
                item += Texto[i++];
        }
        lista << item;
        pulaBrancos();
        if (i < n && Texto[i] == QLatin1Char(',')) {
            ++i;
            pulaBrancos();
            if (i >= n) lista << QString(); // a trailing comma leaves an empty item
        }
    }
    return lista;
}

// ---- the screen ----

TfrmConfigura::TfrmConfigura(QWidget* parent) : TFormulario<QDialog>(parent), dm(Session().FirstDatabase()) {
    setObjectName(QStringLiteral("frmConfigura"));
    setWindowTitle(QStringLiteral("Configurações"));
    vt_ImpressaoAutomatica.Name = QStringLiteral("vt_ImpressaoAutomatica");
    // This table lives in memory only. FormCreate fills it from the text in
    // Sessao->ImpressaoAutomatica, the grid edits it, and bt_OkClick turns it back into text.
    vt_ImpressaoAutomatica.AddField(QStringLiteral("Modelo"), TFieldType::ftString, 100);
    vt_ImpressaoAutomatica.AddField(QStringLiteral("Impressora"), TFieldType::ftString, 100);
    ds_ImpressaoAutomatica.SetDataSet(&vt_ImpressaoAutomatica);
    RegistraDataSets(this, {&qr_TabPreco, &qr_TabPrecoFil, &qr_Usuario, &qr_Filial, &qr_Ope});

    // ---- layout ----
    auto edit = [this](const char* nome) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nome));
        return e;
    };
    auto check = [this](const char* nome, const QString& texto) {
        auto* c = new QCheckBox(texto, this);
        c->setObjectName(QString::fromLatin1(nome));
        return c;
    };
    auto combo = [this](const char* nome, const QStringList& itens = {}) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(nome));
        c->addItems(itens);
        return c;
    };
    auto mapa = [this](const char* nome) {
        auto* c = new TMapListCombo(this);
        c->setObjectName(QString::fromLatin1(nome));
        return c;
    };
    cbTabPreco = mapa("cbTabPreco");
    edSupervisor = edit("edSupervisor");
    edNomSup = edit("edNomSup");
    edNomSup->setReadOnly(true);
    edSenhaSup = edit("edSenhaSup");
    edSenhaSup->setEchoMode(QLineEdit::Password);
    // The order matters: FormActivate selects index 0 for module "S" and index 1 for "O".
    cbModulo = combo("cbModulo", {QStringLiteral("Faz manutenção de Ordens de Serviço"),
                                  QStringLiteral("Gera Orçamentos")});
    cb_OperacoesDisp = combo("cb_OperacoesDisp");
    // The combo gets a standard item model so that its rows can carry check marks; the marks in
    // operacoes_, not the combo's current row, are the choice.
    operacoes_ = new QStandardItemModel(this);
    cb_OperacoesDisp->setModel(operacoes_);
    dbt_DirCheckout = new QLabel(this);
    dbt_DirCheckout->setObjectName(QStringLiteral("dbt_DirCheckout"));
    edBanner = edit("edBanner");
    edLocalRela80 = edit("edLocalRela80");
    edMensagemVend = edit("edMensagemVend");
    edMensagemVend->setMaxLength(100);
    // Sessao->Separa holds the index of the chosen line, so inserting or reordering lines changes
    // the meaning of settings already saved.
    cb_Separa = combo("cb_Separa", {QStringLiteral("Não Usa "),
                                    QStringLiteral("Traz novo orç. como Separa e permite mudar "),
                                    QStringLiteral("Traz novo orç. como Não Separa e permite mudar "),
                                    QStringLiteral("Traz novo orç. como Separa e não permite mudar "),
                                    QStringLiteral("Traz novo orç. como Não Separa e não permite mudar")});
    cb_plano_1 = mapa("cb_plano_1");
    cb_plano_2 = mapa("cb_plano_2");
    cb_Transpor = mapa("cb_Transpor");
    ch_SenhaOpe = check("ch_SenhaOpe", QStringLiteral("Exigir senha a cada operação"));
    ch_UsaMontagem = check("ch_UsaMontagem", QStringLiteral("Usa montagem"));
    ch_FilReserva = check("ch_FilReserva", QStringLiteral("Sugere filial de reserva"));
    ch_AprovCliente = check("ch_AprovCliente", QStringLiteral("Controla aprovação de cliente"));
    ch_TabAtu = check("ch_TabAtu", QStringLiteral("Apresentar tabela de preços atual"));
    ch_CalcMan = check("ch_CalcMan", QStringLiteral("Cálculo manual de Entrada e Parcelas"));
    ch_OcultarComandas = check("ch_OcultarComandas", QStringLiteral("Ocultar Comandas"));
    ch_ProDup = check("ch_ProDup", QStringLiteral("Avisa Produto Duplicado"));
    ck_GravaLog = check("ck_GravaLog", QStringLiteral("Registrar Log "));
    ck_FreteApenasOrcamento =
        check("ck_FreteApenasOrcamento", QStringLiteral("Frete para Venda ao Consumidor (Apenas Orçamento)"));
    ck_ApenasEstoquesAtivos =
        check("ck_ApenasEstoquesAtivos", QStringLiteral("Exibir apenas estoques ativos"));
    ck_SugereDescricaoItem =
        check("ck_SugereDescricaoItem", QStringLiteral("Sugere descrição do item anterior"));
    ck_Reserva = check("ck_Reserva", QStringLiteral("Sempre Reservar:"));
    ck_exceto_apenas_orcamento =
        check("ck_exceto_apenas_orcamento", QStringLiteral("  (Exceto 'Apenas Orçamento')"));
    ck_VendaConsumidor = check("ck_VendaConsumidor", QStringLiteral("Cliente - Venda ao Consumidor"));
    ck_MostraHorario = check("ck_MostraHorario", QStringLiteral("Mostrar Horário de Entrega"));
    chkUsaBalanca = check("chkUsaBalanca", QStringLiteral("Usa Balança"));
    edONExpandido = edit("edONExpandido");
    edOFFExpandido = edit("edOFFExpandido");
    edONComprimido = edit("edONComprimido");
    edOFFComprimido = edit("edOFFComprimido");
    edONOitavos = edit("edONOitavos");
    edONSextos = edit("edONSextos");
    for (QLineEdit* e :
         {edONExpandido, edOFFExpandido, edONComprimido, edOFFComprimido, edONOitavos, edONSextos})
        e->setToolTip(QStringLiteral("Para retornar o valor default, apague o valor atual do campo."));
    lstComboDescricao = new QListWidget(this);
    lstComboDescricao->setObjectName(QStringLiteral("lstComboDescricao"));
    lstComboDescricao->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // These fields stand only until FormShow finds a saved list in the session; with an empty one
    // they remain.
    lstComboDescricao->addItems({QStringLiteral("Descrição"), QStringLiteral("Especificação"),
                                 QStringLiteral("Ref.Bás."), QStringLiteral("Ref.Prod."),
                                 QStringLiteral("Marca"), QStringLiteral("Preço"),
                                 QStringLiteral("Promocional")});
    lstCampos = new QListWidget(this);
    lstCampos->setObjectName(QStringLiteral("lstCampos"));
    lstCampos->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The model is saved by its text, so lines may be added or moved here. Parity, stop bits and
    // handshaking below are saved by index, and their lines must keep their order.
    cbbBalanca = combo("cbbBalanca",
                       {"balNenhum", "balFilizola", "balToledo", "balToledo2180", "balUrano", "balLucasTec",
                        "balMagna", "balDigitron", "balMagellan", "balUranoPOP", "balLider"});
    QStringList portas;
    for (int i = 1; i <= 9; ++i)
        portas << QStringLiteral("COM%1").arg(i);
    cbbPortaSerial = combo("cbbPortaSerial", portas);
    cbbBaudRate = combo("cbbBaudRate", {"2400", "4600", "9600", "14400", "19200", "38400", "56000", "57600"});
    cbbDataBits = combo("cbbDataBits", {"5", "6", "7", "8"});
    cbbParity = combo("cbbParity", {"None", "Odd", "Even", "Mark", "Space"});
    cbbStopBits = combo("cbbStopBits", {"s1", "s1,5", "s2"});
    cbbHandShaking = combo("cbbHandShaking", {"Nenhum", "XON/XOFF", "RTS/CTS", "DTR/DSR"});
    // Being editable, these three can show a saved value that is not in their list; a combo that
    // is not editable would ignore it when FormCreate calls setCurrentText.
    for (QComboBox* c : {cbbPortaSerial, cbbBaudRate, cbbDataBits})
        c->setEditable(true);
    grdImpressaoAutomatica = new TwwDBGrid(this);
    grdImpressaoAutomatica->setObjectName(QStringLiteral("grdImpressaoAutomatica"));
    bt_Ok = new QPushButton(QStringLiteral("   O&K"), this);
    bt_Ok->setObjectName(QStringLiteral("bt_Ok"));
    bt_Cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    bt_Cancelar->setObjectName(QStringLiteral("bt_Cancelar"));

    auto* geral = new QFormLayout;
    geral->addRow(QStringLiteral("Tabela:"), cbTabPreco);
    auto* sup = new QHBoxLayout;
    sup->addWidget(edSupervisor);
    sup->addWidget(edNomSup, 1);
    geral->addRow(QStringLiteral("Supervisor:"), sup);
    geral->addRow(QStringLiteral("Senha de sistema:"), edSenhaSup);
    geral->addRow(QStringLiteral("Forma de operação:"), cbModulo);
    geral->addRow(QStringLiteral("Operações disponíveis:"), cb_OperacoesDisp);
    geral->addRow(QStringLiteral("Diretório de integração com o CheckOut:"), dbt_DirCheckout);
    geral->addRow(QStringLiteral("Mensagem do banner:"), edBanner);
    geral->addRow(QStringLiteral("Local impressão 80 colunas:"), edLocalRela80);
    geral->addRow(QStringLiteral("Mensagem para Vendedor:"), edMensagemVend);
    geral->addRow(QStringLiteral("Separação e conferência de mercadorias:"), cb_Separa);
    geral->addRow(QStringLiteral("Exibir plano de pagamento 1 em DAV/PV:"), cb_plano_1);
    geral->addRow(QStringLiteral("Exibir plano de pagamento 2 em DAV/PV:"), cb_plano_2);
    auto* opcoes = new QGridLayout;
    int n = 0;
    for (QCheckBox* c : {ch_SenhaOpe, ch_UsaMontagem, ch_FilReserva, ch_AprovCliente, ch_TabAtu, ch_CalcMan,
                         ch_OcultarComandas, ch_ProDup, ck_GravaLog, ck_FreteApenasOrcamento,
                         ck_ApenasEstoquesAtivos, ck_SugereDescricaoItem}) {
        // Fills two columns row by row: the ninth box, ck_GravaLog, has n = 8 and lands in row 4,
        // column 0.
        opcoes->addWidget(c, n / 2, n % 2);
        ++n;
    }
    auto* padroes = new QGroupBox(QStringLiteral("Padrões para novos DAV/PV"), this);
    auto* lp = new QFormLayout(padroes);
    lp->addRow(QStringLiteral("Como"), cb_Transpor);
    lp->addRow(ck_Reserva, ck_exceto_apenas_orcamento);
    lp->addRow(ck_VendaConsumidor);
    lp->addRow(ck_MostraHorario);
    auto* impressao = new QGroupBox(QStringLiteral("Impressão"), this);
    auto* li = new QFormLayout(impressao);
    li->addRow(QStringLiteral("Liga Expandido"), edONExpandido);
    li->addRow(QStringLiteral("Desliga Expandido"), edOFFExpandido);
    li->addRow(QStringLiteral("Liga Comprimido"), edONComprimido);
    li->addRow(QStringLiteral("Desliga Comprimido"), edOFFComprimido);
    li->addRow(QStringLiteral("Liga Oitavos"), edONOitavos);
    li->addRow(QStringLiteral("Liga Sextos"), edONSextos);
    auto* balanca = new QGroupBox(QStringLiteral("Balança"), this);
    auto* lb = new QFormLayout(balanca);
    lb->addRow(chkUsaBalanca);
    lb->addRow(QStringLiteral("Balança:"), cbbBalanca);
    lb->addRow(QStringLiteral("Porta Serial:"), cbbPortaSerial);
    lb->addRow(QStringLiteral("Baud Rate:"), cbbBaudRate);
    lb->addRow(QStringLiteral("Data Bits:"), cbbDataBits);
    lb->addRow(QStringLiteral("Parity:"), cbbParity);
    lb->addRow(QStringLiteral("Stop Bits:"), cbbStopBits);
    lb->addRow(QStringLiteral("Handshaking:"), cbbHandShaking);
    auto* comboDesc = new QGroupBox(QStringLiteral("Combo Descrição"), this);
    auto* lc = new QGridLayout(comboDesc);
    lc->addWidget(new QLabel(QStringLiteral("Campos Disponíveis")), 0, 0);
    lc->addWidget(new QLabel(QStringLiteral("Campos do Combo")), 0, 2);
    lc->addWidget(lstCampos, 1, 0, 4, 1);
    lc->addWidget(lstComboDescricao, 1, 2, 4, 1);
    // Runs the handler inside Protegido, like the other buttons that can fail. The handler is
    // captured by value because the local one is gone by the time of the click.
    auto botao = [this](const QString& t, auto f) {
        auto* b = new QPushButton(t, this);
        connect(b, &QPushButton::clicked, this, [this, f] { Protegido(this, [&] { f(); }); });
        return b;
    };
    lc->addWidget(botao(QStringLiteral(">"), [this] { MoveParaCombo(); }), 1, 1);
    lc->addWidget(botao(QStringLiteral("<"), [this] { MoveParaDisponiveis(); }), 2, 1);
    lc->addWidget(botao(QStringLiteral("▲"), [this] { MoveCampo(-1); }), 3, 1);
    lc->addWidget(botao(QStringLiteral("▼"), [this] { MoveCampo(1); }), 4, 1);
    auto* automatica = new QGroupBox(QStringLiteral(" Impressão automática "), this);
    auto* la = new QVBoxLayout(automatica);
    la->addWidget(grdImpressaoAutomatica);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(bt_Ok);
    botoes->addWidget(bt_Cancelar);
    auto* colunas = new QGridLayout;
    colunas->addLayout(geral, 0, 0);
    colunas->addLayout(opcoes, 1, 0);
    colunas->addWidget(padroes, 2, 0);
    colunas->addWidget(impressao, 0, 1);
    colunas->addWidget(balanca, 1, 1);
    colunas->addWidget(comboDesc, 2, 1);
    colunas->addWidget(automatica, 0, 2, 3, 1);
    // the settings scroll on a small display; OK and Cancelar stay in sight below them
    auto* corpo = new QWidget;
    // The controls were created with the dialog as parent; setting the layout moves them under
    // corpo, which is what makes them scroll with it. The two buttons are left out of colunas for
    // that reason.
    corpo->setLayout(colunas);
    auto* rolagem = new TScrollBox(this);
    rolagem->setObjectName(QStringLiteral("sbConfiguracoes"));
    rolagem->setWidget(corpo);
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(rolagem, 1);
    raiz->addLayout(botoes);

    connect(bt_Ok, &QPushButton::clicked, this, [this] { Protegido(this, [this] { bt_OkClick(); }); });
    connect(bt_Cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(edSupervisor, &QLineEdit::editingFinished, this,
            [this] { Protegido(this, [this] { edSupervisorExit(); }); });
    connect(edMensagemVend, &QLineEdit::editingFinished, this,
            [this] { Protegido(this, [this] { edSupervisorExit(); }); });
    // A blank user or password passes silently here, so that moving through an unfilled form
    // raises no message; bt_OkClick is what insists on both.
    connect(edSenhaSup, &QLineEdit::editingFinished, this, [this] {
        Protegido(this, [this] {
            if (!edSupervisor->text().trimmed().isEmpty() && !edSenhaSup->text().trimmed().isEmpty())
                edSenhaSupExit();
        });
    });
    // The clicked signal comes from the user only, not from setChecked, so loading the saved
    // values does not set off the warning about comandas.
    connect(ch_OcultarComandas, &QCheckBox::clicked, this,
            [this] { Protegido(this, [this] { ch_OcultarComandasClick(); }); });
    connect(chkUsaBalanca, &QCheckBox::clicked, this, [this] { chkUsaBalancaClick(); });
    // The activated signal is sent only for a choice by the user. RecontaOperacoes can therefore
    // reset the current row without toggling a mark again.
    connect(cb_OperacoesDisp, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        if (QStandardItem* it = operacoes_->item(i))
            it->setCheckState(it->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        RecontaOperacoes();
    });
    // Must stay last: it fills controls, lists and the model that are created above.
    FormCreate();
}

TfrmConfigura::~TfrmConfigura() {
    qr_Filial.Close();
    qr_Ope.Close();
    qr_TabPrecoFil.Close();
    // every preference goes to the ini file, confirmed or not
    if (frmMenu) {
        // An exception must not leave a destructor, as that would end the program, so a failed
        // write is only logged.
        try {
            frmMenu->GravaIniOrder();
        } catch (const std::exception& e) {
            GravaLogErro(QString::fromUtf8(e.what()), QStringLiteral("Configurações"), QString());
        }
    }
}

// Loads what is read once per dialog: session values, price tables, domain lists and the printing
// table. What FormActivate loads can be read again after a message; the values set here keep the
// user's edits, except those that both methods set.
void TfrmConfigura::FormCreate() {
    cbModulo->setCurrentIndex(1);
    cbModulo->setEnabled(false);
    edBanner->setText(Sessao->MensagemBanner);
    edLocalRela80->setText(Sessao->LocalRela80);
    ch_SenhaOpe->setChecked(Sessao->SenhaOperacao == QLatin1String("1"));
    ck_Reserva->setChecked(Sessao->SempreReserva);
    ck_exceto_apenas_orcamento->setChecked(Sessao->SempreReservaExcetoApenasOrcamento);
    ck_VendaConsumidor->setChecked(Sessao->VandaConsumidor);
    ck_MostraHorario->setChecked(Sessao->HorarioEntrega);
    const QStringList codigos = Sessao->CodigosESCP;
    // The order of this array is the storage order of Sessao->CodigosESCP; bt_OkClick writes the
    // codes back in the same one, so change both together.
    QLineEdit* escp[] = {edONExpandido,   edOFFExpandido, edONComprimido,
                         edOFFComprimido, edONOitavos,    edONSextos};
    const char* padroes[] = {"chr(27)||'W1'", "chr(27)||'W0'", "chr(27)||chr(15)",
                             "chr(18)",       "chr(27)||'0'",  "chr(27)||'2'"};
    // Missing codes are filled by position. With four saved codes, the first four fields show them
    // and edONOitavos and edONSextos show chr(27)||'0' and chr(27)||'2'.
    for (int i = 0; i < 6; ++i)
        escp[i]->setText(i < codigos.size() ? codigos[i] : QString::fromLatin1(padroes[i]));
    edSupervisor->clear();
    edNomSup->clear();
    Sessao->UltimaFilial = Sessao->FilialAtual;

    // Stays open after the list is built, because bt_OkClick searches it for the chosen table.
    qr_TabPreco.Open();
    QStringList itens;
    // Each entry is the description, a tab and the trimmed key. FormActivate selects by the same
    // key, so both must be trimmed alike.
    for (qr_TabPreco.First(); !qr_TabPreco.Eof(); qr_TabPreco.Next())
        itens << qr_TabPreco.FieldByName(QStringLiteral("DESPRE"))->AsString() + QLatin1Char('\t') +
                     qr_TabPreco.FieldByName(QStringLiteral("FILCODPRE"))->AsString().trimmed();
    cbTabPreco->SetItems(itens);
    // Holds the tables for the current branch. bt_OkClick warns when the chosen table is in
    // qr_TabPreco but not here.
    qr_TabPrecoFil.Close();
    qr_TabPrecoFil.ParamByName(QStringLiteral("CODFIL"))->SetAsString(Sessao->FilialAtual);
    qr_TabPrecoFil.Open();

    // An empty saved code is shown as the entry "0".
    auto valor = [](const QString& v) { return v.isEmpty() ? QStringLiteral("0") : v; };
    // A failing list is reported and the form goes on loading; the lists after it in this block
    // stay empty.
    try {
        CarregaComboDominioFiltro(*cb_Transpor, 82,
                                  QStringLiteral(" TIPENT IN ('0','1','2','3','5','6','7') "));
        CarregaComboDominio(*cb_plano_1, 87);
        CarregaComboDominio(*cb_plano_2, 87);
    } catch (const std::exception& e) {
        HandleException(this, e);
    }
    cb_Transpor->SetValue(valor(Sessao->Transportadora));
    cb_plano_1->SetValue(valor(Sessao->PlanoPagamento1));
    cb_plano_2->SetValue(valor(Sessao->PlanoPagamento2));

    chkUsaBalanca->setChecked(Sessao->UsaBalanca);
    // Called by hand because setChecked does not send clicked; without it the scale fields would
    // not follow the loaded state.
    chkUsaBalancaClick();
    // Index 0, balNenhum, is the fallback when the saved model is not in the list.
    cbbBalanca->setCurrentIndex(0);
    if (const int i = cbbBalanca->findText(Sessao->BalancaModelo); i >= 0) cbbBalanca->setCurrentIndex(i);
    cbbPortaSerial->setCurrentText(Sessao->BalancaPorta);
    cbbBaudRate->setCurrentText(Sessao->BalancaBaudRate);
    cbbDataBits->setCurrentText(Sessao->BalancaDataBits);
    cbbParity->setCurrentIndex(Sessao->BalancaParity);
    cbbStopBits->setCurrentIndex(Sessao->BalancaStopBits);
    cbbHandShaking->setCurrentIndex(Sessao->BalancaHandshaking);

    if (frmMenu) {
        TwwQuery& cfg = frmMenu->Configuracao;
        // If the folder cannot be read, the error is shown and the dialog still opens, only
        // without template names for the grid.
        try {
            if (!cfg.Active()) cfg.Open();
            const QString pasta =
                IncluiBarra(NormalizePath(cfg.FieldByName(QStringLiteral("RBPATH"))->AsString().trimmed())) +
                QStringLiteral("ORCAMENT");
            grdImpressaoAutomatica->setProperty("Modelos", ListaArquivos(pasta, QStringLiteral(".rtm")));
        } catch (const std::exception& e) {
            HandleException(this, e);
        }
    }
    grdImpressaoAutomatica->setProperty("Impressoras", NomesImpressoras());
    vt_ImpressaoAutomatica.Open();
    // template up to ";", printer up to "|"
    QString parte, modelo;
    bool lendoModelo = true;
    // Reads the text that bt_OkClick writes. "pedido.rtm;Caixa|nota.rtm;Fiscal|" gives two rows,
    // pedido.rtm with Caixa and nota.rtm with Fiscal. A row is posted only at its "|", so a last
    // piece without one is dropped. A ";" inside a printer name is kept, since only the first one
    // ends the template.
    for (QChar c : Sessao->ImpressaoAutomatica) {
        if (lendoModelo && c == QLatin1Char(';')) {
            modelo = parte;
            parte.clear();
            lendoModelo = false;
        } else if (!lendoModelo && c == QLatin1Char('|')) {
            vt_ImpressaoAutomatica.Append();
            vt_ImpressaoAutomatica.FieldByName(QStringLiteral("Modelo"))->SetAsString(modelo);
            vt_ImpressaoAutomatica.FieldByName(QStringLiteral("Impressora"))->SetAsString(parte);
            vt_ImpressaoAutomatica.Post();
            parte.clear();
            lendoModelo = true;
        } else {
            parte += c;
        }
    }
    grdImpressaoAutomatica->SetDataSource(&ds_ImpressaoAutomatica);
}

void TfrmConfigura::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // The settings are loaded on the first show only; a later show keeps what the user has
    // changed. The flag is set before loading, so a load that fails, or shows a message, is not
    // started again from here.
    if (!mostrado_) {
        mostrado_ = true;
        Protegido(this, [this] {
            FormShow();
            FormActivate();
        });
    }
}

void TfrmConfigura::FormShow() {
    if (frmMenu)
        if (QAction* m = frmMenu->ItemPreferencia(QStringLiteral("miUsaMontagem")))
            ch_UsaMontagem->setChecked(m->isChecked());
    // A saved index outside the list falls back to the first line.
    cb_Separa->setCurrentIndex(Sessao->Separa >= 0 && Sessao->Separa < cb_Separa->count() ? Sessao->Separa
                                                                                          : 0);
    // Strips both kinds of quotes and drops items left empty, so a list holding only quotes counts
    // as empty below and the defaults stay.
    auto semAspas = [](QStringList l) {
        for (QString& s : l)
            s.remove(QLatin1Char('"')).remove(QLatin1Char('\''));
        l.removeAll(QString());
        return l;
    };
    const QStringList combo = semAspas(Sessao->CamposCbProdutos);
    const QStringList disponiveis = semAspas(Sessao->CamposDisponiveis);
    if (!combo.isEmpty()) {
        lstComboDescricao->clear();
        lstComboDescricao->addItems(combo);
    }
    if (!disponiveis.isEmpty()) {
        lstCampos->clear();
        // A field already in the combo is not offered again, so each name stands in one of the two
        // lists.
        for (const QString& c : disponiveis)
            if (!combo.contains(c)) lstCampos->addItem(c);
        // Adds these two fields when neither saved list has them, as with lists saved without
        // them. This runs only when there is a saved list of available fields.
        for (const QString& c : {QStringLiteral("Desc.Grade"), QStringLiteral("Saldo Estoque")})
            if (!combo.contains(c) && !disponiveis.contains(c)) lstCampos->addItem(c);
    }
}

// Loads the ini switches, the seller's message, the price table, the module and the operations. As
// Aviso calls it too, unconfirmed edits to these go back to the stored values after such a
// message.
void TfrmConfigura::FormActivate() {
    const QString arquivo = ini();
    if (!arquivo.isEmpty()) {
        TIniFile f(arquivo);
        // Reads one switch and puts it both in the box and in its session field, so the session
        // follows the ini file as soon as the dialog is shown. The default applies when the key is
        // missing.
        auto le = [&](QCheckBox* c, const char* chave, bool padrao, bool& destino) {
            destino = f.ReadBool(Config, QString::fromLatin1(chave), padrao);
            c->setChecked(destino);
        };
        // Here the default is the box's present state and not a fixed value, so with no key in the
        // file a repeated call keeps the user's choice.
        le(ch_FilReserva, "FilialReserva", ch_FilReserva->isChecked(), Sessao->FilialReserva);
        le(ch_AprovCliente, "ControlaAprovacaoCliente", false, Sessao->ControlaAprovacaoCliente);
        le(ch_TabAtu, "Tabela", false, Sessao->Tabela);
        le(ch_CalcMan, "ConfManual", true, Sessao->ConfManual);
        le(ch_OcultarComandas, "OcultarComandas", true, Sessao->OcultarComandas);
        le(ch_ProDup, "ProdutoDuplicado", true, Sessao->ProdutoDuplicado);
        le(ck_GravaLog, "GravaLog", false, Sessao->GravaLogAtivo);
        edMensagemVend->setText(
            f.ReadString(QStringLiteral("Mensagem"), QStringLiteral("MensagemVendedor"), QString()));
    }
    ck_FreteApenasOrcamento->setChecked(Sessao->FreteApenasOrcamento);
    ck_ApenasEstoquesAtivos->setChecked(Sessao->ApenasEstoquesAtivos);
    ck_SugereDescricaoItem->setChecked(Sessao->SugereDescricaoItem);
    cbTabPreco->setFocus();
    // Same joined key as in the entries built by FormCreate: branch and code, each trimmed.
    cbTabPreco->SetValue(Sessao->FilialPreco.trimmed() + Sessao->CodigoPreco.trimmed());
    if (Sessao->Modulo == QLatin1String("S"))
        cbModulo->setCurrentIndex(0);
    else if (Sessao->Modulo == QLatin1String("O"))
        cbModulo->setCurrentIndex(1);

    // The query is closed before the parameter is set so that it runs again for the current
    // branch. It stays open, and bt_OkClick takes PATPED from it.
    qr_Filial.Close();
    qr_Filial.ParamByName(QStringLiteral("CODFIL"))->SetAsString(Sessao->FilialAtual);
    qr_Filial.Open();
    dbt_DirCheckout->setText(qr_Filial.FieldByName(QStringLiteral("PATPED"))->AsString());
    qr_Ope.Close();
    qr_Ope.ParamByName(QStringLiteral("CODFIL"))->SetAsString(Sessao->FilialAtual);
    qr_Ope.ParamByName(QStringLiteral("PERMITE_OS"))
        ->SetAsString(Sessao->UsaTIPSOFT ? QStringLiteral("T") : QStringLiteral("F"));
    qr_Ope.Open();
    // the letters before each comma; a last piece without a comma is not taken
    QStringList letras = Sessao->OperacoesDisp.split(QLatin1Char(','));
    letras.removeLast();
    // The rows are rebuilt from the query, since this method can run more than once and would
    // otherwise append them again.
    operacoes_->clear();
    for (qr_Ope.First(); !qr_Ope.Eof(); qr_Ope.Next()) {
        auto* item = new QStandardItem(qr_Ope.FieldByName(QStringLiteral("NOMOPE"))->AsString());
        item->setCheckable(true);
        item->setCheckState(letras.contains(qr_Ope.FieldByName(QStringLiteral("TIPPED"))->AsString())
                                ? Qt::Checked
                                : Qt::Unchecked);
        operacoes_->appendRow(item);
    }
    RecontaOperacoes();
}

QStringList TfrmConfigura::OperacoesListadas() const {
    QStringList l;
    for (int i = 0; i < operacoes_->rowCount(); ++i)
        l << operacoes_->item(i)->text();
    return l;
}

// Marks each row with that name; a name not in the list changes nothing.
void TfrmConfigura::MarcaOperacao(const QString& Nome, bool Marcada) {
    for (int i = 0; i < operacoes_->rowCount(); ++i)
        if (operacoes_->item(i)->text() == Nome)
            operacoes_->item(i)->setCheckState(Marcada ? Qt::Checked : Qt::Unchecked);
    RecontaOperacoes();
}

// The first row with that name decides; an unknown name counts as not marked.
bool TfrmConfigura::OperacaoMarcada(const QString& Nome) const {
    for (int i = 0; i < operacoes_->rowCount(); ++i)
        if (operacoes_->item(i)->text() == Nome) return operacoes_->item(i)->checkState() == Qt::Checked;
    return false;
}

QString TfrmConfigura::TextoOperacoes() const {
    int n = 0;
    for (int i = 0; i < operacoes_->rowCount(); ++i)
        if (operacoes_->item(i)->checkState() == Qt::Checked) ++n;
    return n > 0 ? QString::number(n) + QStringLiteral(" itens(s) selecionado(s)") : QString();
}

void TfrmConfigura::RecontaOperacoes() {
    // The placeholder shows only while no row is current, so the current row is cleared first.
    // With two operations marked the closed combo reads "2 itens(s) selecionado(s)"; with none it
    // is blank.
    cb_OperacoesDisp->setCurrentIndex(-1);
    cb_OperacoesDisp->setPlaceholderText(TextoOperacoes());
}

// Shows the message and then reloads through FormActivate. Use it only where the caller gives up:
// a check that lets the saving go on must call Mensagem, or the edits would be reset before they
// are stored.
void TfrmConfigura::Aviso(const QString& Texto, int Tipo) {
    Mensagem(Texto, Tipo == 0 ? QStringLiteral("Erro") : QStringLiteral("Aviso"), Tipo);
    // the window is activated again when a message box closes
    FormActivate();
}

// Finds the typed user, loads the row into qr_Usuario and accepts or refuses it as supervisor.
// SenhaConfere and bt_OkClick use that row later. A refusal empties edSupervisor, which is how
// bt_OkClick knows that it must stop. An empty field returns without a message.
void TfrmConfigura::edSupervisorExit() {
    const QString texto = edSupervisor->text().trimmed();
    if (texto.isEmpty()) return;
    bt_Cancelar->setEnabled(true);
    auto recusa = [this] {
        edSupervisor->clear();
        edSenhaSup->clear();
        edNomSup->clear();
        edSupervisor->setFocus();
    };
    QString filial, codigo;
    if (!LocalizaUsuario(texto, filial, codigo)) {
        recusa();
        Aviso(QStringLiteral("Usuário inválido!"), 0);
        return;
    }
    qr_Usuario.Close();
    qr_Usuario.ParamByName(QStringLiteral("FILUSU"))->SetAsString(filial);
    qr_Usuario.ParamByName(QStringLiteral("CODUSU"))->SetAsString(codigo);
    qr_Usuario.Open();
    edNomSup->setText(QLatin1Char(' ') + qr_Usuario.FieldByName(QStringLiteral("NOMUSU"))->AsString());
    // a user without a level is no supervisor (-1: "Indefinido")
    const TField* campoNivel = qr_Usuario.FieldByName(QStringLiteral("NIVUSU"));
    // Null must not be taken for 0, the level that is accepted below.
    const int nivel = campoNivel->IsNull() ? -1 : campoNivel->AsInteger();
    // The owner's name is read once per dialog. A separate flag records this, so an empty name is
    // not asked for again.
    if (!donoLido_) {
        donoBanco_ = DonoBanco();
        donoLido_ = true;
    }
    const QString permis = qr_Usuario.FieldByName(QStringLiteral("PERMIS"))->AsString();
    // Any one of three is enough: level 0, the name of the database owner in any letter case, or
    // an "S" as the 194th character of PERMIS. With a shorter PERMIS, mid gives an empty text and
    // the third test fails.
    if (nivel == 0 || texto.compare(donoBanco_, Qt::CaseInsensitive) == 0 ||
        permis.mid(193, 1) == QLatin1String("S"))
        return;
    const QString nomeNivel = nivel == 1   ? QStringLiteral("Operador")
                              : nivel == 2 ? QStringLiteral("Vendedor")
                                           : QStringLiteral("Indefinido");
    recusa();
    Aviso(QStringLiteral("Seu nível de usuário não é administrador\nNível cadastrado: ") + nomeNivel, 0);
}

// Checks the typed password against the row loaded by edSupervisorExit; with no row or no password
// the answer is no. CSENHA decides alone when filled. Only a user without it is checked through
// SENHA1 and SENHA2, and then both must match.
bool TfrmConfigura::SenhaConfere() const {
    if (!qr_Usuario.Active() || qr_Usuario.Eof()) return false;
    const QString senha = edSenhaSup->text().trimmed();
    if (senha.isEmpty()) return false;
    const QString csenha = qr_Usuario.FieldByName(QStringLiteral("CSENHA"))->AsString().trimmed();
    if (!csenha.isEmpty()) return csenha == MD5Hexa(senha);
    const QString filial = qr_Usuario.FieldByName(QStringLiteral("FILUSU"))->AsString();
    const QString codigo = qr_Usuario.FieldByName(QStringLiteral("CODUSU"))->AsString();
    try {
        const QString s1 = CodificaSenha(filial, codigo, 1, senha);
        const QString s2 = CodificaSenha(filial, codigo, 2, senha);
        // The test for an empty code keeps an empty result from matching a user whose columns are
        // blank.
        return !s1.isEmpty() &&
               s1 == qr_Usuario.FieldByName(QStringLiteral("SENHA1"))->AsString().trimmed() &&
               s2 == qr_Usuario.FieldByName(QStringLiteral("SENHA2"))->AsString().trimmed();
    } catch (const EConvertError&) {
        // A password that cannot be encoded counts as wrong and raises no error.
        return false;
    }
}

// Used when leaving the field and again by bt_OkClick, which needs the result to stop. The field
// is cleared before the message, so a wrong password must be typed anew.
bool TfrmConfigura::edSenhaSupExit() {
    if (SenhaConfere()) return true;
    edSenhaSup->clear();
    edSenhaSup->setFocus();
    Aviso(QStringLiteral("Senha inválida"), 0);
    return false;
}

// Validates and then saves. The checks that refuse each return before the first control is copied
// to Sessao; the later warnings, about the exclusive table and the printing rows, let the saving
// go on.
void TfrmConfigura::bt_OkClick() {
    // the exit checks of the supervisor run first
    edSupervisorExit();
    if (edSupervisor->text().trimmed().isEmpty()) {
        edSupervisor->setFocus();
        Aviso(QStringLiteral("O código do administrador não foi informado"), 0);
        return;
    }
    if (edSenhaSup->text().trimmed().isEmpty()) {
        edSenhaSup->setFocus();
        Aviso(QStringLiteral("A senha do administrador não foi informada"), 0);
        return;
    }
    // Checked again although leaving the field does so too, because F12 can get here while the
    // cursor is still in it.
    if (!edSenhaSupExit()) return;
    if (cbModulo->currentIndex() < 0) {
        Aviso(QStringLiteral("A forma de operação não foi informada"), 1);
        return;
    }
    // The combo's value is already the joined key, hence the empty code in the calls below. The
    // search also puts qr_TabPreco on the table's row, which the next operand reads, so the order
    // of the conditions matters. A negative SIGNAT marks a deactivated table.
    const QString tabela = cbTabPreco->Value();
    if (!tabela.isEmpty() && localizaTabela(qr_TabPreco, tabela, QString()) &&
        qr_TabPreco.FieldByName(QStringLiteral("SIGNAT"))->AsFloat() < 0) {
        cbTabPreco->setFocus();
        Aviso(QStringLiteral("Não é permitido gravar configurações com tabela de preços desativada."), 1);
        return;
    }
    // Only a warning. The second search is there to put qr_TabPreco on the row whose DESPRE is
    // shown.
    if (!tabela.isEmpty() && !localizaTabela(qr_TabPrecoFil, tabela, QString()) &&
        localizaTabela(qr_TabPreco, tabela, QString()))
        Mensagem(QStringLiteral("A Tabela de Preço ") +
                     qr_TabPreco.FieldByName(QStringLiteral("DESPRE"))->AsString() +
                     QStringLiteral(" possui exclusividade de uso em outra Filial.\n\n"
                                    "Caso deseje alterar as filiais exclusivas, acesse\n"
                                    "no programa de retaguarda o menu Principal > Tabelas > Lista de Preços, "
                                    "selecione a tabela de preços e adicione a filial desejada na guia "
                                    "[2 - Exclusiva para Filial]."),
                 QStringLiteral("Aviso"), 1);
    // The marked names are turned into their TIPPED letters, each followed by a comma: two marked
    // operations give "O,S,". FormActivate needs the final comma, or it would drop the last
    // letter. If a name occurs twice in the query, the first row gives the letter.
    QString operacoes;
    for (int i = 0; i < operacoes_->rowCount(); ++i) {
        if (operacoes_->item(i)->checkState() != Qt::Checked) continue;
        for (qr_Ope.First(); !qr_Ope.Eof(); qr_Ope.Next())
            if (qr_Ope.FieldByName(QStringLiteral("NOMOPE"))->AsString() == operacoes_->item(i)->text()) {
                operacoes += qr_Ope.FieldByName(QStringLiteral("TIPPED"))->AsString() + QLatin1Char(',');
                break;
            }
    }
    if (operacoes.isEmpty()) {
        cb_OperacoesDisp->setFocus();
        Aviso(QStringLiteral("As operações disponíveis não foram informadas!"), 1);
        return;
    }

    TSessao& s = *Sessao;
    s.OperacoesDisp = operacoes;
    s.PossuiDAVOS = operacoes.contains(QLatin1Char('S'));
    // With no table chosen, or one not found, the session keeps its earlier price table.
    if (!tabela.isEmpty() && localizaTabela(qr_TabPreco, tabela, QString())) {
        s.FilialPreco = qr_TabPreco.FieldByName(QStringLiteral("CODFIL"))->AsString();
        s.CodigoPreco = qr_TabPreco.FieldByName(QStringLiteral("CODPRE"))->AsString();
    }
    // Records the supervisor whose password was just checked; both fields enter the integrity
    // value below.
    s.FilialUsuarioPreco = qr_Usuario.FieldByName(QStringLiteral("FILUSU"))->AsString();
    s.CodigoUsuarioPreco = qr_Usuario.FieldByName(QStringLiteral("CODUSU"))->AsString();
    s.FilialReserva = ch_FilReserva->isChecked();
    s.ControlaAprovacaoCliente = ch_AprovCliente->isChecked();
    s.Tabela = ch_TabAtu->isChecked();
    s.ConfManual = ch_CalcMan->isChecked();
    s.OcultarComandas = ch_OcultarComandas->isChecked();
    s.ProdutoDuplicado = ch_ProDup->isChecked();
    s.GravaLogAtivo = ck_GravaLog->isChecked();
    s.FreteApenasOrcamento = ck_FreteApenasOrcamento->isChecked();
    s.SempreReserva = ck_Reserva->isChecked();
    s.SempreReservaExcetoApenasOrcamento = ck_exceto_apenas_orcamento->isChecked();
    s.VandaConsumidor = ck_VendaConsumidor->isChecked();
    s.HorarioEntrega = ck_MostraHorario->isChecked();
    s.SenhaOperacao = ch_SenhaOpe->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    // This preference is kept in the check mark of the menu item, where FormShow also reads it.
    if (frmMenu)
        if (QAction* m = frmMenu->ItemPreferencia(QStringLiteral("miUsaMontagem")))
            m->setChecked(ch_UsaMontagem->isChecked());
    // The clock is read once, so that date and time belong to the same moment even around
    // midnight; both enter the integrity value.
    const QDateTime agora = Clock().Now();
    s.DataAlteracao = agora.toString(QStringLiteral("dd/MM/yyyy"));
    s.HoraAlteracao = agora.toString(QStringLiteral("HH:mm:ss"));
    s.CodigosESCP.clear();
    for (QLineEdit* e :
         {edONExpandido, edOFFExpandido, edONComprimido, edOFFComprimido, edONOitavos, edONSextos})
        s.CodigosESCP << e->text();
    // An empty selection, as when the lists could not be loaded, keeps the saved code.
    if (!cb_Transpor->Value().isEmpty()) s.Transportadora = cb_Transpor->Value();
    if (!cb_plano_1->Value().isEmpty()) s.PlanoPagamento1 = cb_plano_1->Value();
    if (!cb_plano_2->Value().isEmpty()) s.PlanoPagamento2 = cb_plano_2->Value();
    s.DiretorioPedidos = qr_Filial.FieldByName(QStringLiteral("PATPED"))->AsString();
    s.Separa = cb_Separa->currentIndex();
    // Hiding the comandas also switches off opening by comanda, in the session and in the menu;
    // ch_OcultarComandasClick warned of this.
    if (ch_OcultarComandas->isChecked()) {
        s.AbreComanda = false;
        if (frmMenu)
            if (QAction* m = frmMenu->ItemPreferencia(QStringLiteral("miComanda"))) m->setChecked(false);
    }
    s.MensagemBanner = edBanner->text();
    s.LocalRela80 = edLocalRela80->text();

    // Must come after the fields it covers have been set. Whoever recalculates it has to use the
    // same fields in the same form: only CodigoUsuarioPreco is trimmed, and each blank left in the
    // others adds 32 to the sum.
    s.SenhaFilial = ChecagemConfiguracao(s.FilialPreco + s.CodigoPreco + s.FilialUsuarioPreco +
                                         s.CodigoUsuarioPreco.trimmed() + s.SenhaOperacao + s.DataAlteracao +
                                         s.HoraAlteracao + s.Modulo);
    s.ConfiguracaoPrecoAlterada = false;
    // An open order form takes over the settings at once, provided that a handler has been set.
    if (frmMenu && s.FormPedidoAtivo && frmMenu->AplicaConfiguracaoPedido)
        frmMenu->AplicaConfiguracaoPedido();
    setResult(QDialog::Accepted);
    s.UltimaFilial = s.FilialAtual;

    s.UsaBalanca = chkUsaBalanca->isChecked();
    s.BalancaModelo = cbbBalanca->currentText();
    s.BalancaPorta = cbbPortaSerial->currentText();
    s.BalancaBaudRate = cbbBaudRate->currentText();
    s.BalancaDataBits = cbbDataBits->currentText();
    s.BalancaParity = cbbParity->currentIndex();
    s.BalancaStopBits = cbbStopBits->currentIndex();
    s.BalancaHandshaking = cbbHandShaking->currentIndex();
    s.ApenasEstoquesAtivos = ck_ApenasEstoquesAtivos->isChecked();
    s.SugereDescricaoItem = ck_SugereDescricaoItem->isChecked();
    // The order of the rows is saved as it stands, and FormShow restores it.
    s.CamposCbProdutos.clear();
    for (int i = 0; i < lstComboDescricao->count(); ++i)
        s.CamposCbProdutos << lstComboDescricao->item(i)->text();
    s.CamposDisponiveis.clear();
    for (int i = 0; i < lstCampos->count(); ++i)
        s.CamposDisponiveis << lstCampos->item(i)->text();

    QString automatica, problema;
    // A row still being edited is posted first, so that what was just typed is part of the scan.
    if (vt_ImpressaoAutomatica.State() != TDataSetState::dsBrowse) vt_ImpressaoAutomatica.Post();
    for (vt_ImpressaoAutomatica.First(); !vt_ImpressaoAutomatica.Eof(); vt_ImpressaoAutomatica.Next()) {
        const QString modelo =
            vt_ImpressaoAutomatica.FieldByName(QStringLiteral("Modelo"))->AsString().trimmed();
        const QString impressora =
            vt_ImpressaoAutomatica.FieldByName(QStringLiteral("Impressora"))->AsString().trimmed();
        // Wholly blank rows are skipped. A row with only one of the two values stops the scan, and
        // then none of the rows is saved: the session keeps its earlier text.
        if (modelo.isEmpty() && impressora.isEmpty()) continue;
        if (impressora.isEmpty()) {
            problema = QStringLiteral("Existem modelos personalizados sem referencia à uma impressora.");
            break;
        }
        if (modelo.isEmpty()) {
            problema = QStringLiteral("Existem impressoras sem referência à documentos personalizados.");
            break;
        }
        // Same format that FormCreate reads: pedido.rtm and Caixa become "pedido.rtm;Caixa|".
        automatica += modelo + QLatin1Char(';') + impressora + QLatin1Char('|');
    }
    if (problema.isEmpty())
        s.ImpressaoAutomatica = automatica;
    else
        Mensagem(problema +
                     QStringLiteral("\nAs configurações de relatório e impressora padrão não serão salvas."),
                 QStringLiteral("Aviso"), 1);

    const QString arquivo = ini();
    // The seller's message has no session field here, so it goes straight to the ini file, where
    // FormActivate reads it. Without an ini file it is not kept.
    if (!arquivo.isEmpty())
        TIniFile(arquivo).WriteString(QStringLiteral("Mensagem"), QStringLiteral("MensagemVendedor"),
                                      edMensagemVend->text());
    done(QDialog::Accepted);
}

// Only warns, and only if the menu item is on at present; the item itself is switched off when
// bt_OkClick saves.
void TfrmConfigura::ch_OcultarComandasClick() {
    if (!ch_OcultarComandas->isChecked() || !frmMenu) return;
    QAction* comanda = frmMenu->ItemPreferencia(QStringLiteral("miComanda"));
    if (comanda && comanda->isChecked())
        Mensagem(
            QStringLiteral("Ao confirmar esta opção, Abrir Orçamento por Número de Comanda será desabilitada "
                           "(Menu Preferências->Pedidos)"),
            QStringLiteral("Aviso"), 1);
}

// Fields are disabled, not cleared, so the scale's settings survive being switched off and are
// still saved.
void TfrmConfigura::chkUsaBalancaClick() {
    for (QComboBox* c :
         {cbbBalanca, cbbPortaSerial, cbbBaudRate, cbbDataBits, cbbParity, cbbStopBits, cbbHandShaking})
        c->setEnabled(chkUsaBalanca->isChecked());
}

// Only the current item is checked for a duplicate in the combo; if it is there already, nothing
// is moved, even with several items selected.
void TfrmConfigura::MoveParaCombo() {
    QListWidgetItem* atual = lstCampos->currentItem();
    if (!atual || !lstComboDescricao->findItems(atual->text(), Qt::MatchExactly).isEmpty()) return;
    // The selection is a copy of the pointers, so the loop can go on while items are deleted;
    // deleting an item also takes it out of its list.
    for (QListWidgetItem* it : lstCampos->selectedItems()) {
        lstComboDescricao->addItem(it->text());
        delete it;
    }
}

void TfrmConfigura::MoveParaDisponiveis() {
    QListWidgetItem* atual = lstComboDescricao->currentItem();
    if (!atual || !lstCampos->findItems(atual->text(), Qt::MatchExactly).isEmpty()) return;
    for (QListWidgetItem* it : lstComboDescricao->selectedItems()) {
        // Tested before each removal: with three fields, all selected, two move and the third
        // stays.
        if (lstComboDescricao->count() <= 1) break; // the combo keeps one field at least
        lstCampos->addItem(it->text());
        delete it;
    }
}

// Moves the current field one row up (-1) or down (1). With three fields, row 1 cannot go up,
// since 0 is reserved, and row 2 cannot go down, since 3 is past the end. With nothing selected
// the row is -1 and the call does nothing.
void TfrmConfigura::MoveCampo(int Direcao) {
    const int de = lstComboDescricao->currentRow();
    const int para = de + Direcao;
    // the first field stays first
    if (de <= 0 || para <= 0 || para >= lstComboDescricao->count()) return;
    // takeItem removes the row without deleting it; the item belongs to nobody until insertItem
    // puts it back.
    QListWidgetItem* it = lstComboDescricao->takeItem(de);
    lstComboDescricao->insertItem(para, it);
    lstComboDescricao->setCurrentRow(para);
}

// F12 confirms like the OK button, with the same checks.
void TfrmConfigura::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F12) {
        Protegido(this, [this] { bt_OkClick(); });
        return;
    }
    // Enter moves to the next field. Passed on to QDialog, it would press the default button
    // instead.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}

void RegistraTelasPreferencias() {
    // a modal dialog: the opener runs it and gets no window to keep
    RegistraTela(
        QStringLiteral("frmConfigura"),
        []() -> QWidget* {
            // Without a main form the call does nothing.
            if (frmMenu) frmMenu->AbreConfiguracoes();
            return nullptr;
        },
        false, false);
}
