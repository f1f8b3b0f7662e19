/*
 * Searches the simplified sales history. Pesquisa checks the filters in turn, resolves the
 * seller's nickname to a code and only then lets MontaSQLVendaSimples write the statement, which
 * the data module behind dm_ opens. A failed check or a refused question ends in Parada before
 * AbrePesquisa is reached. The builder makes no checks of its own and relies on those of Pesquisa,
 * above all for valid period dates.
 */
#include "lookups/NVULCHIVENSIM.h"

#include "foundation/NVUMensagens.h"
#include "lookups/NVDLCHIVENSIM.h"
#include "platform/Clock.h"
#include "platform/DB.h"
#include "platform/Dialogs.h"

// Adds each condition and binds its values in the same branch, so a placeholder can't be left
// without a value. A ticked group whose fields are blank adds nothing, except the period, which
// depends on its box alone.
TComandoSQL MontaSQLVendaSimples(const TFiltrosVendaSimples& f, const QString& CodigoVendedor) {
    TComandoSQL c;
    // a sale whose seller, customer, nature or plan is missing is still listed
    c.Add(QStringLiteral(
        "SELECT VEN.CODFIL, VEN.SEQUEN, VEN.NUMECF, VEN.SERNOT AS CODSER, VEN.NUMNOT, VEN.CNT_RO,"));
    c.Add(QStringLiteral(
        "       VEN.DATHOR, VEN.VLRLIQ, VEN.VLRNOT, VEN.FILCLI, VEN.CODCLI, VEN.CODUSU, VEN.FILVEN,"));
    c.Add(QStringLiteral(
        "       VEN.CODVEN, USU.APEUSU, CLI.NOMCLI, CLI.ULTNOM, CLI.NUMDOC, NAT.NATURE, PLA.APEPGT,"));
    c.Add(QStringLiteral("       PLA.DESPGT"));
    c.Add(QStringLiteral("  FROM TT_VEN VEN"));
    c.Add(QStringLiteral(
        "       LEFT OUTER JOIN TT_USU USU ON VEN.FILVEN = USU.FILUSU AND VEN.CODVEN = USU.CODUSU"));
    c.Add(QStringLiteral(
        "       LEFT OUTER JOIN TT_CLI CLI ON CLI.FILCLI = VEN.FILCLI AND CLI.CODCLI = VEN.CODCLI"));
    c.Add(QStringLiteral("       LEFT OUTER JOIN TD_NAT NAT ON NAT.CODTAB = VEN.NATURE"));
    // the plan on its branch too: one plan code may exist in several branches
    c.Add(QStringLiteral(
        "       LEFT OUTER JOIN TT_PLA PLA ON PLA.FILPGT = VEN.FILPGT AND PLA.CODPGT = VEN.CODPGT"));
    // Always true, so that each condition below can begin with AND whichever of them comes first.
    c.Add(QStringLiteral(" WHERE 1=1"));
    if (f.FiltraFilial()) {
        c.Add(QStringLiteral("   AND VEN.CODFIL = :CODFIL"));
        c.Parametro(QStringLiteral("CODFIL"), f.ValorFilial.trimmed());
    }
    if (f.FiltraSerie()) {
        c.Add(QStringLiteral("   AND VEN.SERNOT = :CODSER"));
        c.Parametro(QStringLiteral("CODSER"), f.Serie);
    }
    if (f.FiltraECF()) {
        c.Add(QStringLiteral("   AND VEN.NUMECF = :NUMECF"));
        c.Parametro(QStringLiteral("NUMECF"), f.ECF);
    }
    if (f.FiltraNumero()) {
        c.Add(QStringLiteral("   AND VEN.NUMNOT = :NUMNOT"));
        c.Parametro(QStringLiteral("NUMNOT"), f.Numero);
    }
    // Whole days: the time in Ate is dropped and the last second of that day used. De 01/03 with
    // Ate 05/03 14:20 searches from 01/03 00:00:00 to 05/03 23:59:59.
    if (f.FiltraPeriodo()) {
        c.Add(QStringLiteral("   AND VEN.DATHOR BETWEEN :DATINI AND :DATFIM"));
        c.Parametro(QStringLiteral("DATINI"), QDateTime(f.De, QTime(0, 0)));
        c.Parametro(QStringLiteral("DATFIM"), QDateTime(f.Ate.date(), QTime(23, 59, 59)));
    }
    if (f.FiltraVendedor()) {
        c.Add(QStringLiteral("   AND VEN.FILVEN = :FILVEN"));
        c.Add(QStringLiteral("   AND VEN.CODVEN = :CODVEN"));
        c.Parametro(QStringLiteral("FILVEN"), f.FilialVendedor.trimmed());
        c.Parametro(QStringLiteral("CODVEN"), CodigoVendedor);
    }
    if (f.FiltraParceiro()) {
        c.Add(QStringLiteral("   AND VEN.FILCLI = :FILCLI"));
        c.Add(QStringLiteral("   AND VEN.CODCLI = :CODCLI"));
        c.Parametro(QStringLiteral("FILCLI"), f.FilialParceiro.trimmed());
        c.Parametro(QStringLiteral("CODCLI"), f.CodigoParceiro);
    }
    // Any order other than 1 lists the newest sale first.
    c.Add(f.Ordem == 1 ? QStringLiteral(" ORDER BY VEN.CODFIL, VEN.NUMECF, VEN.SERNOT, VEN.NUMNOT")
                       : QStringLiteral(" ORDER BY VEN.DATHOR DESC"));
    return c;
}

THistVenSim::THistVenSim(TdmHistVenSim& Dm) : dm_(Dm) {}

THistVenSim::TResultado THistVenSim::Pesquisa(TFiltrosVendaSimples& f) {
    const QString aviso = QStringLiteral("Aviso");
    if (f.Periodo) {
        // Filled in the caller's own filters, and before the start is checked, so the end stays
        // filled even when a missing start stops the search.
        if (!f.Ate.isValid()) f.Ate = Clock().Now();
        if (!f.De.isValid()) {
            Mensagem(QStringLiteral("Selecione a data inicial do campo período!"), aviso, 1);
            return TResultado::Parada;
        }
        // Only the dates are compared: a period that starts and ends on the same day passes.
        if (f.Ate.date() < f.De) {
            Mensagem(QStringLiteral("Data inicial do campo período não pode ser maior que a final!"), aviso,
                     1);
            return TResultado::Parada;
        }
    }
    if (f.Vendedor && f.FilialVendedor.trimmed().isEmpty() && f.ApelidoVendedor.trimmed().isEmpty()) {
        Mensagem(QStringLiteral("Selecione um vendedor."), aviso, 1);
        return TResultado::Parada;
    }
    if (!f.AlgumaCaixa()) {
        Mensagem(QStringLiteral("É necessário pelo menos um filtro para a pesquisa."), aviso, 1);
        return TResultado::Parada;
    }
    // Asked only when the branch is not narrowed by a partner, a period or a complete document.
    // Branch plus number alone still asks, because series and ECF are missing too; a seller
    // doesn't spare the question either. The message is the last operand, so it appears only when
    // the tests before it hold, and any answer but mrYes stops.
    if (f.FiltraFilial() && !f.DocumentoCompleto() && !f.FiltraParceiro() && !f.FiltraPeriodo() &&
        Mensagem(QStringLiteral("Essa pesquisa fará uma busca demorada. Deseja continuar?"), aviso, 3) !=
            mrYes)
        return TResultado::Parada;

    // Stays empty without a seller filter; the builder doesn't read it then.
    QString codigoVendedor;
    if (f.FiltraVendedor()) {
        // A database error while looking up the code becomes a message carrying its text, and the
        // search stops. Errors raised by AbrePesquisa below are not caught here.
        try {
            codigoVendedor = dm_.ObtemChave(QStringLiteral("TT_USU"), f.ApelidoVendedor.trimmed(),
                                            QStringLiteral("APEUSU"), QStringLiteral("CODUSU"));
        } catch (const EDatabaseError& e) {
            Mensagem(QStringLiteral("Não foi possível obter a chave primária da tabela."),
                     QStringLiteral("Erro"), 0, e.Message);
            return TResultado::Parada;
        }
    }
    dm_.AbrePesquisa(MontaSQLVendaSimples(f, codigoVendedor));
    return TResultado::Aberta;
}
