/*
 * Fills choice lists from numbered lookup statements, giving each row as a description, a tab and
 * a code. The constructor turns the fixed table of definitions into one query per type, each
 * holding a statement template with a placeholder for a filter. ComandoComFiltro merges a filter
 * into the template; ItensDominio runs the result on the shared query and puts the template back,
 * while ConsultasItens hands out separate queries for the caller to run. Because a fill borrows
 * the shared query, two fills of the same type on one object must not overlap.
 */
#include "foundation/NVDDOMIN.h"
#include "foundation/NVDDB.h"
#include "foundation/NVUFNGER.h"

#include <QRegularExpression>

// Null until a TdmDominio is built. Dominio() creates a default instance when this is still null,
// so callers that go through it need no setup.
TdmDominio* dmDominio = nullptr;

// Stands in a template where a filter may go. ComandoComFiltro replaces it with a whole clause,
// keyword included, or with nothing, so it must not reach the database.
const QString TdmDominio::Macro = QStringLiteral("%MACRO%");
// Added to the description of an inactive row, never to its code. The VendedorSituacao statement
// spells out the same text in its SQL, so a change here has to be made there too.
const QString TdmDominio::Desativado = QStringLiteral(" --> Desativado");

namespace {

// One row of the type table. Its position in the table is the type number; the struct itself does
// not hold it.
struct TDefinicao {
    QString Nome;
    QString Sql; // lines separated by "\n"
};

// Decodes as UTF-8, so accented letters in a literal would survive whatever the system's local
// encoding is.
QString L(const char* s) {
    return QString::fromUtf8(s);
}

// Description, active flag and code of a table, the filter after the FROM clause.
TDefinicao Simples(const char* nome, const char* descricao, const char* ativo, const char* codigo,
                   const char* tabela) {
    // All four texts go into one arg call, so a "%" inside one of them is not taken as a marker
    // for the next. %MACRO% survives because no digit follows its percent sign. Cartao, for
    // instance, becomes "SELECT DESCAR, CARATI, CODTAB", "FROM TD_CAR %MACRO%", "ORDER BY 1". A
    // table without a flag column passes the literal 'T' as its flag, as CODSRV does, and all its
    // rows then count as active.
    return {L(nome), QStringLiteral("SELECT %1, %2, %3\nFROM %4 %MACRO%\nORDER BY 1")
                         .arg(L(descricao), L(ativo), L(codigo), L(tabela))};
}

// The same with a fixed condition; the filter goes after it.
TDefinicao Condicao(const char* nome, const char* descricao, const char* ativo, const char* codigo,
                    const char* tabela, const char* condicao) {
    // The fixed condition stands before the placeholder, so ComandoComFiltro finds a WHERE there
    // and joins the filter with AND. For Divisao the line reads "WHERE TIPGRA = 'D' %MACRO%",
    // which still is a valid statement once the placeholder is removed.
    return {L(nome), QStringLiteral("SELECT %1, %2, %3\nFROM %4\nWHERE %5 %MACRO%\nORDER BY 1")
                         .arg(L(descricao), L(ativo), L(codigo), L(tabela), L(condicao))};
}

// The rows of one domain of TT_DOM (file code and column), shown by description.
TDefinicao Dom(const char* nome, const char* arquivo, const char* campo, const char* codigo) {
    // The markers are filled by number, not by where they stand: %3, the code column, comes first
    // in the text but is the third argument. The constant 'T' in the flag position keeps these
    // rows from being marked inactive. The code column varies by domain, being CODCHR, CODINT or
    // CODSTR, and must be the one that domain fills.
    return {L(nome), QStringLiteral(
                         "SELECT DESDOM, 'T', %3\n  FROM TT_DOM\n WHERE CODARQ = '%1'\n   AND NOMCPO = '%2'\n"
                         "   %MACRO%\n ORDER BY 1")
                         .arg(L(arquivo), L(campo), L(codigo))};
}

// The same shown as code " - " description, ordered by code.
TDefinicao DomCod(const char* nome, const char* arquivo, const char* campo, const char* codigo) {
    // Sorts by the code column itself, since "ORDER BY 1" would sort the joined text. With a
    // numeric code such as CODINT in ORIPRO, text order would put "10 - ..." before "2 - ...".
    return {L(nome), QStringLiteral("SELECT %3||' - '||DESDOM, 'T', %3\n  FROM TT_DOM\n WHERE CODARQ = '%1'\n"
                                    "   AND NOMCPO = '%2'\n   %MACRO%\n ORDER BY %3")
                         .arg(L(arquivo), L(campo), L(codigo))};
}

// Takes the statement as written, for those that fit none of the patterns above. The writer must
// keep the column order of description, flag, code, and must place %MACRO% where a clause can
// stand. A statement without it, such as Resultado or PlanoPgto, ignores any filter it is given.
TDefinicao Texto(const char* nome, const char* sql) {
    return {L(nome), L(sql)};
}

// The position of an entry is the type number callers pass, so entries must keep their places: one
// inserted in the middle would shift every later type to another table without any error. The
// numbers in the comments are only a reading aid. A new entry goes at the end, together with a
// higher QuantidadeTipos, which the constructor compares with the size of this table.
const std::vector<TDefinicao>& Definicoes() {
    // Built once, on the first call, and shared from then on. Each statement returns the
    // description, the flag and the code in that order, whatever the columns are called; UF adds a
    // fourth column that ItensDominio does not read. VendedorSituacao marks inactive users itself
    // and returns 'T' as flag, so the mark is not added twice: a user with SIGNAT -1 gets the
    // suffix in the text and an F at the end of the code.
    static const std::vector<TDefinicao> d = {
        /*   0 */ Texto("Classe1", "SELECT CLASS1,CL1ATI,CODTAB\nFROM TD_CL1 %MACRO%\nORDER BY 1"),
        /*   1 */ Texto("Classe2", "SELECT CLASS2,CL2ATI,CODTAB\nFROM TD_CL2 %MACRO%\nORDER BY 1"),
        /*   2 */ Texto("Classe3", "SELECT CLASS3,CL3ATI,CODTAB\nFROM TD_CL3 %MACRO%\nORDER BY 1"),
        /*   3 */ Texto("Classe4", "SELECT CLASS4,CL4ATI,CODTAB\nFROM TD_CL4 %MACRO%\nORDER BY 1"),
        /*   4 */ Texto("Departamento", "SELECT DESDEP,DEPATI,CODTAB\nFROM TD_DEP %MACRO%\nORDER BY 1"),
        /*   5 */ Texto("Etiqueta", "SELECT DESETI,ETIATI,CODTAB\nFROM TD_ETI %MACRO%\nORDER BY 1"),
        /*   6 */ Simples("Sazonalidade", "DESSAZ", "SAZATI", "CODTAB", "TD_SAZ"),
        /*   7 */ Simples("UniMedida", "DESMED", "MEDATI", "CODTAB", "TD_MED"),
        /*   8 */ Simples("ICMS", "DESICM", "ICMATI", "CODTAB", "TD_ICM"),
        /*   9 */ Simples("IPI", "DESIPI", "IPIATI", "CODTAB", "TD_IPI"),
        /*  10 */ Simples("ISS", "DESISS", "ISSATI", "CODTAB", "TD_ISS"),
        /*  11 */ Simples("IRRF", "DESIRR", "IRRATI", "CODTAB", "TD_IRR"),
        /*  12 */ Simples("ICMS_CE", "DESIES", "IESATI", "CODTAB", "TD_IES"),
        /*  13 */ Simples("ICMS_ME", "DESIME", "IMEATI", "CODTAB", "TD_IME"),
        /*  14 */ Simples("ICMS_BR", "DESIRE", "IREATI", "CODTAB", "TD_IRE"),
        /*  15 */ Simples("ICMS_BR_2", "CODTAB||' - '||DESIRE", "IREATI", "CODTAB", "TD_IRE"),
        /*  16 */ Simples("ICMS_7", "DESIR1", "IR1ATI", "CODTAB", "TD_IR1"),
        /*  17 */ Simples("ICMS_12", "DESIR2", "IR2ATI", "CODTAB", "TD_IR2"),
        /*  18 */ Simples("Tributario", "DESTRI", "TRIATI", "CODTAB", "TD_TRI"),
        /*  19 */ Simples("Fiscal", "DESFIS", "FISATI", "CODTAB", "TD_FIS"),
        /*  20 */ Simples("Cobranca", "DESCOB", "COBATI", "CODTAB", "TD_COB"),
        /*  21 */ Simples("Moeda", "DESMOE", "MOEATI", "CODTAB", "TD_MOE"),
        /*  22 */ Simples("ListaGrade", "DESGRA", "GRAATI", "CODTAB", "TD_GRA"),
        /*  23 */ Texto("Categ1", "SELECT  NOMCT1,CT1ATI,CODTAB\nFROM TD_CT1 %MACRO%\nORDER BY NOMCT1"),
        /*  24 */ Simples("Setor", "DESSET", "SETATI", "CODTAB", "TD_SET"),
        /*  25 */ Texto("Categ2", "SELECT  NOMCT2,CT2ATI,CODTAB\nFROM TD_CT2 %MACRO%\nORDER BY NOMCT2"),
        /*  26 */ Texto("Categ3", "SELECT  NOMCT3,CT3ATI,CODTAB\nFROM TD_CT3 %MACRO%\nORDER BY NOMCT3"),
        /*  27 */ Condicao("Divisao", "DESGRA", "GRAATI", "CODTAB", "TD_GRA", "TIPGRA = 'D'"),
        /*  28 */ Condicao("Subdivisao", "DESGRA", "GRAATI", "CODTAB", "TD_GRA", "TIPGRA = 'S'"),
        // the filter goes after the fixed condition (before the WHERE it would break the statement)
        /*  29 */
        Texto("CentroCusto",
              "SELECT CENCUS, CUSATI, CODTAB\nFROM TD_CUS\nWHERE CUSATI = 'T' %MACRO%\nORDER BY 1"),
        /*  30 */
        Texto("Serie", "SELECT CODSER || ' - ' || DESSER,SERATI,CODSER\nFROM TD_SER %MACRO%\nORDER BY 1"),
        /*  31 */
        Texto("Filial",
              "SELECT CODFIL||' ('||NOMFIL||')' AS NOMFIL,FILATI,CODFIL\nFROM TD_FIL %MACRO%\nORDER BY 3,1"),
        /*  32 */ Simples("Lancamento", "DESLAN", "LANATI", "CODTAB", "TD_LAN"),
        /*  33 */ Simples("Cartao", "DESCAR", "CARATI", "CODTAB", "TD_CAR"),
        /*  34 */ Simples("Concor", "NOMCNC", "CNCATI", "CODTAB", "TD_CNC"),
        /*  35 */ Texto("Resultado", "SELECT DESROS, ROSATI, CODTAB\nFROM TD_ROS\nORDER BY 1"),
        /*  36 */
        Texto("TipDoc",
              "SELECT TIPDOC||' ('||DESDOC||')' AS DESDOC,DOCATV,TIPDOC\nFROM TD_DOC %MACRO%\nORDER BY 3,1"),
        /*  37 */ Simples("Grupo", "DESGRU", "GRUATI", "CODTAB", "TD_GRU"),
        /*  38 */ Texto("CentroResultado", "SELECT DESCTR, CTRATI, CODTAB\nFROM TD_CTR %MACRO%\nORDER BY 1"),
        /*  39 */ Texto("Usuario", "SELECT APEUSU, 'T', APEUSU\nFROM TT_USU  %MACRO%\nORDER BY 1"),
        /*  40 */ Simples("Coletor", "DESCOL", "COLATI", "CODTAB", "TD_COL"),
        /*  41 */ Simples("DocPagar", "DESDOP", "DOPATI", "CODTAB", "TD_DOP"),
        /*  42 */ Texto("DocReceber", "SELECT DESCTR, CTRATI, CODTAB\nFROM TD_CTR %MACRO%\nORDER BY 1"),
        /*  43 */ Simples("DCLATAR", "DESCLT", "CLTATI", "CODTAB", "TD_CLT"),
        /*  44 */ Simples("DJusAtr", "DESJUS", "JUSATI", "CODTAB", "TD_JUS"),
        /*  45 */ Simples("Modulo", "DESMOD", "MODATI", "CODTAB", "TD_MOD"),
        /*  46 */ Texto("Financeira", "SELECT DESFIN, FINATI, CODTAB\nFROM TD_FIN %MACRO%\nORDER BY 1"),
        /*  47 */ Simples("Conta", "DESCTA", "CTAATI", "CODFIL||NUMCTA||TIPCTA", "TT_CTA"),
        /*  48 */ Simples("GrauJuridicoFinanceiro", "DESCON", "CONATI", "CODTAB", "TD_CON"),
        /*  49 */ Texto("TipoVeiculo", "SELECT DESVTP, VTPATI,CODTAB\nFROM TD_VTP %MACRO%\nORDER BY 1"),
        /*  50 */ Texto("CorVeiculo", "SELECT DESCOR, CORATI, CODTAB\nFROM TD_VCR %MACRO%\nORDER BY 1"),
        /*  51 */ Texto("DDesconto", "SELECT TIPDES,'T',CODTAB\nFROM TD_DES  %MACRO%\nORDER BY TIPDES"),
        /*  52 */ Simples("Liberacao", "DESLIB", "LIBATI", "CODTAB", "TD_LIB"),
        /*  53 */ Texto("UF", "SELECT NOMEST,ESTATI,ESTADO,PERREP\nFROM TD_EST %MACRO%\nORDER BY 1"),
        /*  54 */ Texto("VendasPerdidas", "SELECT MOTVPE, VPEATI, CODTAB\nFROM TD_VPE %MACRO%\nORDER BY 1"),
        /*  55 */ Texto("Vendedor", "SELECT APEUSU, 'T',FILUSU||CODUSU\nFROM TT_USU  %MACRO%\nORDER BY 1"),
        /*  56 */ Simples("ContasNum", "NUMCTA||' - '||DESCTA", "CTAATI", "CODFIL||NUMCTA||TIPCTA", "TT_CTA"),
        /*  57 */
        Condicao("ContasGer", "DESCTA", "CTAATI", "CODFIL||NUMCTA||TIPCTA", "TT_CTA", "TIPCTA = 'G'"),
        /*  58 */
        Condicao("ContasGerNum", "NUMCTA||' - '||DESCTA", "CTAATI", "CODFIL||NUMCTA||TIPCTA", "TT_CTA",
                 "TIPCTA = 'G'"),
        /*  59 */ Simples("Homologacao", "DESHOM", "HOMATI", "CODTAB", "TD_HOM"),
        /*  60 */ Texto("Natureza", "SELECT NATURE, NATATI,CODTAB\nFROM TD_NAT %MACRO%\nORDER BY NATURE"),
        /*  61 */ Dom("Fluxo", "FLU", "TIPFLU", "CODCHR"),
        /*  62 */
        Texto("Portador",
              "SELECT DESCOB, COBATI, CODTAB\nFROM TD_COB\nWHERE GERTIT = 'T' %MACRO%\nORDER BY 1"),
        /*  63 */ Simples("Banco", "NOMBCO", "BCOATI", "CODTAB", "TD_BCO"),
        /*  64 */ Simples("Carteira", "DESCCB", "CCBATI", "CODTAB", "TD_CCB"),
        /*  65 */ Simples("CarteiraBancos", "DESCRB", "CRBATI", "CODTAB", "TT_CRB"),
        /*  66 */ Simples("Especie", "DESECB", "ECBATI", "CODTAB", "TD_ECB"),
        /*  67 */ Simples("Instrucoes", "DESINS", "INSATI", "CODTAB", "TD_INS"),
        /*  68 */ Texto("SubEstoque", "SELECT DESMUL, MULATI, CODTAB\nFROM TD_MUL %MACRO%\nORDER BY 1"),
        /*  69 */ Simples("Severidade", "DESPRI", "PRIATI", "CODTAB", "TD_PRI"),
        /*  70 */ Simples("Funcionalidade", "DESFUN", "FUNATI", "CODTAB", "TD_FUN"),
        /*  71 */ Condicao("ClassifChamado", "DESCWS", "CWSATI", "CODTAB", "TD_CWS", "TIPCWS = 'C'"),
        /*  72 */ Condicao("ClassifWorkflow", "DESCWS", "CWSATI", "CODTAB", "TD_CWS", "TIPCWS = 'W'"),
        /*  73 */ Texto("TipoConta", "SELECT DESCCC,CCCATI,CODTAB\nFROM TD_CCC  %MACRO%\nORDER BY DESCCC"),
        /*  74 */ Simples("Bico", "DESBIC", "BICATI", "CODTAB", "TD_BIC"),
        /*  75 */ Simples("ECF", "DESECF", "ECFATI", "CODTAB", "TD_ECF"),
        /*  76 */ Simples("CFP", "DESCFP", "CFPATI", "CODTAB", "TD_CFP"),
        /*  77 */ Texto("Situacao", "SELECT DESSIT,SITATI,CODTAB\nFROM TD_SIT  %MACRO%\nORDER BY DESSIT"),
        /*  78 */ Simples("CFO", "CODTAB||' - '||DESCFO", "CFOATI", "CODTAB", "TD_CFO"),
        /*  79 */ Texto("LPC", "SELECT DESLPC, LPCATI, CODTAB\n  FROM TD_LPC  %MACRO%\n ORDER BY 1"),
        /*  80 */
        Texto("SituacaoItemOrcamento", "SELECT DESDOM, 'T', CODCHR FROM TT_DOM\n WHERE CODARQ = 'IOR'\n"
                                       "   AND NOMCPO = 'FLGEST'\nORDER BY DESDOM"),
        /*  81 */ Dom("UsoCta", "CTA", "USOCTA", "CODCHR"),
        /*  82 */
        Texto("TipoEntrega", "SELECT DESENT, ENTATI, TIPENT\n  FROM TD_ENT\n  %MACRO%\n ORDER BY DESENT"),
        /*  83 */ Dom("SitRom", "ROM", "FLGEST", "CODCHR"),
        /*  84 */
        Texto("SitIvo",
              "SELECT DESDOM, 'T', CODCHR\n  FROM TT_DOM\n WHERE CODARQ = 'IVO'\n   AND NOMCPO = 'FLGEST'\n"
              "   %MACRO%\n ORDER BY 1"),
        /*  85 */ Texto("Regiao", "SELECT REGIAO, REGATI, CODTAB\n  FROM TD_REG\n  %MACRO%\nORDER BY 1"),
        /*  86 */ Dom("Operadora", "CON", "OPERAD", "CODINT"),
        /*  87 */
        Texto(
            "PlanoPgto",
            "SELECT pla.DESPGT, 'T' AS ATIVO, COALESCE(pla.FILPGT,'')||COALESCE(pla.CODPGT,'') as FILCODPLA\n"
            "  FROM TT_PLA pla\n WHERE COALESCE(pla.SIGNAT,0) >= 0\n   AND pla.APLICA IN (0,2)\n"
            "   AND (pla.PROPOR IS NULL OR pla.PROPOR = 'F')\n   AND pla.renego = 'F'\n"
            " ORDER BY pla.APEPGT"),
        /*  88 */ Dom("SitFat", "VEN", "SITFAT", "CODCHR"),
        /*  89 */ Simples("TipoMon", "DESMON", "MONATI", "CODTAB", "TD_MON"),
        /*  90 */ Simples("TipTed", "DESTED", "TEDATI", "CODTAB", "TD_TED"),
        /*  91 */
        Texto("CNAE",
              "SELECT CODNAE||' - '||NOMNAE AS NOME, 'T', SECNAE FROM TT_NAE %MACRO%\n ORDER BY CODNAE"),
        /*  92 */ DomCod("SITIPI", "IVE", "SITIPI", "CODSTR"),
        /*  93 */ DomCod("SITPIS", "IVE", "SITPIS", "CODSTR"),
        /*  94 */ DomCod("SITCOF", "IVE", "SITCOF", "CODSTR"),
        /*  95 */ Simples("NCM", "DESNCM", "NCMATI", "CODNCM", "TT_NCM"),
        /*  96 */ Simples("CODSRV", "CODSRV||' - '||DESSRV", "'T'", "CODSRV", "TT_SRV"),
        /*  97 */ Simples("CODBOM", "DESBOM", "BOMATI", "CODTAB", "TD_BOM"),
        /*  98 */ Simples("CODFCE", "DESFCE", "FCEATI", "CODTAB", "TD_FCE"),
        /*  99 */ Texto("Pais", "SELECT DESPAI, 'T', CODPAI FROM TD_PAI %MACRO% ORDER BY DESPAI"),
        /* 100 */ Simples("CODFPS", "DESFPS", "FPSATI", "CODTAB", "TD_FPS"),
        /* 101 */ Simples("CODMNF", "DESMNF", "MNFATI", "CODTAB", "TD_MNF"),
        /* 102 */ Simples("CODTRI", "CODTAB||' - '||DESTRI", "TRIATI", "CODTAB", "TD_TRI"),
        /* 103 */ Simples("CODANP", "CODANP||' - '||DESANP", "'T'", "CODANP", "TT_ANP"),
        /* 104 */ DomCod("ORIPRO", "PRO", "ORIPRO", "CODINT"),
        /* 105 */
        Condicao("TarefaModelo", "TITWOR", "'T'", "CODFIL||TRIM(TO_CHAR(SEQUEN))", "TT_WOR", "FLGMOD = 'T'"),
        /* 106 */ Dom("LAYPAD", "CFG", "LAYPAD", "CODINT"),
        /* 107 */ Dom("Protocolo", "IUF", "PROTOC", "CODCHR"),
        /* 108 */ Simples("UF2", "ESTADO||' - '||NOMEST", "ESTATI", "ESTADO", "TD_EST"),
        /* 109 */ Dom("MVA", "IUF", "TIPMVA", "CODCHR"),
        /* 110 */ Simples("DESRTT", "DESRTT", "RTTATI", "CODTAB", "TD_RTT"),
        /* 111 */
        Texto("SitECo",
              "SELECT DESDOM, 'T', CODCHR\n  FROM TT_DOM\n WHERE CODARQ = 'ORC'\n   AND NOMCPO = 'FLGECO'\n"
              " ORDER BY DESDOM"),
        /* 112 */
        Texto("SitRDV",
              "SELECT DESDOM, 'T', CODCHR\n  FROM TT_DOM\n WHERE CODARQ = 'RDV'\n   AND NOMCPO = 'TIPRDV'\n"
              " ORDER BY DESDOM"),
        /* 113 */ Condicao("MEIO_ESTAC", "DESOUT", "OUTATI", "CODTAB", "TD_OUT", "TIPOUT = 'MEIO_ESTAC'"),
        /* 114 */ Simples("IUF", "ESTADO", "ESTATI", "ESTADO", "TD_EST"),
        /* 115 */ DomCod("SITPIS_NAT", "NAT", "SITPIS", "CODSTR"),
        /* 116 */ DomCod("SITCOF_NAT", "NAT", "SITCOF", "CODSTR"),
        /* 117 */ DomCod("SITPIS_ICO", "ICO", "SITPIS", "CODSTR"),
        /* 118 */ DomCod("SITCOF_ICO", "ICO", "SITCOF", "CODSTR"),
        /* 119 */
        Texto("TipoEntidade", "SELECT DESDOM, 'T', CODCHR\n  FROM TT_DOM\n WHERE CODARQ = 'CLI'\n"
                              "   AND NOMCPO = 'DETTIP'\nORDER BY CODSTR"),
        /* 120 */ Simples("NCM2", "CODNCM||' - '||DESNCM", "NCMATI", "CODNCM", "TT_NCM"),
        /* 121 */ DomCod("NATBCC", "NAT", "NATBCC", "CODSTR"),
        /* 122 */ Dom("NATFRE", "NAT", "NATFRE", "CODINT"),
        /* 123 */ Dom("ProdutosPorCartoes", "PRO", "PROCAR", "CODCHR"),
        /* 124 */
        Texto("DSAD",
              "SELECT DESSAD, 'T', CODTAB\n   FROM TD_SAD\nWHERE SADATI = 'T'\n %MACRO%\n ORDER BY DESSAD"),
        /* 125 */ Dom("FinalidadeTblPrc", "TPR", "VAREJO", "CODINT"),
        /* 126 */
        Texto(
            "VendedorSituacao",
            "SELECT CAST(CASE WHEN COALESCE(SIGNAT,0) >= 0 THEN APEUSU ELSE APEUSU||' --> Desativado' END AS "
            "VARCHAR(25)) AS APEUSU,\n      'T',\n      FILUSU||CODUSU||CAST(CASE WHEN COALESCE(SIGNAT,0) >= "
            "0\n"
            "                                THEN 'T'\n                                ELSE 'F'\n"
            "                                 END AS CHAR(1)) AS CHAVE\nFROM TT_USU\nORDER BY 1"),
        /* 127 */ Simples("DSTF", "DESSTF", "STFATI", "CODTAB", "TD_STF"),
        /* 128 */ Simples("DRGC", "DESRGC", "RGCATI", "CODTAB", "TD_RGC"),
        /* 129 */
        Texto("PoliticaFrete",
              "SELECT DESFRE, 'T', CODTAB\n   FROM TD_FRE\nWHERE FREATI = 'T'\n %MACRO%\n ORDER BY DESFRE"),
        /* 130 */ Simples("DPES", "DESPES", "PESATI", "CODTAB", "TD_PES"),
        /* 131 */
        Texto("DVEI",
              "SELECT PLACAS, 'T', CODTAB\n   FROM TD_VEI\nWHERE VEIATI = 'T'\n %MACRO%\n ORDER BY PLACAS"),
        /* 132 */
        Texto("SUBTRI", "SELECT CODCHR||' - '||DESDOM, 'T', CODCHR\n  FROM TT_DOM\n WHERE CODARQ = 'IUF'\n"
                        "   AND NOMCPO = 'SUBTRI'\n ORDER BY CODSTR"),
        /* 133 */ Dom("Classe_ABC", "PRO", "CLAABC", "CODCHR"),
        /* 134 */ Dom("Classe_XYZ", "PRO", "CLAXYZ", "CODCHR"),
        /* 135 */ Dom("RegraClasseABC", "CFG", "REGABC", "CODINT"),
        /* 136 */ Dom("RegraClasseXYZ", "CFG", "REGXYZ", "CODINT"),
        /* 137 */ Dom("TIPDIA_FLUXO", "CFG", "TIPDIA_FLUXO", "CODINT"),
        /* 138 */ Dom("GIRO_ESTOQUE", "CFG", "GIRO_ESTOQUE", "CODINT"),
        /* 139 */ Simples("DNIV", "DESNIV", "NIVATI", "CODTAB", "TD_NIV"),
        /* 140 */ Dom("TIPDIA_ELASTICIDADE", "CFG", "TIPDIA_ELASTICIDADE", "CODINT"),
        /* 141 */ Dom("TIPDIA_VDU_PP", "CFG", "TIPDIA_VDU_PP", "CODINT"),
        /* 142 */ Dom("REGRA_MEDIA_VENDAS", "CFG", "REGRA_MEDIA_VENDAS", "CODINT"),
        /* 143 */ Dom("CK4G_REGRA_ATUALIZACAO", "CFG", "CK4G_REGRA_ATUALIZACAO", "CODINT"),
        /* 144 */ Dom("SEMESTLOTE", "LOT", "SEMEST", "CODCHR"),
        /* 145 */ Simples("SangriaReforca", "DESCAI", "CAIATI", "CODTAB", "TD_CAI"),
        /* 146 */ Dom("TipoSUGPRO", "SUG", "TIPSUG", "CODINT"),
        /* 147 */ Simples("TipoOutros", "DESOUT", "OUTATI", "CODTAB", "TD_OUT"),
        /* 148 */ Dom("NivelTela", "USU", "NIVTEL", "CODINT"),
        /* 149 */ Dom("SAD_FLGPES", "SAD", "FLGPES", "CODCHR"),
        /* 150 */ Dom("CKNEGATIVO", "CFG", "CKNEGATIVO", "CODCHR"),
        /* 151 */ Simples("GrupoImagem", "DESIMG", "IMGATI", "CODTAB", "TD_IMG"),
        /* 152 */ Dom("TipoComercio", "FIL", "TIPCOM", "CODCHR"),
        /* 153 */
        Texto("DominioInt",
              "select CAST(DESDOM as VARCHAR(30)), 'T',CODINT\n  from TT_DOM\n %MACRO%\n order by CODINT"),
        /* 154 */
        Texto("DominioCodInt",
              "select CAST(TRIM(TO_CHAR(CODINT, '9999999990'))||' - '||DESDOM as VARCHAR(50)), "
              "'T',CODINT\n  from TT_DOM\n %MACRO%\n order by CODINT"),
        /* 155 */
        Texto("DominioChr",
              "select CAST(DESDOM as VARCHAR(30)), 'T',CODCHR\n  from TT_DOM\n %MACRO%\n order by CODCHR"),
        /* 156 */
        Texto("DominioCodChr",
              "select CAST(CODCHR||' - '||DESDOM as VARCHAR(30)), 'T',CODCHR\n  from TT_DOM\n"
              " %MACRO%\n order by CODCHR"),
        /* 157 */
        Texto("DominioStr",
              "select CAST(DESDOM as VARCHAR(30)), 'T',CODSTR\n  from TT_DOM\n %MACRO%\n order by CODSTR"),
        /* 158 */
        Texto("DominioCodStr",
              "select CAST(CODSTR||' - '||DESDOM AS VARCHAR(30)), 'T',CODSTR\n  from TT_DOM\n"
              " %MACRO%\n order by CODSTR"),
        // a table without SIGNAT is active, as everywhere else
        /* 159 */
        Texto("TabelaPreco", "SELECT DESPRE, CASE WHEN COALESCE(SIGNAT,0) >= 0 THEN 'T' ELSE 'F' END,"
                             "CODFIL||TRIM(TO_CHAR(CODPRE))\nFROM TT_TPR  %MACRO%\nORDER BY 1"),
        /* 160 */
        Texto("qr_PeriodoEntrega", "SELECT DESDOM, 'T', CODCHR\n  FROM TT_DOM\n WHERE CODARQ = 'IOR'\n"
                                   "   AND NOMCPO = 'PERENT'\n   %MACRO%\n ORDER BY DESDOM"),
        /* 161 */
        Texto("qr_CODENQ", "SELECT CODENQ || ' - ' || DESENQ, 'T', CODENQ\n  FROM TT_ENQ\n ORDER BY CODENQ"),
        /* 162 */ Dom("qr_REGRA_CODFIS", "PRO", "REGRA_CODFIS", "CODINT"),
        /* 163 */ Dom("qr_FLGCFE", "VEN", "FLGCFE", "CODCHR"),
        /* 164 */
        Texto("qrCESxNCM",
              "SELECT SUBSTR(CES.CODCES,1,2)||'.'||SUBSTR(CES.CODCES,3,3)||'.'||SUBSTR(CES.CODCES,6,2) || "
              "' - ' || CES.DESCES AS CEST,\n       CES.CESATI, CES.CODCES\n  FROM TT_CESxNCM CXN\n"
              "  JOIN TT_CES CES ON CES.CODCES = CXN.CODCES\n %MACRO%\nORDER BY CES.CODCES"),
        /* 165 */ Texto("qrConsultaDinamica", "SELECT DUMMY, 'T', DUMMY\n  FROM DUAL\n %MACRO%"),
        /* 166 */ Simples("ALIDIF", "DESICM", "ICMATI", "CODTAB", "TD_ICM"),
        /* 167 */ Dom("qr_REGRA_DIF", "IUF", "REGRA_DIF", "CODINT"),
        /* 168 */
        Texto("TipoContaPendencia", "SELECT DESCCC, CCCATI, CODTAB\nFROM TD_CCC\nWHERE PENCCC = 'T' %MACRO%\n"
                                    "ORDER BY DESCCC"),
        /* 169 */ DomCod("CondicaoVin", "VEI", "CONVIN", "CODSTR"),
        /* 170 */ DomCod("TipoCombustivel", "VEI", "TIPCMB", "CODSTR"),
        /* 171 */ DomCod("EspecieVeiculo", "VEI", "ESPVEI", "CODSTR"),
        /* 172 */ DomCod("CondicaoVeiculo", "VEI", "CONVEI", "CODSTR"),
        /* 173 */ DomCod("RestricaoVeiculo", "VEI", "RESVEI", "CODSTR"),
        /* 174 */ DomCod("CodigoCorVeiculo", "VEI", "CORDEN", "CODSTR"),
        /* 175 */ DomCod("TipoOperacaoVeiculo", "VEI", "TIPOPE", "CODSTR"),
        /* 176 */ Simples("Modelos", "DESMDV", "MDVATI", "CODTAB", "TD_MDV"),
        /* 177 */ Simples("Motor", "DESCMO", "MTOATI", "CODTAB", "TD_MOT"),
        /* 178 */ Dom("TipoPintura", "VEI", "TIPPIN", "CODCHR"),
        /* 179 */ DomCod("TipoVeic", "VEI", "TIPVEI", "CODSTR"),
        /* 180 */ Simples("Montadora", "DESMTD", "MTDATI", "CODTAB", "TD_MTD"),
        /* 181 */ Simples("Veiculos", "DESVEI", "VEIATI", "CODTAB", "TD_VEI"),
        /* 182 */ Simples("CorVeiculoGradeLote", "DESCOR", "CORATI", "CODTAB", "TD_CORVEI"),
        /* 183 */
        Texto("DescricaoMotor", "SELECT CAST(DESCMO||' - '||CILIND AS VARCHAR(254)) AS NOME, MTOATI, DESCMO\n"
                                "  FROM TD_MOT\n  %MACRO%\n ORDER BY DESCMO"),
        /* 184 */
        Texto("DescricaoMontadora",
              "SELECT DESMTD AS NOME, MTDATI, DESMTD\n  FROM TD_MTD\n  %MACRO%\n ORDER BY DESMTD"),
        /* 185 */
        Texto("DescricaoModelo",
              "SELECT DESMDV AS NOME, MDVATI, DESMDV\n  FROM TD_MDV\n  %MACRO%\n ORDER BY DESMDV"),
        /* 186 */
        Texto("DescricaoVeiculo",
              "SELECT DESVEI AS NOME, VEIATI, DESVEI\n  FROM TD_VEI\n  %MACRO%\n ORDER BY DESVEI"),
        /* 187 */
        Texto("MeiosPagamento",
              "SELECT DISTINCT DescricaoMeio, 'T', LetraMeio\n  FROM TV_MEIOS_PAGAMENTO_DISPONIVEIS\n"
              " %MACRO%\nORDER BY LetraMeio"),
        /* 188 */
        Texto("ORIVEN", "SELECT ORIVEN, 'T', CODTAB\n  FROM TD_ORI\nWHERE 1=1\n %MACRO%\n ORDER BY ORIVEN"),
    };
    return d;
}

// Restores a query's statement when the fill ends, however it ends.
class TRestauraComando {
  public:
    // Keeps its own copy of the lines, so it must be created while the query still holds the
    // template, before the filtered statement is set.
    explicit TRestauraComando(TUniQuery* q) : q_(q), linhas_(q->SQL.Lines()) {}
    ~TRestauraComando() {
        // An exception leaving a destructor while another one is in flight would end the program,
        // so none may get out of here.
        try {
            // The result belongs to the filtered statement, so it is closed before the template
            // goes back.
            if (q_->Active()) q_->Close();
            q_->SQL.Assign(linhas_);
        } catch (...) {
            // closing an in-memory result does not fail; nothing to report from a destructor
        }
    }
    TRestauraComando(const TRestauraComando&) = delete;
    TRestauraComando& operator=(const TRestauraComando&) = delete;

  private:
    // Not owned. The query belongs to the TdmDominio object, which must outlive this guard;
    // ItensDominio holds the guard as a local variable, so it ends with the call.
    TUniQuery* q_;
    QStringList linhas_;
};

} // namespace

// Builds every query up front but opens none, so no database is needed yet. The connection may be
// null and is then looked up at each fill.
TdmDominio::TdmDominio(TUniConnection* conexao) : conexao_(conexao) {
    const auto& defs = Definicoes();
    // Stops before any query is built if the table and the constant disagree. With fewer entries
    // the loop below would read past the end of the table; with more, the last types could not be
    // reached.
    if (int(defs.size()) != QuantidadeTipos)
        throw Exception(QStringLiteral("Tabela de domínios incompleta."));
    for (int i = 0; i < QuantidadeTipos; ++i) {
        auto q = std::make_unique<TUniQuery>();
        // The name is what ConsultaPorNome searches for and what the error text in ItensDominio
        // shows.
        q->Name = defs[size_t(i)].Nome;
        q->Options.SetFieldsReadOnly = false;
        q->Options.RequiredFields = false;
        q->SpecificOptions << QStringLiteral("PostgreSQL.ExtendedFieldsInfo=False")
                           << QStringLiteral("PostgreSQL.UnknownAsString=True");
        q->SQL.SetText(defs[size_t(i)].Sql);
        // Without a connection of its own the query stays unconnected here, and ItensDominio
        // assigns one just before opening.
        if (conexao_) q->SetConnection(conexao_);
        consultas_[size_t(i)] = std::move(q);
    }
    // The first instance becomes the shared one; later instances work on their own and leave the
    // pointer alone.
    if (!dmDominio) dmDominio = this;
}

TdmDominio::~TdmDominio() {
    // Only the registered instance clears the pointer, so destroying a second one does not take
    // the shared one away from its users.
    if (dmDominio == this) dmDominio = nullptr;
}

// Resolved at each call rather than stored, so an object built before dmGeral exists picks up its
// connection later. The result is null if there is neither an own connection nor a dmGeral.
TUniConnection* TdmDominio::Conexao() const {
    if (conexao_) return conexao_;
    return dmGeral ? &dmGeral->Db : nullptr;
}

// Valid types run from 0 to QuantidadeTipos - 1; any other number gives null, which the callers
// here check. The object keeps ownership, and the pointer is good only as long as the object
// lives.
TUniQuery* TdmDominio::Consulta(int tipo) const {
    return (tipo < 0 || tipo >= QuantidadeTipos) ? nullptr : consultas_[size_t(tipo)].get();
}

// Goes through the queries in type order and returns the first whose name matches, ignoring case,
// so "filial" finds Filial. An unknown name gives null.
TUniQuery* TdmDominio::ConsultaPorNome(const QString& nome) const {
    for (const auto& q : consultas_)
        if (q->Name.compare(nome, Qt::CaseInsensitive) == 0) return q.get();
    return nullptr;
}

// Reads the table instead of the queries, so it works without an instance. A number out of range
// gives an empty string.
QString TdmDominio::NomeTipo(int tipo) {
    return (tipo < 0 || tipo >= QuantidadeTipos) ? QString() : Definicoes()[size_t(tipo)].Nome;
}

// Reads the template from the shared query, so the placeholder must still be in it, which is why a
// fill restores the statement afterwards. The query itself is not changed. An unknown type gives
// an empty string.
QString TdmDominio::ComandoComFiltro(int tipo, const QString& filtro) const {
    const TUniQuery* q = Consulta(tipo);
    if (!q) return QString();
    QString comando = q->SQL.Text();
    const qsizetype marca = comando.indexOf(Macro, 0, Qt::CaseInsensitive);
    QString clausula;
    // A filter of blanks counts as none. The clause then stays empty, and the replacement below
    // just erases the placeholder, which leaves the full list.
    if (marca >= 0 && !filtro.trimmed().isEmpty()) {
        // a WHERE before the placeholder makes the filter one more condition
        static const QRegularExpression where(QStringLiteral("\\bWHERE\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
        // Only the text before the placeholder counts, and the word boundaries keep a longer name
        // that merely contains the letters from matching. Cartao has no WHERE, so the filter
        // "CODTAB = '5'" gives "FROM TD_CAR WHERE CODTAB = '5'"; for Divisao it gives "WHERE
        // TIPGRA = 'D' AND CODTAB = '5'".
        const bool temWhere = where.match(comando.left(marca)).hasMatch();
        // The filter goes in as written, so it must be a bare condition with no leading WHERE or
        // AND. One that contains OR needs its own brackets, because AND binds tighter and the
        // fixed condition would otherwise cover only its first part. Values can be left as named
        // parameters and passed to ItensDominio.
        clausula = (temWhere ? QStringLiteral("AND ") : QStringLiteral("WHERE ")) + filtro;
    }
    comando.replace(Macro, clausula, Qt::CaseInsensitive);
    return comando;
}

// Runs the shared query of the type and returns its rows in the order of the statement. An unknown
// type gives an empty list, just as a table without rows does, whereas a failing statement raises.
// The result is closed again before the caller gets the list.
QStringList TdmDominio::ItensDominio(int Tipo, const QString& Filtro, const TValoresFiltro& Valores,
                                     TCustomConnection* Conexao) {
    TUniQuery* q = Consulta(Tipo);
    QStringList itens;
    if (!q) return itens;
    // Must come before the statement is changed. From here on each way out, by return or by
    // exception, puts the template back; without that, the next fill would find no placeholder and
    // would repeat this filter.
    TRestauraComando restaura(q);
    // The parameter hides the method of the same name, hence "this->". The guard restores only the
    // statement, so the connection chosen here stays on the query until the next fill chooses
    // again.
    q->SetConnection(Conexao ? Conexao : this->Conexao());
    // The right side is worked out first, from the template still in the query, and only then
    // replaces it.
    q->SQL.SetText(ComandoComFiltro(Tipo, Filtro));
    // only the values given now: nothing is left over from an earlier fill
    for (int i = 0; i < q->ParamCount(); ++i) {
        q->Params()[i]->Value = QVariant();
        q->Params()[i]->Bound = false;
    }
    // Comes after the statement is set, because its parameters arise from that text, and after the
    // reset above, which would otherwise wipe these values.
    for (const auto& [nome, valor] : Valores)
        q->ParamByName(nome)->SetValue(valor);
    q->Open();
    // Checked before the columns are fetched by position, so a statement that lacks one fails with
    // the name of its query. Further columns are allowed.
    if (q->FieldCount() < 3)
        throw EDatabaseError(
            QStringLiteral("%1: a consulta deve devolver descrição, situação e código").arg(q->Name));
    // Fetched once, before the loop; the field objects stay the same and give the values of
    // whichever row is current.
    TField* descricao = q->Fields(0);
    TField* ativo = q->Fields(1);
    TField* codigo = q->Fields(2);
    for (q->First(); !q->Eof(); q->Next()) {
        QString texto = descricao->AsString();
        // Only an exact capital T counts as active. An F, a small t or an empty flag all mark the
        // row.
        if (ativo->AsString() != QLatin1String("T")) texto += Desativado;
        // The suffix is already in the text, so the code after the tab stays clean for lookups. A
        // row with description Azul, flag F and code 01 becomes "Azul --> Desativado", a tab and
        // "01".
        itens << texto + QLatin1Char('\t') + codigo->AsString();
    }
    return itens;
}

// Makes new queries that are connected and carry their filtered statement but are not opened, and
// leaves the shared ones untouched. The caller owns them. Unknown types and statements with
// parameters are left out, so the result can be shorter than the input and its positions need not
// match: with types 33, -1 and 24 and no filters, the second query is the one for 24.
std::vector<std::unique_ptr<TUniQuery>>
TdmDominio::ConsultasItens(const std::vector<std::pair<int, QString>>& TiposEFiltros,
                           TCustomConnection* Conexao) const {
    std::vector<std::unique_ptr<TUniQuery>> consultas;
    for (const auto& [tipo, filtro] : TiposEFiltros) {
        const TUniQuery* q = Consulta(tipo);
        if (!q) continue;
        auto c = std::make_unique<TUniQuery>();
        c->SetConnection(Conexao ? Conexao : this->Conexao());
        // Copied before the text is set, since this setting decides whether setting the text looks
        // for parameters, and the count below depends on that.
        c->ParamCheck = q->ParamCheck;
        c->SQL.SetText(ComandoComFiltro(tipo, filtro));
        if (c->ParamCount() > 0) continue; // a fill with values reads as it comes
        consultas.push_back(std::move(c));
    }
    return consultas;
}

// Returns the registered instance if there is one, so a program that wants its own connection must
// build its TdmDominio before the first call here. The default instance has no connection of its
// own and uses the one in dmGeral at each fill.
TdmDominio& Dominio() {
    if (!dmDominio) {
        static TdmDominio padrao; // registers itself as dmDominio
        // The static object's constructor runs only once. If the pointer is null again on a later
        // call, this line registers the same object anew, so the dereference below has a target.
        if (!dmDominio) dmDominio = &padrao;
    }
    return *dmDominio;
}
