/*
 * Prepares address, bank-account and loyalty details for display, reading them from the data sets
 * of TdmParceiro. For the availability grid, IntervalosEndereco reads the stored minutes and
 * CelulasDisponibilidade turns them into cells, whose rows follow the same quarter hours as the
 * labels of RotulosDisponibilidade. EscolheEnderecoConta is the one function here that changes a
 * row, and it leaves it unposted. MascaraSenhaFTP changes how a field is shown, not what it holds.
 */
#include "partners/NVUDetalhesParceiro.h"

#include "foundation/NVUFNGERExtenso.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

// Row n runs from minute (n - 1) * 15 to n * 15 and its label is at index n - 1: row 37 covers 540
// to 555, "9:00 - 9:15".
QStringList RotulosDisponibilidade() {
    QStringList r;
    for (int linha = 1; linha <= 96; ++linha)
        r << NormalizaHora(MinutosParaHora((linha - 1) * 15)) + QStringLiteral(" - ") +
                 NormalizaHora(MinutosParaHora(linha * 15));
    return r;
}

// Monday (1) from 480 to 600 marks column 2, rows 33 to 40; ending at 610 adds row 41. An interval
// whose end comes before its start marks nothing.
std::vector<std::pair<int, int>> CelulasDisponibilidade(const std::vector<TIntervaloEntrega>& Intervalos) {
    std::vector<std::pair<int, int>> celulas;
    for (const TIntervaloEntrega& i : Intervalos) {
        if (i.DIASEM < 0 || i.DIASEM > 6) continue;
        // The upper bound of 1439 keeps the last row at 96: an end of 1440 is cut to 1439, whose
        // begun quarter hour is row 96.
        const int inicio = std::clamp(i.HORINI, 0, 1439);
        const int fim = std::clamp(i.HORFIM, 0, 1439);
        const int coluna = i.DIASEM + 1;
        for (int linha = inicio / 15 + 1; linha <= fim / 15; ++linha)
            celulas.emplace_back(linha, coluna);
        // the quarter hour begun by the last minute counts too
        if (fim % 15 != 0 && fim >= inicio) celulas.emplace_back(fim / 15 + 1, coluna);
    }
    // Overlapping intervals give the same cell twice. The sort must come first, since unique drops
    // only neighbouring duplicates; it also orders the cells by row, then column.
    std::sort(celulas.begin(), celulas.end());
    celulas.erase(std::unique(celulas.begin(), celulas.end()), celulas.end());
    return celulas;
}

std::vector<TIntervaloEntrega> IntervalosEndereco(TdmParceiro& dm, const QString& FILCLI,
                                                  const QString& CODCLI, const QString& FILEND, int NUMEND) {
    TQuery& q = dm.qr_hre;
    q.Close();
    q.ParamByName(QStringLiteral("FILCLI"))->SetAsString(FILCLI);
    // The code is padded on the left to six characters, so "123" is searched as three spaces and
    // "123"; a longer code is not cut.
    q.ParamByName(QStringLiteral("CODCLI"))
        ->SetAsString(CODCLI.trimmed().rightJustified(6, QLatin1Char(' ')));
    q.ParamByName(QStringLiteral("FILEND"))->SetAsString(FILEND);
    q.ParamByName(QStringLiteral("NUMEND"))->SetAsInteger(NUMEND);
    q.Open();
    std::vector<TIntervaloEntrega> r;
    for (q.First(); !q.Eof(); q.Next())
        r.push_back({q.FieldByName(QStringLiteral("DIASEM"))->AsInteger(),
                     q.FieldByName(QStringLiteral("HORINI"))->AsInteger(),
                     q.FieldByName(QStringLiteral("HORFIM"))->AsInteger()});
    return r;
}

bool ContasBancariasLiberadas(TdmParceiro& dm) {
    TQuery& q = dm.qr_end;
    if (!q.Active() || q.IsEmpty()) return false;
    // Reads row 0 by position, so the current record of qr_end does not move. A first address with
    // a blank DESEND also counts as none.
    return !q.ValueAt(0, q.FieldByName(QStringLiteral("DESEND"))).toString().trimmed().isEmpty();
}

void EscolheEnderecoConta(TdmParceiro& dm, const QString& CHVEND) {
    TQuery& e = dm.qr_end;
    TQuery& c = dm.qr_cbp;
    // Locate also moves qr_end to the chosen address, from which the values below are read; an
    // unknown key leaves the account unchanged.
    if (!c.Active() || !e.Active() || !e.Locate(QStringLiteral("CHVEND"), CHVEND)) return;
    // An account being inserted or edited is written as it is. In browse, an empty set has no
    // account to change, and Edit must come before the first write.
    if (c.State() == TDataSetState::dsBrowse) {
        if (c.IsEmpty()) return;
        c.Edit();
    }
    const auto cbp = [&](const char* nome) { return c.FieldByName(QString::fromLatin1(nome)); };
    cbp("FILEND")->SetValue(e.FieldByName(QStringLiteral("FILEND"))->Value());
    cbp("NUMEND")->SetValue(e.FieldByName(QStringLiteral("NUMEND"))->Value());
    cbp("CHVEND")->SetAsString(CHVEND);
    cbp("DESEND")->SetAsString(e.FieldByName(QStringLiteral("DESEND"))->AsString());
    // Runs after DESEND is filled. An account that already has a kind keeps both TIPCON and
    // CONJUN.
    if (!cbp("DESEND")->AsString().trimmed().isEmpty() && cbp("TIPCON")->AsString().trimmed().isEmpty()) {
        cbp("TIPCON")->SetAsString(QStringLiteral("C"));
        cbp("CONJUN")->SetAsString(QStringLiteral("F"));
    }
}

// Closed and reopened on each call, so that the classes are read afresh.
TFidelidade ClassesFidelidade(TdmParceiro& dm) {
    TQuery& q = dm.Fidelizacao;
    q.Close();
    q.Open();
    TFidelidade r;
    const auto texto = [&](int linha, const char* coluna) {
        return q.ValueAt(linha, q.FieldByName(QString::fromLatin1(coluna))).toString();
    };
    // paths written on other workstations may hold "\"
    const auto caminho = [](QString p) { return p.replace(QLatin1Char('\\'), QLatin1Char('/')).trimmed(); };
    // The folder comes from the first row alone; with no rows Pasta stays empty and no class gets
    // a picture.
    if (q.RecordCount() > 0) {
        r.Pasta = caminho(texto(0, "PASTA"));
        r.PastaEncontrada =
            !r.Pasta.isEmpty() && !texto(0, "IMAGEM").trimmed().isEmpty() && QDir(r.Pasta).exists();
    }
    for (int linha = 0; linha < q.RecordCount(); ++linha) {
        TClasseFidelidade c{texto(linha, "CODTAB"), texto(linha, "DESFID"),
                            q.DisplayTextAt(linha, q.FieldByName(QStringLiteral("PERFID"))), QString()};
        const QString arquivo = caminho(texto(linha, "IMGFID"));
        // IMGFID is tested as a path of its own, not joined to Pasta, yet a missing folder still
        // suppresses every picture.
        if (r.PastaEncontrada && !texto(linha, "IMAGEM").trimmed().isEmpty() && QFileInfo(arquivo).isFile())
            c.Arquivo = arquivo;
        r.Classes.push_back(c);
    }
    return r;
}

// The handler replaces only the display text: a request for the editing text gets the real value,
// and an empty password stays visibly empty. A data set without SENFTP is left alone.
void MascaraSenhaFTP(TDataSet& CodigosFilial) {
    TField* senha = CodigosFilial.FindField(QStringLiteral("SENFTP"));
    if (!senha) return;
    senha->OnGetText = [](TField*, QString& texto, bool exibicao) {
        // shown without telling its length
        if (exibicao && !texto.isEmpty()) texto = QStringLiteral("********");
    };
}
