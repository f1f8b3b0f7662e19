// The order screen's customer: the customer key fields and the partner search behind them, the
// copy of the customer's data into the header with the price table, plan, indicator and seller
// that follow it, the unregistered buyer of the consumer sale, the re-pricing of the lines; and
// the document's three addresses (delivery, billing, invoice) with their lists and defaults.

#include "order/nvforder.h"
#include "order/NVULeiturasJuntas.h"

#include "order/NVUCamposPedido.h"

#include "foundation/NVUFNGER.h"
#include "foundation/NVUFuncoes.h"
#include "foundation/NVUMensagens.h"
#include "order/NVUAlteraEntrega.h"
#include "order/NVUPesquisasCliente.h"
#include "platform/Dialogs.h"
#include "shell/NVUSessao.h"

namespace {

using namespace CamposPedido;

// A text column: an empty text is stored as null.
void DefineTexto(TDataSet& ds, const QString& campo, const QString& valor) {
    // A null QString counts as empty too, so both end as null in the column. A text made of blanks
    // is not empty and is stored as it stands.
    ds.FieldByName(campo)->SetValue(valor.isEmpty() ? QVariant() : QVariant(valor));
}

// The columns each address of the header copies from its list (REGIAO as a number).
const char* const kColunasEndereco[] = {"ENDCOB", "ENDCOR", "BAIRRO", "NUMDOC", "INSEST", "ENDERE",
                                        "COMPLE", "CODCEP", "CODDDD", "NUMFON", "NUMFAX", "LOCTRA",
                                        "REGIAO", "CODLOG", "FLGNAC", "ESTRAN", "CONTAT", "NUMERO",
                                        "NOMCID", "SIGEST", "CEPLOG", "FONFAX", "CIDEST", "DESREG"};

// The combo's items from an address list: the type description and the key.
QStringList ItensEndereco(TDataSet& lista) {
    // Each item is the visible text, a tab and the key: DESEND "Casa", ENDERE "Rua A" and
    // FILCODEND "0017" give "Casa - Rua A", a tab and "0017". The combo's value is then that key,
    // which is what the exit handlers look up. A closed list gives no items.
    QStringList itens;
    if (!lista.Active()) return itens;
    // The walk moves the list's cursor, and callers read the current row of the same list
    // afterwards, so the row is remembered here and put back at the end when the bookmark still
    // holds.
    const TBookmark atual = lista.GetBookmark();
    for (lista.First(); !lista.Eof(); lista.Next())
        itens << Texto(lista, QStringLiteral("DESEND")) + QStringLiteral(" - ") +
                     Texto(lista, QStringLiteral("ENDERE")) + QLatin1Char('\t') +
                     Texto(lista, QStringLiteral("FILCODEND"));
    if (lista.BookmarkValid(atual)) lista.GotoBookmark(atual);
    return itens;
}

// Reopens an address list for a customer.
void AbreLista(TUniQuery& lista, const QString& filcli, const QString& codcli) {
    // Closed before the parameters change, so that Open runs the query again for the new key
    // instead of keeping the rows of the previous customer.
    lista.Close();
    lista.ParamByName(QStringLiteral("FILCLI"))->SetAsString(filcli);
    lista.ParamByName(QStringLiteral("CODCLI"))->SetAsString(codcli);
    lista.Open();
}

} // namespace

// ---- the customer ----

void TfrmOrder::cb_CodCliExit(const QString& /*Sender*/) {
    // Applies the customer key typed on the screen and then brings the rest of the document in
    // line with it: addresses, consumer sale fields, fiscal data and prices of the lines, totals,
    // plan, taxes and campaigns. The order matters, because each stage reads what the one before
    // wrote to the header.
    TPassosLog passos(dm.Log(), QStringLiteral("cb_CodCliExit"));
    TDataSet& cab = dm.qr_Pedido;
    TDataSet& itens = dm.qr_Item;
    if (!cab.Active()) return;
    // ORC_CHAVEPARCEIRO holds the key AtualizaParceiro last applied. While it equals the header's
    // FILCLI and CODCLI there is nothing new to apply, and leaving the field costs no reads.
    // cb_CodCliCustomDlg clears it to get past this test.
    if (Texto(cab, QStringLiteral("ORC_CHAVEPARCEIRO")) ==
        Texto(cab, QStringLiteral("FILCLI")) + Texto(cab, QStringLiteral("CODCLI")))
        return;
    // Must be read before the customer changes: AtualizaParceiro sets TEM_ACORDO to "F", and the
    // loop over the lines below needs to know whether the previous customer's agreement had shaped
    // the prices.
    const bool tinhaAcordo = Texto(cab, QStringLiteral("TEM_ACORDO")) == QLatin1String("T");
    const QString digitado = Tela.Texto(QStringLiteral("cb_CodCli")).trimmed();
    if (digitado.isEmpty()) {
        // An emptied field removes the customer. The lines are not re-priced in this branch; the
        // campaigns at the end are still worked out.
        AtualizaParceiro(QString(), QString());
    } else {
        passos.Passo(QStringLiteral("3"));
        // the lines' reads under the new customer go ahead together, each for all lines in one
        // round trip, their answers kept while nothing is written
        TRespostasAntecipadas respostas(FLeiturasAntecipadas ? Conexao() : nullptr);
        // The code is brought to six characters, the width ConfirmaParceiro relies on when it cuts
        // a joined key into three characters of FILCLI and six of CODCLI.
        ConfirmaParceiro(Tela.Valor(QStringLiteral("cb_FilCli")),
                         PreencheEsquerda(digitado, QLatin1Char(' '), 6));
        // AtualizaParceiro has already loaded the addresses through DoMudouCliente; this call adds
        // the consumer sale case, where the address combos are emptied and disabled instead.
        DoVerificaEndereco();
        VerificaVendaConsumidor();
        ChecaEntidade();

        if (itens.Active() && !itens.IsEmpty()) {
            passos.Passo(QStringLiteral("4"));
            // The loops below move the cursor over the lines, so the line the user stands on is
            // kept here and brought back by RestauraItemAtual once all lines are done.
            GuardaItemAtual();
            {
                TControlesDesligados c(itens);
                // Taken after the customer was applied, since AtualizaParceiro may have put
                // another price table into FILPRE and CODPRE.
                const TTabelaPreco tabela = TabelaUtilizada();
                const QString filial = Tela.Valor(QStringLiteral("EditFilial"));
                // One place builds the parameters for both passes, so the read made ahead and the
                // later AbreQueryDetalhe ask for exactly the same values. If they differed, the
                // answer kept from the first pass would not serve the second. It reads the current
                // line, so it has to be called again after each move.
                const auto detalhe = [&] {
                    return TdmOrder::ValoresDetalhe(
                        filial, tabela.Filial, tabela.Codigo,
                        itens.FieldByName(QStringLiteral("CODMUL"))->AsInteger(),
                        Texto(cab, QStringLiteral("FILPGT")), Texto(cab, QStringLiteral("CODPGT")),
                        Texto(itens, QStringLiteral("FILMAT")), Texto(itens, QStringLiteral("CODMAT")),
                        itens.FieldByName(QStringLiteral("CODCOR"))->AsInteger(),
                        itens.FieldByName(QStringLiteral("CODTAM"))->AsInteger(), filial,
                        Texto(cab, QStringLiteral("EFAT_SIGEST")));
                };
                {
                    // the product detail and the agreement of each line
                    TLeiturasJuntas juntas(Conexao());
                    // First pass: it writes nothing and just queues the reads, because the kept
                    // answers last only while nothing is written. The writing is left to the
                    // second loop.
                    for (itens.First(); !itens.Eof(); itens.Next()) {
                        // Lines with FLGEST "C" are left out of both passes and keep their fiscal
                        // data and price. The two tests must stay alike, or reads would be queued
                        // for lines that are not processed, or missing for lines that are.
                        if (Texto(itens, QStringLiteral("FLGEST")) == QLatin1String("C")) continue;
                        juntas.Valores(dm.qr_Detalhe, detalhe());
                        AntecipaAcordoItem(juntas);
                    }
                    juntas.Envia();
                }
                for (itens.First(); !itens.Eof(); itens.Next()) {
                    if (Texto(itens, QStringLiteral("FLGEST")) == QLatin1String("C")) continue;
                    // Has to come first for each line: the fiscal parameters and the classes used
                    // below are taken from the current row of qr_Detalhe.
                    dm.AbreQueryDetalhe(detalhe());
                    Edita(itens);
                    CopiaParametrosFiscaisItem(&itens, &dm.qr_Detalhe);
                    TDataSet& det = dm.qr_Detalhe;
                    // The percentage depends on the product's classes and on the customer's
                    // categories. CATEG1 to CATEG3 are already the new customer's here, copied to
                    // the header by AtualizaParceiro, and the classes come from the detail just
                    // opened.
                    Define(itens, QStringLiteral("SUBTSF"),
                           PercentualSubstituicao(
                               Texto(det, QStringLiteral("CLASS1")), Texto(det, QStringLiteral("CLASS2")),
                               Texto(det, QStringLiteral("CLASS3")), Texto(det, QStringLiteral("CLASS4")),
                               Texto(det, QStringLiteral("DEPART")), Texto(cab, QStringLiteral("CATEG1")),
                               Texto(cab, QStringLiteral("CATEG2")), Texto(cab, QStringLiteral("CATEG3")),
                               filial));
                    // A price is redone when the new customer's agreement applies or when the old
                    // one had an agreement whose price must go. With neither, the line keeps its
                    // price. AplicaAcordoComercial stands first in the condition so that it runs
                    // for each line; with tinhaAcordo first, a true value would skip the call.
                    if (AplicaAcordoComercial(&cab, &itens) || tinhaAcordo) {
                        // The promotion goes before the price is worked out again, so the new
                        // price does not start from a promotion given under the previous
                        // customer's terms.
                        LimpaPromocaoItem(&itens);
                        {
                            // The inner block limits this guard to the price update; it is gone
                            // again before the line is posted.
                            TCampoAlteradoDesligado desligado(*this);
                            AtualizaPrecoItemAtual(false);
                        }
                        FRecalcularPlano = true;
                    }
                    // The check covers the case where one of the calls above has already left the
                    // line out of edit state.
                    if (EmEdicao(itens)) itens.Post();
                }
            }
            RestauraItemAtual();
        }
        bool repetida = false;
        CalculeTotal(QString(), repetida);
        TotalGeralPedido();
        // Raised here as well because the loop raises it just for re-priced lines, while a new
        // customer calls for the plan to be recalculated even when no price moved or the document
        // has no lines.
        FRecalcularPlano = true;
        CalculaPlano();
        AtualizaInformacoesEstadoDestino();
        CalculaImpostosComTotais(&dm.qr_Pedido, &dm.qr_Item, false, &dm.qr_Parcelas);
        AtualizaPlano(false, false);
    }
    // Outside the branch on purpose of both paths: the campaigns are worked out again after a new
    // customer and after an emptied field alike.
    FRecalcularCampanhas = true;
    CalculaCampanhaDeDescontos();
}

// Opens the partner search from the field's button. Empty keys make ConfirmaParceiro skip its
// shortcut for the previous customer and its test for the loaded one, so it goes on to the search
// unless lines with a payment kind forbid the change.
void TfrmOrder::cb_CodCliCustomDlg(const QString& /*Sender*/) {
    TPassosLog passos(dm.Log(), QStringLiteral("cb_CodCliCustomDlg"));
    GuardaItemAtual();
    ConfirmaParceiro(QString(), QString());
    if (dm.qr_Pedido.Active()) {
        Edita(dm.qr_Pedido);
        // With the applied key cleared, the next cb_CodCliExit no longer sees it as equal to
        // FILCLI and CODCLI, and so does the work this handler leaves out: the consumer sale
        // fields, the re-pricing of the lines and the totals.
        dm.qr_Pedido.FieldByName(QStringLiteral("ORC_CHAVEPARCEIRO"))->Clear();
    }
    RestauraItemAtual();
}

// Decides whether the document may take this customer, and hands the key to AtualizaParceiro if
// so. The tests go from cheap to costly: session setting, previous customer, lines with a payment
// kind, customer already loaded, and at last the partner search.
void TfrmOrder::ConfirmaParceiro(const QString& Filial, const QString& Codigo) {
    TPassosLog passos(dm.Log(), QStringLiteral("ConfirmaParceiro"));
    if (Sessao && Sessao->ValidaClienteExterno) return;
    TDataSet& cab = dm.qr_Pedido;
    TDataSet& itens = dm.qr_Item;
    const QString chave = Filial + Codigo;
    // Going back to the customer the document had before is applied directly, without the test of
    // the lines and without a search. An empty key is kept out, or it would match an empty
    // FChaveParceiroAnterior.
    if (!chave.isEmpty() && chave == FChaveParceiroAnterior) {
        AtualizaParceiro(Filial, Codigo);
        return;
    }
    // lines with a payment kind tie the document to its customer
    bool comPagamento = false;
    if (itens.Active() && !itens.IsEmpty()) {
        TControlesDesligados c(itens);
        const TBookmark atual = itens.GetBookmark();
        // One line with either kind is enough, in upper or lower case, so the search stops at the
        // first hit. Locate moves the cursor, which is why the bookmark is put back afterwards.
        for (const char* tipo : {"C", "F"}) {
            if (itens.Locate(QStringLiteral("TIPPGT"), QString::fromLatin1(tipo), loCaseInsensitive)) {
                comPagamento = true;
                break;
            }
        }
        if (itens.BookmarkValid(atual)) itens.GotoBookmark(atual);
    }
    if (comPagamento) {
        Mensagem(
            QStringLiteral("Não se pode alterar o cliente de um orçamento que\n\rcontém itens com meio de "
                           "pagamento definido."),
            QStringLiteral("Aviso"), 1);
        // The refused key may already stand in the header and on the screen, so both get the
        // previous customer back. The joined key is cut by position: "001   123" gives FILCLI
        // "001" and CODCLI "   123", blanks included. Without a previous customer there is just
        // the message.
        if (!FChaveParceiroAnterior.trimmed().isEmpty() && cab.Active()) {
            Edita(cab);
            Define(cab, QStringLiteral("FILCLI"), FChaveParceiroAnterior.mid(0, 3));
            Define(cab, QStringLiteral("CODCLI"), FChaveParceiroAnterior.mid(3, 6));
            Tela.DefineValor(QStringLiteral("cb_FilCli"), FChaveParceiroAnterior.mid(0, 3));
            Tela.DefineTexto(QStringLiteral("cb_CodCli"), FChaveParceiroAnterior.mid(3, 6));
        }
        return;
    }
    TDataSet& cli = dm.qr_Cliente;
    if (cli.Active() && !cli.IsEmpty()) {
        const QString carregado = Texto(cli, QStringLiteral("FILCLI")) + Texto(cli, QStringLiteral("CODCLI"));
        // The data of this customer is already in qr_Cliente, so neither the search nor the copy
        // to the header is repeated.
        if (!carregado.trimmed().isEmpty() && carregado == chave) return;
    }
    // Working copies, because the search may settle on another key than the one asked for;
    // AtualizaParceiro gets whatever stands in them afterwards. When the search returns false the
    // document keeps its customer.
    QString filial = Filial, codigo = Codigo;
    if (LocalizaParceiroPedido(Conexao(), filial, codigo, true)) AtualizaParceiro(filial, codigo);
}

// Writes a customer into the header and refreshes all that hangs on it. The steps are ordered: the
// categories must be copied before tables, plans and substitution are chosen, and the address
// lists opened before their exits run. Empty keys are accepted and leave the document without a
// customer.
void TfrmOrder::AtualizaParceiro(const QString& Filial, const QString& Codigo) {
    TPassosLog passos(dm.Log(), QStringLiteral("AtualizaParceiro"));
    TDataSet& cab = dm.qr_Pedido;
    TDataSet& itens = dm.qr_Item;
    TDataSet& cli = dm.qr_Cliente;
    // Does nothing, without a message, unless the header is open and in edit state and btnOk is
    // enabled, so a document merely being viewed is not changed.
    if (!cab.Active() || !EmEdicao(cab) || !Tela.Habilitado(QStringLiteral("btnOk"))) return;
    const TSessao& s = *Sessao;

    // 1. the key; another customer's address keys mean nothing to this one
    const QString aplicado = Texto(cab, QStringLiteral("ORC_CHAVEPARCEIRO"));
    // Both old keys, the applied one and the one loaded in qr_Cliente, must be read before the new
    // key is written and the customer reopened below.
    const QString carregado = cli.Active() && !cli.IsEmpty() ? Texto(cli, QStringLiteral("FILCLI")) +
                                                                   Texto(cli, QStringLiteral("CODCLI"))
                                                             : QString();
    // An old key that is empty proves no change. When a stored document is opened, with nothing
    // applied or loaded yet, ENDENT, ENDCOB and ENDFAT therefore survive. Once cleared, they make
    // DoMudouCliente fall back to the first address of each list.
    if ((!aplicado.isEmpty() && aplicado != Filial + Codigo) ||
        (!carregado.isEmpty() && carregado != Filial + Codigo))
        for (const char* c : {"ENDENT", "ENDCOB", "ENDFAT"})
            cab.FieldByName(QLatin1String(c))->Clear();
    Tela.DefineValor(QStringLiteral("cb_FilCli"), Filial);
    Tela.DefineTexto(QStringLiteral("cb_CodCli"), Codigo);
    DefineTexto(cab, QStringLiteral("FILCLI"), Filial);
    DefineTexto(cab, QStringLiteral("CODCLI"), Codigo);
    Define(cab, QStringLiteral("ORC_CHAVEPARCEIRO"), Filial + Codigo);
    Define(cab, QStringLiteral("TEM_ACORDO"), QStringLiteral("F"));

    // 2. the lines' delivery addresses belonged to the previous customer
    if (itens.Active() && !itens.IsEmpty()) {
        // The loop walks and posts the lines, so the current one is kept before it and restored
        // after it.
        GuardaItemAtual();
        {
            TControlesDesligados c(itens);
            for (itens.First(); !itens.Eof(); itens.Next()) {
                Edita(itens);
                for (const char* col : {"CHVEND", "FILEND", "NUMEND"})
                    itens.FieldByName(QLatin1String(col))->Clear();
                Define(itens, QStringLiteral("PREMANCAM"), QStringLiteral("F"));
                itens.Post();
            }
        }
        RestauraItemAtual();
    }

    // 3-5. the customer's data
    passos.Passo(QStringLiteral("3"));
    DefineTexto(cab, QStringLiteral("E_MAIL"), GetEmailCli(Filial, Codigo));
    // The customer is opened before the copies below, which read the current row of qr_Cliente.
    dm.AbreEnderecosCliente(Filial, Codigo);
    dm.AbreCliente(Filial, Codigo);
    // Copies the raw value, so a null stays null and a number is not turned into text.
    auto copia = [&](const char* destino, const char* origem) {
        cab.FieldByName(QLatin1String(destino))->SetValue(cli.FieldByName(QLatin1String(origem))->Value());
    };
    copia("CLI_CONTRIBUINTE", "CONTRIBUINTE");
    copia("CLI_ISENTO", "ISENTO");
    copia("CLI_INSEST", "INSEST");
    copia("CLI_TIPDOC", "TIPDOC");
    copia("NOMCLI", "NOMCLI");
    copia("ULTNOM", "ULTNOM");
    copia("CLI_FLGTIP", "FLGTIP");
    copia("CLI_DETTIP", "DETTIP");
    copia("CLI_NUMDOC", "NUMDOC");
    copia("CLI_SIGNAT", "SIGNAT");
    copia("CLI_ENTISE", "ENTISE");
    copia("CLI_SUFRAM", "SUFRAM");
    // These keep the same name in the header. INSEST is thus stored twice, here and as CLI_INSEST
    // above. The categories copied here are read again for the price table and the substitution
    // percentage.
    for (const char* c : {"CATEG1", "CATEG2", "CATEG3", "CODSER", "SIMPLE", "INSEST"})
        copia(c, c);
    const QString nome = Texto(cli, QStringLiteral("NOMCLI"));
    // With FLGTIP 0 the two names are joined: "Ana" and "Lima" give "Ana Lima". Other types use
    // NOMCLI alone, and so does an empty customer, which would otherwise read as 0 and leave a
    // lone blank.
    Define(cab, QStringLiteral("NOME_COMPLETO"),
           cli.FieldByName(QStringLiteral("FLGTIP"))->AsInteger() != 0 || cli.IsEmpty()
               ? nome
               : nome + QLatin1Char(' ') + Texto(cli, QStringLiteral("ULTNOM")));

    // 6-9. the price tables the customer's categories admit
    passos.Passo(QStringLiteral("6"));
    const QString categ1 = Texto(cli, QStringLiteral("CATEG1")),
                  categ2 = Texto(cli, QStringLiteral("CATEG2")),
                  categ3 = Texto(cli, QStringLiteral("CATEG3"));
    const QString filtro = filtra_categorias(categ1, categ2, categ3);
    TUniQuery& tabelas = dm.qr_TabPre;
    // The old filter is taken off before the query is reopened and the new one set on the fresh
    // rows. From here on First and Locate see just the tables that pass the category filter.
    tabelas.SetFiltered(false);
    tabelas.Close();
    tabelas.ParamByName(QStringLiteral("CODFIL"))->SetAsString(s.FilialAtual);
    tabelas.Open();
    tabelas.SetFilter(filtro);
    tabelas.SetFiltered(true);
    // Leaves the cursor at the end of the tables, so the code after it has to place it with Locate
    // or First before reading a row.
    auto itensTabelas = [&] {
        QStringList l;
        for (tabelas.First(); !tabelas.Eof(); tabelas.Next())
            l << Texto(tabelas, QStringLiteral("DESPRE")) + QLatin1Char('\t') +
                     Texto(tabelas, QStringLiteral("FILCODPRE"));
        return l;
    };
    Tela.DefineItens(QStringLiteral("cb_TabPre"), itensTabelas());
    Tela.DefineTexto(QStringLiteral("cb_TabPre"), TabelaPrecos(Texto(cab, QStringLiteral("FILPRE")),
                                                               Texto(cab, QStringLiteral("CODPRE"))));
    auto localizaTabela = [&](const QString& filial, const QString& codigo) {
        return tabelas.Locate(QStringLiteral("CODFIL;CODPRE"), {filial, codigo});
    };
    const QString filpre = Texto(cab, QStringLiteral("FILPRE")),
                  codpre = Texto(cab, QStringLiteral("CODPRE"));
    // Locate works on the filtered rows, so a miss means the header's table is not open to this
    // customer, and the first admitted one takes its place. A header with either part of the key
    // empty is left alone.
    if (!filpre.isEmpty() && !codpre.isEmpty() && !localizaTabela(filpre, codpre)) {
        tabelas.First();
        Define(cab, QStringLiteral("FILPRE"), Texto(tabelas, QStringLiteral("CODFIL")));
        Define(cab, QStringLiteral("CODPRE"), tabelas.FieldByName(QStringLiteral("CODPRE"))->Value());
        Tela.DefineTexto(QStringLiteral("cb_TabPre"), TabelaPrecos(s.FilialPreco, s.CodigoPreco));
        DoAlteraTabela(false);
    }
    if (FSelAutTabPreCt && !(Texto(cab, QStringLiteral("CATEG1")) + Texto(cab, QStringLiteral("CATEG2")) +
                             Texto(cab, QStringLiteral("CATEG3")))
                                .trimmed()
                                .isEmpty()) {
        bool achou = false;
        // CATEG1 is tried first, then CATEG2, then CATEG3, each against the column of the same
        // name, and the first match wins. With CATEG1 empty and CATEG2 "5", the first table whose
        // CATEG2 is "5" is chosen.
        for (const char* c : {"CATEG1", "CATEG2", "CATEG3"}) {
            const QString valor = Texto(cab, QLatin1String(c));
            if (!valor.isEmpty() && tabelas.Locate(QLatin1String(c), valor)) {
                achou = true;
                break;
            }
        }
        // When the match is the table already in the header nothing is written, which spares the
        // change of table and its effects on the document.
        if (achou && (Texto(tabelas, QStringLiteral("CODFIL")) != Texto(cab, QStringLiteral("FILPRE")) ||
                      Texto(tabelas, QStringLiteral("CODPRE")) != Texto(cab, QStringLiteral("CODPRE")))) {
            Define(cab, QStringLiteral("FILPRE"), Texto(tabelas, QStringLiteral("CODFIL")));
            Define(cab, QStringLiteral("CODPRE"), tabelas.FieldByName(QStringLiteral("CODPRE"))->Value());
            Tela.DefineTexto(QStringLiteral("cb_TabPre"), Texto(tabelas, QStringLiteral("DESPRE")));
            DoAlteraTabela(true);
        }
    }
    // The searches above may have left the cursor on another row, so it is brought back to the
    // header's table before the categories are read from it; if that table is not among the rows,
    // the first one serves.
    if (!localizaTabela(Texto(cab, QStringLiteral("FILPRE")), Texto(cab, QStringLiteral("CODPRE"))))
        tabelas.First();
    for (int i = 1; i <= 3; ++i)
        Define(cab, QStringLiteral("TPRCT%1").arg(i),
               tabelas.FieldByName(QStringLiteral("CATEG%1").arg(i))->Value());

    // 10. the plans the customer's categories admit
    passos.Passo(QStringLiteral("10"));
    TUniQuery& planos = dm.qr_Plano;
    // Same sequence as for the price tables: filter off, close, new parameter, open, filter on.
    planos.SetFiltered(false);
    planos.Close();
    planos.ParamByName(QStringLiteral("FILSEL"))->SetAsString(s.FilialAtual);
    planos.Open();
    // The condition on APLICA is appended with AND, so it relies on filtra_categorias giving a
    // non-empty expression even for a customer without categories.
    QString filtroPlanos = filtra_categorias(categ1, categ2, categ3);
    if (Texto(cab, QStringLiteral("FLGECO")).trimmed().isEmpty())
        filtroPlanos += QStringLiteral(" AND APLICA <> 5 ");
    planos.SetFilter(filtroPlanos);
    planos.SetFiltered(true);
    // A plan that the filter still admits is kept. Otherwise it is removed from the screen and
    // from both header columns, so no plan closed to this customer stays in the document.
    if (!planos.Locate(QStringLiteral("FILPGT;CODPGT"),
                       {Texto(cab, QStringLiteral("FILPGT")), Texto(cab, QStringLiteral("CODPGT"))})) {
        Tela.DefineValor(QStringLiteral("cb_Plano"), QString());
        cab.FieldByName(QStringLiteral("FILPGT"))->Clear();
        cab.FieldByName(QStringLiteral("CODPGT"))->Clear();
    }
    // Null when the filter leaves no plan at all; reading the number from an empty set would give
    // 0, which could pass for a category.
    for (int i = 1; i <= 3; ++i)
        Define(cab, QStringLiteral("PLACT%1").arg(i),
               planos.IsEmpty()
                   ? QVariant()
                   : QVariant(planos.FieldByName(QStringLiteral("CATEG%1").arg(i))->AsInteger()));

    // 11. the indicator
    if (Texto(cab, QStringLiteral("FILGUI")).isEmpty()) {
        // Reached when the header has no indicator yet. One that is already in the document
        // outlives the change of customer.
        copia("FILGUI", "FILGUI");
        copia("CODGUI", "CODGUI");
        Tela.DefineTexto(QStringLiteral("ed_NOMGUI"), Texto(cli, QStringLiteral("NOMGUI")));
    }
    if (!Texto(cab, QStringLiteral("FILGUI")).isEmpty() && !Texto(cab, QStringLiteral("CODGUI")).isEmpty()) {
        Tela.DefineValor(QStringLiteral("DBFILGUI"), Texto(cab, QStringLiteral("FILGUI")));
        Tela.DefineTexto(QStringLiteral("DBCODGUI"), Texto(cab, QStringLiteral("CODGUI")));
    }

    // 12-14. addresses and the customer's seller
    passos.Passo(QStringLiteral("12"));
    // Opens the three address lists for the new key and sets the combos. The exits below read
    // both, so they cannot run before it.
    DoMudouCliente();
    const QString filven = Texto(cli, QStringLiteral("FILVEN")),
                  codven = Texto(cli, QStringLiteral("CODVEN"));
    // Both parts of the seller's key are needed for the lookup; with one missing, VEND_APEUSU
    // keeps its value.
    if (!filven.isEmpty() && !codven.isEmpty())
        Define(cab, QStringLiteral("VEND_APEUSU"),
               LeCampoUsuario(Conexao(), filven, codven, QStringLiteral("APEUSU")));
    // DoMudouCliente runs these exits itself in some cases, but not when FLGEST is "E" or when it
    // disables the addresses, so they are called here whatever path it took.
    cb_EndDestinoExit(QStringLiteral("cb_EndDestino"));
    cb_EndCobrancaExit(QStringLiteral("cb_EndCobranca"));
    cb_EndFaturaExit(QStringLiteral("cb_EndFatura"));
    VerificaDivida(Filial, Codigo);

    // 16. the line payment kind belongs to registered customers other than the consumer sale
    passos.Passo(QStringLiteral("16"));
    // Both keys are trimmed part by part before they are compared, so a code padded with blanks,
    // such as "   123", equals "123" in the configuration.
    const QString chave = Filial.trimmed() + Codigo.trimmed();
    const QString consumidor = Texto(dm.qr_CFG, QStringLiteral("VC_FILCLI")).trimmed() +
                               Texto(dm.qr_CFG, QStringLiteral("VC_CODCLI")).trimmed();
    const bool tipoSomenteLeitura = chave.isEmpty() || chave == consumidor;
    if (itens.Active()) {
        // FindField gives null for a column the lines do not have, where FieldByName would raise
        // an error.
        if (TField* f = itens.FindField(QStringLiteral("TIPPGT"))) f->ReadOnly = tipoSomenteLeitura;
    }
    Tela.DefineSomenteLeitura(QStringLiteral("cbTipPgt"), tipoSomenteLeitura);
    Tela.Mostra(QStringLiteral("cbTipPgt"), !tipoSomenteLeitura);

    // 17. the customer's own plan
    passos.Passo(QStringLiteral("17"));
    // (a customer without a plan reads as an empty text, not only as null)
    if (cli.Active() && !cli.IsEmpty() && !Texto(cli, QStringLiteral("PLANO")).trimmed().isEmpty() &&
        Texto(cli, QStringLiteral("PLANO")) != Texto(cab, QStringLiteral("FILCODPLA")) &&
        Mensagem(QStringLiteral("Deseja usar o plano padrão do cliente?"), QStringLiteral("Aviso"), 3) ==
            mrYes) {
        // Reached after a yes. The question comes last in the condition, so it is put just when
        // the customer has a plan and it differs from the document's.
        Edita(cab);
        Define(cab, QStringLiteral("FILCODPLA"), Texto(cli, QStringLiteral("PLANO")));
        AtualizaPlano(false, true);
    }

    // 18. substitution percentage of the lines for the new customer's categories (read ahead for
    // all lines while answers are kept)
    if (itens.Active() && !itens.IsEmpty()) {
        GuardaItemAtual();
        {
            TControlesDesligados c(itens);
            // Hands the same nine values to whichever function it is given, so the read ahead and
            // the later calculation cannot drift apart. Here the classes are those stored in the
            // line, as the product detail is not reopened.
            const auto substituicao = [&](auto&& Faz) {
                return Faz(Texto(itens, QStringLiteral("CLASS1")), Texto(itens, QStringLiteral("CLASS2")),
                           Texto(itens, QStringLiteral("CLASS3")), Texto(itens, QStringLiteral("CLASS4")),
                           Texto(itens, QStringLiteral("DEPART")), Texto(cab, QStringLiteral("CATEG1")),
                           Texto(cab, QStringLiteral("CATEG2")), Texto(cab, QStringLiteral("CATEG3")),
                           Tela.Valor(QStringLiteral("EditFilial")));
            };
            {
                TLeiturasJuntas juntas(Conexao());
                // Queues the reads of all lines before any is written; the loop below then edits
                // and posts. Both skip FLGEST "C".
                for (itens.First(); !itens.Eof(); itens.Next())
                    if (Texto(itens, QStringLiteral("FLGEST")) != QLatin1String("C"))
                        substituicao([&](const auto&... v) { AntecipaSubstituicao(juntas, v...); });
                juntas.Envia();
            }
            for (itens.First(); !itens.Eof(); itens.Next()) {
                if (Texto(itens, QStringLiteral("FLGEST")) == QLatin1String("C")) continue;
                Edita(itens);
                Define(itens, QStringLiteral("SUBTSF"),
                       substituicao([&](const auto&... v) { return PercentualSubstituicao(v...); }));
                itens.Post();
            }
        }
        RestauraItemAtual();
    }

    // 19. freight follows the delivery address
    FRecalcularFrete = true;
    CalculeFrete(true, false, false);
}

void TfrmOrder::VerificaVendaConsumidor() {
    TPassosLog passos(dm.Log(), QStringLiteral("VerificaVendaConsumidor"));
    TDataSet& cab = dm.qr_Pedido;
    if (!cab.Active()) return;
    // The test for a non-empty FILCLI keeps a document without a customer from matching a
    // configuration that has none either.
    const bool consumidor =
        dm.qr_CFG.Active() && !Texto(cab, QStringLiteral("FILCLI")).isEmpty() &&
        Texto(cab, QStringLiteral("FILCLI")) == Texto(dm.qr_CFG, QStringLiteral("VC_FILCLI")) &&
        Texto(cab, QStringLiteral("CODCLI")) == Texto(dm.qr_CFG, QStringLiteral("VC_CODCLI"));
    const std::pair<const char*, const char*> campos[] = {{"DBNOMCLI", "CLI_SEM_CADASTRO"},
                                                          {"DBTELCLI", "TELCLI"},
                                                          {"DBDDDCLI", "DDDCLI"},
                                                          {"DB_EMAILC", "EMAILC"}};
    // For the consumer sale the four fields open and show what the header holds. For other
    // customers they are blanked, greyed and disabled on the screen; the header columns themselves
    // are not written here.
    for (const auto& [controle, campo] : campos) {
        const QString c = QLatin1String(controle);
        Tela.Habilita(c, consumidor);
        Tela.DefineTexto(c, consumidor ? Texto(cab, QLatin1String(campo)) : QString());
        Tela.DefineCor(c, consumidor ? clWindow : clBtnFace);
    }
}

// ---- the addresses ----

void TfrmOrder::DoVerificaEndereco() {
    TPassosLog passos(dm.Log(), QStringLiteral("DoVerificaEndereco"));
    if (EhVendaConsumidor())
        DesabiliteEndereco();
    else
        DoMudouCliente();
}

// Fills or clears one group of address columns. Prefix and column are joined, so "EENT_" and
// "CODCEP" name EENT_CODCEP, and each column in kColunasEndereco must exist in the header under
// every prefix used. A null Lista clears the group; otherwise the list's current row is copied, so
// the caller has to place the cursor first.
void TfrmOrder::PreenchaEndereco(const QString& Prefixo, TDataSet* Lista) {
    TPassosLog passos(dm.Log(), QStringLiteral("PreenchaEndereco"));
    TDataSet& cab = dm.qr_Pedido;
    Edita(cab);
    for (const char* col : kColunasEndereco) {
        const QString c = QLatin1String(col);
        TField* destino = cab.FieldByName(Prefixo + c);
        if (!Lista) {
            destino->Clear();
        } else if (c == QLatin1String("REGIAO")) {
            TField* f = Lista->FieldByName(c);
            // The null is tested first because AsInteger reads it as 0, which would be stored as a
            // region.
            destino->SetValue(f->IsNull() ? QVariant() : QVariant(f->AsInteger()));
        } else {
            DefineTexto(cab, Prefixo + c, Texto(*Lista, c));
        }
    }
    // The three labels are switched together whatever the prefix, so they follow the latest call.
    for (const char* rotulo : {"lblRegiaoTexto", "lblRegiao2Texto", "lblRegiao3Texto"})
        Tela.Mostra(QLatin1String(rotulo), Lista != nullptr);
}

// Leaves the document without addresses: combos empty and disabled, keys cleared, lists reopened
// for an empty customer and the three groups of columns set to null. Used for the consumer sale
// and for customers with no usable address.
void TfrmOrder::DesabiliteEndereco() {
    TPassosLog passos(dm.Log(), QStringLiteral("DesabiliteEndereco"));
    for (const char* combo : {"cb_EndDestino", "cb_EndCobranca", "cb_EndFatura"}) {
        Tela.Habilita(QLatin1String(combo), false);
        Tela.DefineCor(QLatin1String(combo), clBtnFace);
        Tela.DefineItens(QLatin1String(combo), {});
    }
    TDataSet& cab = dm.qr_Pedido;
    Edita(cab);
    for (const char* c : {"ENDENT", "ENDFAT", "ENDCOB"})
        cab.FieldByName(QLatin1String(c))->Clear();
    // Reopened with an empty key so that the lists do not go on standing on the previous
    // customer's rows, which the exit handlers would copy back into the header.
    dm.AbreQueryEndereco(QString(), QString());
    dm.AbreQueryEndCob(QString(), QString());
    dm.AbreQueryEndFat(QString(), QString());
    PreenchaEndereco(QStringLiteral("EENT_"), nullptr);
    PreenchaEndereco(QStringLiteral("EFAT_"), nullptr);
    PreenchaEndereco(QStringLiteral("ECOB_"), nullptr);
}

// Loads the address lists of the header's customer, picks a default where no address is chosen and
// then takes one of three ways: ordinary addresses, the addresses without the invoice condition
// for a quote only, or no addresses. It reads FILCLI and CODCLI from the header, so they must be
// written before the call.
void TfrmOrder::DoMudouCliente() {
    TPassosLog passos(dm.Log(), QStringLiteral("DoMudouCliente"));
    TDataSet& cab = dm.qr_Pedido;
    if (!cab.Active()) return;
    const QString filcli = Texto(cab, QStringLiteral("FILCLI")),
                  codcli = Texto(cab, QStringLiteral("CODCLI"));
    // Ties each list to its header key column and its combo, so that the three addresses go
    // through the same code.
    struct TLista {
        TUniQuery& lista;
        const char* campo;
        const char* combo;
    } listas[] = {{dm.qr_Endereco, "ENDENT", "cb_EndDestino"},
                  {dm.qr_endcob, "ENDCOB", "cb_EndCobranca"},
                  {dm.qr_EndFat, "ENDFAT", "cb_EndFatura"}};
    dm.AbreQueryEndereco(filcli, codcli);
    dm.AbreQueryEndCob(filcli, codcli);
    dm.AbreQueryEndFat(filcli, codcli);
    for (TLista& l : listas) {
        const QString combo = QLatin1String(l.combo);
        Tela.DefineItens(combo, ItensEndereco(l.lista));
        // A key already in the header is kept and shown. An empty one is replaced by the first
        // address of the list; if the list has no rows, the key stays null and the combo empty.
        const QString atual = Texto(cab, QLatin1String(l.campo)).trimmed();
        if (!atual.isEmpty()) {
            Tela.DefineValor(combo, Texto(cab, QLatin1String(l.campo)));
        } else {
            l.lista.First();
            Edita(cab);
            DefineTexto(cab, QLatin1String(l.campo), Texto(l.lista, QStringLiteral("FILCODEND")));
            Tela.DefineValor(combo, Texto(l.lista, QStringLiteral("FILCODEND")));
        }
    }
    auto habilita = [&] {
        for (const TLista& l : listas) {
            Tela.Habilita(QLatin1String(l.combo), true);
            Tela.DefineCor(QLatin1String(l.combo), clWindow);
        }
    };
    auto saidas = [&] {
        // The exits return at once when the header is not in edit state, hence Edita. The invoice
        // address goes first, so when the delivery exit works out taxes and compares the states,
        // the EFAT_ columns already hold the new address.
        Edita(cab);
        cb_EndFaturaExit(QStringLiteral("cb_EndFatura"));
        cb_EndDestinoExit(QStringLiteral("cb_EndDestino"));
        cb_EndCobrancaExit(QStringLiteral("cb_EndCobranca"));
    };
    if (!dm.qr_Endereco.IsEmpty()) {
        // With FLGEST "E" the combos are not enabled and the addresses are not copied again.
        if (Texto(cab, QStringLiteral("FLGEST")) != QLatin1String("E")) {
            habilita();
            saidas();
        }
    } else if (ApenasOrcamento()) {
        // a quote only may use the addresses that are not for invoices
        AbreLista(dm.qr_Endereco_sem_usa_nf, filcli, codcli);
        AbreLista(dm.qr_EndCob_sem_Usa_Nf, filcli, codcli);
        AbreLista(dm.qr_EndFat_sem_Usa_Nf, filcli, codcli);
        // The delivery list alone decides: with no rows in it, all three addresses are disabled,
        // whatever the other two lists hold.
        if (dm.qr_Endereco_sem_usa_nf.IsEmpty()) {
            DesabiliteEndereco();
        } else {
            const std::pair<TUniQuery*, const char*> semNF[] = {{&dm.qr_Endereco_sem_usa_nf, "cb_EndDestino"},
                                                                {&dm.qr_EndCob_sem_Usa_Nf, "cb_EndCobranca"},
                                                                {&dm.qr_EndFat_sem_Usa_Nf, "cb_EndFatura"}};
            // The first loop ran over the empty ordinary lists, so here the combos get their items
            // anew and the first address of each. The header is filled by the exits that follow,
            // which find the same lists through ListaEndereco.
            for (const auto& [lista, combo] : semNF) {
                Tela.DefineItens(QLatin1String(combo), ItensEndereco(*lista));
                lista->First();
                Tela.DefineValor(QLatin1String(combo), Texto(*lista, QStringLiteral("FILCODEND")));
            }
            habilita();
            saidas();
        }
    } else {
        // No ordinary address and more than a quote: nothing may be chosen.
        DesabiliteEndereco();
    }
    // These two run after all the branches, including the one that disabled the addresses.
    ChecaEntidade();
    DefineParceiroSelecionado(filcli, codcli);
}

namespace {

// The list an address combo works on: its own, or, for a quote only whose list is empty, the same
// list without the invoice condition when that one has rows. The list stands on the combo's
// choice when it has one.
TDataSet& ListaEndereco(TfrmOrder& t, TUniQuery& propria, TUniQuery& semNF, const QString& combo) {
    // A closed list of its own is returned as it is, so the callers test Active before they read.
    // The other list is considered just when the first is open and empty.
    TUniQuery* lista = &propria;
    if (propria.Active() && propria.IsEmpty() && t.ApenasOrcamento()) {
        // Opened on first need. One that is already open is used with the rows it has;
        // DoMudouCliente is the method that reopens it for another customer.
        if (!semNF.Active())
            AbreLista(semNF, Texto(t.dm.qr_Pedido, QStringLiteral("FILCLI")),
                      Texto(t.dm.qr_Pedido, QStringLiteral("CODCLI")));
        if (!semNF.IsEmpty()) lista = &semNF;
    }
    const QString escolha = t.Tela.Valor(combo);
    // An empty combo, or a key that is not in the list, leaves the cursor where it was, and the
    // caller then reads that row.
    if (lista->Active() && !escolha.isEmpty()) lista->Locate(QStringLiteral("FILCODEND"), escolha);
    return *lista;
}

} // namespace

// Copies the chosen delivery address to the header, its key into FILENT, NUMENT and ENDENT and its
// data into the EENT_ columns, then refreshes what depends on the place of delivery.
void TfrmOrder::cb_EndDestinoExit(const QString& /*Sender*/) {
    TPassosLog passos(dm.Log(), QStringLiteral("cb_EndDestinoExit"));
    TDataSet& cab = dm.qr_Pedido;
    if (!cab.Active() || !EmEdicao(cab)) return;
    TDataSet& lista =
        ListaEndereco(*this, dm.qr_Endereco, dm.qr_Endereco_sem_usa_nf, QStringLiteral("cb_EndDestino"));
    if (lista.Active() && !lista.IsEmpty()) {
        DefineTexto(cab, QStringLiteral("FILENT"), Texto(lista, QStringLiteral("CODFIL")));
        Define(cab, QStringLiteral("NUMENT"), lista.FieldByName(QStringLiteral("NUMEND"))->AsInteger());
        DefineTexto(cab, QStringLiteral("ENDENT"), Texto(lista, QStringLiteral("FILCODEND")));
        Define(cab, QStringLiteral("EENT_SIGNAT"), lista.FieldByName(QStringLiteral("SIGNAT"))->Value());
        PreenchaEndereco(QStringLiteral("EENT_"),
                         Texto(lista, QStringLiteral("FILCODEND")).isEmpty() ? nullptr : &lista);
    }
    // Done even when the list is closed or empty, since the address may just have been removed.
    // The freight comes before the taxes, so that these are worked out with the new freight in the
    // header.
    CalculeFrete(true, false, false);
    AtualizaInformacoesEstadoDestino();
    CalculaImpostosComTotais(&dm.qr_Pedido, &dm.qr_Item, false, &dm.qr_Parcelas);
    VerificaDivergenciaEstado();
}

void TfrmOrder::cb_EndCobrancaExit(const QString& /*Sender*/) {
    TPassosLog passos(dm.Log(), QStringLiteral("cb_EndCobrancaExit"));
    TDataSet& cab = dm.qr_Pedido;
    if (!cab.Active() || !EmEdicao(cab)) return;
    TDataSet& lista =
        ListaEndereco(*this, dm.qr_endcob, dm.qr_EndCob_sem_Usa_Nf, QStringLiteral("cb_EndCobranca"));
    // Unlike the other two exits, this one recalculates nothing: the billing address changes
    // neither freight nor taxes here.
    if (lista.Active() && !lista.IsEmpty()) {
        DefineTexto(cab, QStringLiteral("FILCOB"), Texto(lista, QStringLiteral("CODFIL")));
        DefineTexto(cab, QStringLiteral("NUMCOB"), Texto(lista, QStringLiteral("NUMEND")));
        DefineTexto(cab, QStringLiteral("ENDCOB"), Texto(lista, QStringLiteral("FILCODEND")));
        Define(cab, QStringLiteral("ECOB_SIGNAT"), lista.FieldByName(QStringLiteral("SIGNAT"))->AsInteger());
        PreenchaEndereco(QStringLiteral("ECOB_"), &lista);
        // With nothing chosen in the combo the ECOB_ columns end as null, although the key columns
        // above were written from the list's current row.
        if (Tela.Valor(QStringLiteral("cb_EndCobranca")).isEmpty())
            PreenchaEndereco(QStringLiteral("ECOB_"), nullptr);
    }
}

void TfrmOrder::cb_EndFaturaExit(const QString& /*Sender*/) {
    TPassosLog passos(dm.Log(), QStringLiteral("cb_EndFaturaExit"));
    TDataSet& cab = dm.qr_Pedido;
    if (!cab.Active() || !EmEdicao(cab)) return;
    TDataSet& lista =
        ListaEndereco(*this, dm.qr_EndFat, dm.qr_EndFat_sem_Usa_Nf, QStringLiteral("cb_EndFatura"));
    if (lista.Active() && !lista.IsEmpty()) {
        DefineTexto(cab, QStringLiteral("FILFAT"), Texto(lista, QStringLiteral("CODFIL")));
        DefineTexto(cab, QStringLiteral("NUMFAT"), Texto(lista, QStringLiteral("NUMEND")));
        DefineTexto(cab, QStringLiteral("ENDFAT"), Texto(lista, QStringLiteral("FILCODEND")));
        Define(cab, QStringLiteral("EFAT_SIGNAT"), lista.FieldByName(QStringLiteral("SIGNAT"))->AsInteger());
        // An empty combo clears the EFAT_ columns instead of copying the current row.
        PreenchaEndereco(QStringLiteral("EFAT_"),
                         Tela.Valor(QStringLiteral("cb_EndFatura")).isEmpty() ? nullptr : &lista);
    }
    // The invoice address enters the taxes and the comparison of states, so these are redone, but
    // the freight is not.
    AtualizaInformacoesEstadoDestino();
    CalculaImpostosComTotais(&dm.qr_Pedido, &dm.qr_Item, false, &dm.qr_Parcelas);
    VerificaDivergenciaEstado();
}

void TfrmOrder::cb_EndDestinoCloseUp(const QString& Sender) {
    GravaLogPedido(QStringLiteral("cb_EndDestinoCloseUp"), QStringLiteral("1"));
    // Choosing from the open combo forces a new freight. Merely leaving the field calls the same
    // exit with the flag as it stands.
    FRecalcularFrete = true;
    cb_EndDestinoExit(Sender);
}

void TfrmOrder::cb_EndCobrancaCloseUp(const QString& Sender) {
    GravaLogPedido(QStringLiteral("cb_EndCobrancaCloseUp"), QStringLiteral("1"));
    cb_EndCobrancaExit(Sender);
}

void TfrmOrder::cb_EndFaturaCloseUp(const QString& Sender) {
    GravaLogPedido(QStringLiteral("cb_EndFaturaCloseUp"), QStringLiteral("1"));
    cb_EndFaturaExit(Sender);
}
