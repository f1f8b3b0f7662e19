#pragma once
// Data of the future-delivery fulfilment: the sold items of DAV lines of type "5" that still
// have something to deliver (qrDinNotas, one row per sold item, cached), the addresses of
// their customers (qrDin_End), their separation volumes (qrDin_Ivo) and the filter partner's
// name (Parceiro). The write stores the marked, changed rows in one transaction: a row that
// stays "5" moves quantity from future to pending (and may get a lot and an address); a row
// whose type changed is split pro rata into a new sold item and a new DAV line of the new type.
// Created at start-up; every statement runs on the connection given at creation.

#include "platform/Query.h"

#include <QDate>
#include <QString>
#include <QStringList>

struct TFiltrosEntregaFutura {
    bool Parceiro = false;
    QString FilPar, CodPar;
    bool Documento = false;
    QString CodFil, CodSer, NumEcf, NumNot;
    // the conditions of the sales-date filter control, each a complete condition
    QStringList CondicoesData;
    bool Previsao = false;
    QDate DataInicial, DataFinal;
    // false: by sale date; true: by expected delivery
    bool PorPrevisao = false;
};

class TdmEfetivaEntregaFutura {
  public:
    explicit TdmEfetivaEntregaFutura(TCustomConnection* Db = nullptr);
    ~TdmEfetivaEntregaFutura();
    TdmEfetivaEntregaFutura(const TdmEfetivaEntregaFutura&) = delete;
    TdmEfetivaEntregaFutura& operator=(const TdmEfetivaEntregaFutura&) = delete;

    TCustomConnection* Conexao() const;

    TQuery qrDinNotas, qrDin_End, qrDin_Ivo, Parceiro;
    TDataSource dsNotas{&qrDinNotas}, dsEnd{&qrDin_End}, SrcParceiro{&Parceiro};

    // The optional features the search and the write depend on, read once per screen.
    bool SubsttFut = false, IcmsEfet = false, AltEmbQtd = false;
    void LeFuncionalidades();

    // Opens the three result sets for the filters (every value bound); false when nothing was found
    // (then all three are closed).
    bool Pesquisa(const TFiltrosEntregaFutura& Filtros);
    // The statement of the search as sent (with :PARAM markers) and its values.
    QStringList SQLPesquisa(const TFiltrosEntregaFutura& Filtros, TValoresSQL& Valores) const;
    void FechaConsultas();
    void AbreParceiro(const QString& FilCli, const QString& CodCli);

    // The quantity rules on the current row (in edit): ENTREGAR, QTDFUT, QTDPEN, CANCELA_ORIGINAL.
    void RecalculaQuantidades();
    // The checks of the confirmation over the rows qrDinNotas shows, from the first: the first
    // warning (that row stays current) or empty; the changed rows that pass mark their volumes.
    QString ConfereLinhas();

    // The volumes of the current row: ALTERADO "T", and FLGEST "C" when nothing of the item remains.
    void MarcaVolumes();

    // Writes the marked rows that were changed and their marked volumes, all in one transaction;
    // raises after the rollback, with Erros holding the messages to show (the row's own error first).
    void GravaEntregas(QStringList& Erros);

    // The branch's stock location for each delivery type (the caller frees the query).
    std::unique_ptr<TQuery> AbreLocaisEstoqueFilial(const QString& CodFil);

  private:
    void AlteraEnderecoEntrega();
    void AlteraTipoEntrega();
    void GravaItem(); // the item of a row that stays "5"
    void ConsomeVinculos(double Entregar);
    int Escreve(const QStringList& Sql, const TValoresSQL& Valores);
    bool Funcionalidade(const QString& Nome);
    QString ItemAtual() const;
    TCustomConnection* db_;
};

extern TdmEfetivaEntregaFutura* dmEfetivaEntregaFutura;
