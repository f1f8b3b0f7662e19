// The partner's addresses and what hangs on them: preferred addresses, bank accounts,
// availability, per-branch codes, the address lists of the other tabs, and the look-ups of
// address types, municipalities and return marks.
#include "partners/NVDCDPAR.h"
#include "partners/NVDCDPARSql.h"
#include "partners/NVUDetalhesParceiro.h"

using namespace ParceiroSql;

namespace {

// The 17-character address key of an address row aliased EN.
const char* const ChaveEndereco =
    "LPAD(EN.FILCLI, 3, '0') || LPAD(EN.CODCLI, 6, ' ') || LPAD(EN.CODFIL, 3, '0') ||\n"
    "       LPAD(CAST(EN.NUMEND AS VARCHAR(5)), 5, ' ')";

} // namespace

// An address is identified by FILCLI, CODCLI, CODFIL and NUMEND. The tables that hang on it keep
// its CODFIL under the name FILEND, because their own CODFIL belongs to a different key; joins
// must therefore pair EN.CODFIL with FILEND, not with CODFIL. The sets with cached updates are the
// ones meant for editing, the others feed lists and checks.
void TdmParceiro::MontaEnderecos() {
    // Holds only real columns of TT_END. NOVO, TIPLOG, ENDCOMPLETO, CODENDERECO and the DEND
    // columns of the SELECT are computed or joined and cannot be written.
    const QStringList colunas =
        Lista({"FILCLI", "CODCLI", "CODFIL", "NUMEND", "TIPEND", "ENDCOB", "ENDCOR", "USA_NF", "NUMDOC",
               "INSEST", "INSMUN", "ENDERE", "NUMERO", "COMPLE", "BAIRRO", "CODCEP", "CODLOG", "CODCID",
               "NOMCID", "SIGEST", "CODIBG", "REGIAO", "CODDDD", "NUMFON", "DDDFAX", "NUMFAX", "CODDDI",
               "LOCTRA", "CONTAT", "NOMREC", "FLGNAC", "ESTRAN", "CODPAI", "CODARC", "TIPARC", "SIGNAT"});
    const QStringList chave = Lista({"FILCLI", "CODCLI", "CODFIL", "NUMEND"});

    Enderecos.Name = QStringLiteral("Enderecos");
    // NOVO is a constant 'F' on rows that come from the database. MIN keeps the TIPLOG subquery to
    // one value, or null when the joined CODCEP and CODLOG match nothing. The COALESCE calls keep
    // one missing part from blanking the whole text: 'Casa', 'Rua A', '10' and 'Natal' give 'Casa:
    // Rua A,10 - Natal'. The LEFT JOIN keeps addresses whose type is unknown.
    Enderecos.SQL.SetText(
        QStringLiteral("SELECT DISTINCT EN.*, DEND.DESEND, DEND.USOEND, DEND.DUPEND, 'F' AS NOVO,\n"
                       "       (SELECT MIN(LOG.TIPLOG) FROM TT_LOG LOG\n"
                       "         WHERE LOG.CODCEP = EN.CODCEP || EN.CODLOG) AS TIPLOG,\n"
                       "       COALESCE(DEND.DESEND, '') || ':  ' || COALESCE(EN.ENDERE, '') || ',' ||\n"
                       "       COALESCE(EN.NUMERO, '') || ' - ' || COALESCE(EN.NOMCID, '') AS ENDCOMPLETO,\n"
                       "       ") +
        QString::fromLatin1(ChaveEndereco) +
        QStringLiteral(" AS CODENDERECO\n"
                       "  FROM TT_END EN\n"
                       "  LEFT JOIN TD_END DEND ON DEND.CODTAB = EN.TIPEND\n"
                       " WHERE EN.FILCLI = :FILCLI\n"
                       "   AND EN.CODCLI = :CODCLI\n"
                       " ORDER BY DEND.DESEND"));
    Enderecos.CachedUpdates = true;
    Enderecos.SetUpdateObject(&upEnderecos);
    // the street is stored trimmed
    {
        QStringList valores;
        // Names and values are joined separately and matched by position in the INSERT, so this
        // list must follow the order of colunas exactly.
        for (const QString& c : colunas)
            valores << (c == QLatin1String("ENDERE") ? QStringLiteral("TRIM(:ENDERE)")
                                                     : QLatin1Char(':') + c);
        upEnderecos.InsertSQL().SetText(QStringLiteral("INSERT INTO TT_END (") +
                                        colunas.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                                        valores.join(QStringLiteral(", ")) + QLatin1Char(')'));
        QString alteracao = Alteracao(QStringLiteral("TT_END"), colunas, chave);
        // Depends on Alteracao writing the assignment with exactly this spacing. If its format
        // changed, replace would find nothing, raise no error, and updates would store the street
        // untrimmed while inserts still trimmed it.
        alteracao.replace(QStringLiteral("ENDERE = :ENDERE"), QStringLiteral("ENDERE = TRIM(:ENDERE)"));
        upEnderecos.ModifySQL().SetText(alteracao);
        upEnderecos.DeleteSQL().SetText(Exclusao(QStringLiteral("TT_END"), chave));
    }

    qrEndPref.Name = QStringLiteral("qrEndPref");
    // Reaches the type description in two steps, from the preference to its address and from there
    // to the type. As both joins are LEFT, a preference whose address no longer exists still
    // shows, with a null DESEND.
    qrEndPref.SQL.SetText(
        QStringLiteral("SELECT ENP.*, DEND.DESEND\n"
                       "  FROM TT_ENP ENP\n"
                       "  LEFT JOIN TT_END EN ON EN.FILCLI = ENP.FILCLI AND EN.CODCLI = ENP.CODCLI\n"
                       "                     AND EN.CODFIL = ENP.FILEND AND EN.NUMEND = ENP.NUMEND\n"
                       "  LEFT JOIN TD_END DEND ON DEND.CODTAB = EN.TIPEND\n"
                       " WHERE ENP.FILCLI = :FILCLI\n"
                       "   AND ENP.CODCLI = :CODCLI\n"
                       " ORDER BY ENP.FILPRE"));
    qrEndPref.CachedUpdates = true;
    qrEndPref.SetUpdateObject(&upEndPref);
    const QStringList enp = Lista({"CODFIL", "SEQUEN", "FILCLI", "CODCLI", "FILEND", "NUMEND", "FILPRE"});
    // SEQUEN is in the column list here, unlike the bank accounts below, so the row has to carry
    // its number before it is written.
    Define(upEndPref, QStringLiteral("TT_ENP"), enp, enp, Lista({"CODFIL", "SEQUEN"}));

    qr_cbp.Name = QStringLiteral("qr_cbp");
    // CHVEND joins FILEND and NUMEND into one value, so '001' and 2 give '0012'. It must be built
    // the same way as CHVEND in qr_end, or an account no longer finds its address in that list.
    qr_cbp.SQL.SetText(
        QStringLiteral("SELECT CBP.*,\n"
                       "       COALESCE(DEND.DESEND, '') || '/' || COALESCE(EN.NOMCID, '') || ' - ' ||\n"
                       "       COALESCE(EN.SIGEST, '') AS DESEND,\n"
                       "       CBP.FILEND || CAST(CBP.NUMEND AS VARCHAR(5)) AS CHVEND\n"
                       "  FROM TT_CBP CBP\n"
                       "  LEFT JOIN TT_END EN ON EN.FILCLI = CBP.FILCLI AND EN.CODCLI = CBP.CODCLI\n"
                       "                     AND EN.CODFIL = CBP.FILEND AND EN.NUMEND = CBP.NUMEND\n"
                       "  LEFT JOIN TD_END DEND ON DEND.CODTAB = EN.TIPEND\n"
                       " WHERE CBP.FILCLI = :FILCLI\n"
                       "   AND CBP.CODCLI = :CODCLI\n"
                       " ORDER BY CBP.SEQUEN"));
    qr_cbp.CachedUpdates = true;
    qr_cbp.SetUpdateObject(&up_cbp);
    const QStringList cbp =
        Lista({"CODFIL", "FILCLI", "CODCLI", "FILEND", "NUMEND", "CODBCO", "NUMAGE", "DIGAGE", "CTACRR",
               "DIGCRR", "DIGA_C", "DATINC", "ATU_EM", "TIPCON", "CONJUN"});
    // the database gives SEQUEN; the row to update is named by the key the row holds now
    Define(up_cbp, QStringLiteral("TT_CBP"), cbp, cbp, Lista({"CODFIL", "SEQUEN"}), true, true);

    qr_hre.Name = QStringLiteral("qr_hre");
    // Filters by address as well as by partner, so it shows the hours of one address and has to be
    // reopened with new FILEND and NUMEND when another is chosen.
    qr_hre.SQL.SetText(QStringLiteral("SELECT CODFIL, SEQUEN, FILCLI,\n"
                                      "       CODCLI, FILEND, NUMEND,\n"
                                      "       DIASEM, HORINI, HORFIM\n"
                                      "  FROM TT_HRE\n"
                                      " WHERE FILCLI = :FILCLI\n"
                                      "   AND CODCLI = :CODCLI\n"
                                      "   AND FILEND = :FILEND\n"
                                      "   AND NUMEND = :NUMEND"));
    qr_hre.CachedUpdates = true;
    qr_hre.SetUpdateObject(&up_hre);

    qr_clixfil.Name = QStringLiteral("qr_clixfil");
    qr_clixfil.SQL.SetText(QStringLiteral("SELECT * FROM TT_CLIXFIL\n"
                                          " WHERE FILCLI = :FILCLI\n"
                                          "   AND CODCLI = :CODCLI\n"
                                          " ORDER BY CODFIL"));
    qr_clixfil.CachedUpdates = true;
    // Runs after every open, so rows read again go through MascaraSenhaFTP again.
    qr_clixfil.AfterOpen = [](TDataSet* ds) { MascaraSenhaFTP(*ds); };
    qr_clixfil.SetUpdateObject(&up_clixfil);
    const QStringList clixfil = Lista(
        {"FILCLI", "CODCLI", "CODFIL", "MEUCOD", "ENDFTP", "USUFTP", "SENFTP", "MASNOT", "MASPED", "MASRET"});
    // The key has no sequence number: a partner has one row for each CODFIL, and all three key
    // columns are also in the written list.
    Define(up_clixfil, QStringLiteral("TT_CLIXFIL"), clixfil, clixfil, Lista({"FILCLI", "CODCLI", "CODFIL"}),
           true, true);

    EnderecoLim.Name = QStringLiteral("EnderecoLim");
    // CODCLI is part of the address key, so asking for a null one yields the columns without any
    // address. The CAST gives DESEND a type and a width of 60, which a bare NULL would not, so
    // that rows added in memory can hold a description.
    EnderecoLim.SQL.SetText(QStringLiteral("SELECT FILCLI, CODCLI, CODFIL, NUMEND, TIPEND,\n"
                                           "       CAST(NULL AS VARCHAR(60)) AS DESEND\n"
                                           "  FROM TT_END\n"
                                           " WHERE CODCLI IS NULL"));
    EnderecoLim.CachedUpdates = true;
    EnderecoLim.SetUpdateObject(&upEnderecoLim);

    // A table in memory with no SQL behind it, so its fields are declared by hand. The names
    // repeat those of Enderecos, which lets values be carried across by name.
    vtEnderecoPrincipal.Name = QStringLiteral("vtEnderecoPrincipal");
    vtEnderecoPrincipal.AddField(QStringLiteral("FILCLI"), TFieldType::ftString, 3);
    vtEnderecoPrincipal.AddField(QStringLiteral("CODCLI"), TFieldType::ftString, 6);
    vtEnderecoPrincipal.AddField(QStringLiteral("CODFIL"), TFieldType::ftString, 3);
    vtEnderecoPrincipal.AddField(QStringLiteral("NUMEND"), TFieldType::ftInteger);
    vtEnderecoPrincipal.AddField(QStringLiteral("ENDCOMPLETO"), TFieldType::ftString, 100);
    // The key is padded to fixed widths of 3, 6, 3 and 5, 17 characters in all, and fits in 20.
    // Address 3 of '001', '42' and '001' becomes '001', four blanks and '42', '001', then four
    // blanks and '3'.
    vtEnderecoPrincipal.AddField(QStringLiteral("CODENDERECO"), TFieldType::ftString, 20);

    qrLEndPref.Name = QStringLiteral("qrLEndPref");
    // Sorted by the address key, while Enderecos sorts by the type description, so row positions
    // in the two do not correspond.
    qrLEndPref.SQL.SetText(QStringLiteral("SELECT EN.CODFIL, EN.NUMEND, DEND.DESEND\n"
                                          "  FROM TT_END EN\n"
                                          "  LEFT JOIN TD_END DEND ON DEND.CODTAB = EN.TIPEND\n"
                                          " WHERE EN.FILCLI = :FILCLI\n"
                                          "   AND EN.CODCLI = :CODCLI\n"
                                          " ORDER BY EN.CODFIL, EN.NUMEND"));

    qr_end.Name = QStringLiteral("qr_end");
    // Supplies the choices for the bank accounts, with CODFIL renamed to FILEND so that the names
    // agree with TT_CBP. Three characters of CODFIL and up to five digits of NUMEND fit in the
    // VARCHAR(10).
    qr_end.SQL.SetText(
        QStringLiteral("SELECT CAST(EN.CODFIL || CAST(EN.NUMEND AS VARCHAR(5)) AS VARCHAR(10)) AS CHVEND,\n"
                       "       EN.CODFIL AS FILEND, EN.NUMEND,\n"
                       "       COALESCE(DEND.DESEND, '') || '/' || COALESCE(EN.NOMCID, '') || ' - ' ||\n"
                       "       COALESCE(EN.SIGEST, '') AS DESEND\n"
                       "  FROM TT_END EN\n"
                       "  LEFT JOIN TD_END DEND ON DEND.CODTAB = EN.TIPEND\n"
                       " WHERE EN.FILCLI = :FILCLI\n"
                       "   AND EN.CODCLI = :CODCLI\n"
                       " ORDER BY EN.CODFIL, EN.NUMEND"));

    Tipo_Endereco.Name = QStringLiteral("Tipo_Endereco");
    // The conditions on DOM stand in the ON clause, not in WHERE, so a type without a domain text
    // still appears. Only 'F' gives 'NÃO' or 'Desativo'; a null in DUPEND or ENDATV reads 'SIM' or
    // 'Ativo'.
    Tipo_Endereco.SQL.SetText(
        QStringLiteral("SELECT DEND.*, DOM.DESDOM,\n"
                       "       CASE WHEN DEND.DUPEND = 'F' THEN 'NÃO' ELSE 'SIM' END AS DUPLICIDADE,\n"
                       "       CASE WHEN DEND.ENDATV = 'F' THEN 'Desativo' ELSE 'Ativo' END AS STATUS\n"
                       "  FROM TD_END DEND\n"
                       "  LEFT JOIN TT_DOM DOM ON DOM.CODARQ = 'DEND' AND DOM.NOMCPO = 'USOEND'\n"
                       "                      AND DOM.CODSTR = DEND.USOEND\n"
                       " ORDER BY DEND.DESEND"));

    BuscaEnd.Name = QStringLiteral("BuscaEnd");
    BuscaEnd.SQL.SetText(QStringLiteral("SELECT USOEND, DUPEND FROM TD_END WHERE CODTAB = :CODTAB"));

    Municipios.Name = QStringLiteral("Municipios");
    // Finds the range that holds a postal code, with CEPINI as its start and CODCEP as its end.
    // Given ranges 100 to 199 and 200 to 299, code 250 fails the first end and takes the second;
    // where ranges overlap, the one that ends first wins. A code outside every range makes MIN
    // null and returns no row. The "C" collation compares byte by byte whatever the database
    // locale, and since this is text, the code must come as eight digits without a hyphen.
    Municipios.SQL.SetText(QStringLiteral(
        "SELECT MUN.*, CAST(UPPER(TiraAcento(MUN.NOMCID)) AS VARCHAR(35)) AS NOMCID_SEM_ACENTO\n"
        "  FROM TT_MUN MUN\n"
        " WHERE MUN.CODCEP = (SELECT MIN(M2.CODCEP COLLATE \"C\") FROM TT_MUN M2\n"
        "                      WHERE M2.CODCEP COLLATE \"C\" >= CAST(:CEP AS VARCHAR(8)) COLLATE \"C\"\n"
        "                        AND M2.CEPINI COLLATE \"C\" <= CAST(:CEP AS VARCHAR(8)) COLLATE \"C\")"));

    qr_IBG.Name = QStringLiteral("qr_IBG");
    // Dividing by 100000 and rounding down leaves the leading digits that identify the state:
    // 2408102 gives 24. ORDER BY 3 sorts by the unaccented upper-case name, so accented letters do
    // not push a town out of its place.
    qr_IBG.SQL.SetText(
        QStringLiteral("SELECT IBG.NOMMUN AS VIRTUAL, IBG.CODIBG,\n"
                       "       UPPER(TiraAcento(IBG.NOMMUN)) AS NOMCID_SEM_ACENTO, EST.ESTADO\n"
                       "  FROM TT_IBG IBG\n"
                       "  LEFT JOIN TD_EST EST ON EST.ESTIBG = FLOOR(IBG.CODIBG / 100000)\n"
                       " ORDER BY 3"));

    qrAR.Name = QStringLiteral("qrAR");
    // The first SELECT adds a fixed entry with a null CODTAB that stands for an address in order.
    // TIPO 0 sorts it above the real marks, which have 1 and follow by description. The casts fix
    // the column types of the union, which the bare null and the literal leave open.
    qrAR.SQL.SetText(QStringLiteral("SELECT 0 AS TIPO, CAST(NULL AS NUMERIC(4)) AS CODTAB,\n"
                                    "       CAST('<Endereço OK>' AS VARCHAR(40)) AS DESARC\n"
                                    "  FROM DUAL\n"
                                    "UNION ALL\n"
                                    "SELECT 1, CODTAB, DESARC FROM TD_ARC WHERE TIPARC = 'F'\n"
                                    " ORDER BY 1, 3"));
}
