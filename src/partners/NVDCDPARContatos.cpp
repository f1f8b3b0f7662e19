// Contacts and relatives, the spouse look-ups, vehicles and the pharmacy data of the partner.
#include "partners/NVDCDPAR.h"
#include "partners/NVDCDPARSql.h"

using namespace ParceiroSql;

namespace {

// Description and class of a relation kind of TD_CON aliased DCON.
const char* const GrauClassificacao =
    "       CASE WHEN DCON.CONATI = 'F' THEN DCON.DESCON || ' --> DESATIVADO' ELSE DCON.DESCON END AS GRAU,\n"
    "       CASE DCON.CLACON WHEN 'P' THEN 'Referência Pessoal'\n"
    "                        WHEN 'F' THEN 'Referência Familiar'\n"
    "                        WHEN 'D' THEN 'Dependentes'\n"
    "                        ELSE 'Outras ' END AS CLASSIFICACAO\n";

} // namespace

// Prepares the grids the user edits and the read-only look-ups beside them. Each editable set
// follows one pattern: a SELECT that may join description columns, cached updates, an update
// object that writes the base table alone, and events passed on to methods of this class.
// Descriptions that come from a join, such as GRAU, DESCID or DESDRO, are for display and must
// stay out of the column lists.
void TdmParceiro::MontaContatos() {
    Parentes.Name = QStringLiteral("Parentes");
    // The fragment refers to the alias DCON, so the join has to use that name, and fromUtf8 is
    // needed for its accented letters. The LEFT JOIN keeps a contact whose CODREL has no relation
    // row: GRAU is then null and CLASSIFICACAO falls to 'Outras '.
    Parentes.SQL.SetText(QStringLiteral("SELECT CON.*,\n") + QString::fromUtf8(GrauClassificacao) +
                         QStringLiteral("  FROM TT_CON CON\n"
                                        "  LEFT JOIN TD_CON DCON ON DCON.CODTAB = CON.CODREL\n"
                                        " WHERE CON.FILCLI = :FILCLI\n"
                                        "   AND CON.CODCLI = :CODCLI\n"
                                        " ORDER BY CON.CONTAT"));
    // Posted rows stay in memory until the updates are applied, and then go out through
    // upparentes.
    Parentes.CachedUpdates = true;
    Parentes.SetUpdateObject(&upparentes);
    // A new editable column of TT_CON has to be added here as well; selecting it through CON.*
    // does not make it part of what is written.
    const QStringList con =
        Lista({"FILCLI", "CODCLI", "NUMCON", "CONTAT", "DATNAS", "SEXCON", "CODDDI", "DDDCON", "TELCON",
               "DDDCEL", "CELCON", "DDDFAX", "NUMFAX", "E_MAIL", "NOMTRA", "CODREL", "DOCCON", "RETPRO"});
    Define(upparentes, QStringLiteral("TT_CON"), con, con, Lista({"FILCLI", "CODCLI", "NUMCON"}));
    // For a new row the events fire as BeforeInsert, AfterInsert, BeforePost, AfterPost. An
    // exception raised in a Before handler stops the operation, while the After handlers run once
    // it is done.
    Parentes.AfterOpen = [this](TDataSet* ds) { ParentesAfterOpen(ds); };
    Parentes.BeforeInsert = [this](TDataSet* ds) { ParentesBeforeInsert(ds); };
    Parentes.AfterInsert = [this](TDataSet* ds) { ParentesAfterInsert(ds); };
    Parentes.BeforePost = [this](TDataSet* ds) { ParentesBeforePost(ds); };
    Parentes.AfterPost = [this](TDataSet* ds) { ParentesAfterPost(ds); };

    TabParCli.Name = QStringLiteral("TabParCli");
    // Inactive kinds stay in the list with a mark: DESCON 'Tio' with CONATI 'F' gives 'Tio -->
    // DESATIVADO'. ORDER BY 2 is positional and counts the columns that DCON.* expands to, so it
    // follows the second column of TD_CON.
    TabParCli.SQL.SetText(QStringLiteral("SELECT DCON.*,\n") + QString::fromUtf8(GrauClassificacao) +
                          QStringLiteral("  FROM TD_CON DCON\n"
                                         " ORDER BY 2"));

    qr_VerCon.Name = QStringLiteral("qr_VerCon");
    // Finds the other partners that already point to the given FILCON and CODCON. The NOT covers
    // both key parts together, so only the partner being edited is excluded, not one with the same
    // CODCLI under another FILCLI. 'Ana', 'Lima', '001' and '42' give 'Ana Lima (001-42)'.
    qr_VerCon.SQL.SetText(
        QStringLiteral("SELECT TRIM(NOMCLI) || ' ' || TRIM(COALESCE(ULTNOM, '')) || ' (' || FILCLI ||\n"
                       "       '-' || TRIM(CODCLI) || ')' AS NOME\n"
                       "  FROM TT_CLI\n"
                       " WHERE FILCON = :FILCON\n"
                       "   AND CODCON = :CODCON\n"
                       "   AND NOT (FILCLI = :FILCLI AND CODCLI = :CODCLI)"));

    qr_DadosCon.Name = QStringLiteral("qr_DadosCon");
    // Reads another partner's record under the aliases used for spouse data. Both joins are LEFT,
    // so a partner without address or TT_SPC row still gives a row, with nulls in those columns.
    // The address is pinned to number 1 with CODFIL equal to FILCLI, so further addresses do not
    // multiply the result. NOMCLI is cut to 44 characters; ULTNOM is added uncut.
    qr_DadosCon.SQL.SetText(QStringLiteral(
        "SELECT SUBSTR(TRIM(CLI.NOMCLI), 1, 44) || ' ' || TRIM(COALESCE(CLI.ULTNOM, '')) AS CONJUG,\n"
        "       CLI.NUMDOC AS DOCCON, CLI.CODSEX AS SEXCON, CLI.DATNAS AS NASCON, CLI.INSEST AS RGCONJ,\n"
        "       CLI.FLGTIP, EN.CODDDD AS DDDCON, EN.NUMFON AS TELEND,\n"
        "       SPC.ATUMES AS CANMES, SPC.CODOCU, SPC.CARPRO AS CARPRC, SPC.FIRATU AS FIRCON,\n"
        "       SPC.SALBAS AS SALBAC, SPC.ENDERE AS ENDCO1, SPC.COMPLE AS ENDCO2, SPC.NUMCOD AS NUMCOC,\n"
        "       SPC.NUMTEL AS TELCON, SPC.DDDCEL AS DDCCON, SPC.NUMCEL AS CELCON, SPC.E_MAIL AS E_MCON,\n"
        "       SPC.SERCAR AS SERCAC\n"
        "  FROM TT_CLI CLI\n"
        "  LEFT JOIN TT_END EN ON EN.FILCLI = CLI.FILCLI AND EN.CODCLI = CLI.CODCLI\n"
        "                     AND EN.CODFIL = CLI.FILCLI AND EN.NUMEND = 1\n"
        "  LEFT JOIN TT_SPC SPC ON SPC.FILCLI = CLI.FILCLI AND SPC.CODCLI = CLI.CODCLI\n"
        " WHERE CLI.FILCLI = :FILCLI\n"
        "   AND CLI.CODCLI = :CODCLI"));

    Veiculo.Name = QStringLiteral("Veiculo");
    // OLD_PLACAS carries a second copy of the plate as it was read, because PLACAS itself can be
    // edited. It is not a column of TT_VEI and so is not in the list below.
    Veiculo.SQL.SetText(QStringLiteral("SELECT VEI.*, VEI.PLACAS AS OLD_PLACAS\n"
                                       "  FROM TT_VEI VEI\n"
                                       " WHERE VEI.FILCLI = :FILCLI\n"
                                       "   AND VEI.CODCLI = :CODCLI\n"
                                       " ORDER BY VEI.PLACAS"));
    Veiculo.CachedUpdates = true;
    Veiculo.SetUpdateObject(&upVeiculo);
    const QStringList vei =
        Lista({"PLACAS", "FILCLI", "CODCLI", "NACION", "CODTIP", "CODCOR", "MODVEI", "MARVEI", "ANOVEI",
               "TRAFEG", "VEIATI", "CCCPRE", "SIGEST", "FILCCC", "SEQCCC", "VLRCCC"});
    // The plate alone is the key, without the partner, so a statement reaches the vehicle
    // whichever partner it belongs to.
    Define(upVeiculo, QStringLiteral("TT_VEI"), vei, vei, Lista({"PLACAS"}));
    Veiculo.AfterOpen = [this](TDataSet* ds) { VeiculoAfterOpen(ds); };
    Veiculo.BeforeInsert = [this](TDataSet* ds) { VeiculoBeforeInsert(ds); };
    Veiculo.AfterInsert = [this](TDataSet* ds) { VeiculoAfterInsert(ds); };
    Veiculo.AfterPost = [this](TDataSet* ds) { VeiculoAfterPost(ds); };
    Veiculo.BeforeDelete = [this](TDataSet* ds) { VeiculoBeforeDelete(ds); };

    // Gets no SELECT here, so a text must be set before it is opened. Only the delete statement is
    // prepared, and it too finds the vehicle by plate alone.
    qrDinVei.Name = QStringLiteral("qrDinVei");
    qrDinVei.CachedUpdates = true;
    qrDinVei.SetUpdateObject(&updvei);
    updvei.DeleteSQL().SetText(Exclusao(QStringLiteral("TT_VEI"), Lista({"PLACAS"})));

    // Shared by TT_DOE and TT_DRU. SEQUEN is part of this key but is in neither of the two column
    // lists below.
    const QStringList chaveFarmacia = Lista({"CODFIL", "SEQUEN"});
    qrdoe.Name = QStringLiteral("qrdoe");
    // The INNER JOIN hides a row whose CODCID is not in TT_CID, unlike the contacts above, which
    // are kept without their description.
    qrdoe.SQL.SetText(QStringLiteral("SELECT DOE.*, CID.DESCID\n"
                                     "  FROM TT_DOE DOE\n"
                                     " INNER JOIN TT_CID CID ON CID.CODCID = DOE.CODCID\n"
                                     " WHERE DOE.FILCLI = :FILCLI\n"
                                     "   AND DOE.CODCLI = :CODCLI\n"
                                     " ORDER BY DOE.CODFIL, DOE.SEQUEN"));
    qrdoe.CachedUpdates = true;
    qrdoe.SetUpdateObject(&updoe);
    const QStringList doe = Lista({"CODFIL", "FILCLI", "CODCLI", "CODCID", "FILUSU", "CODUSU", "ATU_EM"});
    Define(updoe, QStringLiteral("TT_DOE"), doe, doe, chaveFarmacia);
    // The same handler also serves qrdru, so it must work on the data set it receives and may rely
    // only on fields both have, such as FILCLI, CODCLI and FILUSU, not on CODCID or CODDRO.
    // AfterPost has a separate method for each.
    qrdoe.AfterInsert = [this](TDataSet* ds) { FarmaciaAfterInsert(ds); };
    qrdoe.AfterPost = [this](TDataSet* ds) { qrdoeAfterPost(ds); };

    qrdru.Name = QStringLiteral("qrdru");
    // DESDRO comes from TV_DRO, whereas the list in qrdro reads TT_DRO; a code that TV_DRO lacks
    // drops out of this result.
    qrdru.SQL.SetText(QStringLiteral("SELECT DRU.*, DRO.DESDRO\n"
                                     "  FROM TT_DRU DRU\n"
                                     " INNER JOIN TV_DRO DRO ON DRO.CODDRO = DRU.CODDRO\n"
                                     " WHERE DRU.FILCLI = :FILCLI\n"
                                     "   AND DRU.CODCLI = :CODCLI\n"
                                     " ORDER BY DRU.CODFIL, DRU.SEQUEN"));
    qrdru.CachedUpdates = true;
    qrdru.SetUpdateObject(&updru);
    const QStringList dru = Lista({"CODFIL", "FILCLI", "CODCLI", "CODDRO", "FILUSU", "CODUSU", "ATU_EM"});
    Define(updru, QStringLiteral("TT_DRU"), dru, dru, chaveFarmacia);
    qrdru.AfterInsert = [this](TDataSet* ds) { FarmaciaAfterInsert(ds); };
    qrdru.AfterPost = [this](TDataSet* ds) { qrdruAfterPost(ds); };

    qrcid.Name = QStringLiteral("qrcid");
    qrcid.SQL.SetText(QStringLiteral("SELECT * FROM TT_CID"));
    qrdro.Name = QStringLiteral("qrdro");
    qrdro.SQL.SetText(QStringLiteral("SELECT * FROM TT_DRO"));
}
