#include "order/NVURegrasAuxiliaresPedido.h"

#include "foundation/NVUFuncoes.h"
#include "order/NVUArredonda.h"
#include "platform/Query.h"

#include <cmath>

namespace RegrasAuxiliares {

QString FormataNumPed(const QString& Texto) {
    const QString dez = PreencheEsquerda(Texto.trimmed(), QLatin1Char('0'), 10);
    return PreencheEsquerda(dez.mid(2, 10), QLatin1Char('0'), 8);
}

QString ConfereTamanhoObservacao(QStringList& Linhas, int MaximoLinhas, int MaximoColunas,
                                 const QString& Tipo) {
    QStringList cheias;
    for (const QString& l : Linhas)
        if (!l.trimmed().isEmpty()) cheias << l;
    Linhas = cheias;
    if (MaximoLinhas <= 0 || MaximoColunas <= 0) return QString();
    if (Linhas.size() > MaximoLinhas)
        return QStringLiteral("Máximo de Linhas (") + QString::number(MaximoLinhas) +
               QStringLiteral(") excedido para observação de ") + Tipo + QLatin1Char('.');
    for (const QString& l : Linhas)
        if (l.size() > MaximoColunas)
            return QStringLiteral("Máximo de Colunas (") + QString::number(MaximoColunas) +
                   QStringLiteral(") excedido para observação de ") + Tipo + QLatin1Char('.');
    return QString();
}

bool RestricaoCliente(const QString& FILCLI, const QString& CODCLI, const QString& VC_FILCLI,
                      const QString& VC_CODCLI, const QString& RESTRICAO_VINCULO) {
    if (FILCLI.trimmed() == VC_FILCLI.trimmed() && CODCLI.trimmed() == VC_CODCLI.trimmed()) return false;
    return RESTRICAO_VINCULO.trimmed() == QLatin1String("T");
}

bool ConsultaSaldo(const TEstoqueLinha& l) {
    if (l.VendeSemEstoque && l.TIPENT.trimmed() == QLatin1String("5")) return false;
    if (l.NUMFOR.trimmed().isEmpty() && l.ValidaEstoqueExterno) return false;
    return l.TIPPRO != 1 && l.TIPPRO != 2;
}

double Pendente(const TEstoqueLinha& l) {
    return std::fabs((l.ConsideraEntradaPendente ? l.QTDENT_PEN : 0) -
                     (l.ConsideraSaidaPendente ? l.QTDSAI_PEN : 0));
}

bool AvisaEstoque(const TEstoqueLinha& l, double Saldo, double Quantidade) {
    if (!ConsultaSaldo(l)) return false;
    return Arredonda::R4(Saldo - Quantidade - Pendente(l)) < 0 && !l.REFPRO.trimmed().isEmpty() &&
           l.VALEST.trimmed() == QLatin1String("T") && l.TIPENT.trimmed() != QLatin1String("7") &&
           l.ValidaEstoqueOrder && !l.Tinta;
}

bool TEstoquesTipoEntrega::Vazio() const {
    for (const QVariant& v : Tipo)
        if (!v.isNull() && !v.toString().trimmed().isEmpty()) return false;
    return true;
}

std::optional<int> EstoquePorTipoEntrega(const TEstoquesTipoEntrega& Estoques, int TipoEntrega) {
    static const int usados[] = {0, 1, 2, 3, 5, 7};
    for (int t : usados) {
        if (t != TipoEntrega) continue;
        const QVariant& v = Estoques.Tipo[t];
        if (v.isNull() || v.toString().trimmed().isEmpty()) return std::nullopt;
        return v.toInt();
    }
    return std::nullopt;
}

TEstoquesTipoEntrega LeEstoquesTipoEntrega(const TDataSet& Filial) {
    TEstoquesTipoEntrega r;
    if (!Filial.Active() || Filial.IsEmpty()) return r;
    for (int t : {0, 1, 2, 3, 4, 5, 7})
        if (const TField* f = Filial.FindField(QStringLiteral("MUL_TIPENT") + QString::number(t)))
            r.Tipo[t] = f->Value();
    return r;
}

QString InstalacaoTecnico(const QString& INSTAR) {
    return INSTAR == QLatin1String("T") ? INSTAR : QStringLiteral("U");
}

QString ItensSemTipoPagamento(const std::vector<TItemTipoPagamento>& Itens) {
    QString texto;
    for (const TItemTipoPagamento& i : Itens) {
        if (!i.SemTipoPagamento || !i.ComEquipamento) continue;
        if (!texto.isEmpty()) texto += QStringLiteral("\n\r");
        texto += QStringLiteral("O Tipo de Pagamento não foi informado para o Item nro: ") +
                 QString::number(i.NUMITE);
    }
    return texto;
}

} // namespace RegrasAuxiliares

namespace {

TValoresSQL Chave(const QString& Filial, const QString& Tipo, const QString& Numero) {
    return {{QStringLiteral("FILIAL"), Filial},
            {QStringLiteral("TIPO"), Tipo},
            {QStringLiteral("NUMERO"), Numero}};
}

bool Vazio(const QString& s) {
    return s.trimmed().isEmpty();
}

} // namespace

bool TConsultasAuxiliaresPedido::Emitente(const QString& CODFIL, QString& RAZSOC, QString& CGCFIL) {
    auto q = AbreConsulta(
        conexao_,
        {QStringLiteral(" SELECT RAZSOC, CGCFIL FROM TD_FIL"), QStringLiteral("  WHERE CODFIL = :CODFIL")},
        {{QStringLiteral("CODFIL"), CODFIL}});
    if (q->Eof()) return false;
    RAZSOC = q->FieldByName(QStringLiteral("RAZSOC"))->AsString();
    CGCFIL = q->FieldByName(QStringLiteral("CGCFIL"))->AsString();
    return true;
}

QStringList TConsultasAuxiliaresPedido::SqlEstoquesTipoEntrega() {
    return {QStringLiteral(" SELECT MUL_TIPENT0, MUL_TIPENT1, MUL_TIPENT2, MUL_TIPENT3, MUL_TIPENT4,"),
            QStringLiteral("        MUL_TIPENT5, MUL_TIPENT7 FROM TD_FIL"),
            QStringLiteral("  WHERE CODFIL = :CODFIL")};
}

QString TConsultasAuxiliaresPedido::DescricaoEstoque(int CODMUL) {
    auto q = AbreConsulta(
        conexao_, {QStringLiteral(" SELECT DESMUL FROM TD_MUL"), QStringLiteral("  WHERE CODTAB = :CODMUL")},
        {{QStringLiteral("CODMUL"), CODMUL}});
    return q->Eof() ? QString() : q->Fields(0)->AsString();
}

void TConsultasAuxiliaresPedido::CancelaEncomendaItem(const QString& Filial, const QString& Tipo,
                                                      const QString& Numero, const QString& Item) {
    CancelaEncomendasItens(Filial, Tipo, Numero, {Item.trimmed().toInt()});
}

void TConsultasAuxiliaresPedido::CancelaEncomendasItens(const QString& Filial, const QString& Tipo,
                                                        const QString& Numero, const QList<int>& Itens) {
    if (Itens.isEmpty()) return;
    QVariantList numeros;
    for (int item : Itens)
        numeros << item;
    TValoresSQL v = Chave(Filial, Tipo, Numero);
    v.push_back({QStringLiteral("ITENS"), numeros});
    // held with the save's other writes, run at once otherwise; one statement whatever the lines
    CriaConsulta(conexao_,
                 {QStringLiteral("UPDATE TT_IVEXIPE SET"), QStringLiteral("  FLGEST = 'C'"),
                  QStringLiteral(" WHERE FILPED = :FILIAL"), QStringLiteral("   AND TIPPED = :TIPO"),
                  QStringLiteral("   AND NUMPED = :NUMERO"),
                  QStringLiteral("   AND NUMITE = ANY (CAST(:ITENS AS NUMERIC[]))"),
                  QStringLiteral("   AND FLGEST <> 'C'")},
                 v)
        ->Escreve(nullptr);
}

QVariant TConsultasAuxiliaresPedido::VersaoArmazenada(const QString& CODFIL, const QString& TIPPED,
                                                      const QString& NUMPED) {
    auto q = AbreConsulta(conexao_,
                          {QStringLiteral("SELECT SIGNAT"), QStringLiteral("  FROM TT_ORC"),
                           QStringLiteral(" WHERE CODFIL = :FILIAL"), QStringLiteral("   AND TIPPED = :TIPO"),
                           QStringLiteral("   AND NUMPED = :NUMERO")},
                          Chave(CODFIL, TIPPED, NUMPED));
    return q->Eof() ? QVariant() : q->Fields(0)->Value();
}

bool TConsultasAuxiliaresPedido::PossuiCargaFechada(const QString& Numero, const QString& Tipo,
                                                    const QString& Filial, int Item) {
    if (Vazio(Numero) || Vazio(Tipo) || Vazio(Filial)) return false;
    // any separation row in a closed load counts, whatever order the rows come in
    QStringList sql{QStringLiteral("SELECT COUNT(*) AS FECHADAS"),
                    QStringLiteral("  FROM TT_IVO IVO INNER JOIN TT_ROM ROM ON ROM.CODFIL = IVO.FILROM"),
                    QStringLiteral("                                       AND ROM.SEQUEN = IVO.SEQROM"),
                    QStringLiteral(" WHERE IVO.FILPED = :FILIAL"),
                    QStringLiteral("   AND IVO.NUMPED = :NUMERO"),
                    QStringLiteral("   AND IVO.TIPPED = :TIPO"),
                    QStringLiteral("   AND IVO.FLGEST IN ('P','E','O','D')"),
                    QStringLiteral("   AND ROM.FLGEST = 'F'")};
    TValoresSQL v = Chave(Filial, Tipo, Numero);
    if (Item > 0) {
        sql << QStringLiteral("   AND IVO.NUMITE = :ITEM");
        v.push_back({QStringLiteral("ITEM"), Item});
    }
    return AbreConsulta(conexao_, sql, v)->Fields(0)->AsInteger() > 0;
}

bool TConsultasAuxiliaresPedido::PossuiItensEmAberto(const QString& Numero, const QString& Tipo,
                                                     const QString& Filial) {
    if (Vazio(Numero) || Vazio(Tipo) || Vazio(Filial)) return false;
    auto q = AbreConsulta(
        conexao_,
        {QStringLiteral("SELECT COUNT(*) AS QTD"), QStringLiteral("  FROM TT_IOR IOR"),
         QStringLiteral(" WHERE IOR.CODFIL = :FILIAL"), QStringLiteral("   AND IOR.NUMPED = :NUMERO"),
         QStringLiteral("   AND IOR.TIPPED = :TIPO"), QStringLiteral("   AND IOR.FLGEST NOT IN ('E','C')")},
        Chave(Filial, Tipo, Numero));
    return q->Fields(0)->AsInteger() > 0;
}
