// The order screen's item entry: new rows and their numbers, a row filled from a chosen
// product, entry by code, description, reference, barcode and quick entry, stock and lots,
// the detail lines of kit and tint rows, cancelling and deleting rows.

#include "order/NVUDetalheItens.h"
#include "order/NVUDialogosItens.h"
#include "order/NVUDigitacaoRapida.h"
#include "order/NVULeiturasJuntas.h"
#include "order/nvforder.h"
#include "order/NVUBuscasPedido.h"

#include "business/NVUNorvelException.h"
#include "business/NVUValidacaoEstoque.h"
#include "foundation/NVUFNGER.h"
#include "foundation/NVUFNGEREstoque.h"
#include "foundation/NVUFuncoes.h"
#include "foundation/NVUFuncoesBanco.h"
#include "foundation/NVUMensagens.h"
#include "platform/Clock.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "platform/Query.h"
#include "shell/NVUSessao.h"

#include <QRegularExpression>
#include <optional>
#include <set>

namespace {

const QString kAviso = QStringLiteral("Aviso");

TField* Campo(const TDataSet& ds, const char* nome) {
    return ds.FindField(QLatin1String(nome));
}
QString Texto(const TDataSet& ds, const char* nome) {
    const TField* f = Campo(ds, nome);
    return f ? f->AsString() : QString();
}
double Numero(const TDataSet& ds, const char* nome) {
    const TField* f = Campo(ds, nome);
    return f ? f->AsFloat() : 0;
}
int Inteiro(const TDataSet& ds, const char* nome) {
    const TField* f = Campo(ds, nome);
    return f ? f->AsInteger() : 0;
}
// Writes a field of the data set, a write-protected one included (locked again at once); a
// field the data set does not have is left alone.
void Poe(TDataSet& ds, const char* nome, const QVariant& valor) {
    TField* f = Campo(ds, nome);
    if (!f) return;
    const bool protegido = f->ReadOnly;
    f->ReadOnly = false;
    f->SetValue(valor);
    f->ReadOnly = protegido;
}
void Edita(TDataSet& ds) {
    if (ds.State() != TDataSetState::dsEdit && ds.State() != TDataSetState::dsInsert) ds.Edit();
}
bool Editando(const TDataSet& ds) {
    return ds.State() == TDataSetState::dsEdit || ds.State() == TDataSetState::dsInsert;
}
bool TemQuantidade(double Quantidade) {
    return ArredondaDecimais(Quantidade, 4) != 0;
}
// The value with thousand points and Decimais places after a comma ("1.234,5000"); with
// Aparadas the places that end in zeros are left out (",0.####").
QString ComMilhar(double Valor, int Decimais, bool Aparadas = false) {
    QString t = QString::number(ArredondaDecimais(Valor, Decimais), 'f', Decimais);
    while (Aparadas && t.contains(QLatin1Char('.')) &&
           (t.endsWith(QLatin1Char('0')) || t.endsWith(QLatin1Char('.'))))
        t.chop(1);
    const bool negativo = t.startsWith(QLatin1Char('-'));
    if (negativo) t.remove(0, 1);
    QString inteiro = t.section(QLatin1Char('.'), 0, 0), fracao = t.section(QLatin1Char('.'), 1);
    for (int i = int(inteiro.size()) - 3; i > 0; i -= 3)
        inteiro.insert(i, QLatin1Char('.'));
    return (negativo ? QStringLiteral("-") : QString()) + inteiro +
           (fracao.isEmpty() ? QString() : QStringLiteral(",") + fracao);
}
double LeNumeroBr(QString Texto) {
    Texto = Texto.trimmed();
    Texto.remove(QLatin1Char('.'));
    Texto.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = Texto.toDouble(&ok);
    return ok ? v : 0;
}

// The grade key of a reference; false (key unchanged) for a blank reference or none.
bool ChaveDaGrade(TCustomConnection* Db, const QString& RefPro, QString& FilMat, QString& CodMat, int& CodCor,
                  int& CodTam) {
    if (RefPro.trimmed().isEmpty()) return false;
    auto q = AbreConsulta(Db,
                          {QStringLiteral("SELECT FILMAT, CODMAT, CODCOR, CODTAM FROM TT_GRA"),
                           QStringLiteral(" WHERE REFPRO = :REFPRO")},
                          {{QStringLiteral("REFPRO"), RefPro}});
    if (q->IsEmpty()) return false;
    FilMat = Texto(*q, "FILMAT");
    CodMat = Texto(*q, "CODMAT");
    CodCor = Inteiro(*q, "CODCOR");
    CodTam = Inteiro(*q, "CODTAM");
    return true;
}

// The columns a line takes from the product detail under the same name.
const char* const kDadosProduto[] = {"DESMAR", "UNIMED", "DECIMA", "NOMDIV", "NOMITDIV", "NOMSUB", "NOMITSUB",
                                     "MONTAR", "PODEMT", "REFBAS", "PTOQTD", "PERCOM",   "CUSREP", "DESMAX",
                                     "DESIDE", "PERLUC", "NUMEXT", "BRINDE", "LUCSUB",   "LOCALI", "SUBTRI",
                                     "DESECF", "TIPPRO", "RESICM", "VALCON", "MINQTD",   "CONTRA", "CODMOE",
                                     "CONTRO", "CONAPL", "OBSERV", "VALEST"};
const char* const kRegrasFrete[] = {"QTDMUL", "CODRGC", "RGC_FLGENC", "DESFRE", "SUBFRE", "PRO_LOTONL"};
const char* const kEmbalagem[] = {"UNIEMB",    "UNIAPL",  "QTDEMB", "CONAPL", "APLICACAO",
                                  "EMBALAGEM", "UNIVEND", "PRECOV", "FLGSER"};
const char* const kEstoque[] = {"ESTOQUE", "QTDEST", "RESERV", "QTDENT_PEN", "QTDSAI_PEN"};

void Copia(TDataSet& Destino, const TDataSet& Origem, const char* Nome, const char* NomeOrigem = nullptr) {
    const TField* o = Campo(Origem, NomeOrigem ? NomeOrigem : Nome);
    if (o) Poe(Destino, Nome, o->Value());
}

} // namespace

// ---- new rows and their numbers ----

QString TfrmOrder::Obtem_FilRes(const QString& TipoEntrega) {
    const QString documento = Tela.Valor(QStringLiteral("EditFilial")).trimmed().isEmpty()
                                  ? CampoPedido(QStringLiteral("CODFIL"))
                                  : Tela.Valor(QStringLiteral("EditFilial"));
    const QString deposito = Sessao ? Sessao->DepositoFilial : QString();
    if (!TipoEntrega.isNull()) {
        GravaLogPedido(QStringLiteral("Obtem_FilRes"), QStringLiteral("TipoEntrega = ") + TipoEntrega);
        const TTipoEntrega* t = FTiposEntrega.Localiza(TipoEntrega);
        GravaLogPedido(QStringLiteral("Obtem_FilRes2"), QStringLiteral("TipoEntrega = ") + TipoEntrega);
        if (t && t->EntregaFilial != 0) return t->EntregaFilial == 2 ? deposito : documento;
    }
    if (TipoEntrega.isNull()) return documento;
    bool ok = false;
    const int codigo = TipoEntrega.trimmed().toInt(&ok);
    if (ok && (codigo == 1 || codigo == 3)) return deposito;
    return documento;
}

// The next line number that no line of the document on screen uses.
static int ProximoNumeroLivre(TSequence& Sequencia, const TDataSet& Itens) {
    std::set<int> usados;
    if (const TField* f = Itens.FindField(QStringLiteral("NUMITE")))
        for (int i = 0; i < Itens.RecordCount(); ++i) {
            const QVariant v = Itens.ValueAt(i, f);
            if (v.isValid() && !v.isNull()) usados.insert(v.toInt());
        }
    int n = Sequencia.Proximo();
    while (usados.count(n))
        n = Sequencia.Proximo();
    return n;
}

void TfrmOrder::Inicializa() {
    TPassosLog passos(dm.Log(), QStringLiteral("Inicializa"));
    TDataSet& it = dm.qr_Item;
    TControlesDesligados controles(it);
    Edita(it);
    Poe(it, "CODFIL", CampoPedido(QStringLiteral("CODFIL")));
    Poe(it, "TIPPED", CampoPedido(QStringLiteral("TIPPED")));
    Poe(it, "FILRES", Obtem_FilRes(CampoPedido(QStringLiteral("TIPENT"))));
    Poe(it, "FLGEST", QStringLiteral("A"));
    Poe(it, "ATU_EM", Clock().Now());
    Poe(it, "NUMITE", ProximoNumeroLivre(SequenciaItem, it));
    Poe(it, "ORDITE", SequenciaOrdem.Proximo());
    Poe(it, "INSTAR", QStringLiteral("T"));
    Poe(it, "QTDITE", 0.0);
    Poe(it, "AUX_QTDITE", 1.0);
    Poe(it, "OLD_VLRITE", 0.0);
    // the stored default of a line: no assembly until the seller chooses one
    if (Texto(it, "MONTAR").isEmpty()) Poe(it, "MONTAR", QStringLiteral("F"));
    BloqueiaCamposImpostos(&it, true);
    if (Sessao && Sessao->UsaPAPHOTO) {
        Poe(it, "QTDORI", 0.0);
        Poe(it, "CONCLU", QStringLiteral("F"));
    }
}

void TfrmOrder::IniciaItem() {
    TPassosLog passos(dm.Log(), QStringLiteral("IniciaItem"));
    TDataSet& it = dm.qr_Item;
    if (Texto(it, "FLGEST") == QLatin1String("O")) return;
    TControlesDesligados controles(it);
    Edita(it);
    Poe(it, "ITEM_INSERIR", QStringLiteral("T"));
    Poe(it, "ITEM_EXCLUIR", QStringLiteral("F"));
    Poe(it, "NOVO_ITEM", QStringLiteral("T"));
    passos.Passo(QStringLiteral("2"));
    if (Texto(it, "FILRES").trimmed().isEmpty())
        Poe(it, "FILRES", Obtem_FilRes(CampoPedido(QStringLiteral("TIPENT"))));
    Poe(it, "CODFIL", CampoPedido(QStringLiteral("CODFIL")));
    Poe(it, "TIPPED", CampoPedido(QStringLiteral("TIPPED")));
    Poe(it, "NUMPED", CampoPedido(QStringLiteral("NUMPED")));
    if (Texto(it, "FLGENC").isEmpty()) Poe(it, "FLGENC", QStringLiteral("F"));
    passos.Passo(QStringLiteral("3"));
    const QString estado = Texto(it, "FLGEST");
    if (estado != QLatin1String("E")) {
        const QString tipent = Texto(it, "TIPENT");
        QString novo = QStringLiteral("A");
        if (CampoPedido(QStringLiteral("FLGEST")) == QLatin1String("X"))
            novo = QStringLiteral("C");
        else if (CampoPedido(QStringLiteral("ESTA_RESERVADO")) == QLatin1String("T") &&
                 tipent != QLatin1String("5") && tipent != QLatin1String("7") &&
                 CampoPedido(QStringLiteral("APROVA")) == QLatin1String("A") &&
                 CampoPedido(QStringLiteral("APRCLI")) == QLatin1String("1"))
            novo = QStringLiteral("R");
        else if (estado == QLatin1String("R") &&
                 (Texto(it, "FLGENC") == QLatin1String("T") ||
                  (!Texto(it, "PROMOC").isEmpty() && Texto(it, "PROMOC") != QLatin1String("N"))))
            novo = estado;
        Poe(it, "FLGEST", novo);
    }
    Poe(it, "ATU_EM", Clock().Now());
    passos.Passo(QStringLiteral("4"));
    if (Campo(it, "QTDENT") && Campo(it, "QTDENT")->IsNull()) Poe(it, "QTDENT", 0.0);
    bool temTarefa = false;
    if (dm.qr_Tarefas.Active())
        if (const TField* f = dm.qr_Tarefas.FindField(QStringLiteral("ITEPED")))
            for (int i = 0; i < dm.qr_Tarefas.RecordCount() && !temTarefa; ++i)
                temTarefa = dm.qr_Tarefas.ValueAt(i, f).toInt() == Inteiro(it, "NUMITE");
    if (!temTarefa && Texto(it, "FLGSER") == QLatin1String("E") &&
        (Texto(it, "INSTAR") == QLatin1String("F") || Texto(it, "INSTAR") == QLatin1String("U")))
        Poe(it, "INSTAR", QStringLiteral("T"));
    passos.Passo(QStringLiteral("5"));
    Poe(it, "PROSUG", FInserindoSugestao ? QStringLiteral("T") : QStringLiteral("F"));
    Poe(it, "ATU_EM", Clock().Now());
    passos.Passo(QStringLiteral("6"));
    if (Texto(it, "ITEM_PRESENTE").isEmpty()) MarcaItemListaPresente(false, QString(), QString(), QString());
    passos.Passo(QStringLiteral("7"));
    Poe(it, "CFG_DESCPMORD", CampoPedido(QStringLiteral("CFG_DESCPMORD")));
    Poe(it, "SIGNAT", 0);
    if (Tela.Preferencia(QStringLiteral("miPesquisaDescricao")) && Sessao && Sessao->SugereDescricaoItem &&
        !Texto(it, "DESCRI").isEmpty())
        FDescricaoAnterior = Texto(it, "DESCRI");
}

void TfrmOrder::Renumera() {
    TPassosLog passos(dm.Log(), QStringLiteral("Renumera"));
    TDataSet& it = dm.qr_Item;
    SequenciaOrdem.Zera();
    if (!it.Active()) return;
    it.CheckBrowseMode();
    const TBookmark marca = it.GetBookmark();
    TControlesDesligados controles(it);
    for (it.First(); !it.Eof(); it.Next()) {
        const int n = SequenciaOrdem.Proximo();
        if (n != Inteiro(it, "ORDITE") && Texto(it, "ITEM_EXCLUIR") != QLatin1String("T")) {
            Edita(it);
            Poe(it, "ORDITE", n);
            it.Post();
        }
    }
    if (it.BookmarkValid(marca)) it.GotoBookmark(marca);
}

// Removes a refused row and gives its numbers back when it drew the last ones; numbers that
// later rows already hold are never handed out again.
void TfrmOrder::RemoveLinhaRecusada() {
    TDataSet& it = dm.qr_Item;
    const int numite = Inteiro(it, "NUMITE"), ordite = Inteiro(it, "ORDITE");
    if (it.State() == TDataSetState::dsInsert)
        it.Cancel();
    else if (!it.IsEmpty()) {
        if (it.State() == TDataSetState::dsEdit) it.Cancel();
        it.Delete();
    }
    Tela.AtualizaGrade(QStringLiteral("gd_Item"));
    if (numite != 0 && numite == SequenciaItem.ValorAtual()) SequenciaItem.DefineValor(numite - 1);
    if (ordite != 0 && ordite == SequenciaOrdem.ValorAtual()) SequenciaOrdem.DefineValor(ordite - 1);
    InsercaoItensPermitida = true;
}

bool TfrmOrder::AtualizaGridItens(const QString& RefPro, const QString& FilMat, const QString& CodMat,
                                  int CodCor, int CodTam, const QString& FilPre, const QString& CodPre,
                                  double Quantidade, bool Tinta, double ValorTinta, double PesoBrutoTinta,
                                  double PesoLiquidoTinta, const QString& DescricaoTinta,
                                  const QString& EspecificacaoTinta, const QString& FilTin,
                                  const QString& SeqTin, const QString& NumLot, const QString& FilIli,
                                  const QString& SeqIli, const QString& NumIli) {
    TPassosLog passos(dm.Log(), QStringLiteral("AtualizaGridItens"));
    TDataSet& it = dm.qr_Item;
    TDataSet& det = dm.qr_Detalhe;
    QString filmat = FilMat, codmat = CodMat;
    int codcor = CodCor, codtam = CodTam;
    ChaveDaGrade(Conexao(), RefPro, filmat, codmat, codcor, codtam);

    bool repetido = false;
    {
        TControlesDesligados controles(it);
        bool okCodmul = false;
        const int codmul = Texto(it, "CODMUL").trimmed().toInt(&okCodmul);
        const QString filial = Tela.Valor(QStringLiteral("EditFilial")).trimmed().isEmpty()
                                   ? CampoPedido(QStringLiteral("CODFIL"))
                                   : Tela.Valor(QStringLiteral("EditFilial"));
        dm.AbreQueryDetalhe(filial, FilPre, CodPre, okCodmul ? codmul : 0,
                            CampoPedido(QStringLiteral("FILPGT")), CampoPedido(QStringLiteral("CODPGT")),
                            filmat, codmat, codcor, codtam, filial,
                            CampoPedido(QStringLiteral("EFAT_SIGEST")));
        auto cancela = [&] {
            if (Editando(it)) it.Cancel();
            return false;
        };
        if (det.IsEmpty() || Texto(det, "GRAATI") == QLatin1String("F")) {
            Mensagem(QStringLiteral("Este item de grade encontra-se desativado."), QString(), 2);
            return cancela();
        }
        if (Texto(det, "FLGEST") == QLatin1String("F")) {
            Mensagem(QStringLiteral("Produto está com o preço desativado nesta tabela. Operação cancelada."),
                     kAviso, 0);
            return cancela();
        }
        AntecipaLeiturasProdutoLinha(filmat, codmat, codcor, codtam, FilPre, CodPre, filial);
        if (CarregaComponentesItem(filmat, codmat, codcor, codtam, SeqTin, FilTin, false)) {
            const QString codext = dm.qr_KITXGRA.Active() ? Texto(dm.qr_KITXGRA, "CODEXT") : QString();
            dm.qr_KITXGRA.Close();
            if (!codext.isEmpty() && FTintasJaFabricadas) {
                Mensagem(QStringLiteral("Não é permitido incluir uma tinta quando as tintas do DAV já foram "
                                        "enviadas para Fila de Dispensa."),
                         kAviso, 1);
                return cancela();
            }
        }
        if (EhProdutoTinta(filmat, codmat, codcor, codtam) && !Tinta) {
            Mensagem(
                QStringLiteral("Não é permitido incluir o produto padrão de tinta manualmente. Utilize o "
                               "botão \"Incluir tinta\""),
                kAviso, 1);
            return cancela();
        }
        if (Texto(det, "PRO_LOTONL") == QLatin1String("T")) {
            const double multiplo = ArredondaDecimais(Numero(det, "QTDMUL"), 4);
            const double qtd = ArredondaDecimais(Quantidade, 4);
            if (multiplo > 0 && qtd > multiplo) {
                Mensagem(
                    QStringLiteral("Quantidade deve ser %1 para produto com \"Lote Individualizado (DNA)\".")
                        .arg(ComMilhar(multiplo, 4)),
                    kAviso, 2);
                return cancela();
            }
            if (multiplo <= 0 && qtd > 1) {
                Mensagem(
                    QStringLiteral("Quantidade deve ser 1 para produto com \"Lote Individualizado (DNA)\"."),
                    kAviso, 1);
                return cancela();
            }
        }

        if (Campo(it, "NUMITE") && Campo(it, "NUMITE")->IsNull()) Inicializa();
        Edita(it);
        Poe(it, "REFPRO", RefPro);
        Poe(it, "NOMIMG", FImagemProduto);
        DefineParametroTela(RefPro);
        Poe(it, "OLD_REFPRO", RefPro);
        Poe(it, "AUX_QTDITE", 1.0);
        Poe(it, "FILMAT", filmat);
        Poe(it, "CODMAT", codmat);
        Poe(it, "CODCOR", codcor);
        Poe(it, "CODTAM", codtam);
        for (const char* c : kEstoque)
            Copia(it, det, c);
        Copia(it, det, "USALOT");
        if (Tinta) {
            Poe(it, "DESMAT", DescricaoTinta);
            Poe(it, "OLD_DESMAT", DescricaoTinta);
            Poe(it, "DESCRI", DescricaoTinta);
            Poe(it, "ESPMAT", EspecificacaoTinta);
            Poe(it, "FILTIN", FilTin);
            Poe(it, "SEQTIN", SeqTin);
            Poe(it, "DESGRA", QString());
        } else {
            Copia(it, det, "DESMAT");
            Copia(it, det, "OLD_DESMAT", "DESMAT");
            Copia(it, det, "DESCRI", "DESMAT");
            Copia(it, det, "ESPMAT");
            Copia(it, det, "DESGRA");
        }
        for (const char* c : kDadosProduto)
            Copia(it, det, c);
        Copia(it, det, "PERIPI", "IPI_RESIPI");
        if (!Campo(det, "UNIMED")) Copia(it, det, "UNIMED", "UNIDAD");
        Poe(it, "TIPENT", Tela.Valor(QStringLiteral("cb_Transpor")));
        if (Tinta) {
            Poe(it, "PESBRU", PesoBrutoTinta);
            Poe(it, "PESLIQ", PesoLiquidoTinta);
            Poe(it, "TIPDET", QStringLiteral("T"));
        } else {
            Copia(it, det, "PESBRU");
            Copia(it, det, "PESLIQ");
            Poe(it, "TIPDET", QVariant());
        }
        for (const char* c : kRegrasFrete)
            Copia(it, det, c);

        Poe(it, "SUBTSF",
            PercentualSubstituicao(
                Texto(det, "CLASS1"), Texto(det, "CLASS2"), Texto(det, "CLASS3"), Texto(det, "CLASS4"),
                Texto(det, "DEPART"), CampoPedido(QStringLiteral("CATEG1")),
                CampoPedido(QStringLiteral("CATEG2")), CampoPedido(QStringLiteral("CATEG3")),
                CampoPedido(QStringLiteral("CODFIL"))));
        double fixo = 0, variavel = 0;
        CalculaDespesaOperacional(FilPre, CodPre, Texto(det, "CLASS1"), Texto(det, "CLASS2"),
                                  Texto(det, "CLASS3"), Texto(det, "CLASS4"), Texto(det, "DEPART"), filial,
                                  fixo, variavel);
        Poe(it, "PEROPEFIX", fixo);
        Poe(it, "PERFIX", fixo);
        Poe(it, "PERVAR", variavel);
        for (const char* c : {"CLASS1", "CLASS2", "CLASS3", "CLASS4", "DEPART"})
            Copia(it, det, c);

        const TTipoEntrega* tipo = FTiposEntrega.Localiza(Texto(it, "TIPENT"));
        if (tipo && tipo->EntregaFilial == 0 && Campo(det, "FILRES") && !Campo(det, "FILRES")->IsNull())
            Copia(it, det, "FILRES");
        Copia(it, det, "HEADER_KIT");
        if (Texto(det, "HEADER_KIT") == QLatin1String("T")) Poe(it, "TIPDET", QStringLiteral("K"));
        if (!FilIli.trimmed().isEmpty()) MarcaItemListaPresente(true, FilIli, SeqIli, NumIli);
        CopiaParametrosFiscaisItem(&it, &det);

        if (ArredondaDecimais(Numero(it, "PESBRU"), 4) == 0 &&
            !CampoPedido(QStringLiteral("CODVEI")).isEmpty()) {
            dm.qr_Dfre.Close();
            dm.qr_Dfre.ParamByName(QStringLiteral("CODTAB"))->SetValue(CampoPedido(QStringLiteral("CODFRE")));
            dm.qr_Dfre.Open();
            const bool porRegiao = Texto(dm.qr_Dfre, "DFRE_TIPCOB") == QLatin1String("R");
            dm.qr_Dfre.Close();
            if (porRegiao) {
                Mensagem(
                    QStringLiteral("Para a política de frete \"Valor por Região\" usada no frete o produto "
                                   "necessita de peso. \r\nEste produto está com peso zerado ou não "
                                   "informado.\r\nInforme o peso do produto no cadastro de grades do "
                                   "produto."),
                    kAviso, 1);
                RemoveLinhaRecusada();
                return false;
            }
        }
        if (Sessao && Sessao->UsaPAPHOTO) {
            if (Texto(it, "TIPENT").isEmpty()) Poe(it, "TIPENT", QStringLiteral("6"));
            const bool produto = Texto(it, "TIPPRO") == QLatin1String("0");
            Poe(it, "CONCLU", produto ? QStringLiteral("T") : QStringLiteral("F"));
            if (TField* f = Campo(it, "CONCLU")) f->ReadOnly = produto;
        }
        if (Texto(it, "RGC_FLGENC") == QLatin1String("T")) {
            Poe(it, "TIPENT", QStringLiteral("7"));
            Poe(it, "FILRES", Obtem_FilRes(QStringLiteral("7")));
        }
        passos.Passo(QStringLiteral("2"));
        if (Texto(det, "TIPPRO") != QLatin1String("1")) VerificaEstoque();
        passos.Passo(QStringLiteral("3"));
        Poe(it, "QTDITE", Quantidade);
        Poe(it, "OLD_QTDITE", Quantidade);
        Poe(it, "AUX_QTDITE", Quantidade);
        for (const char* c : kEmbalagem)
            Copia(it, det, c);
        Poe(it, "VLRDES_ACRE", 0.0);
        Poe(it, "VLRDES_DESC", 0.0);
        if (Texto(it, "CODMUL").trimmed().isEmpty()) Poe(it, "CODMUL", 0);
        Poe(it, "PERINSS", 0.0);
        Poe(it, "PERIRRF", 0.0);
        Poe(it, "PERREDISS", 0.0);
        Copia(it, det, "SITISS", "IMU_SITTRI");
        Copia(it, det, "PERISS", "ISS_RESISS");
        TDataSet& cab = dm.qr_Pedido;
        if (cab.Active() && !cab.IsEmpty()) {
            Edita(cab);
            Poe(cab, "EXPIROU", QStringLiteral("T"));
        }
        if (Tinta) {
            Poe(it, "VLRITE", ValorTinta);
            Poe(it, "VLRENT", ValorTinta);
            Poe(it, "OLD_VLRITE", ValorTinta);
            LimpaPromocaoItem(&it);
        } else {
            passos.Passo(QStringLiteral("4"));
            // the table price stands until the pricing sets the line's own
            const double preco = Numero(det, "PRECOV");
            Poe(it, "VLRENT", preco);
            Poe(it, "VLRITE", preco);
            AtualizaPreco(Texto(it, "FILMAT"), Texto(it, "CODMAT"), Inteiro(it, "CODCOR"),
                          Inteiro(it, "CODTAM"), FilPre, CodPre, CampoPedido(QStringLiteral("FILPGT")),
                          CampoPedido(QStringLiteral("CODPGT")), CampoPedido(QStringLiteral("CODFIL")),
                          Texto(it, "TIPENT"), preco, QStringLiteral("N"), Texto(it, "FILLOT"),
                          Texto(it, "SEQLOT"), Numero(it, "DESIDE"),
                          CampoPedido(QStringLiteral("PLA_INDDES")).toDouble(), false, Texto(it, "FILTIN"),
                          Texto(it, "SEQTIN"), false, 0);
            Poe(it, "OLD_VLRITE", Numero(it, "VLRITE"));
            passos.Passo(QStringLiteral("5"));
        }
        Poe(it, "NUMLOT", NumLot);
    }

    CalculeTotal(RefPro, repetido);
    if (VerificaPermissaoLucratividade()) BuscarColunasLucratividade();
    passos.Passo(QStringLiteral("6"));
    const bool referenciaTinta = !FProdutoTinta.REFPRO.trimmed().isEmpty() && RefPro == FProdutoTinta.REFPRO;
    if (Sessao && Sessao->ProdutoDuplicado && repetido && !referenciaTinta) {
        if (Mensagem(QStringLiteral("Este produto já foi informado.\r\nRepete mesmo assim?"),
                     QStringLiteral("Confirmação"), 3) != mrYes) {
            RemoveLinhaRecusada();
            return false;
        }
    }
    if (Texto(det, "PRO_LOTONL") == QLatin1String("T") && repetido) {
        const QString lote = TemQuantidade(Numero(it, "QTDITE")) ? Texto(it, "NUMLOT") : FLoteReferencia;
        if (ProdutoRepetido(Texto(it, "FILMAT"), Texto(it, "CODMAT"), Inteiro(it, "CODCOR"),
                            Inteiro(it, "CODTAM"), lote, &it)) {
            Mensagem(QStringLiteral("Produto com \"Lote Individualizado (DNA)\" não pode ser duplicado."),
                     kAviso, 1);
            RemoveLinhaRecusada();
            return false;
        }
    }
    if (!TemQuantidade(Numero(it, "QTDITE"))) {
        ItemSemQuantidade = Texto(it, "ORDITE");
        InsercaoItensPermitida = false; // no further line until this one has its quantity
    }
    FRecalcularPlano = true;
    if (ArredondaDecimais(Numero(it, "VLRITE"), 4) != 0 || Texto(it, "TIPPRO") == QLatin1String("1")) {
        passos.Passo(QStringLiteral("7"));
        SugereSrvAdicionaisItem();
        passos.Passo(QStringLiteral("8"));
        return true;
    }
    Mensagem(QStringLiteral("Este produto está com preço zerado ou não informado."), kAviso, 1);
    RemoveLinhaRecusada();
    ItemSemQuantidade.clear();
    return false;
}

// ---- entry by code, lot number and the grade search ----

namespace {

bool ProdutoPesado(TCustomConnection* Db, const QString& FilMat, const QString& CodMat) {
    auto q = AbreConsulta(
        Db, {QStringLiteral("SELECT BALSIM FROM TT_PRO WHERE FILMAT = :FILMAT AND CODMAT = :CODMAT")},
        {{QStringLiteral("FILMAT"), FilMat}, {QStringLiteral("CODMAT"), CodMat}});
    return !q->IsEmpty() && Texto(*q, "BALSIM") == QLatin1String("T");
}

} // namespace

QString TfrmOrder::FilialDocumento() {
    const QString combo = Tela.Valor(QStringLiteral("EditFilial"));
    return combo.trimmed().isEmpty() ? CampoPedido(QStringLiteral("CODFIL")) : combo;
}

bool TfrmOrder::LinhaAtualVazia() {
    const TDataSet& it = dm.qr_Item;
    return it.Active() && Editando(it) && Texto(it, "FILMAT").trimmed().isEmpty() && Campo(it, "NUMITE") &&
           Campo(it, "NUMITE")->IsNull();
}

// A code typed in the code cell may be a barcode of the store's templates (the scale's labels):
// the line takes the product the barcode names, then the quantity or value it carries, as the
// reference entry does.
void TfrmOrder::ed_CodigoExit(const QString& Sender) {
    TDataSet& it = dm.qr_Item;
    TCampoGabarito gabarito;
    TLeituraGabarito leitura = TLeituraGabarito::Nenhum;
    if (Sender == QLatin1String("ed_Codigo") && it.Active() && Editando(it) &&
        !TemQuantidade(Numero(it, "QTDITE")) && !Texto(it, "REFPRO").trimmed().isEmpty()) {
        leitura = LeGabarito(Texto(it, "REFPRO").trimmed(), gabarito);
        if (leitura == TLeituraGabarito::Recusado) {
            Poe(it, "REFPRO", Texto(it, "OLD_REFPRO"));
            return;
        }
        if (leitura == TLeituraGabarito::Lido) Poe(it, "REFPRO", gabarito.Referencia);
    }
    EntraCodigoLinha(Sender);
    if (leitura == TLeituraGabarito::Lido) AplicaCamposGabarito(gabarito);
}

void TfrmOrder::EntraCodigoLinha(const QString& Sender) {
    TPassosLog passos(dm.Log(), QStringLiteral("ed_CodigoExit"));
    TDataSet& it = dm.qr_Item;
    if (!it.Active()) return;
    if (!Sender.isEmpty() && !Editando(it)) return;
    FLoteReferencia.clear();
    FLoteFilFor.clear();
    FLoteCodFor.clear();
    FLoteFilRes.clear();
    Edita(it);
    if (Texto(it, "REFPRO").trimmed().isEmpty() && !Texto(it, "DESMAT").isEmpty())
        Poe(it, "REFPRO", Texto(it, "OLD_REFPRO"));
    if (!Sender.isEmpty() && Sender != QLatin1String("btnCopia") && TemQuantidade(Numero(it, "QTDITE"))) {
        Mensagem(QStringLiteral("Não é permitido alterar um item já inserido."), kAviso, 1);
        Poe(it, "REFPRO", Texto(it, "OLD_REFPRO"));
        Poe(it, "DESMAT", Texto(it, "OLD_DESMAT"));
        return;
    }
    const QString codigo = Texto(it, "REFPRO");
    const bool tinta = EhReferenciaTinta(codigo);
    const TTabelaPreco tabela = TabelaUtilizada();
    TDadosTinta dadosTinta;
    if (tinta)
        dadosTinta =
            CarregaDadosTinta(Texto(it, "FILTIN"), Texto(it, "SEQTIN"), tabela.Filial, tabela.Codigo);
    const double quantidade = Numero(it, "QTDITE") > 0 ? Numero(it, "QTDITE") : 0;

    auto removeSemProduto = [&] {
        Mensagem(QStringLiteral("Nenhum produto foi encontrado com este código!"), kAviso, 2);
        RemoveLinhaRecusada();
        FResultadoBusca = 0;
    };
    auto preenche = [&](const QString& Referencia, const QString& Lote) {
        const bool linhaTinta = !Texto(it, "FILTIN").trimmed().isEmpty();
        return AtualizaGridItens(Referencia, Texto(it, "FILMAT"), Texto(it, "CODMAT"), Inteiro(it, "CODCOR"),
                                 Inteiro(it, "CODTAM"), tabela.Filial, tabela.Codigo, quantidade, linhaTinta,
                                 dadosTinta.PrecoVenda, dadosTinta.PesoBruto, dadosTinta.PesoLiquido,
                                 dadosTinta.Descricao, dadosTinta.Especificacao, dadosTinta.FILTIN,
                                 dadosTinta.SEQTIN, Lote);
    };

    // a branch that sells wholesale keys its codes through the wholesale grid (not the lines a
    // suggestion inserts: those go through the reference search)
    if (FDigitacaoAtacado && !FInserindoSugestao) {
        EntradaAtacado(codigo, tinta, quantidade);
        return;
    }
    TEscolhaReferencia escolha;
    escolha.RefPro = codigo;
    TPedidoReferencia pedido;
    pedido.Quantidade = Numero(it, "QTDITE");
    pedido.FilialEstoque = Obtem_FilRes(CampoPedido(QStringLiteral("TIPENT")));
    pedido.FilPre = tabela.Filial;
    pedido.CodPre = tabela.Codigo;
    pedido.FilPgt = CampoPedido(QStringLiteral("FILPGT"));
    pedido.CodPgt = CampoPedido(QStringLiteral("CODPGT"));
    pedido.Tinta = tinta;
    if (BuscaReferencia(Conexao(), escolha, pedido) == 1) {
        FImagemProduto = escolha.Imagem;
        FLoteReferencia = escolha.NumeroLote;
        FLoteFilFor = escolha.FilialFornecedor;
        FLoteCodFor = escolha.CodigoFornecedor;
        FLoteFilRes = escolha.FilialReserva;
        Poe(it, "REFPRO", escolha.RefPro);
        if (!preenche(escolha.RefPro, QString())) {
            FResultadoBusca = 0;
            return;
        }
        if (Numero(it, "QTDITE") > 0 && Texto(it, "USALOT") == QLatin1String("T") &&
            !FLoteReferencia.isEmpty()) {
            Edita(it);
            {
                TCampoAlteradoDesligado desligado(*this);
                Poe(it, "NUMLOT", FLoteReferencia);
                Poe(it, "LOT_FILFOR", FLoteFilFor);
                Poe(it, "LOT_CODFOR", FLoteCodFor);
            }
            const TTipoEntrega* t = FTiposEntrega.Localiza(Texto(it, "TIPENT"));
            if ((!t || t->EntregaFilial == 0) && !FLoteFilRes.trimmed().isEmpty())
                Poe(it, "FILRES", FLoteFilRes);
            FLoteReferencia.clear();
            FLoteFilFor.clear();
            FLoteCodFor.clear();
            FLoteFilRes.clear();
            db_NUMLOTCustomDlg(QStringLiteral("ed_Codigo"));
        }
        if (!Texto(it, "FILTIN").trimmed().isEmpty()) InsereProducaoTinta(dadosTinta);
        FResultadoBusca = 1;
    } else {
        const QString texto = Tela.Texto(QStringLiteral("ed_Codigo")).trimmed().isEmpty()
                                  ? codigo.trimmed()
                                  : Tela.Texto(QStringLiteral("ed_Codigo")).trimmed();
        const int tamanhoLote = Sessao ? Sessao->TamanhoCodigoLote : 0;
        if (tamanhoLote <= 0 || texto.size() != tamanhoLote) {
            removeSemProduto();
            return;
        }
        auto q = AbreConsulta(
            Conexao(),
            {QStringLiteral("SELECT GRA.REFPRO, LOT.NUMLOT, LOT.FILFOR, LOT.CODFOR"),
             QStringLiteral("  FROM TT_GRA GRA"),
             QStringLiteral(" INNER JOIN TT_PRO PRO ON PRO.FILMAT = GRA.FILMAT AND PRO.CODMAT = GRA.CODMAT"),
             QStringLiteral(" INNER JOIN TT_LOT LOT ON LOT.FILMAT = GRA.FILMAT AND LOT.CODMAT = GRA.CODMAT"),
             QStringLiteral("                      AND LOT.CODCOR = GRA.CODCOR AND LOT.CODTAM = GRA.CODTAM"),
             QStringLiteral(" WHERE PRO.USALOT = 'T' AND LOT.NUMLOT = :NUMLOT AND LOT.LOTATI = 'T'")},
            {{QStringLiteral("NUMLOT"), texto}});
        if (q->IsEmpty()) {
            removeSemProduto();
            return;
        }
        if (q->RecordCount() > 1) {
            if (!ConfirmaGra(texto, 1)) {
                RemoveLinhaRecusada();
                FResultadoBusca = 0;
            }
            return;
        }
        Poe(it, "REFPRO", Texto(*q, "REFPRO"));
        FLoteReferencia = Texto(*q, "NUMLOT");
        FLoteFilFor = Texto(*q, "FILFOR");
        FLoteCodFor = Texto(*q, "CODFOR");
        if (!preenche(Texto(*q, "REFPRO"), texto)) {
            FResultadoBusca = 0;
            return;
        }
        db_NUMLOTCustomDlg(QString());
        FResultadoBusca = 1;
    }

    // the common end
    if (!it.IsEmpty()) {
        if (Numero(it, "QTDITE") > 0) {
            CalculaCalcFields();
            cb_IorTipentCloseUp(QString());
        } else
            QuantidadePelaBalanca();
        PreencheEntregaItem();
    }
}

bool TfrmOrder::ConfirmaGra(const QString& Codigo, double Quantidade) {
    TPassosLog passos(dm.Log(), QStringLiteral("ConfirmaGra"));
    QStringList referencias, quantidades;
    QString lote;
    if (!EscolheGra(Codigo, Quantidade, referencias, quantidades, lote)) return false;
    InsereItensGrade(referencias, quantidades, lote);
    return true;
}

bool TfrmOrder::EscolheGra(const QString& Codigo, double Quantidade, QStringList& Referencias,
                           QStringList& Quantidades, QString& NumeroLote) {
    const TTabelaPreco tabela = TabelaUtilizada();
    TPedidoGrade pedido;
    pedido.QuantidadePadrao = ComMilhar(Quantidade, 4, true);
    pedido.FilialEstoque = Obtem_FilRes(CampoPedido(QStringLiteral("TIPENT")));
    pedido.FilPre = tabela.Filial;
    pedido.CodPre = tabela.Codigo;
    pedido.FilPgt = CampoPedido(QStringLiteral("FILPGT"));
    pedido.CodPgt = CampoPedido(QStringLiteral("CODPGT"));
    const int tamanhoLote = Sessao ? Sessao->TamanhoCodigoLote : 0;
    if (tamanhoLote > 0 && Codigo.trimmed().size() == tamanhoLote) pedido.NumeroLote = Codigo.trimmed();
    NumeroLote = pedido.NumeroLote;
    return EscolheItensGrade(pedido, Referencias, Quantidades) && !Referencias.isEmpty();
}

void TfrmOrder::InsereItensGrade(const QStringList& Referencias, const QStringList& Quantidades,
                                 const QString& NumeroLote) {
    TDataSet& it = dm.qr_Item;
    const TTabelaPreco tabela = TabelaUtilizada();
    QString aviso;
    try {
        // the lines' look-ups (the customer's agreements, the freight, the prices, the stock)
        // repeat as each rule of the new line asks for them: each goes to the server once;
        // nothing here writes
        TRespostasAntecipadas respostas(FLeiturasAntecipadas ? Conexao() : nullptr, true);
        for (qsizetype i = 0; i < Referencias.size(); ++i) {
            IniciaNovaLinha();
            double qtd = LeNumeroBr(Quantidades.value(i));
            if (qtd == 0) qtd = 1;
            if (!AtualizaGridItens(Referencias[i], QString(), QString(), 0, 0, tabela.Filial, tabela.Codigo,
                                   qtd, false, 0, 0, 0, QString(), QString(), QString(), QString(),
                                   NumeroLote))
                continue;
            if (Texto(it, "USALOT") == QLatin1String("T") && Texto(it, "TIPENT") != QLatin1String("7")) {
                {
                    TControlesDesligados controles(it);
                    db_NUMLOTCustomDlg(NumeroLote.isEmpty() ? QStringLiteral("db_NUMLOT") : QString());
                }
                TCampoAlteradoDesligado desligado(*this);
                AtualizaPrecoItemAtual(false);
            }
            // the line's own rules for its quantity (its total among them), as for a typed line
            gd_ItemFieldChanged(it.FieldByName(QStringLiteral("QTDITE")));
            aviso += AvisoEstoqueLinha(qtd);
        }
        if (!it.IsEmpty()) {
            bool repetido = false;
            CalculeTotal(QString(), repetido);
            if (VerificaPermissaoLucratividade()) BuscarColunasLucratividade();
            CalculaPlano();
            FPedidoAlterado = true;
            CalculaImpostosComTotais(&dm.qr_Pedido, &it, true, &dm.qr_Plano);
        }
        if (!aviso.isEmpty()) Mensagem(aviso, kAviso, 1);
    } catch (const std::exception& e) {
        Mensagem(QStringLiteral("Erro inesperado.\r\nO item de orçamento será excluído.\r\n") +
                     QString::fromUtf8(e.what()),
                 QStringLiteral("Erro."), 0);
    }
    Banner(FImagemProduto);
}

// The stock notice of the current row for a chosen quantity: empty when the stock covers it or
// the row is not checked (kits and tints with components, services, external stock without a
// number, weighed products on the scale).
QString TfrmOrder::AvisoEstoqueLinha(double Quantidade) {
    TDataSet& it = dm.qr_Item;
    TSessao& s = *Sessao;
    if (Texto(it, "TIPPRO") == QLatin1String("1")) return QString();
    if (s.ValidaEstoqueExterno && Texto(it, "NUMFOR").trimmed().isEmpty()) return QString();
    if (CarregaComponentesItem(Texto(it, "FILMAT"), Texto(it, "CODMAT"), Inteiro(it, "CODCOR"),
                               Inteiro(it, "CODTAM"), Texto(it, "SEQTIN"), Texto(it, "FILTIN"), false))
        return QString();
    if (!s.ValidaEstoqueOrder || Texto(it, "VALEST") != QLatin1String("T") ||
        Texto(it, "TIPENT") == QLatin1String("7") || Texto(it, "FILRES").trimmed().isEmpty())
        return QString();
    if (s.UsaBalanca && ProdutoPesado(Conexao(), Texto(it, "FILMAT"), Texto(it, "CODMAT"))) return QString();
    const double necessario = QuantidadeMesmoProduto(
        Texto(it, "FILMAT"), Texto(it, "CODMAT"), Inteiro(it, "CODCOR"), Inteiro(it, "CODTAM"), QString(),
        QString(), Numero(it, "QTDITE"), Inteiro(it, "NUMITE"), Inteiro(it, "CODMUL"), Texto(it, "FILRES"));
    const double disponivel = SaldoDisponivelItem(
        Conexao(), Texto(it, "FILMAT"), Texto(it, "CODMAT"), Inteiro(it, "CODCOR"), Inteiro(it, "CODMUL"),
        Inteiro(it, "CODTAM"), Texto(it, "FILRES"), Texto(it, "NUMFOR"),
        CampoPedido(QStringLiteral("CODFIL")), CampoPedido(QStringLiteral("NUMPED")),
        CampoPedido(QStringLiteral("TIPPED")), s.ValidaEstoqueExterno, false);
    if (ArredondaDecimais(disponivel - necessario, 4) >= 0) return QString();
    QString t = QStringLiteral("\r\nNão existe estoque suficiente para Qtd. [%1] no produto [%2")
                    .arg(ComMilhar(Quantidade, 4, true), Texto(it, "DESMAT"));
    if (Inteiro(it, "CODMUL") != 0)
        return t + QStringLiteral("] em ") + Texto(it, "DESMUL") + QStringLiteral(".");
    return t + QStringLiteral("].");
}

bool TfrmOrder::SelecionaItensGrade(double QuantidadePadrao, const TTabelaPreco& Tabela,
                                    const QString& FilialReserva, const QString& Plano,
                                    QStringList& Referencias, QStringList& Quantidades) {
    TPedidoGrade pedido;
    pedido.QuantidadePadrao = ComMilhar(QuantidadePadrao, 4, true);
    pedido.FilialEstoque = FilialReserva;
    pedido.FilPre = Tabela.Filial;
    pedido.CodPre = Tabela.Codigo;
    pedido.FilPgt = Plano.left(3);
    pedido.CodPgt = Plano.mid(3);
    return EscolheItensGrade(pedido, Referencias, Quantidades);
}

bool TfrmOrder::RecusaProdutoNaLinha() {
    TDataSet& it = dm.qr_Item;
    if ((FDocumentoLojaOnline && FPossuiRecebimentoLojaOnline) || FPedidoBonus) {
        QStringList t;
        if (FDocumentoLojaOnline && FPossuiRecebimentoLojaOnline)
            t << QStringLiteral("Pedidos do e-commerce não podem ser alterados nesta tela.");
        if (FPedidoBonus) t << QStringLiteral("Pedidos de bônus não podem ser alterados.");
        Mensagem(t.join(QStringLiteral("\r\n")), kAviso, 1);
        return true;
    }
    QString recusa;
    if (!FPedidoEditavel)
        recusa =
            QStringLiteral("Não é permitido alterar orçamento que contenha algum item Faturado/Vendido.");
    else if (OrcamentoImpresso)
        recusa = QStringLiteral("Não é permitido alterar um item já impresso.");
    else if (it.Active() && Texto(it, "FLGEST") == QLatin1String("C"))
        recusa = QStringLiteral("Não é permitido alterar um item cancelado.");
    else if (it.Active() && TemQuantidade(Numero(it, "QTDITE")))
        recusa = QStringLiteral("Não é permitido alterar um item já inserido.");
    if (recusa.isEmpty()) return false;
    Mensagem(recusa, kAviso, 1);
    return true;
}

void TfrmOrder::ed_CodigoCustomDlg(const QString& /*Sender*/) {
    TPassosLog passos(dm.Log(), QStringLiteral("ed_CodigoCustomDlg"));
    TDataSet& it = dm.qr_Item;
    if (RecusaProdutoNaLinha()) return;
    std::optional<TPassosLog> passosGrade(std::in_place, dm.Log(), QStringLiteral("ConfirmaGra"));
    QStringList referencias, quantidades;
    QString lote;
    const bool escolheu = EscolheGra(QString(), 1, referencias, quantidades, lote);
    // the search closed: from here to the line's end nothing is written, and the look-ups that
    // its insertion and its quantity's rules repeat go to the server once
    TRespostasAntecipadas respostas(FLeiturasAntecipadas ? Conexao() : nullptr, true);
    if (escolheu) InsereItensGrade(referencias, quantidades, lote);
    passosGrade.reset();
    if (!it.Active() || it.IsEmpty()) return;
    cb_IorTipentCloseUp(QString());
    QuantidadePelaBalanca();
    Edita(it);
    gd_ItemFieldChanged(it.FieldByName(QStringLiteral("QTDITE")));
    it.CheckBrowseMode();
    it.Last();
}

void TfrmOrder::ed_CodigoKeyDown(int& Key, Qt::KeyboardModifiers /*Shift*/) {
    if (Key != Qt::Key_F4) return;
    Key = 0;
    ed_CodigoCustomDlg(QStringLiteral("ed_Codigo"));
}

// ---- the item toolbar's small actions ----

void TfrmOrder::FichaItensEnter(const QString& /*Sender*/) {
    if (Tela.PodeFocar(QStringLiteral("gd_Item"))) Tela.Foca(QStringLiteral("gd_Item"));
}

void TfrmOrder::FormKeyUp(int Key, Qt::KeyboardModifiers /*Shift*/) {
    GravaLogPedido(QStringLiteral("FormKeyUp") + QString::number(Key), QStringLiteral("1"));
    if ((Key == Qt::Key_Up || Key == Qt::Key_Down) && Tela.ControleAtivo() == QLatin1String("gd_Item")) {
        FNavegandoPorSetas = false;
        Banner();
    }
}

void TfrmOrder::BtnInserirClick(const QString& /*Sender*/) {
    TPassosLog passos(dm.Log(), QStringLiteral("BtnInserirClick"));
    TDataSet& it = dm.qr_Item;
    if (!it.Active()) return;
    if (!it.IsEmpty() && !TemQuantidade(Numero(it, "QTDITE"))) {
        Mensagem(QStringLiteral("A quantidade do item: %1 deve ser maior que zero para inserir um novo item.")
                     .arg(Texto(it, "ORDITE")),
                 kAviso, 1);
        return;
    }
    TControlesDesligados controles(it);
    it.CheckBrowseMode();
    it.Append();
}

void TfrmOrder::BtnHistoricoClick(const QString& /*Sender*/) {
    TPassosLog passos(dm.Log(), QStringLiteral("BtnHistoricoClick"));
    Tela.AbreTela(QStringLiteral("frmHisPro"));
}

void TfrmOrder::btnCopiaClick(const QString& /*Sender*/) {
    TPassosLog passos(dm.Log(), QStringLiteral("btnCopiaClick"));
    if (!ItemSemQuantidade.isEmpty()) {
        Mensagem(QStringLiteral("Obrigatório informar a quantidade do item: ") + ItemSemQuantidade, kAviso,
                 1);
        return;
    }
    const auto& localiza = BuscasPedido().LocalizaDAV;
    QString filial, tipo, numero;
    if (!localiza || !localiza(Sessao ? Sessao->OperacoesDisp : QString(), filial, tipo, numero)) return;
    if (!CopiePedido(filial, tipo, numero)) return;
    // a further copy adds lines only
    CabecalhoPreenchido = true;
    bool repetida = false;
    CalculeTotal(QString(), repetida);
    TotalGeralPedido();
    CalculaPlano();
    Renumera();
    FPedidoAlterado = true;
    CalculaImpostosComTotais(&dm.qr_Pedido, &dm.qr_Item, true, &dm.qr_Plano);
}

// The product's notes: a plain window this screen does not draw; the notes are shown as an
// information.
void TfrmOrder::btnObservacaoClick(const QString& /*Sender*/) {
    TPassosLog passos(dm.Log(), QStringLiteral("btnObservacaoClick"));
    const QString ref = CampoItem(QStringLiteral("REFPRO"));
    if (ref.trimmed().isEmpty()) return;
    const QString texto = dm.ObservacaoProduto(ref);
    if (texto.isEmpty()) return;
    Mensagem(texto, QStringLiteral("Observação do Produto"), 2);
}

void TfrmOrder::cb_PesDescricaoEnter(const QString& /*Sender*/) {
    TPassosLog passos(dm.Log(), QStringLiteral("cb_PesDescricaoEnter"));
    TUniQuery& q = dm.qr_PesquisaDes;
    const QString filpre = Sessao ? Sessao->FilialPreco : QString();
    const QString codpre = Sessao ? Sessao->CodigoPreco.trimmed() : QString();
    const QString filpgt = CampoPedido(QStringLiteral("FILPGT"));
    const QString codpgt = CampoPedido(QStringLiteral("CODPGT"));
    auto parametro = [&q](const char* p) { return q.ParamByName(QLatin1String(p))->AsString(); };
    // the open search serves while the price table and the plan are the same
    if (q.Active() && parametro("FILPRE") == filpre && parametro("CODPRE") == codpre &&
        parametro("FILPGT") == filpgt && parametro("CODPGT") == codpgt)
        return;
    QStringList ordem;
    for (const QString& linha : Tela.Colunas(QStringLiteral("cb_PesDescricao")))
        ordem << linha.section(QLatin1Char('\t'), 0, 0);
    dm.AbrePesquisaDescricao(filpre, codpre, filpgt, codpgt, CampoPedido(QStringLiteral("CODFIL")),
                             Sessao ? Sessao->FilialAtual : QString(), ordem);
    // the combo searches the description text and gives the basic reference
    QStringList itens;
    for (q.First(); !q.Eof(); q.Next())
        itens << Texto(q, "DESCREVE") + QLatin1Char('\t') + Texto(q, "REFBAS");
    Tela.DefineItens(QStringLiteral("cb_PesDescricao"), itens);
}

void TfrmOrder::cb_PesDescricaoExit(const QString& /*Sender*/) {
    TPassosLog passos(dm.Log(), QStringLiteral("cb_PesDescricaoExit"));
    TDataSet& it = dm.qr_Item;
    const QString texto = Tela.Texto(QStringLiteral("cb_PesDescricao"));
    if (!texto.trimmed().isEmpty() && it.Active() && Editando(it)) {
        const QString basica = Tela.Valor(QStringLiteral("cb_PesDescricao"));
        if (!basica.trimmed().isEmpty()) {
            Poe(it, "REFPRO", basica);
            ed_CodigoExit(QStringLiteral("cb_PesDescricao"));
        }
    }
    Tela.DefineValor(QStringLiteral("cb_PesDescricao"), QString());
}

// ---- the reference entry: barcode templates and quick entry ----

bool TfrmOrder::InterpretaDigitacaoRapida(const QString& Texto, QString& Quantidade, QString& Preco,
                                          QString& Referencia, QString& Desconto) {
    TDigitacaoRapida r;
    const bool ok = ::InterpretaDigitacaoRapida(Texto, r);
    Quantidade = r.Quantidade;
    Preco = r.Valor;
    Referencia = r.Referencia;
    Desconto = r.Desconto;
    return ok;
}

void TfrmOrder::LimpaReferencia() {
    Tela.DefineTexto(QStringLiteral("edReferencia"), QString());
    if (Tela.PodeFocar(QStringLiteral("edReferencia"))) Tela.Foca(QStringLiteral("edReferencia"));
}

// Starts a line for an entry: the empty row being entered, or a new one appended; the first
// line of a new document gives it its number.
void TfrmOrder::IniciaNovaLinha() {
    TDataSet& it = dm.qr_Item;
    if (!LinhaAtualVazia()) {
        it.CheckBrowseMode();
        it.Append();
    }
    if (NumeroPedidoPendente) {
        PreencheNumPed();
        NumeroPedidoPendente = false;
    }
    IniciaItem();
}

// Writes a field of the current line as the user would type it: the value, then its rules.
void TfrmOrder::DigitaCampoItem(const QString& Campo, const QVariant& Valor) {
    TDataSet& it = dm.qr_Item;
    Edita(it);
    TField* f = it.FieldByName(Campo);
    {
        TCampoAlteradoDesligado desligado(*this);
        f->SetValue(Valor);
    }
    gd_ItemFieldChanged(f);
}

// A code read against the store's barcode templates: none fits it, one fits and its fields were
// taken, or one fits but the code is refused (the message is shown).
TfrmOrder::TLeituraGabarito TfrmOrder::LeGabarito(const QString& Codigo, TCampoGabarito& Campos) {
    std::vector<TGabarito> gabaritos;
    {
        auto q = AbreConsulta(
            Conexao(), {QStringLiteral("SELECT CODFIL, TIPGAB, DESGAB, TAMMAX, TAMMIN, TAMPRE, ESTRUR"),
                        QStringLiteral("  FROM TT_GAB WHERE SIGNAT >= 0")});
        for (q->First(); !q->Eof(); q->Next())
            gabaritos.push_back({Texto(*q, "CODFIL"), Texto(*q, "TIPGAB"), Texto(*q, "DESGAB"),
                                 Inteiro(*q, "TAMMIN"), Inteiro(*q, "TAMMAX"), Inteiro(*q, "TAMPRE"),
                                 Texto(*q, "ESTRUR")});
    }
    const int indice = LocalizaGabarito(gabaritos, Codigo);
    if (indice < 0) return TLeituraGabarito::Nenhum;
    const TGabarito& g = gabaritos[size_t(indice)];
    if (TemOperador(Codigo)) {
        Mensagem(
            QStringLiteral("Para leitura de gabaritos não se pode informar quantidade, desconto ou valor"),
            QStringLiteral("Erro"), 0);
        return TLeituraGabarito::Recusado;
    }
    const QString erro = ConfereDigitoGabarito(g, Codigo);
    if (!erro.isEmpty()) {
        Mensagem(erro, QStringLiteral("Erro"), 0);
        return TLeituraGabarito::Recusado;
    }
    Campos = ExtraiCamposGabarito(g, Codigo);
    return TLeituraGabarito::Lido;
}

// The quantity and value a barcode carries, typed into the line its product just entered.
void TfrmOrder::AplicaCamposGabarito(const TCampoGabarito& Campos) {
    TDataSet& it = dm.qr_Item;
    if (FResultadoBusca != 1 || !it.Active() || it.IsEmpty()) return;
    struct TDigitando {
        bool& f;
        explicit TDigitando(bool& x) : f(x) { f = true; }
        ~TDigitando() { f = false; }
    } digitando(FDigitacaoRapida);
    auto numero = [](QString t) { return LeNumeroBr(t.replace(QLatin1Char('.'), QLatin1Char(','))); };
    double quantidade = numero(Campos.Quantidade);
    const double valor = ArredondaDecimais(numero(Campos.Valor), 4);
    const double preco = ArredondaDecimais(Numero(it, "PRECOV"), 4);
    if (valor > 0 && quantidade == 0 && preco > 0) quantidade = QuantidadePeloValor(valor, preco);
    DigitaCampoItem(QStringLiteral("QTDITE"), quantidade);
    if (valor > 0) DigitaCampoItem(QStringLiteral("VLRCUS"), valor);
}

void TfrmOrder::edReferenciaExit(const QString& /*Sender*/) {
    TPassosLog passos(dm.Log(), QStringLiteral("edReferenciaExit"));
    const QString texto = Tela.Texto(QStringLiteral("edReferencia"));
    if (texto.trimmed().isEmpty() || !Tela.Habilitado(QStringLiteral("edReferencia"))) return;
    if (!ItemSemQuantidade.isEmpty()) {
        Mensagem(QStringLiteral("Obrigatório informar a quantidade do item: ") + ItemSemQuantidade, kAviso,
                 1);
        return;
    }
    TDataSet& it = dm.qr_Item;
    const QString codigo = texto.trimmed();
    TCampoGabarito campos;
    switch (LeGabarito(codigo, campos)) {
    case TLeituraGabarito::Recusado:
        LimpaReferencia();
        return;
    case TLeituraGabarito::Lido:
        IniciaNovaLinha();
        Poe(it, "REFPRO", campos.Referencia);
        ed_CodigoExit(QStringLiteral("edReferencia"));
        AplicaCamposGabarito(campos);
        LimpaReferencia();
        return;
    case TLeituraGabarito::Nenhum:
        break;
    }

    QString semBrancos = texto;
    semBrancos.remove(QLatin1Char(' '));
    TDigitacaoRapida r;
    if (!::InterpretaDigitacaoRapida(semBrancos, r)) {
        LimpaReferencia();
        return;
    }
    IniciaNovaLinha();
    bool codigoPeso = false;
    if (r.Referencia.size() == 20) {
        auto q = AbreConsulta(Conexao(), {QStringLiteral("SELECT 1 FROM TT_GRA WHERE REFPRO = :REFPRO")},
                              {{QStringLiteral("REFPRO"), r.Referencia.left(16)}});
        codigoPeso = !q->IsEmpty();
    }
    Poe(it, "REFPRO", codigoPeso ? r.Referencia.left(16) : r.Referencia);
    ed_CodigoExit(QStringLiteral("edReferencia"));
    if (FResultadoBusca == 1 && it.Active() && !it.IsEmpty()) {
        QString quantidade = r.Quantidade.isEmpty() ? QStringLiteral("1") : r.Quantidade;
        if (Sessao && Sessao->UsaBalanca && TemQuantidade(Numero(it, "QTDITE"))) {
            // the weight read from the scale stands
        } else if (codigoPeso) {
            DigitaCampoItem(QStringLiteral("QTDITE"),
                            ArredondaDecimais(r.Referencia.mid(16, 4).toDouble() / 100, 2));
        } else {
            if (LeNumeroBr(quantidade) > 1 && !TemPermissao(398)) {
                TRespostaAutoriza resposta;
                do
                    resposta = PedeAutorizacao(398, true, false);
                while (resposta == raRecusada);
                if (resposta == raCancelada) {
                    Mensagem(QStringLiteral("Será informada \"1\" para quantidade do Item!"), kAviso, 1);
                    quantidade = QStringLiteral("1");
                }
            }
            DigitaCampoItem(QStringLiteral("QTDITE"), LeNumeroBr(quantidade));
        }
        if (!r.Valor.isEmpty()) DigitaCampoItem(QStringLiteral("VLRITE"), LeNumeroBr(r.Valor));
        if (!r.Desconto.isEmpty()) DigitaCampoItem(QStringLiteral("TAXDES"), LeNumeroBr(r.Desconto));
    }
    LimpaReferencia();
}

void TfrmOrder::BtnRefClick(const QString& /*Sender*/) {
    TPassosLog passos(dm.Log(), QStringLiteral("BtnRefClick"));
    if (!Tela.Habilitado(QStringLiteral("BtnRef")) || !dm.qr_Item.Active() ||
        Tela.ControleAtivo() != QLatin1String("edReferencia"))
        return;
    if (Tela.Habilitado(QStringLiteral("gd_Item"))) Tela.Foca(QStringLiteral("gd_Item"));
}

// ---- stock and lots ----

namespace {

// The stock grid of a grade reference: one row per stock location, six columns per branch.
QString MontaSQLSaldoOrder(const QStringList& Filiais, bool SoAtivos) {
    const QString fator =
        QStringLiteral("(CASE WHEN U.CODSAL IS NULL THEN 1 ELSE COALESCE(NULLIF(U.FATCON, 0), 1) END)");
    const QString pendente = QStringLiteral(
        "COALESCE(PEDIDOPENDENTE(SAL.CODFIL, GRA.FILMAT, GRA.CODMAT, GRA.CODCOR, SAL.CODTAM, 'R', 'F', '%1',"
        " SAL.CODMUL, 'F'), 0)");
    QStringList s{QStringLiteral("SELECT MUL.DESMUL")};
    for (int i = 0; i < Filiais.size(); ++i) {
        const QString b = Filiais[i];
        const QString p = QStringLiteral(":F%1").arg(i);
        for (const auto& [nome, coluna] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"Estoque_", "QTDEST"},
                 {"EmReserva_", "EM_RESERVA"},
                 {"ReposicaoEnt_", "QTDENT_PEN"},
                 {"SaldoEmTransito_", "SLD_EMTRANSITO"},
                 {"ReposicaoSai_", "QTDSAI_PEN"},
                 {"SaldoReal_", "SLD_REAL"}})
            s << QStringLiteral("     , SUM(CASE WHEN S.CODFIL = %1 THEN S.%2 ELSE 0 END) AS %3%4")
                     .arg(p, QLatin1String(coluna), QLatin1String(nome), b);
    }
    s << QStringLiteral("  FROM (SELECT SAL.CODFIL, SAL.CODMUL,")
      << QStringLiteral(
             "               CASE WHEN EXISTS (SELECT 1 FROM TT_KIT KIT WHERE KIT.FILMAT = GRA.FILMAT"
             " AND KIT.CODMAT = GRA.CODMAT AND KIT.CODCOR = GRA.CODCOR AND KIT.CODTAM = GRA.CODTAM)")
      << QStringLiteral("                    THEN TRUNC(COALESCE(SALDOKIT(AGORA(), GRA.FILMAT, GRA.CODMAT,"
                        " GRA.CODCOR, GRA.CODTAM, SAL.CODFIL, SAL.CODMUL), 0))")
      << QStringLiteral("                    ELSE COALESCE(SAL.QTDEST, 0) / %1 END AS QTDEST,").arg(fator)
      << QStringLiteral("               COALESCE(SAL.RESERV, 0) / %1 AS EM_RESERVA,").arg(fator)
      << QStringLiteral("               %1 / %2 AS QTDENT_PEN,").arg(pendente.arg(QLatin1Char('E')), fator)
      << QStringLiteral("               %1 / %2 AS QTDSAI_PEN,").arg(pendente.arg(QLatin1Char('S')), fator)
      << QStringLiteral(
             "               COALESCE(SALDOEMTRANSITO(GRA.FILMAT, GRA.CODMAT, GRA.CODCOR, SAL.CODTAM,"
             " SAL.CODMUL, SAL.CODFIL), 0) AS SLD_EMTRANSITO,")
      << QStringLiteral("               (COALESCE(SAL.QTDEST, 0) - COALESCE(SAL.RESERV, 0)")
      << QStringLiteral(
             "                + CASE WHEN LEPARAMETROBOO('CONSID_ENTPEN_SALREA', '', '', '', '') = 'T'"
             " THEN %1 ELSE 0 END")
             .arg(pendente.arg(QLatin1Char('E')))
      << QStringLiteral(
             "                - CASE WHEN LEPARAMETROBOO('CONSID_SAIPEN_SALREA', '', '', '', '') = 'T'"
             " THEN %1 ELSE 0 END) / %2 AS SLD_REAL")
             .arg(pendente.arg(QLatin1Char('S')), fator)
      << QStringLiteral("          FROM TT_GRA GRA")
      << QStringLiteral("          LEFT OUTER JOIN (SELECT SUB.CODITE, MIN(DSUB.CODSAL) AS CODSAL,"
                        " MIN(SUB.FATCON) AS FATCON")
      << QStringLiteral("                             FROM TT_SUB SUB INNER JOIN TD_SUB DSUB ON DSUB.CODTAB ="
                        " SUB.CODSUB")
      << QStringLiteral("                            WHERE DSUB.CODSAL IS NOT NULL GROUP BY SUB.CODITE) U"
                        " ON U.CODITE = GRA.CODTAM")
      << QStringLiteral(
             "         INNER JOIN TT_SAL SAL ON SAL.FILMAT = GRA.FILMAT AND SAL.CODMAT = GRA.CODMAT")
      << QStringLiteral("                              AND SAL.CODCOR = GRA.CODCOR"
                        " AND SAL.CODTAM = COALESCE(U.CODSAL, GRA.CODTAM)")
      << QStringLiteral("         WHERE GRA.REFPRO = :REFPRO) S")
      << QStringLiteral(" INNER JOIN TD_MUL MUL ON MUL.CODTAB = S.CODMUL");
    if (SoAtivos) s << QStringLiteral("   AND MUL.MULATI = 'T'");
    s << QStringLiteral(" GROUP BY MUL.DESMUL") << QStringLiteral(" ORDER BY MUL.DESMUL");
    return s.join(QLatin1Char('\n'));
}

} // namespace

void TfrmOrder::SaldoEstoque() {
    TPassosLog passos(dm.Log(), QStringLiteral("SaldoEstoque"));
    if (!Tela.Visivel(QStringLiteral("pnSaldo")) || !dm.qr_Item.Active() || dm.qr_Item.IsEmpty()) return;
    if (CampoItem(QStringLiteral("FILMAT")).trimmed().isEmpty()) return;
    Tela.Habilita(QStringLiteral("gd_Saldo"), true);
    auto q =
        AbreConsulta(Conexao(),
                     {QStringLiteral("SELECT REFPRO FROM TT_GRA WHERE FILMAT = :FILMAT AND CODMAT = :CODMAT"),
                      QStringLiteral("   AND CODCOR = :CODCOR AND CODTAM = :CODTAM")},
                     {{QStringLiteral("FILMAT"), CampoItem(QStringLiteral("FILMAT"))},
                      {QStringLiteral("CODMAT"), CampoItem(QStringLiteral("CODMAT"))},
                      {QStringLiteral("CODCOR"), Inteiro(dm.qr_Item, "CODCOR")},
                      {QStringLiteral("CODTAM"), Inteiro(dm.qr_Item, "CODTAM")}});
    if (!q->IsEmpty()) CalcEstoque(Texto(*q, "REFPRO"));
}

void TfrmOrder::CalcEstoque(const QString& Referencia) {
    TPassosLog passos(dm.Log(), QStringLiteral("CalcEstoque"));
    auto filiais = AbreConsulta(Conexao(), {QStringLiteral("SELECT CODFIL, NOMFIL, FILATI FROM TD_FIL"),
                                            QStringLiteral(" WHERE FILATI = 'T' ORDER BY CODFIL")});
    static const QRegularExpression codigoValido(QStringLiteral("^[0-9A-Za-z]{1,10}$"));
    QStringList codigos, nomes;
    for (filiais->First(); !filiais->Eof(); filiais->Next()) {
        const QString c = Texto(*filiais, "CODFIL").trimmed();
        if (!codigoValido.match(c).hasMatch())
            continue; // a branch code names columns: letters and digits only
        codigos << c;
        nomes << Texto(*filiais, "NOMFIL");
    }
    TUniQuery& q = dm.qrSaldoSugestao;
    q.Close();
    q.SQL.SetText(MontaSQLSaldoOrder(codigos, Sessao && Sessao->ApenasEstoquesAtivos));
    q.ParamByName(QStringLiteral("REFPRO"))->SetAsString(Referencia);
    for (int i = 0; i < codigos.size(); ++i)
        q.ParamByName(QStringLiteral("F%1").arg(i))->SetAsString(codigos[i]);
    q.Open();
    QStringList colunas{QStringLiteral("DESMUL\t12\tLocal\tF")};
    static const char* const titulos[][2] = {{"Estoque_", "Saldo"},
                                             {"EmReserva_", "Reserva Atual"},
                                             {"ReposicaoEnt_", "Entradas Pend."},
                                             {"SaldoEmTransito_", "Saldo em Trânsito"},
                                             {"ReposicaoSai_", "Saídas Pend."},
                                             {"SaldoReal_", "Saldo Real"}};
    for (int i = 0; i < codigos.size(); ++i)
        for (const auto& t : titulos) {
            colunas << QStringLiteral("%1%2\t12\t%3\tF\t%4")
                           .arg(QLatin1String(t[0]), codigos[i], QString::fromUtf8(t[1]), nomes[i]);
            if (TField* f = q.FindField(QLatin1String(t[0]) + codigos[i]))
                f->DisplayFormat = QStringLiteral("0.####");
        }
    Tela.DefineColunas(QStringLiteral("gd_Saldo"), colunas);
}

// One line as QuantidadeMesmoProduto weighs it.
struct TLinhaMesmoProduto {
    int NUMITE = 0;
    double QTDITE = 0;
    QString FILLOT, SEQLOT;
};

// The lines that count towards a product's quantity (open or reserved, not of delivery type 6),
// by product, reserve branch and warehouse.
struct TfrmOrder::TLinhasMesmoProduto {
    QHash<QString, std::vector<TLinhaMesmoProduto>> PorProduto;
};

namespace {

QString ChaveMesmoProduto(const QString& FILMAT, const QString& CODMAT, int CODCOR, int CODTAM,
                          const QString& FILRES, int CODMUL) {
    return QStringList{
        FILMAT, CODMAT, QString::number(CODCOR), QString::number(CODTAM), FILRES, QString::number(CODMUL)}
        .join(QChar(0x1f));
}

} // namespace

// The grid's lines that count towards a product's quantity, by product.
std::shared_ptr<TfrmOrder::TLinhasMesmoProduto> TfrmOrder::IndexaMesmoProduto() const {
    const TDataSet& it = dm.qr_Item;
    auto indice = std::make_shared<TLinhasMesmoProduto>();
    if (!it.Active()) return indice;
    auto valor = [&](int linha, const char* nome) {
        const TField* c = Campo(it, nome);
        return c ? it.ValueAt(linha, c) : QVariant();
    };
    auto texto = [&](int linha, const char* nome) { return valor(linha, nome).toString(); };
    for (int i = 0; i < it.RecordCount(); ++i) {
        if (texto(i, "TIPENT") == QLatin1String("6")) continue;
        const QString estado = texto(i, "FLGEST");
        if (estado != QLatin1String("A") && estado != QLatin1String("R")) continue;
        indice
            ->PorProduto[ChaveMesmoProduto(texto(i, "FILMAT"), texto(i, "CODMAT"), valor(i, "CODCOR").toInt(),
                                           valor(i, "CODTAM").toInt(), texto(i, "FILRES"),
                                           valor(i, "CODMUL").toInt())]
            .push_back({valor(i, "NUMITE").toInt(), valor(i, "QTDITE").toDouble(),
                        texto(i, "FILLOT").trimmed(), texto(i, "SEQLOT").trimmed()});
    }
    return indice;
}

TfrmOrder::TIndiceMesmoProduto::TIndiceMesmoProduto(TfrmOrder& f) : f_(f), dono_(!f.FMesmoProduto) {
    if (dono_) f.FMesmoProduto = f.IndexaMesmoProduto();
}

TfrmOrder::TIndiceMesmoProduto::~TIndiceMesmoProduto() {
    if (dono_) f_.FMesmoProduto.reset();
}

double TfrmOrder::QuantidadeMesmoProduto(const QString& FILMAT, const QString& CODMAT, int CODCOR, int CODTAM,
                                         const QString& SEQLOT, const QString& FILLOT, double Quantidade,
                                         int NUMITE, int CODMUL, const QString& FILRES) {
    const TDataSet& it = dm.qr_Item;
    if (!TemQuantidade(Quantidade) || !it.Active() || Texto(it, "TIPENT") == QLatin1String("6"))
        return Quantidade;
    // a line of another lot of the product does not count; a line without a lot does
    const auto conta = [&](const TLinhaMesmoProduto& l) {
        return l.NUMITE != NUMITE &&
               (l.SEQLOT.isEmpty() || (l.FILLOT == FILLOT.trimmed() && l.SEQLOT == SEQLOT.trimmed()));
    };
    // outside a check over every line, the lines as they are now
    const std::shared_ptr<TLinhasMesmoProduto> indice = FMesmoProduto ? FMesmoProduto : IndexaMesmoProduto();
    double total = Quantidade;
    const auto linhas =
        indice->PorProduto.constFind(ChaveMesmoProduto(FILMAT, CODMAT, CODCOR, CODTAM, FILRES, CODMUL));
    if (linhas != indice->PorProduto.constEnd())
        for (const TLinhaMesmoProduto& l : *linhas)
            if (conta(l)) total += l.QTDITE;
    return total;
}

void TfrmOrder::LimpaLote() {
    TDataSet& it = dm.qr_Item;
    TCampoAlteradoDesligado desligado(*this);
    Edita(it);
    for (const char* c : {"FILLOT", "SEQLOT", "LOT_CODFOR", "LOT_NOMFOR", "LOT_ULTNOM", "LOT_QTDEST",
                          "NUMLOT", "FLGPON", "LOT_PERABA"})
        Poe(it, c, QVariant());
}

void TfrmOrder::db_NUMLOTCustomDlg(const QString& Sender) {
    TPassosLog passos(dm.Log(), QStringLiteral("db_NUMLOTCustomDlg"));
    TDataSet& it = dm.qr_Item;
    if (!it.Active() || it.IsEmpty()) return;
    if (std::trunc(Numero(it, "QTDITE")) == 0 || Texto(it, "TIPENT") == QLatin1String("7") ||
        Texto(it, "FLGEST") == QLatin1String("C"))
        return;
    if (Sender == QLatin1String("gd_Item") && Texto(it, "NUMLOT").trimmed().isEmpty() &&
        !Texto(it, "FILLOT").trimmed().isEmpty()) {
        LimpaLote();
        return;
    }
    const bool botao = Sender == QLatin1String("db_NUMLOT");
    TPedidoLote pedido;
    pedido.FILMAT = Texto(it, "FILMAT");
    pedido.CODMAT = Texto(it, "CODMAT");
    pedido.CODCOR = Inteiro(it, "CODCOR");
    pedido.CODTAM = Inteiro(it, "CODTAM");
    pedido.NumeroLote = botao ? QString() : Texto(it, "NUMLOT");
    pedido.FLGPON = Texto(it, "FLGPON");
    pedido.SoEstoquesAtivos = Sessao && Sessao->ApenasEstoquesAtivos;
    if (!botao && !Texto(it, "NUMLOT").trimmed().isEmpty()) {
        pedido.FilialFornecedor = Texto(it, "LOT_FILFOR");
        pedido.CodigoFornecedor = Texto(it, "LOT_CODFOR");
    }
    TLoteEscolhido lote;
    if (!BuscaLote(Conexao(), pedido, lote) || lote.NumLot.isEmpty()) {
        LimpaLote();
        return;
    }
    Edita(it);
    Poe(it, "FILLOT", lote.CodFil);
    Poe(it, "SEQLOT", lote.Sequen);
    Poe(it, "LOT_FILFOR", lote.FilFor);
    Poe(it, "LOT_CODFOR", lote.CodFor);
    Poe(it, "LOT_NOMFOR", lote.NomFor);
    Poe(it, "LOT_ULTNOM", lote.UltNomFor);
    Poe(it, "LOT_PERABA", lote.PerAba);
    {
        TCampoAlteradoDesligado desligado(*this);
        Poe(it, "NUMLOT", lote.NumLot);
        Poe(it, "FLGPON", lote.FlgPon);
    }
    VerificaSaldoLote(false);
}

bool TfrmOrder::VerificaSaldoLote(bool Silencioso) {
    TPassosLog passos(dm.Log(), QStringLiteral("VerificaSaldoLote"));
    TDataSet& it = dm.qr_Item;
    const TSessao& s = *Sessao;
    if (Texto(it, "NUMLOT").trimmed().isEmpty() || Texto(it, "FILLOT").trimmed().isEmpty() ||
        Texto(it, "SEQLOT").trimmed().isEmpty() || Texto(it, "VALEST") != QLatin1String("T") ||
        s.ValidaEstoqueExterno || !s.ValidaEstoqueOrder || Texto(it, "TIPENT") == QLatin1String("7") ||
        Texto(it, "TIPPRO") != QLatin1String("0") || s.SemEstoqueLote == 1)
        return false;
    if (Texto(it, "FILRES").trimmed().isEmpty()) {
        if (!Silencioso)
            Mensagem(QStringLiteral(
                         "É necessário escolher a filial de reserva para realizar o cálculo do estoque."),
                     kAviso, 2);
        return false;
    }
    const QString filres = Texto(it, "FILRES"), fillot = Texto(it, "FILLOT"), seqlot = Texto(it, "SEQLOT");
    const int codmul = Inteiro(it, "CODMUL");
    const QString lote = filres + QChar(1) + fillot + QChar(1) + seqlot + QChar(1) + QString::number(codmul);
    double saldo = 0;
    if (FSaldosLote && FSaldosLote->contains(lote)) {
        saldo = FSaldosLote->value(lote);
    } else {
        saldo = SaldoLote(Conexao(), filres, fillot, seqlot, codmul);
        if (FSaldosLote) FSaldosLote->insert(lote, saldo);
    }
    const double necessario = QuantidadeMesmoProduto(
        Texto(it, "FILMAT"), Texto(it, "CODMAT"), Inteiro(it, "CODCOR"), Inteiro(it, "CODTAM"),
        Texto(it, "SEQLOT"), Texto(it, "FILLOT"), Numero(it, "QTDITE"), Inteiro(it, "NUMITE"),
        Inteiro(it, "CODMUL"), Texto(it, "FILRES"));
    bool falta = ArredondaDecimais(saldo - necessario, 4) < 0;
    if (falta && Silencioso) return true;
    // the whole document's check: the save looks at this lot again under lock
    if (!falta && FSaldosLote) {
        const TChaveSaldoLote chave{filres, fillot, seqlot, codmul};
        auto mesmo =
            std::find_if(FLotesConferidos.begin(), FLotesConferidos.end(), [&](const TLoteConferido& l) {
                return l.Chave.Filial == filres && l.Chave.FilialLote == fillot &&
                       l.Chave.SequenciaLote == seqlot && l.Chave.Deposito == codmul;
            });
        if (mesmo == FLotesConferidos.end())
            FLotesConferidos.push_back({chave, necessario});
        else
            mesmo->Necessario = std::max(mesmo->Necessario, necessario);
    }
    if (falta) {
        const QString pergunta =
            Inteiro(it, "CODMUL") != 0
                ? QStringLiteral(
                      "Não existe estoque suficiente para esta quantidade neste lote em %1. Continuar?")
                      .arg(Texto(it, "DESMUL"))
                : QStringLiteral("Não existe estoque suficiente para esta quantidade neste lote. Continuar?");
        const bool sim = Mensagem(pergunta, QStringLiteral("Confirmação"), 3) == mrYes;
        FLoteSemEstoqueAceito = sim;
        falta = !sim;
    }
    Edita(it);
    if (!falta) {
        Poe(it, "LOT_QTDEST", saldo);
        return false;
    }
    TCampoAlteradoDesligado desligado(*this);
    Poe(it, "QTDITE", Numero(it, "AUX_QTDITE"));
    for (const char* c : {"NUMLOT", "FLGPON", "FILLOT", "SEQLOT", "LOT_QTDEST", "LOT_FILFOR", "LOT_CODFOR",
                          "LOT_NOMFOR", "LOT_ULTNOM", "LOT_PERABA"})
        Poe(it, c, QVariant());
    return true;
}

bool TfrmOrder::VerificaLotesPedido() {
    TPassosLog passos(dm.Log(), QStringLiteral("VerificaLotesPedido"));
    if (FLoteSemEstoqueAceito) {
        FLoteSemEstoqueAceito = false;
        return true;
    }
    TDataSet& it = dm.qr_Item;
    if (!it.Active() || it.IsEmpty()) return true;
    bool falta = false;
    GuardaItemAtual();
    try {
        TControlesDesligados controles(it);
        TIndiceMesmoProduto indice(*this); // the check changes no product, quantity or lot
        for (it.First(); !it.Eof() && !falta; it.Next())
            falta = VerificaSaldoLote(true);
    } catch (...) {
        RestauraItemAtual();
        throw;
    }
    RestauraItemAtual();
    if (!falta || !Sessao || Sessao->SemEstoqueLote != 2) return true;
    return Mensagem(QStringLiteral("Alguns produtos não possuem estoque na Filial de reserva.\r\r"
                                   "Deseja continuar a operação?"),
                    QStringLiteral("Confirmação"), 3) == mrYes;
}

void TfrmOrder::CalculaAbatimentoLote() {
    TDataSet& it = dm.qr_Item;
    const double vlraba = Numero(it, "VLRABA"), qtdAntiga = Numero(it, "OLD_QTDITE");
    const double antigo = vlraba > 0 && qtdAntiga > 0 ? ArredondaDecimais(vlraba / qtdAntiga, 4) : 0;
    const double peraba = Numero(it, "LOT_PERABA");
    const double novo = Texto(it, "USALOT") == QLatin1String("T") && peraba > 0
                            ? ArredondaDecimais(peraba * Numero(it, "VLRENT") / 100, 4)
                            : 0;
    if (ArredondaDecimais(antigo, 4) == ArredondaDecimais(novo, 4)) return;
    Edita(it);
    Poe(it, "VLRABA", ArredondaDecimais(novo * Numero(it, "QTDITE"), 2));
    Poe(it, "UNI_VLRABA", novo);
}

QDateTime TfrmOrder::ChecaPrevisao(const QString& TipoEntrega, const QDateTime& Data) {
    const TTipoEntrega* t = FTiposEntrega.Localiza(TipoEntrega);
    if (t && !t->PrazoEntregaTexto.isEmpty()) {
        PrevisaoPeloTipoEntrega = true;
        return Data.addDays(t->PrazoEntrega);
    }
    PrevisaoPeloTipoEntrega = false;
    const QString digitada = Tela.Texto(QStringLiteral("dbENTREG")).trimmed();
    if (!digitada.isEmpty()) {
        const QDate d = QDate::fromString(digitada, QStringLiteral("dd/MM/yyyy"));
        if (d.isValid()) return QDateTime(d, QTime(0, 0));
    }
    return Data;
}

namespace {

struct TRegistroEstoque {
    QString FILMAT, CODMAT;
    int CODCOR = 0, CODTAM = 0;
    QString REFPRO, DESMAT, UNIDADE, FILLOT, SEQLOT, NUMLOT, FILRES, DESMUL;
    double Requerido = 0, Disponivel = 0;
    QString FILTIN, SEQTIN;
    int NUMITE = 0;
    bool TemComponentes = false;
};

QString ChaveEstoque(const QString& FilMat, const QString& CodMat, int CodCor, int CodTam,
                     const QString& FilRes, int CodMul) {
    return FilMat.trimmed().rightJustified(3, QLatin1Char('0')) +
           CodMat.trimmed().rightJustified(5, QLatin1Char('0')) + QString::number(CodCor).rightJustified(5) +
           QString::number(CodTam).rightJustified(5) + FilRes.trimmed().rightJustified(3, QLatin1Char('0')) +
           QString::number(CodMul).rightJustified(5);
}

// A line the stock check looks at: a product sold from stock, neither withdrawn nor invoiced,
// delivered from stock (not quote-only nor a special order), with the check on.
bool LinhaDaValidacaoEstoque(const TDataSet& it, const TSessao& s) {
    const QString estado = Texto(it, "FLGEST"), tipent = Texto(it, "TIPENT");
    return Texto(it, "TIPPRO") == QLatin1String("0") && estado != QLatin1String("C") &&
           estado != QLatin1String("E") && tipent != QLatin1String("6") && tipent != QLatin1String("7") &&
           s.ValidaEstoqueOrder;
}

// Runs Passo on every line of the stock check (controls disabled, the current line kept).
template <typename F> void PorLinhaDaValidacaoEstoque(TfrmOrder& f, F&& Passo) {
    TDataSet& it = f.dm.qr_Item;
    if (!it.Active() || it.IsEmpty() || !Sessao) return;
    TLinhasPercorridas linhas(f);
    for (it.First(); !it.Eof(); it.Next())
        if (LinhaDaValidacaoEstoque(it, *Sessao)) Passo(it);
    linhas.Termina();
}

} // namespace

void TfrmOrder::AntecipaLeiturasEstoque(TLeiturasJuntas& Juntas) {
    QSet<QString> saldos;
    PorLinhaDaValidacaoEstoque(*this, [&](TDataSet& it) {
        const QString FILMAT = Texto(it, "FILMAT"), CODMAT = Texto(it, "CODMAT");
        const int CODCOR = Inteiro(it, "CODCOR"), CODTAM = Inteiro(it, "CODTAM");
        // whether the product is a kit, asked once in the save
        if (!EhProdutoTinta(FILMAT, CODMAT, CODCOR, CODTAM))
            AntecipaKit(Juntas, FILMAT, CODMAT, CODCOR, CODTAM);
        if (Texto(it, "VALEST") != QLatin1String("T")) return;
        // its balance, read from the first line of each stock key
        const QString chave =
            ChaveEstoque(FILMAT, CODMAT, CODCOR, CODTAM, Texto(it, "FILRES"), Inteiro(it, "CODMUL"));
        if (saldos.contains(chave)) return;
        saldos.insert(chave);
        Juntas.Acrescenta(LeiturasSaldoDisponivelItem(
            Conexao(), FILMAT, CODMAT, CODCOR, Inteiro(it, "CODMUL"), CODTAM, Texto(it, "FILRES"),
            Texto(it, "NUMFOR"), CampoPedido(QStringLiteral("CODFIL")), CampoPedido(QStringLiteral("NUMPED")),
            CampoPedido(QStringLiteral("TIPPED")), Sessao->ValidaEstoqueExterno, false));
    });
}

void TfrmOrder::LeKitsEstoque() {
    if (!FKitsLidos) return;
    PorLinhaDaValidacaoEstoque(*this, [&](TDataSet& it) {
        const QString FILMAT = Texto(it, "FILMAT"), CODMAT = Texto(it, "CODMAT");
        const int CODCOR = Inteiro(it, "CODCOR"), CODTAM = Inteiro(it, "CODTAM");
        if (!EhProdutoTinta(FILMAT, CODMAT, CODCOR, CODTAM)) EhProdutoKit(FILMAT, CODMAT, CODCOR, CODTAM);
    });
}

TValidacaoEstoqueRetorno TfrmOrder::ValidaEstoquePedido(QStringList& Lista, int Modos) {
    TPassosLog passos(dm.Log(), QStringLiteral("ValidaEstoquePedido"));
    TValidacaoEstoqueRetorno retorno;
    const TSessao& s = *Sessao;
    if (!dm.qr_Item.Active() || dm.qr_Item.IsEmpty()) return retorno;
    const bool simples = Modos & 1, lotes = Modos & 2, componentes = Modos & 4;
    std::map<QString, TRegistroEstoque> itens, porComponente;

    PorLinhaDaValidacaoEstoque(*this, [&](TDataSet& it) {
        const bool temComponentes =
            CarregaComponentesItem(Texto(it, "FILMAT"), Texto(it, "CODMAT"), Inteiro(it, "CODCOR"),
                                   Inteiro(it, "CODTAM"), Texto(it, "SEQTIN"), Texto(it, "FILTIN"), false);
        if (componentes && temComponentes) {
            TDataSet& k = dm.qr_KITXGRA;
            for (k.First(); k.Active() && !k.Eof(); k.Next()) {
                const QString chave =
                    ChaveEstoque(Texto(k, "FILITE"), Texto(k, "CODITE"), Inteiro(k, "CORITE"),
                                 Inteiro(k, "TAMITE"), Texto(it, "FILRES"), Inteiro(it, "CODMUL"));
                TRegistroEstoque& r = porComponente[chave];
                if (r.REFPRO.isEmpty()) {
                    r.FILMAT = Texto(k, "FILITE");
                    r.CODMAT = Texto(k, "CODITE");
                    r.CODCOR = Inteiro(k, "CORITE");
                    r.CODTAM = Inteiro(k, "TAMITE");
                    r.REFPRO = Texto(k, "REFPRO");
                    r.DESMAT = Texto(k, "DESMAT") + QLatin1Char(' ') + Texto(k, "ESPMAT");
                    r.UNIDADE = Texto(k, "MEDUNI");
                    r.FILRES = Texto(it, "FILRES");
                    if (Inteiro(it, "CODMUL") != 0) r.DESMUL = Texto(it, "DESMUL");
                    r.FILTIN = Texto(it, "FILTIN");
                    r.SEQTIN = Texto(it, "SEQTIN");
                    r.NUMITE = Inteiro(it, "NUMITE");
                    r.Disponivel = SaldoDisponivelItem(Conexao(), r.FILMAT, r.CODMAT, r.CODCOR,
                                                       Inteiro(it, "CODMUL"), r.CODTAM, r.FILRES, QString(),
                                                       QString(), QString(), QString(), false, true) +
                                   Numero(it, "QTDENT_PEN") - Numero(it, "QTDSAI_PEN");
                }
                r.Requerido += Numero(it, "QTDITE") * Numero(k, "QTDITE");
            }
        }
        if (Texto(it, "VALEST") != QLatin1String("T")) return;
        const bool comLote = !Texto(it, "NUMLOT").trimmed().isEmpty() &&
                             !Texto(it, "FILLOT").trimmed().isEmpty() &&
                             !Texto(it, "SEQLOT").trimmed().isEmpty();
        if (!simples && !(lotes && !s.ValidaEstoqueExterno && comLote)) return;
        QString chave = ChaveEstoque(Texto(it, "FILMAT"), Texto(it, "CODMAT"), Inteiro(it, "CODCOR"),
                                     Inteiro(it, "CODTAM"), Texto(it, "FILRES"), Inteiro(it, "CODMUL"));
        if (!simples)
            chave += Texto(it, "FILLOT").trimmed().rightJustified(3, QLatin1Char('0')) +
                     Texto(it, "SEQLOT").trimmed().rightJustified(10);
        TRegistroEstoque& r = itens[chave];
        if (r.REFPRO.isEmpty()) {
            r.FILMAT = Texto(it, "FILMAT");
            r.CODMAT = Texto(it, "CODMAT");
            r.CODCOR = Inteiro(it, "CODCOR");
            r.CODTAM = Inteiro(it, "CODTAM");
            r.REFPRO = Texto(it, "REFPRO");
            r.DESMAT = Texto(it, "DESCRI").isEmpty() ? Texto(it, "DESMAT") : Texto(it, "DESCRI");
            r.UNIDADE = Texto(it, "UNIVEND");
            r.FILRES = Texto(it, "FILRES");
            if (Inteiro(it, "CODMUL") != 0) r.DESMUL = Texto(it, "DESMUL");
            r.TemComponentes = temComponentes;
            r.FILTIN = Texto(it, "FILTIN");
            r.SEQTIN = Texto(it, "SEQTIN");
            r.NUMITE = Inteiro(it, "NUMITE");
            if (!simples) {
                r.FILLOT = Texto(it, "FILLOT");
                r.SEQLOT = Texto(it, "SEQLOT");
                r.NUMLOT = Texto(it, "NUMLOT");
                r.Disponivel = SaldoLote(Conexao(), r.FILRES, r.FILLOT, r.SEQLOT, Inteiro(it, "CODMUL"));
            } else
                r.Disponivel = SaldoDisponivelItem(
                                   Conexao(), r.FILMAT, r.CODMAT, r.CODCOR, Inteiro(it, "CODMUL"), r.CODTAM,
                                   r.FILRES, Texto(it, "NUMFOR"), CampoPedido(QStringLiteral("CODFIL")),
                                   CampoPedido(QStringLiteral("NUMPED")),
                                   CampoPedido(QStringLiteral("TIPPED")), s.ValidaEstoqueExterno, false) +
                               Numero(it, "QTDENT_PEN") - Numero(it, "QTDSAI_PEN");
        }
        r.Requerido += Numero(it, "QTDITE");
    });

    auto sufixo = [](const TRegistroEstoque& r) {
        return r.DESMUL.isEmpty() ? QString() : QStringLiteral(" no Estoque: ") + r.DESMUL;
    };
    for (const auto& [chave, r] : itens) {
        const double falta = ArredondaDecimais(r.Disponivel, 4) - ArredondaDecimais(r.Requerido, 4);
        if (falta >= 0) continue;
        if (simples && r.TemComponentes) {
            AbreComponentesKit(r.FILMAT, r.CODMAT, r.CODCOR, r.CODTAM);
            TDataSet& k = dm.qr_KITXGRA; // the component list AbreComponentesKit opened
            for (k.First(); k.Active() && !k.Eof(); k.Next()) {
                const double necessidade = r.Requerido * Numero(k, "QTDITE");
                if (necessidade <= Numero(k, "QTDEST")) continue;
                AdicionaErro(
                    QStringLiteral("No item: %1, falta(m) %2 %3 para o produto %4    (%5 ) na Filial: %6%7")
                        .arg(r.DESMAT, ComMilhar(std::abs(necessidade - Numero(k, "QTDEST")), 4, true),
                             r.UNIDADE, Texto(k, "REFPRO"), Texto(k, "DESMAT"), r.FILRES, sufixo(r)),
                    Texto(k, "FILITE"), Texto(k, "CODITE"), Inteiro(k, "CORITE"), Inteiro(k, "TAMITE"), 8,
                    Lista);
            }
            retorno.OK = false;
        } else if (simples) {
            AdicionaErro(QStringLiteral("Falta(m) %1 %2 para o produto %3    (%4 ) na Filial: %5%6")
                             .arg(ComMilhar(std::abs(falta), 4, true), r.UNIDADE, r.REFPRO, r.DESMAT,
                                  r.FILRES, sufixo(r)),
                         r.FILMAT, r.CODMAT, r.CODCOR, r.CODTAM, 8, Lista);
            retorno.OK = false;
        } else if (!TemPermissao(391)) {
            const QString texto =
                QStringLiteral("Falta(m) %1 %2 para o Lote: %3 do produto %4    (%5 ) na Filial: %6%7")
                    .arg(ComMilhar(std::abs(falta), 4, true), r.UNIDADE, r.NUMLOT, r.REFPRO, r.DESMAT,
                         r.FILRES, sufixo(r));
            if (s.SemEstoqueLote == 2)
                AdicionaErro(texto, r.FILMAT, r.CODMAT, r.CODCOR, r.CODTAM, 93, Lista);
            else
                retorno.Texto += texto + QStringLiteral("\r\n");
            retorno.OK = false;
        }
    }
    for (const auto& [chave, r] : porComponente) {
        const double falta = ArredondaDecimais(r.Disponivel, 4) - ArredondaDecimais(r.Requerido, 4);
        if (falta >= 0) continue;
        AdicionaErro(
            QStringLiteral("Falta(m) %1 %2 para o item de tinta %3 (%4 ) na Filial: %5%6")
                .arg(ComMilhar(std::abs(falta), 4, true), r.UNIDADE, r.REFPRO, r.DESMAT, r.FILRES, sufixo(r)),
            r.FILMAT, r.CODMAT, r.CODCOR, r.CODTAM, 8, Lista);
        retorno.OK = false;
    }
    return retorno;
}

// ---- detail lines of kit and tint rows ----

std::vector<TComponenteDetalhe> TfrmOrder::ComponentesCarregados(const QString& FILTIN) {
    std::vector<TComponenteDetalhe> r;
    TDataSet& k = dm.qr_KITXGRA;
    if (!k.Active()) return r;
    const bool tinta = !FILTIN.trimmed().isEmpty();
    for (k.First(); !k.Eof(); k.Next()) {
        TComponenteDetalhe c;
        if (tinta) {
            c.FILMAT = Texto(k, "FILMAT");
            c.CODMAT = Texto(k, "CODMAT");
            c.CODCOR = Inteiro(k, "CODCOR");
            c.CODTAM = Inteiro(k, "CODTAM");
            c.ITETIN = Inteiro(k, "NUMITE");
        } else {
            c.FILMAT = Texto(k, "FILITE");
            c.CODMAT = Texto(k, "CODITE");
            c.CODCOR = Inteiro(k, "CORITE");
            c.CODTAM = Inteiro(k, "TAMITE");
            c.FILKIT = Texto(k, "FILMAT");
            c.SEQKIT = Texto(k, "SEQUEN").isEmpty() ? Texto(k, "CODMAT") : Texto(k, "SEQUEN");
        }
        c.QTDTOT = Numero(k, "QTDTOT");
        r.push_back(c);
    }
    return r;
}

// Opens the product query for a component under the price table in use; its table price.
double TfrmOrder::AbreDetalheComponente(const TComponenteDetalhe& Componente) {
    const TTabelaPreco tabela = TabelaUtilizada();
    const QString filial = FilialDocumento();
    dm.AbreQueryDetalhe(filial, tabela.Filial, tabela.Codigo, 0, CampoPedido(QStringLiteral("FILPGT")),
                        CampoPedido(QStringLiteral("CODPGT")), Componente.FILMAT, Componente.CODMAT,
                        Componente.CODCOR, Componente.CODTAM, filial,
                        CampoPedido(QStringLiteral("EFAT_SIGEST")));
    return Numero(dm.qr_Detalhe, "PRECOV");
}

void TfrmOrder::IncluirDetalheItem(const QString& CODFIL, const QString& NUMPED, const QString& TIPPED,
                                   int NUMITE, const QString& FILMAT, const QString& CODMAT, int CODCOR,
                                   int CODTAM, const QString& FILTIN, const QString& SEQTIN,
                                   const QString& DESMAT, double VLRDES, double DESRAT, double VLRFRE,
                                   double VLRSEG, double VLRCUS, double VLRENT) {
    TPassosLog passos(dm.Log(), QStringLiteral("IncluirDetalheItem"));
    if (!dm.qr_IORXDET.Active()) {
        passos.Passo(QStringLiteral("dmOrder.qr_IORXDET.Active=False"));
        return;
    }
    if (!CarregaComponentesItem(FILMAT, CODMAT, CODCOR, CODTAM, SEQTIN, FILTIN, false)) return;
    IncluiDetalhes({CODFIL,
                    NUMPED,
                    TIPPED,
                    NUMITE,
                    FILTIN,
                    SEQTIN,
                    DESMAT,
                    {VLRDES, DESRAT, VLRFRE, VLRSEG, VLRCUS, VLRENT}},
                   ComponentesCarregados(FILTIN));
}

bool TfrmOrder::IncluiDetalhes(const TItemDetalhe& Item, const std::vector<TComponenteDetalhe>& Componentes) {
    TDataSet& d = dm.qr_IORXDET;
    if (!d.Active() || Componentes.empty()) return true;
    const bool tinta = !Item.FILTIN.trimmed().isEmpty();
    double base = 0;
    BloqueiaCamposImpostos(&d, false);
    for (const TComponenteDetalhe& c : Componentes) {
        auto seq = AbreConsulta(Conexao(), {MontaSQLProximaSequencia(QStringLiteral("sqiorxdet"))});
        const QString sequen = seq->Fields(0)->AsString().trimmed().rightJustified(10);
        d.Append();
        Poe(d, "CODFIL", Item.CODFIL);
        Poe(d, "SEQUEN", sequen);
        Poe(d, "FILUSU", Sessao->FilialUsuario);
        Poe(d, "CODUSU", Sessao->CodigoUsuario);
        Poe(d, "FILPED", Item.CODFIL);
        Poe(d, "NUMPED", Item.NUMPED);
        Poe(d, "TIPPED", Item.TIPPED);
        Poe(d, "ITEPED", Item.NUMITE);
        if (tinta) {
            Poe(d, "FILTIN", Item.FILTIN);
            Poe(d, "SEQTIN", Item.SEQTIN);
            Poe(d, "ITETIN", c.ITETIN);
        } else {
            Poe(d, "FILKIT", c.FILKIT);
            Poe(d, "SEQKIT", c.SEQKIT);
        }
        Poe(d, "FILMAT", c.FILMAT);
        Poe(d, "CODMAT", c.CODMAT);
        Poe(d, "CODCOR", c.CODCOR);
        Poe(d, "CODTAM", c.CODTAM);
        Poe(d, "QTDITE", c.QTDTOT);
        const double preco = AbreDetalheComponente(c);
        Copia(d, dm.qr_Detalhe, "HEADER_KIT");
        Poe(d, "DESMAT", Item.DESMAT);
        // the table price weighs the line in its first proration, as it does once read again
        Poe(d, "PRE_PRECOV", preco);
        base += c.QTDTOT * preco;
        CopiaParametrosFiscaisItem(&d, &dm.qr_Detalhe);
        Poe(d, "VLRDES", 0.0);
        Poe(d, "DESRAT", 0.0);
        Poe(d, "VLRFRE", 0.0);
        CalculaValorDetalhe(d);
        Poe(d, "NUMITE", sequen.trimmed());
        Poe(d, "FLGEST", QStringLiteral("A"));
        Poe(d, "PROMOC", QStringLiteral("N"));
        d.Post();
    }
    GravaLogPedido(QStringLiteral("IncluirDetalheItem"), QStringLiteral("RateioSimplificadoDetalheItem"));
    RateioSimplificadoDetalheItem(Item.NUMITE, Item.Valores, base);
    GravaLogPedido(QStringLiteral("IncluirDetalheItem"), QStringLiteral("CalculaImpostosComTotais"));
    bool comValor = false;
    {
        const TField* ite = d.FindField(QStringLiteral("ITEPED"));
        const TField* cus = d.FindField(QStringLiteral("VLRCUS"));
        for (int i = 0; i < d.RecordCount() && !comValor; ++i)
            comValor = d.ValueAt(i, ite).toInt() == Item.NUMITE &&
                       ArredondaDecimais(d.ValueAt(i, cus).toDouble(), 2) != 0;
    }
    if (comValor) {
        FPedidoAlterado = true;
        CalculaImpostosComTotais(&dm.qr_Pedido, &d, false, &dm.qr_Plano);
        return true;
    }
    Mensagem(
        QStringLiteral("Item não pode ser inserido, pois está vinculado a um item de kit/tinta que está com "
                       "preço zerado na tabela de preços."),
        kAviso, 0);
    TDataSet& it = dm.qr_Item;
    if (it.Active() && !it.IsEmpty() && Inteiro(it, "NUMITE") == Item.NUMITE) {
        Edita(it);
        Poe(it, "ITEM_EXCLUIR", QStringLiteral("T"));
    }
    return false;
}

void TfrmOrder::ModificaDetalheItem(const QString& CODFIL, const QString& NUMPED, const QString& TIPPED,
                                    int NUMITE, const QString& FILMAT, const QString& CODMAT, int CODCOR,
                                    int CODTAM, const QString& FILTIN, const QString& SEQTIN, double VLRDES,
                                    double DESRAT, double VLRFRE, double VLRSEG, double VLRCUS,
                                    double VLRENT) {
    TPassosLog passos(dm.Log(), QStringLiteral("ModificaDetalheItem"));
    if (!dm.qr_IORXDET.Active()) return;
    if (!CarregaComponentesItem(FILMAT, CODMAT, CODCOR, CODTAM, SEQTIN, FILTIN, false)) return;
    ModificaDetalhes({CODFIL,
                      NUMPED,
                      TIPPED,
                      NUMITE,
                      FILTIN,
                      SEQTIN,
                      QString(),
                      {VLRDES, DESRAT, VLRFRE, VLRSEG, VLRCUS, VLRENT}},
                     ComponentesCarregados(FILTIN));
}

void TfrmOrder::ModificaDetalhes(const TItemDetalhe& Item,
                                 const std::vector<TComponenteDetalhe>& Componentes) {
    TDataSet& d = dm.qr_IORXDET;
    if (!d.Active() || Componentes.empty()) return;
    const bool tinta = !Item.FILTIN.trimmed().isEmpty();
    double base = 0;
    BloqueiaCamposImpostos(&d, false);
    try {
        for (const TComponenteDetalhe& c : Componentes) {
            // the line of this component, by its own key: the filter names only the program's values
            bool achou = false;
            for (d.First(); !d.Eof() && !achou;) {
                achou = Texto(d, "FILPED") == Item.CODFIL && Texto(d, "TIPPED") == Item.TIPPED &&
                        Texto(d, "NUMPED") == Item.NUMPED && Inteiro(d, "ITEPED") == Item.NUMITE &&
                        (tinta ? Texto(d, "FILTIN") == Item.FILTIN && Texto(d, "SEQTIN") == Item.SEQTIN &&
                                     Inteiro(d, "ITETIN") == c.ITETIN
                               : Texto(d, "FILKIT") == c.FILKIT && Texto(d, "SEQKIT") == c.SEQKIT &&
                                     Texto(d, "FILMAT") == c.FILMAT && Texto(d, "CODMAT") == c.CODMAT &&
                                     Inteiro(d, "CODCOR") == c.CODCOR && Inteiro(d, "CODTAM") == c.CODTAM);
                if (!achou) d.Next();
            }
            if (!achou) continue;
            Edita(d);
            Poe(d, "FILUSU", Sessao->FilialUsuario);
            Poe(d, "CODUSU", Sessao->CodigoUsuario);
            Poe(d, "QTDITE", c.QTDTOT);
            const double preco = AbreDetalheComponente(c);
            base += c.QTDTOT * preco;
            CopiaParametrosFiscaisItem(&d, &dm.qr_Detalhe);
            CalculaValorDetalhe(d);
            d.Post();
        }
        RateioSimplificadoDetalheItem(Item.NUMITE, Item.Valores, base);
        FPedidoAlterado = true;
        CalculaImpostosComTotais(&dm.qr_Pedido, &d, false, &dm.qr_Plano);
    } catch (...) {
        GravaLogPedido(QStringLiteral("ModificaDetalheItem"), QStringLiteral("Final"));
        throw;
    }
}

void TfrmOrder::RateioSimplificadoDetalheItem(int NUMITE, const TValoresDetalhe& Valores, double Base) {
    TPassosLog passos(dm.Log(), QStringLiteral("RateioSimplificadoDetalheItem"));
    BloqueiaCamposImpostos(&dm.qr_IORXDET, false);
    RateiaDetalhes(dm.qr_IORXDET, NUMITE, Valores, Base);
}

void TfrmOrder::CalculaValorDetalheItem() {
    TPassosLog passos(dm.Log(), QStringLiteral("CalculaValorDetalheItem"));
    CalculaValorDetalhe(dm.qr_IORXDET);
}

void TfrmOrder::ApagaDetalheItem(TDataSet* Itens) {
    TPassosLog passos(dm.Log(), QStringLiteral("ApagaDetalheItem"));
    TDataSet& d = dm.qr_IORXDET;
    if (!Itens || !d.Active()) return;
    const int numite = Itens->FieldByName(QStringLiteral("NUMITE"))->AsInteger();
    const QString filtro = d.Filter();
    const bool filtrado = d.Filtered();
    d.SetFiltered(false);
    d.SetFilter(QStringLiteral("ITEPED = %1").arg(numite));
    d.SetFiltered(true);
    try {
        passos.Passo(QStringLiteral("DeleteLocal"));
        d.First();
        while (!d.IsEmpty())
            d.Delete();
    } catch (...) {
        d.SetFiltered(false);
        d.SetFilter(filtro);
        d.SetFiltered(filtrado);
        throw;
    }
    d.SetFiltered(false);
    d.SetFilter(filtro);
    d.SetFiltered(filtrado);
}

void TfrmOrder::GravaDetalheItens() {
    TDataSet& d = dm.qr_IORXDET;
    if (!d.Active()) return;
    TTransactionGuard transacao(Conexao());
    {
        TControlesDesligados controles(d);
        d.ApplyUpdates();
    }
    transacao.Commit();
    // inside the save's transaction the lines keep their pending state until it commits, so a
    // save that rolls back writes them all again; the document is read again after the commit
    if (!transacao.OwnsTransaction()) return;
    const TTabelaPreco tabela = TabelaUtilizada();
    bool ok = false;
    const int codpre = tabela.Codigo.trimmed().toInt(&ok);
    dm.AbreQueryDetalheItem(CampoPedido(QStringLiteral("CODFIL")), CampoPedido(QStringLiteral("TIPPED")),
                            CampoPedido(QStringLiteral("NUMPED")), FilialDocumento(), tabela.Filial,
                            ok ? codpre : 0);
}

// ---- cancelling and deleting rows ----

namespace {

// Deletes the rows of the data set that Pertence selects from the database at once (inside
// the caller's transaction) and from the data set, leaving no pending change behind them.
template <class F> void ExcluiLinhasAgora(TDataSet& ds, F Pertence) {
    if (!ds.Active()) return;
    ds.CheckBrowseMode();
    const bool cache = ds.CachedUpdates;
    ds.CachedUpdates = false;
    try {
        for (ds.First(); !ds.Eof();)
            if (Pertence(ds))
                ds.Delete();
            else
                ds.Next();
    } catch (...) {
        ds.CachedUpdates = cache;
        throw;
    }
    ds.CachedUpdates = cache;
}

} // namespace

void TfrmOrder::MarcaItemCancelado() {
    TDataSet& it = dm.qr_Item;
    Edita(it);
    Poe(it, "FLGEST", QStringLiteral("C"));
    it.Post();
}

bool TfrmOrder::PossuiSrvAdicionalGravado() {
    TDataSet& sav = dm.qr_SrvAdicionais;
    if (!sav.Active()) return false;
    const QString filtro = sav.Filter();
    const bool filtrado = sav.Filtered();
    bool gravado = false;
    sav.SetFiltered(false);
    sav.SetFilter(QStringLiteral("NUMITE = %1").arg(Inteiro(dm.qr_Item, "NUMITE")));
    sav.SetFiltered(true);
    try {
        for (sav.First(); !sav.Eof() && !gravado; sav.Next())
            gravado = !Texto(sav, "OLD_FLGEST").isEmpty();
    } catch (...) {
        sav.SetFiltered(false);
        sav.SetFilter(filtro);
        sav.SetFiltered(filtrado);
        throw;
    }
    sav.SetFiltered(false);
    sav.SetFilter(filtro);
    sav.SetFiltered(filtrado);
    return gravado;
}

bool TfrmOrder::PossuiSeparacao() {
    auto q =
        AbreConsulta(Conexao(),
                     {QStringLiteral("SELECT COUNT(*) AS QTD FROM TT_IVO"),
                      QStringLiteral(" WHERE FILPED = :FILPED AND TIPPED = :TIPPED AND NUMPED = :NUMPED"),
                      QStringLiteral("   AND NUMITE = :NUMITE")},
                     {{QStringLiteral("FILPED"), CampoItem(QStringLiteral("CODFIL"))},
                      {QStringLiteral("TIPPED"), CampoItem(QStringLiteral("TIPPED"))},
                      {QStringLiteral("NUMPED"), CampoItem(QStringLiteral("NUMPED"))},
                      {QStringLiteral("NUMITE"), Inteiro(dm.qr_Item, "NUMITE")}});
    return Inteiro(*q, "QTD") > 0;
}

int TfrmOrder::ModoExclusaoItem() {
    const QString tipo = Tela.Valor(QStringLiteral("cbTipOrc")).isEmpty()
                             ? CampoPedido(QStringLiteral("TIPPED"))
                             : Tela.Valor(QStringLiteral("cbTipOrc"));
    if (tipo == QLatin1String("P") || PossuiSrvAdicionalGravado()) return 0;
    if (PossuiSeparacao()) return 1;
    return 2;
}

void TfrmOrder::ApagaVinculoEncomenda(TDataSet* Itens) {
    TPassosLog passos(dm.Log(), QStringLiteral("ApagaVinculoEncomenda"));
    if (!Itens) return;
    ExecutaSQL(
        Conexao(),
        {QStringLiteral("DELETE FROM TT_IVEXIPE"),
         QStringLiteral(
             " WHERE FILPED = :FILPED AND TIPPED = :TIPPED AND NUMPED = :NUMPED AND NUMITE = :NUMITE")},
        {{QStringLiteral("FILPED"), Texto(*Itens, "CODFIL")},
         {QStringLiteral("TIPPED"), Texto(*Itens, "TIPPED")},
         {QStringLiteral("NUMPED"), Texto(*Itens, "NUMPED")},
         {QStringLiteral("NUMITE"), Inteiro(*Itens, "NUMITE")}});
}

void TfrmOrder::CancelaLinhaAtual() {
    TDataSet& it = dm.qr_Item;
    {
        TControlesDesligados controles(it);
        Edita(it);
        Poe(it, "FLGEST", QStringLiteral("C"));
        MarcaItemListaPresente(false, QString(), QString(), QString());
    }
    CancelaSrvAdicionalItem(Inteiro(it, "NUMITE"), QString());
}

void TfrmOrder::DoCancelaItem() {
    TPassosLog passos(dm.Log(), QStringLiteral("DoCancelaItem"));
    TDataSet& it = dm.qr_Item;
    if (!it.Active() || it.IsEmpty() || Texto(it, "REFPRO").trimmed().isEmpty() ||
        Texto(it, "FLGEST") == QLatin1String("C"))
        return;
    if (!TemQuantidade(Numero(it, "QTDITE")))
        throw TNorvelException(QStringLiteral("Informe a quantidade do item para cancelá-lo."));
    FTemItemTinta = ExisteItemTinta();
    if (FTemItemTinta && FTintasJaFabricadas)
        throw TNorvelException(
            QStringLiteral("Não é permitido cancelar uma tinta quando as tintas do DAV já foram "
                           "enviadas para Fila de Dispensa."));
    bool cancelou = false;
    try {
        const TRetChecaTinta tinta =
            ChecaTinta(Texto(it, "CODFIL"), Texto(it, "NUMPED"), Inteiro(it, "NUMITE"), Texto(it, "TIPPED"));
        if (tinta.Encontrado) {
            if (tinta.FLGORI == QLatin1String("S") &&
                Mensagem(
                    QStringLiteral("Produto pertence a uma fabricação de tinta. Ao cancelar o item toda a "
                                   "fabricação será cancelada.\r\nProdutos envolvidos: \r\n") +
                        tinta.Produtos + QStringLiteral("Deseja prosseguir?"),
                    QStringLiteral("Aviso."), 3) != mrYes)
                throw TNorvelException(QStringLiteral(" "));
            try {
                GuardaItemAtual();
                {
                    TControlesDesligados controles(it);
                    if (it.Locate(QStringLiteral("NUMITE"), tinta.ITEPED)) {
                        CancelaLinhaAtual();
                        cancelou = true;
                    }
                }
                RestauraItemAtual();
                FRecalcularPlano = true;
                CalculaPlano();
                if (tinta.FLGORI == QLatin1String("S")) {
                    LimpaTinta(false, tinta.CODFIL, tinta.ID);
                    LimpaTinta(true, tinta.CODFIL, tinta.ID);
                } else
                    CancelaTinta(tinta.CODFIL, tinta.ID, tinta.FLGORI);
                CalculaPlano();
            } catch (const TNorvelException&) {
                throw;
            } catch (const std::exception& e) {
                throw Exception(
                    QStringLiteral(
                        "Erro ao cancelar a fabricação do Sistema Tintométrico no orçamento.\r\n") +
                    QString::fromUtf8(e.what()));
            }
        }
        if (Texto(it, "FLGEST") != QLatin1String("C")) {
            CancelaLinhaAtual();
            cancelou = true;
        }
        ApagaDetalheItem(&it);
        ApagaCampanhaDeDescontosItens();
        FRecalcularPlano = true;
        CalculaPlano();
        FPedidoAlterado = true;
        CalculaImpostosComTotais(&dm.qr_Pedido, &it, true, &dm.qr_Plano);
    } catch (...) {
        if (cancelou) {
            bool repetido = false;
            CalculeTotal(QString(), repetido);
            SomaSrvAdicionais();
        }
        throw;
    }
    bool repetido = false;
    CalculeTotal(QString(), repetido);
    SomaSrvAdicionais();
}

void TfrmOrder::DoExcluiItem() {
    TPassosLog passos(dm.Log(), QStringLiteral("DoExcluiItem"));
    TDataSet& it = dm.qr_Item;
    if (!it.Active() || it.IsEmpty()) return;
    InsercaoItensPermitida = true;
    int destino = 0;
    {
        TControlesDesligados controles(it);
        it.CheckBrowseMode();
        destino = it.RecNo() > 1 ? it.RecNo() - 1 : 1;
        const int numite = Inteiro(it, "NUMITE");
        const QString codfil = Texto(it, "CODFIL"), tipped = Texto(it, "TIPPED"),
                      numped = Texto(it, "NUMPED");
        MarcaItemCancelado();
        CancelaSrvAdicionalItem(numite, QString());
        ApagaCampanhaDeDescontosItens();
        // the line, its detail lines and its special-order links leave the database together
        TTransactionGuard transacao(Conexao());
        ApagaVinculoEncomenda(&it);
        ExcluiLinhasAgora(dm.qr_IORXDET, [&](const TDataSet& d) { return Inteiro(d, "ITEPED") == numite; });
        ExecutaSQL(Conexao(),
                   {QStringLiteral("DELETE FROM TT_IORXDET"),
                    QStringLiteral(" WHERE FILPED = :FILPED AND TIPPED = :TIPPED AND NUMPED = :NUMPED"),
                    QStringLiteral("   AND ITEPED = :ITEPED")},
                   {{QStringLiteral("FILPED"), codfil},
                    {QStringLiteral("TIPPED"), tipped},
                    {QStringLiteral("NUMPED"), numped},
                    {QStringLiteral("ITEPED"), numite}});
        ExcluiLinhasAgora(it, [&](const TDataSet& d) { return Inteiro(d, "NUMITE") == numite; });
        transacao.Commit();
    }
    FRecalcularPlano = true;
    CalculaPlano();
    Renumera();
    bool repetido = false;
    CalculeTotal(QString(), repetido);
    if (VerificaPermissaoLucratividade()) BuscarColunasLucratividade();
    SomaSrvAdicionais();
    FPedidoAlterado = true;
    CalculaImpostosComTotais(&dm.qr_Pedido, &it, true, &dm.qr_Plano);
    if (!it.IsEmpty()) it.SetRecNo(qMin(destino, it.RecordCount()));
}

void TfrmOrder::CancelaItemTinta(const QStringList& Itens, const TRetChecaTinta& Tinta) {
    TPassosLog passos(dm.Log(), QStringLiteral("CancelaItemTinta"));
    TDataSet& it = dm.qr_Item;
    const int modo = ModoExclusaoItem();
    try {
        if (Tinta.FLGORI == QLatin1String("S")) {
            LimpaTinta(false, Tinta.CODFIL, Tinta.ID);
            LimpaTinta(true, Tinta.CODFIL, Tinta.ID);
        } else if (modo == 2)
            ExcluirTinta(Tinta.CODFIL, Tinta.ID);
        else
            CancelaTinta(Tinta.CODFIL, Tinta.ID, Tinta.FLGORI);
    } catch (const std::exception& e) {
        throw Exception(
            QStringLiteral("Erro ao cancelar a fabricação do Sistema Tintométrico no orçamento.\r\n") +
            QString::fromUtf8(e.what()));
    }
    auto remove = [&] {
        if (modo == 2)
            DoExcluiItem();
        else
            DoCancelaItem();
    };
    if (Tinta.FLGORI != QLatin1String("S")) {
        remove();
        return;
    }
    for (const QString& n : Itens)
        if (it.Locate(QStringLiteral("NUMITE"), n.toInt())) remove();
}

void TfrmOrder::BtnCancelaClick(const QString& /*Sender*/) {
    TPassosLog passos(dm.Log(), QStringLiteral("BtnCancelaClick"));
    TDataSet& it = dm.qr_Item;
    if (!it.Active() || it.IsEmpty()) return;
    QString recusa;
    if (dm.qr_CFG.Active() && Texto(dm.qr_CFG, "ALTERA_PRECO_ORC_SEPARADO") == QLatin1String("F") &&
        VerRegSepara(Texto(it, "CODFIL"), Texto(it, "NUMPED"), Texto(it, "TIPPED"), Texto(it, "NUMITE")))
        recusa = QStringLiteral("Não é permitido alterar um item com separação.");
    else if (Texto(it, "VINCULO_COMPRA") == QLatin1String("T"))
        recusa = QStringLiteral("Não é permitido alterar um item com encomenda recebida. Apenas é permitido "
                                "cancela-lo.");
    else if (Texto(it, "FLGEST") == QLatin1String("C"))
        recusa = QStringLiteral("Não é permitido alterar um item cancelado.");
    else if (OrcamentoImpresso)
        recusa = QStringLiteral("Não é permitido alterar um item já impresso.");
    else if (!FPedidoEditavel)
        recusa =
            QStringLiteral("Não é permitido alterar orçamento que contenha algum item Faturado/Vendido.");
    else {
        FTemItemTinta = ExisteItemTinta();
        if (FTemItemTinta && FTintasJaFabricadas)
            recusa =
                QStringLiteral("Não é permitido cancelar uma tinta quando as tintas do DAV já foram enviadas "
                               "para Fila de Dispensa.");
    }
    if (!recusa.isEmpty()) {
        Mensagem(recusa, kAviso, 1);
        return;
    }
    try {
        const TRetChecaTinta tinta =
            ChecaTinta(Texto(it, "CODFIL"), Texto(it, "NUMPED"), Inteiro(it, "NUMITE"), Texto(it, "TIPPED"));
        if (tinta.Encontrado && tinta.FLGORI == QLatin1String("S") &&
            Mensagem(QStringLiteral(
                         "Produto é componente de uma tinta. Ao cancelar o item, todos os componentes da "
                         "tinta serão cancelados. \r\nProdutos envolvidos: \r\n") +
                         tinta.Produtos + QStringLiteral("Deseja prosseguir?"),
                     QStringLiteral("Aviso."), 3, mbNo) != mrYes)
            return;
        if (tinta.Encontrado)
            CancelaItemTinta(tinta.Itens, tinta);
        else
            switch (ModoExclusaoItem()) {
            case 0:
                DoCancelaItem();
                break;
            case 1:
                Mensagem(QStringLiteral("Separação já criada para este item, por isso não será excluído."),
                         QStringLiteral("Informação"), 2);
                DoCancelaItem();
                break;
            default:
                DoExcluiItem();
            }
        FRecalcularCampanhas = true;
        CalculaCampanhaDeDescontos();
        TotalGeralPedido();
    } catch (const TNorvelException& e) {
        if (!e.Mensagem.trimmed().isEmpty()) Mensagem(e.Mensagem, kAviso, 1);
    } catch (const std::exception& e) {
        // a deletion under way was rolled back by its own transaction guard
        Mensagem(QStringLiteral("Erro ao Cancelar Item.\r\nMensagem: ") + QString::fromUtf8(e.what()),
                 QStringLiteral("Erro"), 0);
    }
}

// ---- replacing a line whose quantity may not change ----

namespace {

// The columns the new line takes from the line it replaces, in order; a second name is the
// replaced line's column the value comes from.
const std::pair<const char*, const char*> kCopiaNovoItem[] = {
    {"NOMIMG", nullptr},      {"AUX_QTDITE", nullptr},  {"FILMAT", nullptr},      {"CODMAT", nullptr},
    {"CODCOR", nullptr},      {"CODTAM", nullptr},      {"ESTOQUE", nullptr},     {"QTDENT_PEN", nullptr},
    {"QTDSAI_PEN", nullptr},  {"QTDEST", nullptr},      {"RESERV", nullptr},      {"DESMAT", nullptr},
    {"OLD_DESMAT", "DESMAT"}, {"DESCRI", nullptr},      {"ESPMAT", nullptr},      {"DESMAR", nullptr},
    {"UNIMED", nullptr},      {"DECIMA", nullptr},      {"NOMDIV", nullptr},      {"NOMITDIV", nullptr},
    {"NOMSUB", nullptr},      {"NOMITSUB", nullptr},    {"MONTAR", nullptr},      {"PODEMT", nullptr},
    {"REFBAS", nullptr},      {"PTOQTD", nullptr},      {"PERCOM", nullptr},      {"CUSREP", nullptr},
    {"DESMAX", nullptr},      {"DESIDE", nullptr},      {"PERLUC", nullptr},      {"NUMEXT", nullptr},
    {"BRINDE", nullptr},      {"LUCSUB", nullptr},      {"MVAVEN", "IUF_MVAVEN"}, {"LOCALI", nullptr},
    {"SUBTRI", nullptr},      {"DESECF", nullptr},      {"TIPPRO", nullptr},      {"RESICM", nullptr},
    {"PERIPI", "IPI_RESIPI"}, {"VALCON", nullptr},      {"MINQTD", nullptr},      {"CONTRA", nullptr},
    {"CODMOE", nullptr},      {"CONTRO", nullptr},      {"CONAPL", nullptr},      {"OBSERV", nullptr},
    {"OBSERV_ITEM", nullptr}, {"TIPENT", nullptr},      {"PERENT", nullptr},      {"VALEST", nullptr},
    {"PESLIQ", nullptr},      {"PESBRU", nullptr},      {"QTDMUL", nullptr},      {"CONCLU", nullptr},
    {"UNIEMB", nullptr},      {"UNIAPL", nullptr},      {"QTDEMB", nullptr},      {"APLICACAO", nullptr},
    {"EMBALAGEM", nullptr},   {"UNIVEND", nullptr},     {"PRECOV", nullptr},      {"FLGSER", nullptr},
    {"VLRDES_ACRE", nullptr}, {"VLRDES_DESC", nullptr}, {"CODMUL", nullptr},      {"OLD_VLRITE", nullptr},
    {"QTDENT", nullptr},      {"VLRENT", nullptr},      {"VLRITE", nullptr},      {"TAXDES", nullptr},
    {"TOTDES", nullptr},      {"VLRCUS", nullptr},      {"PROMOC", nullptr},      {"USALOT", nullptr},
    {"DESFRE", nullptr},      {"SUBFRE", nullptr},      {"VLRFRE", nullptr},      {"VLRFREORI", nullptr},
    {"SUBTSF", nullptr},      {"FILCPM", nullptr},      {"SEQCPM", nullptr},      {"DESGRA", nullptr},
    {"ICMTIP", nullptr},      {"BASICM", nullptr},      {"VLRICM", nullptr},      {"BASIPI", nullptr},
    {"VLRIPI", nullptr},      {"BASSUB", nullptr},      {"VLRSUB", nullptr},      {"VLRIPIFRE", nullptr},
    {"BASSTC", nullptr},      {"VLRSTC", nullptr},      {"DESRAT", nullptr},      {"VLRSEG", nullptr},
    {"TAXICM", nullptr},      {"TAXSUB", nullptr},      {"REDICM", nullptr},      {"REDSUB", nullptr},
    {"IPI_RESIPI", nullptr},  {"FILTIN", nullptr},      {"SEQTIN", nullptr},      {"PEROPEFIX", nullptr},
    {"PERMCP", nullptr},      {"VLRMCP", nullptr},      {"PERMCO", nullptr},      {"VLRMCO", nullptr},
    {"BASINSS", nullptr},     {"PERINSS", nullptr},     {"VLRINSS", nullptr},     {"BASIRRF", nullptr},
    {"PERIRRF", nullptr},     {"VLRIRRF", nullptr},     {"PERREDISS", nullptr},   {"PERDEDISS", nullptr},
    {"VLRDEDISS", nullptr},   {"SITISS", nullptr},      {"BASISS", nullptr},      {"PERISS", nullptr},
    {"VLRISS", nullptr},      {"VLRISSRET", nullptr}};

} // namespace

void TfrmOrder::CriaNovoItem() {
    TPassosLog passos(dm.Log(), QStringLiteral("CriaNovoItem"));
    TDataSet& it = dm.qr_Item;
    try {
        Edita(it);
        TControlesDesligados controles(it);
        const QString novaReferencia = Texto(it, "REFPRO");
        const double novaQuantidade = Numero(it, "QTDITE");
        Poe(it, "FLGEST", QStringLiteral("C"));
        Poe(it, "QTDITE", Numero(it, "AUX_QTDITE"));
        Poe(it, "VLRITE", Numero(it, "OLD_VLRITE"));
        if (Texto(it, "NUMPED").isEmpty()) Poe(it, "NUMPED", CampoPedido(QStringLiteral("NUMPED")));
        Poe(it, "REFPRO", Texto(it, "OLD_REFPRO"));
        Poe(it, "DESMAT", Texto(it, "OLD_DESMAT"));
        std::vector<QVariant> valores;
        for (const auto& [destino, origem] : kCopiaNovoItem) {
            const TField* f = Campo(it, origem ? origem : destino);
            valores.push_back(f ? f->Value() : QVariant());
        }
        const TRetChecaTinta tinta =
            ChecaTinta(Texto(it, "CODFIL"), Texto(it, "NUMPED"), Inteiro(it, "NUMITE"), Texto(it, "TIPPED"));
        if (tinta.Encontrado) CancelaTinta(tinta.CODFIL, tinta.ID, tinta.FLGORI);
        it.Post();
        it.Insert();
        Inicializa();
        IniciaItem();
        Poe(it, "REFPRO", novaReferencia);
        Poe(it, "OLD_REFPRO", novaReferencia);
        Poe(it, "QTDITE", novaQuantidade);
        Poe(it, "OLD_QTDITE", novaQuantidade);
        DefineParametroTela(novaReferencia);
        BloqueiaCamposImpostos(&it, false);
        size_t i = 0;
        for (const auto& [destino, origem] : kCopiaNovoItem) {
            (void)origem;
            if (Campo(it, destino) && valores[i].isValid()) Poe(it, destino, valores[i]);
            ++i;
        }
        Poe(it, "REFPRO", novaReferencia);
        const TTabelaPreco tabela = TabelaUtilizada();
        bool okCodmul = false;
        const int codmul = Texto(it, "CODMUL").trimmed().toInt(&okCodmul);
        dm.AbreQueryDetalhe(FilialDocumento(), tabela.Filial, tabela.Codigo, okCodmul ? codmul : 0,
                            CampoPedido(QStringLiteral("FILPGT")), CampoPedido(QStringLiteral("CODPGT")),
                            Texto(it, "FILMAT"), Texto(it, "CODMAT"), Inteiro(it, "CODCOR"),
                            Inteiro(it, "CODTAM"), FilialDocumento(),
                            CampoPedido(QStringLiteral("EFAT_SIGEST")));
        CopiaParametrosFiscaisItem(&it, &dm.qr_Detalhe);
        AtualizaPreco(Texto(it, "FILMAT"), Texto(it, "CODMAT"), Inteiro(it, "CODCOR"), Inteiro(it, "CODTAM"),
                      CampoPedido(QStringLiteral("FILPRE")), CampoPedido(QStringLiteral("CODPRE")),
                      CampoPedido(QStringLiteral("FILPGT")), CampoPedido(QStringLiteral("CODPGT")),
                      CampoPedido(QStringLiteral("CODFIL")), Texto(it, "TIPENT"), Numero(it, "PRECOV"),
                      QStringLiteral("N"), Texto(it, "FILLOT"), Texto(it, "SEQLOT"), Numero(it, "DESIDE"),
                      CampoPedido(QStringLiteral("PLA_INDDES")).toDouble(), false, Texto(it, "FILTIN"),
                      Texto(it, "SEQTIN"), false, 0);
        CalculaCalcFields();
        bool repetido = false;
        CalculeTotal(novaReferencia, repetido);
    } catch (const std::exception& e) {
        Mensagem(QStringLiteral("Erro ao inserir novo item.\r\n") + QString::fromUtf8(e.what()),
                 QStringLiteral("Erro."), 0);
    }
    passos.Passo(QStringLiteral("2"));
}

// ---- the header's observation memos ----

void TfrmOrder::meObsExit(const QString& /*Sender*/) {
    TPassosLog passos(dm.Log(), QStringLiteral("meObsExit"));
    if (dm.qr_CFG.Active() && !CheckTamanhoObs(QStringLiteral("meObs")) &&
        Tela.PodeFocar(QStringLiteral("meObs")))
        Tela.Foca(QStringLiteral("meObs"));
}

void TfrmOrder::meObsOrcExit(const QString& /*Sender*/) {
    TPassosLog passos(dm.Log(), QStringLiteral("meObsOrcExit"));
    if (!CheckTamanhoObs(QStringLiteral("meObsOrc")) && Tela.PodeFocar(QStringLiteral("meObsOrc")))
        Tela.Foca(QStringLiteral("meObsOrc"));
}
