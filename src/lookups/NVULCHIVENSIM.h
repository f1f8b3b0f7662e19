#pragma once
// The simplified sales history's rules: its filter groups, which of them take part, the checks
// of a search (period, seller, no filter, a slow search by branch alone), the statement the
// filters give and the seller's code from his nickname. The dialog (lookups/NVFLCHIVENSIM.h)
// reads its controls into TFiltrosVendaSimples.

#include "lookups/NVULookup.h"

#include <QDate>
#include <QDateTime>

class TdmHistVenSim;

struct TFiltrosVendaSimples {
    bool Filial = false;
    QString ValorFilial;
    bool Parceiro = false;
    QString FilialParceiro, CodigoParceiro;
    bool Documento = false;
    QString Serie, ECF, Numero;
    bool Periodo = false;
    QDate De;
    QDateTime Ate; // an empty end takes the current moment
    bool Vendedor = false;
    QString FilialVendedor, ApelidoVendedor;
    int Ordem = 0; // 0 "Data da Venda", 1 "Documento"

    // Which filters take part: a ticked box whose fields are filled.
    bool FiltraFilial() const { return Filial && !ValorFilial.trimmed().isEmpty(); }
    bool FiltraSerie() const { return Documento && !Serie.trimmed().isEmpty(); }
    bool FiltraECF() const { return Documento && !ECF.trimmed().isEmpty(); }
    bool FiltraNumero() const { return Documento && !Numero.trimmed().isEmpty(); }
    bool DocumentoCompleto() const { return FiltraSerie() && FiltraECF() && FiltraNumero(); }
    bool FiltraParceiro() const {
        return Parceiro && !FilialParceiro.trimmed().isEmpty() && !CodigoParceiro.trimmed().isEmpty();
    }
    bool FiltraVendedor() const {
        return Vendedor && !FilialVendedor.trimmed().isEmpty() && !ApelidoVendedor.trimmed().isEmpty();
    }
    bool FiltraPeriodo() const { return Periodo; }
    bool AlgumaCaixa() const { return Filial || Parceiro || Documento || Periodo || Vendedor; }
};

// The statement of a search; CodigoVendedor is the seller's code (TT_USU.CODUSU) of the
// nickname. Every value is bound.
TComandoSQL MontaSQLVendaSimples(const TFiltrosVendaSimples& Filtros, const QString& CodigoVendedor);

class THistVenSim {
  public:
    explicit THistVenSim(TdmHistVenSim& Dm);

    enum class TResultado { Parada, Aberta };
    // "&Pesquisar": the checks (messages in the system's words), the seller's code, the
    // statement, the open. An empty end of the period is filled in Filtros.
    TResultado Pesquisa(TFiltrosVendaSimples& Filtros);

  private:
    TdmHistVenSim& dm_;
};
