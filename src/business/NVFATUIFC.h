#pragma once
// "Atualizando Simulação de Compra": works off the supplier-tax queue (TM_IFC) and rewrites the
// calculated supplier taxes (TT_IFC) through the tax calculation service, in one transaction.

#include <QDialog>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <utility>
#include <vector>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class TdmAtualizaIFC;
class TImpostos;

// A statement collected during a run, with its bound values.
struct TComandoIFC {
    QString SQL;
    std::vector<std::pair<QString, QVariant>> Parametros;
};
using TListaComandosIFC = std::vector<TComandoIFC>;

class TfrmAtualizaIFC : public QDialog {
  public:
    // Null data module: the one created at program start.
    explicit TfrmAtualizaIFC(QWidget* owner = nullptr, TdmAtualizaIFC* dm = nullptr);
    ~TfrmAtualizaIFC() override;

    // Run at once when shown and close by itself.
    bool Automatico = false;
    // True only while the error status is shown.
    bool PodeRecalcular = false;

    // Distinct new queue entries; 0 while the purchase simulation is off.
    int PendentesIFC();
    void Processa();
    // True while a run is in progress.
    bool Executando() const { return FExecutando; }

    // The statements of the last run (empty once the form has closed).
    const TListaComandosIFC* ListaUpdates() const { return FListaUpdates.get(); }
    const TListaComandosIFC* ListaInserts() const { return FListaInserts.get(); }
    const TListaComandosIFC* ListaDeletes() const { return FListaDeletes.get(); }
    const QStringList* ListaChaves() const { return FListaChaves.get(); }
    // The status letters shown, in order.
    QString HistoricoStatus;

    QFrame* pn_ProgressBar;
    QProgressBar* ProgressBar;
    QFrame* pn_Geral;
    QFrame* pn_Mensagem;
    QLabel* im_Status;
    QPlainTextEdit* mm_Mensagem;
    QPlainTextEdit* mm_Log;

    void MostraStatus(QChar letra);
    void AjustaLayout(QChar letra);

  protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    void FormCreate();
    void FormShow();
    void FormActivate();
    // True when the key was handled.
    bool FormKeyDown(int tecla);
    void FormClose();

    void AbreFila();
    bool MarcaFila(const QString& origem, const QString& registro);
    void LimpaFila();
    void ProcessaRegistro(const QString& origem, const QString& registro);
    void RecalculaLinhas(bool apagaTudo, const QString& filcmp);
    void InsereGrades(const QString& filmat, const QString& codmat, qint64 codcor, qint64 codtam,
                      const QString& filfor, const QString& codfor, const QString& ufOri,
                      const QString& filcmp, const QString& origem);
    bool AbrePXF(const QString& filmat, const QString& codmat, qint64 codcor, qint64 codtam,
                 const QString& filfor, const QString& codfor);
    void CalculaImpostosLinha();
    void MontaUpdate(const QString& chaveItem);
    void ProcessaListas();
    void Executa(const TComandoIFC& comando);
    void AtualizaTela();
    void PedeFechamento();

    std::unique_ptr<TdmAtualizaIFC> FDmProprio; // when no data module was created at start
    TdmAtualizaIFC* dm;
    std::unique_ptr<TImpostos> FImpostos;
    std::unique_ptr<TListaComandosIFC> FListaUpdates, FListaInserts, FListaDeletes;
    std::unique_ptr<QStringList> FListaChaves;
    bool FExecutando = false;
    bool FFechamentoPedido = false;
    bool FAtivado = false;
};
