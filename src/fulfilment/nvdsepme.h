#pragma once
// Data of the goods separation: the separation rows (TT_IVO) of the document in work, one data
// set per kind of document (order, invoice, replenishment order) with the same columns, their
// creation for the lines that have none, the look-ups of the document's state, the separator's
// identification, the product references of a scanned code and the write of each count.
// Created at start-up; every statement runs on the main database given at creation.

#include "fulfilment/NVUSeparacaoEntrada.h"
#include "foundation/NVUUpSQL.h"
#include "platform/Query.h"

#include <QObject>
#include <QString>
#include <deque>
#include <functional>
#include <vector>

class TdmSeparacaoMer {
  public:
    // The queries run on Db (null: the BDE session's first database at each use).
    explicit TdmSeparacaoMer(TCustomConnection* Db = nullptr);
    ~TdmSeparacaoMer();
    TdmSeparacaoMer(const TdmSeparacaoMer&) = delete;
    TdmSeparacaoMer& operator=(const TdmSeparacaoMer&) = delete;

    TCustomConnection* Conexao() const;

    // The rows of the document in work, open rows first (ORDEM); cached, live.
    TQuery qr_ItemVolumePed, qr_ItemVolumeNota, qr_ItemVolumeRep;
    TNORVELUpdateSQL UpdatePed, UpdateNota, UpdateRep;
    TDataSource ds_ItemVolumePed{&qr_ItemVolumePed};
    TDataSource ds_ItemVolumeNota{&qr_ItemVolumeNota};
    TDataSource ds_ItemVolumeRep{&qr_ItemVolumeRep};

    std::vector<TDataSet*> DataSets();
    TQuery& Itens(TDocumentoSeparacao Documento);
    TDataSource& Fonte(TDocumentoSeparacao Documento);

    // Opens the rows of a document (SALCODFIL: the branch whose stock is shown).
    void AbreItensPedido(const QString& FILPED, const QString& TIPPED, const QString& NUMPED,
                         const QString& SALCODFIL);
    void AbreItensNota(const QString& CODFIL, const QString& SEQUEN, const QString& SALCODFIL);
    void AbreItensReposicao(const QString& CODFIL, const QString& NUMPED, const QString& SALCODFIL);
    // The three row data sets open and empty.
    void EsvaziaItens();
    // Closes every data set.
    void Fecha();

    // The document has lines of stock products.
    bool PedidoTemItens(const QString& CODFIL, const QString& TIPPED, const QString& NUMPED);
    bool NotaTemItens(const QString& CODFIL, const QString& SEQUEN);
    bool ReposicaoTemItens(const QString& CODFIL, const QString& NUMPED);
    // The order has lines without a separation row.
    bool ExistemItensSemSeparacao(const QString& FilPed, const QString& TipPed, const QString& NumPed);
    // The order's customer as the header shows him.
    QString NomeCliente(const QString& CODFIL, const QString& TIPPED, const QString& NUMPED);
    // FLGEST of the order's header (TT_ORC) or of the replenishment order (TT_PED); false when
    // the document does not exist.
    bool EstadoPedido(const QString& CODFIL, const QString& TIPPED, const QString& NUMPED, QString& FLGEST);
    bool EstadoReposicao(const QString& CODFIL, const QString& NUMPED, QString& FLGEST);
    // The order is invoiced (header "E"); some separation row of the order is separated ("E").
    bool PedidoFaturado(const QString& CODFIL, const QString& TIPPED, const QString& NUMPED);
    bool PedidoSeparado(const QString& CODFIL, const QString& TIPPED, const QString& NUMPED);
    // The separation row is separated ("E").
    bool LinhaSeparada(const QString& FILVOL, const QString& SEQUEN);
    // The sale (CODFIL, SEQUEN) of an issued invoice; false when there is none.
    bool LocalizaNota(const QString& CODFIL, const QString& NUMECF, const QString& CODSER,
                      const QString& NUMNOT, QString& SEQUEN);
    // TT_CFG.MASK_LOCALI (empty when unset).
    QString MascaraLocalizacao();

    // The user of an external code (qr_NomeUsu); false when none has it.
    bool UsuarioPorCodigoExterno(const QString& CODEXT, QString& FILUSU, QString& CODUSU, QString& NOMUSU);
    // The permission text of the user whose external code is CODEXT and whose password matches
    // one of the digests (the two numeric digests, or the MD5 text); false when none matches.
    bool ConfereSeparador(const QString& CODEXT, const QString& SENHA1, const QString& SENHA2,
                          const QString& CSENHA, QString& PERMIS);
    // The grade reference of a barcode, grade reference or base reference; empty when unknown.
    QString BuscaReferenciaProduto(const QString& Codigo);

    // Creates the missing separation rows of a document in one transaction (FILVOL: the
    // working branch; the user of the rows); raises on failure, after the rollback. The
    // document's header is locked first: two workstations opening one document create its rows
    // once. An invoice's or replenishment order's rows are made anew (Refaz, the redo), or only
    // when it has none.
    void CriaSeparacaoPedido(const QString& FilPed, const QString& TipPed, const QString& NumPed,
                             const QString& FILVOL, const QString& FILUSU, const QString& CODUSU);
    void CriaSeparacaoNota(const QString& FilIve, const QString& SeqIve, const QString& FILVOL,
                           const QString& FILUSU, const QString& CODUSU, bool Refaz = true);
    void CriaSeparacaoReposicao(const QString& FilIpe, const QString& NumIpe, const QString& FILVOL,
                                const QString& FILUSU, const QString& CODUSU, bool Refaz = true);

    // Deletes the separation rows of a document in one transaction (a replenishment order keeps
    // those of its delivered lines); raises on failure, after the rollback.
    void CancelaSeparacaoPedido(const QString& FilPed, const QString& TipPed, const QString& NumPed);
    void CancelaSeparacaoNota(const QString& FilIve, const QString& SeqIve);
    void CancelaSeparacaoReposicao(const QString& FilIpe, const QString& NumIpe);

    // The splits of one save of an order or a replenishment order, in one call: each takes its
    // quantity off its line into a new line and returns the new line's number, in order. Lida is
    // the line's quantity as the screen read it; a line changed meanwhile by another
    // workstation raises and the caller's transaction rolls back whole. Runs inside the
    // caller's transaction.
    struct TDivisao {
        int Item;
        double Quantidade, Lida;
    };
    std::vector<int> DuplicaItensPedido(const QString& FilPed, const QString& TipPed, const QString& NumPed,
                                        const std::vector<TDivisao>& Divisoes);
    std::vector<int> DuplicaItensReposicao(const QString& FilIpe, const QString& NumIpe,
                                           const std::vector<TDivisao>& Divisoes);
    // The order's exported text file (its branch's order folder, or its "UNIDAD" sub-folder of
    // the price table's control code); empty when the branch has no order folder.
    QString ArquivoPedido(const QString& FilPed, const QString& TipPed, const QString& NumPed);
    // The counts and the version the database holds for a separation row; false when the row is
    // gone.
    bool LeContagens(const QString& FilVol, const QString& Sequen, QVariant& Contem, QVariant& Conferido,
                     int& Versao);

    // Every write of the separation moves its row's version (SIGNAT) on: the version after
    // Versao.
    static int ProximaVersao(int Versao);
    // The first step of a save, inside its transaction: locks the rows the screen holds (and
    // their documents' headers) and tells whether each still holds the version the screen
    // holds; false when another workstation wrote or removed one of them meanwhile.
    struct TVersaoLinha {
        QString FilVol, Sequen;
        int Versao;
    };
    bool ConfereVersoes(const std::vector<TVersaoLinha>& Linhas);

    // Queues the write of one row's count (the picked count, or the checked count when
    // Conferencia) over the count Anterior and the version Versao that the screen holds; the
    // writes run on this thread, in the order they were queued, when the event loop next runs
    // (a count of 0 is written as NULL). Returns the row's version once it is written.
    int GravaContagem(const QString& FilVol, const QString& Sequen, double Quantidade, bool Conferencia,
                      double Anterior, int Versao);
    // Runs the queued writes now.
    void GravaContagensPendentes();
    // Runs the oldest queued write; whether more wait. The event loop runs one write a turn, so
    // the screen never waits longer than one write.
    bool GravaProximaContagem();
    int ContagensPendentes() const { return int(fila_.size()); }
    // Told of a count that could not be written (rolled back): the row, the mode and the error.
    std::function<void(const QString& FilVol, const QString& Sequen, bool Conferencia, const QString& Erro)>
        AoFalharContagem;
    // Told of a count refused because another workstation wrote the row meanwhile (nothing
    // written). The row's later queued counts are dropped, in both cases.
    std::function<void(const QString& FilVol, const QString& Sequen, bool Conferencia)> AoRecusarContagem;
    // The screen whose handlers the row data sets carry (one screen at a time).
    const void* DonoEventos = nullptr;

  private:
    struct TContagem {
        QString FilVol, Sequen;
        double Quantidade;
        bool Conferencia;
        double Anterior;
        int Versao;
    };
    // false: the row is no longer as the screen left it, nothing written
    bool GravaQuantidade(const TContagem& c);
    void Agenda(); // the next write, at the event loop's next turn
    TCustomConnection* db_;
    TQuery qr_atualiza, qr_atualiza_conferido;
    std::deque<TContagem> fila_;
    QObject agenda_; // the queued drains die with the data module
    bool agendada_ = false;
};

extern TdmSeparacaoMer* dmSeparacaoMer;
