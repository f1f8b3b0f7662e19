#pragma once
// The process-wide session `Sessao`: who is logged in, where, with which rights, on which
// database, under which branch configuration and with which preferences. Plain data that the
// screens and the rules of every layer above the shell read without the main window.

#include "foundation/NVUFNGERUsuario.h"

#include <QDate>
#include <QString>
#include <QStringList>

class QWidget;

// Who is logged in, where, with which rights, on which database, under which branch
// configuration and with which preferences; written by the login, the settings and the
// preferences, read by every screen.
struct TSessao {
    // login, user and connection
    bool LoginEfetuado = false;
    bool PedeLogin = true;
    bool PodeGravarPreferencias = false;
    QString ApelidoUsuario;
    QString FilialUsuario, CodigoUsuario;
    QString FilialFixaUsuario;
    QString FilialVendedor, CodigoVendedor;
    int NivelUsuario = 0;
    TPermissoes Permissoes{};
    bool UsaBI = false;
    QString DiretorioConsultas;
    QString UsuarioAutorizado;
    QString UsuarioBanco, SenhaBanco;
    QString ServidorBanco;
    QString ServidorDigitado;
    QString UltimoTipoBanco = QStringLiteral("0");
    bool UsaPostgreSQL = false;
    QString AliasBanco;
    QString ServidorConexaoDireta, BancoConexaoDireta;

    // branch and configuration
    QString FilialAtual;
    QString LojaInstalacao;
    QString DepositoFilial;
    int ValidadeOrcamento = 0;
    QString FilialClienteConsumidor, CodigoClienteConsumidor;
    QString FilialPlanoConsumidor, CodigoPlanoConsumidor;
    bool UsaFarmacia = false, ValidaClienteExterno = false, ValidaEstoqueExterno = false;
    bool ValidaEstoqueOrder = true;
    bool MultiplosVendedores = false, UsaTIPSOFT = false, UsaPAPHOTO = false;
    int TamanhoCodigoLote = 0, SemEstoqueLote = 0;
    QString UFFilial;
    bool PermitePreVenda = false;
    bool EmiteDAVNaoFiscal = false, EmitePreVenda = false;
    bool ExigePAF = false;

    // per-user preferences (read and written by the preferences of the main window)
    QString Modulo;
    QString OperacoesDisp;
    bool PossuiDAVOS = false;
    QString UltimaFilial, DiretorioPedidos, LocalRela80, MensagemBanner;
    QString FilialPreco, CodigoPreco, SenhaFilial, FilialUsuarioPreco, CodigoUsuarioPreco, DataAlteracao,
        HoraAlteracao;
    bool ConfiguracaoPrecoAlterada = false;
    QString SenhaOperacao;
    bool FilialReserva = false, ControlaAprovacaoCliente = false;
    QString Transportadora, PlanoPagamento1, PlanoPagamento2;
    bool SempreReserva = false, SempreReservaExcetoApenasOrcamento = false, VandaConsumidor = false,
         HorarioEntrega = false;
    int CorLetra = 0, CorFundo = 0, CorLetraCodMul = 0, CorFundoCodMul = 0; // Windows colour numbers
    QString PosicaoPainel;
    bool Tabela = false, ConfManual = false, TipoPagamento = false, OcultarComandas = false,
         ProdutoDuplicado = false;
    bool GravaLogAtivo = false, FreteApenasOrcamento = false, ApenasEstoquesAtivos = false,
         SugereDescricaoItem = false;
    int Separa = 0;
    QString ImpressaoAutomatica;
    QStringList CamposCbProdutos, CamposDisponiveis;
    bool UsaBalanca = false;
    QString BalancaModelo, BalancaPorta, BalancaBaudRate, BalancaDataBits;
    int BalancaParity = 0, BalancaStopBits = 0, BalancaHandshaking = 0;
    QStringList CodigosESCP;
    bool UsoSimultaneo = false, AbreComanda = false;

    // main window
    bool SemGravarPreferencias = false;
    QStringList ArquivosTemporarios;
    QString ImagemLogo;
    QWidget* FormPedidoAtivo = nullptr;
    // the default period of the inquiry screens: they start with it and write theirs back
    QDate DataInicialPadrao, DataFinalPadrao;
};

extern TSessao* Sessao;
// The logged-in user holds right Numero (from 1); false without a session. The writes that a
// right guards ask it themselves, whatever the screen allowed.
bool SessaoPermite(int Numero);
// The unit's start: the session with its initial values and, from [GERAL] of the per-user ini
// file, the last login's user, server and database kind and the background picture's file.
void AlocaSessao();
// The unit's end: writes the background picture's file back to [GERAL] and frees the session.
void LiberaSessao();
