// The order screen's wholesale grid: entry by code through the colour-by-size table of a branch
// that sells wholesale (the rules are TDigitacaoAtacado's), and the kind of a price table.

#include "order/NVUDigitacaoAtacado.h"
#include "order/NVUEdicaoCampos.h"
#include "order/nvforder.h"
#include "platform/Query.h"

using EdicaoCampos::Define;
using EdicaoCampos::Edita;

namespace {
constexpr auto Txt = &EdicaoCampos::Texto;
} // namespace

// Gives the VAREJO value of a price table. A null query from ConsultaVarejo means the key cannot
// be used, so nothing is sent to the database and the answer is an empty string.
QString TfrmOrder::VerificaVarejo(const QString& FILPRE, const QString& CODPRE) {
    GravaLogPedido(QStringLiteral("VerificaVarejo: ") + FILPRE + QStringLiteral("|") + CODPRE,
                   QStringLiteral("1"));
    auto q = ConsultaVarejo(FILPRE, CODPRE);
    if (!q) return QString();
    q->Open();
    return Txt(*q, "VAREJO");
}

std::unique_ptr<TQuery> TfrmOrder::ConsultaVarejo(const QString& FILPRE, const QString& CODPRE) {
    bool ok = false;
    // The code is bound as an integer: " 12 " becomes 12, while "12A" or a blank text fails the
    // conversion and yields no query at all.
    const int codigo = CODPRE.trimmed().toInt(&ok);
    if (FILPRE.trimmed().isEmpty() || !ok) return nullptr;
    // A null SIGNAT counts as 0 and passes; rows with a negative one are left out.
    return CriaConsulta(
        Conexao(),
        {QStringLiteral("SELECT VAREJO FROM TT_TPR"),
         QStringLiteral(" WHERE CODFIL = :CODFIL AND CODPRE = :CODPRE AND COALESCE(SIGNAT, 0) >= 0")},
        {{QStringLiteral("CODFIL"), FILPRE}, {QStringLiteral("CODPRE"), codigo}});
}

QStringList TfrmOrder::SelecionaGradeAtacado(QString& Codigo, QString& Imagem, bool Tinta,
                                             const QString& FILPGT, const QString& CODPGT,
                                             const QString& FILPRE, const QString& CODPRE,
                                             const QString& FilialReserva, double Quantidade) {
    TDigitacaoAtacado atacado(Conexao());
    return atacado.SelecionaGrade(Codigo, Imagem, Tinta, FILPGT, CODPGT, FILPRE, CODPRE, FilialReserva,
                                  Quantidade);
}

// Three answers are possible: an empty list, one empty string, or "reference;quantity" entries.
// Each is handled apart.
void TfrmOrder::EntradaAtacado(const QString& Codigo, bool Tinta, double Quantidade) {
    TPassosLog passos(dm.Log(), QStringLiteral("EntradaAtacado"));
    TDataSet& it = dm.qr_Item;
    const TTabelaPreco tabela = TabelaUtilizada();
    FResultadoBusca = 1;
    // A local copy, because the selection takes the code by reference and may change it; the
    // single-product case below inserts the changed value.
    QString codigo = Codigo;
    const QStringList escolhidos =
        SelecionaGradeAtacado(codigo, FImagemProduto, Tinta, CampoPedido(QStringLiteral("FILPGT")),
                              CampoPedido(QStringLiteral("CODPGT")), tabela.Filial, tabela.Codigo,
                              Obtem_FilRes(CampoPedido(QStringLiteral("TIPENT"))), Quantidade);
    if (escolhidos.isEmpty()) {
        // nothing chosen: the row keeps the code it had, or goes when it had none
        FResultadoBusca = 0;
        if (!Txt(it, "OLD_REFPRO").trimmed().isEmpty()) {
            Edita(it);
            Define(it, "REFPRO", Txt(it, "OLD_REFPRO"));
            return;
        }
        RemoveLinhaRecusada();
        return;
    }
    // One blank entry stands for the code itself, with quantity 1. It must be caught before the
    // loop, which would make an empty reference of it.
    if (escolhidos.size() == 1 && escolhidos.first().isEmpty()) {
        InsereItensGrade({codigo.trimmed()}, {QStringLiteral("1")});
        return;
    }
    QStringList referencias, quantidades;
    for (const QString& e : escolhidos) {
        // "ABC;3" gives reference "ABC" and quantity "3". Both lists grow together, so equal
        // positions belong to the same entry.
        referencias << e.section(QLatin1Char(';'), 0, 0).trimmed();
        quantidades << e.section(QLatin1Char(';'), 1, 1);
    }
    InsereItensGrade(referencias, quantidades);
}
