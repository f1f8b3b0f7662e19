// The goods separation's rules on the database, without the screen: the separator's
// identification, the Enter protocol with its commands, the loading of orders, invoices and
// replenishment orders (rows created, status judged, refusals), the counts a scanner types and
// what the screen is told to show (panel, footers, open-only filter, row colours).

#include "AmbienteSeparacao.h"

#include "foundation/NVUCRMD5.h"
#include "foundation/NVUFNGERUsuario.h"
#include "fulfilment/NVDIMPSEP.h"
#include "fulfilment/NVUSeparacaoMer.h"
#include "fulfilment/nvdsepme.h"
#include "platform/Query.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <tuple>
#include <vector>

namespace {

// The form's side: the scan field and a count of the redraws.
struct TVisaoTeste : IVisaoSeparacao {
    // The rules read the scan field through texto and write back to it, so the field keeps its
    // last content until one side replaces it. The fixture's single copy lives through each
    // AbreTela, which means texto, mascara and senha carry over from one opened screen to the
    // next.
    QString texto, mascara;
    bool senha = false;
    int mostras = 0;
    QString TextoEntrada() const override { return texto; }
    void DefineTextoEntrada(const QString& t) override { texto = t; }
    void DefineMascaraEntrada(const QString& m) override { mascara = m; }
    void DefineModoSenha(bool s) override { senha = s; }
    void FocaEntrada() override {}
    void Mostra() override { ++mostras; }
};

// One order line as NovoPedido inserts it: material code, colour and size of the grade item (0 and
// 0 for a material without grade here), quantity sold and unit value. Material codes are stored
// right-aligned with leading blanks, so "  201" must be written with its two blanks.
struct TLinha {
    const char* codmat;
    int cor, tam;
    double qtd, vlr;
};

// Fixture that drives the rules as a person at the scanner would: a text goes into the fake view,
// Enter is called, and the results are read from the Tela state, from the item dataset or straight
// from the tables. Tests compare the last two because a count on screen and the count stored in
// TT_IVO are separate copies.
class Separacao : public AmbienteSeparacao {
  protected:
    void SetUp() override {
        AmbienteSeparacao::SetUp();
        // A skip raised in the base SetUp returns from that function alone, so this body would go
        // on and open a screen without a usable connection. The early return prevents it.
        if (IsSkipped()) return;
        AbreTela(false);
    }
    // Teardown runs from the user to the used: regras refers to dm, and dm holds a pointer to Db,
    // which belongs to the base fixture. Both must be gone before the base class tears its part
    // down.
    void TearDown() override {
        regras.reset();
        dm.reset();
        AmbienteSeparacao::TearDown();
    }
    // Opens the screen afresh, as if the window had been closed and opened again. The old regras
    // is dropped first because assigning the new dm destroys the module it refers to. What was
    // loaded or identified in memory is lost while the rows in the database stay, which is how
    // tests reach a separation that was begun earlier.
    void AbreTela(bool Conferencia) {
        regras.reset();
        dm = std::make_unique<TdmSeparacaoMer>(&Db);
        regras = std::make_unique<TSeparacaoMer>(*dm, visao);
        regras->FormCreate();
        regras->FormShow();
        regras->DefineModo(Conferencia);
    }
    // Types a text into the scan field and presses Enter; the count writes then run.
    void Digita(const QString& t) {
        visao.texto = t;
        regras->Enter();
        // Enter leaves the count writes pending in the data module. Running them here lets a test
        // read TT_IVO right after Digita, and also brings out an alert from a refused write before
        // the next expectation looks at it.
        dm->GravaContagensPendentes();
    }
    // Takes two Enters: "U" plus the code, then the password. EntradaSenha must come between them,
    // since it switches the field to password entry; without it a password beginning with "U"
    // would be read as another identification command.
    void Identifica(const QString& Codigo = QStringLiteral("0000000010"),
                    const QString& Senha = QStringLiteral("separa")) {
        Digita(QStringLiteral("U") + Codigo);
        regras->EntradaSenha();
        Digita(Senha);
    }
    // The identification comes first because a key entered without it is answered with "Informe o
    // usuário!". It holds for one load, so each call identifies the default separator again.
    void Abre(TDocumentoSeparacao Documento, const QString& Chave) {
        Identifica();
        regras->EntradaDocumento(Documento);
        Digita(Chave);
    }
    // A new open order of branch 001 with these lines; its number.
    QString NovoPedido(std::initializer_list<TLinha> Linhas, QString Numero = QString()) {
        // The counter is static, so orders made by different tests of one run get different
        // numbers. The first is 901, written with eight digits as "00000901", which stays clear of
        // the low numbers such as 301 to 305 that tests use without creating them.
        static int proximo = 900;
        if (Numero.isEmpty()) Numero = QStringLiteral("%1").arg(++proximo, 8, 10, QLatin1Char('0'));
        Db.ExecSQL(QStringLiteral(
                       "INSERT INTO TT_ORC (CODFIL, TIPPED, NUMPED, FILCLI, CODCLI, PED_EM, FLGEST, SIGNAT)"
                       " VALUES ('001', 'O', :N, '001', '    12', LOCALTIMESTAMP(0), 'A', 2)"),
                   {{QStringLiteral("N"), Numero}});
        // Lines are numbered from 1 in the order given, and the same number serves as NUMITE and
        // ORDITE. Later expectations such as "1:6 2:2" rely on that numbering.
        int item = 0;
        for (const TLinha& l : Linhas)
            Db.ExecSQL(
                QStringLiteral("INSERT INTO TT_IOR (CODFIL, NUMPED, TIPPED, NUMITE, ORDITE, FILMAT, CODMAT,"
                               " CODCOR, CODTAM, QTDITE, QTDENT, FLGEST, VLRITE)"
                               " VALUES ('001', :N, 'O', :I, :I, '001', :M, :C, :T, :Q, 0, 'A', :V)"),
                {{QStringLiteral("N"), Numero},
                 {QStringLiteral("I"), ++item},
                 {QStringLiteral("M"), QString::fromLatin1(l.codmat)},
                 {QStringLiteral("C"), l.cor},
                 {QStringLiteral("T"), l.tam},
                 {QStringLiteral("Q"), l.qtd},
                 {QStringLiteral("V"), l.vlr}});
        return Numero;
    }
    QString Alerta() const { return regras->Tela().Painel.Linha1; }
    // The data module keeps its item rows by kind of document, so the dataset returned here
    // depends on what regras has as its current Documento. Fetch it again after opening another
    // kind instead of holding on to the reference.
    TQuery& Itens() { return dm->Itens(regras->Documento); }
    bool VaiPara(const QString& RefPro) { return Itens().Locate(QStringLiteral("REFPRO"), RefPro); }
    // Moves the dataset to the product's row and leaves it there. A product without a row gives
    // -1, which keeps "not listed" apart from a count of 0; a null field also reads as 0, so tests
    // that care about null look at IsNull or at the database.
    double Campo(const QString& RefPro, const char* Nome) {
        return VaiPara(RefPro) ? Itens().FieldByName(QLatin1String(Nome))->AsFloat() : -1;
    }
    // Reads through the fixture's own connection, so within an open transaction of Db it also sees
    // work not yet committed. Changes made on a second connection show up only after their commit.
    QVariant NoBanco(const QString& Sql, const TValoresSQL& Valores = {}) {
        return Db.SelectValue(Sql, Valores);
    }
    // Whether the other connection comes to wait on a lock (within five seconds).
    bool EsperaBloqueio(TCustomConnection& Outra) {
        // Polls the server's activity view for the other backend, up to 100 times with 50 ms
        // between tries. The concurrency tests need this before they commit: if they released the
        // lock too early, the second connection would never have to wait and the expected order of
        // events would not be exercised.
        for (int i = 0; i < 100; ++i) {
            if (NoBanco(QStringLiteral("SELECT COUNT(*) FROM PG_STAT_ACTIVITY WHERE PID = :P"
                                       " AND WAIT_EVENT_TYPE = 'Lock'"),
                        {{QStringLiteral("P"), Outra.BackendPid()}})
                    .toInt() > 0)
                return true;
            QThread::msleep(50);
        }
        return false;
    }

    // The declaration order matters at destruction: members go in reverse, so regras is released
    // before dm, and both before the view they report to.
    TVisaoTeste visao;
    std::unique_ptr<TdmSeparacaoMer> dm;
    std::unique_ptr<TSeparacaoMer> regras;
};

TEST_F(Separacao, TheSeparatorIsIdentifiedOnTheServer) {
    NV_REQUIRE_DB();
    const QString pedido = NovoPedido({{"  201", 0, 0, 4, 19.95}});
    const QString chave = QStringLiteral("001O") + pedido;
    // A well-formed code that belongs to no user is refused at once, while a known code moves on
    // to asking for the password.
    Digita(QStringLiteral("U0000009999"));
    EXPECT_EQ(Alerta(), QStringLiteral("Usuário não encontrado!"));
    Digita(QStringLiteral("U0000000010"));
    EXPECT_EQ(Alerta(), QStringLiteral("Informe a senha!"));

    // wrong password, then a user without the right "083 - Separação"
    regras->EntradaSenha();
    // The wrong password is followed by a document key, and the refusal is expected after the
    // key's Enter. The same goes for the missing right just below: the user identifies with a good
    // password and is stopped when the order is to be loaded.
    Digita(QStringLiteral("errada"));
    regras->EntradaDocumento(TDocumentoSeparacao::Pedido);
    Digita(chave);
    EXPECT_EQ(Alerta(), QStringLiteral("Supervisor ou senha não conferem!"));
    Identifica(QStringLiteral("0000000011"), QStringLiteral("estoque"));
    regras->EntradaDocumento(TDocumentoSeparacao::Pedido);
    Digita(chave);
    EXPECT_EQ(Alerta(), QStringLiteral("Usuário não tem permissão!"));
    EXPECT_FALSE(regras->DocumentoCarregado);

    // the older numeric digests count as well as the MD5 one; a password may begin with "U"
    AbreTela(false);
    // The two digests differ in the third argument, 1 for SENHA1 and 2 for SENHA2. CSENHA is set
    // to "X", which cannot equal an MD5 digest, so the login further down can succeed only through
    // the numeric ones. An empty digest would make that proof worthless, hence the assertion on
    // s1.
    const QString s1 =
        CodificaSenha(QStringLiteral("001"), QStringLiteral(" 10"), 1, QStringLiteral("Ubatuba7"));
    const QString s2 =
        CodificaSenha(QStringLiteral("001"), QStringLiteral(" 10"), 2, QStringLiteral("Ubatuba7"));
    ASSERT_FALSE(s1.isEmpty());
    Db.ExecSQL(QStringLiteral(
                   "UPDATE TT_USU SET SENHA1 = :A, SENHA2 = :B, CSENHA = 'X' WHERE CODEXT = '0000000010'"),
               {{QStringLiteral("A"), s1}, {QStringLiteral("B"), s2}});
    // the key typed before the identification is loaded at the password's Enter
    regras->EntradaDocumento(TDocumentoSeparacao::Pedido);
    Digita(chave);
    EXPECT_EQ(Alerta(), QStringLiteral("Informe o usuário!"));
    Digita(QStringLiteral("U0000000010"));
    regras->EntradaSenha();
    EXPECT_TRUE(visao.senha);
    Digita(QStringLiteral("Ubatuba7"));
    EXPECT_FALSE(visao.senha);
    EXPECT_TRUE(regras->DocumentoCarregado) << Alerta().toStdString();
    // Rights are one character each in a string, and mid counts from 0: position 82 is the 83rd
    // character, the right "083" for separation.
    EXPECT_EQ(regras->PermissoesSeparador.mid(82, 1), QStringLiteral("S"));
    // the identification holds for one load: code and password are cleared
    EXPECT_TRUE(regras->CodigoSeparador.isEmpty());
    EXPECT_TRUE(regras->SenhaSeparador.isEmpty());
    // Puts back the password that Identifica types by default, stored as an upper-case MD5 digest,
    // and clears the numeric digests, so that later logins of this user work again.
    Db.ExecSQL(QStringLiteral("UPDATE TT_USU SET SENHA1 = NULL, SENHA2 = NULL, CSENHA = UPPER(MD5('separa'))"
                              " WHERE CODEXT = '0000000010'"));
}

TEST_F(Separacao, TheFirstLoadOfAnOrderCreatesItsRows) {
    NV_REQUIRE_DB();
    NovoPedido({{"  201", 0, 0, 4, 19.95}, {"  601", 0, 0, 10, 8.5}, {"  301", 0, 0, 1, 150}},
               QStringLiteral("00001234"));
    // The key carries the number as typed, "1234", while the order is stored as "00001234". The
    // load must fill it with zeros to eight digits; the header's "001 O/00001234" shows the
    // completed form.
    Abre(TDocumentoSeparacao::Pedido, QStringLiteral("001O1234"));
    ASSERT_TRUE(regras->DocumentoCarregado) << Alerta().toStdString();
    EXPECT_TRUE(regras->SeparacaoCriada);
    EXPECT_EQ(regras->Tela().Cabecalho.Rotulo, QStringLiteral("Pedido:"));
    EXPECT_EQ(regras->Tela().Cabecalho.Chave, QStringLiteral("001 O/00001234"));
    EXPECT_FALSE(regras->Tela().Cabecalho.Cliente.isEmpty());
    // the service line has nothing to pick: its row is kept, not shown
    EXPECT_EQ(Itens().RecordCount(), 2);
    // Reads TT_IVO directly because the item dataset leaves the service line out: two rows on
    // screen, three in the table. The loop then checks the starting state of each row, which is
    // open ("A") with a null count and not a count of 0.
    auto linhas =
        AbreConsulta(&Db, {QStringLiteral("SELECT FILVOL, FILUSU, CODUSU, FLGEST, CONTEM FROM TT_IVO"),
                           QStringLiteral(" WHERE FILPED = '001' AND TIPPED = 'O' AND NUMPED = '00001234'")});
    ASSERT_EQ(linhas->RecordCount(), 3);
    for (linhas->First(); !linhas->Eof(); linhas->Next()) {
        EXPECT_EQ(linhas->FieldByName(QStringLiteral("FILVOL"))->AsString(), QStringLiteral("001"));
        EXPECT_EQ(linhas->FieldByName(QStringLiteral("FILUSU"))->AsString(), QStringLiteral("001"));
        // New rows carry user "  2", not the separator " 10" who was identified for the load. The
        // separator's code reaches TT_IVO when a save writes the rows, as the partial-save tests
        // expect.
        EXPECT_EQ(linhas->FieldByName(QStringLiteral("CODUSU"))->AsString(), QStringLiteral("  2"));
        EXPECT_EQ(linhas->FieldByName(QStringLiteral("FLGEST"))->AsString(), QStringLiteral("A"));
        EXPECT_TRUE(linhas->FieldByName(QStringLiteral("CONTEM"))->IsNull());
    }
    const TTelaSeparacao& t = regras->Tela();
    EXPECT_FALSE(t.Cancela.Habilitado); // rows created by this load cannot be cancelled
    EXPECT_TRUE(t.Recontagem.Habilitado);
    EXPECT_TRUE(t.Salva.Habilitado);
    EXPECT_FALSE(t.Pedido.Habilitado);
    // another document waits for this one; each load asks for the separator again
    const QString outro = QStringLiteral("001O") + NovoPedido({{"  201", 0, 0, 1, 19.95}});
    // The lack of an identification is reported before the document that is still open, so the
    // first attempt ends in "Informe o usuário!". Only the second attempt, with a separator
    // identified, gets as far as the refusal to replace an unsaved document.
    regras->EntradaDocumento(TDocumentoSeparacao::Pedido);
    Digita(outro);
    EXPECT_EQ(Alerta(), QStringLiteral("Informe o usuário!"));
    Abre(TDocumentoSeparacao::Pedido, outro);
    EXPECT_EQ(Alerta(), QStringLiteral("Primeiro salve a NF/Pedido!"));
}

TEST_F(Separacao, StatusOfTheDocumentDecidesTheLoad) {
    NV_REQUIRE_DB();
    // separated: picking asks for a redo and counts nothing
    Abre(TDocumentoSeparacao::Pedido, QStringLiteral("001O303"));
    ASSERT_TRUE(regras->DocumentoCarregado);
    EXPECT_EQ(regras->Situacao, 1);
    EXPECT_EQ(Alerta(), QStringLiteral("Esta NF/Pedido já foi separada!"));
    EXPECT_EQ(regras->Tela().Painel.Linha2, QStringLiteral("Confirma refazer a separação?"));
    EXPECT_FALSE(regras->Tela().Recontagem.Habilitado);
    // While the redo question is pending (Situacao 1), a scanned product repeats the alert and
    // changes nothing: the count stays at the 4 already stored.
    Digita(QStringLiteral("CIMENTO-50"));
    EXPECT_EQ(Alerta(), QStringLiteral("Esta NF/Pedido já foi separada!"));
    EXPECT_EQ(Campo(QStringLiteral("CIMENTO-50"), "CONTEM"), 4);

    // checking loads it as any other
    AbreTela(true);
    Abre(TDocumentoSeparacao::Pedido, QStringLiteral("001O303"));
    ASSERT_TRUE(regras->DocumentoCarregado);
    EXPECT_EQ(regras->Situacao, 0);

    // boxed, invoiced and cancelled orders are refused
    AbreTela(false);
    Abre(TDocumentoSeparacao::Pedido, QStringLiteral("001O302"));
    EXPECT_EQ(Alerta(), QStringLiteral("Este pedido já foi encaixotado!"));
    EXPECT_FALSE(regras->DocumentoCarregado);
    // Through the scan field, order 304 is turned away with the general message that it is not
    // open. The loop below calls CarregaPedido directly, passing by that earlier check, and so
    // gets the specific reason, invoiced or cancelled. The same order therefore has two correct
    // messages, depending on the way in.
    Abre(TDocumentoSeparacao::Pedido, QStringLiteral("001O304"));
    EXPECT_EQ(Alerta(), QStringLiteral("Pedido não está aberto."));
    const struct {
        const char* chave;
        const char* mensagem;
    } recusas[] = {{"001O304", "Este Pedido já foi faturado!"}, {"001O305", "Este Pedido já foi cancelado!"}};
    for (const auto& r : recusas) {
        regras->CarregaPedido(QString::fromLatin1(r.chave));
        EXPECT_EQ(Alerta(), QString::fromUtf8(r.mensagem));
        EXPECT_FALSE(regras->DocumentoCarregado);
    }
    EXPECT_GE(sons.ErrosPrograma, 3);
    // a short key and an unknown order
    regras->CarregaPedido(QStringLiteral("001O1"));
    EXPECT_EQ(Alerta(), QStringLiteral("Dados do Pedido inválidos"));
    regras->CarregaPedido(QStringLiteral("001O99999999"));
    EXPECT_EQ(Alerta(), QStringLiteral("Pedido Não Encontrado"));
}

TEST_F(Separacao, InvoicesAndReplenishmentOrders) {
    NV_REQUIRE_DB();
    // the invoice: its number right-aligned in six, the packed line picks the package
    Abre(TDocumentoSeparacao::Nota, QStringLiteral("0011 000301   "));
    ASSERT_TRUE(regras->DocumentoCarregado) << Alerta().toStdString();
    EXPECT_EQ(regras->Tela().Cabecalho.Chave, QStringLiteral("001 1 /000-301"));
    EXPECT_EQ(Itens().RecordCount(), 2);
    EXPECT_EQ(Campo(QStringLiteral("ACR-BR-18"), "QTDITE"), 2);
    EXPECT_EQ(Campo(QStringLiteral("ROLO-23"), "QTDITE"), 5);
    // an invoice takes no missing goods and no over-count refusal; the columns follow the right
    EXPECT_FALSE(regras->ContagemVisivel);
    EXPECT_TRUE(regras->Tela().ColunasContagem);
    // LeContagem takes "F1" as no number when the counts are not shown and yields quantity 0,
    // which is answered as an invalid quantity. The same text on an order with visible counts
    // would record one missing unit.
    Digita(QStringLiteral("F1XROLO-23"));
    EXPECT_EQ(Alerta(), QStringLiteral("Quantidade inválida!"));
    // Nine units against a line of 5 fill the line and the other 4 are dropped. Contrast this with
    // an order whose counts are visible, where an excess is refused and leaves the count as it
    // was.
    Digita(QStringLiteral("9XROLO-23"));
    EXPECT_EQ(Campo(QStringLiteral("ROLO-23"), "CONTEM"), 5); // the excess is not recorded

    // all picked and saved: an order afterwards turns them on again
    Digita(QStringLiteral("2XACR-BR-18"));
    Digita(QStringLiteral("C"));
    ASSERT_FALSE(regras->DocumentoCarregado) << Alerta().toStdString();
    Abre(TDocumentoSeparacao::Pedido, QStringLiteral("001O") + NovoPedido({{"  201", 0, 0, 2, 19.95}}));
    ASSERT_TRUE(regras->DocumentoCarregado);
    EXPECT_TRUE(regras->ContagemVisivel);

    // the replenishment order: the delivered line gets no row
    Digita(QStringLiteral("2XROLO-23"));
    Digita(QStringLiteral("C"));
    ASSERT_FALSE(regras->DocumentoCarregado);
    // The key's number "401" is stored as "     401", right-aligned with blanks in eight places,
    // unlike the zero-filled order numbers. The SQL in this test has to use the padded form to
    // match.
    Abre(TDocumentoSeparacao::Reposicao, QStringLiteral("001401"));
    ASSERT_TRUE(regras->DocumentoCarregado) << Alerta().toStdString();
    EXPECT_EQ(Itens().RecordCount(), 2);
    EXPECT_FALSE(VaiPara(QStringLiteral("MASSA-25")));
    EXPECT_EQ(
        NoBanco(QStringLiteral("SELECT COUNT(*) FROM TT_IVO WHERE FILIPE = '001' AND NUMIPE = '     401'"))
            .toInt(),
        2);
    EXPECT_EQ(regras->Tela().Cabecalho.Rotulo, QStringLiteral("Pedido de Reposição:"));
    EXPECT_EQ(regras->Tela().Cabecalho.Esquerda, 190);
    // its cancel deletes the rows of the lines still to deliver, never those of a delivered one
    Db.ExecSQL(QStringLiteral("INSERT INTO TT_IVO (FILVOL, FILIPE, NUMIPE, ITEIPE, FLGEST)"
                              " VALUES ('001', '001', '     401', 2, 'E')"));
    Digita(QStringLiteral("1XPINCEL-2"));
    // Cancelling is not offered for rows that the same load created. Reopening the screen makes
    // the existing rows count as a separation begun earlier, which enables it.
    AbreTela(false);
    Abre(TDocumentoSeparacao::Reposicao, QStringLiteral("001401"));
    ASSERT_TRUE(regras->Tela().Cancela.Habilitado);
    Digita(QStringLiteral("A"));
    Digita(QStringLiteral("C"));
    EXPECT_EQ(NoBanco(QStringLiteral("SELECT STRING_AGG(ITEIPE::TEXT, ',') FROM TT_IVO"
                                     " WHERE FILIPE = '001' AND NUMIPE = '     401'"))
                  .toString(),
              QStringLiteral("2"));
    Db.ExecSQL(QStringLiteral("DELETE FROM TT_IVO WHERE FILIPE = '001' AND NUMIPE = '     401'"));
    EXPECT_TRUE(regras->ContagemVisivel);
}

TEST_F(Separacao, CountsTypedByTheScanner) {
    NV_REQUIRE_DB();
    const QString pedido = NovoPedido({{"  601", 0, 0, 10, 8.5}, {"  101", 1, 1, 2, 89.9}});
    Abre(TDocumentoSeparacao::Pedido, QStringLiteral("001O") + pedido);
    ASSERT_TRUE(regras->DocumentoCarregado);
    const QString pincel = QStringLiteral("PINCEL-2");
    // TT_IVO knows its line by number and holds no material code, so the order lines are joined to
    // find the brushes' row. The value is returned as a QVariant to keep null apart from 0, a
    // difference the recount step checks.
    const auto contemNoBanco = [&] {
        return NoBanco(
            QStringLiteral("SELECT IVO.CONTEM FROM TT_IVO IVO JOIN TT_IOR IOR ON IOR.CODFIL = IVO.FILPED"
                           " AND IOR.TIPPED = IVO.TIPPED AND IOR.NUMPED = IVO.NUMPED"
                           " AND IOR.NUMITE = IVO.NUMITE WHERE IVO.NUMPED = :N AND IOR.CODMAT = '  601'"),
            {{QStringLiteral("N"), pedido}});
    };
    Digita(QStringLiteral("3X") + pincel);
    EXPECT_EQ(Campo(pincel, "CONTEM"), 3);
    EXPECT_EQ(contemNoBanco().toDouble(), 3);
    // The separated value follows the count: 3 brushes at 8.5 give 25.5.
    EXPECT_DOUBLE_EQ(Campo(pincel, "VLRSEP"), 25.5);
    Digita(QStringLiteral("F2X") + pincel);
    EXPECT_EQ(Campo(pincel, "QTDFAL"), 2);
    Digita(QStringLiteral("-1X") + pincel);
    EXPECT_EQ(Campo(pincel, "CONTEM"), 2);
    EXPECT_EQ(contemNoBanco().toDouble(), 2);
    // 10 less 2 counted and 2 missing leaves 6
    Digita(QStringLiteral("7*") + pincel);
    EXPECT_EQ(Alerta(), QStringLiteral("A contagem ultrapassou a quantidade!"));
    EXPECT_EQ(Campo(pincel, "CONTEM"), 2);
    Digita(QStringLiteral("0X") + pincel);
    EXPECT_EQ(Alerta(), QStringLiteral("Quantidade inválida!"));
    // with Reconta down "0X" clears the product's counts
    Digita(QStringLiteral("R"));
    EXPECT_TRUE(regras->Tela().Recontagem.Abaixado);
    Digita(QStringLiteral("0x") + pincel);
    EXPECT_FALSE(regras->Tela().Recontagem.Abaixado);
    EXPECT_TRUE(VaiPara(pincel));
    EXPECT_TRUE(Itens().FieldByName(QStringLiteral("CONTEM"))->IsNull());
    EXPECT_EQ(Campo(pincel, "QTDFAL"), 0);
    EXPECT_TRUE(contemNoBanco().isNull());
    // a barcode counts its grade item
    Digita(QStringLiteral("7891234567895"));
    EXPECT_EQ(Campo(QStringLiteral("ACR-BR-18"), "CONTEM"), 1);
    // "I" without label printing is a product code; an unknown code beeps, alerts and asks
    const int avisos = sons.Avisos, alertas = sons.ErrosPrograma;
    Digita(QStringLiteral("I"));
    EXPECT_EQ(Alerta(), QStringLiteral("Produto não consta na NF/Pedido!"));
    EXPECT_EQ(sons.Avisos, avisos + 1);
    EXPECT_GT(sons.ErrosPrograma, alertas);
    ASSERT_FALSE(dialogos.script.Messages.empty());
    EXPECT_EQ(dialogos.script.Messages.back().text, QStringLiteral("Produto não consta na NF/Pedido!"));
    EXPECT_TRUE(visao.texto.isEmpty());
    // commands without a document
    AbreTela(false);
    Digita(QStringLiteral("R"));
    EXPECT_EQ(Alerta(), QStringLiteral("Informe o número da NF/Pedido!"));
    Digita(QStringLiteral("ROLO-23"));
    EXPECT_EQ(Alerta(), QStringLiteral("Informe o número da NF/Pedido!"));
    Digita(QStringLiteral("C"));
    EXPECT_EQ(Alerta(), QStringLiteral("Não há dado a ser salvo!"));
}

TEST_F(Separacao, SavingClosesRedoesOrCancels) {
    NV_REQUIRE_DB();
    const QString pedido = NovoPedido({{"  601", 0, 0, 2, 8.5}, {"  201", 0, 0, 1, 19.95}});
    const auto estados = [&] {
        return NoBanco(QStringLiteral(
                           "SELECT STRING_AGG(FLGEST, '' ORDER BY NUMITE) FROM TT_IVO WHERE NUMPED = :N"),
                       {{QStringLiteral("N"), pedido}})
            .toString();
    };
    Abre(TDocumentoSeparacao::Pedido, QStringLiteral("001O") + pedido);
    ASSERT_TRUE(regras->DocumentoCarregado);
    // a partial pick closed without the question's yes: counted rows partly separated
    Digita(QStringLiteral("2XPINCEL-2"));
    dialogos.script.Answers = {mrNo};
    Digita(QStringLiteral("C"));
    ASSERT_FALSE(dialogos.script.Messages.empty());
    EXPECT_EQ(dialogos.script.Messages.back().text,
              QStringLiteral("As quantidades não conferem, deseja encerrar a NF/Pedido mesmo assim?"));
    EXPECT_EQ(Alerta(), QStringLiteral("As quantidades não conferem"));
    EXPECT_EQ(regras->Tela().Painel.Linha2, QStringLiteral("com a NF/Pedido!"));
    EXPECT_TRUE(regras->DocumentoCarregado);
    // Even with the question answered "no", the save is not without effect: the counted brushes
    // become "P", the untouched roller line stays "A", and the document remains loaded for further
    // counting.
    EXPECT_EQ(estados(), QStringLiteral("PA"));
    // yes, and a supervisor releases the difference (the separator lacks right 431)
    int pedidos = 0;
    // Stands in for the supervisor's dialog. A return of 0 grants the difference, while the
    // partial-save test further down returns 1 for a cancelled release. The callback is handed the
    // separator's code " 10" as its starting value, and the counter shows that it was asked once.
    regras->AutorizaDiferenca = [&](QString&, QString& Codigo, QString&) {
        ++pedidos;
        EXPECT_EQ(Codigo, QStringLiteral(" 10"));
        return 0;
    };
    dialogos.script.Answers = {mrYes};
    Digita(QStringLiteral("C"));
    EXPECT_EQ(pedidos, 1);
    EXPECT_FALSE(regras->DocumentoCarregado);
    // A granted release closes the order as a whole: the roller line becomes "E" although nothing
    // of it was counted, because an entirely uncounted line is not split.
    EXPECT_EQ(estados(), QStringLiteral("EE"));
    EXPECT_TRUE(regras->Tela().Pedido.Habilitado);

    // separated: "C" confirms the redo and the counting goes on
    Abre(TDocumentoSeparacao::Pedido, QStringLiteral("001O") + pedido);
    ASSERT_EQ(regras->Situacao, 1);
    Digita(QStringLiteral("C"));
    EXPECT_EQ(regras->Situacao, 0);
    EXPECT_TRUE(regras->DocumentoCarregado);
    EXPECT_EQ(Campo(QStringLiteral("PINCEL-2"), "CONTEM"), 2); // an order's redo keeps its counts
    EXPECT_TRUE(regras->Tela().Recontagem.Habilitado);
    Digita(QStringLiteral("ROLO-23"));
    EXPECT_EQ(Campo(QStringLiteral("ROLO-23"), "CONTEM"), 1);

    // a separation begun earlier is cancelled: "A", then "C" deletes its rows
    AbreTela(false);
    const QString outro = NovoPedido({{"  601", 0, 0, 3, 8.5}});
    // Inserts a row with one unit already counted, as left by an earlier session. Since the load
    // finds it, SeparacaoCriada stays false and the cancel is available.
    Db.ExecSQL(QStringLiteral("INSERT INTO TT_IVO (FILVOL, FILPED, TIPPED, NUMPED, NUMITE, CONTEM, FLGEST)"
                              " VALUES ('001', '001', 'O', :N, 1, 1, 'A')"),
               {{QStringLiteral("N"), outro}});
    Abre(TDocumentoSeparacao::Pedido, QStringLiteral("001O") + outro);
    ASSERT_TRUE(regras->DocumentoCarregado);
    EXPECT_FALSE(regras->SeparacaoCriada);
    EXPECT_TRUE(regras->Tela().Cancela.Habilitado);
    // Cancelling takes two steps: "A" sets Situacao 2 and asks for confirmation, and "C" then
    // means yes to that question instead of save. Until then the rows are still there, as the
    // unchanged count of 1 shows.
    Digita(QStringLiteral("A"));
    EXPECT_EQ(regras->Situacao, 2);
    EXPECT_EQ(Alerta(), QStringLiteral("Confirma cancelar esta separação?"));
    Digita(QStringLiteral("2XPINCEL-2")); // only the cancel's commands pass now
    EXPECT_EQ(Campo(QStringLiteral("PINCEL-2"), "CONTEM"), 1);
    Digita(QStringLiteral("C"));
    EXPECT_FALSE(regras->DocumentoCarregado);
    EXPECT_EQ(NoBanco(QStringLiteral("SELECT COUNT(*) FROM TT_IVO WHERE NUMPED = :N"),
                      {{QStringLiteral("N"), outro}})
                  .toInt(),
              0);
}

TEST_F(Separacao, WithoutTheCountsShownAPartialSaveMarksTheFullLinesAndSplitsNothing) {
    NV_REQUIRE_DB();
    // Permissoes is indexed from 0, so right 176 sits at index 175. It must be switched off before
    // the screen is opened and the document loaded, because those steps settle whether the counts
    // are visible.
    sessao.Permissoes[175] = false; // right 176
    AbreTela(false);
    const QString pedido = NovoPedido({{"  601", 0, 0, 2, 8.5}, {"  201", 0, 0, 3, 19.95}});
    Abre(TDocumentoSeparacao::Pedido, QStringLiteral("001O") + pedido);
    ASSERT_TRUE(regras->DocumentoCarregado);
    ASSERT_FALSE(regras->ContagemVisivel);
    Digita(QStringLiteral("2XPINCEL-2"));
    Digita(QStringLiteral("ROLO-23"));
    const size_t perguntas = dialogos.script.Messages.size();
    Digita(QStringLiteral("C"));
    EXPECT_EQ(dialogos.script.Messages.size(), perguntas) << "no question without the counts shown";
    EXPECT_EQ(Alerta(), QStringLiteral("As quantidades não conferem"));
    EXPECT_TRUE(regras->DocumentoCarregado);
    EXPECT_EQ(NoBanco(QStringLiteral("SELECT STRING_AGG(IVO.NUMITE || IVO.FLGEST || TRIM(IVO.CODUSU), ' '"
                                     " ORDER BY IVO.NUMITE) FROM TT_IVO IVO WHERE IVO.NUMPED = :N"),
                      {{QStringLiteral("N"), pedido}})
                  .toString(),
              QStringLiteral("1P10 2A10"));
    // The order lines keep their sold quantities of 2 and 3. With the counts shown, a partial save
    // would have split the second line instead.
    EXPECT_EQ(
        NoBanco(QStringLiteral("SELECT STRING_AGG(NUMITE || ':' || QTDITE::INTEGER, ' ' ORDER BY NUMITE)"
                               " FROM TT_IOR WHERE NUMPED = :N"),
                {{QStringLiteral("N"), pedido}})
            .toString(),
        QStringLiteral("1:2 2:3"));
}

TEST_F(Separacao, CheckingComparesWithThePicking) {
    NV_REQUIRE_DB();
    AbreTela(true);
    const QString pedido = NovoPedido({{"  601", 0, 0, 3, 8.5}, {"  201", 0, 0, 1, 19.95}});
    // Prepares a finished picking of 3 brushes and 1 roller in state "E". Checking counts go into
    // CONFERIDO, separate from the picked CONTEM, which is what makes the comparison possible.
    Db.ExecSQL(
        QStringLiteral("INSERT INTO TT_IVO (FILVOL, FILPED, TIPPED, NUMPED, NUMITE, CONTEM, FLGEST)"
                       " SELECT '001', '001', 'O', :N, N, Q, 'E' FROM (VALUES (1, 3), (2, 1)) V (N, Q)"),
        {{QStringLiteral("N"), pedido}});
    Abre(TDocumentoSeparacao::Pedido, QStringLiteral("001O") + pedido);
    ASSERT_TRUE(regras->DocumentoCarregado);
    EXPECT_EQ(regras->Situacao, 0); // separated: checking loads it
    EXPECT_FALSE(regras->Tela().ColunasContagem);
    Digita(QStringLiteral("3XPINCEL-2"));
    EXPECT_EQ(Campo(QStringLiteral("PINCEL-2"), "CONFERIDO"), 3);
    // "Atualizar": the comparison, with the picked counts shown
    regras->tbConferirClick();
    EXPECT_EQ(regras->Situacao, 3);
    EXPECT_TRUE(regras->Tela().ColunasContagem);
    EXPECT_EQ(Alerta(), QStringLiteral("Conferência com diferenças!"));
    Digita(QStringLiteral("ROLO-23"));
    EXPECT_EQ(regras->Situacao, 0);
    EXPECT_FALSE(regras->Tela().ColunasContagem);
    regras->tbConferirClick();
    EXPECT_EQ(Alerta(), QStringLiteral("Conferência realizada com sucesso!"));
    EXPECT_EQ(regras->Tela().Painel.Titulo, QStringLiteral("Mensagem"));
    // a save with every count equal empties the screen; with a difference it stays
    Digita(QStringLiteral("-1XROLO-23"));
    Digita(QStringLiteral("C"));
    EXPECT_EQ(Alerta(), QStringLiteral("Conferência com diferenças!"));
    EXPECT_TRUE(regras->ConferenciaExibida);
    EXPECT_TRUE(regras->DocumentoCarregado);
    Digita(QStringLiteral("ROLO-23"));
    Digita(QStringLiteral("C"));
    EXPECT_FALSE(regras->DocumentoCarregado);
}

TEST_F(Separacao, FootersFilterAndColours) {
    NV_REQUIRE_DB();
    // the locations shown through the installation's mask
    Db.ExecSQL(QStringLiteral("UPDATE TT_CFG SET MASK_LOCALI = 'LL-99-99;0;_'"));
    Db.ExecSQL(QStringLiteral("UPDATE TT_GRA SET LOCALI = 'CA0102' WHERE REFPRO = 'PINCEL-2'"));
    AbreTela(false);
    const QString pedido =
        NovoPedido({{"  601", 0, 0, 3, 8.5}, {"  201", 0, 0, 2, 19.95}, {"  401", 0, 0, 1, 45}});
    Abre(TDocumentoSeparacao::Pedido, QStringLiteral("001O") + pedido);
    ASSERT_TRUE(regras->DocumentoCarregado);
    Digita(QStringLiteral("2XPINCEL-2"));
    EXPECT_EQ(regras->Tela().Painel.Localizacao, QStringLiteral("CA-01-02"));
    Digita(QStringLiteral("ROLO-23"));
    const auto rodape = [&](const char* c) { return regras->Tela().Rodape.at(QLatin1String(c)); };
    // The footers add up the listed rows: 3 + 2 + 1 = 6 sold and 2 + 1 = 3 counted. The total
    // value is 25.5 + 39.9 + 45 = 110.4, and the separated value 2 x 8.5 + 19.95 = 36.95.
    EXPECT_EQ(rodape("QTDITE"), QStringLiteral("6,0000"));
    EXPECT_EQ(rodape("CONTEM"), QStringLiteral("3,0000"));
    EXPECT_EQ(rodape("VLRTOT"), QStringLiteral("110,40"));
    EXPECT_EQ(rodape("VLRSEP"), QStringLiteral("36,95"));

    // open-only: a row disappears once full and comes back with F10
    regras->btFiltrarClick();
    EXPECT_EQ(Itens().RecordCount(), 3);
    // One unit fills the putty's line, so it leaves the filtered list at once, without the filter
    // being applied again. The footer follows what is listed and falls from 6 to 5.
    Digita(QStringLiteral("MASSA-25"));
    EXPECT_EQ(Itens().RecordCount(), 2);
    EXPECT_FALSE(VaiPara(QStringLiteral("MASSA-25")));
    EXPECT_EQ(rodape("QTDITE"), QStringLiteral("5,0000"));
    regras->btFiltrarClick();
    EXPECT_EQ(Itens().RecordCount(), 3);

    // colours: picking
    const auto cores = [&](const QString& ref) {
        QColor texto, fundo;
        VaiPara(ref);
        // CoresLinha takes a row index from 0, while RecNo counts from 1. An invalid QColor() in
        // the result means that the grid's default colour is to be used.
        regras->CoresLinha(Itens().RecNo() - 1, texto, fundo);
        return std::make_pair(texto, fundo);
    };
    const QColor navy(0, 0, 128), creme(255, 251, 240), verde(192, 220, 192);
    // Empties the roller's count directly in the dataset, past the counting rules, to obtain a row
    // with a null count. Such a row is navy on white, while the brushes with 2 of 3 get the cream
    // background.
    VaiPara(QStringLiteral("ROLO-23"));
    Itens().Edit();
    Itens().FieldByName(QStringLiteral("CONTEM"))->Clear();
    Itens().Post();
    EXPECT_EQ(cores(QStringLiteral("ROLO-23")), std::make_pair(navy, QColor(Qt::white)));
    EXPECT_EQ(cores(QStringLiteral("PINCEL-2")), std::make_pair(QColor(), creme));
    // checking with the comparison shown: equal counts green, different ones red
    regras->Conferencia = true;
    regras->ConferenciaExibida = true;
    VaiPara(QStringLiteral("PINCEL-2"));
    Itens().Edit();
    Itens().FieldByName(QStringLiteral("CONFERIDO"))->SetAsFloat(2);
    Itens().Post();
    VaiPara(QStringLiteral("MASSA-25"));
    Itens().Edit();
    Itens().FieldByName(QStringLiteral("CONFERIDO"))->SetAsFloat(3);
    Itens().Post();
    EXPECT_EQ(cores(QStringLiteral("ROLO-23")), std::make_pair(QColor(), QColor(Qt::white)));
    EXPECT_EQ(cores(QStringLiteral("PINCEL-2")), std::make_pair(QColor(), verde));
    EXPECT_EQ(cores(QStringLiteral("MASSA-25")), std::make_pair(QColor(Qt::red), creme));
    // a redo waiting: no colours
    regras->Situacao = 1;
    EXPECT_EQ(cores(QStringLiteral("MASSA-25")), std::make_pair(QColor(), QColor()));
}

} // namespace

TEST_F(Separacao, EachCountIsSpreadAndWrittenAtOnce) {
    NV_REQUIRE_DB();
    // One value for each line in line order, with one decimal and "-" for a null count. The dash
    // matters: a count taken back to zero has to be stored as null, and "0.0" would show the
    // difference.
    const auto contagens = [&](const QString& Pedido) {
        return NoBanco(QStringLiteral("SELECT STRING_AGG(COALESCE(TO_CHAR(CONTEM, 'FM990.0'), '-'), ' '"
                                      " ORDER BY NUMITE) FROM TT_IVO WHERE NUMPED = :N"),
                       {{QStringLiteral("N"), Pedido}})
            .toString();
    };
    // two lines of five brushes
    const QString pedido = NovoPedido({{"  601", 0, 0, 5, 8.5}, {"  601", 0, 0, 5, 8.5}});
    Abre(TDocumentoSeparacao::Pedido, QStringLiteral("001O") + pedido);
    ASSERT_TRUE(regras->DocumentoCarregado);
    // A count fills the rows in line order: 5 go into the first, which is then full, and the
    // remaining 2 into the second. Taking 3 back also starts at the first row, 5 - 3 = 2, and
    // leaves the second alone.
    Digita(QStringLiteral("7XPINCEL-2"));
    EXPECT_EQ(contagens(pedido), QStringLiteral("5.0 2.0"));
    Digita(QStringLiteral("-3XPINCEL-2"));
    EXPECT_EQ(contagens(pedido), QStringLiteral("2.0 2.0"));
    // a count brought back to 0 is stored as none
    Digita(QStringLiteral("-4XPINCEL-2"));
    EXPECT_EQ(contagens(pedido), QStringLiteral("- -"));
    // a recount clears the product's rows before the new count
    Digita(QStringLiteral("6XPINCEL-2"));
    // Reconta clears both lines of the product, not just the one that receives the new count.
    // Otherwise 1 would be added to the 6 and the result would be "5.0 2.0" instead of "1.0 -".
    Digita(QStringLiteral("R"));
    Digita(QStringLiteral("1XPINCEL-2"));
    EXPECT_EQ(contagens(pedido), QStringLiteral("1.0 -"));
    EXPECT_FALSE(Db.InTransaction());
    // missing goods fill the first row's room, then the next one's
    Digita(QStringLiteral("F6XPINCEL-2"));
    QStringList faltas;
    for (Itens().First(); !Itens().Eof(); Itens().Next())
        faltas << QString::number(Itens().FieldByName(QStringLiteral("NUMITE"))->AsInteger()) +
                      QLatin1Char(':') +
                      QString::number(Itens().FieldByName(QStringLiteral("QTDFAL"))->AsFloat());
    faltas.sort();
    EXPECT_EQ(faltas, (QStringList{"1:4", "2:2"}));

    // a line of 2,5 rollers takes a third unit only without the over-count refusal (right 176)
    const QString rolos = NovoPedido({{"  201", 0, 0, 2.5, 19.95}});
    sessao.Permissoes[175] = false;
    AbreTela(false);
    Abre(TDocumentoSeparacao::Pedido, QStringLiteral("001O") + rolos);
    ASSERT_TRUE(regras->DocumentoCarregado);
    // Each scan adds one unit. After 2 units only 0.5 is left on the line, so the third scan
    // raises the count to 2.5 and not to 3.
    for (const char* esperado : {"1.0", "2.0", "2.5"}) {
        Digita(QStringLiteral("ROLO-23"));
        EXPECT_EQ(contagens(rolos), QLatin1String(esperado));
    }
}

TEST_F(Separacao, ACountTheDatabaseRefusesIsAlertedAndReadAgain) {
    NV_REQUIRE_DB();
    const QString pedido = NovoPedido({{"  601", 0, 0, 10, 8.5}});
    // The trigger rejects exactly a count of 3, which makes the database fail one chosen write
    // while the ones before and after pass. The function lives in the session's temporary schema;
    // the trigger is on TT_IVO itself and is dropped at the end of the test.
    Db.ExecSQL(
        QStringLiteral("CREATE OR REPLACE FUNCTION pg_temp.recusa_contagem() RETURNS trigger LANGUAGE plpgsql"
                       " AS $$ BEGIN IF NEW.CONTEM = 3 THEN RAISE EXCEPTION 'contagem recusada'; END IF;"
                       " RETURN NEW; END $$"));
    Db.ExecSQL(QStringLiteral("CREATE TRIGGER TG_RECUSA BEFORE UPDATE ON TT_IVO FOR EACH ROW"
                              " EXECUTE FUNCTION pg_temp.recusa_contagem()"));
    Abre(TDocumentoSeparacao::Pedido, QStringLiteral("001O") + pedido);
    ASSERT_TRUE(regras->DocumentoCarregado);
    Digita(QStringLiteral("2XPINCEL-2"));
    Digita(QStringLiteral("1XPINCEL-2")); // 3: refused
    EXPECT_EQ(Alerta(), QStringLiteral("A contagem não foi gravada!"));
    EXPECT_EQ(Campo(QStringLiteral("PINCEL-2"), "CONTEM"), 2); // as the database holds it
    EXPECT_FALSE(Db.InTransaction());
    // This second entry proves that the rejected count left the screen as well: 2 + 2 = 4. Had the
    // failed 3 been kept in memory, the result would be 5.
    Digita(QStringLiteral("2XPINCEL-2"));
    EXPECT_EQ(Campo(QStringLiteral("PINCEL-2"), "CONTEM"), 4);
    EXPECT_EQ(NoBanco(QStringLiteral("SELECT CONTEM FROM TT_IVO WHERE NUMPED = :N"),
                      {{QStringLiteral("N"), pedido}})
                  .toDouble(),
              4);
    // no connection is left waiting inside a transaction
    EXPECT_EQ(
        NoBanco(QStringLiteral("SELECT COUNT(*) FROM PG_STAT_ACTIVITY WHERE DATNAME = CURRENT_DATABASE()"
                               " AND STATE LIKE 'idle in transaction%'"))
            .toInt(),
        0);
    Db.ExecSQL(QStringLiteral("DROP TRIGGER TG_RECUSA ON TT_IVO"));
}

namespace {

// The rows of an order, line by line: line, its quantity, the line it came from, and the row's
// state, count and missing quantity.
QString Linhas(TCustomConnection& Db, const QString& Pedido) {
    return Db
        .SelectValue(
            QStringLiteral(
                "SELECT STRING_AGG(IOR.NUMITE || ':' || TO_CHAR(IOR.QTDITE, 'FM990') || '<' ||"
                " COALESCE(IOR.ITEORI::TEXT, '-') || ' ' || IVO.FLGEST || COALESCE(TO_CHAR(IVO.CONTEM,"
                " 'FM990'), '-') || '/' || TO_CHAR(IVO.QTDFAL, 'FM990'), ' ' ORDER BY IOR.NUMITE)"
                "  FROM TT_IOR IOR JOIN TT_IVO IVO ON IVO.FILPED = IOR.CODFIL AND IVO.TIPPED = IOR.TIPPED"
                "   AND IVO.NUMPED = IOR.NUMPED AND IVO.NUMITE = IOR.NUMITE WHERE IOR.NUMPED = :N"),
            {{QStringLiteral("N"), Pedido}})
        .toString();
}

} // namespace

TEST_F(Separacao, APartialSaveSplitsTheLinesInOneTransaction) {
    NV_REQUIRE_DB();
    QTemporaryDir pastaPedidos;
    // Remembers the branch's folder setting because the test redirects it to a temporary directory
    // and puts it back as its last step.
    const QString antes =
        NoBanco(QStringLiteral("SELECT PATPED FROM TD_FIL WHERE CODFIL = '001'")).toString();
    // The setting includes a file name, but only its folder counts: the order's own file is looked
    // for there as its number plus ".txt".
    Db.ExecSQL(QStringLiteral("UPDATE TD_FIL SET PATPED = :P WHERE CODFIL = '001'"),
               {{QStringLiteral("P"), pastaPedidos.path() + QStringLiteral("/pedidos.txt")}});
    const auto arquivo = [&](const QString& Pedido) {
        const QString nome = pastaPedidos.path() + QLatin1Char('/') + Pedido + QStringLiteral(".txt");
        QFile f(nome);
        f.open(QIODevice::WriteOnly);
        return nome;
    };
    // ten brushes of which 6 are picked; four rollers of which 2 are picked and 1 is missing
    const auto separa = [&](int Autorizacao) {
        const QString pedido = NovoPedido({{"  601", 0, 0, 10, 8.5}, {"  201", 0, 0, 4, 19.95}});
        Abre(TDocumentoSeparacao::Pedido, QStringLiteral("001O") + pedido);
        EXPECT_TRUE(regras->DocumentoCarregado);
        Digita(QStringLiteral("6XPINCEL-2"));
        Digita(QStringLiteral("F1XROLO-23"));
        Digita(QStringLiteral("2XROLO-23"));
        regras->AutorizaDiferenca = [Autorizacao](QString&, QString&, QString&) { return Autorizacao; };
        dialogos.script.Answers = {mrYes};
        return pedido;
    };

    // the supervisor's release cancelled: counted rows partly separated
    QString pedido = separa(1);
    QString txt = arquivo(pedido);
    Digita(QStringLiteral("C"));
    EXPECT_EQ(Alerta(), QStringLiteral("As quantidades não conferem"));
    EXPECT_EQ(Linhas(Db, pedido), QStringLiteral("1:6<- P6/0 2:2<- P2/0 3:4<1 A-/0 4:1<2 A-/0 5:1<2 F-/1"));
    EXPECT_EQ(NoBanco(QStringLiteral("SELECT STRING_AGG(DISTINCT CODUSU, ',') FROM TT_IVO WHERE NUMPED = :N"),
                      {{QStringLiteral("N"), pedido}})
                  .toString(),
              QStringLiteral(" 10"));
    // The order's text file is removed even though the release was cancelled, since the partial
    // save has already changed the lines.
    EXPECT_FALSE(QFileInfo::exists(txt));
    EXPECT_TRUE(regras->DocumentoCarregado);
    EXPECT_EQ(Itens().RecordCount(), 5); // the rows read again, the new lines' among them

    // the release granted: separated, the same splits, the new lines open
    AbreTela(false);
    pedido = separa(0);
    txt = arquivo(pedido);
    Digita(QStringLiteral("C"));
    EXPECT_FALSE(regras->DocumentoCarregado);
    EXPECT_EQ(Linhas(Db, pedido), QStringLiteral("1:6<- E6/0 2:2<- E2/0 3:4<1 A-/0 4:1<2 A-/0 5:1<2 F-/1"));
    EXPECT_FALSE(QFileInfo::exists(txt));

    // a save that fails rolls back whole: rows, lines and the text file as they were
    AbreTela(false);
    pedido = separa(0);
    txt = arquivo(pedido);
    // Rejecting inserts into TT_IOR makes the save fail at the point where it adds the split-off
    // lines. By then other parts of the save may have run, so this tests that the transaction is
    // undone as a whole.
    Db.ExecSQL(
        QStringLiteral("CREATE OR REPLACE FUNCTION pg_temp.recusa_linha() RETURNS trigger LANGUAGE plpgsql"
                       " AS $$ BEGIN RAISE EXCEPTION 'linha recusada'; END $$"));
    Db.ExecSQL(QStringLiteral("CREATE TRIGGER TG_RECUSA_LINHA BEFORE INSERT ON TT_IOR FOR EACH ROW"
                              " EXECUTE FUNCTION pg_temp.recusa_linha()"));
    Digita(QStringLiteral("C"));
    // The trigger is dropped right after the failing save and before the assertions, because a
    // failed ASSERT leaves the function and would otherwise leave the table refusing new lines.
    Db.ExecSQL(QStringLiteral("DROP TRIGGER TG_RECUSA_LINHA ON TT_IOR"));
    ASSERT_GE(dialogos.script.Messages.size(), 3u);
    const auto& m = dialogos.script.Messages;
    // The error is reported from the inside out: the duplication of the line, the creation of the
    // separations, then the transaction as a whole. Counting back from the end ignores messages
    // shown earlier in the test.
    EXPECT_TRUE(m[m.size() - 3].text.startsWith(QStringLiteral("Erro ao duplicar TT_IOR!")));
    EXPECT_TRUE(m[m.size() - 2].text.startsWith(QStringLiteral("Erro ao criar separações!")));
    EXPECT_TRUE(m.back().text.startsWith(QStringLiteral("Não foi possível completar a Transação. Erro: ")));
    // The stored missing quantity is 0 although the screen still shows 1 for the rollers. Counts
    // are written as they are typed, whereas a missing quantity reaches TT_IVO with the save, so
    // the rollback leaves it in memory alone.
    EXPECT_EQ(Linhas(Db, pedido), QStringLiteral("1:10<- A6/0 2:4<- A2/0"));
    EXPECT_TRUE(QFileInfo::exists(txt));
    EXPECT_TRUE(regras->DocumentoCarregado);
    EXPECT_EQ(Campo(QStringLiteral("ROLO-23"), "CONTEM"), 2); // the counts stay on screen
    EXPECT_EQ(Campo(QStringLiteral("ROLO-23"), "QTDFAL"), 1);
    EXPECT_EQ(Itens().RecordCount(), 2); // no copy of a split that did not happen
    EXPECT_FALSE(Db.InTransaction());
    // saved again, it splits as it should
    Digita(QStringLiteral("C"));
    EXPECT_EQ(Linhas(Db, pedido), QStringLiteral("1:6<- E6/0 2:2<- E2/0 3:4<1 A-/0 4:1<2 A-/0 5:1<2 F-/1"));
    Db.ExecSQL(QStringLiteral("UPDATE TD_FIL SET PATPED = :P WHERE CODFIL = '001'"),
               {{QStringLiteral("P"), antes}});
}

namespace {

// A second workstation: its own connection, data module and screen rules.
struct TEstacao {
    TEstacao(TCustomConnection& Db) : dm(&Db), regras(dm, visao) {
        regras.FormCreate();
        regras.FormShow();
        regras.DefineModo(false);
    }
    void Digita(const QString& t) {
        visao.texto = t;
        regras.Enter();
        dm.GravaContagensPendentes();
    }
    void Abre(const QString& Chave) {
        Digita(QStringLiteral("U0000000010"));
        regras.EntradaSenha();
        Digita(QStringLiteral("separa"));
        regras.EntradaDocumento(TDocumentoSeparacao::Pedido);
        Digita(Chave);
    }
    QString Alerta() const { return regras.Tela().Painel.Linha1; }
    // Reads the first row's count, enough for the cases here that look at an order of one line. A
    // null count comes back as 0.
    double Contem() {
        TQuery& q = dm.Itens(TDocumentoSeparacao::Pedido);
        q.First();
        return q.FieldByName(QStringLiteral("CONTEM"))->AsFloat();
    }
    TVisaoTeste visao;
    TdmSeparacaoMer dm;
    TSeparacaoMer regras;
};

} // namespace

TEST_F(Separacao, TwoWorkstationsOnOneOrder) {
    NV_REQUIRE_DB();
    TCustomConnection Db2{QStringLiteral("Db2")};
    database_->Configure(Db2);
    Db2.Connect();
    const QString alterado = QStringLiteral("alterado em outra estação");
    // each case: six brushes sold, both workstations load the order, then the steps; the rows
    // the database keeps, the quantities adding up to the six sold
    struct TCaso {
        // passos plays the case on the two loaded stations, with A on the fixture's connection and
        // B on the second one. linhas is the expected final text in the format of Linhas.
        const char* nome;
        std::function<void(TEstacao& A, TEstacao& B)> passos;
        const char* linhas;
    };
    // Saves with the difference question answered "no", which marks the counted rows "P" and
    // splits off the rest. The scripted answer is shared by both stations, so it is set
    // immediately before the save it belongs to.
    const auto partial = [&](TEstacao& e) {
        dialogos.script.Answers = {mrNo};
        e.Digita(QStringLiteral("C"));
    };
    const std::vector<TCaso> casos{
        {"count-count",
         [&](TEstacao& A, TEstacao& B) {
             A.Digita(QStringLiteral("4XPINCEL-2"));
             // The refusal protects the other station's work: B believes the row is empty and
             // would store 3 over the 4 that A counted. After the refusal B holds the 4, and its
             // next entry of 2 is added correctly to give 6.
             B.Digita(QStringLiteral("3XPINCEL-2")); // over a row it read empty: refused
             EXPECT_EQ(B.Alerta(), QStringLiteral("Item alterado em outra estação!"));
             EXPECT_EQ(B.Contem(), 4); // read again
             B.Digita(QStringLiteral("2XPINCEL-2"));
             EXPECT_EQ(B.Contem(), 6);
             A.Digita(QStringLiteral("1XPINCEL-2")); // the first is behind now
             EXPECT_EQ(A.Alerta(), QStringLiteral("Item alterado em outra estação!"));
             EXPECT_EQ(A.Contem(), 6);
         },
         "1:6<- A6/0"},
        {"count-uncount-count",
         [&](TEstacao& A, TEstacao& B) {
             // the first counts and takes it back: the count is as the second read it, the row's
             // version is not
             A.Digita(QStringLiteral("4XPINCEL-2"));
             A.Digita(QStringLiteral("-4XPINCEL-2"));
             B.Digita(QStringLiteral("3XPINCEL-2"));
             EXPECT_EQ(B.Alerta(), QStringLiteral("Item alterado em outra estação!"));
             EXPECT_EQ(B.Contem(), 0);
         },
         "1:6<- A-/0"},
        {"count-save",
         [&](TEstacao& A, TEstacao& B) {
             A.Digita(QStringLiteral("4XPINCEL-2"));
             // the second closes its stale view, nothing counted: refused whole
             dialogos.script.Answers = {mrYes};
             // The release is granted, so the refusal that follows can come only from the check
             // for changed rows. B counted nothing and would otherwise have closed the order over
             // A's 4 units.
             B.regras.AutorizaDiferenca = [](QString&, QString&, QString&) { return 0; };
             B.Digita(QStringLiteral("C"));
             EXPECT_TRUE(dialogos.script.Messages.back().text.contains(alterado));
             EXPECT_TRUE(B.regras.DocumentoCarregado);
             EXPECT_EQ(B.Contem(), 4);
         },
         "1:6<- A4/0"},
        {"save-save",
         [&](TEstacao& A, TEstacao& B) {
             A.Digita(QStringLiteral("4XPINCEL-2"));
             // B's entry is refused, but the refusal makes it read the row again, so B is now up
             // to date with the count. Its later save fails because of what A saves in between,
             // not because of the old view.
             B.Digita(QStringLiteral("1XPINCEL-2")); // refused, and so read again
             EXPECT_EQ(B.Contem(), 4);
             partial(A);
             EXPECT_EQ(A.Alerta(), QStringLiteral("As quantidades não conferem"));
             const size_t antes = dialogos.script.Messages.size();
             partial(B); // over rows the first's save wrote: refused, nothing split again
             ASSERT_GT(dialogos.script.Messages.size(), antes);
             EXPECT_TRUE(dialogos.script.Messages.back().text.contains(alterado));
             EXPECT_EQ(B.dm.Itens(TDocumentoSeparacao::Pedido).RecordCount(), 2); // the split read
             EXPECT_FALSE(Db2.InTransaction());
         },
         "1:4<- P4/0 2:2<1 A-/0"},
        {"save-count",
         [&](TEstacao& A, TEstacao& B) {
             A.Digita(QStringLiteral("4XPINCEL-2"));
             partial(A);
             B.Digita(QStringLiteral("2XPINCEL-2"));
             EXPECT_EQ(B.Alerta(), QStringLiteral("Item alterado em outra estação!"));
             EXPECT_EQ(B.dm.Itens(TDocumentoSeparacao::Pedido).RecordCount(), 2);
         },
         "1:4<- P4/0 2:2<1 A-/0"},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString pedido = NovoPedido({{"  601", 0, 0, 6, 8.5}});
        // Both stations are new for each case and load the order one after the other, so A creates
        // the rows and B finds them. From then on each works from its own copy, read before the
        // steps begin.
        TEstacao A(Db), B(Db2);
        A.Abre(QStringLiteral("001O") + pedido);
        B.Abre(QStringLiteral("001O") + pedido);
        ASSERT_TRUE(A.regras.DocumentoCarregado && B.regras.DocumentoCarregado);
        c.passos(A, B);
        EXPECT_EQ(Linhas(Db, pedido), QLatin1String(c.linhas));
        // the lines add up to what was sold; no row counts more than its line
        EXPECT_EQ(NoBanco(QStringLiteral("SELECT SUM(QTDITE) FROM TT_IOR WHERE NUMPED = :N"),
                          {{QStringLiteral("N"), pedido}})
                      .toDouble(),
                  6);
        // Counts the rows whose counted plus missing units exceed their line's quantity. A split
        // applied twice or a count stored over a stale row would show up here, even if the total
        // sold still came out right.
        EXPECT_EQ(NoBanco(QStringLiteral("SELECT COUNT(*) FROM TT_IVO IVO JOIN TT_IOR IOR ON IOR.CODFIL ="
                                         " IVO.FILPED AND IOR.TIPPED = IVO.TIPPED AND IOR.NUMPED = IVO.NUMPED"
                                         " AND IOR.NUMITE = IVO.NUMITE WHERE IVO.NUMPED = :N"
                                         " AND COALESCE(IVO.CONTEM, 0) + IVO.QTDFAL > IOR.QTDITE"),
                          {{QStringLiteral("N"), pedido}})
                      .toInt(),
                  0);
    }
}

// The version a row takes when this workstation writes it is the one the server gives it.
TEST_F(Separacao, TheNextVersionIsTheServers) {
    NV_REQUIRE_DB();
    // The program calculates the next version itself and the server has its own function for it.
    // The list takes values of both signs, around zero and up to 98 either way, so that the two
    // calculations are compared at the ends as well as in the middle.
    for (int v : {0, 1, 2, 50, 97, 98, -1, -2, -3, -50, -97, -98})
        EXPECT_EQ(
            TdmSeparacaoMer::ProximaVersao(v),
            NoBanco(QStringLiteral("SELECT PROXIMA_ASSINATURA(:V)"), {{QStringLiteral("V"), v}}).toInt())
            << v;
}

// Two separators saving one invoice at once: the second's check of the versions waits for the
// first's save and then finds the rows it wrote (an invoice's rows have no order header to lock
// first).
TEST_F(Separacao, TwoSeparatorsSavingOneInvoiceAtOnce) {
    NV_REQUIRE_DB();
    TCustomConnection Db2{QStringLiteral("Db2")};
    database_->Configure(Db2);
    Db2.Connect();
    Abre(TDocumentoSeparacao::Nota, QStringLiteral("0011 000301   "));
    ASSERT_TRUE(regras->DocumentoCarregado) << Alerta().toStdString();
    // Each entry is a row's key, FILVOL and SEQUEN, with the version it had when read. Both
    // connections are given this same list, which stands for two separators who loaded the invoice
    // at the same moment.
    std::vector<TdmSeparacaoMer::TVersaoLinha> versoes;
    for (Itens().First(); !Itens().Eof(); Itens().Next())
        versoes.push_back({Itens().FieldByName(QStringLiteral("FILVOL"))->AsString(),
                           Itens().FieldByName(QStringLiteral("SEQUEN"))->AsString(),
                           Itens().FieldByName(QStringLiteral("SIGNAT"))->AsInteger()});
    ASSERT_EQ(versoes.size(), 2u);
    TdmSeparacaoMer segundo(&Db2);
    // the first checks the versions and writes the rows; it has not committed yet
    Db.StartTransaction();
    EXPECT_TRUE(dm->ConfereVersoes(versoes));
    for (const auto& v : versoes)
        Db.ExecSQL(QStringLiteral("UPDATE TT_IVO SET FLGEST = 'E', SIGNAT = PROXIMA_ASSINATURA(SIGNAT)"
                                  " WHERE FILVOL = :F AND SEQUEN = :S"),
                   {{QStringLiteral("F"), v.FilVol}, {QStringLiteral("S"), v.Sequen}});
    // Starts as true so that a thread that fails before the check cannot pass for a detected
    // change: the test ends by expecting false.
    bool iguais = true;
    QString erro;
    // The thread works on Db2 alone, while the main thread goes on using Db to watch it.
    // Exceptions are caught inside because one that leaves a std::thread ends the whole program;
    // the text is kept and checked after the join.
    std::thread outro([&] {
        try {
            Db2.StartTransaction();
            iguais = segundo.ConfereVersoes(versoes);
            Db2.Rollback();
        } catch (const std::exception& e) {
            erro = QString::fromUtf8(e.what());
        }
    });
    // The result is stored and judged after the join. Commit and join have to run whatever the
    // outcome, since the other thread may be blocked on this transaction and a std::thread must
    // not be destroyed while joinable.
    const bool esperou = EsperaBloqueio(Db2);
    Db.Commit();
    outro.join();
    EXPECT_TRUE(esperou);
    EXPECT_TRUE(erro.isEmpty()) << erro.toStdString();
    EXPECT_FALSE(iguais);
}

TEST_F(Separacao, LinesToDeliverAndWholeMissingLinesAreSplitOnce) {
    NV_REQUIRE_DB();
    // the order's lines: line, sold/to deliver, state, count/missing
    const auto linhas = [&](const QString& Pedido) {
        return NoBanco(
                   QStringLiteral("SELECT STRING_AGG(IOR.NUMITE || ':' || TO_CHAR(IOR.QTDITE, 'FM990') || '/'"
                                  " || TO_CHAR(IOR.QTDENT, 'FM990') || ' ' || IVO.FLGEST ||"
                                  " COALESCE(TO_CHAR(IVO.CONTEM, 'FM990'), '-') || '/' ||"
                                  " TO_CHAR(IVO.QTDFAL, 'FM990'), ' ' ORDER BY IOR.NUMITE)"
                                  "  FROM TT_IOR IOR JOIN TT_IVO IVO ON IVO.FILPED = IOR.CODFIL"
                                  "   AND IVO.TIPPED = IOR.TIPPED AND IVO.NUMPED = IOR.NUMPED"
                                  "   AND IVO.NUMITE = IOR.NUMITE WHERE IOR.NUMPED = :N"),
                   {{QStringLiteral("N"), Pedido}})
            .toString();
    };
    struct TCaso {
        double qtdite, qtdent;
        std::vector<const char*> leituras;
        const char* esperado;
    };
    // With something to deliver, that quantity is what has to be picked, not the quantity sold. In
    // the case of 10 sold and 6 to deliver, 4 picked leave 6 - 4 = 2, so the line becomes 8/4 and
    // a new one takes 2. One missing unit divides those 2 into an open line and a line in state
    // "F".
    const std::vector<TCaso> casos{
        // a line to deliver is split by its delivered quantity, and both quantities fall
        {6, 6, {"4XPINCEL-2"}, "1:4/4 P4/0 2:2/0 A-/0"},
        {10, 6, {"4XPINCEL-2"}, "1:8/4 P4/0 2:2/0 A-/0"},
        {10, 6, {"4XPINCEL-2", "F1XPINCEL-2"}, "1:8/4 P4/0 2:1/0 A-/0 3:1/0 F-/1"},
        {6, 0, {"4XPINCEL-2"}, "1:4/0 P4/0 2:2/0 A-/0"},
        // a whole line missing keeps its missing quantity
        {3, 0, {"F3XPINCEL-2"}, "1:3/0 F-/3"},
        {5, 3, {"F3XPINCEL-2"}, "1:5/3 F-/3"},
    };
    for (const TCaso& c : casos) {
        const QString pedido = NovoPedido({{"  601", 0, 0, c.qtdite, 8.5}});
        SCOPED_TRACE(c.esperado);
        // NovoPedido inserts lines with nothing to deliver, so the quantity is set afterwards. It
        // has to be there before the load, which reads the lines.
        Db.ExecSQL(QStringLiteral("UPDATE TT_IOR SET QTDENT = :E WHERE NUMPED = :N"),
                   {{QStringLiteral("E"), c.qtdent}, {QStringLiteral("N"), pedido}});
        AbreTela(false);
        Abre(TDocumentoSeparacao::Pedido, QStringLiteral("001O") + pedido);
        ASSERT_TRUE(regras->DocumentoCarregado);
        for (const char* l : c.leituras)
            Digita(QLatin1String(l));
        dialogos.script.Answers = {mrNo};
        Digita(QStringLiteral("C"));
        EXPECT_EQ(linhas(pedido), QLatin1String(c.esperado));
        // saved again, as read again, and once more after a new load: nothing splits a second time
        dialogos.script.Answers = {mrNo};
        Digita(QStringLiteral("C"));
        AbreTela(false);
        Abre(TDocumentoSeparacao::Pedido, QStringLiteral("001O") + pedido);
        dialogos.script.Answers = {mrNo};
        Digita(QStringLiteral("C"));
        EXPECT_EQ(linhas(pedido), QLatin1String(c.esperado));
        // No line may end up with nothing sold or a negative quantity to deliver, which repeated
        // splitting could cause by subtracting the same remainder more than once.
        EXPECT_EQ(NoBanco(QStringLiteral("SELECT COUNT(*) FROM TT_IOR WHERE NUMPED = :N AND (QTDITE <= 0 OR"
                                         " QTDENT < 0)"),
                          {{QStringLiteral("N"), pedido}})
                      .toInt(),
                  0);
    }
}

TEST_F(Separacao, ASplitThatWouldEmptyALineIsRefused) {
    NV_REQUIRE_DB();
    const QString pedido = NovoPedido({{"  601", 0, 0, 6, 8.5}});
    // The database function is called directly, past the program's own logic. Of a line of 6,
    // splitting off 6 would leave nothing, 7 would leave less than nothing and 0 would create an
    // empty line. The call has to raise an error in each case.
    for (const char* divisao : {"6", "7", "0"}) {
        SCOPED_TRACE(divisao);
        EXPECT_THROW(NoBanco(QStringLiteral("SELECT DIVIDE_ITENS_PEDIDO('001', 'O', :N, '{1}', :Q, '{6}')"),
                             {{QStringLiteral("N"), pedido},
                              {QStringLiteral("Q"), QStringLiteral("{%1}").arg(QLatin1String(divisao))}}),
                     std::exception);
    }
    EXPECT_EQ(NoBanco(QStringLiteral("SELECT SUM(QTDITE) FROM TT_IOR WHERE NUMPED = :N"),
                      {{QStringLiteral("N"), pedido}})
                  .toDouble(),
              6);
}

TEST_F(Separacao, TwoWorkstationsSplittingTwoLinesOfOneOrderAtOnceNumberTheirNewLinesApart) {
    NV_REQUIRE_DB();
    TCustomConnection Db2{QStringLiteral("Db2")};
    database_->Configure(Db2);
    Db2.Connect();
    const QString pedido = NovoPedido({{"  601", 0, 0, 6, 8.5}, {"  201", 0, 0, 4, 19.95}});
    // The arrays carry the line, the quantity to split off and the line's quantity as the caller
    // read it. The function returns the numbers given to the new lines, here joined into a text.
    const auto divide = [&](TCustomConnection& c, int item, int qtd, int lida) {
        return c
            .SelectValue(
                QStringLiteral("SELECT ARRAY_TO_STRING(DIVIDE_ITENS_PEDIDO('001', 'O', :N,"
                               " ARRAY[:I]::NUMERIC[], ARRAY[:Q]::NUMERIC[], ARRAY[:L]::NUMERIC[]), ',')"),
                {{QStringLiteral("N"), pedido},
                 {QStringLiteral("I"), item},
                 {QStringLiteral("Q"), qtd},
                 {QStringLiteral("L"), lida}})
            .toString();
    };
    // the first splits the brushes and has not committed when the second splits the rollers
    Db.StartTransaction();
    EXPECT_EQ(divide(Db, 1, 2, 6), QStringLiteral("3"));
    QString erro, novo;
    std::thread outra([&] {
        try {
            novo = divide(Db2, 2, 1, 4);
        } catch (const std::exception& e) {
            erro = QString::fromUtf8(e.what());
        }
    });
    const bool esperou = EsperaBloqueio(Db2);
    Db.Commit();
    outra.join();
    EXPECT_TRUE(esperou);
    EXPECT_TRUE(erro.isEmpty()) << erro.toStdString();
    EXPECT_EQ(novo, QStringLiteral("4"));
    EXPECT_EQ(NoBanco(QStringLiteral(
                          "SELECT STRING_AGG(NUMITE || ':' || ORDITE || '<' || COALESCE(ITEORI::TEXT, '-')"
                          " || ' ' || QTDITE::INTEGER, ',' ORDER BY NUMITE) FROM TT_IOR WHERE NUMPED = :N"),
                      {{QStringLiteral("N"), pedido}})
                  .toString(),
              QStringLiteral("1:1<- 4,2:2<- 3,3:3<1 2,4:4<2 1"));
}

TEST_F(Separacao, TwoWorkstationsOpeningOneNewOrderMakeOneRowPerLine) {
    NV_REQUIRE_DB();
    TCustomConnection Db2{QStringLiteral("Db2")};
    database_->Configure(Db2);
    Db2.Connect();
    const QString pedido = NovoPedido({{"  601", 0, 0, 6, 8.5}, {"  201", 0, 0, 4, 19.95}});
    // Works on two data modules without screens, so that the creation of the rows can be held
    // inside an open transaction while the other connection attempts the same.
    TdmSeparacaoMer primeira(&Db), segunda(&Db2);
    const auto cria = [&](TdmSeparacaoMer& dm) {
        dm.CriaSeparacaoPedido(QStringLiteral("001"), QStringLiteral("O"), pedido, QStringLiteral("001"),
                               QStringLiteral("001"), QStringLiteral("  2"));
    };
    // the first makes the rows and has not committed yet when the second begins
    Db.StartTransaction();
    cria(primeira);
    QString erro;
    std::thread outra([&] {
        try {
            cria(segunda);
        } catch (const std::exception& e) {
            erro = QString::fromUtf8(e.what());
        }
    });
    const bool esperou = EsperaBloqueio(Db2);
    Db.Commit();
    outra.join();
    EXPECT_TRUE(esperou); // the second waited for the first
    EXPECT_TRUE(erro.isEmpty()) << erro.toStdString();
    // Two lines, two rows. Without the wait, the second connection would find no rows yet and add
    // its own, giving four.
    EXPECT_EQ(NoBanco(QStringLiteral("SELECT COUNT(*) FROM TT_IVO WHERE NUMPED = :N AND FLGEST = 'A'"),
                      {{QStringLiteral("N"), pedido}})
                  .toInt(),
              2);
}

TEST_F(Separacao, ThePendingReportListsWhatTheScreenHasToSeparate) {
    NV_REQUIRE_DB();
    // the screen's rows still open of a loaded order: reference and quantity to separate
    const auto naTela = [&](const QString& Pedido) {
        QStringList l;
        AbreTela(false);
        Abre(TDocumentoSeparacao::Pedido, QStringLiteral("001O") + Pedido);
        if (!regras->DocumentoCarregado) return l;
        TQuery& q = Itens();
        const auto v = [&](const char* c) { return q.FieldByName(QLatin1String(c))->AsFloat(); };
        for (q.First(); !q.Eof(); q.Next())
            if (q.FieldByName(QStringLiteral("BUSCAR"))->AsString() == QLatin1String("T"))
                l << q.FieldByName(QStringLiteral("REFPRO"))->AsString() + QLatin1Char(' ') +
                         QString::number(v("QTDITE") - v("CONTEM") - v("QTDFAL"));
        l.sort();
        return l;
    };
    TdmIMPSEP relatorio(&Db);
    // Runs the pending report for one order and formats it like naTela, reference and quantity, so
    // the two lists can be compared directly. Both are sorted because screen and report may order
    // their rows differently.
    const auto noRelatorio = [&](const QString& Pedido) {
        TFiltrosSeparacao f;
        f.Orcamento = true;
        f.FilOrc = QStringLiteral("001");
        f.NumOrc = Pedido;
        relatorio.CriaSeparacao();
        relatorio.Pesquisa(f);
        QStringList l;
        TDataSet& q = relatorio.qr_ivo;
        for (q.First(); !q.Eof(); q.Next())
            l << q.FieldByName(QStringLiteral("REFPRO"))->AsString() + QLatin1Char(' ') +
                     QString::number(q.FieldByName(QStringLiteral("QTDSEP"))->AsFloat());
        l.sort();
        return l;
    };
    // never picked, with a service line the screen does not show; then partly counted
    const QString pedido = QStringLiteral("00000301");
    QStringList tela = naTela(pedido);
    EXPECT_EQ(tela.size(), 4);
    EXPECT_EQ(noRelatorio(pedido), tela);
    // These entries go to the order that naTela left open. The counts are stored as typed, so the
    // report sees them although the order hasn't been saved.
    Digita(QStringLiteral("4XPINCEL-2"));
    Digita(QStringLiteral("ROLO-23"));
    // One roller and then 3 more make up the line of 4, so the product has nothing left to
    // separate and must vanish from the report.
    Digita(QStringLiteral("3XROLO-23")); // the whole line
    EXPECT_EQ(noRelatorio(pedido), naTela(pedido));
    EXPECT_FALSE(noRelatorio(pedido).join(QLatin1Char(' ')).contains(QStringLiteral("ROLO-23")));
    // boxed: the screen refuses it, the report has nothing of it
    EXPECT_TRUE(naTela(QStringLiteral("00000302")).isEmpty());
    // Confirms why the screen's list was empty: the order was refused as boxed. An empty list
    // alone would also result from a failed identification or an unknown number.
    EXPECT_EQ(Alerta(), QStringLiteral("Este pedido já foi encaixotado!"));
    EXPECT_TRUE(noRelatorio(QStringLiteral("00000302")).isEmpty());
}
