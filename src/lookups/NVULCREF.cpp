/*
 * Turns a typed reference into one grade item along a fixed path: search, refusal of inactive or
 * contract products, opening of the product's queries, choice of the item, then the price, stock
 * and batch checks. The later checks read the current row of qrDin_Consulta, so the choice, direct
 * or through MostraDialogo, has to leave the cursor on the chosen item. Ticks are read from the
 * batch grids after the choice and copied into plain strings.
 */
#include "lookups/NVULCREF.h"

#include "foundation/NVUMensagens.h"
#include "lookups/NVDLOTPSQ.h"
#include "platform/Dialogs.h"
#include "platform/SysUtils.h"
#include "shell/NVUSessao.h"

namespace {
// A search row with this text in REFPRO does not settle the item, so the cross table is shown even
// when it is the only row.
const QString kSemReferencia = QStringLiteral("<...>");

// Closes the queries however the call ends.
struct TFechaConsultas {
    TdmAchaRef& dm;
    ~TFechaConsultas() { dm.FechaTudo(); }
};

bool Marcado(const TDataSet& Ds, int Linha) {
    // A data set without a VIRTUAL column counts as unticked. Reading by row number needs no
    // cursor movement here.
    const TField* v = Ds.FindField(QStringLiteral("VIRTUAL"));
    return v && Ds.ValueAt(Linha, v).toString() == QLatin1String("T");
}
} // namespace

// "T_12" gives 12, and "t_12" does too. "T_" or "T_X" returns false with CodTam set to 0, while a
// name without the prefix leaves CodTam untouched.
bool TAchaRef::TamanhoDaColuna(const QString& Coluna, int& CodTam) {
    if (!Coluna.startsWith(QLatin1String("T_"), Qt::CaseInsensitive)) return false;
    bool ok = false;
    CodTam = Coluna.mid(2).toInt(&ok);
    return ok;
}

bool TAchaRef::EscolheCelula(int CodCor, const QString& Coluna) {
    int tam = 0;
    // A column that is not a size keeps the earlier choice and returns its state, without a new
    // search.
    if (!TamanhoDaColuna(Coluna, tam)) return celula_;
    celula_ = dm_.LocalizaItem(CodCor, tam);
    return celula_;
}

TLoteMarcado TAchaRef::LeMarcas(TdmLotes& Lotes) {
    // The two grids are read independently, so a reserve branch can come back without a batch. A
    // closed data set or one without ticks leaves its fields empty.
    TLoteMarcado r;
    TDataSet& lote = Lotes.qr_Lote;
    if (lote.Active())
        for (int i = 0; i < lote.RecordCount(); ++i)
            if (Marcado(lote, i)) {
                r.NumeroLote = lote.ValueAt(i, lote.FieldByName(QStringLiteral("NUMLOT"))).toString();
                r.FilialFornecedor = lote.ValueAt(i, lote.FieldByName(QStringLiteral("FILFOR"))).toString();
                r.CodigoFornecedor = lote.ValueAt(i, lote.FieldByName(QStringLiteral("CODFOR"))).toString();
                break;
            }
    TDataSet& saldo = Lotes.qr_SaldoLote;
    if (saldo.Active())
        for (int i = 0; i < saldo.RecordCount(); ++i)
            if (Marcado(saldo, i)) {
                r.FilialReserva = saldo.ValueAt(i, saldo.FieldByName(QStringLiteral("CODFIL"))).toString();
                break;
            }
    return r;
}

// With rows A ticked and B current, Valor true leaves A as "F" and B as "T"; Valor false leaves
// both as "F". A closed or empty data set is left alone.
void TAchaRef::Marca(TDataSet& Ds, bool Valor) {
    if (!Ds.Active() || Ds.IsEmpty()) return;
    TField* v = Ds.FieldByName(QStringLiteral("VIRTUAL"));
    v->ReadOnly = false;
    const TBookmark atual = Ds.GetBookmark();
    Ds.DisableControls();
    try {
        Ds.First();
        while (!Ds.Eof()) {
            if (v->AsString() == QLatin1String("T")) {
                Ds.Edit();
                v->SetAsString(QStringLiteral("F"));
                Ds.Post();
            }
            Ds.Next();
        }
        // The loop ended past the last row, so the cursor must return to the user's row before the
        // new value is written.
        Ds.GotoBookmark(atual);
        Ds.Edit();
        v->SetAsString(Valor ? QStringLiteral("T") : QStringLiteral("F"));
        Ds.Post();
    } catch (...) {
        // Each DisableControls needs its EnableControls, also when an edit or post throws.
        Ds.EnableControls();
        throw;
    }
    Ds.EnableControls();
}

int TAchaRef::LocalizaReferencia(QString& RefPro, QString& NomeImagem, QString& NumeroLote,
                                 QString& FilialFornecedorLote, QString& CodigoFornecedorLote,
                                 QString& FilialReserva, double Quantidade, const QString& FilialEstoque,
                                 const QString& FilPre, int CodPre, const QString& FilPgt,
                                 const QString& CodPgt, bool IgnoraValidacoes, bool AvisaNaoEncontrado) {
    TFechaConsultas fecha{dm_};
    celula_ = false;
    dm_.AbreBusca(RefPro);
    TQuery& busca = dm_.qrDin_Busca;
    if (busca.IsEmpty()) {
        if (AvisaNaoEncontrado)
            Mensagem(QStringLiteral("Nenhum produto foi encontrado com este código!"),
                     QStringLiteral("Informação"), 2);
        return 0;
    }
    // The refusals and the product key come from the first row alone.
    busca.First();
    if (busca.FieldByName(QStringLiteral("SIGNAT"))->AsFloat() < 0) {
        Mensagem(QStringLiteral("Produto está desativado!"), QStringLiteral("Erro"), 0);
        return 0;
    }
    if (busca.FieldByName(QStringLiteral("CONTRA"))->AsString() == QLatin1String("S")) {
        Mensagem(QStringLiteral("Não se pode incluir um produto do tipo contrato!"), QStringLiteral("Erro"),
                 0);
        return 0;
    }
    filmat_ = busca.FieldByName(QStringLiteral("FILMAT"))->AsString();
    codmat_ = busca.FieldByName(QStringLiteral("CODMAT"))->AsString();
    usaLote_ = busca.FieldByName(QStringLiteral("USALOT"))->AsString() == QLatin1String("T");
    bool direto = false;
    int cor = 0, tam = 0;
    // One row with a real reference identifies the item, but a batch product still goes to the
    // dialog, where its batch is ticked.
    if (busca.RecordCount() == 1 &&
        busca.FieldByName(QStringLiteral("REFPRO"))->AsString() != kSemReferencia) {
        RefPro = busca.FieldByName(QStringLiteral("REFPRO"))->AsString();
        cor = busca.FieldByName(QStringLiteral("CODCOR"))->AsInteger();
        tam = busca.FieldByName(QStringLiteral("CODTAM"))->AsInteger();
        direto = !usaLote_;
    }
    const TParametrosRef p{FilialEstoque, FilPre, CodPre, FilPgt, CodPgt};
    dm_.AbreTitulo(filmat_, codmat_);
    dm_.AbreConsulta(filmat_, codmat_, p);
    dm_.AbreGrid(filmat_, codmat_, p);

    int resultado = 0;
    if (direto) {
        celula_ = dm_.LocalizaItem(cor, tam);
        resultado = celula_ ? 1 : 0;
    } else {
        resultado = MostraDialogo ? MostraDialogo() : 0;
    }

    const TLoteMarcado marcas = (usaLote_ && Lotes) ? LeMarcas(*Lotes) : TLoteMarcado{};
    // Cleared even when the choice was cancelled, so no batch from an earlier item stays with the
    // caller.
    NumeroLote.clear();
    FilialFornecedorLote.clear();
    CodigoFornecedorLote.clear();
    FilialReserva.clear();
    if (resultado != 1) return resultado;

    TQuery& item = dm_.qrDin_Consulta;
    const bool servico =
        item.FieldByName(QStringLiteral("TIPPRO"))->AsString().trimmed() == QLatin1String("1");
    // This refusal applies to services too; the price and stock checks below skip them.
    if (item.FieldByName(QStringLiteral("FLGEST"))->AsString() == QLatin1String("F") && !IgnoraValidacoes) {
        Mensagem(QStringLiteral("Produto não está disponível nesta tabela de preços!"),
                 QStringLiteral("Erro"), 0);
        return 0;
    }
    if (!servico && !(item.FieldByName(QStringLiteral("PRECOV"))->AsFloat() > 0) && !IgnoraValidacoes) {
        Mensagem(QStringLiteral("Produto não tem um preço cadastrado!"), QStringLiteral("Erro"), 0);
        return 0;
    }
    // The comparison is strict: a balance of 3 for a quantity of 3 passes, while a quantity of 5
    // asks. The question needs both the session's setting and the product's VALEST.
    if (!servico && item.FieldByName(QStringLiteral("SALREA"))->AsFloat() < Quantidade && Sessao &&
        Sessao->ValidaEstoqueOrder && !IgnoraValidacoes &&
        item.FieldByName(QStringLiteral("VALEST"))->AsString() == QLatin1String("T")) {
        if (Mensagem(QStringLiteral("Não existe estoque suficiente para o produto! Continuar?"),
                     QStringLiteral("Confirmação"), 3) != mrYes)
            return 0;
    }
    RefPro = item.FieldByName(QStringLiteral("REFPRO"))->AsString();
    NomeImagem = item.FieldByName(QStringLiteral("NOMIMG"))->AsString();
    if (usaLote_) {
        // A batch number or a supplier branch is enough to count as a batch. A reserve branch
        // alone asks first, and going on returns all four batch arguments empty; with nothing
        // ticked they are empty without a question.
        if (!marcas.NumeroLote.isEmpty() || !marcas.FilialFornecedor.isEmpty()) {
            NumeroLote = marcas.NumeroLote;
            FilialFornecedorLote = marcas.FilialFornecedor;
            CodigoFornecedorLote = marcas.CodigoFornecedor;
            FilialReserva = marcas.FilialReserva;
        } else if (!marcas.FilialReserva.isEmpty()) {
            if (Mensagem(QStringLiteral("Não existe Lote selecionado Filial de Reserva selecionada será "
                                        "desconsiderada! Continuar?"),
                         QStringLiteral("Confirmação"), 3) != mrYes)
                return 0;
        }
    }
    return 1;
}
