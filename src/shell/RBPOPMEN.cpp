/*
 * Fills a print menu with the report templates found on disk and remembers the last one chosen. A
 * popup goes through Popup, AtualizaMenu and Lista: items tagged TagGerado are thrown away, the
 * folders in RBList are scanned, and a new item is added for each file found. A click ends in
 * Escolhe, which records the choice in members and in the ini file and then calls the owner's
 * event. With a tool button attached, Loaded restores the saved choice, CliqueBotao repeats it
 * once, and Salva writes the checked state when the button changes or the menu dies.
 */
#include "shell/RBPOPMEN.h"

#include "foundation/NVUFNGER.h"
#include "platform/DB.h"
#include "platform/Dialogs.h"
#include "platform/IniFiles.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QToolButton>

namespace {

const QString kSecao = QStringLiteral("RBPopupMenu");
const char* const kTag = "Tag";

// An action without the property reads as 0, so the owner's fixed items never pass for generated
// ones.
bool Gerado(const QAction* a) {
    return a->property(kTag).toInt() == TRBPopupMenu::TagGerado;
}

// Takes the suffix without its dot, as QFileInfo gives it: "rtm" matches, ".rtm" would not.
bool ExtensaoModelo(const QString& sufixo) {
    const QString s = sufixo.toUpper();
    return s == QLatin1String("RTM") || s == QLatin1String("R80") || s == QLatin1String("R40");
}

// Unchecks the other checked items of the item's menu, as radio items do.
void MarcaUnico(QAction* item) {
    // Only direct siblings are unchecked; templates inside a sibling's submenu keep their check,
    // which Salva passes over because it enters just the checked top-level item.
    for (QObject* o : item->associatedObjects())
        if (auto* m = qobject_cast<QMenu*>(o))
            for (QAction* irmao : m->actions())
                if (irmao != item && irmao->isCheckable()) irmao->setChecked(false);
    // A fixed item may arrive as a plain action, and only a checkable one can be checked.
    item->setCheckable(true);
    item->setChecked(true);
}

// Depth first, each item before its own submenu, so with duplicate names the first in menu order
// wins.
QAction* Busca(const QMenu* menu, const QString& nome) {
    for (QAction* a : menu->actions()) {
        if (a->objectName() == nome) return a;
        if (a->menu())
            if (QAction* r = Busca(a->menu(), nome)) return r;
    }
    return nullptr;
}

void ColetaModelos(const QMenu* menu, QList<TRBMenuItem*>& r) {
    for (QAction* a : menu->actions()) {
        if (auto* m = qobject_cast<TRBMenuItem*>(a)) r << m;
        if (a->menu()) ColetaModelos(a->menu(), r);
    }
}

// The menu whose actions hold the item (the top-level menu for a top-level item).
QMenu* MenuDe(QAction* item) {
    for (QObject* o : item->associatedObjects())
        if (auto* m = qobject_cast<QMenu*>(o)) return m;
    return nullptr;
}

} // namespace

// Expects the extension with its dot, in any case; anything but ".R80" and ".R40" gets the graphic
// page. The text lines run from x = 5 to 11 for ".R80" and from 5 to 8 for ".R40", at y = 4, 6, 8
// and 10.
QIcon TRBPopupMenu::IconeExtensao(const QString& extensao) {
    const QString e = extensao.toUpper();
    // graphic templates a framed page; text templates lines of 80 or 40 columns
    QPixmap p(16, 16);
    p.fill(QColor(128, 128, 0));
    QPainter g(&p);
    g.fillRect(3, 1, 10, 14, Qt::white);
    g.setPen(Qt::black);
    g.drawRect(3, 1, 9, 13);
    if (e == QLatin1String(".R80") || e == QLatin1String(".R40")) {
        const int largura = e == QLatin1String(".R80") ? 7 : 4;
        for (int y = 4; y <= 11; y += 2)
            g.drawLine(5, y, 4 + largura, y);
    } else {
        g.fillRect(5, 4, 6, 4, QColor(0, 0, 160));
        g.drawLine(5, 10, 10, 10);
    }
    // The painter has to let go of the pixmap before the icon takes a copy of it.
    g.end();
    return QIcon(p);
}

TRBPopupMenu::TRBPopupMenu(QWidget* parent) : QMenu(parent) {
    setObjectName(QStringLiteral("RBPopupMenu"));
    connect(this, &QMenu::aboutToShow, this, &TRBPopupMenu::Popup);
}

// Salva runs here because the actions are children of the menu and still exist; the QMenu base
// destructor deletes them afterwards. The data set is closed only if Lista opened it, and
// exceptions are swallowed because none may leave a destructor. fonte_ is a plain pointer, so the
// data source must outlive the menu.
TRBPopupMenu::~TRBPopupMenu() {
    if (botao_) Salva();
    if (abriuFonte_ && fonte_ && fonte_->DataSet()) {
        try {
            fonte_->DataSet()->Close();
        } catch (...) {
        }
    }
}

void TRBPopupMenu::SetDataSource(TDataSource* fonte, const QString& campo) {
    fonte_ = fonte;
    DataField = campo;
}

void TRBPopupMenu::SetRBToolButton(QToolButton* botao) {
    if (botao_ == botao) return;
    if (botao_) {
        // Must come before botao_ changes: the image key is built from the old button's object
        // name.
        Salva();
        disconnect(conexaoBotao_);
    }
    botao_ = botao;
    // A new button starts without a pending repeat; Loaded has to be called again to arm it.
    ligado_ = false;
    if (botao_) conexaoBotao_ = connect(botao_, &QToolButton::clicked, this, &TRBPopupMenu::CliqueBotao);
}

// This is the stem of the keys: for "Orc" the file name is under "Orc", the full path under
// "Orc_MenuItem" and the button's picture under "Orc_IMAGEM_" plus the button's name.
QString TRBPopupMenu::ChaveIni() const {
    return RBIniVar.trimmed().isEmpty() ? objectName() : RBIniVar;
}

QString TRBPopupMenu::ArquivoIni() const {
    return WithTrailingDelimiter(ExecutableDir()) + ExecutableName() + QStringLiteral(".INI");
}

// Read from the field at each call, so a changed setting takes effect at the next listing. A
// closed data set or a missing field leaves raiz empty and ends in the documents folder too.
QString TRBPopupMenu::PastaRaiz() const {
    QString raiz;
    if (fonte_ && fonte_->DataSet() && fonte_->DataSet()->Active())
        if (TField* f = fonte_->DataSet()->FindField(DataField)) raiz = f->AsString().trimmed();
    // an empty setting or one that names no folder: the user's documents, never the executable's
    if (raiz.isEmpty() || !QFileInfo(NormalizePath(raiz)).isDir()) return PastaDocumentos();
    return WithTrailingDelimiter(NormalizePath(raiz));
}

QString TRBPopupMenu::PastaDoItem(const QString& nomeItem) const {
    if (RBList.Count() == 0) return PastaRaiz();
    // A name without a line of its own falls back to the folder of the first line.
    QString linha = RBList[0];
    for (const QString& l : RBList.Lines())
        if (l.section(QLatin1Char('='), 0, 0) == nomeItem) {
            linha = l;
            break;
        }
    // Everything after the first "=" is the folder, so "Laudos=/a=b" gives "a=b/" below the root.
    // Leading slashes go after normalising, because the loop knows only "/", and the result stays
    // relative to the root.
    QString sub = NormalizePath(linha.section(QLatin1Char('='), 1).trimmed());
    while (sub.startsWith(QLatin1Char('/')))
        sub.remove(0, 1);
    return PastaRaiz() + WithTrailingDelimiter(sub);
}

QAction* TRBPopupMenu::Item(const QString& nome) const {
    return Busca(this, nome);
}

QList<TRBMenuItem*> TRBPopupMenu::ItensModelo() const {
    QList<TRBMenuItem*> r;
    ColetaModelos(this, r);
    return r;
}

void TRBPopupMenu::RemoveGerados(QMenu* menu) {
    // actions() returns a copy of the list, which is what allows removing from the menu inside the
    // loop. Submenus are emptied first, so the test below sees whether anything of the owner's is
    // left.
    for (QAction* a : menu->actions()) {
        if (QMenu* sub = a->menu()) {
            RemoveGerados(sub);
            // a fixed item that only held templates becomes a plain item again
            if (sub->actions().isEmpty() && sub->property(kTag).toInt() == TagGerado) {
                a->setMenu(nullptr);
                sub->deleteLater();
            }
        } else if (Gerado(a)) {
            menu->removeAction(a);
            // Deletion is deferred because a listing may be started from a handler of one of these
            // very items; removeAction already takes it out of sight.
            a->deleteLater();
        }
    }
}

void TRBPopupMenu::AtualizaMenu() {
    // Cleared by hand: the old item lives on until its deferred deletion, so the QPointer would
    // still point to it.
    lembrado_ = nullptr;
    RemoveGerados(this);
    Lista();
}

// The owner's event comes first so that it can still change RBList or the fixed items. The
// previous choice is forgotten here, and Lista sets it again only when it restores the remembered
// template.
void TRBPopupMenu::Popup() {
    if (OnPopup) OnPopup(this);
    arquivo_.clear();
    modelo_.clear();
    AtualizaMenu();
}

void TRBPopupMenu::Lista() {
    if (fonte_ && fonte_->DataSet() && !fonte_->DataSet()->Active()) {
        try {
            fonte_->DataSet()->Open();
            // Set only after Open succeeds, so the destructor leaves alone a data set that
            // somebody else opened.
            abriuFonte_ = true;
        } catch (...) {
            // without the configuration the executable's folder stands in
        }
    }
    // The two values play different parts: the bare file name moves a template to the front of its
    // list, the full path decides which one is checked. If the ini cannot be read both stay empty
    // and nothing is remembered.
    const QString chave = ChaveIni();
    QString ultimo, ultimoItem;
    try {
        const TIniFile ini(ArquivoIni());
        ultimo = ini.ReadString(kSecao, chave, QString());
        ultimoItem = ini.ReadString(kSecao, chave + QStringLiteral("_MenuItem"), QString());
    } catch (...) {
    }
    try {
        for (const QString& linha : RBList.Lines()) {
            const QString nome = linha.section(QLatin1Char('='), 0, 0);
            const QString pasta = PastaDoItem(nome);
            // the missing template folders are made under the configured report folder only, and
            // never the one that stands for "no templates"
            const bool cria = PastaRaiz() != PastaDocumentos() &&
                              !pasta.contains(QStringLiteral("DIRETORIOINVALIDO"), Qt::CaseInsensitive);
            if (cria && !QFileInfo(pasta).isDir() && !CriaDiretorios(pasta))
                Dialogs().MessageDlg(QStringLiteral("Não foi possível criar o diretório ") + pasta,
                                     QStringLiteral("Aviso"), TMsgDlgType::mtWarning, mbOK);

            QFileInfoList arquivos;
            for (const QFileInfo& fi : QDir(pasta).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase))
                if (ExtensaoModelo(fi.suffix())) arquivos << fi;
            bool primeiroLembrado = false;
            for (int i = 0; i < arquivos.size(); ++i)
                if (!ultimo.isEmpty() && arquivos[i].fileName().compare(ultimo, Qt::CaseInsensitive) == 0) {
                    // With A, B, C on disk and C remembered the order becomes C, A, B; the loop
                    // must stop because the move has shifted the indexes.
                    arquivos.move(i, 0);
                    primeiroLembrado = true;
                    break;
                }

            // Files of the root line, and of a line whose item does not exist, go straight into
            // this menu.
            QAction* fixo = nome == Raiz ? nullptr : Item(nome);
            QMenu* destino = this;
            // The submenu is made only when there are files, so a fixed item without templates
            // stays a plain clickable one. The tag lets RemoveGerados take the submenu away again,
            // while one built by the owner is kept.
            if (fixo && !arquivos.isEmpty()) {
                if (!fixo->menu()) {
                    auto* sub = new QMenu(this);
                    sub->setProperty(kTag, TagGerado);
                    sub->setTitle(fixo->text());
                    fixo->setMenu(sub);
                }
                destino = fixo->menu();
            }
            for (int i = 0; i < arquivos.size(); ++i) {
                const QFileInfo& fi = arquivos[i];
                if (i == 0 && !actions().isEmpty()) {
                    QAction* sep = destino->addSeparator();
                    sep->setProperty(kTag, TagGerado);
                    // contador_ is never reset, so a new item cannot share its number with one
                    // still waiting for deletion.
                    sep->setObjectName(QStringLiteral("RBMenuItem%1").arg(++contador_));
                }
                // Only the last extension is dropped: "pedido.v2.rtm" is shown as "PEDIDO.V2".
                auto* item = new TRBMenuItem(fi.completeBaseName().toUpper(), destino);
                item->setObjectName(QStringLiteral("RBMenuItem%1").arg(++contador_));
                item->setProperty(kTag, TagGerado);
                item->setCheckable(true);
                item->Extensao = QLatin1Char('.') + fi.suffix();
                item->Arquivo = fi.fileName();
                item->Pasta = pasta;
                item->setIcon(IconeExtensao(item->Extensao));
                connect(item, &QAction::triggered, this, [this, item] { Escolhe(item); });
                destino->addAction(item);
            }

            // with a tool button the remembered template comes back checked
            if (botao_ && primeiroLembrado && !arquivos.isEmpty()) {
                // A check already set on a sibling of the fixed item, or directly below one, takes
                // precedence over the remembered template.
                bool algumMarcado = false;
                if (QMenu* irmaos = fixo ? MenuDe(fixo) : this)
                    for (QAction* a : irmaos->actions()) {
                        if (a->isChecked()) algumMarcado = true;
                        if (a->menu())
                            for (QAction* f : a->menu()->actions())
                                if (f->isChecked()) algumMarcado = true;
                    }
                const QString caminho = pasta + arquivos[0].fileName();
                // The name alone is not enough: if two folders both hold "A.RTM", each lists it
                // first, but only the one whose full path equals the saved value is checked.
                if (!algumMarcado && caminho.compare(ultimoItem, Qt::CaseInsensitive) == 0) {
                    auto* item = qobject_cast<TRBMenuItem*>(destino->actions().last());
                    for (QAction* a : destino->actions())
                        if (auto* m = qobject_cast<TRBMenuItem*>(a);
                            m && m->Arquivo == arquivos[0].fileName()) {
                            item = m;
                            break;
                        }
                    if (item) {
                        MarcaUnico(item);
                        if (fixo) MarcaUnico(fixo);
                        arquivo_ = item->Arquivo;
                        modelo_ = caminho;
                        lembrado_ = item;
                    }
                }
            }
        }
    } catch (...) {
        // the listing ends; the items added so far stay
    }
}

// The choice is stored before the ini is touched, and the owner's event comes last, so the handler
// can already read ArquivoEscolhido and ModeloEscolhido. The full path is saved only with a tool
// button; without one, the file name just affects the order of the next listing.
void TRBPopupMenu::Escolhe(TRBMenuItem* item) {
    if (!item) return;
    arquivo_ = item->Arquivo;
    modelo_ = item->Pasta + item->Arquivo;
    MarcaUnico(item);
    // its fixed item is checked too, so the choice is what the menu saves
    if (QMenu* m = MenuDe(item); m && m != this && m->menuAction()) MarcaUnico(m->menuAction());
    try {
        TIniFile ini(ArquivoIni());
        ini.WriteString(kSecao, ChaveIni(), arquivo_);
        if (botao_) ini.WriteString(kSecao, ChaveIni() + QStringLiteral("_MenuItem"), modelo_);
    } catch (...) {
        // the choice stands even when it cannot be remembered
    }
    if (OnRBEventItem) OnRBEventItem(item);
}

// Call it after SetRBToolButton and once RBList and the fixed items are in place; without a button
// it does nothing.
void TRBPopupMenu::Loaded() {
    if (!botao_) return;
    const QString chave = ChaveIni();
    const QString imagem = chave + QStringLiteral("_IMAGEM_") + botao_->objectName();
    QString valor;
    try {
        const TIniFile ini(ArquivoIni());
        valor = ini.ReadString(kSecao, chave + QStringLiteral("_MenuItem"), QString());
        if (!valor.isEmpty() && ini.ValueExists(kSecao, imagem))
            botao_->setProperty("ImageIndex", ini.ReadInteger(kSecao, imagem, -1));
    } catch (...) {
        return;
    }
    if (valor.isEmpty()) return;
    const std::function<void(QMenu*)> desmarca = [&](QMenu* menu) {
        for (QAction* a : menu->actions()) {
            if (a->isCheckable()) a->setChecked(false);
            if (a->menu()) desmarca(a->menu());
        }
    };
    // Everything is unchecked first, since a leftover check would keep Lista from restoring the
    // template.
    desmarca(this);
    // Finds only a fixed item, saved by its object name. A template was saved as a path, finds
    // nothing here and is restored by the listing that Popup starts.
    if (QAction* item = Item(valor)) {
        MarcaUnico(item);
        if (QMenu* m = MenuDe(item); m && m != this) MarcaUnico(m->menuAction());
    }
    Popup();
    ligado_ = lembrado_ != nullptr;
}

void TRBPopupMenu::CliqueBotao() {
    // The repeat works once: the flag drops before anything else, and later clicks go to
    // OnToolButtonClick. If the remembered item is gone or no longer checked, even this click goes
    // there.
    if (ligado_) {
        ligado_ = false;
        if (lembrado_ && lembrado_->isChecked()) {
            Escolhe(lembrado_);
            return;
        }
    }
    if (OnToolButtonClick) OnToolButtonClick();
}

void TRBPopupMenu::Salva() {
    if (!botao_) return;
    try {
        TIniFile ini(ArquivoIni());
        const QString chave = ChaveIni();
        ini.WriteInteger(kSecao, chave + QStringLiteral("_IMAGEM_") + botao_->objectName(),
                         botao_->property("ImageIndex").isValid() ? botao_->property("ImageIndex").toInt()
                                                                  : -1);
        // Deleted first, so that with nothing checked no old choice survives in the file.
        ini.DeleteKey(kSecao, chave + QStringLiteral("_MenuItem"));
        // Only the first checked top-level item counts. If it has a submenu, its first checked
        // child is saved instead, and without one the key stays deleted.
        for (QAction* a : actions()) {
            if (!a->isChecked()) continue;
            // a template is remembered by its full path, which the next listing compares
            const auto valorDe = [](QAction* x) {
                auto* m = qobject_cast<TRBMenuItem*>(x);
                return m ? m->Pasta + m->Arquivo : x->objectName();
            };
            QString valor;
            if (!a->menu()) {
                valor = valorDe(a);
            } else {
                for (QAction* filho : a->menu()->actions())
                    if (filho->isChecked()) {
                        valor = valorDe(filho);
                        break;
                    }
            }
            if (!valor.isEmpty()) ini.WriteString(kSecao, chave + QStringLiteral("_MenuItem"), valor);
            break;
        }
    } catch (...) {
        // the state is only a convenience: an ini that cannot be written loses it
    }
}
