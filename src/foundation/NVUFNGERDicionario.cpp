/*
 * Builds SQL text from the data dictionary tables and reads captions, display formats and field
 * rules from them. For a detail query, the event's table picks extra columns, joins and
 * exclusions, the table's layout rows then become the select list and the joins, and the finished
 * text is opened only when it differs from what the query holds or the query is closed. Numeric
 * formats go a separate way: they are read into a plain list first and then applied to whichever
 * columns an opened query has. The remaining functions are small lookups that report a missing
 * dictionary row as false or fall back to the field's own name.
 */
#include "foundation/NVUFNGERDicionario.h"

#include "foundation/NVDDB.h"
#include "foundation/NVUFNGER.h"
#include "platform/Connection.h"
#include "platform/Query.h"
#include "platform/SysUtils.h"

namespace {
const QString kQuebra = QStringLiteral("\n");

// The display width of a field: its own, else the size of a text, else ten characters.
int Largura(const TField* f) {
    if (f->DisplayWidth > 0) return f->DisplayWidth;
    // A text field of size 40 without a width gives 40; a field with neither width nor size gives
    // 10.
    return f->Size > 0 ? f->Size : 10;
}
} // namespace

// Reads the layout first, then walks its rows once, growing the select list and the FROM clause
// together, because a column taken from a list table needs its join. Tabela is also the alias of
// the main table, so the condition, extra columns and extra joins passed in must use that alias.
QString MontaSelectLayout(const QString& Prefixo, const QString& Tabela, const QString& ColunasExtras,
                          const QString& JuncoesExtras, const QString& Condicao,
                          const QString& CamposExcluidos) {
    // Only the lookup code changes: with "TD" and "FIL" the layout is read as "DFIL", while the
    // alias in the statement stays FIL.
    const QString codigo = Prefixo == QStringLiteral("TD") ? QStringLiteral("D") + Tabela : Tabela;
    // The hyphens at both ends make the test match whole names: "CODCOR-CODTAM" becomes
    // "-CODCOR-CODTAM-", where "-CODCOR-" is found but "-COD-" is not. An empty list becomes "--",
    // which matches no named column.
    const QString excluidos = QLatin1Char('-') + CamposExcluidos + QLatin1Char('-');

    TQuery lay;
    lay.SetConnection(Session().FirstDatabase());
    lay.SQL.Add(
        QStringLiteral(" SELECT LAY.NOMUSU, LAY.NOMCPO, LAY.EXPRES, LAY.TIPFIL, LAY.TIPCPO, LAY.OUJOIN,"));
    lay.SQL.Add(QStringLiteral(
        "        LAY.NUMDOM, LAY.ARQLIS, LAY.CODLIS, LAY.DESLIS, ARQ.PATH, PRI.PATH AS PATHPRI,"));
    lay.SQL.Add(QStringLiteral("        LAY.OUJOIN"));
    lay.SQL.Add(QStringLiteral("   FROM TT_LAY LAY INNER JOIN TT_ARQ PRI ON LAY.CODTAB = PRI.CODTAB"));
    // Outer join, since a column without a list table must still come back from the layout.
    lay.SQL.Add(QStringLiteral("              LEFT OUTER JOIN TT_ARQ ARQ ON LAY.ARQLIS = ARQ.CODTAB"));
    lay.SQL.Add(QStringLiteral("  WHERE LAY.CODTAB = :CODTAB"));
    // Columns with a blank caption are left out, as the caption becomes the column's name in the
    // result.
    lay.SQL.Add(QStringLiteral("    AND LAY.NOMUSU > '  '"));
    // This order fixes the order of the result's columns and also the numbering of the join
    // aliases below.
    lay.SQL.Add(QStringLiteral("  ORDER BY LAY.CODGRU, LAY.SEQUEN"));
    try {
        lay.ParamByName(QStringLiteral("CODTAB"))->SetAsString(codigo);
        lay.Open();
    } catch (const Exception&) {
        // A failed read ends in the same silent abort as an empty layout, so the code below can
        // count on having rows.
        Abort();
    }
    // without a layout there is no statement to give
    if (lay.IsEmpty()) Abort();

    // The main path comes from the join on CODTAB, so it is the same in every layout row and can
    // be taken before the loop.
    QString from = QStringLiteral("  From ") + lay.FieldByName(QStringLiteral("PATHPRI"))->AsString() +
                   QLatin1Char(' ') + Tabela + QLatin1Char(' ');
    // The extra joins come before the layout's own, so their ON clauses cannot use the numbered
    // aliases added in the loop.
    if (!JuncoesExtras.isEmpty()) from += kQuebra + JuncoesExtras;

    QString colunas;
    int juncoes = 0;
    for (lay.First(); !lay.Eof(); lay.Next()) {
        const QString nomcpo = lay.FieldByName(QStringLiteral("NOMCPO"))->AsString();
        const QString expres = lay.FieldByName(QStringLiteral("EXPRES"))->AsString();
        const QString tipfil = lay.FieldByName(QStringLiteral("TIPFIL"))->AsString();
        if (excluidos.contains(QLatin1Char('-') + nomcpo + QLatin1Char('-'))) continue;
        // A colon in the statement would be taken as a parameter marker, and nobody would bind it.
        if (nomcpo.contains(QLatin1Char(':')) || expres.contains(QLatin1Char(':'))) continue;
        // Placed after the skips and tested on the text built so far, so a skipped first column
        // leaves no leading comma.
        if (!colunas.isEmpty()) colunas += QStringLiteral(", ") + kQuebra + QStringLiteral("       ");

        QString e;
        // Domain column: the stored code is replaced by its description from TT_DOM.
        if (tipfil == QStringLiteral("D")) {
            // Type "S" is compared with the integer code CODINT and left untrimmed; other types
            // are compared with CODCHR after trimming, so padded codes still match.
            const bool inteiro = lay.FieldByName(QStringLiteral("TIPCPO"))->AsString() == QStringLiteral("S");
            // A plain column gets the table alias; a real expression is used as it stands.
            QString valor = expres == nomcpo ? Tabela + QLatin1Char('.') + nomcpo : expres;
            if (!inteiro) valor = QStringLiteral("Trim( ") + valor + QLatin1Char(')');
            // A correlated subquery that uses the column's name as its alias. With NOMCPO "SITUAC"
            // and NUMDOM 20 it yields substr(( SELECT SITUAC.DESDOM FROM TT_DOM SITUAC WHERE ...
            // ),1,20). A code without a domain row gives null instead of dropping the row, as a
            // join would.
            e = QStringLiteral("substr(( SELECT ") + nomcpo + QStringLiteral(".DESDOM FROM TT_DOM ") +
                nomcpo + QStringLiteral(" WHERE ") + nomcpo + QStringLiteral(".CODARQ = ") +
                QuotedStr(Tabela) + QStringLiteral("  and  ") + nomcpo + QStringLiteral(".NOMCPO = ") +
                QuotedStr(nomcpo) + QStringLiteral("  and  ") + nomcpo + QLatin1Char('.') +
                (inteiro ? QStringLiteral("CODINT") : QStringLiteral("CODCHR")) + QStringLiteral(" = ") +
                valor + QStringLiteral("       ),1,") +
                lay.FieldByName(QStringLiteral("NUMDOM"))->AsString() + QLatin1Char(')');
        } else if (tipfil == QStringLiteral("V")) {
            const QString arqlis = lay.FieldByName(QStringLiteral("ARQLIS"))->AsString();
            QString codlis = lay.FieldByName(QStringLiteral("CODLIS"))->AsString();
            // Each list column gets a join of its own, numbered from the main alias (REC1, REC2),
            // so two columns can read the same list table with different keys.
            const QString alias = Tabela + QString::number(++juncoes);
            // Either mark makes the join outer, which keeps rows whose list value is missing. It
            // must be read before the "(+)" is removed below.
            const bool externa = codlis.contains(QStringLiteral("(+)")) ||
                                 lay.FieldByName(QStringLiteral("OUJOIN"))->AsString() == QStringLiteral("T");
            // The layout writes its join condition with the list table's code; those prefixes must
            // become the numbered alias or the ON clause would name a table that is not in the
            // FROM.
            codlis = SubstituiTudo(codlis, arqlis + QLatin1Char('.'), alias + QLatin1Char('.'), true);
            // The old Oracle outer mark cannot be mixed with the JOIN ... ON form used here.
            codlis.remove(QStringLiteral("(+)"));
            from += kQuebra + (externa ? QStringLiteral("  LEFT OUTER ") : QStringLiteral("       INNER ")) +
                    QStringLiteral("JOIN ") + lay.FieldByName(QStringLiteral("PATH"))->AsString() +
                    QLatin1Char(' ') + alias + QStringLiteral(" ON ") + codlis;
            e = SubstituiTudo(lay.FieldByName(QStringLiteral("DESLIS"))->AsString(),
                              arqlis + QLatin1Char('.'), alias + QLatin1Char('.'), false);
        } else {
            // A parenthesis marks a function call or computed value, which cannot take a prefix:
            // "COALESCE(X,0)" stays as it is, while "DATVEN" in REC becomes "REC.DATVEN".
            e = expres.contains(QLatin1Char('(')) ? expres : Tabela + QLatin1Char('.') + expres;
        }
        // The result's columns carry the user captions, so formats for such a query have to be
        // looked up by NOMUSU, not NOMCPO.
        colunas +=
            e + QStringLiteral(" as ") + QuotedIdent(lay.FieldByName(QStringLiteral("NOMUSU"))->AsString());
    }
    if (!colunas.isEmpty() && !ColunasExtras.isEmpty())
        colunas += QStringLiteral(", ") + kQuebra + QStringLiteral("       ") + ColunasExtras;

    // The condition is the last piece of the statement, which is what lets a caller append an
    // ORDER BY to it.
    return QStringLiteral("select ") + colunas + kQuebra + from + kQuebra +
           (Condicao.isEmpty() ? QString() : QStringLiteral("where ") + Condicao);
}

// A query already open on the same text is left alone even if its parameters have changed; a
// caller that needs fresh rows must close it first.
void AbreSQL(TCustomQuery* Query, const QString& Texto) {
    const QString atual = Query->SQL.Text();
    // The statement list may give its text back with a line break at the end, so the text is also
    // compared with one added; otherwise an unchanged statement would be reopened each time.
    if (atual != Texto && atual != Texto + QStringLiteral("\n") && atual != Texto + QStringLiteral("\r\n")) {
        Query->Close();
        Query->SQL.Clear();
        Query->SQL.Add(Texto);
    }
    if (!Query->Active()) Query->Open();
}

// Chooses the extra columns, joins and exclusions by table and leaves the rest to
// MontaSelectLayout. A table without a case of its own gets its plain layout.
QString MontaSQLDetalheEvento(const QString& Prefixo, const QString& Tabela, const QString& Condicao) {
    const QString T = Tabela;
    // The parentheses keep a condition containing OR in one piece.
    QString condicao = QLatin1Char('(') + Condicao + QLatin1Char(')');
    // The ordering goes outside the parentheses and works because the condition ends the
    // statement.
    if (T == QStringLiteral("REC"))
        condicao =
            QLatin1Char('(') + Condicao + QStringLiteral(") ORDER BY REC.NUMPAR, REC.SUBPAR, REC.DATVEN");

    QString colunas, juncoes, excluidos;
    // The string serves as a set of the item tables, which share the product columns below.
    if (!QStringLiteral("IOR-IVE-IPE-ICO").contains(T)) {
        if (T == QStringLiteral("PAG")) {
            // Outer join, so a payment without a linked document is still listed, with an empty
            // date.
            juncoes = QStringLiteral(
                "       LEFT OUTER JOIN TT_DOP DOP ON PAG.FILDOP = DOP.CODFIL AND PAG.SEQDOP = DOP.SEQUEN ");
            colunas = QStringLiteral("DOP.DATPGT as \"Data do Documento\"");
        }
    } else {
        colunas = QStringLiteral("IPR.REFPRO as \"Referencia\", IPR.DESMAT as \"Descricao\", "
                                 "IPR.ESPMAT as \"Especificacao\", IPR.ITEDIV as \"Divisao\", "
                                 "IPR.ITESUB as \"Subdivisao\"");
        // The product is found by its full four-part key; being an inner join, it drops items that
        // have no row in TV_IPR.
        juncoes = QStringLiteral("       INNER JOIN TV_IPR IPR ON (IPR.FILMAT = ") + T +
                  QStringLiteral(".FILMAT and IPR.CODMAT = ") + T +
                  QStringLiteral(".CODMAT and  IPR.CODCOR = ") + T +
                  QStringLiteral(".CODCOR and IPR.CODTAM = ") + T + QStringLiteral(".CODTAM)");
        excluidos = QStringLiteral("CODCOR-CODTAM-CODFIL");
        if (T == QStringLiteral("ICO")) {
            juncoes += kQuebra + QStringLiteral("  INNER JOIN TV_CMP COM ") +
                       QStringLiteral(" ON ICO.CODFIL = COM.CODFIL ") +
                       QStringLiteral(" AND ICO.SEQUEN = COM.SEQUEN ");
            // A purchase item need not come from an order, hence the outer join and the null test
            // on NUMPED below.
            juncoes += kQuebra + QStringLiteral("  LEFT OUTER JOIN TT_IPE IPE ") +
                       QStringLiteral(" ON ICO.CODFIL = IPE.FILICO ") +
                       QStringLiteral(" AND ICO.SEQUEN = IPE.SEQICO ") +
                       QStringLiteral(" AND ICO.NUMITE = IPE.NUMICO ");
            // Blanks in the order number become zeros: branch 001, number "   123" and item 2 give
            // "001/000123-2". The result is cut at 18 characters.
            colunas += QStringLiteral(
                ", CASE WHEN IPE.NUMPED IS NULL THEN NULL ELSE "
                "substr(IPE.CODFIL||'/'||replace(IPE.NUMPED,' ','0')||'-'||IPE.NUMITE,1,18) END"
                " as \"Item do Pedido\"");
        } else if (T == QStringLiteral("IPE")) {
            // ICO has to be joined before COM, because the second join reaches the purchase
            // document through ICO's keys. Both are outer, so an order item not yet received stays
            // in the list.
            juncoes += kQuebra + QStringLiteral("  LEFT OUTER JOIN TT_ICO ICO ") +
                       QStringLiteral(" ON IPE.FILICO = ICO.CODFIL ") +
                       QStringLiteral(" AND IPE.SEQICO = ICO.SEQUEN ") +
                       QStringLiteral(" AND IPE.NUMICO = ICO.NUMITE ");
            juncoes += kQuebra + QStringLiteral("  LEFT OUTER JOIN TV_CMP COM ") +
                       QStringLiteral(" ON ICO.CODFIL = COM.CODFIL ") +
                       QStringLiteral(" AND ICO.SEQUEN = COM.SEQUEN ");
            colunas +=
                QStringLiteral(", CASE WHEN COM.CODSER IS NULL THEN NULL ELSE "
                               "substr(COM.CODSER||'/'||lTrim(COM.SUBSER)||'-'||lTrim(COM.NUMNOT),1,18) END"
                               " as \"Documento\"");
        } else if (T == QStringLiteral("IVE")) {
            juncoes +=
                kQuebra +
                QStringLiteral(
                    "       INNER JOIN TT_VEN VEN ON IVE.CODFIL = VEN.CODFIL AND IVE.SEQUEN = VEN.SEQUEN ");
            colunas += QStringLiteral(", getorigem(IVE.CODFIL,IVE.NUMORI,IVE.ITEORI) as \"Origem\"");
        }
    }
    // REC is not in the item set, so nothing has been collected for it yet and plain assignment
    // loses nothing. VEN must precede PLA, whose join uses VEN's payment plan key.
    if (T == QStringLiteral("REC")) {
        juncoes =
            QStringLiteral(
                "       INNER JOIN TT_VEN VEN ON REC.CODFIL = VEN.CODFIL AND REC.SEQUEN = VEN.SEQUEN ") +
            kQuebra +
            QStringLiteral(
                "       INNER JOIN TT_PLA PLA ON PLA.FILPGT = VEN.FILPGT AND PLA.CODPGT = VEN.CODPGT ");
        colunas = QStringLiteral("PLA.DESPGT as \"Plano\"");
    }
    return MontaSelectLayout(Prefixo, Tabela, colunas, juncoes, condicao, excluidos);
}

void AbreDetalheEvento(const QString& Prefixo, TCustomQuery* Query, const QString& Tabela,
                       const QString& Condicao) {
    AbreSQL(Query, MontaSQLDetalheEvento(Prefixo, Tabela, Condicao));
}

// Takes only captioned columns of type 'F'. Both name columns are selected, so the reader can key
// the formats by either one.
QString SQLFormatosLayout() {
    return QStringLiteral(
        "select LAY.NOMUSU, LAY.TAMCPO, LAY.NUMDEC, LAY.NOMCPO   from TT_LAY LAY, TT_ARQ ARQ "
        " where ARQ.CODTAB = LAY.CODTAB    and LAY.NOMUSU > ' '   and LAY.TIPCPO = 'F'"
        "   and ARQ.CODTAB = :CODTAB");
}

// ColunaNome must be one of the columns the statement selects, NOMCPO or NOMUSU.
std::vector<TFormatoLayout> LeFormatosLayout(TCustomConnection* Conexao, const QString& Tabela,
                                             const QString& ColunaNome) {
    TQuery lay;
    lay.SetConnection(Conexao);
    lay.SQL.Add(SQLFormatosLayout());
    lay.ParamByName(QStringLiteral("CODTAB"))->SetAsString(Tabela.trimmed());
    lay.Open();
    std::vector<TFormatoLayout> formatos;
    // The field object follows the current row, so it is fetched once and read again on each pass.
    TField* nome = lay.FieldByName(ColunaNome);
    for (lay.First(); !lay.Eof(); lay.Next())
        formatos.push_back({nome->AsString(), lay.FieldByName(QStringLiteral("TAMCPO"))->AsInteger(),
                            lay.FieldByName(QStringLiteral("NUMDEC"))->AsInteger()});
    return formatos;
}

void AplicaFormatosLayout(TCustomQuery* Query, const std::vector<TFormatoLayout>& Formatos) {
    // Formats whose column is not in the query are skipped. Size and decimals are passed on as
    // eight-bit values, so they are expected within 0 to 255.
    for (const TFormatoLayout& f : Formatos)
        if (TField* campo = Query->FindField(f.Coluna))
            FormataCampoNumerico(campo, std::uint8_t(f.Tamanho), std::uint8_t(f.Decimais), false, 0);
}

namespace {
void FormataCampos(TCustomQuery* Query, const QString& Tabela, const QString& ColunaNome) {
    // Reads the dictionary on the query's own connection, which must therefore be set beforehand.
    AplicaFormatosLayout(Query, LeFormatosLayout(Query->Connection(), Tabela, ColunaNome));
}
} // namespace

void FormataCamposLayout(TQuery* Query, const QString& Tabela, const QString& ColunaNome) {
    FormataCampos(Query, Tabela, ColunaNome);
}

void FormataCamposLayoutUni(TUniQuery* Query, const QString& Tabela, const QString& ColunaNome) {
    FormataCampos(Query, Tabela, ColunaNome);
}

// Walks the data set's fields, not the dictionary, so the lines follow the field order, and a
// field unknown to TP_LAY is still listed under its own name. It also changes the DisplayLabel of
// each field it lists.
QStringList CamposDoPainel(const QString& Tabela, TDataSet* DataSet, const QString& CamposExcluidos,
                           TStrings* TiposControle) {
    TUniQuery lay;
    lay.SetConnection(&dmGeral->Db);
    lay.SQL.Add(QStringLiteral(
        " SELECT CODTAB,NOMCPO,NOMUSU,TIPCPO,TIPFIL,DESCPO   FROM tp_lay WHERE CODTAB = :CODTAB"));
    lay.ParamByName(QStringLiteral("CODTAB"))->SetAsString(Tabela);
    lay.Open();

    // Emptied first, so that lines from a previously shown table do not remain.
    if (TiposControle) TiposControle->Clear();
    QStringList linhas;
    for (int i = 0; i < DataSet->FieldCount(); ++i) {
        TField* f = DataSet->Fields(i);
        // Upper-cased for the comparisons with the exclusion list and NOMCPO, which are both
        // case-sensitive.
        const QString nome = f->FieldName.toUpper();
        if (CamposExcluidos.contains(nome + QLatin1Char(','))) continue;
        if (nome.contains(QStringLiteral("ATU_EM"))) continue; // update stamps
        // Resets the label before the lookup, so a caption set by an earlier call cannot survive.
        f->DisplayLabel = f->FieldName;
        QString legenda = f->DisplayLabel;
        bool achou = false;
        for (lay.First(); !lay.Eof(); lay.Next()) {
            if (lay.FieldByName(QStringLiteral("NOMCPO"))->AsString() != nome) continue;
            achou = true;
            const QString nomusu = lay.FieldByName(QStringLiteral("NOMUSU"))->AsString();
            // A blank caption leaves the field name as label. The panel line itself takes its text
            // from DESCPO.
            if (!nomusu.isEmpty()) f->DisplayLabel = nomusu;
            legenda = lay.FieldByName(QStringLiteral("DESCPO"))->AsString();
            if (TiposControle &&
                lay.FieldByName(QStringLiteral("TIPCPO"))->AsString() == QStringLiteral("Y") &&
                lay.FieldByName(QStringLiteral("TIPFIL"))->AsString() == QStringLiteral("L"))
                TiposControle->Add(f->FieldName + QStringLiteral(";CheckBox;T;F"));
            break;
        }
        if (!achou) legenda = f->DisplayLabel;
        // A field OBSERV of width 40 described as "Notes" gives "OBSERV", "40", "Notes" and "F",
        // separated by tabs.
        linhas << f->FieldName + QLatin1Char('\t') + QString::number(Largura(f)) + QLatin1Char('\t') +
                      legenda + QStringLiteral("\tF");
    }
    return linhas;
}

// Only the stored names are upper-cased in the SQL, so both arguments must arrive in upper case.
bool CampoPersonalizadoObrigatorio(const QString& Tabela, const QString& Campo) {
    TQuery q;
    q.SetConnection(Session().FirstDatabase());
    q.SQL.Add(QStringLiteral(
        " SELECT PODNUL   FROM tp_lay  WHERE UPPER(CODTAB) = :CODTAB    AND UPPER(NOMCPO) = :NOMCPO"));
    q.ParamByName(QStringLiteral("CODTAB"))->SetAsString(Tabela);
    q.ParamByName(QStringLiteral("NOMCPO"))->SetAsString(Campo);
    q.Open();
    // A field without a TP_LAY row counts as optional, as does one whose PODNUL holds anything but
    // "F".
    return !q.IsEmpty() && q.FieldByName(QStringLiteral("PODNUL"))->AsString() == QStringLiteral("F");
}

bool TabelaDoDicionario(TCustomConnection* Db, const QString& CodTab, QString& NomTab, QString& Path) {
    auto q = AbreConsulta(Db, {QStringLiteral("SELECT NOMTAB,PATH FROM TT_ARQ WHERE CODTAB = :CODTAB")},
                          {{QStringLiteral("CODTAB"), CodTab}});
    // On false the output arguments keep the values the caller gave them.
    if (q->IsEmpty()) return false;
    NomTab = q->FieldByName(QStringLiteral("NOMTAB"))->AsString();
    Path = q->FieldByName(QStringLiteral("PATH"))->AsString().trimmed();
    return true;
}

bool RotuloColunaDicionario(TCustomConnection* Db, const QString& Path, const QString& Coluna,
                            QString& Rotulo) {
    auto q = AbreConsulta(
        Db,
        {QStringLiteral("SELECT LAY.NOMCPO,LAY.NOMUSU FROM TT_ARQ ARQ, TT_LAY LAY WHERE ARQ.CODTAB = "
                        "LAY.CODTAB AND ARQ.PATH = :NOMETBL AND LAY.NOMCPO = :NOMECOL ")},
        {{QStringLiteral("NOMETBL"), Path}, {QStringLiteral("NOMECOL"), Coluna}});
    // Rotulo is left untouched when the column is not listed; if several rows match, the first one
    // supplies the caption.
    if (q->IsEmpty()) return false;
    Rotulo = q->FieldByName(QStringLiteral("NOMUSU"))->AsString();
    return true;
}
