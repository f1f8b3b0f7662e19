#pragma once
// Data of the pending-separation report: the open separation rows of invoices and orders with
// the quantity each still needs, narrowed by the filters the screen ticks; the names of the
// four product classes; a partner's name. Created at start-up; every statement runs on the main
// database given at creation.

#include "platform/Query.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>

// The filter groups of the report; a group counts only while ticked.
struct TFiltrosSeparacao {
    bool Orcamento = false;
    QString FilOrc, NumOrc;
    bool Nota = false;
    QString FilDoc, SerDoc, EcfDoc, NumDoc;
    std::array<bool, 4> Classe{};
    std::array<QString, 4> ValorClasse;
    bool Departamento = false;
    QString Depart;
    bool TipoEntrega = false;
    QString TipEnt;
    bool Parceiro = false;
    QString FilPar, CodPar;
    bool Periodo = false;
    QDate DatIni, DatFim;
};

// What a ticked group left blank: one message a line, in the screen's order; empty when none.
// NomesClasses: the names of the four classes (TT_CFG.CLASS1 to CLASS4).
QStringList ValidaFiltrosSeparacao(const TFiltrosSeparacao& Filtros, const QStringList& NomesClasses);

class TdmIMPSEP {
  public:
    // The queries run on Db (null: the BDE session's first database at each use).
    explicit TdmIMPSEP(TCustomConnection* Db = nullptr);
    ~TdmIMPSEP();
    TdmIMPSEP(const TdmIMPSEP&) = delete;
    TdmIMPSEP& operator=(const TdmIMPSEP&) = delete;

    TCustomConnection* Conexao() const;

    TQuery qr_cfg, qr_ivo, qr_par;
    TDataSource ds_ivo{&qr_ivo}, ds_par{&qr_par};

    // The names of the four product classes.
    QStringList NomesClasses();
    // Brings the separation rows of the pending documents up to date on the server, in a
    // transaction of its own; raises after the rollback.
    void CriaSeparacao();
    // Opens the pending rows that the ticked filters keep (every value bound).
    void Pesquisa(const TFiltrosSeparacao& Filtros);
    // The partner's name in qr_par.
    void AbreParceiro(const QString& FilCli, const QString& CodCli);

  private:
    TCustomConnection* db_;
};

extern TdmIMPSEP* dmIMPSEP;
