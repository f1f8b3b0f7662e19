// The order screen's branch parameters, the promotion marks of a line and the weighing scale,
// read from a scale stand-in on a pseudo-terminal.

#include "TelaPedidoTeste.h"

#include "platform/Balanca.h"
#include "platform/Query.h"

#include <atomic>
#include <deque>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <pty.h>
#include <thread>
#include <unistd.h>

namespace {

// A scale at the other end of a pseudo-terminal: each ENQ it receives is answered with the next
// answer of its list (the last one again when the list runs out).
class BalancaFalsa {
  public:
    explicit BalancaFalsa(std::deque<QByteArray> respostas) : respostas_(std::move(respostas)) {
        char nome[256] = {};
        if (openpty(&mestre_, &escravo_, nome, nullptr, nullptr) != 0) return;
        Porta = QString::fromLocal8Bit(nome);
        fio_ = std::thread([this] { Atende(); });
    }
    // The order matters: raise the flag, join, then close. Closing first would leave the thread
    // polling a closed descriptor, and a std::thread destroyed while still joinable ends the
    // program. After a failed openpty there is nothing to join and both descriptors are still -1.
    ~BalancaFalsa() {
        fim_ = true;
        if (fio_.joinable()) fio_.join();
        if (mestre_ >= 0) close(mestre_);
        if (escravo_ >= 0) close(escravo_);
    }
    bool Pronta() const { return !Porta.isEmpty(); }
    QString Porta;
    // Atomic because the thread counts while the test reads. The count goes up before the answer
    // is written, so a reader that has its answer already finds its request counted.
    std::atomic<int> Pedidos{0};

  private:
    void Atende() {
        while (!fim_) {
            pollfd p{mestre_, POLLIN, 0};
            // The 20 ms limit lets the loop look at fim_ again while nobody writes, which keeps
            // the join in the destructor short. A timeout, an error or a hang-up without data also
            // goes back to that check.
            if (poll(&p, 1, 20) <= 0 || !(p.revents & POLLIN)) continue;
            char buf[64];
            const ssize_t n = read(mestre_, buf, sizeof buf);
            // A failed read gives n = -1 and the loop body is skipped. Every byte is looked at, so
            // two ENQs arriving in one read get two answers.
            for (ssize_t i = 0; i < n; ++i)
                if (buf[i] == 0x05) {
                    ++Pedidos;
                    QByteArray r;
                    {
                        std::lock_guard<std::mutex> l(mtx_);
                        // front() needs a list with at least one answer. With "00000" and "00750"
                        // the first request takes and drops "00000"; the second and later ones get
                        // "00750", which stays.
                        r = respostas_.front();
                        if (respostas_.size() > 1) respostas_.pop_front();
                    }
                    // The answer travels between the ASCII marks STX and ETX: "01250" goes out as
                    // seven bytes.
                    const QByteArray quadro = QByteArray(1, 0x02) + r + QByteArray(1, 0x03);
                    if (write(mestre_, quadro.constData(), size_t(quadro.size())) < 0) return;
                }
        }
    }
    // The slave end stays open here too. On Linux the master reports a hang-up once the last slave
    // descriptor is closed, and the screen closes the port between readings.
    int mestre_ = -1, escravo_ = -1;
    std::deque<QByteArray> respostas_;
    std::mutex mtx_;
    std::atomic<bool> fim_{false};
    std::thread fio_;
};

struct ParametrosPedido : TelaPedidoTeste {
    // A value of a declared parameter, general (Filial empty) or of a branch.
    void Parametro(const char* nome, const QString& valor, const QString& Filial = QString(),
                   bool texto = false) {
        // Incremented before use, so the first key is 9001. Being static, it goes on counting
        // across calls and tests, and no key repeats within a run.
        static int id = 9000;
        // ID_PCS comes from the parameter's declaration in TT_PCS. A name not declared there
        // selects no row, so nothing is inserted and no error is raised.
        exec(QStringLiteral("INSERT INTO TT_IPC (ID_IPC, ID_PCS, IPCATI, FILIPC, %1) "
                            "SELECT %2, ID_PCS, 'T', %3, '%4' FROM TT_PCS WHERE NOMPCS = '%5'")
                 .arg(texto ? QStringLiteral("VLRTXT") : QStringLiteral("VLRBOO"))
                 .arg(++id)
                 .arg(Filial.isEmpty() ? QStringLiteral("NULL")
                                       : QLatin1Char('\'') + Filial + QLatin1Char('\''))
                 .arg(valor, QLatin1String(nome)));
    }
    // The scale's settings in the session, on the stand-in's port.
    void Balanca(const QString& porta, const QString& modelo = QStringLiteral("balToledo")) {
        TSessao& s = *Sessao;
        s.UsaBalanca = true;
        s.BalancaModelo = modelo;
        s.BalancaPorta = porta;
        // The rate is kept as text, which is what lets a test put a word in its place.
        s.BalancaBaudRate = QStringLiteral("9600");
        s.BalancaDataBits = QStringLiteral("8");
        s.BalancaParity = s.BalancaStopBits = s.BalancaHandshaking = 0;
    }
    // A line of a weighed product (the putty), current in the lines of the screen.
    void LinhaPesada(bool pesado) {
        // The leading blanks belong to the key; without them the UPDATE would match no row and
        // pass silently. It runs before the queries open, so they see the new mark.
        exec(QStringLiteral("UPDATE TT_PRO SET BALSIM = '%1' WHERE FILMAT = '001' AND CODMAT = '  401'")
                 .arg(pesado ? QLatin1Char('T') : QLatin1Char('F')));
        TDocumentoTeste d;
        d.Itens = 1;
        // Must name the same product as the UPDATE above, or the line would not follow pesado.
        d.Grades = {{QStringLiteral("001"), QStringLiteral("  401"), 0, 0}};
        const TChavePedido k = CriaDocumentoTeste(Db, d);
        dm->AbreQueryPedido(k.CODFIL, k.TIPPED, k.NUMPED);
        dm->AbreQueryItens(k.CODFIL, k.TIPPED, k.NUMPED, d.FILPRE, QString::number(d.CODPRE), k.CODFIL);
    }
    double Quantidade() { return dm->qr_Item.FieldByName(QStringLiteral("QTDITE"))->AsFloat(); }
};

} // namespace

TEST_F(ParametrosPedido, BranchParametersAreReadForTheScreensBranch) {
    NV_REQUIRE_DB();
    TTransactionGuard desfaz(&Db); // the parameters hold for this test only
    tela.DefineItens(QStringLiteral("EditFilial"), {"001\t001", "002\t002"});
    tela.DefineValor(QStringLiteral("EditFilial"), QStringLiteral("001"));
    pedido->CarregaParametrosFilial();
    // nothing configured: every switch off, the series empty, the payment-kind colour untouched
    EXPECT_FALSE(pedido->FFreteRegiaoPesoEnt || pedido->FSepararTip3 || pedido->FObrigaTipPgtTeleve ||
                 pedido->FExibeLucGridIor || pedido->FMeioPgtOrcDesk || pedido->FPisSIcmsVen ||
                 pedido->FConsideraEntradaPendente);
    EXPECT_EQ(pedido->FSerPadOrcTelevenda, QString());
    EXPECT_EQ(tela.Cor(QStringLiteral("cb_TIPPAG")), clWindow);

    Parametro("FRETE_REGIAOPESO_ENT", QStringLiteral("T"));
    Parametro("SEPARAR_TIP_3", QStringLiteral("T"), QStringLiteral("002"));
    Parametro("OBRIGA_TIPPGT_TELEVE", QStringLiteral("T"));
    Parametro("SERPAD_ORC_TELEVENDA", QStringLiteral("2"), QStringLiteral("001"), true);
    pedido->CarregaParametrosFilial();
    EXPECT_TRUE(pedido->FFreteRegiaoPesoEnt) << "a general value";
    EXPECT_FALSE(pedido->FSepararTip3) << "the value of another branch";
    EXPECT_TRUE(pedido->FObrigaTipPgtTeleve);
    EXPECT_EQ(tela.Cor(QStringLiteral("cb_TIPPAG")), clInfoBk);
    EXPECT_EQ(pedido->FSerPadOrcTelevenda, QStringLiteral("2"));

    // The mirror case: the switch set for 002 comes on, and the "2" loaded for 001 must give way
    // to an empty series instead of lingering.
    tela.DefineValor(QStringLiteral("EditFilial"), QStringLiteral("002"));
    pedido->CarregaParametrosFilial();
    EXPECT_TRUE(pedido->FSepararTip3);
    EXPECT_EQ(pedido->FSerPadOrcTelevenda, QString());
}

TEST_F(ParametrosPedido, PromotionMarksAreClearedInEditAndLeftUnposted) {
    NV_REQUIRE_DB();
    LinhaPesada(false);
    TDataSet& l = dm->qr_Item;
    // Starting from browse shows that the dsEdit below comes from LimpaPromocaoItem itself.
    ASSERT_EQ(l.State(), TDataSetState::dsBrowse);
    pedido->LimpaPromocaoItem(&l);
    EXPECT_EQ(l.State(), TDataSetState::dsEdit);
    EXPECT_EQ(l.FieldByName(QStringLiteral("PREMANCAM"))->AsString(), QStringLiteral("F"));
    EXPECT_EQ(l.FieldByName(QStringLiteral("PROMOC"))->AsString(), QStringLiteral("N"));
    for (const char* c : {"FILCPM", "SEQCPM", "CLILEV", "TEMDES"})
        EXPECT_TRUE(l.FieldByName(QLatin1String(c))->IsNull()) << c;
}

TEST(Balanca, ModelNamesAndAnswers) {
    EXPECT_EQ(ModeloBalanca(QStringLiteral("balUranoPOP")), TModeloBalanca::balUranoPOP);
    EXPECT_EQ(ModeloBalanca(QStringLiteral("BALTOLEDO")), TModeloBalanca::balNenhum)
        << "names compare exactly";
    EXPECT_EQ(ModeloBalanca(QString()), TModeloBalanca::balNenhum);
    // COM ports count from 1 and ttyS devices from 0. A full device path passes unchanged.
    EXPECT_EQ(TBalanca::Dispositivo(QStringLiteral("COM1")), QStringLiteral("ttyS0"));
    EXPECT_EQ(TBalanca::Dispositivo(QStringLiteral("/dev/ttyUSB0")), QStringLiteral("/dev/ttyUSB0"));
    // Digits alone are thousandths, so "01250" is 1.25; with a point or comma the number is taken
    // as written, and blanks and the unit are dropped. The repeated letters give zero without an
    // exception, unlike "?" below.
    const std::pair<const char*, double> respostas[] = {{"01250", 1.25}, {"001.250", 1.25}, {" 2,5 kg", 2.5},
                                                        {"IIIII", 0},    {"NNNNN", 0},      {"SSSSS", 0}};
    for (const auto& [r, peso] : respostas)
        EXPECT_DOUBLE_EQ(TBalanca::InterpretaResposta(QByteArray(r)), peso) << r;
    EXPECT_THROW(TBalanca::InterpretaResposta(QByteArray("?")), Exception);
}

TEST_F(ParametrosPedido, TheWeightIsReadIntoTheLineOfAWeighedProduct) {
    NV_REQUIRE_DB();
    BalancaFalsa balanca({QByteArray("01250")});
    ASSERT_TRUE(balanca.Pronta());
    Balanca(balanca.Porta);
    LinhaPesada(true);
    pedido->QuantidadePelaBalanca();
    EXPECT_DOUBLE_EQ(Quantidade(), 1.25);
    // One accepted answer ends the reading, with no second request to confirm it.
    EXPECT_EQ(balanca.Pedidos, 1);
    EXPECT_TRUE(dialogos.script.Messages.empty());
    // An ASSERT, since the next line dereferences the pointer.
    ASSERT_TRUE(pedido->FBalanca != nullptr);
    EXPECT_FALSE(pedido->FBalanca->Ativo()) << "the port is free between readings";
}

TEST_F(ParametrosPedido, AZeroWeightAsksToTryAgain) {
    NV_REQUIRE_DB();
    BalancaFalsa balanca({QByteArray("00000"), QByteArray("00750")});
    ASSERT_TRUE(balanca.Pronta());
    Balanca(balanca.Porta, QStringLiteral("balFilizola"));
    // One answer for one question: "00000" reads as zero and asks, Yes reads again, and "00750"
    // gives 0.75 with no further question.
    dialogos.script.Answers = {mrYes};
    EXPECT_DOUBLE_EQ(pedido->LePesoBalanca(), 0.75);
    ASSERT_EQ(dialogos.script.Messages.size(), 1u);
    EXPECT_EQ(dialogos.script.Messages[0].text,
              QStringLiteral("Coloque os produtos na balança.\r\nTentar novamente?"));
    EXPECT_EQ(dialogos.script.Messages[0].title, QStringLiteral("Aviso"));

    BalancaFalsa vazia({QByteArray("00000")});
    Balanca(vazia.Porta, QStringLiteral("balFilizola"));
    dialogos.script.Answers = {mrNo};
    EXPECT_DOUBLE_EQ(pedido->LePesoBalanca(), 0) << "No stops with the weight read";
}

TEST_F(ParametrosPedido, ABadSettingAsksToTryAgainAndNoGivesTheLastWeight) {
    NV_REQUIRE_DB();
    BalancaFalsa balanca({QByteArray("01000")});
    ASSERT_TRUE(balanca.Pronta());
    Balanca(balanca.Porta);
    Sessao->BalancaBaudRate = QStringLiteral("rápido");
    dialogos.script.Answers = {mrNo};
    // No weight was read before the failure, so the last weight is still zero.
    EXPECT_DOUBLE_EQ(pedido->LePesoBalanca(), 0);
    ASSERT_EQ(dialogos.script.Messages.size(), 1u);
    EXPECT_EQ(
        dialogos.script.Messages[0].text,
        QStringLiteral(
            "Erro ao acessar a balança: \r\n'rápido' não é um valor inteiro válido\r\nTentar novamente?"));
    EXPECT_EQ(balanca.Pedidos, 0) << "the port was never opened";

    // an unknown model is no scale at all
    Sessao->BalancaBaudRate = QStringLiteral("9600");
    Sessao->BalancaModelo = QStringLiteral("Toledo");
    dialogos.script.Answers = {mrNo};
    EXPECT_DOUBLE_EQ(pedido->LePesoBalanca(), 0);
    // The message of the first attempt is still in the list, hence back().
    EXPECT_TRUE(
        dialogos.script.Messages.back().text.contains(QStringLiteral("Modelo de balança não definido.")));
    EXPECT_EQ(balanca.Pedidos, 0);
}

TEST_F(ParametrosPedido, WithoutTheScaleOrForAProductNotWeighedNothingIsRead) {
    NV_REQUIRE_DB();
    BalancaFalsa balanca({QByteArray("01250")});
    ASSERT_TRUE(balanca.Pronta());
    Balanca(balanca.Porta);
    Sessao->UsaBalanca = false;
    LinhaPesada(true);
    const double antes = Quantidade();
    pedido->QuantidadePelaBalanca();
    EXPECT_DOUBLE_EQ(Quantidade(), antes);

    Sessao->UsaBalanca = true;
    // The reverse case: scale on, product not weighed. This makes a new document, whose line
    // becomes the current one.
    LinhaPesada(false);
    pedido->QuantidadePelaBalanca();
    // The count covers both calls, so zero shows that neither reached the scale.
    EXPECT_EQ(balanca.Pedidos, 0);
    EXPECT_TRUE(dialogos.script.Messages.empty());
}
