// Writing the document on screen: the header, the lines (new ones inserted, changed ones rewritten,
// removed ones deleted), their detail lines and campaign links, the services of the lines, the
// version rule and the printed mark of a quote.
//
// The lines go out through the cached updates of qr_Item, so that a write rolled back with the
// save is sent again by the retry and only the commit makes the rows unchanged. A line rewrite
// that fails is reported and tolerated: it runs under a savepoint of its own, so the rest of
// the save goes on. A step that joined the caller's transaction leaves its end to the caller.

#include "business/NVUNorvelException.h"
#include "foundation/NVUFuncoes.h"
#include "foundation/NVUMensagens.h"
#include "order/NVUEdicaoCampos.h"
#include "order/NVUGravacaoPedido.h"
#include "order/NVUValoresGravados.h"
#include "order/nvforder.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "shell/NVUSessao.h"

#include <QSet>

using EdicaoCampos::Define;
using EdicaoCampos::Edita;

namespace {
constexpr auto Txt = &EdicaoCampos::Texto;
}

namespace {

bool Vazio(const TDataSet& ds, const char* campo) {
    const TField* f = ds.FindField(QLatin1String(campo));
    return !f || f->IsNull() || f->AsString().isEmpty();
}

// Hands the rows of a data set to a handler while its changes are applied, and puts the data
// set's own handler back afterwards, also when the apply fails.
class TTratamentoLinhas {
  public:
    TTratamentoLinhas(TDataSet& ds, std::function<void(TDataSet*, TUpdateKind, TUpdateAction&)> h)
        : ds_(ds), anterior_(std::move(ds.OnUpdateRecord)) {
        ds_.OnUpdateRecord = std::move(h);
    }
    ~TTratamentoLinhas() { ds_.OnUpdateRecord = std::move(anterior_); }
    TTratamentoLinhas(const TTratamentoLinhas&) = delete;
    TTratamentoLinhas& operator=(const TTratamentoLinhas&) = delete;

  private:
    TDataSet& ds_;
    std::function<void(TDataSet*, TUpdateKind, TUpdateAction&)> anterior_;
};

// The values of a line that decide whether it is written again, and their copies as last written.
const std::pair<const char*, const char*> kValoresGravados[] = {{"VLRITE", "OLD_VLRITE2"},
                                                                {"VLRCUS", "OLD_VLRCUS"},
                                                                {"TAXDES", "OLD_TAXDES"},
                                                                {"ORDITE", "OLD_ORDITE"},
                                                                {"FLGEST", "OLD_FLGEST"}};

// The line's values still are those last written: its amounts to 4 decimals, its order and state.
bool IgualAoGravado(TDataSet& i) {
    for (const auto& [campo, antigo] : kValoresGravados) {
        const TField* v = i.FindField(QLatin1String(campo));
        const TField* o = i.FindField(QLatin1String(antigo));
        if (!v || !o) return false;
        if (IsNumericType(v->DataType)
                ? ArredondaDecimais(v->AsFloat(), 4) != ArredondaDecimais(o->AsFloat(), 4)
                : v->AsString() != o->AsString())
            return false;
    }
    return true;
}

// The columns the line's update writes, found once for a pass over the lines (null: the data set
// lacks one, and every line is written).
std::vector<const TField*> CamposGravados(const TDataSet& i) {
    static const QStringList campos = CamposGravadosItem();
    std::vector<const TField*> r;
    r.reserve(size_t(campos.size()));
    for (const QString& nome : campos) {
        const TField* c = i.FindField(nome);
        if (!c) return {nullptr};
        r.push_back(c);
    }
    return r;
}

// Every column the line's update writes still holds what was read or last written (the save went
// over the line and changed nothing it stores; an amount counts as the column keeps it, to its
// decimals): there is nothing to write, and its version stays as it is.
bool NadaAGravar(const std::vector<const TField*>& Campos) {
    for (const TField* c : Campos) {
        if (!c) return false;
        const QVariant v = c->Value(), o = c->OldValue();
        if (v.isNull() != o.isNull()) return false;
        if (v.isNull()) continue;
        if (IsNumericType(c->DataType) && c->Scale >= 0) {
            if (ArredondaDecimais(v.toDouble(), c->Scale) != ArredondaDecimais(o.toDouble(), c->Scale))
                return false;
        } else if (v != o) {
            return false;
        }
    }
    return true;
}

void CopiaValoresGravados(TDataSet& i) {
    Edita(i);
    for (const auto& [campo, antigo] : kValoresGravados)
        Define(i, antigo, i.FieldByName(QLatin1String(campo))->Value());
    i.Post();
}

// The key and amounts of a kit or tint line whose detail lines follow it.
TItemDetalhe DetalheDaLinha(TDataSet& i) {
    auto n = [&](const char* c) { return i.FieldByName(QLatin1String(c))->AsFloat(); };
    return {Txt(i, "CODFIL"), Txt(i, "NUMPED"),
            Txt(i, "TIPPED"), i.FieldByName(QStringLiteral("NUMITE"))->AsInteger(),
            Txt(i, "FILTIN"), Txt(i, "SEQTIN"),
            Txt(i, "DESMAT"), {n("VLRDES"), n("DESRAT"), n("VLRFRE"), n("VLRSEG"), n("VLRCUS"), n("VLRENT")}};
}

struct TLinhaDetalhe {
    TItemDetalhe Item;
    QString FILMAT, CODMAT;
    int CODCOR = 0, CODTAM = 0;
};

TLinhaDetalhe LinhaDetalhe(TDataSet& i) {
    return {DetalheDaLinha(i), Txt(i, "FILMAT"), Txt(i, "CODMAT"),
            i.FieldByName(QStringLiteral("CODCOR"))->AsInteger(),
            i.FieldByName(QStringLiteral("CODTAM"))->AsInteger()};
}

bool TemDetalhes(TDataSet& i) {
    const TField* f = i.FindField(QStringLiteral("TIPDET"));
    return f && !f->IsNull();
}

// What a pass over the lines did.
struct TLinhasAplicadas {
    std::vector<int> Inseridas; // NUMITE of each new line written, in order
    bool Detalhes = false;      // detail lines were created for a new kit or tint line
};

// The pending changes of the lines: what a new line lacks is taken from the header, a new line
// without its required fields is left out (its list of faults is shown), a changed line is
// rewritten under a savepoint, a removed line loses its special-order link first. A kit or tint
// line written here gets its detail lines: created for a new line, recalculated for a rewritten
// one.
// Confere: the persistence step: the required fields of new lines are checked, and a stored line
// whose amounts (to 4 decimals), order and state are those last written is left for the rewrite
// of all lines (Confere false) instead of being rewritten here.
TLinhasAplicadas AplicaLinhas(TfrmOrder& f, bool Confere) {
    TDataSet& p = f.dm.qr_Pedido;
    TDataSet& i = f.dm.qr_Item;
    TLinhasAplicadas r;
    if (!i.Active() || !i.UpdatesPending()) return r;
    QSet<int> incompletas, adiadas;
    std::vector<TLinhaDetalhe> recalcular;
    QDateTime agora;
    {
        TControlesDesligados controles(i);
        TCampoAlteradoDesligado campo(f);
        f.GuardaItemAtual();
        for (i.First(); !i.Eof(); i.Next()) {
            const TUpdateStatus st = i.UpdateStatus();
            if (st == TUpdateStatus::usUnmodified || st == TUpdateStatus::usDeleted) continue;
            if (Txt(i, "TIPENT").trimmed().isEmpty() && !Txt(p, "TIPENT").isEmpty()) {
                Edita(i);
                Define(i, "TIPENT", Txt(p, "TIPENT"));
                i.Post();
            }
            if (st == TUpdateStatus::usModified) {
                if (Confere && IgualAoGravado(i)) {
                    adiadas.insert(i.FieldByName(QStringLiteral("NUMITE"))->AsInteger());
                    continue;
                }
                // a line written earlier in this save and not changed since keeps its copies as
                // they are: touching them would make it pending again and write it a second time
                if (Confere || !IgualAoGravado(i)) CopiaValoresGravados(i);
                if (TemDetalhes(i) && Txt(i, "ITEM_EXCLUIR") == QLatin1String("F"))
                    recalcular.push_back(LinhaDetalhe(i));
                continue;
            }
            // the server's time, read once for all the new lines
            if (Vazio(i, "ATU_EM")) {
                if (!agora.isValid()) agora = f.dm.Agora();
                Edita(i);
                Define(i, "ATU_EM", agora);
                i.Post();
            }
            if (Vazio(i, "FILUSU") || Vazio(i, "CODUSU")) {
                Edita(i);
                Define(i, "FILUSU", Txt(p, "FILUSU"));
                Define(i, "CODUSU", Txt(p, "CODUSU"));
                i.Post();
            }
            if (Confere && !f.TodosItensPreenchidos(&i))
                incompletas.insert(i.FieldByName(QStringLiteral("NUMITE"))->AsInteger());
        }
        f.RestauraItemAtual();
    }
    {
        const std::vector<const TField*> gravados = CamposGravados(i);
        TTratamentoLinhas tratamento(i, [&](TDataSet* ds, TUpdateKind k, TUpdateAction& a) {
            const int numite = ds->FieldByName(QStringLiteral("NUMITE"))->AsInteger();
            switch (k) {
            case TUpdateKind::ukInsert:
                a = incompletas.contains(numite) ? TUpdateAction::uaSkip : TUpdateAction::uaFail;
                if (a == TUpdateAction::uaFail) r.Inseridas.push_back(numite);
                return;
            case TUpdateKind::ukModify:
                if (adiadas.contains(numite)) {
                    a = TUpdateAction::uaDefer;
                    return;
                }
                if (ds == &i && NadaAGravar(gravados)) {
                    a = TUpdateAction::uaApplied;
                    return;
                }
                f.PersisteItem(ds);
                a = TUpdateAction::uaApplied;
                return;
            case TUpdateKind::ukDelete:
                f.ApagaVinculoEncomenda(ds);
                f.ApagaItem(ds);
                a = TUpdateAction::uaApplied;
                return;
            }
        });
        i.ApplyUpdates();
    }
    // the lines written new: their values as written, then the detail lines of a kit or tint
    std::vector<TLinhaDetalhe> novas;
    {
        TControlesDesligados controles(i);
        TCampoAlteradoDesligado campo(f);
        f.GuardaItemAtual();
        for (int numite : r.Inseridas) {
            if (!i.Locate(QStringLiteral("NUMITE"), numite)) continue;
            CopiaValoresGravados(i);
            Edita(i);
            Define(i, "ITEM_INSERIR", QStringLiteral("F"));
            i.Post();
            if (TemDetalhes(i)) novas.push_back(LinhaDetalhe(i));
        }
        f.RestauraItemAtual();
    }
    TControlesDesligados controles(i);
    TCampoAlteradoDesligado campo(f);
    f.GuardaItemAtual();
    for (const TLinhaDetalhe& l : recalcular)
        f.ModificaDetalheItem(l.Item.CODFIL, l.Item.NUMPED, l.Item.TIPPED, l.Item.NUMITE, l.FILMAT, l.CODMAT,
                              l.CODCOR, l.CODTAM, l.Item.FILTIN, l.Item.SEQTIN, l.Item.Valores.VLRDES,
                              l.Item.Valores.DESRAT, l.Item.Valores.VLRFRE, l.Item.Valores.VLRSEG,
                              l.Item.Valores.VLRCUS, l.Item.Valores.VLRENT);
    for (const TLinhaDetalhe& l : novas) {
        // the line stands current: a kit without prices marks it
        if (!i.Locate(QStringLiteral("NUMITE"), l.Item.NUMITE)) continue;
        f.IncluirDetalheItem(l.Item.CODFIL, l.Item.NUMPED, l.Item.TIPPED, l.Item.NUMITE, l.FILMAT, l.CODMAT,
                             l.CODCOR, l.CODTAM, l.Item.FILTIN, l.Item.SEQTIN, l.Item.DESMAT,
                             l.Item.Valores.VLRDES, l.Item.Valores.DESRAT, l.Item.Valores.VLRFRE,
                             l.Item.Valores.VLRSEG, l.Item.Valores.VLRCUS, l.Item.Valores.VLRENT);
        r.Detalhes = true;
        if (i.Locate(QStringLiteral("NUMITE"), l.Item.NUMITE) && Txt(i, "ITEM_EXCLUIR") == QLatin1String("T"))
            f.FRecalcularPlano = true;
    }
    f.RestauraItemAtual();
    return r;
}

} // namespace

TValoresGravados GuardaValoresGravados(TfrmOrder& f) {
    TValoresGravados r;
    TDataSet& i = f.dm.qr_Item;
    if (!i.Active() || i.IsEmpty()) return r;
    i.CheckBrowseMode();
    for (int linha = 0; linha < i.RecordCount(); ++linha) {
        std::vector<QVariant> copias;
        for (const auto& valor : kValoresGravados) {
            const TField* o = i.FindField(QLatin1String(valor.second));
            copias.push_back(o ? i.ValueAt(linha, o) : QVariant());
        }
        r.Linhas[i.ValueAt(linha, i.FieldByName(QStringLiteral("NUMITE"))).toInt()] = std::move(copias);
    }
    return r;
}

void RestauraValoresGravados(TfrmOrder& f, const TValoresGravados& Valores) {
    TDataSet& i = f.dm.qr_Item;
    if (!i.Active() || i.IsEmpty() || Valores.Linhas.empty()) return;
    if (i.State() != TDataSetState::dsBrowse) i.Post();
    TControlesDesligados controles(i);
    TCampoAlteradoDesligado semRegras(f);
    f.GuardaItemAtual();
    for (i.First(); !i.Eof(); i.Next()) {
        const auto l = Valores.Linhas.find(i.FieldByName(QStringLiteral("NUMITE"))->AsInteger());
        if (l == Valores.Linhas.end()) continue;
        size_t n = 0;
        bool muda = false;
        for (const auto& valor : kValoresGravados) {
            const TField* o = i.FindField(QLatin1String(valor.second));
            muda = muda || (o && o->Value() != l->second[n]);
            ++n;
        }
        if (!muda) continue;
        Edita(i);
        n = 0;
        for (const auto& valor : kValoresGravados) {
            if (TField* o = i.FindField(QLatin1String(valor.second))) o->SetValue(l->second[n]);
            ++n;
        }
        i.Post();
    }
    f.RestauraItemAtual();
}

void TfrmOrder::GravaDavPreVenda(const QString& Origem) {
    TDataSet& p = dm.qr_Pedido;
    TDataSet& itens = dm.qr_Item;
    GravaLogPedido(QStringLiteral("GravaDavPreVenda"), QStringLiteral("Pedido: ") + Txt(p, "CODFIL") +
                                                           QStringLiteral(" | ") + Txt(p, "TIPPED") +
                                                           QStringLiteral(" | ") + Txt(p, "NUMPED"));
    const bool impressao = Origem.toUpper() == QLatin1String("TFRMORDER.IMPRIMEORCAMENTO");
    if (OrcamentoImpresso || !FPedidoEditavel) return;
    try {
        TTransactionGuard guarda(Conexao());
        const bool gravaCabecalho = p.Active() && !p.IsEmpty() &&
                                    Txt(p, "DAV_GRAVAR") == QLatin1String("T") &&
                                    !Txt(p, "NUMPED").trimmed().isEmpty();
        if (gravaCabecalho) {
            Edita(p);
            if (qRound64(p.FieldByName(QStringLiteral("VLRTOT"))->AsFloat() * 100) == 0 && itens.Active() &&
                !itens.IsEmpty())
                Define(p, "VLRTOT", itens.FieldByName(QStringLiteral("VLRPGT"))->AsFloat());
            if (p.FieldByName(QStringLiteral("DATPRI"))->IsNull())
                Define(p, "DATPRI", QDateTime(Clock().Now().date(), QTime(0, 0)));
            if (p.FieldByName(QStringLiteral("QTDPAR"))->IsNull()) Define(p, "QTDPAR", 0);
            for (const char* c : {"VLRDES", "SINAL", "VLRPAR", "TAXDES", "VLRSAD"})
                if (TField* campo = p.FindField(QLatin1String(c)); campo && campo->IsNull())
                    Define(p, c, 0.0);
            p.Post();
            ConfereVersaoPedido(*this);
            p.ApplyUpdates();
        }
        // a new line may bring its product suggestion, whose lines are written here too
        const TLinhasAplicadas linhas = AplicaLinhas(*this, true);
        const bool sugeriu = SugereLinhasGravadas(linhas.Inseridas);
        const bool detalhes = linhas.Detalhes || (sugeriu && AplicaLinhas(*this, true).Detalhes);
        GravaCampanhaDeDescontosItens();
        GravaDetalheItens();
        if (impressao || sugeriu || detalhes) {
            bool repetida = false;
            CalculeTotal(QString(), repetida);
            FRecalcularFrete = true;
            CalculeFrete(true, false, false);
            CalculaPlano();
            FPedidoAlterado = true;
            CalculaImpostosComTotais(&p, &itens, true, &dm.qr_Plano);
        }
        // the suggested lines and the detail lines came after the header was written: its totals
        // are written again, so that the stored document adds up
        if ((sugeriu || detalhes) && gravaCabecalho) {
            if (p.State() != TDataSetState::dsBrowse) p.Post();
            dm.upValoresPedido.ExecSQL(TUpdateKind::ukModify,
                                       QStringLiteral("Erro ao gravar os totais do DAV.\r\n"));
        }
        guarda.Commit();
    } catch (const TNorvelException&) {
        throw;
    } catch (const EDatabaseError&) {
        // a database failure stays one: the save keeps the document on screen for a retry
        // instead of undoing it as it does after a refusal
        throw;
    } catch (const Exception& e) {
        throw TNorvelException(e.Message);
    }
}

void TfrmOrder::PersisteItem(TDataSet* Itens) {
    GravaLogPedido(QStringLiteral("PersisteItem"), QStringLiteral("1"));
    // a line that cannot be written fails the whole save: committing the rest would report as
    // saved a document whose stored line is not the one on screen
    dm.upItem.ExecSQL(TUpdateKind::ukModify, QStringLiteral("Erro ao persistir item:") +
                                                 Itens->FieldByName(QStringLiteral("NUMITE"))->AsString() +
                                                 QStringLiteral(".\r\n"));
    GravaLogPedido(QStringLiteral("PersisteItem"), QStringLiteral("2"));
}

void TfrmOrder::ApagaItem(TDataSet* /*Itens*/) {
    GravaLogPedido(QStringLiteral("ApagaItem"), QStringLiteral("1"));
    dm.upItem.ExecSQL(TUpdateKind::ukDelete);
    GravaLogPedido(QStringLiteral("ApagaItem"), QStringLiteral("2"));
}

// A service line is worth its unit value wherever a value of its own is missing; then every
// pending change of the lines is written.
void TfrmOrder::GravaItens(bool /*Flag*/) {
    GravaLogPedido(QStringLiteral("GravaItens"), QStringLiteral("1"));
    TDataSet& i = dm.qr_Item;
    TTransactionGuard guarda(Conexao());
    if (i.Active()) {
        TControlesDesligados controles(i);
        TCampoAlteradoDesligado campo(*this);
        GuardaItemAtual();
        for (i.First(); !i.Eof(); i.Next()) {
            if (Txt(i, "TIPPRO") != QLatin1String("1")) continue;
            const double unitario = i.FieldByName(QStringLiteral("VLRITE"))->AsFloat();
            for (const char* c :
                 {"VLRENT", "OLD_VLRITE2", "OLD_VLRCUS", "VLRCUS", "PRECOV", "PRECOP", "VLRPGT"}) {
                TField* f = i.FindField(QLatin1String(c));
                if (!f || f->AsFloat() > 0) continue;
                Edita(i);
                Define(i, c, unitario);
            }
            if (i.State() != TDataSetState::dsBrowse) i.Post();
        }
        RestauraItemAtual();
    }
    AplicaLinhas(*this, false);
    GravaDetalheItens();
    GravaCampanhaDeDescontosItens();
    guarda.Commit();
    GravaLogPedido(QStringLiteral("GravaItens"), QStringLiteral("2"));
}

void TfrmOrder::GravaServicos() {
    if (!FMostraServicos || !dm.qr_Servicos.Active()) return;
    dm.qr_Servicos.SetFiltered(false);
    dm.qr_Servicos.ApplyUpdates();
    dm.qr_Servicos.First();
}

void TfrmOrder::GravaServicosItens() {
    GravaServicos();
}

int TfrmOrder::ProximaVersao(int Versao) {
    return TdmOrder::ProximoSignat(Versao);
}

namespace {

// What a new line lacks before it can be written, one message a line, named as the seller
// knows each field; Ultimo is the last field missing. Preenche: a missing time of change and a
// missing delivery type (when the header does not show it) are filled first, as the line is
// about to be written; without it (the checks before the save writes anything) a delivery type
// that the header or the user's preference will give is not missing, and nothing is changed.
QString FaltasItemNovo(TfrmOrder& f, TDataSet& i, QString& Ultimo, bool Preenche) {
    const bool tipoPadrao = !f.Tela.Visivel(QStringLiteral("pnEnt"));
    if (Preenche) {
        if (TField* c = i.FindField(QStringLiteral("ATU_EM")); c && c->IsNull()) {
            Edita(i);
            Define(i, "ATU_EM", f.dm.Agora());
        }
        if (Vazio(i, "TIPENT") && tipoPadrao) {
            bool ok = false;
            const int padrao = Sessao->Transportadora.trimmed().toInt(&ok);
            Edita(i);
            Define(i, "TIPENT", QString::number(ok ? padrao : 0));
        }
        if (i.State() != TDataSetState::dsBrowse) i.Post();
    }
    const bool tipoDado = tipoPadrao || !Txt(f.dm.qr_Pedido, "TIPENT").trimmed().isEmpty();
    static const std::pair<const char*, const char*> kObrigatorios[] = {
        {"CODFIL", "Código da Filial deve ser preenchido."},
        {"TIPPED", "Tipo de Pedido deve ser preenchido."},
        {"NUMPED", "Número do Pedido deve ser preenchido."},
        {"NUMITE", "Número do Item deve ser preenchido."},
        {"FLGEST", "Estado do Item deve ser preenchido."},
        {"PROMOC", "Campo Item Promocional deve ser preenchido."},
        {"FILMAT", "Código do Produto deve ser preenchido."},
        {"FILRES", "Filial de Reserva deve ser preenchido."},
        {"CODMAT", "Código do Produto deve ser preenchido."},
        {"ORDITE", "Ordenação do Item deve ser preenchido."},
        {"CODTAM", "Tamanho do Produto deve ser preenchido."},
        {"VLRCUS", "Valor total deve ser preenchido."},
        {"VLRENT", "Valor unitário sem desconto deve ser preenchido."},
        {"VLRITE", "Valor unitário deve ser preenchido."},
        {nullptr, "Valor unitário não pode ser zero."},
        {"VLRPGT", "Valor total sem desconto deve ser preenchido."},
        {"QTDENT", "Quantidade Entregue deve ser preenchido."},
        {"QTDITE", "Quantidade do Item deve ser preenchido."},
        {"MONTAR", "Usa montagem deve ser preenchido."},
        {"CODMUL", "Sub Estoque deve ser preenchido."},
        {"CODCOR", "Cor do Produto deve ser preenchido."},
        {"TIPENT", "Tipo de Entrega deve ser preenchido."},
        {"FLGENC", "Encomenda deve ser preenchido."},
    };
    QString faltas;
    for (const auto& [campo, texto] : kObrigatorios) {
        const bool falta =
            campo ? Vazio(i, campo) &&
                        (Preenche || !tipoDado || QLatin1String(campo) != QLatin1String("TIPENT"))
                  : !Vazio(i, "VLRITE") &&
                        qRound64(i.FieldByName(QStringLiteral("VLRITE"))->AsFloat() * 100) == 0;
        if (!falta) continue;
        faltas += QString::fromUtf8(texto) + QStringLiteral("\r\n");
        Ultimo = QLatin1String(campo ? campo : "VLRITE");
    }
    return faltas;
}

} // namespace

bool TfrmOrder::TodosItensPreenchidos(TDataSet* Itens) {
    GravaLogPedido(QStringLiteral("TodosItensPreenchidos"), QStringLiteral("1"));
    if (!Itens || !Itens->Active()) return false;
    QString ultimo;
    const QString faltas = FaltasItemNovo(*this, *Itens, ultimo, true);
    if (faltas.isEmpty()) return true;
    Dialogs().MessageDlg(faltas, QStringLiteral("Aviso"), TMsgDlgType::mtError, mbOK);
    Tela.DefineColunaAtual(QStringLiteral("gd_Item"), ultimo);
    return false;
}

void ConfereLinhasNovas(TfrmOrder& f) {
    TDataSet& i = f.dm.qr_Item;
    if (!i.Active()) return;
    i.CheckBrowseMode();
    if (!i.UpdatesPending()) return;
    QString faltas, ultimo;
    int linhaFalta = 0;
    {
        TControlesDesligados controles(i);
        TCampoAlteradoDesligado campo(f);
        const int atual = i.IsEmpty() ? 0 : i.FieldByName(QStringLiteral("NUMITE"))->AsInteger();
        i.First();
        while (!i.Eof()) {
            if (i.UpdateStatus() != TUpdateStatus::usInserted) {
                i.Next();
                continue;
            }
            // a new line still waiting for its product is no line of the document
            if (Txt(i, "CODMAT").trimmed().isEmpty()) {
                i.Delete();
                continue;
            }
            QString ultimoDaLinha;
            const QString daLinha = FaltasItemNovo(f, i, ultimoDaLinha, false);
            if (!daLinha.isEmpty()) {
                faltas +=
                    QStringLiteral("Item ") + Txt(i, "ORDITE").trimmed() + QStringLiteral(":\r\n") + daLinha;
                if (!linhaFalta) {
                    linhaFalta = i.FieldByName(QStringLiteral("NUMITE"))->AsInteger();
                    ultimo = ultimoDaLinha;
                }
            }
            i.Next();
        }
        const int volta = linhaFalta ? linhaFalta : atual;
        if (!volta || !i.Locate(QStringLiteral("NUMITE"), volta)) i.First();
    }
    if (faltas.isEmpty()) return;
    f.Tela.AtivaPagina(QStringLiteral("FichaItens"));
    f.Tela.DefineColunaAtual(QStringLiteral("gd_Item"), ultimo);
    throw TNorvelException(faltas.trimmed());
}

QString TfrmOrder::VerificaEstadoImp() {
    TDataSet& p = dm.qr_Pedido;
    if (!p.Active() || Txt(p, "CODFIL").trimmed().isEmpty()) return QString();
    return dm.EstadoImpressao(Txt(p, "CODFIL"), Txt(p, "TIPPED"), Txt(p, "NUMPED"));
}

void TfrmOrder::AplicaEstadoImp() {
    GravaLogPedido(QStringLiteral("VerificaEstadoImp"), QStringLiteral("1"));
    TDataSet& p = dm.qr_Pedido;
    HabilitaCor(false);
    HabilitaDados(true, true);
    Tela.Habilita(QStringLiteral("btnOk"),
                  p.Active() && !p.IsEmpty() && VerificaEstadoImp() != QLatin1String("T"));
    Tela.Habilita(QStringLiteral("btnCopia"), false);
    Tela.Habilita(QStringLiteral("cb_TabPre"), false);
    if (Txt(p, "FLGEST") == QLatin1String("E")) Tela.Habilita(QStringLiteral("BtnRef"), false);
    for (const char* c : {"ed_Codigo", "lc_Estoque", "DBCHVEND", "lc_ambiente", "cb_Filres", "DBMONTAR"})
        Tela.Habilita(QLatin1String(c), true);
}

void TfrmOrder::AtualizaEstadoImp() {
    GravaLogPedido(QStringLiteral("AtualizaEstadoImp"), QStringLiteral("1"));
    TDataSet& p = dm.qr_Pedido;
    if (!p.Active() || p.IsEmpty()) return;
    TTransactionGuard guarda(Conexao());
    dm.MarcaImpresso(Txt(p, "CODFIL"), Txt(p, "TIPPED"), Txt(p, "NUMPED"));
    guarda.Commit();
}
