/*
 * Searches the product registry: typed filters become one parameterized statement, whose result
 * stays open in the data module's product query. A caller enters through Localiza, which tries the
 * key it was given first and shows the dialog only when that key finds no product. The dialog's
 * search goes through Pesquisa, which checks the filters, asks before a slow search, builds the
 * statement from filters and context, and opens it. The chosen key then follows the current row of
 * that query. The direct key test uses the same query, so it replaces whatever result was open
 * there.
 */
#include "lookups/NVULCPRO.h"

#include "foundation/NVUMensagens.h"

namespace {

// A null text, an empty one and one of blanks only all count as not filled in.
bool Branco(const QString& s) {
    return s.trimmed().isEmpty();
}

// Binds a code as a number when the whole text is one: " 012 " gives 12. Text that is no int, such
// as "A1", an empty text or a number too large for int, is bound unchanged, blanks included.
QVariant Codigo(const QString& s) {
    bool ok = false;
    const int n = s.trimmed().toInt(&ok);
    return ok ? QVariant(n) : QVariant(s);
}

} // namespace

// Each filter adds its line and its parameter together, so the statement holds only the conditions
// in use. Filters left blank are dropped silently here; telling the user about a ticked but empty
// filter is the work of Pesquisa, which runs first.
TComandoSQL MontaSQLProduto(const TFiltrosProduto& f, const TContextoProduto& x) {
    const bool ref = f.PorReferencia();
    // A search by reference switches off every filter that carries livre. The two references, the
    // situation, the type restrictions and the positive stock stay in force in both modes.
    const bool livre = !ref;
    const bool refGrade = f.RefGrade && !Branco(f.Referencia);
    const bool refVenda = f.RefVenda && !Branco(f.RefEAN);
    const bool palavras = livre && !Branco(f.Palavras);
    const bool divisao = livre && !Branco(f.Divisao);
    const bool subdivisao = livre && !Branco(f.Subdivisao);
    const bool graIni = livre && !Branco(f.DesGraIni);
    const bool graCon = livre && !Branco(f.DesGraCon);
    TComandoSQL c;
    // Text and parameter are added by the same call so that they can't drift apart: "AND
    // PRO.FILMAR =" with "FILMAR" gives "AND PRO.FILMAR = :FILMAR". The value is computed by the
    // caller even when the condition is off, so its expression must cope with empty filters.
    auto cond = [&](bool quando, const char* linha, const char* nome, const QVariant& valor) {
        if (!quando) return;
        c.Add(QLatin1String(linha) + QStringLiteral(" :") + QLatin1String(nome));
        c.Parametro(QLatin1String(nome), valor);
    };
    c.Add(QStringLiteral(
        "SELECT CAST('F' AS CHAR(1)) AS VIRTUAL, PRO.FILMAT, PRO.CODMAT, PRO.DESMAT, PRO.ESPMAT, "
        "CLI.NOMCLI, CLI.ULTNOM,"));
    c.Add(QStringLiteral("MAR.DESMAR AS MARCA, PRO.SIGNAT, DGRA.NOMGRA, PRO.REFBAS,"));
    // A product may have several codes in TT_EAN; taking the smallest in a sub-select keeps it to
    // one row, where a join would repeat it.
    c.Add(QStringLiteral("CAST((SELECT MIN(EAN.CODEAN)"));
    c.Add(QStringLiteral("FROM TT_EAN EAN"));
    c.Add(QStringLiteral("WHERE PRO.FILMAT = EAN.FILMAT"));
    c.Add(QStringLiteral("AND PRO.CODMAT = EAN.CODMAT"));
    c.Add(QStringLiteral(")AS VARCHAR(20)) AS CODEAN"));
    c.Add(QStringLiteral("FROM TT_PRO PRO INNER JOIN TD_GRA DGRA ON PRO.CODGRA = DGRA.CODTAB"));
    // Left joins keep products without a producer or brand row in the list. A condition on
    // MAR.DESMAR further down still removes those without a brand, since LIKE on a null is not
    // true.
    c.Add(QStringLiteral("LEFT JOIN TT_CLI CLI ON PRO.FILMAR = CLI.FILCLI"));
    c.Add(QStringLiteral("AND PRO.CODMAR = CLI.CODCLI"));
    c.Add(QStringLiteral("LEFT JOIN TT_MAR MAR ON PRO.ITEMAR = MAR.ITEMAR"));
    c.Add(QStringLiteral("AND PRO.FILMAR = MAR.FILMAR"));
    c.Add(QStringLiteral("AND PRO.CODMAR = MAR.CODMAR"));
    c.Add(QString());
    // Leaves out the auxiliary product set in TT_CFG. Coalesce matters when both of its columns
    // are null: compared with ('000', null), a product whose FILMAT is not '000' is plainly
    // different and stays, whereas a pair of nulls would make NOT IN unknown and drop every
    // product.
    c.Add(QStringLiteral("where (PRO.FILMAT, PRO.CODMAT) not in"));
    c.Add(QStringLiteral("(select Coalesce(FILMAT_AUX, '000'), CODMAT_AUX from TT_CFG)"));
    cond(livre && !Branco(f.NomeInicia), "AND PRO.DESMAT LIKE", "DESINI",
         PadraoIniciaCom(f.NomeInicia.trimmed()));
    cond(livre && !Branco(f.NomeContem), "AND PRO.DESMAT LIKE", "DESCON",
         PadraoContem(f.NomeContem.trimmed()));
    cond(livre && !Branco(f.EspIni), "AND PRO.ESPMAT LIKE", "ESPINI", PadraoIniciaCom(f.EspIni.trimmed()));
    cond(livre && !Branco(f.EspCon), "AND PRO.ESPMAT LIKE", "ESPCON", PadraoContem(f.EspCon.trimmed()));
    // The key has two parts, and half of it would select by branch or by code alone, so both must
    // be filled in.
    const bool produtor = livre && f.Produtor && !Branco(f.FilMar) && !Branco(f.CodMar);
    cond(produtor, "AND PRO.FILMAR =", "FILMAR", f.FilMar);
    cond(produtor, "AND PRO.CODMAR =", "CODMAR", f.CodMar);
    cond(livre && f.Depto && !Branco(f.Departamento), "AND PRO.CODDEP =", "DEPART", Codigo(f.Departamento));
    // Class columns count from 1 and the arrays from 0: i = 0 gives "AND PRO.CODCL1 = :CLASS1".
    // The temporary byte arrays last until the call returns, which is long enough because cond
    // copies their text.
    for (int i = 0; i < 4; ++i) {
        const QByteArray n = "CLASS" + QByteArray::number(i + 1);
        cond(livre && f.Classe[i] && !Branco(f.CodigoClasse[i]),
             ("AND PRO.CODCL" + QByteArray::number(i + 1) + " =").constData(), n.constData(),
             Codigo(f.CodigoClasse[i]));
    }
    cond(livre && !Branco(f.MarIni), "AND MAR.DESMAR LIKE", "MARINI", PadraoIniciaCom(f.MarIni.trimmed()));
    cond(livre && !Branco(f.MarCon), "AND MAR.DESMAR LIKE", "MARCON", PadraoContem(f.MarCon.trimmed()));
    // The text is bound as typed, with no wildcard added: "AB%" finds AB12, while "AB" does not.
    cond(livre && f.RefBasica, "AND PRO.REFBAS LIKE", "REFBAS", f.RefBas);
    c.AddIf(QStringLiteral("AND PRO.SIGNAT >= 0"), f.Situacao == TFiltrosProduto::Ativos);
    c.AddIf(QStringLiteral("AND PRO.SIGNAT  < 0"), f.Situacao == TFiltrosProduto::Desativados);
    const bool cla = livre && f.Classificacao && !Branco(f.FilCla) && !Branco(f.SeqCla);
    cond(cla, "AND PRO.FILCLA =", "FILCLA", f.FilCla);
    cond(cla, "AND PRO.SEQCLA =", "SEQCLA", f.SeqCla);
    cond(livre && f.Lpc && !Branco(f.CodLpc), "AND PRO.CODLPC =", "CODLPC", Codigo(f.CodLpc));
    // Both restrictions come from the caller of Localiza, not from the dialog. With both set, no
    // product can satisfy the statement.
    c.AddIf(QStringLiteral("AND PRO.TIPPRO <> '1'"), x.ExcetoTipo1);
    c.AddIf(QStringLiteral("AND PRO.TIPPRO =  '1'"), x.SoTipo1);
    // All grade conditions share one sub-select, so a single TT_GRA row has to meet them together;
    // a division found on one item and a subdivision on another do not match. IN also keeps the
    // product to one row however many of its items match.
    if (refGrade || palavras || divisao || subdivisao || graIni || graCon) {
        c.Add(QStringLiteral("AND (PRO.FILMAT, PRO.CODMAT)"));
        c.Add(QStringLiteral("IN (SELECT GRA.FILMAT, GRA.CODMAT"));
        c.Add(QStringLiteral("FROM TT_GRA GRA"));
        // The division and subdivision tables are joined only when filtered, because an inner join
        // would otherwise drop grade items that have no row there.
        c.AddIf(QStringLiteral("INNER JOIN TT_DIV DIV ON GRA.CODCOR = DIV.CODITE"), divisao);
        c.AddIf(QStringLiteral("INNER JOIN TT_SUB SUB ON GRA.CODTAM = SUB.CODITE"), subdivisao);
        // The always true condition lets each optional line after it start with AND.
        c.Add(QStringLiteral("WHERE 1=1"));
        cond(refGrade, "AND GRA.REFPRO =", "REFPRO", f.Referencia.trimmed());
        cond(graIni, "AND GRA.DESGRA LIKE", "GRAINI", PadraoIniciaCom(f.DesGraIni.trimmed()));
        cond(graCon, "AND GRA.DESGRA LIKE", "GRACON", PadraoContem(f.DesGraCon.trimmed()));
        if (palavras) {
            c.Add(QStringLiteral("AND (GRA.FILMAT, GRA.CODMAT, GRA.CODCOR, GRA.CODTAM) IN"));
            c.Add(QStringLiteral("(SELECT FILMAT, CODMAT, CODCOR, CODTAM"));
            // Oracle reads a function's rows through TABLE(...), which adds one closing
            // parenthesis; in both forms the last one closes the sub-select opened two lines
            // above.
            c.Add(x.Oracle ? QStringLiteral("FROM TABLE (PRODUTOS_NOMES(:GRAFIA, :PALAVRAS, :CONCATENACAO)))")
                           : QStringLiteral("FROM produtos_nomes(:GRAFIA, :PALAVRAS, :CONCATENACAO))"));
            c.Parametro(QStringLiteral("GRAFIA"), f.IgnoraGrafia ? 1 : 0);
            // The words go to the database function as one trimmed text; splitting and matching
            // them is left to it.
            c.Parametro(QStringLiteral("PALAVRAS"), f.Palavras.trimmed());
            // The tick counts only while its option is shown, so a hidden box can't change the
            // search.
            c.Parametro(QStringLiteral("CONCATENACAO"),
                        (f.MostraConcatenacao && f.IgnoraConcatenacao) ? 1 : 0);
        }
        cond(divisao, "AND DIV.NOMEXT LIKE", "NOMDIV", f.Divisao.trimmed());
        cond(subdivisao, "AND SUB.NOMEXT LIKE", "NOMSUB", f.Subdivisao.trimmed());
        c.Add(QStringLiteral(")"));
    }
    if (refVenda) {
        c.Add(QStringLiteral("AND (PRO.FILMAT, PRO.CODMAT) IN (SELECT EAN.FILMAT, EAN.CODMAT"));
        c.Add(QStringLiteral("FROM TT_EAN EAN"));
        c.Add(QStringLiteral("WHERE 1=1"));
        cond(true, "AND EAN.CODEAN =", "CODEAN", f.RefEAN.trimmed());
        c.Add(QStringLiteral(")"));
    }
    if (livre && f.Fornecedor && !Branco(f.FilFor) && !Branco(f.CodFor)) {
        c.Add(QStringLiteral("AND (PRO.FILMAT, PRO.CODMAT) IN (SELECT PXF.FILMAT, PXF.CODMAT"));
        c.Add(QStringLiteral("FROM TT_PXF PXF"));
        c.Add(QStringLiteral("WHERE 1=1"));
        cond(true, "AND PXF.FILFOR =", "FILFOR", f.FilFor);
        cond(true, "AND PXF.CODFOR =", "CODFOR", f.CodFor);
        c.Add(QStringLiteral(")"));
    }
    // Stock is looked up for the current branch of the context, so FilialAtual must be set before
    // the search. EXISTS adds no rows to the result.
    if (f.EstoquePositivo) {
        c.Add(QStringLiteral("AND EXISTS (SELECT 1 AS OK"));
        c.Add(QStringLiteral("FROM TT_SAL SAL"));
        c.Add(QStringLiteral("WHERE SAL.FILMAT=PRO.FILMAT"));
        c.Add(QStringLiteral("AND SAL.CODMAT=PRO.CODMAT"));
        cond(true, "AND SAL.CODFIL=", "FILEST", x.FilialAtual);
        c.Add(QStringLiteral("AND SAL.CODMUL=0"));
        c.Add(QStringLiteral("AND SAL.QTDEST>0"));
        c.Add(QStringLiteral(")"));
    }
    c.Add(QStringLiteral("ORDER BY PRO.DESMAT, PRO.ESPMAT, DGRA.NOMGRA"));
    return c;
}

TAchaProduto::TAchaProduto(TdmAchaPro& Dm) : dm_(Dm) {
    Textos.Titulo = QStringLiteral("Pesquisa produtos");
    Textos.NadaSelecionado = QStringLiteral("Nenhum produto foi selecionado.");
    Textos.NadaEncontrado = QStringLiteral("Nenhum produto satisfaz a condição.");
    Textos.SemFiltro =
        QStringLiteral("Preencha pelo menos uma das condições ao lado antes de iniciar a pesquisa.");
}

// A key with a blank part is refused without touching the query. Otherwise the shared result query
// is opened for the test and closed again, so a listed result does not survive this call. The
// auxiliary product counts as not existing, as in the search.
bool TAchaProduto::ExisteProduto(const QString& FilMat, const QString& CodMat) {
    if (Branco(FilMat) || Branco(CodMat)) return false;
    TComandoSQL c;
    c.Add(QStringLiteral("SELECT FILMAT,CODMAT"));
    c.Add(QStringLiteral("FROM TT_PRO"));
    c.Add(QStringLiteral(" WHERE FILMAT = :FILMAT"));
    c.Add(QStringLiteral("AND CODMAT = :CODMAT"));
    c.Add(QStringLiteral("and (FILMAT, CODMAT) not in"));
    c.Add(QStringLiteral("(select Coalesce(FILMAT_AUX, '000'), CODMAT_AUX from TT_CFG)"));
    c.Parametro(QStringLiteral("FILMAT"), FilMat);
    c.Parametro(QStringLiteral("CODMAT"), CodMat);
    dm_.Abre(dm_.qrDin_Produto, c);
    const bool achou = !dm_.qrDin_Produto.IsEmpty();
    dm_.qrDin_Produto.Close();
    return achou;
}

bool TAchaProduto::AcertoDireto(const QStringList& Chave) {
    return ExisteProduto(Chave.value(0), Chave.value(1));
}

// The type restrictions are stored before anything else because the dialog's search reads them
// from Contexto, where they stay until the next call. FilMat and CodMat are overwritten only when
// a product was chosen in the dialog; on false they keep the caller's values.
bool TAchaProduto::Localiza(QString& FilMat, QString& CodMat, bool ExcetoTipo1, bool SoTipo1) {
    Contexto.ExcetoTipo1 = ExcetoTipo1;
    Contexto.SoTipo1 = SoTipo1;
    if (ExisteProduto(FilMat, CodMat)) return true;
    if (!MostraDialogo || !MostraDialogo() || !TemEscolha()) return false;
    FilMat = ChaveEscolhida().value(0);
    CodMat = ChaveEscolhida().value(1);
    return true;
}

// Checks run before anything is changed, so a stop leaves the previous result and chosen key
// intact. Parada may be null; it is written only on a stop, so its content means nothing after the
// other outcomes.
TAchaProduto::TResultado TAchaProduto::Pesquisa(const TFiltrosProduto& f, TParadaProduto* Parada) {
    const QString aviso = QStringLiteral("Aviso");
    // Shows the warning and reports the page and control of the filter that caused it; empty names
    // mean that no single control is to blame.
    auto para = [&](const QString& texto, const char* pagina, const char* campo) {
        Mensagem(texto, aviso, 1);
        if (Parada) *Parada = {QLatin1String(pagina), QLatin1String(campo)};
        return TResultado::Parada;
    };
    const bool ref = f.PorReferencia();
    // These filters are ignored by the statement in a reference search, so an incomplete one must
    // not block it.
    if (!ref) {
        if (f.RefBasica && Branco(f.RefBas))
            return para(QStringLiteral("Entre com o código da referência básica do Produto."), "ts_Geral",
                        "edREFBAS");
        if (f.Produtor && (Branco(f.FilMar) || Branco(f.CodMar)))
            return para(QStringLiteral("Entre com o produtor."), "ts_Outros", "edMarcaFil");
        if (f.Classificacao && (Branco(f.FilCla) || Branco(f.SeqCla)))
            return para(QStringLiteral("Entre com a classe."), "ts_Outros", "cb_filcla");
        if (f.Lpc && Branco(f.CodLpc))
            return para(QStringLiteral("Entre com o produto controlado."), "ts_Outros", "cb_lpc");
        if (f.Depto && Branco(f.Departamento))
            return para(QStringLiteral("Entre com o departamento."), "ts_Outros", "ComboDepto");
        for (int i = 0; i < 4; ++i)
            if (f.Classe[i] && Branco(f.CodigoClasse[i])) {
                // The message uses the class's own name, or its number when it has none: the
                // second class without a name gives "Entre com a classe 2." and the control
                // ComboClasse2.
                const QString nome =
                    Branco(f.NomeClasse[i]) ? QString::number(i + 1) : f.NomeClasse[i].trimmed();
                const QByteArray campo = "ComboClasse" + QByteArray::number(i + 1);
                return para(QStringLiteral("Entre com a classe ") + nome + QLatin1Char('.'), "ts_Outros",
                            campo.constData());
            }
    }
    if (f.RefGrade && Branco(f.Referencia))
        return para(QStringLiteral("Entre com a referência de grade."), "ts_Grade", "edReferencia");
    if (f.RefVenda && Branco(f.RefEAN))
        return para(QStringLiteral("Entre com a referência de venda."), "ts_Grade", "edREFEAN");
    if (!ref && f.Fornecedor && (Branco(f.FilFor) || Branco(f.CodFor)))
        return para(QStringLiteral("Entre com o fornecedor."), "ts_Grade", "edFilFor");
    // Situation and positive stock don't count as conditions: with only EstoquePositivo ticked,
    // the search stops here with the SemFiltro text.
    if (!f.RefBasica) {
        bool vazio = true;
        for (const QString* s : {&f.NomeInicia, &f.NomeContem, &f.EspIni, &f.EspCon, &f.MarIni, &f.MarCon,
                                 &f.DesGraIni, &f.DesGraCon, &f.Palavras, &f.Divisao, &f.Subdivisao})
            vazio = vazio && Branco(*s);
        bool caixas =
            f.Produtor || f.Classificacao || f.Lpc || f.Depto || f.RefGrade || f.RefVenda || f.Fornecedor;
        for (bool cl : f.Classe)
            caixas = caixas || cl;
        if (vazio && !caixas) return para(Textos.SemFiltro, "", "");
    }
    // A reference search is never questioned. For the others, any reply but 6, the Yes button's
    // value, stops the search with an empty Parada, as no field is at fault.
    if (!ref) {
        const bool rapida = Branco(f.NomeContem) && Branco(f.EspCon) && Branco(f.MarCon) &&
                            f.NomeInicia.trimmed().size() >= 3 && f.EspIni.trimmed().size() >= 3 &&
                            f.MarIni.trimmed().size() >= 3 && Branco(f.Palavras);
        if (!rapida &&
            Mensagem(QStringLiteral("Esta pesquisa fará uma busca demorada. Confirma mesmo assim?"),
                     QStringLiteral("Pesquisa de produto"), 3) != 6) {
            if (Parada) *Parada = {};
            return TResultado::Parada;
        }
    }
    // The old key goes before the new result opens, so an empty result leaves nothing chosen.
    LimpaChaveEscolhida();
    dm_.Abre(dm_.qrDin_Produto, MontaSQLProduto(f, Contexto));
    if (dm_.qrDin_Produto.IsEmpty()) {
        dm_.qrDin_Produto.Close();
        Mensagem(Textos.NadaEncontrado, aviso, 1);
        return TResultado::Vazia;
    }
    AtualizaEscolha();
    return TResultado::Encontrada;
}

// Takes the key from the current row, so right after a search the first product is already chosen.
// A closed or empty query clears the key instead of reading fields that have no row.
void TAchaProduto::AtualizaEscolha() {
    const TUniQuery& q = dm_.qrDin_Produto;
    if (!q.Active() || q.IsEmpty()) {
        LimpaChaveEscolhida();
        return;
    }
    DefineChaveEscolhida({q.FieldByName(QStringLiteral("FILMAT"))->AsString(),
                          q.FieldByName(QStringLiteral("CODMAT"))->AsString()});
}

// Looks up REFPRO by the chosen product's key alone, without CODCOR and CODTAM; with nothing
// chosen it returns an empty text and runs no query.
QString TAchaProduto::ReferenciaEstoque() {
    if (!TemEscolha()) return {};
    TComandoSQL c;
    c.Add(QStringLiteral("SELECT REFPRO   FROM TT_GRA  WHERE FILMAT = :FILMAT"));
    c.Add(QStringLiteral("   AND CODMAT = :CODMAT"));
    c.Parametro(QStringLiteral("FILMAT"), ChaveEscolhida().value(0));
    c.Parametro(QStringLiteral("CODMAT"), ChaveEscolhida().value(1));
    return dm_.Valor(c);
}
