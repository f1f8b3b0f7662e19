// The partner history's prints (the report menu with its seven reports and the chart), and the
// e-mail events' attachments and re-sending.
#include "credit/NVRHIPAR.h"
#include "credit/Nvfhipar.h"

#include "foundation/NVFLCDIR.h"
#include "foundation/NVUFNGER.h"
#include "foundation/NVUFuncoesImpressora.h"
#include "foundation/NVUMensagens.h"
#include "foundation/NVUVersao.h"
#include "foundation/uCompact.h"
#include "foundation/uTreeViewNorvel.h"
#include "lookups/NVFLookup.h"
#include "partners/NVDFichaCadastral.h"
#include "partners/NVRFichaCadastral.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/DBGrid.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "platform/MapListCombo.h"
#include "platform/Paths.h"
#include "shell/NVFPRINC.h"
#include "shell/NVUSessao.h"
#include "shell/RBPOPMEN.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// The template folders of the report menu, by list entry.
const QStringList kListaModelos{
    QStringLiteral("MenuCompras=\\HiParCom"), QStringLiteral("MenuVendas=\\HiParVen"),
    QStringLiteral("MenuCadastros=\\HiParCad"), QStringLiteral("MenuDividas=\\HiParDiv"),
    QStringLiteral("MenuVendasItens=\\HiParVenIte")};

// Without a session the user and branch stay blank, but the version is still filled in. The result
// is a copy, so a report keeps the values of the moment its print began.
TRodapeHistorico Rodape() {
    TRodapeHistorico r;
    if (Sessao) {
        r.Usuario = Sessao->ApelidoUsuario;
        r.Filial = Sessao->FilialAtual;
    }
    // the version the status bar shows
    r.Versao = VersaoCompilacao;
    return r;
}

} // namespace

// ---- the report menu ----

void TfrmHistParc::MontaImpressao() {
    // Builds the report menu and connects its items, with the form as parent of the menu.
    // btImpressao must already exist, since the menu is attached to it here.
    auto* menu = new TRBPopupMenu(this);
    menu->setObjectName(QStringLiteral("RBPopupMenu"));
    RBPopupMenu = menu;
    const auto sub = [menu](const QString& legenda, const char* nome) {
        QMenu* m = menu->addMenu(legenda);
        // The name goes on the submenu's action, not on the QMenu. It equals the text before the
        // "=" of an entry in kListaModelos, so the two must be changed together.
        m->menuAction()->setObjectName(QLatin1String(nome));
        return m;
    };
    const auto item = [](QMenu* m, const QString& legenda, const char* nome) {
        QAction* a = m->addAction(legenda);
        a->setObjectName(QLatin1String(nome));
        return a;
    };
    MenuCompras = sub(QStringLiteral("Compras"), "MenuCompras");
    MenuImpComprasPadrao = item(MenuCompras, QStringLiteral("Padrão"), "MenuImpComprasPadrao");
    MenuVendas = sub(QStringLiteral("Vendas"), "MenuVendas");
    MenuImpVendasPadrao = item(MenuVendas, QStringLiteral("Padrão"), "MenuImpVendasPadrao");
    MenuVendasItens = sub(QStringLiteral("Vendas/Itens"), "MenuVendasItens");
    MenuImpVendasItensPadrao = item(MenuVendasItens, QStringLiteral("Padrão"), "MenuImpVendasItensPadrao");
    MenuCadastros = sub(QStringLiteral("Cadastros"), "MenuCadastros");
    MenuImpCadastrosPadrao = item(MenuCadastros, QStringLiteral("Padrão"), "MenuImpCadastrosPadrao");
    MenuEventos = item(menu, QStringLiteral("Eventos"), "MenuEventos");
    MenuGrafico = item(menu, QStringLiteral("Gráfico"), "MenuGrafico");
    MenuResumo = item(menu, QStringLiteral("Resumo"), "MenuResumo");
    MenuDividas = sub(QStringLiteral("Dívidas"), "MenuDividas");
    MenuImpDividas = item(MenuDividas, QStringLiteral("Padrão"), "MenuImpDividas");
    menu->RBIniVar = QStringLiteral("HistoricoParceiros");
    menu->RBList.Assign(kListaModelos);
    // Uses the main menu's configuration source when that form exists, and the data module's own
    // otherwise.
    menu->SetDataSource(frmMenu ? &frmMenu->SrcConfiguracao : &dm_->SrcConfiguracao);
    btImpressao->setMenu(menu);
    // Popup runs each time the menu is about to open, not just once when it is built.
    connect(menu, &QMenu::aboutToShow, this, [menu] { menu->Popup(); });
    // The items connected here pass no template, so Imprime receives its default for Modelo;
    // chosen templates arrive through OnRBEventItem below.
    const auto liga = [this](QAction* a, TImpressao tipo) {
        connect(a, &QAction::triggered, this, [this, tipo] { Imprime(tipo); });
    };
    liga(MenuImpComprasPadrao, TImpressao::Compras);
    liga(MenuImpVendasPadrao, TImpressao::Vendas);
    liga(MenuImpVendasItensPadrao, TImpressao::VendasItens);
    liga(MenuImpCadastrosPadrao, TImpressao::Cadastros);
    liga(MenuEventos, TImpressao::Eventos);
    liga(MenuResumo, TImpressao::Resumo);
    liga(MenuImpDividas, TImpressao::Dividas);
    // The chart has its own handler because it needs a default printer and the chart tab in front,
    // neither of which Imprime deals with.
    connect(MenuGrafico, &QAction::triggered, this, [this] { MenuGraficoClick(); });
    // a template of a sub-folder prints the report of its sub-menu
    menu->OnRBEventItem = [this, menu](TRBMenuItem* item) {
        const QString modelo = menu->ModeloEscolhido();
        // Pairs each submenu with its report. Events, chart and summary are plain items without a
        // submenu, so no template can be picked for them here.
        const std::pair<QMenu*, TImpressao> menus[] = {{MenuCompras, TImpressao::Compras},
                                                       {MenuVendas, TImpressao::Vendas},
                                                       {MenuVendasItens, TImpressao::VendasItens},
                                                       {MenuCadastros, TImpressao::Cadastros},
                                                       {MenuDividas, TImpressao::Dividas}};
        // The report is found by which submenu holds the clicked item, not by the item's name. A
        // template under a disabled submenu prints nothing.
        for (const auto& [sub, tipo] : menus)
            if (sub->actions().contains(item) && sub->menuAction()->isEnabled()) Imprime(tipo, modelo);
    };
    connect(btImpressao, &QToolButton::clicked, this, [this] { btImpressaoClick(); });
}

// Enables the reports that suit the chosen type: 1 allows all of them, 2 the two sales reports and
// 9 the purchases. Events, chart, summary and debts are available for every type.
void TfrmHistParc::AtualizaMenuImpressao() {
    const int tipo = TipoEscolhido();
    MenuCompras->menuAction()->setEnabled(tipo == 1 || tipo == 9);
    MenuVendas->menuAction()->setEnabled(tipo == 1 || tipo == 2);
    MenuVendasItens->menuAction()->setEnabled(tipo == 1 || tipo == 2);
    // Type 1 switches this submenu on; any other type leaves it as it was, so this method never
    // turns it off.
    MenuCadastros->menuAction()->setEnabled(tipo == 1 || MenuCadastros->menuAction()->isEnabled());
    for (QAction* a : {MenuEventos, MenuGrafico, MenuResumo, MenuDividas->menuAction()})
        a->setEnabled(true);
}

void TfrmHistParc::btImpressaoClick() {
    Mensagem(QStringLiteral("Escolha um modelo de impressão pressionando a seta ao lado deste botão"),
             QString(), 1);
}

// ---- the prints ----

void TfrmHistParc::Imprime(TImpressao Tipo, const QString& Modelo) {
    // A print runs in fixed steps: refresh the pages it reads, open its rows, check that there is
    // something to show, then build the preview. A return inside this block leaves only the
    // lambda, so the closing of DimHistoricoItem after it still takes place.
    Protegido(this, [&] {
        TdmHistParc& dm = *dm_;
        // the pages the print reads
        switch (Tipo) {
        case TImpressao::Vendas:
        case TImpressao::VendasItens:
            AtualizaPagina(true, 1);
            // When the summary tab is in front its data is already in use and is not loaded again.
            // Passing true keeps AjustaResumoFinanceiro from changing the controls on screen.
            if (PageControl2->currentWidget() != tsResumo) AbreResumoFinanceiro(true);
            break;
        case TImpressao::Compras:
        case TImpressao::Cadastros:
        case TImpressao::Resumo:
            AtualizaPagina(true, 1);
            AtualizaPagina(true, 3);
            break;
        case TImpressao::Dividas:
            AtualizaPagina(true, 4);
            break;
        case TImpressao::Eventos:
            // Events are opened only if they are not open yet. If they are still closed
            // afterwards, the print ends without a message.
            if (!dm.DimEventos.Active()) AbreEventos();
            if (!dm.DimEventos.Active()) return;
            break;
        }
        TFiltroFinanceiro f;
        f.FilCli = filPesquisa_;
        f.CodCli = PreencheEsquerda(codPesquisa_, QLatin1Char(' '), 6);
        f.Periodo = CheckBoxPer->isChecked();
        f.Inicial = DtInicial->Data();
        f.Final = DtFinal->Data();
        const std::vector<TRamoMarcado> ramos = RamosMarcados();
        // A combo with nothing selected reports -1, which becomes the first ordering.
        const int ordem = std::max(0, DBComboOrd->currentIndex());
        // the rows of the print
        dm.DimHistorico.Close();
        dm.DimHistoricoItem.Close();
        switch (Tipo) {
        // The financial summary prints over the same sales rows as the two sales reports, limited
        // to the ticked sale states and the period.
        case TImpressao::Vendas:
        case TImpressao::VendasItens:
        case TImpressao::Resumo:
            dm.AbreImpressao(dm.DimHistorico,
                             MontaSQLImpressaoVendas(f, EstadosMarcados(rmVenda, ramos), ordem));
            break;
        case TImpressao::Compras: {
            // the state line only when the "Compra" root itself is unticked
            bool raizMarcada = true;
            // The root is recognised by its caption, so its place in the tree does not matter. If
            // the tree has no such root, raizMarcada stays true and no state line is requested.
            for (int i = 0; i < Tree->topLevelItemCount(); ++i)
                if (RamoDaLegenda(Tree->topLevelItem(i)->text(0)) == rmCompra)
                    raizMarcada = Tree->topLevelItem(i)->checkState(0) == Qt::Checked;
            dm.AbreImpressao(dm.DimHistorico, MontaSQLImpressaoCompras(f, EstadosMarcados(rmCompra, ramos),
                                                                       !raizMarcada, ordem));
            break;
        }
        // These three take the partner's registration record as their main rows. Its query
        // receives only branch and code, so the period and the ticked states have no effect on it.
        case TImpressao::Cadastros:
        case TImpressao::Eventos:
        case TImpressao::Dividas:
            dm.DimHistorico.SetConnection(dm.Conexao());
            MontaSQLFichaCadastral(dm.DimHistorico, f.FilCli, f.CodCli);
            dm.DimHistorico.Open();
            break;
        }
        if (Tipo == TImpressao::VendasItens)
            dm.AbreImpressao(dm.DimHistoricoItem, MontaSQLImpressaoItens(f, EstadosMarcados(rmVenda, ramos)));
        // Contacts are looked up with the partner of the current row, hence the test for an empty
        // dataset before its fields are read. The other reports do not load them here.
        if ((Tipo == TImpressao::Vendas || Tipo == TImpressao::VendasItens || Tipo == TImpressao::Compras ||
             Tipo == TImpressao::Cadastros) &&
            !dm.DimHistorico.IsEmpty())
            dm.AbreContatos(dm.DimHistorico.FieldByName(QStringLiteral("FILCLI"))->AsString(),
                            dm.DimHistorico.FieldByName(QStringLiteral("CODCLI"))->AsString());
        // This applies to every report type, not only the debts. If the query is not open yet, a
        // partner without a document ends the print with the message; if it is already open, the
        // document is not looked at.
        if (!dm.qr_Divida.Active()) {
            const QString documento =
                dm.Parceiro.Active() && !dm.Parceiro.IsEmpty()
                    ? dm.Parceiro.FieldByName(QStringLiteral("NUMDOC"))->AsString().trimmed()
                    : QString();
            if (documento.isEmpty()) {
                Mensagem(QStringLiteral("Parceiro não possui documento (CPF/CNPJ)."), QString(), 1);
                return;
            }
            dm.qr_Divida.Open();
        }
        // These three stop with a message when the main dataset has no rows. The sales, purchases
        // and registration reports go on to the preview even when empty.
        if ((Tipo == TImpressao::Eventos || Tipo == TImpressao::Resumo || Tipo == TImpressao::Dividas) &&
            dm.DimHistorico.IsEmpty()) {
            Mensagem(QStringLiteral("Nenhum registro encontrado."), QString(), 1);
            return;
        }
        // Entrada is a position in kListaModelos, so reordering that list means changing these
        // numbers: 0 purchases, 1 sales, 2 registration, 3 debts, 4 sales with items. Events and
        // summary have no folder of their own and use entry 2.
        struct TDados {
            int Entrada;
            const char *Relatorio, *Designer;
            QAction* Padrao;
        };
        static const std::map<TImpressao, TDados> dados{
            {TImpressao::Vendas, {1, "rpHisParVenda", "dsHisParVenda", nullptr}},
            {TImpressao::VendasItens, {4, "rpHisParVendaItens", "dsHisParVendaItens", nullptr}},
            {TImpressao::Compras, {0, "rpHisParCompra", "dsHisParCompra", nullptr}},
            {TImpressao::Cadastros, {2, "rpHisParCadastros", "dsHisParCadastros", nullptr}},
            {TImpressao::Eventos, {2, "rpHistParEventos", "dsHistParEventos", nullptr}},
            {TImpressao::Resumo, {2, "rpResumoFinanceiro", "dsResumoFinanceiro", nullptr}},
            {TImpressao::Dividas, {3, "rpDivida", "dsDivida", nullptr}}};
        // Throws if a report type has no row in the table, so a new TImpressao value needs an
        // entry there as well as a case in the switches above.
        const TDados& d = dados.at(Tipo);
        // The debts grid is not painted until the preview is over. The guard turns painting back
        // on however the block is left, by an exception too.
        gd_Dividas->setUpdatesEnabled(false);
        auto volta = qScopeGuard([this] { gd_Dividas->setUpdatesEnabled(true); });
        caminhoImpressao_ = CaminhoRelatorio(kListaModelos[d.Entrada], Modelo);
        TdmFichaCadastral* ficha = nullptr;
        // Owns the registration data for as long as the preview lasts. It is declared before
        // previa and so destroyed after it, which keeps the plain pointer ficha valid for the
        // report form.
        std::unique_ptr<TdmFichaCadastral> fichaPropria;
        if (Tipo == TImpressao::Cadastros) {
            fichaPropria = std::make_unique<TdmFichaCadastral>(dm.Conexao());
            fichaPropria->Abre(f.FilCli, f.CodCli);
            ficha = fichaPropria.get();
        }
        const TRodapeHistorico rodape = Rodape();
        // Creates the report form on request. Only the registration print sets ficha, so a null
        // pointer selects the shared form for the other six. The footer is captured by value,
        // while dm is a reference to the form's data module.
        const TReportFormClass classe = [&dm, rodape, ficha]() -> std::unique_ptr<TReportForm> {
            if (ficha) return std::make_unique<TfrmRelatorioFichaCadastral>(&ficha->DimHistorico);
            return std::make_unique<TfrmReportBuilderShared>(dm, rodape);
        };
        TReportForm* relatorio = nullptr;
        TFRMRELATORIOS previa(this, classe, relatorio, QLatin1String(d.Relatorio), QLatin1String(d.Designer),
                              caminhoImpressao_, QString(), f.FilCli, f.CodCli, QString(), QString(),
                              QString(), false, true, QString());
        // The dialog is run modally only if it is not on screen already after construction.
        if (!previa.isVisible()) Dialogs().ShowModal(&previa);
    });
    // Done after every print, also one given up early, so item rows do not stay open for the next
    // report.
    dm_->DimHistoricoItem.Close();
}

// Prints the chart as the screen shows it: the printer is checked first, then the chart tab is
// brought forward and refreshed, and only then are the rows read and the preview built. A missing
// printer or an empty chart ends it before any print query is opened.
void TfrmHistParc::MenuGraficoClick() {
    Protegido(this, [this] {
        if (!TFuncoesImpressora::ExisteImpressoraPadrao()) {
            Mensagem(
                QStringLiteral("Não é possível utilizar esta opção de impressão sem uma impressora padrão "
                               "configurada no Windows."),
                QString(), 1);
            return;
        }
        PageControl2->setCurrentWidget(tsGrafico);
        AtualizaPagina(true, 2);
        TdmHistParc& dm = *dm_;
        if (!dm.DimGrafico.Active() || dm.DimGrafico.IsEmpty()) return; // nothing to chart
        TFiltroFinanceiro f;
        f.FilCli = filPesquisa_;
        f.CodCli = codPesquisa_;
        f.Periodo = CheckBoxPer->isChecked();
        f.Inicial = DtInicial->Data();
        f.Final = DtFinal->Data();
        // Fills the main dataset with the same sales rows, states and ordering that Imprime uses
        // for the sales report.
        dm.AbreImpressao(dm.DimHistorico,
                         MontaSQLImpressaoVendas(f, EstadosMarcados(rmVenda, RamosMarcados()),
                                                 std::max(0, DBComboOrd->currentIndex())));
        const TRodapeHistorico rodape = Rodape();
        const TReportFormClass classe = [&dm, rodape]() -> std::unique_ptr<TReportForm> {
            return std::make_unique<TfrmGraficoHiparFin>(dm, rodape);
        };
        TReportForm* relatorio = nullptr;
        // The chart has no template folder, so the path left by an earlier print is cleared.
        caminhoImpressao_.clear();
        TFRMRELATORIOS previa(this, classe, relatorio, QStringLiteral("rpGrafico"),
                              QStringLiteral("dsGrafico"), QString(), QString(), f.FilCli,
                              PreencheEsquerda(f.CodCli, QLatin1Char(' '), 6), QString(), QString(),
                              QString(), false, true, QString());
        if (!previa.isVisible()) Dialogs().ShowModal(&previa);
    });
}

// ---- e-mail attachments and re-sending ----

void TfrmHistParc::MontaMenusEmail() {
    // Builds the two e-mail menus and connects them to the buttons and grids, which must exist by
    // then. The menus are children of the form and are freed with it.
    me_AnexoMail = new QMenu(this);
    me_AnexoMail->setObjectName(QStringLiteral("me_AnexoMail"));
    ime_SalvaAnexos = me_AnexoMail->addAction(QStringLiteral("Salvar Todos Anexos em Disco"));
    ime_SalvaAnexos->setObjectName(QStringLiteral("ime_SalvaAnexos"));
    ime_VisualizaAnexo = me_AnexoMail->addAction(QStringLiteral("Visualizar Anexo"));
    ime_VisualizaAnexo->setObjectName(QStringLiteral("ime_VisualizaAnexo"));
    me_EnviaMail = new QMenu(this);
    me_EnviaMail->setObjectName(QStringLiteral("me_EnviaMail"));
    ime_EnviaMail = me_EnviaMail->addAction(QStringLiteral("Re-enviar E-Mail"));
    ime_EnviaMail->setObjectName(QStringLiteral("ime_EnviaMail"));
    // Both items share one handler; the flag decides between saving the attachments to a folder
    // and opening them.
    connect(ime_SalvaAnexos, &QAction::triggered, this, [this] { ime_SalvaAnexosClick(false); });
    connect(ime_VisualizaAnexo, &QAction::triggered, this, [this] { ime_SalvaAnexosClick(true); });
    connect(ime_EnviaMail, &QAction::triggered, this, [this] { bt_EnviaMailClick(); });
    connect(bt_EnviaMail, &QPushButton::clicked, this, [this] { bt_EnviaMailClick(); });
    // Maps the button's lower left corner to screen coordinates, so the menu drops down just below
    // it.
    connect(bt_AnexosMail, &QPushButton::clicked, this,
            [this] { me_AnexoMail->popup(bt_AnexosMail->mapToGlobal(QPoint(0, bt_AnexosMail->height()))); });
    // The grid is shared by several kinds of event; a double click offers attachments only while
    // the current type is MAI and does nothing otherwise. The item grid below offers re-sending on
    // the same condition.
    connect(grdParcelas, &QAbstractItemView::doubleClicked, this, [this] {
        if (tipoAtual_ == QLatin1String("MAI")) me_AnexoMail->popup(QCursor::pos());
    });
    connect(grdItens, &QAbstractItemView::doubleClicked, this, [this] {
        if (tipoAtual_ == QLatin1String("MAI")) me_EnviaMail->popup(QCursor::pos());
    });
    // Held in a function object, so the folder choice can be replaced. The dialog starts from the
    // program's folder, and a refusal is reported as an empty string, which ime_SalvaAnexosClick
    // takes as a cancel.
    EscolhePasta = [] {
        QString pasta = PastaExecutavel();
        return TfrmDir::Localiza(pasta) ? pasta : QString();
    };
}

// Unpacks the event's attachments. For viewing they go to the temporary folder, are opened on the
// desktop and are noted for ApagaTemporarios; for saving they go to the chosen folder and are
// neither opened nor noted.
void TfrmHistParc::ime_SalvaAnexosClick(bool Visualizar) {
    Protegido(this, [&] {
        QString pasta;
        if (Visualizar) {
            pasta = PastaTemporaria();
        } else {
            pasta = EscolhePasta ? EscolhePasta() : QString();
            if (pasta.trimmed().isEmpty()) return;
        }
        // Set only after the folder has been chosen, so the dialog keeps the normal cursor. The
        // guard restores it even if an extraction throws.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        auto cursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        const QString destino = WithTrailingDelimiter(NormalizePath(pasta));
        // The event key is right-aligned to ten characters: "123" becomes seven blanks followed by
        // 123. A longer key is left uncut. bt_EnviaMailClick builds the key in the same way.
        for (const TdmHistParc::TAnexo& a :
             dm_->AnexosEmail(eventoF_, eventoK_.trimmed().rightJustified(10))) {
            TCompactFile compact;
            compact.CriarAquivoTMP = false;
            compact.MostreProgresso = false;
            // An attachment that cannot be extracted is passed over and the remaining ones are
            // still handled.
            if (!compact.Extrai(a.Arquivo, destino)) continue;
            if (!Visualizar) continue;
            // One attachment may unpack into several files. Each is noted before it is opened, so
            // it is on the list for removal even if opening it fails.
            for (const QString& arquivo : compact.FilesExtractDestino) {
                temporarios_ << arquivo;
                AbreNoDesktop(arquivo);
            }
        }
    });
}

// Removes the files unpacked for viewing; those saved to a folder of the user's choice are never
// on the list. Clearing the list makes a second call harmless, and as_const lets the loop read it
// without detaching a shared copy.
void TfrmHistParc::ApagaTemporarios() {
    for (const QString& arquivo : std::as_const(temporarios_))
        QFile::remove(arquivo);
    temporarios_.clear();
}

// Serves both the button and the menu item. Any answer other than yes leaves before anything is
// sent.
void TfrmHistParc::bt_EnviaMailClick() {
    Protegido(this, [this] {
        if (Mensagem(QStringLiteral("Tem certeza de que quer re-enviar este E-Mail?"), QString(), 3) != mrYes)
            return;
        try {
            // The file test and the missing-attachment message are passed in as functions, so the
            // data module asks for them without showing windows itself. Without a session the
            // branch, the user's branch and the user code go as empty strings.
            dm_->ReenviaEmail(
                eventoF_, eventoK_.trimmed().rightJustified(10), Sessao ? Sessao->FilialAtual : QString(),
                Sessao ? Sessao->FilialUsuario : QString(), Sessao ? Sessao->CodigoUsuario : QString(),
                Clock().Now(), [](const QString& arquivo) { return QFileInfo::exists(arquivo); },
                [] { Mensagem(QStringLiteral("Arquivo em anexo não existe."), QStringLiteral("ERRO"), 0); });
        } catch (const std::exception& e) {
            // The error is shown here and goes no further; returning at this point skips the beep
            // and the success message below.
            Mensagem(QString::fromUtf8(e.what()), QString(), 0);
            return;
        }
        QApplication::beep();
        Mensagem(QStringLiteral("E-Mail foi Re-enviado!"), QString(), 2);
    });
}
