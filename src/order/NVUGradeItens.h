#pragma once
// The item grid of the order screen as plain rules: the colours of a cell, the icon a cell
// shows instead of its text, which columns replicate to the marked lines and how, and the
// warning of different delivery and billing states. The screen reads a line of the grid into
// TLinhaGrade and the document's state into TDocumentoGrade; nothing here touches a data set.

#include "platform/Graphics.h"

#include <QString>

namespace GradeItens {

// Two colours of the grid that the platform's table does not name.
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clMoneyGreen = 0xC0DCC0;

// One line of the grid.
struct TLinhaGrade {
    QString FLGEST, TIPENT, TIPPRO, PROMOC, REFPRO, USALOT, SITISS, FLGSER, TIPPGT, ITEM_PRESENTE;
    double QTDITE = 0;
    int CODMUL = 0;
    bool ComCarga = false;              // CHVROM is not null
    bool ComTipoPagamento = false;      // TIPPGT is not null
    bool EncomendaRecebida = false;     // RECEBEU_ENCOMENDA
    bool FilialPeloTipoEntrega = false; // its delivery type fixes the reserve branch (ENTFIL not 0)
};

// The document and the session around the grid.
struct TDocumentoGrade {
    bool LinhasBloqueadas = false; // online-store document with payments, or bonus document
    QString FLGEST, FLGBON;        // header
    bool DavOsExistente = false;   // not new and the order type is "S"
    bool UsaPAPHOTO = false;
    bool ISEICMVisivel = false;
    bool TIPPGTSomenteLeitura = false;
    TColor CorFundoCodMul = clWindow, CorLetraCodMul = clBlack;
};

struct TCores {
    TColor Fundo = clWindow, Fonte = clBlack;
    bool SomenteLeitura = false; // the cell's field is to be made read-only
};

// The colours of the cell of Campo (upper case); Cores holds the grid's own colours on entry
// (clHighlight for the selected cell). SomenteLeitura: the field is read-only.
TCores CoresCelula(const QString& Campo, bool SomenteLeitura, bool ColunaFixa, const TLinhaGrade& L,
                   const TDocumentoGrade& D, TCores Cores);

// The value and description columns a line's state makes editable or read-only as a whole.
bool ColunaDeValor(const QString& Campo);
// The columns read-only on a line without a payment type.
bool ColunaInformativaPagamento(const QString& Campo);

// The index of the icon (shared 16-pixel list) the cell shows instead of its text; -1 none.
int IconeCelula(const QString& Campo, const TLinhaGrade& L, const QString& FLGBON);

// The columns whose value is replicated to the marked lines.
bool ColunaReplicavel(const QString& Campo);
QString PerguntaReplicacao(const QString& Campo);
// The unit discount reaches every line; the other columns the marked lines not cancelled.
bool ParticipaReplicacao(const QString& Campo, const QString& FLGEST, const QString& REPLICAR);
// The delivery type a line takes: quote-only becomes the user's default "7" without
// permission 399.
QString TipoEntregaReplicado(const QString& Valor, const QString& TransportadoraUsuario, bool Permissao399);

// Delivery and billing states both known and different.
bool EstadosDivergentes(const QString& Entrega, const QString& Faturamento);

} // namespace GradeItens
