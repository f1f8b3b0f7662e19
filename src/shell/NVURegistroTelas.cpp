/*
 * Keeps the program's lookup tables of screens, initial objects and initial dialogs, each mapping
 * a name to the factory that creates it, and attaches lists of data sets to objects. The name
 * tables are shared by the whole process and ignore letter case and outer blanks. The data set
 * lists live in a hidden child of their owner instead, so they need no table and end with it.
 */
#include "shell/NVURegistroTelas.h"

#include <QObject>
#include <map>

namespace {

// Being local to a function, the map is constructed on first use, so a registration made during
// static initialization already finds it; registro() works the same way.
std::map<QString, TTelaRegistrada>& telas() {
    static std::map<QString, TTelaRegistrada> t;
    return t;
}

struct Registro {
    std::map<QString, TFabricaObjeto> objetos;
    QStringList ordemObjetos;
    std::map<QString, TFabricaTela> dialogos;
    QStringList ordemDialogos;
};
Registro& registro() {
    static Registro r;
    return r;
}

QString chave(const QString& s) {
    return s.trimmed().toLower();
}

// Holds the data sets of its parent object; goes with it.
class TListaDataSets : public QObject {
  public:
    explicit TListaDataSets(QObject* dono) : QObject(dono) { setObjectName(QStringLiteral("__DataSets")); }
    // The pointers are not owned, and no entry is removed when a data set is destroyed.
    std::vector<TDataSet*> Itens;
};

TListaDataSets* lista(const QObject* dono) {
    for (QObject* o : dono->children())
        if (auto* l = dynamic_cast<TListaDataSets*>(o)) return l;
    return nullptr;
}

} // namespace

void RegistraTela(const QString& Nome, TFabricaTela Fabrica, bool MDI, bool EditorNaCriacao) {
    telas()[chave(Nome)] = TTelaRegistrada{chave(Nome), std::move(Fabrica), MDI, EditorNaCriacao};
}

const TTelaRegistrada* TelaRegistrada(const QString& Nome) {
    // The pointer returned refers into the map: it survives other registrations, but not the
    // removal of this name or LimpaRegistrosTelas.
    auto it = telas().find(chave(Nome));
    return it == telas().end() ? nullptr : &it->second;
}

void RemoveRegistroTela(const QString& Nome) {
    telas().erase(chave(Nome));
}

void RegistraCriacaoInicial(const QString& Classe, TFabricaObjeto Fabrica) {
    Registro& r = registro();
    // The test must precede the assignment, which creates the key. Registering "TfrmA" and then "
    // tfrma " replaces the factory but keeps one entry, with its first position and spelling.
    if (!r.objetos.count(chave(Classe))) r.ordemObjetos << Classe.trimmed();
    r.objetos[chave(Classe)] = std::move(Fabrica);
}

TFabricaObjeto FabricaInicial(const QString& Classe) {
    auto it = registro().objetos.find(chave(Classe));
    return it == registro().objetos.end() ? TFabricaObjeto() : it->second;
}

QStringList ClassesIniciais() {
    return registro().ordemObjetos;
}

void RegistraDialogoInicial(const QString& Classe, TFabricaTela Fabrica) {
    Registro& r = registro();
    if (!r.dialogos.count(chave(Classe))) r.ordemDialogos << Classe.trimmed();
    r.dialogos[chave(Classe)] = std::move(Fabrica);
}

TFabricaTela FabricaDialogoInicial(const QString& Classe) {
    auto it = registro().dialogos.find(chave(Classe));
    return it == registro().dialogos.end() ? TFabricaTela() : it->second;
}

QStringList DialogosRegistrados() {
    return registro().ordemDialogos;
}

void LimpaRegistrosTelas() {
    telas().clear();
    // Replacing the whole structure empties the maps and their order lists together, so they
    // cannot disagree.
    registro() = Registro();
}

void RegistraDataSets(QObject* Dono, std::initializer_list<TDataSet*> DataSets) {
    if (!Dono) return;
    TListaDataSets* l = lista(Dono);
    if (!l) l = new TListaDataSets(Dono);
    for (TDataSet* ds : DataSets)
        if (ds && std::find(l->Itens.begin(), l->Itens.end(), ds) == l->Itens.end()) l->Itens.push_back(ds);
}

std::vector<TDataSet*> DataSetsDe(const QObject* Dono, bool IncluiFilhos) {
    std::vector<TDataSet*> r;
    if (!Dono) return r;
    if (TListaDataSets* l = lista(Dono)) r = l->Itens;
    // The search covers all levels and meets the owner's own list again; the parent test skips it
    // because it was copied above. A data set registered under two owners appears twice.
    if (IncluiFilhos)
        for (QObject* o : Dono->findChildren<QObject*>())
            if (auto* l = dynamic_cast<TListaDataSets*>(o); l && o->parent() != Dono)
                r.insert(r.end(), l->Itens.begin(), l->Itens.end());
    return r;
}
