#pragma once
// The never-shown form that lends the shared image lists to every screen. Forms choose their
// button pictures by index; the grey lists give the disabled pictures. The pictures come from the
// Oxygen icon set that scripts/setup installs; an index without a picture draws nothing.

#include <QIcon>
#include <QString>
#include <QPixmap>
#include <vector>

// One picture of a list: its index and the name of the icon in the icon set.
struct TFiguraLista {
    int Indice;
    const char* Icone;
};

class TImageList {
  public:
    // Figuras: the pictures of the list's family, each index once.
    TImageList(const char* name, int size, bool cinza, const std::vector<TFiguraLista>& Figuras);
    const QString Name;
    int Width() const { return size_; }
    int Count() const { return 110; }
    QIcon Icon(int index) const; // read on first use; empty for an index without a picture
    QPixmap Pixmap(int index) const;
    // The icon-set name of the picture at an index (empty for none).
    QString NomeIcone(int index) const;

  private:
    int size_;
    bool cinza_;
    const std::vector<TFiguraLista>& figuras_;
    mutable std::vector<QIcon> icons_;
    mutable std::vector<bool> feitos_; // each picture is read when first asked for
};

// Indices of the form image lists by action or state.
namespace Glifo {
enum : int {
    Zoom = 0,
    Detalhes = 0,
    Ajuda = 2,
    Confirmacao = 2,
    Anexo = 5,
    Anterior = 6,
    Desativar = 9,
    Cancelado = 9,
    Pesquisar = 10,
    Cancelar = 12,
    Copiar = 15,
    Desfazer = 16,
    DesmarcarTodos = 17,
    Editar = 19,
    Saldo = 20,
    EnviarEmail = 21,
    PlanosProduto = 21,
    Lotes = 22,
    Transferido = 23,
    Abrir = 24,
    Aberto = 24,
    Filtro = 25,
    Aplicacoes = 26,
    Proibido = 29,
    Imprimir = 33,
    Informacao = 35,
    Inverter = 37,
    Limpar = 42,
    Fechado = 43,
    MarcarTodos = 44,
    Novo = 49,
    Entregue = 50,
    Ok = 50,
    Pedido = 52,
    Faturado = 55,
    Primeiro = 56,
    Proximo = 60,
    SemPermissao = 65,
    Sair = 71,
    Ultimo = 79,
    Aprovado = 81,
    Marcado = 83,
    Mais = 84,
    Menos = 85,
    Ativar = 88,
    SemPromocao = 91,
    PromocaoQuantidade = 92,
    Alerta = 97,
    EditorGrade = 98,
    Reprovado = 99,
    EmCarga = 102,
    Bonus = 106,
    Presente = 108
};
}

// Indices of the main window's lists (tree menu, header).
namespace FiguraPrincipal {
enum : int {
    VendasTitulos = 11,
    EntregaFutura = 14,
    Parceiro = 37,
    Debitos = 38,
    HistoricoParceiro = 40,
    Produtos = 46,
    Etiquetas = 50,
    HistoricoProduto = 51,
    Movimentacao = 54,
    Saldo = 57,
    Separacao = 63,
    Manutencao = 73,
    Fechar = 76,
    Ajuda = 77,
    Novidades = 78,
    Site = 79
};
}

class TDUMMY {
  public:
    TDUMMY();
    TDUMMY(const TDUMMY&) = delete;
    TDUMMY& operator=(const TDUMMY&) = delete;
    // the pictures of each family of lists
    static const std::vector<TFiguraLista>& FigurasForms();
    static const std::vector<TFiguraLista>& FigurasPrincipais();
    static const std::vector<TFiguraLista>& FigurasTipoProduto();

    TImageList img_forms_cor_16{"img_forms_cor_16", 16, false, FigurasForms()};
    TImageList img_forms_cinza_16{"img_forms_cinza_16", 16, true, FigurasForms()};
    TImageList img_forms_cor_24{"img_forms_cor_24", 24, false, FigurasForms()};
    TImageList img_forms_cinza_24{"img_forms_cinza_24", 24, true, FigurasForms()};
    TImageList img_principais_cor_24{"img_principais_cor_24", 24, false, FigurasPrincipais()};
    TImageList img_principais_cor_16{"img_principais_cor_16", 16, false, FigurasPrincipais()};
    TImageList img_principais_cinza_24{"img_principais_cinza_24", 24, true, FigurasPrincipais()};
    TImageList img_principais_cinza_16{"img_principais_cinza_16", 16, true, FigurasPrincipais()};
    TImageList img_principais_cor_32{"img_principais_cor_32", 32, false, FigurasPrincipais()};
    TImageList img_principais_cinza_32{"img_principais_cinza_32", 32, true, FigurasPrincipais()};
    TImageList imgQuente{"imgQuente", 16, false, FigurasForms()};
    TImageList imgFrio{"imgFrio", 16, true, FigurasForms()};
    TImageList imgQuentePrincipal{"imgQuentePrincipal", 16, false, FigurasPrincipais()};
    TImageList imgFrioPrincipal{"imgFrioPrincipal", 16, true, FigurasPrincipais()};
    TImageList ImgListTipProduto{"ImgListTipProduto", 16, false, FigurasTipoProduto()};
    TImageList ImageList1{"ImageList1", 16, false, FigurasForms()};
    TImageList ImageList2{"ImageList2", 16, false, FigurasForms()};
    TImageList imStatus{"imStatus", 16, false, FigurasForms()};
    TImageList imStatus2{"imStatus2", 16, false, FigurasForms()};
    TImageList img_tar{"img_tar", 16, false, FigurasForms()};

    // The image list of a component path ("DUMMY.img_forms_cor_16", or the bare name, ignoring
    // case); null for any other.
    TImageList* ImageList(const QString& caminho);

  private:
    std::vector<TImageList*> listas_;
};

// The folder of the icon set (its base folder holding the NNxNN sizes); empty when not installed.
QString PastaIcones();

// The process-wide instance (created on first use; needs a GUI application).
TDUMMY& DUMMY();
