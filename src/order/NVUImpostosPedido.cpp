/*
 * Feeds an order's header and lines to the tax engine and writes the results back to the lines.
 * Calcula runs the whole path: it builds configuration, branch, partner, nature and states from
 * the header, has the document validated, adds an item for each line that qualifies, lets the
 * engine calculate, then walks the lines again with the caller's GravaLinha. The two passes are
 * tied together by the line number NUMITE, used as the item's key. The builder functions only read
 * the data sets; lines change in the last pass, and the header just when freight is counted per
 * item.
 */
#include "order/NVUImpostosPedido.h"

#include "business/NVUImpostos.h"
#include "business/NVUImpostosValidacao.h"
#include "order/NVUArredonda.h"
#include "order/NVUEdicaoCampos.h"
#include "order/nvdorder.h"

#include <memory>

namespace ImpostosPedido {

namespace {

using Arredonda::R2;
using Arredonda::R4;
using EdicaoCampos::Define;
using EdicaoCampos::Edita;
using EdicaoCampos::Num;
using EdicaoCampos::Txt;

// A closed or empty data set, or one without the column, reads as false instead of failing.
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

// The state parameters of a line's product: without suffix the branch's state, with "_DEST"
// the delivery state's.
TImpostosEstaduais* Estaduais(TImpostosValidacao* v, const TDataSet& l, const QString& s) {
    // Joins column and suffix: "IUF_PERFCP" with "_DEST" reads IUF_PERFCP_DEST. Both sets of
    // columns therefore need the same names apart from the suffix.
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
    // Read only for the destination: Calcula passes false for the origin, whose BaseMajorada keeps
    // the value its constructor gave it.
    if (basmar) uf->BaseMajorada = Sim(cab, c("_BASMAR"));
    return uf;
}

TImpostosConfiguracoes* Configuracoes(TImpostosValidacao* v, const TDataSet& cab, const TOpcoes& o) {
    auto* cfg = new TImpostosConfiguracoes(v);
    // Trimmed here as in Calcula, which compares the same column with the partner's key to
    // recognise a consumer sale.
    cfg->SetChaveParceiroVendaAoConsumidor(Txt(cab, "CFG_CHAVEPARCEIRO").trimmed());
    cfg->CSTTributadoTransferencia = Sim(cab, "CFG_TRANSPICM");
    cfg->PercentualPartilhaICMS = Num(cab, "CFG_PERPARICM");
    cfg->PercentualIPITransferencia = Num(cab, "CFG_PERIPITRA");
    cfg->PercentualIPIAtacado = Num(cab, "CFG_PERIPIATA");
    cfg->ClienteRevendaSemIE = Txt(cab, "CFG_CLIREVSEMIE") == QLatin1String("T");
    cfg->ConsumidorFinalSempre = Txt(cab, "CFG_CKPACONSFI") == QLatin1String("T");
    cfg->BaseDuplaICMS = o.BaseDuplaICMS;
    // These three switches are fixed for the order and come neither from the header nor from the
    // options.
    cfg->ValidaCEST = false;
    cfg->ValidaCodEnquadramentoIPI = false;
    cfg->DispensaTesteNatureza = false;
    return cfg;
}

TImpostosFilial* Filial(TImpostosValidacao* v, const TDataSet& cab) {
    auto* filial = new TImpostosFilial(v);
    filial->UF = Txt(cab, "DFIL_UFLOJA").trimmed();
    filial->BaseICMSMajorada = Sim(cab, "DFIL_BASICM_MAJ");
    filial->ReducaoConsumidorFinal = Sim(cab, "DFIL_RED_CF");
    filial->SubstitutoTributario = Sim(cab, "DFIL_SUBSTITUTA");
    filial->PercentualDespesaVariavel = Num(cab, "PEROPE");
    filial->PercentualDespesaFixa = Num(cab, "PEROPEFIX");
    const QString regime = Txt(cab, "DFIL_REGTRILUC").trimmed();
    // Codes "S", "E" and "R" become 0, 3 and 2; anything else, a blank included, becomes 1.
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
    return filial;
}

// The partner; the consumer-sale partner is a Simples, exempt partner registered "ISENTO".
TImpostosParceiro* Parceiro(TImpostosValidacao* v, const TDataSet& cab, bool Consumidor) {
    auto* parceiro = new TImpostosParceiro(v);
    parceiro->SetChaveParceiro(Txt(cab, "FILCLI") + Txt(cab, "CODCLI"));
    // The consumer's tax identity is fixed here, so what the header says about Simples, exemption,
    // registration, document type and person type is ignored.
    if (Consumidor) {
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
    // From here on both kinds of partner take their data from the header, except for the country
    // code, which is a constant.
    parceiro->TipoEntidade = TEnum::TipoEntidadeDoCodigo(Txt(cab, "CLI_DETTIP").trimmed());
    parceiro->EntidadeIsenta = Txt(cab, "CLI_ENTISE") == QLatin1String("T");
    parceiro->Contribuinte = Txt(cab, "CLI_CONTRIBUINTE") == QLatin1String("T");
    parceiro->CodigoPais = 1058;
    parceiro->InscricaoSUFRAMA = Txt(cab, "CLI_SUFRAM");
    parceiro->NumeroDocumento = Txt(cab, "CLI_NUMDOC");
    return parceiro;
}

TImpostosNatureza* Natureza(TImpostosValidacao* v, const TDataSet& cab) {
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
    return natureza;
}

// The engine's item of the current line.
TImpostosItemDocumento* Item(TImpostosValidacao* v, const TDataSet& cab, const TDataSet& itens,
                             bool DestinoProprio, const TOpcoes& o) {
    const double q = Num(itens, "QTDITE");
    auto* item = new TImpostosItemDocumento(v);
    auto* produto = new TImpostosProduto(v);
    produto->SetEstaduaisOrigem(Estaduais(v, itens, QString()));
    // Unless the delivery state's own columns are in use, the destination gets a second object
    // read from the same columns as the origin.
    produto->SetEstaduaisDestino(Estaduais(v, itens, DestinoProprio ? QStringLiteral("_DEST") : QString()));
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
    federais->ExcluiICMSBasePISCOFINS = o.ExcluiICMSBasePISCOFINS;
    produto->SetFederais(federais);
    // The ICO_ amounts are multiplied by the line's quantity before R2 is applied: 1.50 on a line
    // of 4 gives 6.00.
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

    // The key is the line number as whole-number text, and Calcula must build it the same way to
    // find the item again: NUMITE 3 gives "3".
    item->Chave = QString::number(int(Num(itens, "NUMITE")));
    item->ChaveProduto = Txt(itens, "FILMAT") + Txt(itens, "CODMAT");
    item->SetPrecoVenda(Num(itens, "VLRCUS"));
    item->SetQuantidadeVendida(q);
    item->SetPrecoUnitarioSemVariacoes(Num(itens, "VLRENT"));
    item->ValorItem = Num(itens, "VLRITE");
    item->FreteRateado = Num(itens, "VLRFRE");
    item->SeguroRateado = Num(itens, "VLRSEG");
    item->DescontoAcrescimoRateado = Num(itens, "DESRAT");
    // The tax amounts already on the line go in as starting values; GravaImpostosItem writes the
    // item's values to the same four columns.
    item->BaseICMS = Num(itens, "BASICM");
    item->ValorICMS = Num(itens, "VLRICM");
    item->BaseICMSST = Num(itens, "BASSUB");
    item->ValorICMSST = Num(itens, "VLRSUB");
    // Calcula leaves out lines with FLGEST "C" before it calls this function, so a constant is
    // enough.
    item->Cancelado = false;
    item->CustoProduto = Num(itens, "CUSPRO") * q;
    item->CustoComMargem = Num(itens, "CUSMAR") * q;
    const QString temdes = Txt(itens, "TEMDES");
    // Only "N" means no promotion; another value, an empty one included, counts as a promotion.
    item->EmPromocao = Txt(itens, "PROMOC") != QLatin1String("N");
    // TEMDES "T" allows the discount outright, "X" leaves it to the header's CFG_DESCPMORD, and
    // other values refuse it.
    item->PermiteDescontoPromocao =
        temdes == QLatin1String("T") ||
        (temdes == QLatin1String("X") && Txt(cab, "CFG_DESCPMORD") == QLatin1String("T"));
    item->PercentualDespesaVariavel = Num(itens, "PERVAR");
    item->PercentualDespesaFixa = Num(itens, "PERFIX");
    item->ProdutoSugerido = Txt(itens, "PROSUG") == QLatin1String("T");
    item->TipoEntrega = TEnum::TipoEntregaDoCodigo(Txt(itens, "TIPENT").trimmed());
    item->CSTInformado.clear();
    item->TestaNatureza = true;
    // Taken by reference, so the settings below reach the item itself; a copy would lose them.
    TComissao& comissao = item->Comissao();
    comissao.SetComissaoSobre(o.ComissaoSobre);
    comissao.SetFormula(o.Formula);
    comissao.PercentualPlano = o.PercentualComissaoPlano;
    comissao.PercentualEntrada = o.PercentualEntrada;
    comissao.PercentualVendedor = Num(cab, "VEND_PERCOM");
    comissao.PercentualItem = Num(itens, "PERCOM");
    return item;
}

} // namespace

QString TextoInconsistencia() {
    return QStringLiteral("Houve inconsistência no cálculo de impostos |FImpostos.Documento.Valida|.");
}

// Leaves opening the edit and posting to the caller, as Calcula does around GravaLinha. The item
// is taken by reference, so a line without an item can't be passed here.
void GravaImpostosItem(TDataSet& l, TImpostosItemDocumento& i) {
    // Without a product profile both retained columns get 0 rather than keeping old values.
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
}

// Ends in one of three ways: Inconsistente before anything is written, Erro when the engine
// throws, with no line written, or the lines filled in. In the first two the result also carries a
// message.
TResultado Calcula(TDataSet& cab, TDataSet& itens, const TOpcoes& Opcoes, const TGravaLinha& GravaLinha) {
    TResultado r;
    const auto impostos = std::make_unique<TImpostos>();
    TImpostosValidacao* v = impostos->ImpostosValidacao();
    impostos->SetConfiguracoes(Configuracoes(v, cab, Opcoes));

    auto* doc = new TImpostosDocumento(v);
    impostos->SetDocumento(doc);
    doc->Rateia = Opcoes.Rateia;
    // Without Rateia the discount, freight and insurance enter as 0; with it they come from the
    // header's totals.
    doc->DescontoAcrescimo = Opcoes.Rateia ? Num(cab, "VLRDES") : 0;
    doc->FretePorItem = Opcoes.FretePorItem;
    // With freight per item the header's freight stays out here, because SomaFrete works it out
    // once the items are added.
    doc->Frete = Opcoes.Rateia && !Opcoes.FretePorItem ? Num(cab, "VLRFRE") : 0;
    doc->Seguro = Opcoes.Rateia ? Num(cab, "VLRSEG") : 0;
    doc->OutrasDespesas = 0;
    doc->ValorEntrada = Num(cab, "SINAL");
    doc->ValorParcelas = R2(Num(cab, "QTDPAR") * Num(cab, "VLRPAR"));
    doc->SetFilial(Filial(v, cab));
    const QString chaveConsumidor = Txt(cab, "CFG_CHAVEPARCEIRO").trimmed();
    const bool consumidor = Txt(cab, "FILCLI") + Txt(cab, "CODCLI") == chaveConsumidor;
    doc->SetParceiro(Parceiro(v, cab, consumidor));
    doc->SetNatureza(Natureza(v, cab));
    // The origin reads the "DEST" columns, and so does a destination that is not another state.
    doc->SetUFOrigem(Estado(v, cab, QStringLiteral("DEST"), false));
    const QString entrega = Txt(cab, "EENT_SIGEST").trimmed();
    // A delivery state counts as another one when it is known and differs: branch "SP" with
    // delivery "RJ" reads "DEST2", while a blank delivery state or a consumer sale stays with
    // "DEST".
    const bool outroEstado =
        !consumidor && !entrega.isEmpty() && Txt(cab, "DFIL_UFLOJA").trimmed() != entrega;
    doc->SetUFDestino(Estado(v, cab, outroEstado ? QStringLiteral("DEST2") : QStringLiteral("DEST"), true));

    // Validated before the items exist and before either data set is touched, so this exit leaves
    // the order as it was.
    if (!doc->Valida()) {
        r.Situacao = TSituacao::Inconsistente;
        r.Mensagem = TextoInconsistencia();
        return r;
    }
    const bool destinoProprio = doc->UFOrigem()->SiglaUF() != doc->UFDestino()->SiglaUF();

    {
        // The guard ends with this block, before the header is edited; the write pass below makes
        // its own.
        TControlesDesligados desligados(itens);
        // The current line is remembered by number, 0 standing for none, because the loop moves
        // the cursor.
        const int atual = itens.IsEmpty() ? 0 : int(Num(itens, "NUMITE"));
        for (itens.First(); !itens.Eof(); itens.Next()) {
            // A line stays out when cancelled, without a positive quantity or with a TIPPRO other
            // than 0; a blank TIPPRO converts to 0 and is taken.
            if (Txt(itens, "FLGEST") == QLatin1String("C") || R4(Num(itens, "QTDITE")) <= 0 ||
                Txt(itens, "TIPPRO").trimmed().toInt() != 0)
                continue;
            doc->Itens()->Add(Item(v, cab, itens, destinoProprio, Opcoes));
        }
        if (atual && !itens.Locate(QStringLiteral("NUMITE"), atual)) itens.First();
    }

    // Needs the items added above. The header gets its freight before the engine runs, so the new
    // VLRFRE and EMIDES remain in it even if the calculation then fails.
    if (doc->FretePorItem) {
        doc->SomaFrete();
        Edita(cab);
        Define(cab, "VLRFRE", doc->Frete);
        Define(cab, "EMIDES", R4(Num(cab, "VLRFRE")) > 0 ? QStringLiteral("T") : QStringLiteral("F"));
    }

    // An exception becomes a result with a message, and the return comes before the write pass, so
    // the lines keep their earlier taxes.
    try {
        impostos->Calcula();
    } catch (const std::exception& e) {
        r.Situacao = TSituacao::Erro;
        r.Mensagem = TextoAoUsuario(QString::fromUtf8(e.what()));
        return r;
    }

    TControlesDesligados desligados(itens);
    const int atual = itens.IsEmpty() ? 0 : int(Num(itens, "NUMITE"));
    for (itens.First(); !itens.Eof(); itens.Next()) {
        // This pass skips just the cancelled lines, so GravaLinha also gets lines for which no
        // item was added, such as services or zero quantities; it must handle whatever
        // LocalizaItem returns for an unknown key.
        if (Txt(itens, "FLGEST") == QLatin1String("C")) continue;
        TImpostosItemDocumento* i = doc->LocalizaItem(QString::number(int(Num(itens, "NUMITE"))));
        Edita(itens);
        GravaLinha(itens, i);
        // Posted before Next moves on, so each line's values are stored while it is still the
        // current one.
        itens.Post();
    }
    if (atual && !itens.Locate(QStringLiteral("NUMITE"), atual)) itens.First();
    return r;
}

} // namespace ImpostosPedido
