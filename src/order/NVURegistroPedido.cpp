#include "order/NVURegistroPedido.h"

#include "foundation/NVDDB.h"
#include "foundation/NVUFNGER.h"
#include "foundation/NVFckaut.h"
#include "lookups/NVFLCGRA.h"
#include "lookups/NVULCGRA.h"
#include "lookups/NVFLCHIVENSIM.h"
#include "lookups/NVFLCPAR.h"
#include "lookups/nvflcord.h"
#include "order/NVFAUTORIZACAO.h"
#include "order/NVFAUTRE.h"
#include "order/NVFLUCRATIVIDADE.h"
#include "order/NVFPLANOSEPRODUTOS.h"
#include "order/NVFSUGESTAO.h"
#include "order/NVFSERVICOS.h"
#include "order/NVFSUGSAD.h"
#include "order/NVFVPEORC.h"
#include "order/NVRGRORC.h"
#include "order/NVUBuscasPedido.h"
#include "order/NVUDialogoServicos.h"
#include "order/NVUDialogosItens.h"
#include "order/NVUPesquisasCliente.h"
#include "order/NVUDialogosGravacao.h"
#include "order/NVUDialogosLucratividade.h"
#include "order/nvforderjanela.h"
#include "order/nvfres.h"
#include "shell/NVFPRINC.h"
#include "shell/NVURegistroTelas.h"
#include "shell/NVUSessao.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <memory>

namespace {

// The order data module as one of the application's modules, on the shared connection; its
// trace log follows the user's "GravaLog" preference.
class TModuloPedido : public QObject {
  public:
    TModuloPedido()
        : QObject(QCoreApplication::instance()), log([] { return Sessao && Sessao->GravaLogAtivo; }),
          dm(&dmGeral->Db, &log) {
        setObjectName(QStringLiteral("dmOrder"));
        dmOrder = &dm;
        RegistraDataSets(this,
                         {&dm.qr_Pedido, &dm.qr_Item, &dm.qr_Servicos, &dm.qr_Parcelas, &dm.qr_SrvAdicionais,
                          &dm.qr_Tarefas, &dm.qr_IORXDET, &dm.qr_IORXCPR, &dm.qr_BSC, &dm.qr_CSC});
    }
    ~TModuloPedido() override {
        if (dmOrder == &dm) dmOrder = nullptr;
    }
    TLogPedido log;
    TdmOrder dm;
};

} // namespace

void RegistraTelasPedido() {
    RegistraModuloPedido();
    RegistraTelaPedido();
    RegistraBuscasPedido();
    RegistraDialogosItens();
    RegistraDialogosGravacao();
    RegistraDialogosLucratividade();
    RegistraDialogosServicos();
    RegistraDialogosPeriferia();
    RegistraDialogosComponentes();
}

void RegistraDialogosLucratividade() {
    TDialogosLucratividade& d = DialogosLucratividade();
    d.Lucratividade = [](TfrmOrder& Pedido) { MostraLucratividade(Pedido); };
    d.AutorizaUsuario = [](int Permissao, bool MostraVendedor) {
        TfrmAutoriza prompt(Sessao ? Sessao->FormPedidoAtivo : nullptr);
        prompt.MostraVendedor(MostraVendedor);
        QString filial, codigo, permissoes;
        return prompt.Autoriza(filial, codigo, false, Permissao, permissoes) == 0;
    };
    DialogosGravacao().SugestaoPlano = [] {
        if (frmOrder) MostraSugestaoPlanos(*frmOrder);
    };
    d.PlanosProduto = [](const TProdutoPlanos& Produto) {
        return dmOrder && MostraPlanosProduto(dmOrder->Conexao(), frmOrder, Produto);
    };
    // the grade search's plans button: the price table in use, no categories, no tint
    RegistraPlanosProduto([](const QString& RefPro, const QString& FilPre, const QString& CodPre) {
        TProdutoPlanos p;
        p.REFPRO = RefPro;
        p.FILPRE = FilPre;
        p.CODPRE = CodPre;
        return dmOrder && MostraPlanosProduto(dmOrder->Conexao(), frmOrder, p);
    });
}

void RegistraDialogosServicos() {
    DialogoServicos() = [](const QStringList& Marcados, QStringList& Escolhidos) {
        if (!dmOrder) return false;
        TfrmServicos dialogo(dmOrder->Conexao(), Sessao ? Sessao->FormPedidoAtivo : nullptr);
        return dialogo.Escolhe(Marcados, Escolhidos);
    };
    DialogoSrvAdicionais() = [](TSugestaoSrvAdicionais& Sugestao) {
        QWidget* tela = Sessao ? Sessao->FormPedidoAtivo : nullptr;
        // the suggestion comes up while a cell's quantity is taken: when it closes the focus goes
        // back to the screen (else it would fall on the main window's first button once the
        // cell's box closes, and the screen's keys, F12 among them, would go nowhere)
        const QPointer<QWidget> foco = QApplication::focusWidget();
        bool escolheu = false;
        {
            TfrmSugestaoServicosAdicionais dialogo(Sugestao, tela);
            escolheu = dialogo.Escolhe();
        }
        // the box of a grid's cell closes once the cell's value is taken: the grid keeps the focus
        auto* grade = tela ? tela->findChild<QWidget*>(QStringLiteral("gd_Item")) : nullptr;
        if (grade && grade->isVisible() && (!foco || grade->isAncestorOf(foco) || !foco->isVisible()))
            grade->setFocus();
        else if (foco && foco->isVisible() && foco->isEnabled())
            foco->setFocus();
        return escolheu;
    };
}

void RegistraDialogosGravacao() {
    TDialogosGravacao& d = DialogosGravacao();
    d.AutorizaSupervisor = [](int Permissao) {
        TfrmAutoriza prompt;
        QString filial, codigo, permissoes;
        return prompt.Autoriza(filial, codigo, true, Permissao, permissoes) == 0;
    };
    d.AutorizacaoRemota = [](const QString& CODFIL, const QString& TIPPED, const QString& NUMPED) {
        if (!dmOrder) return;
        QWidget* tela = Sessao ? Sessao->FormPedidoAtivo : nullptr;
        if (tela) tela->setEnabled(false);
        TfrmAutorizacaoRemota espera(dmOrder->Conexao());
        espera.Aguarda(CODFIL, TIPPED, NUMPED);
        if (tela) tela->setEnabled(true);
    };
    d.Imprime = [](const TImpressaoPedido& Impressao) { ImprimePedido(Impressao); };
    // the reason of a lost quote, written into the open order's header
    d.VendaPerdida = [] {
        return !dmOrder ||
               PerguntaVendaPerdida(&dmOrder->ds_Pedido, Sessao ? Sessao->FormPedidoAtivo : nullptr);
    };
    // the authorisation screen over the open order (a second save while it shows is refused)
    d.Autorizacao = [](const TPreparoAutorizacao& Preparo) {
        TRespostaAutorizacao r;
        if (!frmOrder) return r;
        TParametrosAutorizacao p;
        p.TemItemTinta = Preparo.TemItemTinta;
        p.TintasJaFabricadas = Preparo.TintasJaFabricadas;
        p.PodeGravar = Preparo.PodeGravar;
        p.SempreReservaTelevendas = Preparo.SempreReservaTelevendas;
        const TRespostaTelaAutorizacao t = MostraAutorizacao(*frmOrder, p);
        r.Resultado = t.Resultado;
        r.SolicitaRemota = t.SolicitaRemota;
        r.EnviarTintas = t.EnviarTintas;
        r.FabricarTintas = t.EnviarTintas;
        r.Reservar = t.Reservar;
        return r;
    };
}

void RegistraBuscasPedido() {
    TBuscasPedido& b = BuscasPedido();
    b.LocalizaDAV = [](const QString& Operacoes, QString& CODFIL, QString& TIPPED, QString& NUMPED) {
        if (!frmAchaOrd || !frmAchaOrd->LocalizaDAV(Operacoes)) return false;
        TDataSet& r = frmAchaOrd->Dm().qrDin_Pes;
        CODFIL = r.FieldByName(QStringLiteral("CODFIL"))->AsString();
        TIPPED = r.FieldByName(QStringLiteral("TIPPED"))->AsString();
        NUMPED = r.FieldByName(QStringLiteral("NUMPED"))->AsString();
        return true;
    };
    b.LocalizaIndicador = [](QString& Filial, QString& Codigo) {
        return frmAchaPar && frmAchaPar->LocalizaIndicador(Filial, Codigo);
    };
    b.GeraConfiguracaoPreco = [] { return frmMenu && frmMenu->GeraConfiguracaoPreco(); };
    // the simplified sales history, pre-filtered by the branch and the customer
    MostraHistoricoVendaSimplificado = [](const QString& Filial, const QString& FilCli,
                                          const QString& CodCli) {
        HistVenSim().MostraHistorico(Filial, FilCli, CodCli);
    };
    b.VerificaRestricoes = [] {
        if (!dmOrder) return false;
        return ExecutaVerificacaoRestricoes(
            dmOrder->Conexao(), Sessao ? Sessao->FilialAtual : QString(),
            [](int Permissao) {
                const auto& autoriza = DialogosItens().Autoriza;
                return autoriza && autoriza(Permissao, true) == raConcedida;
            },
            [](const QString& Filial, const QString& Codigo) {
                // the partner registry opens on the imported customer
                DefineParceiroSelecionado(Filial, Codigo);
                if (frmMenu) frmMenu->AbreTela(QStringLiteral("frmParceiro"));
            });
    };
}

void RegistraDialogosItens() {
    TDialogosItens& d = DialogosItens();
    d.SelecionaItens = [](const TPedidoGrade& p, QStringList& Referencias, QStringList& Quantidades) {
        return AchaGra().SelecionaItens(&Referencias, &Quantidades, p.QuantidadePadrao, false, 0,
                                        p.FilialEstoque, p.FilPre, p.CodPre.trimmed().toInt(), p.FilPgt,
                                        p.CodPgt, false, false, false, QString(), QString(), p.NumeroLote,
                                        false, false, Sessao && Sessao->ApenasEstoquesAtivos);
    };
    d.Autoriza = [](int Permissao, bool Supervisor) {
        if (!frmAutoriza) return raCancelada;
        QString filial, codigo, permissoes;
        switch (frmAutoriza->Autoriza(filial, codigo, Supervisor, Permissao, permissoes)) {
        case 0:
            return raConcedida;
        case 1:
            return raRecusada;
        default:
            return raCancelada;
        }
    };
}

void RegistraModuloPedido() {
    RegistraCriacaoInicial(QStringLiteral("TdmOrder"),
                           []() -> QObject* { return dmGeral ? new TModuloPedido : nullptr; });
}

void AgendaPreparoPedido() {
    // once the session is open and no dialog is up (the login, a password change), after the
    // window's first paint: the statements go without waiting, and their answers are read as
    // they come
    auto* espera = new QTimer(QCoreApplication::instance());
    espera->setInterval(300);
    auto pronta = std::make_shared<bool>(false);
    QObject::connect(espera, &QTimer::timeout, espera, [espera, pronta] {
        // the data module is made behind the login dialog: until the session opens it may be
        // still to come
        if (!Sessao || (!dmOrder && Sessao->LoginEfetuado)) {
            espera->deleteLater();
            return;
        }
        if (!dmOrder) return;
        // two ticks in a row with the session open: the window has had its first paint
        const bool antes = *pronta;
        *pronta = Sessao->LoginEfetuado && !QApplication::activeModalWidget();
        if (!antes || !*pronta) return;
        espera->stop();
        espera->deleteLater();
        dmOrder->AqueceConsultas(Sessao->FilialPreco, Sessao->CodigoPreco, Sessao->FilialAtual);
    });
    espera->start();
}

void RegistraTelaPedido() {
    // the customer group's searches: the partner search dialog of the look-ups
    PesquisasCliente().LocalizaParceiro = [](QString& Filial, QString& Codigo, bool PermiteNovo) {
        return AchaPar().LocalizaParceiro(Filial, Codigo, PermiteNovo);
    };
    PesquisasCliente().LocalizaTransportadora = [](QString& Filial, QString& Codigo) {
        return AchaPar().LocalizaTransportadora(Filial, Codigo);
    };
    // created without the grid editor button; opening it again while open installs it
    RegistraTela(
        QStringLiteral("frmOrder"),
        []() -> QWidget* { return dmOrder ? new TJanelaPedido(*dmOrder) : nullptr; }, true, false);
}
