// The periphery's dialogs of the order screen: the gift-list search and the prescription
// register of the look-ups, the doctors' search, the product suggestion and the wholesale grid,
// reached through the order's own hooks.

#include "lookups/NVDCDRCT.h"
#include "lookups/NVUBuscasProdutoPedido.h"
#include "order/NVFDIGATA.h"
#include "order/NVFLCDOU.h"
#include "order/NVFSUGPRO.h"
#include "order/NVUDialogosPeriferia.h"
#include "order/NVURegistroPedido.h"
#include "order/nvdorder.h"
#include "shell/NVUSessao.h"

void RegistraDialogosPeriferia() {
    TDialogosPeriferia& d = DialogosPeriferia();
    d.SelecionaItensLista = [] {
        QStringList itens;
        const auto& busca = BuscasProdutoPedido().SelecionaItensLista;
        if (!busca || !busca(itens, QStringLiteral("1"))) return QStringList();
        return itens;
    };
    // the prescription of the number; an unknown one is registered with the document's patient
    // and then taken as the newest of its number
    d.LocalizaReceita = [](bool Retida, const QString& Numero) {
        TReceitaEscolhida r;
        const TBuscasProdutoPedido& b = BuscasProdutoPedido();
        if (!b.LocalizaReceita) return r;
        if (b.LocalizaReceita(Retida, false, Numero, r.FILRCT, r.SEQRCT, r.NOMPAC)) {
            r.NUMRCT = Numero;
            return r;
        }
        if (!b.CadastraReceita) return TReceitaEscolhida{};
        TDadosReceitaPedido dados;
        dados.Aberto = dmOrder != nullptr;
        dados.NumRct = Numero;
        if (dmOrder) {
            const TDataSet& p = dmOrder->qr_Pedido;
            const auto texto = [&p](const char* c) {
                const TField* f = p.FindField(QLatin1String(c));
                return f ? f->AsString().trimmed() : QString();
            };
            dados.NomCli = texto("NOMCLI");
            dados.UltNom = texto("ULTNOM");
            dados.InsEst = texto("INSEST");
        }
        const QString registrada = b.CadastraReceita(dados);
        r = TReceitaEscolhida{};
        if (registrada.isEmpty() ||
            !b.LocalizaReceita(Retida, true, registrada, r.FILRCT, r.SEQRCT, r.NOMPAC))
            return TReceitaEscolhida{};
        r.NUMRCT = registrada;
        return r;
    };
    // the doctors' search on the order's connection (it offers the registry when none is found)
    d.LocalizaMedico = [](TMedicoEscolhido& Medico) {
        if (!dmOrder) return false;
        Tfrmlcdou busca(dmOrder->Conexao(), Sessao ? Sessao->FormPedidoAtivo : nullptr);
        return busca.LocalizaMedico(Medico);
    };
    d.MostraSugestao = [](TSugestaoProdutos& Sugestao) {
        TfrmSugPro janela(Sugestao, Sessao ? Sessao->FormPedidoAtivo : nullptr);
        return janela.Mostra();
    };
    d.MostraDigitacaoAtacado = [](TDigitacaoAtacado& Atacado) {
        TfrmDigitacaoAtacado janela(Atacado, Sessao ? Sessao->FormPedidoAtivo : nullptr);
        return janela.Mostra();
    };
}
