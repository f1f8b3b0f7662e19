// The order screen's taxes: the fiscal parameters of the header and the lines, the tax
// engine's calculation of every line and of the document, the INSS of a service line.

#include "business/NVUImpostosValidacao.h"
#include "order/nvforder.h"
#include "order/NVUTotaisPlano.h"
#include "order/NVUEdicaoCampos.h"
#include "order/NVUImpostosPedido.h"

#include "business/NVUImpostos.h"
#include "foundation/NVUFuncoes.h"
#include "order/NVUArredonda.h"
#include "order/NVUTotaisPedido.h"
#include "foundation/NVUMensagens.h"
#include "platform/Dialogs.h"
#include "shell/NVUSessao.h"

#include <cmath>
#include <vector>

namespace {

using EdicaoCampos::Define;
using EdicaoCampos::Edita;

using Arredonda::R2;
using Arredonda::R4;
using EdicaoCampos::Num;
using EdicaoCampos::Txt;
// The computed tax fields, read-only between the writes of the calculation and the copies.
const char* const kCamposImpostos[] = {"ICMTIP", "BASICM",    "VLRICM", "BASIPI", "VLRIPI", "BASSUB",
                                       "VLRSUB", "VLRIPIFRE", "BASSTC", "VLRSTC", "MVAVEN", "DESRAT",
                                       "VLRSEG", "TAXICM",    "TAXSUB", "REDICM", "REDSUB", "IPI_RESIPI"};

// The state parameters of a product, without suffix (the branch's state) and with "_DEST".
const char* const kCamposEstaduais[] = {
    "IUF_REGESP", "ICM_RESICM", "IUF_SUBTRI", "IUF_CALSUB",    "IES_ICMSES", "IRE_ICMSRE",
    "IRE_REDCON", "IRE_APLCON", "IR1_ICMSR1", "IR2_ICMSR2",    "IUF_REDSIM", "IUF_FLGRED",
    "IUF_MVAVEN", "IUF_MVAC07", "IUF_MVAC12", "IME_ICMSME",    "IUF_PERSRV", "IUF_INSAGR",
    "IUF_ICMISE", "IUF_REDICM", "IUF_REDINT", "IUF_REGESPIMP", "IUF_PERFCP"};

} // namespace

// ---- fiscal parameters ----

void TfrmOrder::BloqueiaCamposImpostos(TDataSet* Dados, bool SomenteLeitura) {
    // Accepts a null dataset, and columns the dataset lacks are skipped, so header, line and
    // detail datasets can all be passed. Code that writes any listed field must lift the lock
    // first and put it back afterwards.
    if (!Dados) return;
    for (const char* c : kCamposImpostos)
        if (TField* f = Dados->FindField(QLatin1String(c))) f->ReadOnly = SomenteLeitura;
}

// Fills the header from one joined row: the branch, its state, the configuration, the
// consumer-sale nature and the user's commission. CalculaImpostosDocumento later reads several of
// these columns, such as CFG_CHAVEPARCEIRO and DNAT_TIPNAT, and refuses to calculate when those
// two are blank.
void TfrmOrder::CarregaDadosFiscaisPedido() {
    TPassosLog passos(dm.Log(), QStringLiteral("CarregaDadosFiscaisPedido"));
    TDataSet& cab = dm.qr_Pedido;
    if (!cab.Active() || cab.IsEmpty() || !Sessao) return;
    QStringList c;
    for (const char* col :
         {"UFLOJA", "BASICM_MAJ", "RED_CF", "SUBSTITUTA", "DESIPI", "TRISIM", "REGESP", "PERCRE", "VENPIS",
          "VENCOF", "ALISIM_ICMS", "OBS_DES_ST", "TIPCOM", "DESIPITRA", "SERRPS"})
        c << QStringLiteral("DFIL.%1 AS DFIL_%1").arg(QLatin1String(col));
    // The order of the CASE branches decides DFIL_REGTRILUC. REGTRI 'S' with TRISIM 'O' gives 'E';
    // REGTRI 'S' with a null TRISIM becomes 'X' in the test and gives 'S'. Only when REGTRI is not
    // 'S' does TIPLUC count: 'R' gives 'R', anything else 'P'.
    c << QStringLiteral("COALESCE(DFIL.PEROPE, 0) AS PEROPE")
      << QStringLiteral("COALESCE(DFIL.PEROPEFIX, 0) AS PEROPEFIX")
      << QStringLiteral("CAST(CASE WHEN DFIL.REGTRI = 'S' AND COALESCE(DFIL.TRISIM, 'X') = 'O' THEN 'E'"
                        " WHEN DFIL.REGTRI = 'S' THEN 'S' WHEN DFIL.TIPLUC = 'R' THEN 'R' ELSE 'P' END"
                        " AS CHAR(1)) AS DFIL_REGTRILUC");
    for (const char* col : {"PERICM", "ICMINT", "ICMIMP", "ESTADO", "NORINT", "BASMAR"})
        c << QStringLiteral("DEST.%1 AS DEST_%1").arg(QLatin1String(col));
    for (const char* col : {"TRANSPICM", "PERPARICM", "PERIPITRA", "PERIPIATA", "CLIREVSEMIE", "CKPACONSFI"})
        c << QStringLiteral("CFG.%1 AS CFG_%1").arg(QLatin1String(col));
    c << QStringLiteral("CAST(CONCAT(CFG.VC_FILCLI, CFG.VC_CODCLI) AS VARCHAR(9)) AS CFG_CHAVEPARCEIRO");
    for (const char* col :
         {"TRIBUT", "SERVIN", "TIPNAT", "CSTNOR", "CST_ST", "NATDEN", "NATFOR", "FINANC", "CONLOC"})
        c << QStringLiteral("DNAT.%1 AS DNAT_%1").arg(QLatin1String(col));
    c << QStringLiteral("DNAT.CODTAB AS DNAT_CODTAB") << QStringLiteral("USU.PERCOM AS VEND_PERCOM");
    // The inner join drops the row when the branch's UFLOJA has no record in TD_EST, and so does a
    // user not found by FILUSU and CODUSU. The nature is an outer join, so a missing NATVEN still
    // returns the row, with the DNAT_ columns null.
    auto q = AbreConsulta(Conexao(),
                          {QStringLiteral("SELECT ") + c.join(QStringLiteral(", ")),
                           QStringLiteral("  FROM TD_FIL DFIL"),
                           QStringLiteral(" INNER JOIN TD_EST DEST ON DEST.ESTADO = DFIL.UFLOJA"),
                           QStringLiteral(" CROSS JOIN TT_USU USU"), QStringLiteral(" CROSS JOIN TT_CFG CFG"),
                           QStringLiteral("  LEFT OUTER JOIN TD_NAT DNAT ON DNAT.CODTAB = CFG.NATVEN"),
                           QStringLiteral(" WHERE DFIL.CODFIL = :CODFIL AND USU.FILUSU = :FILUSU"
                                          " AND USU.CODUSU = :CODUSU")},
                          {{QStringLiteral("CODFIL"), CampoPedido(QStringLiteral("CODFIL"))},
                           {QStringLiteral("FILUSU"), Sessao->FilialUsuario},
                           {QStringLiteral("CODUSU"), Sessao->CodigoUsuario}});
    // Without a row the header is not even put into edit, and it keeps the fiscal values it
    // already had.
    if (q->IsEmpty()) return;
    Edita(cab);
    // Each value goes to the header field named like its alias, so the aliases above are part of
    // the contract with the header and cannot be renamed on their own.
    for (int i = 0; i < q->FieldCount(); ++i) {
        const TField* f = q->Fields(i);
        Define(cab, f->FieldName, f->Value());
    }
}

// Copies the fiscal parameters of a product read from Origem into an order line. The line must
// already hold FILMAT, CODMAT, CODCOR and CODTAM, because the packaging cost step reads the
// product key from Destino and not from Origem.
void TfrmOrder::CopiaParametrosFiscaisItem(TDataSet* Destino, TDataSet* Origem) {
    if (!Destino || !Origem) return;
    TPassosLog passos(dm.Log(), QStringLiteral("CopiaParametrosFiscaisItem"));
    TDataSet& d = *Destino;
    const TDataSet& o = *Origem;
    Edita(d);
    // ICMTIP, MVAVEN and IPI_RESIPI are written below and belong to the locked fields, so the lock
    // has to be lifted before the first copy.
    BloqueiaCamposImpostos(Destino, false);
    // names written in the program: found without making strings of them, once per line
    auto copia = [&](const char* para, const char* de) {
        // A column missing in the source writes a null instead of being skipped, so a line that
        // changes product does not keep the former product's value.
        const TField* f = o.FindField(QLatin1String(de));
        Define(d, para, f ? f->Value() : QVariant());
    };
    for (const char* c : kCamposEstaduais)
        copia(c, c);
    copia("MVAVEN", "IUF_MVAVEN");
    for (const char* c : {"IMU_CODCID", "IMU_SITTRI", "ISS_RESISS"})
        copia(c, c);
    // IUF_SUBTRI_DEST alone decides whether destination parameters exist. When it is blank, every
    // "_DEST" field takes the branch state's value: an IUF_PERFCP of 2 lands in both IUF_PERFCP
    // and IUF_PERFCP_DEST. When it is filled, each "_DEST" column is copied as it is, nulls
    // included, with no fallback field by field.
    const bool semDestino = Txt(o, "IUF_SUBTRI_DEST").trimmed().isEmpty();
    Define(d, "ICMTIP", semDestino ? Txt(o, "IUF_SUBTRI") : Txt(o, "IUF_SUBTRI_DEST"));
    // Built once, in the order of kCamposEstaduais, because the loop below pairs the two lists by
    // index. The byte arrays own the joined names, so the pointers handed to copia stay valid.
    static const std::vector<QByteArray> kDestino = [] {
        std::vector<QByteArray> v;
        for (const char* c : kCamposEstaduais)
            v.push_back(QByteArray(c) + "_DEST");
        return v;
    }();
    for (size_t i = 0; i < kDestino.size(); ++i)
        copia(kDestino[i].constData(), semDestino ? kCamposEstaduais[i] : kDestino[i].constData());
    for (const char* c :
         {"IPI_RESIPI", "IRR_RESIRR", "PRO_ISEPIS", "PRO_SUBFED", "PRO_ORIPRO",    "PRO_RETCOF",
          "PRO_COD_EX", "PRO_SITIPI", "PRO_SITPIS", "PRO_VLRPIS", "PRO_VLRCOF",    "PRO_VENPIS",
          "PRO_VENCOF", "PRO_TIPMPB", "PRO_CODENQ", "PRO_IIPTPR", "PRO_VENPISIMP", "PRO_VENCOFIMP",
          "CUSPRO",     "CUSMAR",     "CLSABC",     "PRO_FOR060"})
        copia(c, c);
    {
        // Runs after CUSPRO and CUSMAR were copied, since a copy made later would overwrite
        // whatever the adjustment changed in them. A price table code that is not a number is
        // passed as 0.
        const TTabelaPreco tabela = TabelaUtilizada();
        AjustaCustoEmbalagem(Destino, FilialDocumento(), Txt(d, "FILMAT"), Txt(d, "CODMAT"),
                             int(Num(d, "CODCOR")), int(Num(d, "CODTAM")), tabela.Filial,
                             tabela.Codigo.trimmed().toInt());
    }
    for (const char* c : {"PERSOC", "PERCOM", "PRO_PROCON", "NCM_QTDLIM_PJ", "NCM_QTDLIM_PF"})
        copia(c, c);
    CalculaMargemContribuicao(Destino, Origem);
    // The lock comes back last, after the cost and margin steps, so those can still write the
    // computed fields.
    BloqueiaCamposImpostos(Destino, true);
}

// Reloads the "_DEST" parameters of lines and details when the delivery state changes. The
// branch's own parameters in each line stay untouched.
void TfrmOrder::AtualizaInformacoesEstadoDestino() {
    TPassosLog passos(dm.Log(), QStringLiteral("AtualizaInformacoesEstadoDestino"));
    TDataSet& cab = dm.qr_Pedido;
    const QString uf = CampoPedido(QStringLiteral("EENT_SIGEST"));
    // OLD_EENT_SIGEST holds the state of the last completed reload, so repeated calls for the same
    // state cost nothing.
    if (uf == CampoPedido(QStringLiteral("OLD_EENT_SIGEST"))) return;
    const TTabelaPreco tabela = TabelaUtilizada();
    const QString filial = Tela.Valor(QStringLiteral("EditFilial"));
    // Reads the product again for the new state into qr_Detalhe and copies only the "_DEST"
    // columns. Detail rows pass 0 where main lines pass their CODMUL. If the product is not found,
    // the destination fields become null rather than keeping the former state's values.
    auto recarrega = [&](TDataSet& linhas, bool detalhe) {
        dm.AbreQueryDetalhe(filial, tabela.Filial, tabela.Codigo, detalhe ? 0 : int(Num(linhas, "CODMUL")),
                            CampoPedido(QStringLiteral("FILPGT")), CampoPedido(QStringLiteral("CODPGT")),
                            Txt(linhas, "FILMAT"), Txt(linhas, "CODMAT"), int(Num(linhas, "CODCOR")),
                            int(Num(linhas, "CODTAM")), filial, uf);
        Edita(linhas);
        for (const char* c : kCamposEstaduais) {
            const QString nome = QLatin1String(c) + QStringLiteral("_DEST");
            const TField* f = dm.qr_Detalhe.FindField(nome);
            Define(linhas, nome, f && !dm.qr_Detalhe.IsEmpty() ? f->Value() : QVariant());
        }
    };
    TDataSet& itens = dm.qr_Item;
    // The loops below move the cursor of the lines; RestauraItemAtual near the end is the other
    // half of this pair.
    GuardaItemAtual();
    if (itens.Active()) {
        TControlesDesligados desligados(itens);
        // Lines with FLGEST 'C' are passed over and keep the parameters they had.
        for (itens.First(); !itens.Eof(); itens.Next())
            if (Txt(itens, "FLGEST") != QLatin1String("C")) {
                passos.Passo(QStringLiteral("2"));
                recarrega(itens, false);
                passos.Passo(QStringLiteral("3"));
            }
    }
    TDataSet& det = dm.qr_IORXDET;
    if (det.Active()) {
        TControlesDesligados desligados(det);
        for (det.First(); !det.Eof(); det.Next()) {
            passos.Passo(QStringLiteral("4"));
            recarrega(det, true);
            passos.Passo(QStringLiteral("5"));
        }
        // An edit still open after the loop is posted here, so the change to the last detail row
        // is not left pending.
        if (det.State() == TDataSetState::dsEdit) det.Post();
    }
    passos.Passo(QStringLiteral("6"));
    auto q = AbreConsulta(Conexao(),
                          {QStringLiteral("SELECT PERICM, ICMINT, NORINT, ICMIMP, ESTADO, BASMAR FROM TD_EST"
                                          " WHERE ESTADO = :ESTADO")},
                          {{QStringLiteral("ESTADO"), uf}});
    passos.Passo(QStringLiteral("7"));
    Edita(cab);
    // DEST2_ holds the delivery state's rates, while the DEST_ columns loaded by
    // CarregaDadosFiscaisPedido are those of the branch's state. A state absent from TD_EST clears
    // them to null.
    for (const char* c : {"PERICM", "ICMINT", "ICMIMP", "ESTADO", "NORINT", "BASMAR"})
        Define(cab, QStringLiteral("DEST2_") + QLatin1String(c),
               q->IsEmpty() ? QVariant() : QVariant(Txt(*q, c)));
    // Written only after the lines, the details and the header were reloaded. If an exception
    // stops the work earlier, the states still differ and the next call does the reload again.
    Define(cab, "OLD_EENT_SIGEST", uf);
    RestauraItemAtual();
    passos.Passo(QStringLiteral("8"));
}

// Recalculates the INSS of a TIPPRO 1 line and, when FAplInssComoDescOrd is set, carries it into
// DESRAT. Other lines are left as they are.
void TfrmOrder::CalculaINSSItem() {
    TDataSet& l = dm.qr_Item;
    if (!l.Active() || Txt(l, "TIPPRO").trimmed() != QLatin1String("1")) return;
    TPassosLog passos(dm.Log(), QStringLiteral("CalculaINSSItem"));
    // Both old values are read before VLRINSS is overwritten, because the part of DESRAT that is
    // not INSS is found by subtracting the old INSS.
    const double inssAnterior = R4(Num(l, "VLRINSS")), rateioAnterior = R4(Num(l, "DESRAT"));
    Edita(l);
    const double inss = R2(Num(l, "PERINSS") / 100 * Num(l, "BASINSS"));
    Define(l, "VLRINSS", inss);
    // Replaces the old INSS inside DESRAT instead of adding to it. With PERINSS 11 on a base of
    // 200 the INSS is 22; if the old INSS was 20 and DESRAT 25, the other 5 is kept and DESRAT
    // becomes 27. Repeating the call gives 27 again.
    if (FAplInssComoDescOrd) Define(l, "DESRAT", inss + (rateioAnterior - inssAnterior));
}

// Tells whether a line meant for delivery has no gross weight. It answers false at once when the
// order is not to be delivered or has no lines.
bool TfrmOrder::ExisteItemSemPeso() {
    TDataSet& itens = dm.qr_Item;
    if (!FEnviarEntrega || !itens.Active() || itens.IsEmpty()) return false;
    TControlesDesligados desligados(itens);
    // The search moves through the lines, so the current one is marked here and restored after the
    // loop, whether or not a line was found.
    const TBookmark atual = itens.GetBookmark();
    bool existe = false;
    for (itens.First(); !itens.Eof() && !existe; itens.Next()) {
        const QString tipent = Txt(itens, "TIPENT").trimmed();
        // All conditions must hold together: PESBRU equal to 0, FLGEST other than 'C', TIPENT
        // neither '0' nor '3', and TIPPRO '0'. A TIPPRO '1' line without weight therefore does not
        // count.
        existe = Num(itens, "PESBRU") == 0 && Txt(itens, "FLGEST") != QLatin1String("C") &&
                 tipent != QLatin1String("0") && tipent != QLatin1String("3") &&
                 Txt(itens, "TIPPRO").trimmed() == QLatin1String("0");
        if (existe) break;
    }
    if (itens.BookmarkValid(atual)) itens.GotoBookmark(atual);
    return existe;
}

// Hook for the history screen. While nothing is assigned to it, a click by a permitted user shows
// nothing.
std::function<void(const QString&, const QString&, const QString&)> MostraHistoricoVendaSimplificado;

void TfrmOrder::btnBuscaHistoricoVendaSimplificadoClick(const QString& /*Sender*/) {
    if (!TemPermissao(371)) {
        Mensagem(QStringLiteral("Usuário não tem permissão para acessar a tela de Histórico de vendas "
                                "simplificado!"),
                 QStringLiteral("Aviso"), 1);
        return;
    }
    TPassosLog passos(dm.Log(), QStringLiteral("btnBuscaHistoricoVendaSimplificadoClick"));
    // the branch's code, not the list's text with its name
    const QString filial = Tela.Valor(QStringLiteral("cb_FilCli")).trimmed();
    // Without a customer branch the customer code is dropped too, even if its box holds text, so
    // the history never receives half of the customer key.
    const bool semCliente = filial.isEmpty();
    if (MostraHistoricoVendaSimplificado)
        MostraHistoricoVendaSimplificado(Sessao ? Sessao->FilialAtual : QString(),
                                         semCliente ? QString() : filial,
                                         semCliente ? QString() : Tela.Texto(QStringLiteral("cb_CodCli")));
}

// ---- the order's taxes ----

namespace {

// The accumulators of one run over the main lines.
struct TAcumulado {
    // Valores, Sub and IPIFrete come from the main lines alone. The other sums come from main
    // lines with a blank TIPDET and, when TemDetalhe is set, from the detail rows in place of the
    // lines that own them.
    double Valores = 0, Sub = 0, IPIFrete = 0, OpeFix = 0, MCO = 0, Cus = 0, Rateio = 0, Luc = 0;
    bool TemDetalhe = false;
};

// Amounts are rounded line by line before being added, except VLRMCO, which is summed as it is.
// Two lines of 1.004 thus add 2.00 and not 2.01.
void AcumulaCustos(TAcumulado& a, const TDataSet& l) {
    a.OpeFix += R2(Num(l, "VLROPEFIX"));
    a.MCO += Num(l, "VLRMCO");
    a.Cus += R2(Num(l, "VLRCUS"));
    a.Rateio += R2(Num(l, "DESRAT"));
    a.Luc += R2(Num(l, "VLRLUC"));
}

void AcumulaTotaisItem(TAcumulado& a, const TDataSet& l, bool EntidadeIsenta) {
    // an invoiced line counts what was sold, not what was delivered of it yet
    double v = Num(l, "VLRITE") * Num(l, "QTDITE");
    // For an exempt entity the ICMS relief leaves the line value before rounding: 3 units at 10.00
    // with ISEICM 5.40 count as 24.60.
    if (EntidadeIsenta) v -= Num(l, "ISEICM");
    a.Valores += R2(v);
    a.Sub += Num(l, "VLRSUB");
    a.IPIFrete += Num(l, "VLRIPIFRE");
    // A line with TIPDET filled leaves its costs to the detail rows; adding both would count them
    // twice.
    if (Txt(l, "TIPDET").trimmed().isEmpty())
        AcumulaCustos(a, l);
    else
        a.TemDetalhe = true;
}

// The engine's results of one line into the line.
void GravaResultadosItem(TDataSet& l, TImpostosItemDocumento& i, double PEROPEFIXFilial) {
    ImpostosPedido::GravaImpostosItem(l, i);
    Define(l, "BASPIS", i.BasePIS);
    Define(l, "BASCOF", i.BaseCOFINS);
    Define(l, "VLRPIS", i.ValorPIS);
    Define(l, "VLRCOF", i.ValorCOFINS);
    Define(l, "VLRIRR", i.ValorIR);
    Define(l, "VLRSOC", i.ValorCSLL);
    Define(l, "VLRCOM", i.ValorComissao);
    Define(l, "VLROPE", i.ValorDespesaVariavel);
    Define(l, "VLROPEFIX", i.ValorDespesaFixa);
    Define(l, "VLRLUC", i.ValorLucro);
    Define(l, "PERLUC", TotaisPedido::PercentualLucroLinha(i.PercentualLucro));
    // A negative percentage from the engine means it has none, and the branch's PEROPEFIX is used:
    // -1 with a branch rate of 3.5 stores 3.5. Zero is a real value and is kept.
    double fixo = i.PercentualDespesaFixa >= 0 ? i.PercentualDespesaFixa : PEROPEFIXFilial;
    // The limit keeps the sign, so 1250 is stored as 999.9999 and -1250 as -999.9999.
    if (std::fabs(fixo) > 999.9999) fixo = std::copysign(999.9999, fixo);
    Define(l, "PEROPEFIX", fixo);
    const TotaisPedido::TMargem m = TotaisPedido::MargemLinha(i.ValorDespesaFixa, i.ValorLucro,
                                                              i.PrecoVenda() + i.DescontoAcrescimoRateado);
    Define(l, "PERMCO", m.PERMCO);
    Define(l, "VLRMCO", m.VLRMCO);
}

} // namespace

// Calculates the taxes and then, only if the document's VLRSUB total moved, works out the payment
// plan and the instalments again from the new total.
void TfrmOrder::CalculaImpostosComTotais(TDataSet* Cabecalho, TDataSet* Itens, bool Rateia, TDataSet* Plano) {
    GravaLogPedido(QStringLiteral("CalculaImpostosComTotais"), QStringLiteral("1"));
    CalculaImpostosDocumento(Cabecalho, Itens, Rateia, Plano);
    TDataSet& cab = *Cabecalho;
    // CalculaImpostosDocumento moves the former total into OLD_TOTSUB before writing TOTSUB, so
    // this compares the current run with the one before. Comparing through R4 keeps tiny
    // floating-point differences from rebuilding the instalments.
    if (cab.Active() && !cab.IsEmpty() && R4(Num(cab, "TOTSUB")) != R4(Num(cab, "OLD_TOTSUB"))) {
        TParametrosTotaisPlano p = ParametrosPlanoPedido(QStringLiteral("VLRDES"));
        p.DataSet = Cabecalho;
        // the discount and the surcharge keep their own sign and their own fields
        if (Num(cab, "TAXDES_DESC") > 0) {
            p.Desconto = true;
            p.Percentual = Num(cab, "TAXDES_DESC");
        } else if (Num(cab, "TAXDES_ACRE") > 0) {
            p.Desconto = false;
            p.Percentual = Num(cab, "TAXDES_ACRE");
        } else {
            // With neither rate in the header, the sign of the plan's PLA_DE1IDE chooses: -5 is a
            // discount of 5, 3 is a surcharge of 3.
            p.Desconto = Num(cab, "PLA_DE1IDE") < 0;
            p.Percentual = std::fabs(Num(cab, "PLA_DE1IDE"));
        }
        // the count with the entry as one payment, only when the plan has an entry
        p.Parcelas = TotaisPlano::ParcelasComEntrada(int(Num(cab, "QTDPAR")), Num(cab, "PLA_PRIIDE"));
        p.Automatico = FRecalculaPedido;
        p.UsaCalcJurosII = true;
        // The OLD_ values advance only when the plan was recalculated. OLD_TOTSUB then equals
        // TOTSUB, so the same change does not set off another plan calculation.
        if (CalculeTotaisPlano(p)) {
            Edita(cab);
            Define(cab, "OLD_SINAL", Num(cab, "SINAL"));
            Define(cab, "OLD_VLRPAR", R2(Num(cab, "VLRPAR")));
            Define(cab, "OLD_TOTSUB", Num(cab, "TOTSUB"));
            TotalGeralPedido();
        }
        // Outside the test above: the instalments are generated whenever the total moved, even if
        // CalculeTotaisPlano returned false.
        GeraParcelas(true, false, true, false, true);
    }
    GravaLogPedido(QStringLiteral("CalculaImpostoComTotais"), QStringLiteral("2"));
}

// Calculates one set of lines, either the main lines or qr_IORXDET. Both receive the engine's
// results in their rows, but only a run over the main lines accumulates and writes the header's
// totals.
void TfrmOrder::CalculaImpostosDocumento(TDataSet* Cabecalho, TDataSet* Itens, bool Rateia, TDataSet* Plano) {
    TDataSet& cab = *Cabecalho;
    TDataSet& itens = *Itens;
    if (!cab.Active() || cab.IsEmpty() || !itens.Active()) return;
    const bool principal = Itens != &dm.qr_IORXDET;
    const QString chaveConsumidor = Txt(cab, "CFG_CHAVEPARCEIRO").trimmed();
    if (chaveConsumidor.isEmpty() || Txt(cab, "DNAT_TIPNAT").trimmed().isEmpty()) {
        // An order still without lines or number returns silently; the messages appear only once
        // there is something to tax. Either missing setting stops the calculation.
        if (!itens.IsEmpty() && !Txt(cab, "NUMPED").trimmed().isEmpty()) {
            if (chaveConsumidor.isEmpty())
                Mensagem(QStringLiteral("Informe o código do cliente destinado para Venda Ao Consumidor no "
                                        "NVConfig."),
                         QStringLiteral("Aviso"), 1);
            if (Txt(cab, "DNAT_TIPNAT").trimmed().isEmpty())
                Mensagem(QStringLiteral("Informe a natureza de Venda Ao Consumidor no NVConfig."),
                         QStringLiteral("Aviso"), 1);
        }
        return;
    }
    // Zero stands for no line to return to. It is also used when the current line is marked
    // ITEM_EXCLUIR 'T', and the cursor then ends on the first line.
    int lembrado = 0;
    if (principal && !itens.IsEmpty())
        lembrado = Txt(itens, "ITEM_EXCLUIR") == QLatin1String("T") ? 0 : int(Num(itens, "NUMITE"));
    // FPedidoAlterado works as a request: a call without it calculates nothing. The guard below
    // clears it after any run, detail rows included, so another run needs it set again.
    if (!FPedidoAlterado) return;
    TAcumulado a;
    bool concluido = false;
    {
        // whatever happens, the request is answered and the engine freed
        struct TGuarda {
            bool& alterado;
            ~TGuarda() { alterado = false; }
        } guarda{FPedidoAlterado};
        // the plan's commission columns
        ImpostosPedido::TOpcoes opcoes;
        opcoes.Rateia = Rateia;
        opcoes.BaseDuplaICMS = FBaseIcmsProprioMarj;
        opcoes.ExcluiICMSBasePISCOFINS = FPisSIcmsVen;
        opcoes.PercentualComissaoPlano = Num(cab, "PERCOM");
        opcoes.PercentualEntrada = Num(cab, "PERENT");
        if (Plano && Plano->Active() && !Plano->IsEmpty()) {
            const TBookmark b = Plano->GetBookmark();
            TControlesDesligados desligados(*Plano);
            // The first plan row matching FILPGT and CODPGT replaces the commission and entry
            // percentages taken from the header. Without a match the header's values stay.
            for (Plano->First(); !Plano->Eof(); Plano->Next())
                if (Txt(*Plano, "FILPGT") == Txt(cab, "FILPGT") &&
                    Txt(*Plano, "CODPGT") == Txt(cab, "CODPGT")) {
                    opcoes.ComissaoSobre = Txt(*Plano, "COMSOB").trimmed().toInt();
                    opcoes.Formula = int(Num(*Plano, "FORMUL"));
                    opcoes.PercentualComissaoPlano = Num(*Plano, "PERCOM");
                    opcoes.PercentualEntrada = Num(*Plano, "PERENT");
                    break;
                }
            if (Plano->BookmarkValid(b)) Plano->GotoBookmark(b);
        }
        // The freight table is looked up only when amounts are to be apportioned and a CODFRE is
        // given; finding its row is what turns on freight per item.
        if (Rateia && !Txt(cab, "CODFRE").trimmed().isEmpty()) {
            TCustomQuery& fre = dm.qr_Dfre;
            fre.Close();
            fre.ParamByName(QStringLiteral("CODTAB"))->SetValue(Txt(cab, "CODFRE").trimmed().toInt());
            fre.Open();
            opcoes.FretePorItem = !fre.IsEmpty();
        }

        const double fixoFilial = Num(cab, "PEROPEFIX");
        const ImpostosPedido::TResultado r =
            ImpostosPedido::Calcula(cab, itens, opcoes, [&](TDataSet& l, TImpostosItemDocumento* i) {
                Define(l, "VLRITESUB", Num(l, "VLRITE") + Num(l, "VLRSUB") + Num(l, "VLRIPIFRE"));
                if (Txt(l, "TIPPRO").trimmed() == QLatin1String("1")) {
                    // A TIPPRO 1 line takes no engine results, but the values it already holds
                    // still enter the document's totals.
                    if (principal) AcumulaTotaisItem(a, l, EntidadeIsentaICMS);
                } else if (i) {
                    // The results are stored before the line is accumulated, because
                    // AcumulaTotaisItem reads the amounts from the dataset and not from the
                    // engine's object. A line that arrives without a result is neither written nor
                    // counted.
                    GravaResultadosItem(l, *i, fixoFilial);
                    if (principal) AcumulaTotaisItem(a, l, EntidadeIsentaICMS);
                }
            });
        // This return and the next leave the header's totals as they were, and the guard clears
        // the request, so the message is not repeated until the order is marked as changed again.
        if (r.Situacao == ImpostosPedido::TSituacao::Inconsistente) {
            Mensagem(r.Mensagem, QStringLiteral("Aviso"), 1);
            return;
        }
        if (r.Situacao == ImpostosPedido::TSituacao::Erro) {
            Mensagem(QStringLiteral("Os impostos não serão mais calculados, erro ao calcular impostos: ") +
                         QStringLiteral("\r\n") + r.Mensagem,
                     QStringLiteral("Aviso"), 1);
            return;
        }

        if (principal) {
            TDataSet& det = dm.qr_IORXDET;
            if (a.TemDetalhe && det.Active()) {
                TControlesDesligados desligados(det);
                // The filter is lifted so that the details of all lines are summed, not just the
                // rows it lets through.
                det.SetFiltered(false);
                for (det.First(); !det.Eof(); det.Next())
                    AcumulaCustos(a, det);
            }
            Edita(cab);
            Define(cab, "OLD_TOTSUB", Num(cab, "TOTSUB"));
            Define(cab, "TOTSUB", a.Sub);
            Define(cab, "TOTVLRIPIFRE", a.IPIFrete);
            // Lines of 100.00 with VLRSUB of 12.00 and VLRIPIFRE of 3.00 give 115.00.
            Define(cab, "TOTITESUB", a.Valores + a.Sub + a.IPIFrete);
            // Cost plus the apportioned DESRAT is the common base of both header percentages,
            // margin and profit.
            const double base = a.Cus + a.Rateio;
            Define(cab, "PERMCOTOT", TotaisPedido::PercentualMargemCabecalho(a.MCO, base));
            Define(cab, "VLRMCOTOT", a.MCO);
            Define(cab, "PERLUCTOT", TotaisPedido::PercentualLucroCabecalho(a.Luc, base));
            Define(cab, "VLRLUCTOT", a.Luc);
        }
        concluido = true;
    }
    // Skipped when the calculation stopped early. If the remembered line number is no longer
    // found, the first line becomes current.
    if (concluido && principal && itens.Active() && !itens.IsEmpty())
        if (!lembrado || !itens.Locate(QStringLiteral("NUMITE"), lembrado)) itens.First();
}
