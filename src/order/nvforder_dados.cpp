// The order screen's queries, display formats and trace log: the data module does the work, the
// screen hands it the branch parameters and the session's switches the statements depend on.

#include "order/nvforder.h"
#include "shell/NVUSessao.h"

namespace {

// The switches of the item statement and formats, taken from the screen and the session.
void Prepara(TfrmOrder& f) {
    // Copied on each call instead of once, so a switch changed on the screen or in the session
    // takes effect at the next opening or formatting. Without a session UsaPAPHOTO is false.
    f.dm.ConsideraEntradaPendente = f.FConsideraEntradaPendente;
    f.dm.ConsideraSaidaPendente = f.FConsideraSaidaPendente;
    f.dm.UsaPAPHOTO = Sessao && Sessao->UsaPAPHOTO;
}

} // namespace

// The key goes as branch, type, number. All three are texts, so a swapped call compiles and simply
// looks for another document.
void TfrmOrder::AbreQueryPedido(const QString& CODFIL, const QString& TIPPED, const QString& NUMPED) {
    dm.AbreQueryPedido(CODFIL, TIPPED, NUMPED);
}

void TfrmOrder::AbreQueryPedidoSimples() {
    dm.AbreQueryPedidoSimples();
}

void TfrmOrder::AbreQueryItens(const QString& Filial, const QString& Tipo, const QString& Numero,
                               const QString& FilialPreco, const QString& CodigoPreco,
                               const QString& FilialTela, const QString& Ordem, bool Vazio) {
    // Has to come before the opening, or the item statement would be built with the switches of an
    // earlier call.
    Prepara(*this);
    dm.AbreQueryItens(Filial, Tipo, Numero, FilialPreco, CodigoPreco, FilialTela, Ordem, Vazio);
}

void TfrmOrder::AbreQueryTarefas(const QString& FILPED, const QString& TIPPED, const QString& NUMPED) {
    dm.AbreQueryTarefas(FILPED, TIPPED, NUMPED);
}

void TfrmOrder::AbreQueryDetalheItem(const QString& CODFIL, const QString& TIPPED, const QString& NUMPED,
                                     const QString& DCODFIL, const QString& FILPRE, int CODPRE) {
    dm.AbreQueryDetalheItem(CODFIL, TIPPED, NUMPED, DCODFIL, FILPRE, CODPRE);
}

void TfrmOrder::AbreQueryEndereco(const QString& FILCLI, const QString& CODCLI) {
    dm.AbreQueryEndereco(FILCLI, CODCLI);
}

void TfrmOrder::AbreQueryEndCob(const QString& FILCLI, const QString& CODCLI) {
    dm.AbreQueryEndCob(FILCLI, CODCLI);
}

void TfrmOrder::AbreQueryEndFat(const QString& FILCLI, const QString& CODCLI) {
    dm.AbreQueryEndFat(FILCLI, CODCLI);
}

// Here the number comes before the type, the reverse of AbreQueryPedido.
bool TfrmOrder::ExistePagamentoLojaVirtual(const QString& CODFIL, const QString& NUMPED,
                                           const QString& TIPPED) {
    return dm.ExistePagamentoLojaVirtual(CODFIL, NUMPED, TIPPED);
}

bool TfrmOrder::TransportadoraPossuiRNTC(const QString& FILCLI, const QString& CODCLI) {
    return dm.TransportadoraPossuiRNTC(FILCLI, CODCLI);
}

void TfrmOrder::FormataCamposItens() {
    // Repeated here because the formats depend on the switches too and can be asked for without
    // reopening the lines.
    Prepara(*this);
    dm.FormataCamposItens();
}

void TfrmOrder::FormataCamposPedido() {
    dm.FormataCamposPedido();
}

void TfrmOrder::GravaLogPedido(const QString& Metodo, const QString& Passo) {
    // Without a log the call does nothing, so handlers trace their steps without testing for one.
    // They pass "1" on entry and higher steps further on.
    if (TLogPedido* log = dm.Log()) log->GravaLogPedido(Metodo, Passo);
}

int TfrmOrder::ProximoSignat(int Valor) {
    // Called on the class, so it uses nothing from the open data module.
    return TdmOrder::ProximoSignat(Valor);
}
