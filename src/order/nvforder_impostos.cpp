// The order screen's taxes: the fiscal parameters of the header and the lines, the tax
// engine's calculation of every line and of the document, the INSS of a service line.

#include "business/NVUImpostosValidacao.h"
#include "order/nvforder.h"
#include "order/NVUTotaisPlano.h"
#include "order/NVUEdicaoCampos.h"

#include "business/NVUImpostos.h"
#include "foundation/NVUFuncoes.h"
#include "order/NVUArredonda.h"
#include "foundation/NVUMensagens.h"
#include "platform/Dialogs.h"
#include "shell/NVUSessao.h"

#include <cmath>

namespace {

using EdicaoCampos::Define;
using EdicaoCampos::Edita;

using Arredonda::R2;
using Arredonda::R4;
using EdicaoCampos::Num;
using EdicaoCampos::Txt;
double Num(const TDataSet& ds, const char* campo) {
    return Num(ds, QLatin1String(campo));
}
QString Txt(const TDataSet& ds, const char* campo) {
    return Txt(ds, QLatin1String(campo));
}
bool Sim(const TDataSet& ds, const QString& campo) {
    const TField* f = ds.Active() && !ds.IsEmpty() ? ds.FindField(campo) : nullptr;
    return f && f->AsBoolean();
}
bool Sim(const TDataSet& ds, const char* campo) {
    return Sim(ds, QLatin1String(campo));
}
int Inteiro(const TDataSet& ds, const char* campo) {
    return Txt(ds, campo).trimmed().toInt();
}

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

TImpostosEstaduais* Estaduais(TImpostosValidacao* v, const TDataSet& l, const QString& s) {
    auto c = [&](const char* nome) { return QLatin1String(nome) + s; };
    auto* e = new TImpostosEstaduais(v);
    e->RegimeEspecial = TEnum::RegimeEspecialDoCodigo(Txt(l, c("IUF_REGESP")).trimmed().toInt());
    e->AliquotaICMS = Num(l, c("ICM_RESICM"));
    e->TipoTributacao = TEnum::TipoTributacaoDoCodigo(Txt(l, c("IUF_SUBTRI")).trimmed());
    e->CalculoSubstituicao = TEnum::CalculoSubstituicaoDoCodigo(Txt(l, c("IUF_CALSUB")).trimmed());
    e->PercentualMVA = Num(l, c("IUF_MVAVEN"));
    e->AliquotaICMSEspecial = Num(l, c("IES_ICMSES"));
    e->PercentualReducaoMVASimples = Num(l, c("IME_ICMSME"));
    e->PercentualReducao = Num(l, c("IRE_ICMSRE"));
    e->PercentualReducao7 = Num(l, c("IR1_ICMSR1"));
    e->PercentualReducao12 = Num(l, c("IR2_ICMSR2"));
    e->TipoReducao = TEnum::TipoReducaoDoCodigo(Txt(l, c("IUF_FLGRED")).trimmed());
    e->ReduzBaseST = Txt(l, c("IUF_REDICM")).trimmed() == QLatin1String("T");
    e->PercentualReducaoInterna = Num(l, c("IUF_REDINT"));
    e->MVAAjustada7 = Num(l, c("IUF_MVAC07"));
    e->MVAAjustada12 = Num(l, c("IUF_MVAC12"));
    e->RegimeEspecialImportados = Sim(l, c("IUF_REGESPIMP"));
    e->PercentualReducaoConsumidor = Num(l, c("IRE_REDCON"));
    e->AplicacaoReducao = TEnum::AplicacaoReducaoDoCodigo(Txt(l, c("IRE_APLCON")).trimmed());
    e->AliquotaFCP = Num(l, c("IUF_PERFCP"));
    return e;
}

TImpostosUF* Estado(TImpostosValidacao* v, const TDataSet& cab, const QString& prefixo, bool basmar) {
    auto c = [&](const char* nome) { return prefixo + QLatin1String(nome); };
    auto* uf = new TImpostosUF(v);
    uf->AliquotaInterna = Num(cab, c("_PERICM"));
    uf->AliquotaInterestadual = Num(cab, c("_ICMINT"));
    uf->NormaInterna = Sim(cab, c("_NORINT"));
    uf->AliquotaImportados = Num(cab, c("_ICMIMP"));
    uf->SetSiglaUF(Txt(cab, c("_ESTADO")).trimmed());
    if (basmar) uf->BaseMajorada = Sim(cab, c("_BASMAR"));
    return uf;
}

} // namespace

// ---- fiscal parameters ----

void TfrmOrder::BloqueiaCamposImpostos(TDataSet* Dados, bool SomenteLeitura) {
    if (!Dados) return;
    for (const char* c : kCamposImpostos)
        if (TField* f = Dados->FindField(QLatin1String(c))) f->ReadOnly = SomenteLeitura;
}

void TfrmOrder::CarregaDadosFiscaisPedido() {
    TPassosLog passos(dm.Log(), QStringLiteral("CarregaDadosFiscaisPedido"));
    TDataSet& cab = dm.qr_Pedido;
    if (!cab.Active() || cab.IsEmpty() || !Sessao) return;
    QStringList c;
    for (const char* col :
         {"UFLOJA", "BASICM_MAJ", "RED_CF", "SUBSTITUTA", "DESIPI", "TRISIM", "REGESP", "PERCRE", "VENPIS",
          "VENCOF", "ALISIM_ICMS", "OBS_DES_ST", "TIPCOM", "DESIPITRA", "SERRPS"})
        c << QStringLiteral("DFIL.%1 AS DFIL_%1").arg(QLatin1String(col));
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
    if (q->IsEmpty()) return;
    Edita(cab);
    for (int i = 0; i < q->FieldCount(); ++i) {
        const TField* f = q->Fields(i);
        Define(cab, f->FieldName, f->Value());
    }
}

void TfrmOrder::CopiaParametrosFiscaisItem(TDataSet* Destino, TDataSet* Origem) {
    if (!Destino || !Origem) return;
    TPassosLog passos(dm.Log(), QStringLiteral("CopiaParametrosFiscaisItem"));
    TDataSet& d = *Destino;
    const TDataSet& o = *Origem;
    Edita(d);
    BloqueiaCamposImpostos(Destino, false);
    auto copia = [&](const QString& para, const QString& de) {
        const TField* f = o.FindField(de);
        Define(d, para, f ? f->Value() : QVariant());
    };
    for (const char* c : kCamposEstaduais)
        copia(QLatin1String(c), QLatin1String(c));
    copia(QStringLiteral("MVAVEN"), QStringLiteral("IUF_MVAVEN"));
    for (const char* c : {"IMU_CODCID", "IMU_SITTRI", "ISS_RESISS"})
        copia(QLatin1String(c), QLatin1String(c));
    const bool semDestino = Txt(o, "IUF_SUBTRI_DEST").trimmed().isEmpty();
    Define(d, "ICMTIP", semDestino ? Txt(o, "IUF_SUBTRI") : Txt(o, "IUF_SUBTRI_DEST"));
    for (const char* c : kCamposEstaduais)
        copia(QLatin1String(c) + QStringLiteral("_DEST"),
              semDestino ? QLatin1String(c) : QLatin1String(c) + QStringLiteral("_DEST"));
    for (const char* c :
         {"IPI_RESIPI", "IRR_RESIRR", "PRO_ISEPIS", "PRO_SUBFED", "PRO_ORIPRO",    "PRO_RETCOF",
          "PRO_COD_EX", "PRO_SITIPI", "PRO_SITPIS", "PRO_VLRPIS", "PRO_VLRCOF",    "PRO_VENPIS",
          "PRO_VENCOF", "PRO_TIPMPB", "PRO_CODENQ", "PRO_IIPTPR", "PRO_VENPISIMP", "PRO_VENCOFIMP",
          "CUSPRO",     "CUSMAR",     "CLSABC",     "PRO_FOR060"})
        copia(QLatin1String(c), QLatin1String(c));
    {
        const TTabelaPreco tabela = TabelaUtilizada();
        AjustaCustoEmbalagem(Destino, FilialDocumento(), Txt(d, "FILMAT"), Txt(d, "CODMAT"),
                             int(Num(d, "CODCOR")), int(Num(d, "CODTAM")), tabela.Filial,
                             tabela.Codigo.trimmed().toInt());
    }
    for (const char* c : {"PERSOC", "PERCOM", "PRO_PROCON", "NCM_QTDLIM_PJ", "NCM_QTDLIM_PF"})
        copia(QLatin1String(c), QLatin1String(c));
    CalculaMargemContribuicao(Destino, Origem);
    BloqueiaCamposImpostos(Destino, true);
}

void TfrmOrder::AtualizaInformacoesEstadoDestino() {
    TPassosLog passos(dm.Log(), QStringLiteral("AtualizaInformacoesEstadoDestino"));
    TDataSet& cab = dm.qr_Pedido;
    const QString uf = CampoPedido(QStringLiteral("EENT_SIGEST"));
    if (uf == CampoPedido(QStringLiteral("OLD_EENT_SIGEST"))) return;
    const TTabelaPreco tabela = TabelaUtilizada();
    const QString filial = Tela.Valor(QStringLiteral("EditFilial"));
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
    GuardaItemAtual();
    if (itens.Active()) {
        TControlesDesligados desligados(itens);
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
        if (det.State() == TDataSetState::dsEdit) det.Post();
    }
    passos.Passo(QStringLiteral("6"));
    auto q = AbreConsulta(Conexao(),
                          {QStringLiteral("SELECT PERICM, ICMINT, NORINT, ICMIMP, ESTADO, BASMAR FROM TD_EST"
                                          " WHERE ESTADO = :ESTADO")},
                          {{QStringLiteral("ESTADO"), uf}});
    passos.Passo(QStringLiteral("7"));
    Edita(cab);
    for (const char* c : {"PERICM", "ICMINT", "ICMIMP", "ESTADO", "NORINT", "BASMAR"})
        Define(cab, QStringLiteral("DEST2_") + QLatin1String(c),
               q->IsEmpty() ? QVariant() : QVariant(Txt(*q, c)));
    Define(cab, "OLD_EENT_SIGEST", uf);
    RestauraItemAtual();
    passos.Passo(QStringLiteral("8"));
}

void TfrmOrder::CalculaINSSItem() {
    TDataSet& l = dm.qr_Item;
    if (!l.Active() || Txt(l, "TIPPRO").trimmed() != QLatin1String("1")) return;
    TPassosLog passos(dm.Log(), QStringLiteral("CalculaINSSItem"));
    const double inssAnterior = R4(Num(l, "VLRINSS")), rateioAnterior = R4(Num(l, "DESRAT"));
    Edita(l);
    const double inss = R2(Num(l, "PERINSS") / 100 * Num(l, "BASINSS"));
    Define(l, "VLRINSS", inss);
    if (FAplInssComoDescOrd) Define(l, "DESRAT", inss + (rateioAnterior - inssAnterior));
}

bool TfrmOrder::ExisteItemSemPeso() {
    TDataSet& itens = dm.qr_Item;
    if (!FEnviarEntrega || !itens.Active() || itens.IsEmpty()) return false;
    TControlesDesligados desligados(itens);
    const TBookmark atual = itens.GetBookmark();
    bool existe = false;
    for (itens.First(); !itens.Eof() && !existe; itens.Next()) {
        const QString tipent = Txt(itens, "TIPENT").trimmed();
        existe = Num(itens, "PESBRU") == 0 && Txt(itens, "FLGEST") != QLatin1String("C") &&
                 tipent != QLatin1String("0") && tipent != QLatin1String("3") &&
                 Txt(itens, "TIPPRO").trimmed() == QLatin1String("0");
        if (existe) break;
    }
    if (itens.BookmarkValid(atual)) itens.GotoBookmark(atual);
    return existe;
}

std::function<void(const QString&, const QString&, const QString&)> MostraHistoricoVendaSimplificado;

void TfrmOrder::btnBuscaHistoricoVendaSimplificadoClick(const QString& /*Sender*/) {
    if (!TemPermissao(371)) {
        Mensagem(QStringLiteral("Usuário não tem permissão para acessar a tela de Histórico de vendas "
                                "simplificado!"),
                 QStringLiteral("Aviso"), 1);
        return;
    }
    TPassosLog passos(dm.Log(), QStringLiteral("btnBuscaHistoricoVendaSimplificadoClick"));
    const bool semCliente = Tela.Texto(QStringLiteral("cb_FilCli")).trimmed().isEmpty();
    if (MostraHistoricoVendaSimplificado)
        MostraHistoricoVendaSimplificado(Sessao ? Sessao->FilialAtual : QString(),
                                         semCliente ? QString() : Tela.Texto(QStringLiteral("cb_FilCli")),
                                         semCliente ? QString() : Tela.Texto(QStringLiteral("cb_CodCli")));
}

// ---- the order's taxes ----

namespace {

// The accumulators of one run over the main lines.
struct TAcumulado {
    double Valores = 0, Sub = 0, IPIFrete = 0, OpeFix = 0, MCO = 0, Cus = 0, Rateio = 0, Luc = 0;
    bool TemDetalhe = false;
};

void AcumulaCustos(TAcumulado& a, const TDataSet& l) {
    a.OpeFix += R2(Num(l, "VLROPEFIX"));
    a.MCO += Num(l, "VLRMCO");
    a.Cus += R2(Num(l, "VLRCUS"));
    a.Rateio += R2(Num(l, "DESRAT"));
    a.Luc += R2(Num(l, "VLRLUC"));
}

void AcumulaTotaisItem(TAcumulado& a, const TDataSet& l, bool EntidadeIsenta) {
    const double q = Txt(l, "FLGEST") == QLatin1String("E") ? Num(l, "QTDENT") : Num(l, "QTDITE");
    double v = Num(l, "VLRITE") * q;
    if (EntidadeIsenta) v -= Num(l, "ISEICM");
    a.Valores += R2(v);
    a.Sub += Num(l, "VLRSUB");
    a.IPIFrete += Num(l, "VLRIPIFRE");
    if (Txt(l, "TIPDET").trimmed().isEmpty())
        AcumulaCustos(a, l);
    else
        a.TemDetalhe = true;
}

// The engine's results of one line into the line.
void GravaResultadosItem(TDataSet& l, TImpostosItemDocumento& i, double PEROPEFIXFilial) {
    const TImpostosProdutoServico* perfil = i.ImpostosProdutoServico();
    Define(l, "REDICM", i.PercentualReducaoBaseICMS);
    Define(l, "REDSUB", i.PercentualReducaoBaseST);
    Define(l, "BASSTC", perfil ? perfil->BaseICMSSTRetido : 0);
    Define(l, "VLRSTC", perfil ? perfil->ValorICMSSTRetido : 0);
    Define(l, "MVAVEN", i.PercentualMVA);
    Define(l, "DESRAT", i.DescontoAcrescimoRateado);
    Define(l, "VLRSEG", i.SeguroRateado);
    Define(l, "TAXICM", i.AliquotaICMSAplicada);
    Define(l, "TAXSUB", i.AliquotaICMSST);
    Define(l, "ICMTIP", TEnum::CodigoTipoTributacao(i.TipoTributacao));
    Define(l, "BASICM", i.BaseICMS);
    Define(l, "VLRICM", i.ValorICMS);
    Define(l, "BASIPI", i.BaseIPI);
    Define(l, "VLRIPI", i.ValorIPI);
    Define(l, "BASSUB", i.BaseICMSST);
    Define(l, "VLRSUB", i.ValorICMSST);
    Define(l, "VLRIPIFRE", i.ValorIPIFrete);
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
    const double limiteLucro = 999999.9999;
    Define(l, "PERLUC",
           std::fabs(i.PercentualLucro) <= limiteLucro ? i.PercentualLucro
                                                       : std::copysign(limiteLucro, i.PercentualLucro));
    double fixo = i.PercentualDespesaFixa >= 0 ? i.PercentualDespesaFixa : PEROPEFIXFilial;
    if (std::fabs(fixo) > 999.9999) fixo = std::copysign(999.9999, fixo);
    Define(l, "PEROPEFIX", fixo);
    const double s = i.ValorDespesaFixa + i.ValorLucro;
    const double base = i.PrecoVenda() + i.DescontoAcrescimoRateado;
    const double p = base != 0 ? R4(s / base * 100) : 0;
    if (R4(s) > 0 && base != 0 && p < 1000) {
        Define(l, "PERMCO", p);
        Define(l, "VLRMCO", s);
    } else {
        Define(l, "PERMCO", 0.0);
        Define(l, "VLRMCO", 0.0);
    }
}

} // namespace

void TfrmOrder::CalculaImpostosComTotais(TDataSet* Cabecalho, TDataSet* Itens, bool Rateia, TDataSet* Plano) {
    GravaLogPedido(QStringLiteral("CalculaImpostosComTotais"), QStringLiteral("1"));
    CalculaImpostosDocumento(Cabecalho, Itens, Rateia, Plano);
    TDataSet& cab = *Cabecalho;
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
            p.Desconto = Num(cab, "PLA_DE1IDE") < 0;
            p.Percentual = std::fabs(Num(cab, "PLA_DE1IDE"));
        }
        // the count with the entry as one payment, only when the plan has an entry
        p.Parcelas = TotaisPlano::ParcelasComEntrada(int(Num(cab, "QTDPAR")), Num(cab, "PLA_PRIIDE"));
        p.Automatico = FRecalculaPedido;
        p.UsaCalcJurosII = true;
        if (CalculeTotaisPlano(p)) {
            Edita(cab);
            Define(cab, "OLD_SINAL", Num(cab, "SINAL"));
            Define(cab, "OLD_VLRPAR", R2(Num(cab, "VLRPAR")));
            Define(cab, "OLD_TOTSUB", Num(cab, "TOTSUB"));
            TotalGeralPedido();
        }
        GeraParcelas(true, false, true, false, true);
    }
    GravaLogPedido(QStringLiteral("CalculaImpostoComTotais"), QStringLiteral("2"));
}

void TfrmOrder::CalculaImpostosDocumento(TDataSet* Cabecalho, TDataSet* Itens, bool Rateia, TDataSet* Plano) {
    TDataSet& cab = *Cabecalho;
    TDataSet& itens = *Itens;
    if (!cab.Active() || cab.IsEmpty() || !itens.Active()) return;
    const bool principal = Itens != &dm.qr_IORXDET;
    const QString chaveConsumidor = Txt(cab, "CFG_CHAVEPARCEIRO").trimmed();
    if (chaveConsumidor.isEmpty() || Txt(cab, "DNAT_TIPNAT").trimmed().isEmpty()) {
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
    int lembrado = 0;
    if (principal && !itens.IsEmpty())
        lembrado = Txt(itens, "ITEM_EXCLUIR") == QLatin1String("T") ? 0 : int(Num(itens, "NUMITE"));
    if (!FPedidoAlterado) return;
    TAcumulado a;
    bool concluido = false;
    {
        // whatever happens, the request is answered and the engine freed
        struct TGuarda {
            bool& alterado;
            ~TGuarda() { alterado = false; }
        } guarda{FPedidoAlterado};
        const auto impostos = std::make_unique<TImpostos>();
        TImpostosValidacao* v = impostos->ImpostosValidacao();

        auto* cfg = new TImpostosConfiguracoes(v);
        cfg->SetChaveParceiroVendaAoConsumidor(chaveConsumidor);
        cfg->CSTTributadoTransferencia = Sim(cab, "CFG_TRANSPICM");
        cfg->PercentualPartilhaICMS = Num(cab, "CFG_PERPARICM");
        cfg->PercentualIPITransferencia = Num(cab, "CFG_PERIPITRA");
        cfg->PercentualIPIAtacado = Num(cab, "CFG_PERIPIATA");
        cfg->ClienteRevendaSemIE = Txt(cab, "CFG_CLIREVSEMIE") == QLatin1String("T");
        cfg->ConsumidorFinalSempre = Txt(cab, "CFG_CKPACONSFI") == QLatin1String("T");
        cfg->BaseDuplaICMS = FBaseIcmsProprioMarj;
        cfg->ValidaCEST = false;
        cfg->ValidaCodEnquadramentoIPI = false;
        cfg->DispensaTesteNatureza = false;
        impostos->SetConfiguracoes(cfg);

        auto* doc = new TImpostosDocumento(v);
        impostos->SetDocumento(doc);
        doc->Rateia = Rateia;
        doc->DescontoAcrescimo = Rateia ? Num(cab, "VLRDES") : 0;
        bool fretePorItem = false;
        if (Rateia && !Txt(cab, "CODFRE").trimmed().isEmpty()) {
            TCustomQuery& fre = dm.qr_Dfre;
            fre.Close();
            fre.ParamByName(QStringLiteral("CODTAB"))->SetValue(Txt(cab, "CODFRE").trimmed().toInt());
            fre.Open();
            fretePorItem = !fre.IsEmpty();
        }
        doc->FretePorItem = fretePorItem;
        doc->Frete = Rateia && !fretePorItem ? Num(cab, "VLRFRE") : 0;
        doc->Seguro = Rateia ? Num(cab, "VLRSEG") : 0;
        doc->OutrasDespesas = 0;
        doc->ValorEntrada = Num(cab, "SINAL");
        doc->ValorParcelas = R2(Num(cab, "QTDPAR") * Num(cab, "VLRPAR"));

        auto* filial = new TImpostosFilial(v);
        filial->UF = Txt(cab, "DFIL_UFLOJA").trimmed();
        filial->BaseICMSMajorada = Sim(cab, "DFIL_BASICM_MAJ");
        filial->ReducaoConsumidorFinal = Sim(cab, "DFIL_RED_CF");
        filial->SubstitutoTributario = Sim(cab, "DFIL_SUBSTITUTA");
        filial->PercentualDespesaVariavel = Num(cab, "PEROPE");
        filial->PercentualDespesaFixa = Num(cab, "PEROPEFIX");
        const QString regime = Txt(cab, "DFIL_REGTRILUC").trimmed();
        filial->RegimeTributario = regime == QLatin1String("S")   ? 0
                                   : regime == QLatin1String("E") ? 3
                                   : regime == QLatin1String("R") ? 2
                                                                  : 1;
        filial->ContribuinteIPI = Sim(cab, "DFIL_DESIPI");
        filial->IncluiIPIBaseICMS = false;
        filial->TributacaoSimples = TEnum::TributacaoSimplesDoCodigo(Txt(cab, "DFIL_TRISIM").trimmed());
        filial->RegimeEspecial = TEnum::RegimeEspecialDoCodigo(Inteiro(cab, "DFIL_REGESP"));
        filial->PermiteCreditoSimples = Txt(cab, "DFIL_PERCRE") == QLatin1String("T");
        filial->AliquotaPIS = Currency::FromDouble(Num(cab, "DFIL_VENPIS"));
        filial->AliquotaCOFINS = Currency::FromDouble(Num(cab, "DFIL_VENCOF"));
        filial->AliquotaCreditoSimples = Currency::FromDouble(Num(cab, "DFIL_ALISIM_ICMS"));
        filial->ObservacaoST = Txt(cab, "DFIL_OBS_DES_ST");
        filial->TipoComercio = TEnum::TipoComercioDoCodigo(Txt(cab, "DFIL_TIPCOM").trimmed());
        filial->DestacaIPITransferencia = Txt(cab, "DFIL_DESIPITRA") == QLatin1String("T");
        filial->CNPJ = Txt(cab, "CGCFIL");
        doc->SetFilial(filial);

        auto* parceiro = new TImpostosParceiro(v);
        const QString chave = Txt(cab, "FILCLI") + Txt(cab, "CODCLI");
        parceiro->SetChaveParceiro(chave);
        const bool consumidor = chave == chaveConsumidor;
        if (consumidor) {
            parceiro->OptanteSimples = true;
            parceiro->Isento = true;
            parceiro->InscricaoEstadual = QStringLiteral("ISENTO");
            parceiro->TipoDocumento = TEnumTipoDocumento::Outro;
            parceiro->TipoPessoa = TEnumTipoPessoa::Nenhum;
        } else {
            parceiro->OptanteSimples = Sim(cab, "SIMPLE");
            parceiro->Isento = Sim(cab, "CLI_ISENTO");
            parceiro->InscricaoEstadual = Txt(cab, "CLI_INSEST");
            parceiro->TipoDocumento = TEnum::TipoDocumentoDoCodigo(Txt(cab, "CLI_TIPDOC").trimmed());
            parceiro->TipoPessoa = TEnum::TipoPessoaDoCodigo(Inteiro(cab, "CLI_FLGTIP"));
        }
        parceiro->TipoEntidade = TEnum::TipoEntidadeDoCodigo(Txt(cab, "CLI_DETTIP").trimmed());
        parceiro->EntidadeIsenta = Txt(cab, "CLI_ENTISE") == QLatin1String("T");
        parceiro->Contribuinte = Txt(cab, "CLI_CONTRIBUINTE") == QLatin1String("T");
        parceiro->CodigoPais = 1058;
        parceiro->InscricaoSUFRAMA = Txt(cab, "CLI_SUFRAM");
        parceiro->NumeroDocumento = Txt(cab, "CLI_NUMDOC");
        doc->SetParceiro(parceiro);

        auto* natureza = new TImpostosNatureza(v);
        natureza->Tributada = Sim(cab, "DNAT_TRIBUT");
        natureza->TextoServin = Txt(cab, "DNAT_SERVIN");
        natureza->Tipo = TEnum::TipoNaturezaDoCodigo(Txt(cab, "DNAT_TIPNAT").trimmed());
        natureza->CSTNormal = Txt(cab, "DNAT_CSTNOR");
        natureza->CSTSubstituicao = Txt(cab, "DNAT_CST_ST");
        natureza->CFOPInterno = Txt(cab, "DNAT_NATDEN");
        natureza->CFOPInterestadual = Txt(cab, "DNAT_NATFOR");
        natureza->Financeira = Txt(cab, "DNAT_FINANC") == QLatin1String("T");
        natureza->ConsumoLocal = Txt(cab, "DNAT_CONLOC") == QLatin1String("T");
        doc->SetNatureza(natureza);

        doc->SetUFOrigem(Estado(v, cab, QStringLiteral("DEST"), false));
        const QString entrega = Txt(cab, "EENT_SIGEST").trimmed();
        const bool outroEstado =
            !consumidor && !entrega.isEmpty() && Txt(cab, "DFIL_UFLOJA").trimmed() != entrega;
        doc->SetUFDestino(
            Estado(v, cab, outroEstado ? QStringLiteral("DEST2") : QStringLiteral("DEST"), true));

        if (!doc->Valida()) {
            Mensagem(
                QStringLiteral("Houve inconsistência no cálculo de impostos |FImpostos.Documento.Valida|."),
                QStringLiteral("Aviso"), 1);
            return;
        }
        const bool destinoProprio = doc->UFOrigem()->SiglaUF() != doc->UFDestino()->SiglaUF();

        // the plan's commission columns
        double comSob = 0, formul = 0, perComPlano = Num(cab, "PERCOM"), perEnt = Num(cab, "PERENT");
        if (Plano && Plano->Active() && !Plano->IsEmpty()) {
            const TBookmark b = Plano->GetBookmark();
            TControlesDesligados desligados(*Plano);
            for (Plano->First(); !Plano->Eof(); Plano->Next())
                if (Txt(*Plano, "FILPGT") == Txt(cab, "FILPGT") &&
                    Txt(*Plano, "CODPGT") == Txt(cab, "CODPGT")) {
                    comSob = Txt(*Plano, "COMSOB").trimmed().toInt();
                    formul = Num(*Plano, "FORMUL");
                    perComPlano = Num(*Plano, "PERCOM");
                    perEnt = Num(*Plano, "PERENT");
                    break;
                }
            if (Plano->BookmarkValid(b)) Plano->GotoBookmark(b);
        }

        {
            TControlesDesligados desligados(itens);
            const int atual = itens.IsEmpty() ? 0 : int(Num(itens, "NUMITE"));
            for (itens.First(); !itens.Eof(); itens.Next()) {
                if (Txt(itens, "FLGEST") == QLatin1String("C") || R4(Num(itens, "QTDITE")) <= 0 ||
                    Txt(itens, "TIPPRO").trimmed().toInt() != 0)
                    continue;
                const double q = Num(itens, "QTDITE");
                auto* item = new TImpostosItemDocumento(v);
                auto* produto = new TImpostosProduto(v);
                produto->SetEstaduaisOrigem(Estaduais(v, itens, QString()));
                produto->SetEstaduaisDestino(
                    Estaduais(v, itens, destinoProprio ? QStringLiteral("_DEST") : QString()));
                auto* federais = new TImpostosFederais;
                federais->AliquotaIPI = Num(itens, "IPI_RESIPI");
                federais->AliquotaIR = Num(itens, "IRR_RESIRR");
                federais->IsentoPIS = Sim(itens, "PRO_ISEPIS");
                federais->SubstituicaoFederal = Sim(itens, "PRO_SUBFED");
                federais->RetemCOFINS = Sim(itens, "PRO_RETCOF");
                federais->SituacaoIPI = Txt(itens, "PRO_SITIPI");
                federais->SituacaoPIS = Txt(itens, "PRO_SITPIS");
                federais->ValorPISUnidade = Num(itens, "PRO_VLRPIS");
                federais->ValorCOFINSUnidade = Num(itens, "PRO_VLRCOF");
                federais->AliquotaPIS = Num(itens, "PRO_VENPIS");
                federais->AliquotaCOFINS = Num(itens, "PRO_VENCOF");
                federais->AliquotaPISImportacao = Num(itens, "PRO_VENPISIMP");
                federais->AliquotaCOFINSImportacao = Num(itens, "PRO_VENCOFIMP");
                federais->TipoMPB = TEnum::TipoMPBDoCodigo(Txt(itens, "PRO_TIPMPB").trimmed());
                federais->PercentualCSLL = Num(itens, "PERSOC");
                federais->CodigoEnquadramentoIPI = Inteiro(itens, "PRO_CODENQ");
                federais->ExcluiICMSBasePISCOFINS = FPisSIcmsVen;
                produto->SetFederais(federais);
                produto->BaseICMSSTRetido = R2(Num(itens, "ICO_BASSUB") * q);
                produto->ValorICMSSTRetido = R2(Num(itens, "ICO_VLR_ST") * q);
                produto->BaseIPIEntrada = R2(Num(itens, "ICO_BASIPI") * q);
                produto->ValorIPIEntrada = R2(Num(itens, "ICO_VLRIPI") * q);
                produto->FreteEntrada = R2(Num(itens, "ICO_VLRFRE") * q);
                produto->ValorICMSEntrada = R2(Num(itens, "ICO_VLRICM") * q);
                produto->Origem = TEnum::OrigemProdutoDoCodigo(Inteiro(itens, "PRO_ORIPRO"));
                produto->STRetidoFornecedor = Txt(itens, "PRO_FOR060") == QLatin1String("T");
                produto->ProducaoPropria = Txt(itens, "PRO_IIPTPR") == QLatin1String("T");
                produto->CEST = Txt(itens, "PRO_CODCES");
                item->SetImpostosProdutoServico(produto);

                item->Chave = QString::number(int(Num(itens, "NUMITE")));
                item->ChaveProduto = Txt(itens, "FILMAT") + Txt(itens, "CODMAT");
                item->SetPrecoVenda(Num(itens, "VLRCUS"));
                item->SetQuantidadeVendida(q);
                item->SetPrecoUnitarioSemVariacoes(Num(itens, "VLRENT"));
                item->ValorItem = Num(itens, "VLRITE");
                item->FreteRateado = Num(itens, "VLRFRE");
                item->SeguroRateado = Num(itens, "VLRSEG");
                item->DescontoAcrescimoRateado = Num(itens, "DESRAT");
                item->BaseICMS = Num(itens, "BASICM");
                item->ValorICMS = Num(itens, "VLRICM");
                item->BaseICMSST = Num(itens, "BASSUB");
                item->ValorICMSST = Num(itens, "VLRSUB");
                item->Cancelado = false;
                item->CustoProduto = Num(itens, "CUSPRO") * q;
                item->CustoComMargem = Num(itens, "CUSMAR") * q;
                const QString temdes = Txt(itens, "TEMDES");
                item->EmPromocao = Txt(itens, "PROMOC") != QLatin1String("N");
                item->PermiteDescontoPromocao =
                    temdes == QLatin1String("T") ||
                    (temdes == QLatin1String("X") && Txt(cab, "CFG_DESCPMORD") == QLatin1String("T"));
                item->PercentualDespesaVariavel = Num(itens, "PERVAR");
                item->PercentualDespesaFixa = Num(itens, "PERFIX");
                item->ProdutoSugerido = Txt(itens, "PROSUG") == QLatin1String("T");
                item->TipoEntrega = TEnum::TipoEntregaDoCodigo(Txt(itens, "TIPENT").trimmed());
                item->CSTInformado.clear();
                item->TestaNatureza = true;
                TComissao& comissao = item->Comissao();
                comissao.SetComissaoSobre(int(comSob));
                comissao.SetFormula(int(formul));
                comissao.PercentualPlano = perComPlano;
                comissao.PercentualEntrada = perEnt;
                comissao.PercentualVendedor = Num(cab, "VEND_PERCOM");
                comissao.PercentualItem = Num(itens, "PERCOM");
                doc->Itens()->Add(item);
            }
            if (atual && !itens.Locate(QStringLiteral("NUMITE"), atual)) itens.First();
        }

        if (doc->FretePorItem) {
            doc->SomaFrete();
            Edita(cab);
            Define(cab, "VLRFRE", doc->Frete);
            Define(cab, "EMIDES", R4(Num(cab, "VLRFRE")) > 0 ? QStringLiteral("T") : QStringLiteral("F"));
        }

        try {
            impostos->Calcula();
        } catch (const std::exception& e) {
            Mensagem(QStringLiteral("Os impostos não serão mais calculados, erro ao calcular impostos: ") +
                         QStringLiteral("\r\n") + TextoAoUsuario(QString::fromUtf8(e.what())),
                     QStringLiteral("Aviso"), 1);
            return;
        }

        {
            TControlesDesligados desligados(itens);
            const int atual = itens.IsEmpty() ? 0 : int(Num(itens, "NUMITE"));
            const double fixoFilial = Num(cab, "PEROPEFIX");
            for (itens.First(); !itens.Eof(); itens.Next()) {
                if (Txt(itens, "FLGEST") == QLatin1String("C")) continue;
                TImpostosItemDocumento* i = doc->LocalizaItem(QString::number(int(Num(itens, "NUMITE"))));
                Edita(itens);
                Define(itens, "VLRITESUB",
                       Num(itens, "VLRITE") + Num(itens, "VLRSUB") + Num(itens, "VLRIPIFRE"));
                if (Txt(itens, "TIPPRO").trimmed() == QLatin1String("1")) {
                    if (principal) AcumulaTotaisItem(a, itens, EntidadeIsentaICMS);
                } else if (i) {
                    GravaResultadosItem(itens, *i, fixoFilial);
                    if (principal) AcumulaTotaisItem(a, itens, EntidadeIsentaICMS);
                }
                itens.Post();
            }
            if (atual && !itens.Locate(QStringLiteral("NUMITE"), atual)) itens.First();
        }

        if (principal) {
            TDataSet& det = dm.qr_IORXDET;
            if (a.TemDetalhe && det.Active()) {
                TControlesDesligados desligados(det);
                det.SetFiltered(false);
                for (det.First(); !det.Eof(); det.Next())
                    AcumulaCustos(a, det);
            }
            Edita(cab);
            Define(cab, "OLD_TOTSUB", Num(cab, "TOTSUB"));
            Define(cab, "TOTSUB", a.Sub);
            Define(cab, "TOTVLRIPIFRE", a.IPIFrete);
            Define(cab, "TOTITESUB", a.Valores + a.Sub + a.IPIFrete);
            const double base = a.Cus + a.Rateio;
            double permco = 0;
            if (R4(base) > 0 && a.MCO > 0) {
                permco = R4(a.MCO / base * 100);
                if (permco < -999.9999) permco = -9999999;
                if (permco > 999.9999) permco = 9999999;
            }
            Define(cab, "PERMCOTOT", permco);
            Define(cab, "VLRMCOTOT", a.MCO);
            double perluc = 0;
            if (R4(base) > 0) {
                perluc = R4(a.Luc / base * 100);
                if (std::fabs(perluc) >= 999999.9999) perluc = std::copysign(999999.9999, perluc);
            }
            Define(cab, "PERLUCTOT", perluc);
            Define(cab, "VLRLUCTOT", a.Luc);
        }
        concluido = true;
    }
    if (concluido && principal && itens.Active() && !itens.IsEmpty())
        if (!lembrado || !itens.Locate(QStringLiteral("NUMITE"), lembrado)) itens.First();
}
