/*
 * Searches gift lists, opens the items of one list for ticking, and splits the ticked items into
 * accepted ones and excesses. Pesquisa fills qrDin_Lista, AbreItens fills qrDin_ListaItens for a
 * list key, ItensMarcados copies the ticked rows out of it, and AvaliaItens judges those copies
 * without touching the database. The ticks and quantities live only in the open item query, so
 * they must be read before it is closed or opened again.
 */
#include "lookups/NVDLCLIS.h"

#include "lookups/NVULookup.h"

TdmAchaLis* dmAchaLis = nullptr;

// One half of the customer key is enough here, and Situacao does not count. Pesquisa does not call
// this test: without filters it lists everything.
bool TFiltrosLista::TemCondicao() const {
    return !(FilCli + CodCli).trimmed().isEmpty() || !(Inicia + Contem).trimmed().isEmpty() ||
           !CondicoesData.isEmpty();
}

TdmAchaLis::TdmAchaLis(TCustomConnection* Db) : db_(Db) {
    qrDin_Lista.Name = QStringLiteral("qrDin_Lista");
    qr_Cliente.Name = QStringLiteral("qr_Cliente");
    qrDin_ListaItens.Name = QStringLiteral("qrDin_ListaItens");
    // VIRTUAL and QTD are computed by the statement and belong to no table, so edits to them can
    // only stay in the cache.
    qrDin_ListaItens.CachedUpdates = true;
}

TCustomConnection* TdmAchaLis::Conexao() const {
    return ConexaoUniDAC(db_);
}

bool TdmAchaLis::Pesquisa(const TFiltrosLista& F) {
    TComandoSQL c;
    c.Add(QStringLiteral("SELECT LIS.CODFIL, LIS.SEQUEN, LIS.CODEXT, LIS.FILCLI, LIS.CODCLI,"));
    c.Add(QStringLiteral("CLI.NOMCLI, CLI.ULTNOM, LIS.DESLIS, LIS.DATVAL,"));
    c.Add(QStringLiteral("CASE LIS.FLGEST WHEN 'A' THEN 'Aberta' ELSE 'Cancelada' END AS SITUACAO"));
    c.Add(QStringLiteral("FROM TT_LIS LIS INNER JOIN TT_CLI CLI ON CLI.FILCLI = LIS.FILCLI"));
    c.Add(QStringLiteral("AND CLI.CODCLI = LIS.CODCLI"));
    c.Add(QStringLiteral(" WHERE 1 = 1"));
    // Both halves of the key are needed, otherwise the customer is ignored. Trimming serves only
    // the test for blanks; the values are bound just as given.
    if (F.Cliente && !F.FilCli.trimmed().isEmpty() && !F.CodCli.trimmed().isEmpty()) {
        c.Add(QStringLiteral("AND LIS.FILCLI = :FILCLI AND LIS.CODCLI = :CODCLI"));
        c.Parametro(QStringLiteral("FILCLI"), F.FilCli);
        c.Parametro(QStringLiteral("CODCLI"), F.CodCli);
    }
    // Both sides are put in upper case, so the search ignores case.
    if (!F.Inicia.trimmed().isEmpty()) {
        c.Add(QStringLiteral("AND UPPER(LIS.DESLIS) LIKE :INICIA"));
        c.Parametro(QStringLiteral("INICIA"), PadraoIniciaCom(F.Inicia.toUpper()));
    }
    if (!F.Contem.trimmed().isEmpty()) {
        c.Add(QStringLiteral("AND UPPER(LIS.DESLIS) LIKE :CONTEM"));
        c.Parametro(QStringLiteral("CONTEM"), PadraoContem(F.Contem.toUpper()));
    }
    // Any other value, such as 0, adds no condition and lists every state.
    c.AddIf(QStringLiteral("AND LIS.FLGEST = 'A'"), F.Situacao == 1);
    c.AddIf(QStringLiteral("AND LIS.FLGEST = 'C'"), F.Situacao == 2);
    // The parentheses keep the alternatives together: two ranges A and B give "AND (A OR B)".
    // Without them the OR would let rows past the filters above.
    if (!F.CondicoesData.isEmpty())
        c.Add(QStringLiteral(" AND (") + F.CondicoesData.join(QStringLiteral(" OR ")) + QStringLiteral(")"));
    c.Add(QStringLiteral(" ORDER BY LIS.FILCLI, LIS.CODCLI, LIS.DATVAL, LIS.DESLIS"));
    // The items go first, so those of an earlier list do not stay beside the new result.
    qrDin_ListaItens.Close();
    qrDin_Lista.Close();
    qrDin_Lista.SetConnection(Conexao());
    c.AplicaEm(qrDin_Lista);
    qrDin_Lista.Open();
    if (qrDin_Lista.IsEmpty()) {
        Fecha();
        return false;
    }
    return true;
}

// Each row starts unticked ('F') and with the same quantity. The CAST gives the bound value a
// numeric column type with four decimals, which the user can then edit.
void TdmAchaLis::AbreItens(const QString& CodFil, const QString& Sequen, double QtdPadrao) {
    TComandoSQL c;
    c.Add(QStringLiteral("SELECT CAST('F' AS CHAR(1)) AS VIRTUAL,"));
    c.Add(QStringLiteral("CAST(:QTD AS NUMERIC(12,4)) AS QTD,"));
    c.Add(QStringLiteral("ILI.CODFIL, ILI.SEQUEN, ILI.NUMITE, ILI.CODEXT,"));
    c.Add(QStringLiteral("ILI.FILMAT, ILI.CODMAT, ILI.CODCOR, ILI.CODTAM,"));
    // QTDCOM is what has already been taken: 10 asked with a balance of 3 gives 7.
    c.Add(QStringLiteral("ILI.QTDITE, ILI.QTDRES, (ILI.QTDITE-ILI.SALDO) AS QTDCOM, ILI.SALDO,"));
    c.Add(QStringLiteral("CASE ILI.SITMOV WHEN 'N' THEN 'Normal' ELSE 'Cancelado' END AS SITUACAO,"));
    c.Add(QStringLiteral(
        "IPR.REFPRO, IPR.DESMAT, IPR.ESPMAT, IPR.ITEDIV AS DIVISAO, IPR.ITESUB AS SUBDIVISAO"));
    c.Add(QStringLiteral("FROM TV_LIS_SAL ILI INNER JOIN TV_IPR_FAST IPR ON IPR.FILMAT = ILI.FILMAT"));
    c.Add(QStringLiteral(
        "AND IPR.CODMAT = ILI.CODMAT AND IPR.CODCOR = ILI.CODCOR AND IPR.CODTAM = ILI.CODTAM"));
    c.Add(QStringLiteral(" WHERE ILI.CODFIL = :CODFIL AND ILI.SEQUEN = :SEQUEN"));
    c.Add(QStringLiteral("AND ILI.SITMOV = 'N'"));
    c.Add(QStringLiteral(" ORDER BY ILI.NUMITE"));
    c.Parametro(QStringLiteral("QTD"), QtdPadrao);
    c.Parametro(QStringLiteral("CODFIL"), CodFil);
    c.Parametro(QStringLiteral("SEQUEN"), Sequen);
    qrDin_ListaItens.Close();
    qrDin_ListaItens.SetConnection(Conexao());
    c.AplicaEm(qrDin_ListaItens);
    qrDin_ListaItens.Open();
    // Only the tick and the quantity may be edited. This runs after each Open because it walks the
    // fields of the opened result.
    for (int i = 0; i < qrDin_ListaItens.FieldCount(); ++i) {
        TField* f = qrDin_ListaItens.Fields(i);
        const QString n = f->FieldName.toUpper();
        f->ReadOnly = n != QLatin1String("VIRTUAL") && n != QLatin1String("QTD");
    }
}

bool TdmAchaLis::AbreCliente(const QString& FilCli, const QString& CodCli) {
    qr_Cliente.Close();
    qr_Cliente.SetConnection(Conexao());
    qr_Cliente.SQL.Assign(QStringList{QStringLiteral("SELECT NOMCLI, ULTNOM FROM TT_CLI"),
                                      QStringLiteral("WHERE FILCLI = :FILCLI AND CODCLI = :CODCLI")});
    qr_Cliente.ParamByName(QStringLiteral("FILCLI"))->SetValue(FilCli);
    qr_Cliente.ParamByName(QStringLiteral("CODCLI"))->SetValue(CodCli);
    qr_Cliente.Open();
    return !qr_Cliente.IsEmpty();
}

void TdmAchaLis::Fecha() {
    qrDin_ListaItens.Close();
    qrDin_Lista.Close();
}

// PercorreMarcadas calls the block for each ticked row with the query standing on it, so texto and
// numero read that row. The results are copies and outlive the query.
std::vector<TLinhaItemLista> TdmAchaLis::ItensMarcados() {
    std::vector<TLinhaItemLista> r;
    TUniQuery& q = qrDin_ListaItens;
    auto texto = [&q](const char* n) { return q.FieldByName(QLatin1String(n))->AsString(); };
    auto numero = [&q](const char* n) { return q.FieldByName(QLatin1String(n))->AsFloat(); };
    PercorreMarcadas(q, [&] {
        TLinhaItemLista l;
        l.Item.RefPro = texto("REFPRO");
        l.Item.CodFil = texto("CODFIL");
        l.Item.Sequen = texto("SEQUEN");
        l.Item.NumIte = texto("NUMITE");
        l.Item.Quantidade = numero("QTD");
        l.DesMat = texto("DESMAT");
        l.EspMat = texto("ESPMAT");
        l.Saldo = numero("SALDO");
        r.push_back(l);
    });
    return r;
}

// A quantity equal to the balance is accepted: with 5 available, 5 passes and 6 adds a line ending
// in "(Atual: 6 / Disponível: 5)". An empty Excessos means that every item given was accepted.
TPassoItensLista TdmAchaLis::AvaliaItens(const std::vector<TLinhaItemLista>& Marcados) {
    TPassoItensLista p;
    for (const TLinhaItemLista& l : Marcados) {
        if (l.Item.Quantidade > l.Saldo) {
            p.Excessos += QStringLiteral("- ") + l.DesMat + QStringLiteral(" ") + l.EspMat +
                          QStringLiteral(" (Atual: ") + FloatToStr(l.Item.Quantidade) +
                          QStringLiteral(" / Disponível: ") + FloatToStr(l.Saldo) + QStringLiteral(")\r\n");
            continue;
        }
        p.Aceitos.push_back(l.Item);
    }
    return p;
}
