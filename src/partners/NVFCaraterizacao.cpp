/*
 * Shows the characterisation attributes of a partner or an address as an editable tree and passes
 * each edit to the data object Dados, which holds the values. A load fills Dados first and then
 * rebuilds the tree from it. Tree items and Dados.Itens share the same positions, and that is how
 * an edited item finds its value. Whether the top level is open is remembered in the ini file
 * across loads and sessions.
 */
#include "partners/NVFCaraterizacao.h"

#include "foundation/NVUArquivoIni.h"
#include "platform/Application.h"
#include "platform/DataInspector.h"
#include "platform/IniFiles.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString Secao = QStringLiteral("CARACTERIZACAO");
const QString Chave = QStringLiteral("EXPANDIDO");

// Expanded is the default: it holds without an ini file, and also when the file has no such entry.
bool Expandido() {
    const QString arquivo = ArquivoIni();
    return arquivo.isEmpty() || TIniFile(arquivo).ReadBool(Secao, Chave, true);
}

// Rows that are not attributes get no editor and serve as headings. A type without a case of its
// own is edited as plain text.
TDataInspector::TEditor EditorDoTipo(const TItemCaracterizacao& i) {
    if (!i.Atributo()) return TDataInspector::eNenhum;
    if (i.Tipo == QLatin1String("L")) return TDataInspector::eCheckBox;
    if (i.Tipo == QLatin1String("N")) return TDataInspector::eNumero;
    if (i.Tipo == QLatin1String("C")) return TDataInspector::eLista;
    if (i.Tipo == QLatin1String("D")) return TDataInspector::eData;
    return TDataInspector::eTexto;
}

} // namespace

TfrmCaraterizacaoCadastro::TfrmCaraterizacaoCadastro(TCustomConnection* Db, QWidget* parent)
    : TFormulario<QWidget>(parent), Dados(Db) {
    setObjectName(QStringLiteral("frmCaraterizacaoCadastro"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    auto* barra = new QHBoxLayout;
    btnExpandeTudo = new QPushButton(QStringLiteral("Expande"), this);
    btnExpandeTudo->setObjectName(QStringLiteral("btnExpandeTudo"));
    btnContraiTudo = new QPushButton(QStringLiteral("contrai"), this);
    btnContraiTudo->setObjectName(QStringLiteral("btnContraiTudo"));
    barra->addWidget(btnExpandeTudo);
    barra->addWidget(btnContraiTudo);
    barra->addStretch(1);
    v->addLayout(barra);
    di_Caracterizacao = new TDataInspector(this);
    di_Caracterizacao->setObjectName(QStringLiteral("di_Caracterizacao"));
    v->addWidget(di_Caracterizacao, 1);
    di_Caracterizacao->OnItemChanged = [this](QTreeWidgetItem* item) {
        Protegido(this, [&] { ItemAlterado(item); });
    };
    connect(btnExpandeTudo, &QPushButton::clicked, this, [this] { ExpandeTudo(true); });
    connect(btnContraiTudo, &QPushButton::clicked, this, [this] { ExpandeTudo(false); });
}

void TfrmCaraterizacaoCadastro::CarregaCliente(const QString& FilCli, const QString& CodCli) {
    Dados.CarregaCliente(FilCli, CodCli);
    Mostra();
}

void TfrmCaraterizacaoCadastro::CarregaEndereco(const QString& FilCli, const QString& CodCli,
                                                const QString& FilEnd, int NumEnd) {
    Dados.CarregaEndereco(FilCli, CodCli, FilEnd, NumEnd);
    Mostra();
}

// Keeps itens_ parallel to Dados.Itens by adding one item per entry in the same order, and needs
// parents to come before their children: IndicePai 0 looks up the first item already made, a
// negative one gives a top-level row.
void TfrmCaraterizacaoCadastro::Mostra() {
    di_Caracterizacao->clear();
    itens_.clear();
    for (const TItemCaracterizacao& i : Dados.Itens) {
        QTreeWidgetItem* pai = i.IndicePai < 0 ? nullptr : itens_[size_t(i.IndicePai)];
        QTreeWidgetItem* item =
            di_Caracterizacao->AdicionaItem(pai, i.Chave, i.Titulo, EditorDoTipo(i), i.Lista);
        di_Caracterizacao->DefineValor(item, i.Valor);
        if (pai) pai->setExpanded(true);
        itens_.push_back(item);
    }
    // Applies the remembered state over the expansion done in the loop; the call also writes that
    // state back to the ini file.
    ExpandeTudo(Expandido());
}

// The item's position in itens_ is its index in Dados.Itens; an item not in the list is ignored.
// When Dados refuses the value, the cell is blanked and the focus returns to the tree.
void TfrmCaraterizacaoCadastro::ItemAlterado(QTreeWidgetItem* Item) {
    const auto it = std::find(itens_.begin(), itens_.end(), Item);
    if (it == itens_.end()) return;
    const int indice = int(it - itens_.begin());
    if (!Dados.AlteraValor(indice, di_Caracterizacao->Valor(Item))) {
        di_Caracterizacao->DefineValor(Item, QString());
        di_Caracterizacao->setFocus();
        return;
    }
    // a value cut to its decimals shows as stored
    di_Caracterizacao->DefineValor(Item, Dados.Itens[size_t(indice)].Valor);
}

// Serves both the buttons and Mostra. Without an ini path the tree still changes, but the choice
// is not remembered.
void TfrmCaraterizacaoCadastro::ExpandeTudo(bool Expandir) {
    di_Caracterizacao->ExpandeTopo(Expandir);
    const QString arquivo = ArquivoIni();
    if (!arquivo.isEmpty()) TIniFile(arquivo).WriteBool(Secao, Chave, Expandir);
}

// Attribute keys are the digit 1 followed by the code, so code 25 is looked up as "125". Gives
// null when the tree has no such attribute, which callers must test.
QTreeWidgetItem* TfrmCaraterizacaoCadastro::ItemAtributo(int Codigo) const {
    for (QTreeWidgetItem* i : itens_)
        if (di_Caracterizacao->Chave(i) == QStringLiteral("1%1").arg(Codigo)) return i;
    return nullptr;
}
