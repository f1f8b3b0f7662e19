// After the save, the print-only path and the print of a document: the document read again, the
// wait for a supervisor's remote approval, the tints, the print of the DAV, quote or pre-sale
// layout by the save option, and the printed mark of a quote.

#include "business/NVUNorvelException.h"
#include "foundation/NVUMensagens.h"
#include "order/NVUConsultasPedido.h"
#include "order/NVUDialogosComponentes.h"
#include "order/NVUDialogosGravacao.h"
#include "order/NVUEdicaoCampos.h"
#include "order/NVUGravacaoPedido.h"
#include "order/NVULeiturasJuntas.h"
#include "order/nvforder.h"
#include "order/NVUSugestaoPlanos.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "shell/NVUSessao.h"

#include <algorithm>

using EdicaoCampos::Define;
using EdicaoCampos::Edita;

namespace {
constexpr auto Txt = &EdicaoCampos::Texto;
}

namespace {

// The print table: every line of qr_Item, field by field, in the print order of the screen
// (line state, then location or room when chosen, then line number).
void MontaTabelaImpressao(TDataSet& Itens, TVirtualTable& Tabela, const QString& Ordem) {
    Tabela.Close();
    for (int n = 0; n < Itens.FieldCount(); ++n) {
        const TField* f = Itens.Fields(n);
        Tabela.AddField(f->FieldName, f->DataType, f->Size);
    }
    // Empty parts are dropped and blanks trimmed, because the pieces are used as field names:
    // "SITITE, NUMITE" must give "NUMITE" without its leading space.
    QStringList chaves = Ordem.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (QString& c : chaves)
        c = c.trimmed();
    // The rows are copied into memory and sorted there, so qr_Item keeps its own order.
    std::vector<std::vector<QVariant>> linhas;
    {
        TControlesDesligados controles(Itens);
        for (Itens.First(); !Itens.Eof(); Itens.Next()) {
            std::vector<QVariant> v;
            for (int n = 0; n < Itens.FieldCount(); ++n)
                v.push_back(Itens.Fields(n)->Value());
            linhas.push_back(std::move(v));
        }
        Itens.First();
    }
    std::vector<int> indices;
    // A key that is not a column of the lines is ignored instead of failing the print. The field's
    // index doubles as the position in each copied row, which was filled in the same field order.
    for (const QString& c : chaves)
        if (const TField* f = Itens.FindField(c)) indices.push_back(f->Index());
    // Keys are compared in turn until one differs: by SITITE and NUMITE, the rows (A,2), (B,1),
    // (A,1) come out as (A,1), (A,2), (B,1). The stable sort leaves rows equal in every key in the
    // dataset's order.
    std::stable_sort(linhas.begin(), linhas.end(), [&](const auto& a, const auto& b) {
        for (int i : indices) {
            const QVariant &x = a[size_t(i)], &y = b[size_t(i)];
            // Values that QVariant cannot order count as equal here, and the next key decides.
            const int c = QVariant::compare(x, y) == QPartialOrdering::Less      ? -1
                          : QVariant::compare(x, y) == QPartialOrdering::Greater ? 1
                                                                                 : 0;
            if (c) return c < 0;
        }
        return false;
    });
    Tabela.Open();
    for (const auto& v : linhas) {
        Tabela.Append();
        // Works by position: the table's fields were added in the order of the lines' fields, so
        // value n belongs to field n.
        for (int n = 0; n < Tabela.FieldCount(); ++n)
            Tabela.Fields(n)->SetValue(v[size_t(n)]);
        Tabela.Post();
    }
    Tabela.First();
}

} // namespace

// Options 5 and 8, those below 2 and those above 18 print nothing, and ImprimeOrcamento returns at
// once for them.
bool OpcaoImprime(int Opcao) {
    // 9, the pre-sale, prints its own layout once the document is approved and the seller
    // accepts that the print locks it
    return (Opcao >= 2 && Opcao <= 4) || Opcao == 6 || Opcao == 7 || Opcao == 9 ||
           (Opcao >= 10 && Opcao <= 18);
}

// ---- after the commit ----

void AposGravacao(TfrmOrder& f, const TDecisoesGravacao& d, const QString& CODFIL, const QString& TIPPED,
                  const QString& NUMPED) {
    TDataSet& p = f.dm.qr_Pedido;
    const auto log = [&](const char* passo) {
        f.GravaLogPedido(QStringLiteral("GravaOrcamento"), QLatin1String(passo));
    };
    // the stored document, with the version the save gave it, and its sellers: read together
    std::optional<TRespostasAntecipadas> respostas(std::in_place, f.Conexao());
    {
        TLeiturasJuntas juntas(f.Conexao());
        juntas.Comando(ConsultasPedido::Cabecalho(false),
                       {{QStringLiteral("CODFIL"), CODFIL},
                        {QStringLiteral("TIPPED"), TIPPED},
                        {QStringLiteral("NUMPED"), NUMPED}},
                       true);
        juntas.Formatos(f.dm, QStringLiteral("ORC"));
        juntas.Textos(f.dm.qr_MultVendedor, {{QStringLiteral("FILPED"), CODFIL},
                                             {QStringLiteral("TIPPED"), TIPPED},
                                             {QStringLiteral("NUMPED"), NUMPED}});
        juntas.Envia();
    }
    p.Close();
    f.AbreQueryPedido(CODFIL, TIPPED, NUMPED);
    log("40");
    if (d.SolicitaRemota) {
        // the remote approval changes the stored document: it is read again from the server
        respostas.reset();
        p.Close();
        f.SolicitaAutorizacaoRemota(CODFIL, TIPPED, NUMPED);
        f.AbreQueryPedido(CODFIL, TIPPED, NUMPED);
    }
    log("41");
    // Read after the possible remote approval and the second opening, so the decisions below see
    // the document's latest stored state.
    const QString estado = Txt(p, "FLGEST");
    const bool desistencia =
        estado == QLatin1String("C") || estado == QLatin1String("X") || estado == QLatin1String("Y");
    // Two ways lead to the tints: an approved document whose tints are to be sent and were not
    // made yet, or a state of 'C', 'X' or 'Y' whatever the approval. Either way the document needs
    // a tint item and FabricarTintas, plus open bases or answer 3.
    if ((Txt(p, "APROVA") == QLatin1String("A") && d.EnviarTintas && !f.FTintasJaFabricadas) || desistencia) {
        const bool bases = f.dm.BasesAbertas(CODFIL, TIPPED, NUMPED) > 0;
        if ((bases || d.Resposta == 3) && f.FTemItemTinta && d.FabricarTintas)
            f.EnviaTintasFilaDispensa(CODFIL, NUMPED,
                                      TEnum::CodigoTintometrico(f.SistemaTintaPedido(TIPPED)) == 1 ? 1 : 2,
                                      QStringLiteral("O"));
    }
    f.CarregaComboTipped();
    TUniQuery& vendedores = f.dm.qr_MultVendedor;
    vendedores.Close();
    vendedores.ParamByName(QStringLiteral("FILPED"))->SetAsString(CODFIL);
    vendedores.ParamByName(QStringLiteral("TIPPED"))->SetAsString(TIPPED);
    vendedores.ParamByName(QStringLiteral("NUMPED"))->SetAsString(NUMPED);
    vendedores.Open();
    // The answers read in advance are dropped before the print, which opens the document and its
    // lines again and must see them as they are now.
    respostas.reset();
    log("42");
    // A document in state 'C' is not printed here; for the others ImprimeOrcamento still checks
    // the save option.
    if (estado != QLatin1String("C")) f.ImprimeOrcamento(false);
    f.FDocumentoLojaOnline = p.Active() && !p.IsEmpty() && !p.FieldByName(QStringLiteral("FLGECO"))->IsNull();
    // The receipt is looked up only for an online store document, that is, one whose FLGECO is not
    // null.
    f.FPossuiRecebimentoLojaOnline =
        f.FDocumentoLojaOnline && f.PossuiRecebimentoLojaOnline(CODFIL, NUMPED, TIPPED);
    f.FPedidoBonus = Txt(p, "FLGBON") == QLatin1String("T");
    f.FAvisoLimitePeso = false;
    f.FAvisoFreteParcelamento = false;
    f.CarregaComboTipped();
    if (f.FMostraServicos) f.dm.qr_Servicos.Close();
    if (d.Resposta == 3)
        Mensagem(QStringLiteral("Desistência registrada com sucesso."), QStringLiteral("Informação"), 2);
    f.HabilitaCor(true);
    f.HabilitaDados(false, false);
    f.Tela.Habilita(QStringLiteral("TmrPisca"), false);
    f.Tela.Marca(QStringLiteral("BtnSugPro"), false);
    f.DoAlteraTabela(false);
}

// Hands the document's key to the AutorizacaoRemota hook. With no hook installed nothing is asked,
// and AposGravacao simply opens the document again.
void TfrmOrder::SolicitaAutorizacaoRemota(const QString& CODFIL, const QString& TIPPED,
                                          const QString& NUMPED) {
    GravaLogPedido(QStringLiteral("SolicitaAutorizacaoRemota"), QStringLiteral("1"));
    if (const auto& espera = DialogosGravacao().AutorizacaoRemota) espera(CODFIL, TIPPED, NUMPED);
}

// ---- the print-only path ----

bool TfrmOrder::SomenteImpressao(bool AlterarFormato) {
    // Returns true once the print step was reached. A refusal for validity or approval returns
    // true only if the screen holds no unsaved changes; a document not yet stored, or one with
    // unsaved changes at the last check, returns false.
    GravaLogPedido(QStringLiteral("SomenteImpressao"), QStringLiteral("1"));
    TDataSet& p = dm.qr_Pedido;
    const QString opcao = AlterarFormato ? QStringLiteral("Alterar Formato de DAV para Impressora Não Fiscal")
                                         : QStringLiteral("Somente Imprimir DAV");
    // the number a new document draws at its first line does not make it stored
    if (!p.Active() || p.IsEmpty() || Txt(p, "NUMPED").trimmed().isEmpty() ||
        p.UpdateStatus() == TUpdateStatus::usInserted || Txt(p, "INSERINDO") == QLatin1String("T")) {
        Mensagem(QStringLiteral("Esse orçamento ainda não foi gravado. Impressão não permitida."),
                 QStringLiteral("Aviso"), 1);
        return false;
    }
    const QString estado = Txt(p, "FLGEST");
    // Documents in state 'E' or 'C' skip the validity, approval and unsaved-change checks and go
    // straight to the print.
    if (estado != QLatin1String("E") && estado != QLatin1String("C")) {
        const TField* validade = p.FieldByName(QStringLiteral("DATVAL"));
        // Only the dates are compared, so a document valid until the 10th still prints during the
        // whole 10th and is refused on the 11th. A null DATVAL does not expire.
        if (!validade->IsNull() && Clock().Now().date() > validade->AsDateTime().date()) {
            Mensagem(
                QStringLiteral("%1 passou do prazo de validade.\r\nNão é permitido utilizar a opção \"%2\"")
                    .arg(Sessao->Modulo == QLatin1String("S") ? QStringLiteral("Esta O.S.")
                                                              : QStringLiteral("Este orçamento"),
                         opcao),
                QStringLiteral("Atenção"), 1);
            return !DocumentoAlteradoNaTela(*this);
        }
        // the requests the validation rebuilds are kept only when the print goes on: a refused
        // print leaves the stored requests as they were
        TTransactionGuard guarda(Conexao());
        // Pending authorizations and either kind of exception all end in APROVA 'E', so the single
        // test after the handlers covers every refusal.
        try {
            bool impostos = true;
            CheckPedido(impostos);
            if (dm.AutorizacoesPendentes(Txt(p, "CODFIL"), Txt(p, "TIPPED"), Txt(p, "NUMPED")) > 0) {
                Edita(p);
                Define(p, "APROVA", QStringLiteral("E"));
            }
        } catch (const TNorvelException& e) {
            // Only this exception type shows its own text. Any other Exception goes on to the
            // general message that the document must be approved.
            Edita(p);
            Define(p, "APROVA", QStringLiteral("E"));
            if (!e.Mensagem.trimmed().isEmpty()) Mensagem(e.Mensagem, QStringLiteral("Aviso"), 1);
        } catch (const Exception&) {
            Edita(p);
            Define(p, "APROVA", QStringLiteral("E"));
        }
        // Returning here leaves the guard without its Commit, which is what discards the requests
        // CheckPedido rebuilt.
        if (Txt(p, "APROVA") != QLatin1String("A")) {
            Mensagem(QStringLiteral("Necessário pedido estar \"Aprovado\" para utilizar a opção \"%1\".")
                         .arg(opcao),
                     QStringLiteral("Aviso"), 1);
            return !DocumentoAlteradoNaTela(*this);
        }
        // printing writes nothing of the document: changes on screen would make its header, lines
        // and instalments disagree, and the print shows what is stored; they stay on screen
        if (DocumentoAlteradoNaTela(*this)) {
            Mensagem(MensagemAlteracoesNaoGravadas(opcao), QStringLiteral("Aviso"), 1);
            return false;
        }
        // an unchanged document is stored again with its plan figures before its print
        if (SomenteImpressaoOpcao(OpcaoSalvar)) {
            // The plan figures and the DAV_GRAVAR mark are posted before GravaDavPreVenda runs,
            // and all of it happens inside the transaction that is still open.
            CalculaPlano();
            Edita(p);
            Define(p, "DAV_GRAVAR", QStringLiteral("T"));
            p.Post();
            GravaDavPreVenda(QStringLiteral("TfrmOrder.ImprimeOrcamento"));
        }
        // Reached only when every check passed. Committing before the print keeps the transaction
        // from staying open while the user deals with it.
        guarda.Commit();
    }
    ImprimeOrcamento(AlterarFormato);
    if (dm.qr_Item.Active()) {
        const auto mostra = [&](const char* a, const char* b, const QString& plano) {
            // An empty plan or "0" in the session hides both columns of that plan. This comes
            // after the print because ImprimeOrcamento closes and opens the lines again.
            const bool visivel = !plano.trimmed().isEmpty() && plano.trimmed() != QLatin1String("0");
            for (const char* c : {a, b})
                if (TField* f = dm.qr_Item.FindField(QLatin1String(c))) f->Visible = visivel;
        };
        mostra("VLRPGT1", "DES_VLRPGT1", Sessao->PlanoPagamento1);
        mostra("VLRPGT2", "DES_VLRPGT2", Sessao->PlanoPagamento2);
    }
    GravaLogPedido(QStringLiteral("SomenteImpressao"), QStringLiteral("2"));
    return true;
}

QString MensagemAlteracoesNaoGravadas(const QString& Opcao) {
    return QStringLiteral("As alterações deste DAV não foram gravadas e a opção \"%1\" não grava.\r\n"
                          "Grave o DAV para imprimi-lo com elas, ou desfaça-as para imprimir o DAV gravado.")
        .arg(Opcao);
}

// ---- the print ----

void TfrmOrder::ImprimeOrcamento(bool AlterarFormato) {
    if (!OpcaoImprime(OpcaoSalvar)) return;
    GravaLogPedido(QStringLiteral("ImprimeOrcamento"), QStringLiteral("1"));
    TDataSet& p = dm.qr_Pedido;
    TDataSet& itens = dm.qr_Item;
    // Mode 1 prints the DAV or quote and mode 2 the pre-sale; with any other value the lines are
    // read but nothing is printed.
    const int tipo = ModoImpressaoOpcao(OpcaoSalvar);
    TVirtualTable tabela;
    // Called on the normal exit and from the exception handler, so a failed print also gives the
    // additional services their usual filter back and closes the suggestions.
    const auto limpa = [&] {
        dm.qr_SrvAdicionais.SetFiltered(false);
        dm.qr_SrvAdicionais.SetFilter(FiltroSrvAdicionaisSomados());
        dm.qr_SrvAdicionais.SetFiltered(true);
        dm.qrSug.Close();
    };
    try {
        // The header is read again, but its discount and surcharge must survive that. The four
        // values and the document's key are taken before Close, since the fields cannot be read
        // afterwards, and are written back by the same index.
        if (Txt(p, "NOVO_ORCAMENTO") == QLatin1String("T")) {
            QVariant v[4];
            const char* campos[] = {"VLRDES_DESC", "TAXDES_DESC", "VLRDES_ACRE", "TAXDES_ACRE"};
            for (int n = 0; n < 4; ++n)
                v[n] = p.FieldByName(QLatin1String(campos[n]))->Value();
            const QString c = Txt(p, "CODFIL"), t = Txt(p, "TIPPED"), n = Txt(p, "NUMPED");
            p.Close();
            AbreQueryPedido(c, t, n);
            Edita(p);
            for (int k = 0; k < 4; ++k)
                Define(p, campos[k], v[k]);
            p.Post();
        }
        itens.Close();
        AbreQueryItens(Txt(p, "CODFIL"), Txt(p, "TIPPED"), Txt(p, "NUMPED"), Txt(p, "FILPRE"),
                       Txt(p, "CODPRE"), Tela.Texto(QStringLiteral("EditFilial")));
        const QString ordem =
            FOrdemImpressaoItens.isEmpty() ? QStringLiteral("SITITE, NUMITE") : FOrdemImpressaoItens;
        // Built before the current line is remembered, because copying the rows moves qr_Item and
        // leaves it on its first line.
        MontaTabelaImpressao(itens, tabela, ordem);
        AbreQuerySrvAdicionais();
        {
            TControlesDesligados controles(itens);
            GuardaItemAtual();
            if (tipo == 1 || tipo == 2) {
                TUniQuery& plano = dm.qr_Plano;
                plano.Close();
                plano.ParamByName(QStringLiteral("FILSEL"))->SetAsString(Sessao->FilialAtual);
                plano.Open();
                dm.qrSug.Close();
                dm.qrSug.Open();
                const bool faturado = Txt(p, "FLGEST") == QLatin1String("E");
                const QString entrega = Txt(p, "TIPENT");
                // Plans are suggested only for a document not in state 'E' whose TIPENT is '6' or
                // '7', and only if a suggestion hook is installed.
                if (!faturado && (entrega == QLatin1String("6") || entrega == QLatin1String("7")))
                    if (const auto& s = DialogosGravacao().SugestaoPlano) s();
                // the print lists the suggested plans other than the order's own, never a row
                // without a plan
                dm.qrSug.SetFiltered(false);
                dm.qrSug.SetFilter(FiltroSugestoesImpressao(Txt(p, "FILPGT"), Txt(p, "CODPGT")));
                dm.qrSug.SetFiltered(true);
                ImprimeDocumento(*this, tabela, tipo, AlterarFormato);
                // After printing a document in state 'E' the data entry is closed again.
                if (faturado) {
                    FClienteImportado = false;
                    HabilitaDados(false, false);
                    HabilitaCor(true);
                }
            }
            RestauraItemAtual();
        }
    } catch (...) {
        // The handler cleans up and rethrows the same exception, so the caller still learns that
        // the print failed.
        limpa();
        throw;
    }
    limpa();
}

// Brings the totals and the customer's indicators up to date, describes the job in a
// TImpressaoPedido and hands it to the print hook. The indicators opened here must be closed on
// every way out, which is why the early returns close them too.
void ImprimeDocumento(TfrmOrder& f, TDataSet& Itens, int Tipo, bool AlterarFormato) {
    TDataSet& p = f.dm.qr_Pedido;
    bool repetida = false;
    f.CalculeTotal(QString(), repetida);
    // The sale counts as a consumer sale only when both the customer's branch and code equal the
    // configured pair.
    const bool consumidor = Txt(p, "FILCLI") == Txt(f.dm.qr_CFG, "VC_FILCLI") &&
                            Txt(p, "CODCLI") == Txt(f.dm.qr_CFG, "VC_CODCLI");
    f.dm.AbreIndicadoresCliente(Txt(p, "FILCLI"), Txt(p, "CODCLI"), consumidor);
    // The job holds plain pointers to the data module and to the line table. That table is local
    // to ImprimeOrcamento, so a print hook must not keep the job after it returns.
    TImpressaoPedido imp;
    imp.Dm = &f.dm;
    imp.Itens = &Itens;
    imp.FILCLI = Txt(p, "FILCLI");
    imp.CODCLI = Txt(p, "CODCLI");
    imp.CODFIL = Txt(p, "CODFIL");
    imp.NUMPED = Txt(p, "NUMPED");
    imp.AlterarFormato = AlterarFormato;
    const auto& imprime = DialogosGravacao().Imprime;
    if (Tipo == 1) {
        TUniQuery& fiscais = f.dm.qr_DocFis;
        fiscais.Close();
        for (const char* c : {"CODFIL", "TIPPED", "NUMPED"})
            fiscais.ParamByName(QLatin1String(c))->SetAsString(Txt(p, c));
        fiscais.Open();
        // The save option sets the job's details. Option 16 is the quote, with the FArquivoDAV
        // model and by e-mail; 13 is a DAV printed directly without that model; 11, 12, 14 and 15
        // are DAVs with it; 10 is a DAV by e-mail.
        const int o = f.OpcaoSalvar;
        imp.Relatorio = o == 16 ? TImpressaoPedido::TRelatorio::Orcamento : TImpressaoPedido::TRelatorio::DAV;
        if (o >= 11 && o <= 16 && o != 13) imp.Modelo = f.FArquivoDAV;
        imp.Direto = o == 3 || o == 13;
        imp.Email = o == 10 || o == 16;
        // Options 17 and 18 produce the dyeing order in place of the document. If that hook is
        // absent they print nothing; they do not fall back to the DAV.
        if (o == 17 || o == 18) {
            if (const auto& ordem = DialogosComponentes().OrdemTingimento)
                ordem(f.Conexao(), imp.CODFIL, Txt(p, "TIPPED"), imp.NUMPED);
        } else if (imprime)
            imprime(imp);
        fiscais.Close();
    } else if (Tipo == 2) {
        if (Txt(p, "APROVA") != QLatin1String("A")) {
            Mensagem(QStringLiteral("Necessário pedido estar aprovado para fazer impressão."),
                     QStringLiteral("Aviso"), 1);
            f.dm.qr_ind_cli.Close();
            return;
        }
        // Any answer but Yes, closing the dialog included, leaves before the printed mark is
        // touched.
        if (Dialogs().MessageDlg(
                QStringLiteral("A impressão do orçamento bloqueará o DAV para edição posterior. Deseja "
                               "imprimir?"),
                QStringLiteral("Confirmação"), TMsgDlgType::mtConfirmation, mbYes | mbNo) != mrYes) {
            f.dm.qr_ind_cli.Close();
            return;
        }
        // The mark is cleared and passed to AtualizaEstadoImp before the print, so that a mark
        // left by an earlier print is not taken for this one.
        f.OrcamentoImpresso = false;
        f.AtualizaEstadoImp();
        imp.Relatorio = TImpressaoPedido::TRelatorio::PreVenda;
        if (imprime) imprime(imp);
    }
    // The state read back decides the mark, not the mere call of the print hook. Mode 1 passes
    // through here as well, so its documents also have OrcamentoImpresso refreshed.
    if (f.VerificaEstadoImp() == QLatin1String("T")) {
        f.OrcamentoImpresso = true;
        f.AplicaEstadoImp();
    } else {
        f.OrcamentoImpresso = false;
    }
    f.dm.qr_ind_cli.Close();
}
