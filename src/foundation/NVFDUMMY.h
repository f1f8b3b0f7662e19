#pragma once
// The never-shown form that lends the shared image lists to every screen. Forms choose their
// button pictures by index; the grey lists give the disabled pictures.

#include <QIcon>
#include <QString>
#include <QPixmap>
#include <vector>

class TImageList {
  public:
    TImageList(const char* name, int size, bool cinza);
    const QString Name;
    int Width() const { return size_; }
    int Count() const { return 100; }
    QIcon Icon(int index) const; // drawn on first use
    QPixmap Pixmap(int index) const;

  private:
    int size_;
    bool cinza_;
    mutable std::vector<QIcon> icons_;
};

// Indices of the form image lists by action.
namespace Glifo {
enum : int {
    Zoom = 0,
    Detalhes = 0,
    Ajuda = 2,
    Anexo = 5,
    Anterior = 6,
    Desativar = 9,
    Pesquisar = 10,
    Cancelar = 12,
    Copiar = 15,
    Desfazer = 16,
    DesmarcarTodos = 17,
    Editar = 19,
    EnviarEmail = 21,
    Abrir = 24,
    Filtro = 25,
    Proibido = 29,
    Imprimir = 33,
    Inverter = 37,
    Limpar = 42,
    MarcarTodos = 44,
    Novo = 49,
    Entregue = 50,
    Ok = 50,
    Pedido = 52,
    Primeiro = 56,
    Proximo = 60,
    SemPermissao = 65,
    Sair = 71,
    Ultimo = 79,
    Aprovado = 81,
    Marcado = 83,
    Mais = 84,
    Menos = 85,
    Alerta = 97,
    Reprovado = 99
};
}

class TDUMMY {
  public:
    TDUMMY();
    TDUMMY(const TDUMMY&) = delete;
    TDUMMY& operator=(const TDUMMY&) = delete;
    TImageList img_forms_cor_16{"img_forms_cor_16", 16, false};
    TImageList img_forms_cinza_16{"img_forms_cinza_16", 16, true};
    TImageList img_forms_cor_24{"img_forms_cor_24", 24, false};
    TImageList img_forms_cinza_24{"img_forms_cinza_24", 24, true};
    TImageList img_principais_cor_24{"img_principais_cor_24", 24, false};
    TImageList img_principais_cor_16{"img_principais_cor_16", 16, false};
    TImageList img_principais_cinza_24{"img_principais_cinza_24", 24, true};
    TImageList img_principais_cinza_16{"img_principais_cinza_16", 16, true};
    TImageList img_principais_cor_32{"img_principais_cor_32", 32, false};
    TImageList img_principais_cinza_32{"img_principais_cinza_32", 32, true};
    TImageList imgQuente{"imgQuente", 16, false};
    TImageList imgFrio{"imgFrio", 16, true};
    TImageList imgQuentePrincipal{"imgQuentePrincipal", 16, false};
    TImageList imgFrioPrincipal{"imgFrioPrincipal", 16, true};
    TImageList ImgListTipProduto{"ImgListTipProduto", 16, false};
    TImageList ImageList1{"ImageList1", 16, false};
    TImageList ImageList2{"ImageList2", 16, false};
    TImageList imStatus{"imStatus", 16, false};
    TImageList imStatus2{"imStatus2", 16, false};
    TImageList img_tar{"img_tar", 16, false};

    // The image list of a component path ("DUMMY.img_forms_cor_16", or the bare name, ignoring
    // case); null for any other.
    TImageList* ImageList(const QString& caminho);

  private:
    std::vector<TImageList*> listas_;
};

// The process-wide instance (created on first use; needs a GUI application).
TDUMMY& DUMMY();
