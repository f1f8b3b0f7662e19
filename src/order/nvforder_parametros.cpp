// The order screen's branch parameters, the promotion marks of a line and the weighing scale.

#include "order/nvforder.h"

#include "foundation/NVUMensagens.h"
#include "foundation/NVUParamCfgSistema.h"
#include "order/NVUEdicaoCampos.h"
#include "platform/Balanca.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "platform/SysUtils.h"
#include "shell/NVUSessao.h"

namespace {

const QString CRLF = QStringLiteral("\r\n");

// A whole number of the scale's settings; anything else raises, as a setting that cannot be used.
int Inteiro(const QString& texto) {
    bool ok = false;
    const int valor = texto.trimmed().toInt(&ok);
    if (!ok) throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(texto));
    return valor;
}

// The ordinal of a setting stored as a number, within the values it may take.
template <class E> E Ordinal(int valor, int ultimo, const char* nome) {
    if (valor < 0 || valor > ultimo)
        throw Exception(QStringLiteral("Valor inválido para %1: %2").arg(QLatin1String(nome)).arg(valor));
    return E(valor);
}

} // namespace

// The branch's parameters the screen keeps, each in its field (the text one has none).
const std::pair<const char*, bool TfrmOrder::*> TfrmOrder::ParametrosFilial[] = {
    {"BASE_ICMSPROPRIO_MARJ", &TfrmOrder::FBaseIcmsProprioMarj},
    {"FRETE_REGIAOPESO_ENT", &TfrmOrder::FFreteRegiaoPesoEnt},
    {"SEPARAR_TIP_3", &TfrmOrder::FSepararTip3},
    {"OBRIGA_TIPPGT_TELEVE", &TfrmOrder::FObrigaTipPgtTeleve},
    {"USA_ORC_KIT_SEP", &TfrmOrder::FUsaOrcKitSep},
    {"SEL_AUT_TABPRE_CT", &TfrmOrder::FSelAutTabPreCt},
    {"SERPAD_ORC_TELEVENDA", nullptr}, // the text one: the series of a telesales DAV
    {"EXIBE_LUC_GRIDIOR", &TfrmOrder::FExibeLucGridIor},
    {"CONSID_ENTPEN_SALREA", &TfrmOrder::FConsideraEntradaPendente},
    {"CONSID_SAIPEN_SALREA", &TfrmOrder::FConsideraSaidaPendente},
    {"PERMITE_EDT_ISS_ORD", &TfrmOrder::FPermiteEdtIssOrd},
    {"PERMITEMULTSERVICOS", &TfrmOrder::FPermiteMultServicos},
    {"APLINSSCOMODESCORD", &TfrmOrder::FAplInssComoDescOrd},
    {"APLIRRFCOMODESCORD", &TfrmOrder::FAplIrrfComoDescOrd},
    {"SEMPRE_RESERVA_DAVTV", &TfrmOrder::FSempreReservaDavTv},
    {"PRECO_INFORMADO", &TfrmOrder::FPrecoInformado},
    {"EDITAR_ITEM_PENDENTE", &TfrmOrder::FEditarItemPendente},
    {"MEIOPGT_ORC_DESK", &TfrmOrder::FMeioPgtOrcDesk},
    {"PIS_S_ICMS_VEN", &TfrmOrder::FPisSIcmsVen}};

QStringList TfrmOrder::NomesParametrosFilial() {
    QStringList nomes;
    for (const auto& [nome, campo] : ParametrosFilial)
        nomes << QLatin1String(nome);
    return nomes;
}

void TfrmOrder::CarregaParametrosFilial() {
    TPassosLog passos(dm.Log(), QStringLiteral("CarregaParametrosFilial"));
    const QString filial = Tela.Valor(QStringLiteral("EditFilial"));
    // the parameters' reads go together, in one round trip
    TRespostasAntecipadas respostas(Conexao());
    TFabricaParamCfgSistema::AntecipaLeituras(Conexao(), NomesParametrosFilial(), filial);
    // each parameter object lives only while its value is taken
    for (const auto& [nome, campo] : ParametrosFilial)
        if (campo)
            this->*campo = TFabricaParamCfgSistema::CriaBoo(Conexao(), QLatin1String(nome), filial)->Valor;
        else
            FSerPadOrcTelevenda =
                TFabricaParamCfgSistema::CriaTxt(Conexao(), QLatin1String(nome), filial)->Valor;
    if (FObrigaTipPgtTeleve) Tela.DefineCor(QStringLiteral("cb_TIPPAG"), clInfoBk);
}

void TfrmOrder::LimpaPromocaoItem(TDataSet* Linha) {
    TPassosLog passos(dm.Log(), QStringLiteral("LimpaPromocaoItem"));
    // the promotion mark is read-only for the user, not for the program
    EdicaoCampos::Edita(*Linha);
    EdicaoCampos::Define(*Linha, "PREMANCAM", QStringLiteral("F"));
    EdicaoCampos::Define(*Linha, "PROMOC", QStringLiteral("N"));
    for (const char* c : {"FILCPM", "SEQCPM", "CLILEV", "TEMDES"})
        EdicaoCampos::Define(*Linha, c, QVariant());
}

double TfrmOrder::LePesoBalanca() {
    TPassosLog passos(dm.Log(), QStringLiteral("LePesoBalanca"));
    const TSessao& s = *Sessao;
    if (!FBalanca) FBalanca = std::make_unique<TBalanca>();
    double lido = 0; // the weight of the last reading that worked
    for (;;) {
        try {
            FBalanca->Modelo = ModeloBalanca(s.BalancaModelo);
            FBalanca->Porta = s.BalancaPorta;
            FBalanca->Handshake = Ordinal<THandshakeBalanca>(s.BalancaHandshaking, 3, "BalancaHandshaking");
            FBalanca->Paridade = Ordinal<TParidadeBalanca>(s.BalancaParity, 4, "BalancaParity");
            FBalanca->StopBits = Ordinal<TStopBitsBalanca>(s.BalancaStopBits, 2, "BalancaStopBits");
            FBalanca->DataBits = Inteiro(s.BalancaDataBits);
            FBalanca->Baud = Inteiro(s.BalancaBaudRate);
            FBalanca->Ativar();
            const double peso = FBalanca->LePesoBalanca(6000);
            FBalanca->Desativar();
            lido = peso;
            if (peso >= 0.001) return peso;
            if (Mensagem(QStringLiteral("Coloque os produtos na balança.") + CRLF +
                             QStringLiteral("Tentar novamente?"),
                         QStringLiteral("Aviso"), 3) != mrYes)
                return peso;
        } catch (const std::exception& e) {
            FBalanca->Desativar();
            if (Mensagem(QStringLiteral("Erro ao acessar a balança: ") + CRLF + QString::fromUtf8(e.what()) +
                             CRLF + QStringLiteral("Tentar novamente?"),
                         QStringLiteral("Aviso"), 3) != mrYes)
                return lido;
        }
    }
}

void TfrmOrder::QuantidadePelaBalanca() {
    TPassosLog passos(dm.Log(), QStringLiteral("QuantidadePelaBalanca"));
    if (!Sessao->UsaBalanca) return;
    const QString filmat = CampoItem(QStringLiteral("FILMAT")), codmat = CampoItem(QStringLiteral("CODMAT"));
    if (filmat.trimmed().isEmpty() || codmat.trimmed().isEmpty()) return;
    if (!dm.ProdutoPesado(filmat, codmat)) return;
    const double peso = LePesoBalanca();
    if (peso <= 0) return;
    TDataSet& linha = dm.qr_Item;
    if (linha.State() != TDataSetState::dsEdit && linha.State() != TDataSetState::dsInsert) linha.Edit();
    linha.FieldByName(QStringLiteral("QTDITE"))->SetAsFloat(peso);
}
