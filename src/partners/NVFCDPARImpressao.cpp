// The OK button's menu of the partner form ("Salva", "Salva e Imprime" with "Padrão" and the
// templates of the report folder) and the registration record printed after a save.
#include "foundation/NVUFNGER.h"
#include "foundation/NVUFNGERControles.h"
#include "partners/NVDFichaCadastral.h"
#include "partners/NVFCDPAR.h"
#include "partners/NVRFichaCadastral.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/MapListCombo.h"
#include "platform/ReportPreview.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace {

// The report folder of the registration record, a "key=sub-folder" line of the report menu.
const QString ListaFicha = QStringLiteral("MenuItemSalvaImprime=\\HiParCad");

} // namespace

void TfrmParceiro::LigaImpressao() {
    MenuItemSalva = PopupMenuPrincipal->addAction(QStringLiteral("Salva"));
    MenuItemSalva->setObjectName(QStringLiteral("MenuItemSalva"));
    MenuItemSalva->setCheckable(true);
    auto* imprime = PopupMenuPrincipal->addMenu(QStringLiteral("Salva e Imprime"));
    MenuItemSalvaImprime = imprime->menuAction();
    MenuItemSalvaImprime->setObjectName(QStringLiteral("MenuItemSalvaImprime"));
    MenuItemSalvaImprime->setCheckable(true);
    MenuItemSalvaImprime->setChecked(true);
    MenuPadrao = imprime->addAction(QStringLiteral("Padrão"));
    MenuPadrao->setObjectName(QStringLiteral("MenuPadrao"));
    connect(MenuItemSalva, &QAction::triggered, this,
            [this] { Protegido(this, [this] { MenuItemSalvaClick(); }); });
    connect(MenuPadrao, &QAction::triggered, this,
            [this] { Protegido(this, [this] { MenuPadraoClick(QString()); }); });
    // the templates of the report folder, listed each time the menu opens
    connect(imprime, &QMenu::aboutToShow, this, [this, imprime] {
        for (QAction* a : imprime->actions())
            if (a != MenuPadrao) imprime->removeAction(a), a->deleteLater();
        const QDir pasta(CaminhoRelatorio(ListaFicha, QString()));
        for (const QFileInfo& f : pasta.entryInfoList({QStringLiteral("*.rtm"), QStringLiteral("*.RTM")},
                                                      QDir::Files, QDir::Name | QDir::IgnoreCase)) {
            QAction* a = imprime->addAction(f.completeBaseName().toUpper());
            const QString arquivo = f.absoluteFilePath();
            connect(a, &QAction::triggered, this,
                    [this, arquivo] { Protegido(this, [&] { MenuPadraoClick(arquivo); }); });
        }
    });
    OkBtn->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(OkBtn, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenuPrincipal->popup(OkBtn->mapToGlobal(p)); });
}

// "Salva": saves without printing from now on.
void TfrmParceiro::MenuItemSalvaClick() {
    MenuItemSalva->setChecked(true);
    MenuItemSalvaImprime->setChecked(false);
    ImprimeAposGravar = false;
    ModeloFicha.clear();
    CarregaGlifo(OkBtn, ImagemSalva, 16);
    OKBtnClick();
}

// "Padrão" or a template of the report folder: saves and prints the registration record.
void TfrmParceiro::MenuPadraoClick(const QString& Modelo) {
    MenuItemSalva->setChecked(false);
    MenuItemSalvaImprime->setChecked(true);
    ImprimeAposGravar = true;
    ModeloFicha = Modelo;
    CarregaGlifo(OkBtn, ImagemSalvaImprime, 16);
    OKBtnClick();
}

// The registration record of the partner named by the key fields, in the report window.
void TfrmParceiro::ImprimeFichaCadastral() {
    TdmFichaCadastral dados(dm_->Conexao());
    const QString filial = EditFilial->Value();
    const QString codigo = EditCodigo->text().trimmed().rightJustified(6, QLatin1Char(' '));
    dados.Abre(filial, codigo);
    TReportForm* form = nullptr;
    TFRMRELATORIOS relatorio(
        this, [&dados] { return std::make_unique<TfrmRelatorioFichaCadastral>(&dados.DimHistorico); }, form,
        QStringLiteral("rpHisParCadastros"), QStringLiteral("dsHisParCadastros"),
        CaminhoRelatorio(ListaFicha, ModeloFicha), QString(), filial, codigo, QString(), QString(), QString(),
        false, true, QString());
    if (!relatorio.isVisible()) Dialogs().ShowModal(&relatorio);
}
