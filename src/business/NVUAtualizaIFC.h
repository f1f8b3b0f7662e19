#pragma once
// The supplier-tax run without its window: the queue (TM_IFC) claimed by this session, the
// calculated supplier taxes (TT_IFC) selected per entry and recomputed through the tax
// calculation service, the statements collected and then run in order, all on the data module's
// connection. The caller owns the transaction.

#include <QStringList>
#include <QVariant>
#include <memory>
#include <utility>
#include <vector>

class TCustomConnection;
class TdmAtualizaIFC;
class TImpostos;

// A statement collected during a run, with its bound values.
struct TComandoIFC {
    QString SQL;
    std::vector<std::pair<QString, QVariant>> Parametros;
};
using TListaComandosIFC = std::vector<TComandoIFC>;

// The text of an error as the run reports it.
QString TextoErroIFC(const std::exception& e);

class TAtualizacaoIFC {
  public:
    explicit TAtualizacaoIFC(TdmAtualizaIFC* dm);
    ~TAtualizacaoIFC();
    TAtualizacaoIFC(const TAtualizacaoIFC&) = delete;
    TAtualizacaoIFC& operator=(const TAtualizacaoIFC&) = delete;

    // Distinct new queue entries; 0 while the purchase simulation is off.
    static int PendentesIFC(TCustomConnection* Db);

    // Opens the new queue entries (the data module's qr_MIFC).
    void AbreFila();
    // Empties the statement lists for a new run.
    void Inicia();
    // Claims the new rows of one entry for this session; false when another session holds them.
    bool MarcaFila(const QString& origem, const QString& registro);
    // Selects the rows an entry touches and collects their statements.
    void ProcessaRegistro(const QString& origem, const QString& registro);
    // Runs the collected deletes, inserts (each row then recomputed) and updates, in that order.
    void ProcessaListas();
    // Deletes the queue rows this session claimed.
    void LimpaFila();
    // Drops the tax calculation of a failed run.
    void Descarta();

    // The statements of the run.
    TListaComandosIFC ListaUpdates, ListaInserts, ListaDeletes;
    QStringList ListaChaves;

  private:
    void RecalculaLinhas(bool apagaTudo, const QString& filcmp);
    void InsereGrades(const QString& filmat, const QString& codmat, qint64 codcor, qint64 codtam,
                      const QString& filfor, const QString& codfor, const QString& ufOri,
                      const QString& filcmp, const QString& origem);
    bool AbrePXF(const QString& filmat, const QString& codmat, qint64 codcor, qint64 codtam,
                 const QString& filfor, const QString& codfor);
    void CalculaImpostosLinha();
    void MontaUpdate(const QString& chaveItem);
    void Executa(const TComandoIFC& comando);

    TdmAtualizaIFC* dm;
    std::unique_ptr<TImpostos> FImpostos;
};
