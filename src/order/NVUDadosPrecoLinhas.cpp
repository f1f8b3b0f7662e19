/*
 * Gathers the grades of many lines into parts, turns each part into one query with list
 * parameters, and hands back the row of any grade asked for. Lines are added to the last part;
 * closing it yields a statement and starts an empty part. A lookup opens closed parts only as far
 * as it must and indexes their rows, so a part has to be closed before its grades can be found.
 */
#include "order/NVUDadosPrecoLinhas.h"

#include "order/NVUConsultasPedido.h"

TDadosPrecoLinhas::TDadosPrecoLinhas(TCustomConnection* Conexao, const QString& CODFIL, const QString& FILPRE,
                                     const QString& CODPRE, const QString& DCODFIL, const QString& UFCLIENTE)
    : conexao_(Conexao), codfil_(CODFIL), filpre_(FILPRE), dcodfil_(DCODFIL), ufcliente_(UFCLIENTE) {
    // A price table code that is not a number becomes 0.
    bool ok = false;
    const int codigo = CODPRE.trimmed().toInt(&ok);
    codpre_ = ok ? codigo : 0;
    // There is always a last part to add to, so back() is valid from the start.
    partes_.emplace_back();
}

// The separator keeps neighbouring codes apart: "1" and "23" would otherwise give the same key as
// "12" and "3". The texts must match exactly what the query returns, or the lookup misses.
QString TDadosPrecoLinhas::Chave(const QString& FILMAT, const QString& CODMAT, int CODCOR, int CODTAM,
                                 int CODMUL) {
    return FILMAT + QLatin1Char('\x1f') + CODMAT + QLatin1Char('\x1f') + QString::number(CODCOR) +
           QLatin1Char('\x1f') + QString::number(CODTAM) + QLatin1Char('\x1f') + QString::number(CODMUL);
}

void TDadosPrecoLinhas::Acrescenta(const QString& FILMAT, const QString& CODMAT, int CODCOR, int CODTAM,
                                   int CODMUL) {
    const QString chave = Chave(FILMAT, CODMAT, CODCOR, CODTAM, CODMUL);
    // The check spans all parts, so a grade already asked for in a closed part is not asked for
    // again.
    if (acrescentadas_.contains(chave)) return;
    acrescentadas_.insert(chave, true);
    TParte& p = partes_.back();
    p.filmat << FILMAT;
    p.codmat << CODMAT;
    p.codcor << CODCOR;
    p.codtam << CODTAM;
    p.codmul << CODMUL;
}

std::optional<TCustomConnection::TInstrucao> TDadosPrecoLinhas::FechaParte() {
    TParte& p = partes_.back();
    if (p.filmat.isEmpty()) return std::nullopt;
    p.consulta = std::make_unique<TUniQuery>();
    TUniQuery& q = *p.consulta;
    q.SetConnection(conexao_);
    q.SQL.SetText(ConsultasPedido::DadosPrecoProdutos());
    // The five lists run in parallel: element n of each describes the same line, so they must grow
    // together.
    const std::pair<const char*, QVariant> valores[] = {
        {"CODFIL", codfil_},       {"FILPRE", filpre_},  {"CODPRE", codpre_},  {"DCODFIL", dcodfil_},
        {"UFCLIENTE", ufcliente_}, {"FILMAT", p.filmat}, {"CODMAT", p.codmat}, {"CODCOR", p.codcor},
        {"CODTAM", p.codtam},      {"CODMUL", p.codmul}};
    for (const auto& [nome, valor] : valores)
        q.ParamByName(QLatin1String(nome))->SetValue(valor);
    partes_.emplace_back();
    // The vector may have moved its elements when it grew, so p can no longer be used and the
    // closed part is reached by index.
    return partes_[partes_.size() - 2].consulta->Instrucao();
}

TDataSet* TDadosPrecoLinhas::Localiza(const QString& FILMAT, const QString& CODMAT, int CODCOR, int CODTAM,
                                      int CODMUL) {
    const QString chave = Chave(FILMAT, CODMAT, CODCOR, CODTAM, CODMUL);
    auto achada = linhas_.constFind(chave);
    // the parts not opened yet, in order, until one holds the grade
    while (achada == linhas_.constEnd() && abertas_ < partes_.size() && partes_[abertas_].consulta) {
        TUniQuery& q = *partes_[abertas_].consulta;
        q.Open();
        const TField *filmat = q.FieldByName(QStringLiteral("FILMAT")),
                     *codmat = q.FieldByName(QStringLiteral("CODMAT")),
                     *codcor = q.FieldByName(QStringLiteral("CODCOR")),
                     *codtam = q.FieldByName(QStringLiteral("CODTAM")),
                     *codmul = q.FieldByName(QStringLiteral("LINHA_CODMUL"));
        // The row number is kept rather than the data; if a key comes twice, the later row
        // replaces the earlier.
        for (q.First(); !q.Eof(); q.Next())
            linhas_.insert(Chave(filmat->AsString(), codmat->AsString(), codcor->AsInteger(),
                                 codtam->AsInteger(), codmul->AsInteger()),
                           {abertas_, q.RecNo()});
        ++abertas_;
        achada = linhas_.constFind(chave);
    }
    if (achada == linhas_.constEnd()) return nullptr;
    TUniQuery& q = *partes_[achada->first].consulta;
    // The cursor is shared by the whole part, so the caller must read its values before the next
    // lookup moves it. The data set stays owned by this object.
    q.SetRecNo(achada->second);
    return &q;
}
