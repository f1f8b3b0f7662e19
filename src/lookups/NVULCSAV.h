#pragma once
// The rules of the two searches of additional services sold: the query of the services sold
// with a DAV, a sale or a receipt of a stand-alone service ("Consulta de Serviços Adicionais"),
// and the search of the stand-alone services the stand-alone sale picks from ("Consulta de
// Serviços Adicionais Avulsos"). Their filters as the screens hold them, the checks in screen
// order (each naming the field to focus), which filters count, and the bound statements.

#include "lookups/NVULookup.h"

#include <QDate>
#include <optional>

class TdmConsultaServicosAdicionais;
class TdmConsultaServicosAdicionaisAvulsos;

// The fields a failed check focuses.
enum class TCampoSAV {
    Nenhum,
    FilialCliente,
    CodigoCliente,
    FilialDAV,
    NumeroDAV,
    CodigoAvulso,
    DataDe,
    DataAte,
    Tipo,
    NumeroSerie,
    NumeroSequencial,
    ValorDe,
    ValorAte
};

struct TFiltrosSAV {
    bool NumSeq = false; // "Número Sequencial do Contrato"
    QString ValorNumSeq;
    bool CodAvu = false; // "Código Avulso"
    QString ValorCodAvu;
    bool DataInclusao = false; // "Data de Inclusão"
    QDate De, Ate;
    bool Tipo = false; // "Tipo do Serviço Adicional"
    QString ValorTipo; // TD_SAD CODTAB
    bool DAV = false;
    QString FilialDAV, NumeroDAV;
    bool Venda = false;
    QString FilialVenda, Serie, ECF, NumeroNota;
    bool Cliente = false; // "Parceiro"
    QString FilialCliente, CodigoCliente;
    bool NumSer = false; // "Número de Série do Produto Vinculado"
    QString ValorNumSer;
    bool Valor = false; // "Valor do Seguro (R$)"; empty: the field left blank
    std::optional<double> ValorDe, ValorAte;
    int Ordem = 0; // "Sem Ordenação", "Data de atualização", "Filial + Tipo + ..." (2 and 3)

    // A field counts when its box is ticked and its trimmed value is not blank.
    static bool Conta(bool Caixa, const QString& Valor) { return Caixa && !Valor.trimmed().isEmpty(); }
    bool FiltraNumSeq() const { return Conta(NumSeq, ValorNumSeq); }
    bool FiltraCodAvu() const { return Conta(CodAvu, ValorCodAvu); }
    bool FiltraPeriodo() const { return DataInclusao && De.isValid() && Ate.isValid(); }
    bool FiltraTipo() const { return Conta(Tipo, ValorTipo); }
    bool FiltraFilialDAV() const { return Conta(DAV, FilialDAV); }
    bool FiltraNumeroDAV() const { return Conta(DAV, NumeroDAV); }
    bool FiltraDAV() const { return FiltraFilialDAV() || FiltraNumeroDAV(); }
    bool FiltraFilialVenda() const { return Conta(Venda, FilialVenda); }
    bool FiltraSerie() const { return Conta(Venda, Serie); }
    bool FiltraECF() const { return Conta(Venda, ECF); }
    bool FiltraNumeroNota() const { return Conta(Venda, NumeroNota); }
    bool FiltraVenda() const {
        return FiltraFilialVenda() || FiltraSerie() || FiltraECF() || FiltraNumeroNota();
    }
    bool FiltraFilialCliente() const { return Conta(Cliente, FilialCliente); }
    bool FiltraCodigoCliente() const { return Conta(Cliente, CodigoCliente); }
    bool FiltraNumSer() const { return Conta(NumSer, ValorNumSer); }
    bool FiltraValorDe() const { return Valor && ValorDe.has_value(); }
    bool FiltraValorAte() const { return Valor && ValorAte.has_value(); }
    // Some filter of the query of services sold counts.
    bool TemFiltro() const;
    // Some filter of the stand-alone search counts.
    bool TemFiltroAvulso() const;
    // Branch, series and ECF of a sale without its number: a slow search.
    bool BuscaDemorada() const {
        return FiltraFilialVenda() && FiltraSerie() && FiltraECF() && !FiltraNumeroNota();
    }
};

// The failed check: the warning and the field it focuses.
struct TFalhaFiltro {
    QString Texto;
    TCampoSAV Campo = TCampoSAV::Nenhum;
};

// The checks of the query of services sold, in screen order; a blank "Até" of a ticked
// inclusion date becomes today first (the screen shows it).
std::optional<TFalhaFiltro> VerificaFiltrosSAV(TFiltrosSAV& Filtros, const QDate& Hoje);
// The same for the stand-alone search.
std::optional<TFalhaFiltro> VerificaFiltrosAvulsos(TFiltrosSAV& Filtros, const QDate& Hoje);

// The statement of the query of services sold: the services of DAV lines ("O"), of sale lines
// ("V") and of stand-alone receipts ("R"), filtered and ordered.
TComandoSQL MontaSQLServicosVendidos(const TFiltrosSAV& Filtros);
// The statement of the stand-alone search (only services that have a stand-alone code).
TComandoSQL MontaSQLServicosAvulsos(const TFiltrosSAV& Filtros);

// The orders offered by both screens.
QStringList OrdensSAV();
// The grid columns of the query of services sold, of its change log and of the stand-alone search.
QStringList ColunasServicosVendidos();
QStringList ColunasLogSAV();
QStringList ColunasServicosAvulsos();

// Number fields as the screens leave them: the DAV number zero-padded to 8 (blank: "00000000"),
// the sale number right-aligned with blanks to 6.
QString NormalizaNumeroDAV(const QString& Numero);
QString NormalizaNumeroNota(const QString& Numero);

enum class TResultadoBusca { Parada, Vazia, Encontrada };

// "&Pesquisar" of the query of services sold: checks, the slow-search question, the statement,
// the open and the log of the first row. Foco receives the field of a failed check.
class TConsultaSAV {
  public:
    explicit TConsultaSAV(TdmConsultaServicosAdicionais& Dm) : dm_(Dm) {}
    TResultadoBusca Pesquisa(TFiltrosSAV& Filtros, const QDate& Hoje, TCampoSAV& Foco);

  private:
    TdmConsultaServicosAdicionais& dm_;
};

// "&Pesquisar" of the stand-alone search.
class TConsultaAvulsos {
  public:
    explicit TConsultaAvulsos(TdmConsultaServicosAdicionaisAvulsos& Dm) : dm_(Dm) {}
    TResultadoBusca Pesquisa(TFiltrosSAV& Filtros, const QDate& Hoje, TCampoSAV& Foco);

  private:
    TdmConsultaServicosAdicionaisAvulsos& dm_;
};
