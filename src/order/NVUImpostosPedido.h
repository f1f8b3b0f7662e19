#pragma once
// The tax run of a DAV: the tax engine given the document's header and lines, its results
// written back into the lines. The order screen runs it on its document; the bonus DAV of the
// bonus redemption runs it on the DAV it writes.

#include "platform/DB.h"

#include <QString>
#include <functional>

class TImpostosItemDocumento;

namespace ImpostosPedido {

// What the caller decides about one run.
struct TOpcoes {
    bool Rateia = true;        // the header's discount, freight and insurance are shared by the lines
    bool FretePorItem = false; // the freight is the sum of the lines' own freight
    bool BaseDuplaICMS = false;
    bool ExcluiICMSBasePISCOFINS = false;
    // the commission columns of the document's payment plan
    int ComissaoSobre = 0;
    int Formula = 0;
    double PercentualComissaoPlano = 0;
    double PercentualEntrada = 0;
};

enum class TSituacao { Calculado, Inconsistente, Erro };

struct TResultado {
    TSituacao Situacao = TSituacao::Calculado;
    // Inconsistente: the fixed text of a document the engine refused; Erro: the engine's
    // message as the user reads it
    QString Mensagem;
};

// Called for each line that is not cancelled, in edit, with the engine's item of that line
// (null when the line was not given to the engine).
using TGravaLinha = std::function<void(TDataSet& Itens, TImpostosItemDocumento* Item)>;

// Runs the tax engine over the lines of a document. The header carries the tax context: the
// consumer-sale key CFG_CHAVEPARCEIRO and the other CFG_ columns, the sale nature DNAT_, the
// branch DFIL_, the partner (FILCLI, CODCLI, SIMPLE, CLI_), the states DEST_ and DEST2_ and the
// delivery state EENT_SIGEST. The lines carry their product's state (IUF_ ... and _DEST),
// federal (IPI_, IRR_, PRO_) and last-purchase (ICO_) parameters. Lines cancelled, without
// quantity or that are not goods (TIPPRO not 0) are not given to the engine. After a run that
// succeeded every line not cancelled goes through GravaLinha and is posted; the current line
// stays current. The engine is freed whatever happens.
TResultado Calcula(TDataSet& Cabecalho, TDataSet& Itens, const TOpcoes& Opcoes,
                   const TGravaLinha& GravaLinha);

// The engine's taxes of one line into the line: the base reductions, the retained ST, MVA, the
// shared discount and insurance, the rates, the tax type, ICMS, IPI, ST and IPI on freight.
void GravaImpostosItem(TDataSet& Linha, TImpostosItemDocumento& Item);

// The text of the engine's refusal of a document.
QString TextoInconsistencia();

} // namespace ImpostosPedido
