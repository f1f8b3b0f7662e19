/*
 * Loads the query library at run time, resolves its functions into one table shared by the
 * instances, and turns a folder tree of query files into menu items that run them. The constructor
 * loads the library; the owner then fills in the menu, folder, user and database fields and calls
 * MontaMenu, which refuses to build while Valida reports a problem. Choosing a file item leads to
 * ExecutaConsulta, which connects the library if it is not connected yet and passes it the file
 * path, title, option sum and window geometry. Option items start from Opcoes, are overridden by
 * the user's stored preferences and are written back when triggered.
 */
#include "shell/BIObject.h"
#include "foundation/NVDDB.h"
#include "foundation/NVUFNGERAcesso.h"
#include "foundation/NVUMensagens.h"
#include "platform/CodePage.h"
#include "platform/Dialogs.h"
#include "platform/IniFiles.h"
#include "platform/Paths.h"
#include "platform/Query.h"
#include "platform/SysUtils.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QMenu>
#include <QSettings>
#include <QWidget>

namespace {

using FnVersao = int (*)();
using FnVazio = void (*)();
using FnFileIni = void (*)(char*);
using FnConnect = void (*)(const char*, const char*, const char*, const char*, const char*, const char*,
                           unsigned char);
using FnConnected = bool (*)();
using FnMenuClick = void (*)(const char*, const char*, int, int, int, int, int);
using FnTexto = void (*)(const char*);

// Compared for equality in Carrega, so a newer library is refused just like an older one.
constexpr int VersaoAceita = 3;

// Shared by every instance: the last one to load sets them.
struct TBibliotecaBI {
    bool compativel = false;
    // Counts the instances that hold a loaded library, whatever its version; when it falls to zero
    // the destructor resets the whole table.
    int carregadas = 0;
    // A function the library does not export stays null here, so these pointers are tested before
    // they are called.
    FnConnect Connect = nullptr;
    FnConnected Connected = nullptr;
    FnMenuClick MenuClick = nullptr;
    FnVazio AbrirConfiguracoes = nullptr;
    FnVazio SobreNorvelBI = nullptr;
    FnTexto SetNomeProduto = nullptr;
    FnVazio Disconnect = nullptr;
    QString arquivoIni;
};
TBibliotecaBI& bi() {
    static TBibliotecaBI b;
    return b;
}

const QString Personalizados = QStringLiteral("_  Personalizados _");
const QString Modelos = QStringLiteral("_ Modelos _");

// The header centred among "_" to the length of the longest caption.
QString cabecalho(QString texto, int largura) {
    bool esquerda = true;
    // Adds one "_" at a time, left first, then right. "_ Modelos _" has 11 characters; for a width
    // of 14 it gains one on the left, one on the right and one more on the left: "___ Modelos __".
    // A text already that long comes back unchanged.
    while (texto.size() < largura) {
        texto = esquerda ? QLatin1Char('_') + texto : texto + QLatin1Char('_');
        esquerda = !esquerda;
    }
    return texto;
}

// For the other databases the cancel option is shown disabled and unchecked, and its stored
// preference is neither read nor written.
bool cancelamentoPermitido(TBancoDados t) {
    return t == TBancoDados::bdOracle || t == TBancoDados::bdSQLServer;
}

struct TOpcaoBI {
    const char* nome;
    const char* texto;
    // The bit in Opcoes and the value sent with a query are numbered separately:
    // ndoDifMaiusculaDeMinuscula is 2 in Opcoes but 8 in the call.
    int flag;  // TndOpcao
    int valor; // in the query call
};
// In menu order.
const TOpcaoBI opcoes[] = {
    {"im_TotaisColVirtual", "Ver totais em tela  (Colunas Vituais)", ndoTotaisColVirtual, 16},
    {"im_DifMaiusculaDeMinuscula", "Diferenciar Maiúscula de Minúscula", ndoDifMaiusculaDeMinuscula, 8},
    {"im_CancelarConsultas", "Permitir Cancelamento de Consultas", ndoCancelarConsultas, 64},
    {"im_AjustarPalavra", "Aceitar quebras nos títulos", ndoAjustarPalavra, 4},
    {"im_SepararPalavrasPorLinhas", "Forçar quebra nos títulos", ndoSepararPalavrasPorLinhas, 32},
};

QString secaoPreferencias(const QString& usuario) {
    return QStringLiteral("PREFERENCIAS(") + usuario + QLatin1Char(')');
}

} // namespace

// Returns a reference to the stored function, so assigning to the result replaces the check for
// all instances. ExecutaConsulta runs it just before connecting and skips it when it is empty; an
// exception from it prevents the connection.
std::function<void()>& TNorvelBI::VerificaSessao() {
    static std::function<void()> f = [] {
        // the session's access row must be readable on the main connection; any error aborts
        if (!dmGeral || !dmGeral->Db.Connected()) return;
        VerificaTabelaSessao(&dmGeral->Db);
    };
    return f;
}

QString TNorvelBI::ArquivoBiblioteca() {
    QString nome = NormalizePath(
        QSettings().value(QStringLiteral("NorvelBI/Biblioteca"), QStringLiteral("NorvelBI")).toString());
    // The default given to QSettings covers only a missing key; a key stored with an empty value
    // is caught here.
    if (nome.isEmpty()) nome = QStringLiteral("NorvelBI");
    if (QFileInfo(nome).isAbsolute()) return nome;
    return ExecutableDir() + nome;
}

// Empty until a library has named its file; MontaOpcoes and GravaOpcoes then neither read nor
// write preferences.
QString TNorvelBI::ArquivoPreferencias() {
    if (bi().arquivoIni.isEmpty()) return QString();
    return ExecutableDir() + NormalizePath(bi().arquivoIni);
}

bool TNorvelBI::Compativel() {
    return bi().compativel && bi().carregadas > 0;
}

// True also for a library of the wrong version, which stays loaded; this lets Valida tell a
// missing library from an incompatible one.
bool TNorvelBI::Carregada() {
    return bi().carregadas > 0;
}

TNorvelBI::TNorvelBI(QObject* owner) : QObject(owner) {
    Carrega();
}

TNorvelBI::~TNorvelBI() {
    Desconecta();
    // The items in the about menu belong to that menu, not to this object, so they are removed
    // here. A QPointer whose item went with its menu is null, and deleting null does nothing.
    for (const QPointer<QAction>& a : sobre_)
        delete a.data();
    if (auto* lib = static_cast<QLibrary*>(biblioteca_)) {
        try {
            // Only an instance that loaded the library reaches this point, so the count matches
            // the increments in Carrega. The last one clears the table before unloading, so no
            // pointer into the unloaded library remains in it.
            if (--bi().carregadas <= 0) bi() = TBibliotecaBI();
            lib->unload();
        } catch (...) {
            // unloading errors are of no interest at the end
        }
        delete lib;
    }
}

void TNorvelBI::Carrega() {
    // Cleared first and set again only on the last line, so each early return below leaves
    // Compativel() false.
    bi().compativel = false;
    auto* lib = new QLibrary(ArquivoBiblioteca());
    if (!lib->load()) {
        delete lib;
        Mensagem(QStringLiteral(
                     "Incapaz de carregar o Norvel BI na memória.\nArquivo NorvelBI.dll não foi encontrado."),
                 QStringLiteral("Aviso"), 1);
        return;
    }
    biblioteca_ = lib;
    // Counted before the version check: a library of another version is still held by this
    // instance and is unloaded by its destructor.
    ++bi().carregadas;
    auto versao = reinterpret_cast<FnVersao>(lib->resolve("ObtemVersao"));
    // A library that does not export ObtemVersao counts as version 0 and is refused.
    const int v = versao ? versao() : 0;
    if (v != VersaoAceita) {
        Mensagem(QStringLiteral("Versão da DLL: ") + QString::number(v) +
                     QStringLiteral(" é diferente do esperado: ") + QString::number(VersaoAceita),
                 QStringLiteral("Aviso"), 1);
        return;
    }
    TBibliotecaBI& b = bi();
    b.Connect = reinterpret_cast<FnConnect>(lib->resolve("Connect"));
    b.Connected = reinterpret_cast<FnConnected>(lib->resolve("Connected"));
    b.MenuClick = reinterpret_cast<FnMenuClick>(lib->resolve("MenuClick"));
    b.AbrirConfiguracoes = reinterpret_cast<FnVazio>(lib->resolve("AbrirConfiguracoes"));
    b.SobreNorvelBI = reinterpret_cast<FnVazio>(lib->resolve("SobreNorvelBI"));
    b.SetNomeProduto = reinterpret_cast<FnTexto>(lib->resolve("SetNomeProduto"));
    b.Disconnect = reinterpret_cast<FnVazio>(lib->resolve("Disconnect"));
    if (auto prepara = reinterpret_cast<FnVazio>(lib->resolve("PrepareAmbiente"))) prepara();
    // Cleared so that a name given by an earlier load does not survive when this library exports
    // no ObtemFileIni.
    b.arquivoIni.clear();
    if (auto fileIni = reinterpret_cast<FnFileIni>(lib->resolve("ObtemFileIni"))) {
        // The library writes the name into this buffer as Windows-1252 bytes. It starts zeroed, so
        // a call that writes nothing gives an empty name, and the last byte is set to zero again
        // so that reading it as a string ends inside the buffer.
        char nome[256] = {};
        fileIni(nome);
        nome[255] = '\0';
        b.arquivoIni = FromWin1252(QByteArray(nome));
    }
    b.compativel = true;
}

void TNorvelBI::SetMenuItem(QMenu* m) {
    menuItem_ = m;
    // The number of items present now marks where the generated part begins. With 2 items,
    // MontaMenu later removes those at index 2 and above, so items added by others after this call
    // are removed too.
    fixos_ = m ? int(m->actions().size()) : 0;
    if (m)
        connect(m, &QMenu::aboutToShow, this, [this] {
            // Opening the menu reports the folder error left by the last MontaMenu, since there is
            // no tree to show.
            if (!erroEstrutura_.isEmpty()) MenuItemClick();
        });
}

void TNorvelBI::SetNomeProduto(const QString& nome) {
    nomeProduto_ = nome;
    // The name is kept in any case, but reaches the library only if a compatible one is loaded at
    // this moment.
    if (Compativel() && bi().SetNomeProduto) bi().SetNomeProduto(ToWin1252(nome).constData());
}

// Checks run in a fixed order and the first failure is returned. BCOServidor and BCOSenha are not
// checked and may be empty. Carregada comes before Compativel, which is also false when nothing is
// loaded.
QString TNorvelBI::Valida() const {
    if (!menuItem_) return QStringLiteral("Informe o MenuItem para o TNorvelBI!");
    if (DirConsulta.isEmpty()) return QStringLiteral("Informe o DirConsulta para o TNorvelBI!");
    if (Usuario.isEmpty()) return QStringLiteral("Informe o Usuario para o TNorvelBI!");
    if (Modulo.isEmpty()) return QStringLiteral("Informe o Modulo para o TNorvelBI!");
    if (BCOAlias.isEmpty()) return QStringLiteral("Informe o Alias para o TNorvelBI!");
    if (BCOUsuario.isEmpty()) return QStringLiteral("Informe o Usuário de Banco de banco para o TNorvelBI!");
    if (!Carregada()) return QStringLiteral("Arquivo NorvelBI.dll não foi encontrado!");
    if (!Compativel()) return QStringLiteral("Versão da DLL é imcompatível!");
    return QString();
}

void TNorvelBI::MontaMenu() {
    const QString erro = Valida();
    if (!erro.isEmpty()) throw Exception(erro);
    const QList<QAction*> itens = menuItem_->actions();
    // Goes from the end down to the first generated item. A submenu is deleted as a menu, which
    // takes its own action with it; a plain action is deleted only when this menu is its parent,
    // so items owned elsewhere are just removed.
    for (int i = int(itens.size()) - 1; i >= fixos_; --i) {
        menuItem_->removeAction(itens[i]);
        if (QMenu* sub = itens[i]->menu(); sub && sub->parent() == menuItem_)
            delete sub;
        else if (itens[i]->parent() == menuItem_)
            delete itens[i];
    }
    for (const QPointer<QAction>& a : sobre_)
        delete a.data();
    sobre_.clear();
    // Cleared before the new scan, or an error from an earlier folder would keep appearing
    // whenever the menu opens.
    erroEstrutura_.clear();
    const QString raiz = WithTrailingDelimiter(NormalizePath(DirConsulta)) + NormalizePath(Modulo);
    MontaPasta(menuItem_, raiz, true);
    if (Opcoes & ndoVerOpcoesEmMenu) MontaOpcoes();
    if (MenuSobre) {
        sobre_ << MenuSobre->addSeparator();
        QAction* a = MenuSobre->addAction(QStringLiteral("Sobre o Norvel BI..."));
        a->setObjectName(QStringLiteral("miSobreNorvelBI"));
        connect(a, &QAction::triggered, this, [] {
            if (TNorvelBI::Compativel() && bi().SobreNorvelBI) bi().SobreNorvelBI();
        });
        sobre_ << a;
    }
}

void TNorvelBI::MenuItemClick() {
    if (erroEstrutura_.isEmpty()) return;
    Dialogs().MessageDlg(erroEstrutura_, QStringLiteral("Erro"), TMsgDlgType::mtError, mbOK);
}

// Adds the subfolders first, each filled by a recursive call, then the files of this folder in two
// groups under disabled headers. Only the top call can fail, and it does so through
// erroEstrutura_, which MenuItemClick shows; MontaMenu ignores the result and still adds the
// option items.
bool TNorvelBI::MontaPasta(QMenu* menu, const QString& pasta, bool topo) {
    const QDir dir(pasta);
    const QStringList pastas =
        dir.exists() ? dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)
                     : QStringList();
    // The top folder needs at least one subfolder: files lying directly in it are not listed
    // without one.
    if (topo && pastas.isEmpty()) {
        erroEstrutura_ = QStringLiteral("Não foi encontrado estrutura de arquivos a partir de:\n") + pasta;
        return false;
    }
    for (const QString& p : pastas) {
        QMenu* sub = menu->addMenu(p);
        sub->setObjectName(p);
        MontaPasta(sub, dir.filePath(p), false);
    }
    const QStringList arquivos = dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    QStringList ndf, ndm;
    for (const QString& a : arquivos) {
        // The extensions are compared in upper case only, so "a.ndf" is not listed. A .NDF whose
        // name starts with "[" is left out; a .NDM with such a name is kept.
        if (a.endsWith(QLatin1String(".NDF")) && !a.startsWith(QLatin1Char('[')))
            ndf << a;
        else if (a.endsWith(QLatin1String(".NDM")))
            ndm << a;
    }
    if (ndf.isEmpty() && ndm.isEmpty()) return true;
    int largura = 0;
    // The 4 characters taken off are the extension, which the captions below do not show either.
    for (const QString& a : ndf + ndm)
        largura = std::max(largura, int(a.size()) - 4);
    auto grupo = [&](const QStringList& lista, const QString& titulo) {
        if (lista.isEmpty()) return;
        QAction* h = menu->addAction(cabecalho(titulo, largura));
        h->setEnabled(false);
        for (const QString& a : lista) {
            QAction* item = menu->addAction(a.left(a.size() - 4));
            // The tooltip is more than a hint: ExecutaConsulta passes it to the library as the
            // path of the query file.
            item->setToolTip(dir.filePath(a));
            item->setStatusTip(dir.filePath(a));
            connect(item, &QAction::triggered, this, [this, item] { ExecutaConsulta(item); });
        }
    };
    grupo(ndf, Personalizados);
    grupo(ndm, Modelos);
    return true;
}

QAction* TNorvelBI::NovaOpcao(const QString& nome, const QString& texto, int flag) {
    QAction* a = menuItem_->addAction(texto);
    // The object name serves both as the key in the preferences file and as the name by which
    // GravaOpcoes and FlagsOpcoes find the item again.
    a->setObjectName(nome);
    a->setCheckable(true);
    a->setChecked(Opcoes & flag);
    return a;
}

void TNorvelBI::MontaOpcoes() {
    const bool cancela = cancelamentoPermitido(BCOTipo);
    QList<QAction*> criadas;
    for (const TOpcaoBI& o : opcoes) {
        QAction* a = NovaOpcao(QString::fromLatin1(o.nome), QString::fromUtf8(o.texto), o.flag);
        if (o.flag == ndoCancelarConsultas && !cancela) {
            a->setEnabled(false);
            a->setChecked(false);
        }
        criadas << a;
    }
    QAction* config = menuItem_->addAction(QStringLiteral("Configurações..."));
    config->setObjectName(QStringLiteral("im_Configuracoes"));
    connect(config, &QAction::triggered, this, [] {
        if (TNorvelBI::Compativel() && bi().AbrirConfiguracoes) bi().AbrirConfiguracoes();
    });
    const QString arquivo = ArquivoPreferencias();
    if (!arquivo.isEmpty()) {
        const TIniFile ini(arquivo);
        const QString secao = secaoPreferencias(Usuario);
        // The state taken from Opcoes is the default for a key the file does not hold. The
        // disabled cancel item is passed over, so a stored value cannot check it.
        for (QAction* a : criadas)
            if (a->isEnabled()) a->setChecked(ini.ReadBool(secao, a->objectName(), a->isChecked()));
    }
    // triggered comes from activating an item, not from setChecked, so loading the preferences
    // above writes nothing back.
    for (QAction* a : criadas)
        connect(a, &QAction::triggered, this, [this] { GravaOpcoes(); });
}

void TNorvelBI::GravaOpcoes() {
    const QString arquivo = ArquivoPreferencias();
    if (arquivo.isEmpty() || !menuItem_) return;
    TIniFile ini(arquivo);
    const QString secao = secaoPreferencias(Usuario);
    const bool cancela = cancelamentoPermitido(BCOTipo);
    for (const TOpcaoBI& o : opcoes) {
        // Skipped so that the forced unchecked state does not overwrite the choice the user saved
        // for a database that allows cancelling.
        if (o.flag == ndoCancelarConsultas && !cancela) continue;
        if (auto* a = menuItem_->findChild<QAction*>(QString::fromLatin1(o.nome), Qt::FindDirectChildrenOnly))
            ini.WriteBool(secao, a->objectName(), a->isChecked());
    }
}

// With the default Opcoes, an Oracle database and no stored preferences the sum is 8 + 64 = 72;
// ndoVerOpcoesEmMenu has no row in the table and adds nothing.
int TNorvelBI::FlagsOpcoes() const {
    int soma = 0;
    for (const TOpcaoBI& o : opcoes) {
        QAction* a = menuItem_ ? menuItem_->findChild<QAction*>(QString::fromLatin1(o.nome),
                                                                Qt::FindDirectChildrenOnly)
                               : nullptr;
        // The item's state wins when it exists; without option items in the menu the bits of
        // Opcoes decide.
        const bool marcado = a ? a->isChecked() : bool(Opcoes & o.flag);
        if (marcado) soma += o.valor;
    }
    return soma;
}

void TNorvelBI::ExecutaConsulta(QAction* item) {
    if (!Compativel()) return;
    TBibliotecaBI& b = bi();
    // The validation and the session check run only when a connection has to be made, not for
    // later queries on an open one.
    if (!b.Connected || !b.Connected()) {
        const QString erro = Valida();
        if (!erro.isEmpty()) throw Exception(erro);
        if (VerificaSessao()) VerificaSessao()();
        // The converted texts are temporaries that live until the end of this call, so their
        // pointers are valid only while Connect runs.
        if (b.Connect)
            b.Connect(ToWin1252(Modulo).constData(), ToWin1252(BCOAlias).constData(),
                      ToWin1252(BCOServidor).constData(), ToWin1252(Usuario).constData(),
                      ToWin1252(BCOUsuario).constData(), ToWin1252(BCOSenha).constData(),
                      static_cast<unsigned char>(BCOTipo));
        // Connect returns nothing, so success is found by asking again; without a connection the
        // query is dropped with no message from here.
        if (!b.Connected || !b.Connected()) return;
    }
    // Only one query window may be open: a visible one is brought to the front and the new query
    // is not run.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("TfrmClass") && w->isVisible()) {
            Mensagem(
                QStringLiteral("Já existe uma consulta do Norvel BI aberta, para executar uma nova consulta "
                               "primeiro finalize-a."),
                QStringLiteral("Aviso"), 2);
            w->raise();
            w->activateWindow();
            return;
        }
    QWidget* janela = Janela ? Janela : qobject_cast<QWidget*>(parent());
    // With neither Janela nor a widget as owner the rectangle is null, and the library receives 0
    // for left, top, width and height.
    const QRect g = janela ? janela->frameGeometry() : QRect();
    QString titulo = item->text();
    // "&" marks a shortcut letter in a menu caption and is taken out of the title.
    titulo.remove(QLatin1Char('&'));
    if (b.MenuClick)
        b.MenuClick(ToWin1252(item->toolTip()).constData(), ToWin1252(titulo).constData(), FlagsOpcoes(),
                    g.left(), g.top(), g.width(), g.height());
}
