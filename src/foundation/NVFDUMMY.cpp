#include "foundation/NVFDUMMY.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QStandardPaths>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

// The sizes the icon set is drawn in; a list of another size scales the nearest.
const int kTamanhos[] = {16, 22, 32, 48};

// The context folders of one size of the icon set, in the order a name is looked up: a picture
// found in two contexts always comes from the same one (the last by name). Read once per size.
const QStringList& Contextos(const QString& pasta, int tamanho) {
    static QHash<QString, QStringList> porRaiz;
    const QString raiz = pasta + QStringLiteral("/%1x%1/").arg(tamanho);
    auto it = porRaiz.find(raiz);
    if (it != porRaiz.end()) return *it;
    QStringList contextos = QDir(raiz).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    std::reverse(contextos.begin(), contextos.end());
    for (QString& c : contextos)
        c.prepend(raiz);
    return *porRaiz.insert(raiz, contextos);
}

// Whether a folder holds an entry of that name; a symbolic link counts without being followed
// (most of the icon set's pictures are links).
bool TemEntrada(const QString& arquivo) {
#ifdef Q_OS_UNIX
    struct stat st;
    return ::lstat(QFile::encodeName(arquivo).constData(), &st) == 0;
#else
    return QFileInfo::exists(arquivo);
#endif
}

// One size of an icon from a PNG of the icon set, read by Qt's own PNG reader. QIcon::addFile
// would first ask every image plug-in whether it reads the file (loading each of them, with the
// libraries behind them) before it comes to that reader.
void AdicionaPng(QIcon& icone, const QString& arquivo, int tamanho) {
    QImageReader leitor(arquivo, QByteArrayLiteral("png"));
    leitor.setAutoDetectImageFormat(false);
    QImage imagem;
    if (leitor.read(&imagem) && imagem.size() == QSize(tamanho, tamanho))
        icone.addPixmap(QPixmap::fromImage(std::move(imagem)));
    else
        icone.addFile(arquivo, QSize(tamanho, tamanho)); // a picture of another size: QIcon's own way
}

QIcon Icone(const char* nome) {
    QIcon icone;
    const QString pasta = PastaIcones();
    if (pasta.isEmpty()) return icone;
    const QString png = QLatin1Char('/') + QString::fromLatin1(nome) + QStringLiteral(".png");
    for (int t : kTamanhos)
        for (const QString& contexto : Contextos(pasta, t))
            if (const QString arquivo = contexto + png; TemEntrada(arquivo)) {
                AdicionaPng(icone, arquivo, t);
                break;
            }
    return icone;
}

} // namespace

QString PastaIcones() {
    static const QString pasta = [] {
        const QString env = qEnvironmentVariable("NV_ICON_DIR");
        if (!env.isEmpty()) return env;
        for (const QString& base : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation) +
                                       QStringList{QStringLiteral("/usr/share")}) {
            const QString p = base + QStringLiteral("/icons/oxygen/base");
            if (QFileInfo(p).isDir()) return p;
        }
        return QString();
    }();
    return pasta;
}

const std::vector<TFiguraLista>& TDUMMY::FigurasForms() {
    static const std::vector<TFiguraLista> f = {
        {Glifo::Detalhes, "document-preview"},
        {Glifo::Ajuda, "help-contents"},
        {Glifo::Anexo, "mail-attachment"},
        {Glifo::Anterior, "go-previous"},
        {Glifo::Desativar, "dialog-cancel"},
        {Glifo::Pesquisar, "edit-find"},
        {Glifo::Cancelar, "dialog-close"},
        {Glifo::Copiar, "edit-copy"},
        {Glifo::Desfazer, "edit-undo"},
        {Glifo::DesmarcarTodos, "edit-select-none"},
        {Glifo::Editar, "document-edit"},
        {Glifo::Saldo, "package"},
        {Glifo::EnviarEmail, "mail-send"},
        {Glifo::Lotes, "tag"},
        {Glifo::Transferido, "go-jump"},
        {Glifo::Abrir, "document-open"},
        {Glifo::Filtro, "view-filter"},
        {Glifo::Aplicacoes, "applications-engineering"},
        {Glifo::Proibido, "process-stop"},
        {Glifo::Imprimir, "document-print"},
        {Glifo::Informacao, "dialog-information"},
        {Glifo::Inverter, "object-flip-vertical"},
        {Glifo::Limpar, "edit-clear"},
        {Glifo::Fechado, "document-close"},
        {Glifo::MarcarTodos, "edit-select-all"},
        {Glifo::Novo, "document-new"},
        {Glifo::Ok, "dialog-ok-apply"},
        {Glifo::Pedido, "view-pim-tasks"},
        {Glifo::Faturado, "view-bank"},
        {Glifo::Primeiro, "go-first"},
        {Glifo::Proximo, "go-next"},
        {Glifo::SemPermissao, "emblem-locked"},
        {Glifo::Sair, "application-exit"},
        {Glifo::Ultimo, "go-last"},
        {Glifo::Aprovado, "task-accepted"},
        {Glifo::Marcado, "checkbox"},
        {Glifo::Mais, "list-add"},
        {Glifo::Menos, "list-remove"},
        {Glifo::Ativar, "system-reboot"},
        {Glifo::SemPromocao, "format-list-ordered"},
        {Glifo::PromocaoQuantidade, "rating"},
        {Glifo::Alerta, "dialog-warning"},
        {Glifo::EditorGrade, "view-form-table"},
        {Glifo::Reprovado, "task-reject"},
        {Glifo::EmCarga, "package-x-generic"},
        {Glifo::Bonus, "games-highscores"},
        {Glifo::Presente, "gift"},
    };
    return f;
}

const std::vector<TFiguraLista>& TDUMMY::FigurasPrincipais() {
    static const std::vector<TFiguraLista> f = {
        {FiguraPrincipal::VendasTitulos, "view-financial-forecast"},
        {FiguraPrincipal::EntregaFutura, "view-pim-calendar"},
        {FiguraPrincipal::Parceiro, "system-users"},
        {FiguraPrincipal::Debitos, "view-bank-account"},
        {FiguraPrincipal::HistoricoParceiro, "view-history"},
        {FiguraPrincipal::Produtos, "package-x-generic"},
        {FiguraPrincipal::Etiquetas, "tag"},
        {FiguraPrincipal::HistoricoProduto, "office-chart-line"},
        {FiguraPrincipal::Movimentacao, "office-chart-bar"},
        {FiguraPrincipal::Saldo, "view-statistics"},
        {FiguraPrincipal::Separacao, "mail-mark-task"},
        {FiguraPrincipal::Manutencao, "document-edit"},
        {FiguraPrincipal::Fechar, "system-log-out"},
        {FiguraPrincipal::Ajuda, "help-contents"},
        {FiguraPrincipal::Novidades, "get-hot-new-stuff"},
        {FiguraPrincipal::Site, "internet-web-browser"},
    };
    return f;
}

// The kinds of equipment, by the picture number of the equipment types.
const std::vector<TFiguraLista>& TDUMMY::FigurasTipoProduto() {
    static const std::vector<TFiguraLista> f = {
        {0, "package-x-generic"},        {1, "go-home"}, {2, "weather-snow"}, {3, "preferences-system"},
        {4, "applications-engineering"},
    };
    return f;
}

TImageList::TImageList(const char* name, int size, bool cinza, const std::vector<TFiguraLista>& Figuras)
    : Name(QString::fromLatin1(name)), size_(size), cinza_(cinza), figuras_(Figuras) {}

QString TImageList::NomeIcone(int index) const {
    for (const TFiguraLista& f : figuras_)
        if (f.Indice == index) return QString::fromLatin1(f.Icone);
    return QString();
}

QIcon TImageList::Icon(int index) const {
    if (index < 0 || index >= Count()) return QIcon();
    if (icons_.empty()) {
        icons_.resize(Count());
        feitos_.assign(Count(), false);
    }
    if (!feitos_[index]) {
        feitos_[index] = true;
        for (const TFiguraLista& f : figuras_) {
            if (f.Indice != index) continue;
            QIcon ic = Icone(f.Icone);
            // a size the icon set lacks is scaled from its largest picture
            if (!ic.isNull() && ic.actualSize(QSize(size_, size_)).width() < size_) {
                QSize maior;
                for (const QSize& t : ic.availableSizes())
                    if (t.width() > maior.width()) maior = t;
                ic.addPixmap(
                    ic.pixmap(maior).scaled(size_, size_, Qt::KeepAspectRatio, Qt::SmoothTransformation));
            }
            if (cinza_ && !ic.isNull()) ic = QIcon(ic.pixmap(size_, size_, QIcon::Disabled));
            icons_[index] = ic;
        }
    }
    return icons_[index];
}

QPixmap TImageList::Pixmap(int index) const {
    return Icon(index).pixmap(size_, size_);
}

TDUMMY::TDUMMY()
    : listas_{&img_forms_cor_16,
              &img_forms_cinza_16,
              &img_forms_cor_24,
              &img_forms_cinza_24,
              &img_principais_cor_24,
              &img_principais_cor_16,
              &img_principais_cinza_24,
              &img_principais_cinza_16,
              &img_principais_cor_32,
              &img_principais_cinza_32,
              &imgQuente,
              &imgFrio,
              &imgQuentePrincipal,
              &imgFrioPrincipal,
              &ImgListTipProduto,
              &ImageList1,
              &ImageList2,
              &imStatus,
              &imStatus2,
              &img_tar} {}

TImageList* TDUMMY::ImageList(const QString& caminho) {
    QString nome = caminho.trimmed();
    if (nome.startsWith(QLatin1String("DUMMY."), Qt::CaseInsensitive)) nome = nome.mid(6);
    for (TImageList* l : listas_)
        if (l->Name.compare(nome, Qt::CaseInsensitive) == 0) return l;
    return nullptr;
}

TDUMMY& DUMMY() {
    // lives to the end of the process: its pictures must not outlive the application object
    static TDUMMY* d = new TDUMMY;
    return *d;
}
