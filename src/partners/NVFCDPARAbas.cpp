// The rules applied when the user enters a page of the partner form.
#include "foundation/NVUFNGERControles.h"
#include "foundation/NVUMensagens.h"
#include "partners/NVFCDPAR.h"
#include "platform/DBControls.h"
#include "platform/DBGrid.h"
#include "shell/NVFPRINC.h"

#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTreeWidget>

// Reacts when the partner form moves to another page. The show routine of the entered page goes
// first; then the typed code, the permissions and the open partner row are gathered into a
// TContextoAba, RegraAba turns that into a decision, and AplicaDecisao carries it out on the form.
// The decision refers to widgets by object name, so renaming a widget detaches its rule without
// any error.
void TfrmParceiro::FicharioChange() {
    // the page's own showing first, then the access rules of the page entered
    QWidget* pagina = Fichario->currentWidget();
    if (pagina == Ficha3)
        Ficha3Show();
    else if (pagina == Ficha4)
        Ficha4Show();
    else if (pagina == TabContaCorrente)
        TabContaCorrenteShow();
    else if (pagina == CreditScore)
        CreditScoreShow();
    TContextoAba c;
    c.Pagina = Fichario->currentWidget() ? Fichario->currentWidget()->objectName() : QString();
    c.Codigo0 = EditCodigo->text().trimmed() == QLatin1String("0");
    c.NovoParceiro = NovoParceiro;
    c.PodeAlterar = PodeAlterarParceiro();
    c.PosicaoTipoPessoa = DBFLGTIP->currentIndex();
    // With no partner row open, both values keep the defaults of TContextoAba.
    if (ClientesAberto()) {
        c.FLGTIP = dm_->Clientes.FieldByName(QStringLiteral("FLGTIP"))->AsInteger();
        c.DESCON = dm_->Clientes.FieldByName(QStringLiteral("DESCON"))->AsFloat();
    }
    c.CamposPersonalizadosCarregados = CamposPersonalizadosCarregados;
    if (Sessao) c.Permissoes = Sessao->Permissoes;
    c.P157 = PermissoesExibicao[157];
    c.P158 = PermissoesExibicao[158];
    c.P159 = PermissoesExibicao[159];
    c.P193 = PermissoesExibicao[193];
    c.Cfg = [this](const QString& coluna) { return Cfg(coluna); };
    AplicaDecisao(RegraAba(c));
    // The current page is asked for again because the decision may just have sent the user back to
    // the first page; Ficha2 is then not shown.
    if (Fichario->currentWidget() == Ficha2) Ficha2Show();
}

void TfrmParceiro::AplicaDecisao(const TDecisaoAba& d) {
    if (d.VoltaPrimeira) {
        // setCurrentIndex signals the page change before it returns, so the flag is up for exactly
        // the length of this jump.
        mudandoPagina_ = true;
        Fichario->setCurrentIndex(0);
        mudandoPagina_ = false;
    }
    if (!d.Aviso.isEmpty()) Mensagem(d.Aviso, TituloAvisoPermissao, 1);
    // Three states: a negative value leaves the grid as it is, 0 locks it, and a positive one
    // opens it except for CLASSIFICACAO, which stays read-only.
    if (d.ParentesEditaveis >= 0 && dm_->Parentes.Active()) {
        for (int i = 0; i < dm_->Parentes.FieldCount(); ++i) {
            TField* f = dm_->Parentes.Fields(i);
            f->ReadOnly = d.ParentesEditaveis == 0 || f->FieldName == QLatin1String("CLASSIFICACAO");
        }
        gdParentes->SetReadOnly(d.ParentesEditaveis == 0);
        gdParentes->viewport()->update();
    }
    for (const auto& [nome, habilita] : d.Habilita)
        if (QWidget* w = findChild<QWidget*>(nome)) w->setEnabled(habilita);
    for (const auto& [nome, habilita] : d.HabilitaComRotulos)
        if (QWidget* w = findChild<QWidget*>(nome)) {
            w->setEnabled(habilita);
            HabilitaControles(w, habilita, true);
        }
    // Each kind of widget has its own way of being read-only, hence the chain of casts. A name
    // that is not found gives null, fails all four casts and is skipped.
    for (const auto& [nome, somenteLeitura] : d.SomenteLeitura) {
        QWidget* w = findChild<QWidget*>(nome);
        if (auto* g = qobject_cast<TwwDBGrid*>(w))
            g->SetReadOnly(somenteLeitura);
        else if (auto* e = dynamic_cast<TDBEdit*>(w))
            e->SetReadOnly(somenteLeitura);
        else if (auto* t = qobject_cast<QPlainTextEdit*>(w))
            t->setReadOnly(somenteLeitura);
        else if (auto* a = qobject_cast<QTreeWidget*>(w))
            a->setEditTriggers(somenteLeitura ? QAbstractItemView::NoEditTriggers
                                              : QAbstractItemView::DoubleClicked);
    }
    for (const auto& [nome, cor] : d.Cores)
        Pinta(nome, cor);
    for (const auto& [campo, titulo] : d.Titulos)
        gridBonus->SetColumnTitle(campo, titulo);
    for (const QString& nome : d.Repinta)
        if (QWidget* w = findChild<QWidget*>(nome)) PintaControles(w);
    if (d.MostraARC) MostraARCEndereco();
    if (d.CarregaPersonalizados) CarregaCamposPersonalizados();
}
