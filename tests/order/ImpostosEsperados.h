/*
 * Builds an independent set of expected taxes for the order held in the data module, then holds
 * the figures on the order's lines against it. Esperado reads rates and flags straight from the
 * database, takes prices and quantities from the order lines, assembles a tax document and runs
 * the calculation. ConfereLinhas takes that result, finds each line's counterpart by item number
 * and checks bases, values and the ICMS rate. Both walk the same item data set, so the lines
 * should be in their final state before Esperado is called, and the result must be kept until the
 * comparison ends.
 */
#pragma once
// The tax service's own figures for the document on the order data module, computed from the
// demo's tax rows read apart (the branch, the customer, the sale nature, both states and each
// product's rows), and the comparison of every line the order screen wrote or stored with them.

#include "business/NVUImpostos.h"
#include "order/nvdorder.h"
#include "platform/Connection.h"

#include <gtest/gtest.h>
#include <memory>

// Holds references only, so the connection and the data module must outlive it. Both methods move
// the cursor of qr_Item and leave it at the end, so a test that needs a certain current line has
// to position it again afterwards.
struct TImpostosEsperados {
    TCustomConnection& Db;
    TdmOrder& dmOrder;

    // as a number, not as the text the data set shows ("0,65")
    double Num(const QString& sql) { return Db.SelectValue(sql).toDouble(); }
    QString valor(const QString& sql) { return Db.SelectValue(sql).toString(); }
    QString Campo(TDataSet& ds, const char* c) { return ds.FieldByName(QLatin1String(c))->AsString(); }
    double NumCampo(TDataSet& ds, const char* c) { return ds.FieldByName(QLatin1String(c))->AsFloat(); }

    // The figures for the document on the data module, delivered in the state ufDestino.
    std::unique_ptr<TImpostos> Esperado(const QString& ufDestino) {
        // The validation object comes from the calculator and is passed to nearly every part built
        // below, so the calculator has to exist first.
        auto imp = std::make_unique<TImpostos>();
        TImpostosValidacao* v = imp->ImpostosValidacao();
        TDataSet& cab = dmOrder.qr_Pedido;
        auto* cfg = new TImpostosConfiguracoes(v);
        // Branch and customer code joined into one key, the same shape as the partner's key below,
        // so that the two can be compared.
        cfg->SetChaveParceiroVendaAoConsumidor(
            valor(QStringLiteral("SELECT VC_FILCLI || VC_CODCLI FROM TT_CFG")));
        imp->SetConfiguracoes(cfg);
        auto* doc = new TImpostosDocumento(v);
        imp->SetDocumento(doc);
        auto* fil = new TImpostosFilial(v);
        fil->UF = QStringLiteral("SP");
        fil->RegimeTributario = 1;
        fil->ReducaoConsumidorFinal = false;
        fil->ContribuinteIPI = valor(QStringLiteral("SELECT DESIPI FROM TD_FIL WHERE CODFIL = '001'")) == "T";
        fil->AliquotaPIS =
            Currency::FromDouble(Num(QStringLiteral("SELECT VENPIS FROM TD_FIL WHERE CODFIL = '001'")));
        fil->AliquotaCOFINS =
            Currency::FromDouble(Num(QStringLiteral("SELECT VENCOF FROM TD_FIL WHERE CODFIL = '001'")));
        fil->PercentualDespesaVariavel =
            Num(QStringLiteral("SELECT PEROPE FROM TD_FIL WHERE CODFIL = '001'"));
        fil->PercentualDespesaFixa = Num(QStringLiteral("SELECT PEROPEFIX FROM TD_FIL WHERE CODFIL = '001'"));
        fil->PermiteCreditoSimples = false;
        fil->CNPJ = valor(QStringLiteral("SELECT CGCFIL FROM TD_FIL WHERE CODFIL = '001'"));
        doc->SetFilial(fil);
        auto* par = new TImpostosParceiro(v);
        // The padding is kept: branch "001" and code "     1" give "001     1", which the query
        // matches against the same concatenation in SQL. Trimming either part would find no
        // customer.
        const QString cli = Campo(cab, "FILCLI") + Campo(cab, "CODCLI");
        par->SetChaveParceiro(cli);
        const QString onde = QStringLiteral(" FROM TT_CLI WHERE FILCLI || CODCLI = '%1'").arg(cli);
        par->Contribuinte = valor(QStringLiteral("SELECT CONTRIBUINTE") + onde) == "T";
        par->Isento = valor(QStringLiteral("SELECT ISENTO") + onde) == "T";
        par->OptanteSimples = valor(QStringLiteral("SELECT SIMPLE") + onde) == "T";
        par->InscricaoEstadual = valor(QStringLiteral("SELECT INSEST") + onde);
        par->TipoPessoa = TEnum::TipoPessoaDoCodigo(valor(QStringLiteral("SELECT FLGTIP") + onde).toInt());
        par->TipoDocumento = TEnum::TipoDocumentoDoCodigo(valor(QStringLiteral("SELECT TIPDOC") + onde));
        par->TipoEntidade = TEnum::TipoEntidadeDoCodigo(valor(QStringLiteral("SELECT DETTIP") + onde));
        par->NumeroDocumento = valor(QStringLiteral("SELECT NUMDOC") + onde);
        doc->SetParceiro(par);
        auto* nat = new TImpostosNatureza(v);
        nat->Tipo = TEnumTipoNatureza::V;
        nat->CSTNormal = QStringLiteral("000");
        nat->CSTSubstituicao = QStringLiteral("060");
        nat->CFOPInterno = QStringLiteral("5102");
        nat->CFOPInterestadual = QStringLiteral("6102");
        nat->Financeira = true;
        doc->SetNatureza(nat);
        // Each call makes a new object, so origin and destination stay separate even when both are
        // SP, and setting BaseMajorada on the destination leaves the origin alone.
        auto uf = [&](const QString& sigla) {
            auto* u = new TImpostosUF(v);
            u->SetSiglaUF(sigla);
            const QString w = QStringLiteral(" FROM TD_EST WHERE ESTADO = '%1'").arg(sigla);
            u->AliquotaInterna = Num(QStringLiteral("SELECT PERICM") + w);
            u->AliquotaInterestadual = Num(QStringLiteral("SELECT ICMINT") + w);
            u->AliquotaImportados = Num(QStringLiteral("SELECT ICMIMP") + w);
            u->NormaInterna = Num(QStringLiteral("SELECT NORINT") + w) != 0;
            return u;
        };
        doc->SetUFOrigem(uf(QStringLiteral("SP")));
        TImpostosUF* destino = uf(ufDestino);
        destino->BaseMajorada = false;
        doc->SetUFDestino(destino);
        TDataSet& it = dmOrder.qr_Item;
        for (it.First(); !it.Eof(); it.Next()) {
            // Only lines of type 0 enter the tax document. The others get no item, which is how
            // ConfereLinhas later knows to pass over them.
            if (Campo(it, "TIPPRO").trimmed() != "0") continue;
            // An alias written before this condition, as in IUF.%1, qualifies FILMAT alone. CODMAT
            // stays bare, so a table joined to these queries must not have a column of that name.
            const QString prod = QStringLiteral("FILMAT = '%1' AND CODMAT = '%2'")
                                     .arg(Campo(it, "FILMAT"), Campo(it, "CODMAT"));
            auto estaduais = [&](const QString& sigla) {
                auto* e = new TImpostosEstaduais(v);
                // RESICM in TT_IUF is a table code, not a rate; the rate is the column of the same
                // name in the TD_ICM row with that code.
                e->AliquotaICMS =
                    Num(QStringLiteral("SELECT ICM.RESICM FROM TT_IUF IUF JOIN TD_ICM ICM ON "
                                       "ICM.CODTAB = IUF.RESICM WHERE IUF.%1 AND IUF.ESTADO = '%2'")
                            .arg(prod, sigla));
                e->AliquotaFCP = Num(
                    QStringLiteral("SELECT PERFCP FROM TT_IUF WHERE %1 AND ESTADO = '%2'").arg(prod, sigla));
                e->TipoTributacao = TEnum::TipoTributacaoDoCodigo(valor(
                    QStringLiteral("SELECT SUBTRI FROM TT_IUF WHERE %1 AND ESTADO = '%2'").arg(prod, sigla)));
                return e;
            };
            auto* p = new TImpostosProduto(v);
            p->SetEstaduaisOrigem(estaduais(QStringLiteral("SP")));
            p->SetEstaduaisDestino(estaduais(ufDestino));
            auto* fed = new TImpostosFederais;
            fed->AliquotaIPI =
                Num(QStringLiteral("SELECT IPI.RESIPI FROM TT_PRO PRO JOIN TD_IPI IPI ON IPI.CODTAB ="
                                   " PRO.RESIPI WHERE PRO.%1")
                        .arg(prod));
            // The PIS and COFINS rates are the branch's, the same for every product; only the PIS
            // situation is read from the product.
            fed->AliquotaPIS = fil->AliquotaPIS.ToDouble();
            fed->AliquotaCOFINS = fil->AliquotaCOFINS.ToDouble();
            fed->RetemCOFINS = false;
            fed->SituacaoPIS = valor(QStringLiteral("SELECT SITPIS FROM TT_PRO WHERE %1").arg(prod));
            p->SetFederais(fed);
            auto* i = new TImpostosItemDocumento(v);
            i->SetImpostosProdutoServico(p);
            // The item number goes through an integer to text here and in ConfereLinhas, so both
            // sides form the same key, such as "1", however the field is formatted.
            i->Chave = QString::number(it.FieldByName(QStringLiteral("NUMITE"))->AsInteger());
            // Prices, quantity and line value are inputs copied from the order, so a wrong price
            // on the line changes the expected tax too and is not caught by this comparison.
            i->SetPrecoVenda(NumCampo(it, "VLRCUS"));
            i->SetQuantidadeVendida(NumCampo(it, "QTDITE"));
            i->SetPrecoUnitarioSemVariacoes(NumCampo(it, "VLRENT"));
            i->ValorItem = NumCampo(it, "VLRITE");
            i->TipoEntrega = TEnumTipoEntrega::ClienteLeva;
            i->TestaNatureza = true;
            doc->Itens()->Add(i);
        }
        // Runs after the last item is added, since the figures compared later are read from the
        // items themselves.
        imp->Calcula();
        return imp;
    }

    // Compares every line of the data module with the service's figures.
    void ConfereLinhas(TImpostos& esperado) {
        TDataSet& it = dmOrder.qr_Item;
        int conferidas = 0;
        for (it.First(); !it.Eof(); it.Next()) {
            TImpostosItemDocumento* i = esperado.Documento()->LocalizaItem(
                QString::number(it.FieldByName(QStringLiteral("NUMITE"))->AsInteger()));
            if (!i) continue;
            ++conferidas;
            const std::string linha = Campo(it, "NUMITE").toStdString();
            // Half a cent of tolerance: 18.00 against 18.004 passes, 18.00 against 18.01 fails.
            // The rate gets a tighter 0.00005. A failed check prints the item number and the
            // remaining checks still run.
            EXPECT_NEAR(NumCampo(it, "BASICM"), i->BaseICMS, 0.005) << linha;
            EXPECT_NEAR(NumCampo(it, "VLRICM"), i->ValorICMS, 0.005) << linha;
            EXPECT_NEAR(NumCampo(it, "TAXICM"), i->AliquotaICMSAplicada, 0.00005) << linha;
            EXPECT_NEAR(NumCampo(it, "BASIPI"), i->BaseIPI, 0.005) << linha;
            EXPECT_NEAR(NumCampo(it, "VLRIPI"), i->ValorIPI, 0.005) << linha;
            EXPECT_NEAR(NumCampo(it, "BASSUB"), i->BaseICMSST, 0.005) << linha;
            EXPECT_NEAR(NumCampo(it, "VLRSUB"), i->ValorICMSST, 0.005) << linha;
            EXPECT_NEAR(NumCampo(it, "VLRPIS"), i->ValorPIS, 0.005) << linha;
            EXPECT_NEAR(NumCampo(it, "VLRCOF"), i->ValorCOFINS, 0.005) << linha;
            // the demo's products are taxed: a line of zeros would be no calculation at all
            EXPECT_GT(NumCampo(it, "VLRICM"), 0) << linha;
            EXPECT_GT(NumCampo(it, "VLRPIS"), 0) << linha;
        }
        // Catches an expected item whose line is no longer in the data set: with two items
        // calculated and one line found, 1 differs from 2.
        EXPECT_EQ(conferidas, esperado.Documento()->Itens()->Count());
        // Without this, an order with no taxed lines would pass, as zero equals zero above.
        EXPECT_GT(conferidas, 0);
    }
};
