#include "foundation/NVFDUMMY.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace {

// Pictures of our own for the indices the forms use; the rest get a numbered tile.
QIcon glifo(int index) {
    QStyle* st = QApplication::style();
    auto std = [&](QStyle::StandardPixmap p) { return st ? st->standardIcon(p) : QIcon(); };
    switch (index) {
    case Glifo::Zoom:
        return std(QStyle::SP_FileDialogContentsView);
    case Glifo::Ajuda:
        return std(QStyle::SP_DialogHelpButton);
    case Glifo::Anterior:
        return std(QStyle::SP_MediaSeekBackward);
    case Glifo::Desativar:
        return std(QStyle::SP_DialogDiscardButton);
    case Glifo::Pesquisar:
        return std(QStyle::SP_FileDialogDetailedView);
    case Glifo::Cancelar:
        return std(QStyle::SP_DialogCancelButton);
    case Glifo::Desfazer:
        return std(QStyle::SP_ArrowBack);
    case Glifo::Editar:
        return std(QStyle::SP_FileDialogInfoView);
    case Glifo::Abrir:
        return std(QStyle::SP_DialogOpenButton);
    case Glifo::Proibido:
        return std(QStyle::SP_BrowserStop);
    case Glifo::Limpar:
        return std(QStyle::SP_DialogResetButton);
    case Glifo::Novo:
        return std(QStyle::SP_FileIcon);
    case Glifo::Ok:
        return std(QStyle::SP_DialogOkButton);
    case Glifo::Primeiro:
        return std(QStyle::SP_MediaSkipBackward);
    case Glifo::Proximo:
        return std(QStyle::SP_MediaSeekForward);
    case Glifo::Sair:
        return std(QStyle::SP_DialogCloseButton);
    case Glifo::Ultimo:
        return std(QStyle::SP_MediaSkipForward);
    case Glifo::Aprovado:
        return std(QStyle::SP_DialogApplyButton);
    case Glifo::Alerta:
        return std(QStyle::SP_MessageBoxWarning);
    case Glifo::Reprovado:
        return std(QStyle::SP_MessageBoxCritical);
    default: {
        QPixmap pm(32, 32);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor::fromHsv((index * 37) % 360, 120, 200));
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(2, 2, 28, 28, 6, 6);
        p.setPen(Qt::black);
        QFont f = p.font();
        f.setPixelSize(14);
        p.setFont(f);
        p.drawText(pm.rect(), Qt::AlignCenter, QString::number(index));
        return QIcon(pm);
    }
    }
}

} // namespace

TImageList::TImageList(const char* name, int size, bool cinza)
    : Name(QString::fromLatin1(name)), size_(size), cinza_(cinza) {}

QIcon TImageList::Icon(int index) const {
    if (index < 0 || index >= Count()) return QIcon();
    if (icons_.empty()) {
        icons_.reserve(Count());
        for (int i = 0; i < Count(); ++i) {
            QIcon ic = glifo(i);
            if (cinza_) ic = QIcon(ic.pixmap(size_, size_, QIcon::Disabled));
            icons_.push_back(ic);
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
