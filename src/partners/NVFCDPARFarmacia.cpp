// The pharmacy page of the partner form: the chronic diseases and the drugs in use, each a grid
// with a code editor that takes a typed code (looked up when left) or opens its search (the
// button or F4).
#include "partners/NVFCDPAR.h"
#include "partners/NVFLCFarmacia.h"
#include "partners/NVUEventosControle.h"
#include "platform/Application.h"
#include "platform/DBControls.h"
#include "platform/DBGrid.h"
#include "platform/Dialogs.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPushButton* botao(QWidget* pai, const QString& nome, const QString& texto) {
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    return b;
}

} // namespace

TfrmParceiro::TListaFarmacia TfrmParceiro::MontaListaFarmacia(QWidget* Pai, const QString& Sufixo,
                                                              const QString& Titulo, TDataSource* Fonte,
                                                              const QStringList& Colunas) {
    TListaFarmacia l;
    auto* grupo = new QGroupBox(Titulo, Pai);
    auto* v = new QVBoxLayout(grupo);
    auto* barra = new QHBoxLayout;
    l.Codigo = new TDBEdit(grupo);
    l.Codigo->setObjectName(QStringLiteral("cd") + Sufixo);
    l.Codigo->SetDataSource(Fonte);
    l.Codigo->SetDataField(Colunas.first().section(QLatin1Char('\t'), 0, 0));
    l.Pesquisa =
        botao(grupo, QStringLiteral("bt") + Sufixo + QStringLiteral("Pesquisa"), QStringLiteral("..."));
    l.Inclui = botao(grupo, QStringLiteral("btInclui") + Sufixo, QStringLiteral("Inclui"));
    l.Exclui = botao(grupo, QStringLiteral("btExclui") + Sufixo, QStringLiteral("Exclui"));
    barra->addWidget(l.Codigo);
    barra->addWidget(l.Pesquisa);
    barra->addStretch(1);
    barra->addWidget(l.Inclui);
    barra->addWidget(l.Exclui);
    l.Grade = new TwwDBGrid(grupo);
    l.Grade->setObjectName(QStringLiteral("gd") + Sufixo);
    l.Grade->SetDataSource(Fonte);
    l.Grade->Selected.Assign(Colunas);
    l.Grade->ApplySelected();
    v->addLayout(barra);
    v->addWidget(l.Grade, 1);
    Pai->layout()->addWidget(grupo);
    // F4 in the code editor runs its search button
    QPushButton* pesquisa = l.Pesquisa;
    TAoTeclar::Instala(this, l.Codigo, [pesquisa](QKeyEvent* e) {
        if (e->key() != Qt::Key_F4) return false;
        pesquisa->click();
        return true;
    });
    return l;
}

void TfrmParceiro::LigaFarmacia() {
    new QVBoxLayout(tsFarmacia);
    doencas_ = MontaListaFarmacia(
        tsFarmacia, QStringLiteral("doe"), QStringLiteral("Doenças Crônicas"), &dm_->dsdoe,
        {QStringLiteral("codcid\t10\tCódigo\tF"), QStringLiteral("descid\t40\tDoença\tT")});
    remedios_ = MontaListaFarmacia(
        tsFarmacia, QStringLiteral("dru"), QStringLiteral("Remédios em Uso"), &dm_->dsdru,
        {QStringLiteral("coddro\t10\tCódigo\tF"), QStringLiteral("desdro\t40\tRemédio\tT")});
    const std::pair<TListaFarmacia*, TQuery*> listas[] = {{&doencas_, &dm_->qrdoe},
                                                          {&remedios_, &dm_->qrdru}};
    for (const auto& [lista, ds] : listas) {
        TListaFarmacia* l = lista;
        TQuery* q = ds;
        connect(l->Inclui, &QPushButton::clicked, this, [this, q] {
            Protegido(this, [q] {
                if (q->Active()) q->Append();
            });
        });
        connect(l->Exclui, &QPushButton::clicked, this, [this, q] {
            Protegido(this, [q] {
                if (q->Active() && !q->IsEmpty()) q->Delete();
            });
        });
        connect(l->Pesquisa, &QPushButton::clicked, this,
                [this, l, q] { Protegido(this, [&] { PesquisaFarmacia(*l, *q); }); });
        TAoSair::Instala(this, l->Codigo,
                         [this, l, q] { Protegido(this, [&] { CodigoFarmaciaExit(*l, *q); }); });
    }
}

TfrmPesquisaFarmacia& TfrmParceiro::PesquisadorFarmacia(const TListaFarmacia& Lista) {
    if (&Lista == &doencas_) {
        if (!lccid_) lccid_ = std::make_unique<Tfrmlccid>(dm_->Conexao(), this);
        return *lccid_;
    }
    if (!lcdro_) lcdro_ = std::make_unique<Tfrmlcdro>(dm_->Conexao(), this);
    return *lcdro_;
}

// The search of the code editor: on OK its choice goes into the row.
void TfrmParceiro::PesquisaFarmacia(TListaFarmacia& Lista, TQuery& Dados) {
    if (!Dados.Active()) return;
    TfrmPesquisaFarmacia& f = PesquisadorFarmacia(Lista);
    if (Dialogs().ShowModal(&f) != mrOk) return;
    dm_->EscolheFarmacia(Dados, f.dm());
}

// A typed code is looked up when its editor is left.
void TfrmParceiro::CodigoFarmaciaExit(TListaFarmacia& Lista, TQuery& Dados) {
    if (!Dados.Active()) return;
    if (!Lista.Codigo->TextModified()) return;
    // the text as typed: a drug code that is no number is refused like an unknown one
    if (!dm_->ConfereCodigoFarmacia(Dados, PesquisadorFarmacia(Lista).dm(), Lista.Codigo->text()) &&
        Lista.Codigo->isVisible() && Lista.Codigo->isEnabled())
        Lista.Codigo->setFocus();
}
