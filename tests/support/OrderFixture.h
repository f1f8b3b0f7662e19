#pragma once
// Sales documents for tests and benchmarks: a header and its lines in a given state, written
// in one call on a database built from db/schema and db/demo.

#include "platform/Connection.h"

#include <QDateTime>
#include <vector>

struct TGradeTeste {
    QString FILMAT, CODMAT;
    int CODCOR = 0, CODTAM = 0;
};

struct TDocumentoTeste {
    QString CODFIL = QStringLiteral("001");
    QString TIPPED = QStringLiteral("O");
    QString NUMPED;                       // empty: the next number above 90000000 of the branch
    QString FLGEST = QStringLiteral("A"); // header state
    QString FLGEST_ITENS;                 // line state; empty: the header's ("R" stays "R")
    QString APROVA;                       // "", "A", "R" or "E"
    int Itens = 1;
    QString FILCLI = QStringLiteral("001"), CODCLI = QStringLiteral("    12");
    QString FILVEN = QStringLiteral("001"), CODVEN = QStringLiteral("  2");
    QString FILPRE = QStringLiteral("001");
    int CODPRE = 1;
    QString FILPGT = QStringLiteral("001"), CODPGT = QStringLiteral("  1");
    QDateTime DATVAL; // invalid: ten days from now
    // the grades of the lines, taken in turn (empty: cement, putty, paint 3.6 l, brush)
    std::vector<TGradeTeste> Grades;
};

struct TChavePedido {
    QString CODFIL, TIPPED, NUMPED;
};

// Writes the document: lines numbered 1..Itens, quantity 1 plus the line number modulo 5,
// unit value the retail price of the grade (10 without one), totals summed into the header.
TChavePedido CriaDocumentoTeste(TCustomConnection& Db, const TDocumentoTeste& Documento);
