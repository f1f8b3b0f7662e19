#pragma once
// "Questionário": the questions due to a customer, one per page, each with its options as radio
// buttons (one choice) or check boxes (several), and a comment edit beside the options that
// take one. O&K (F12) writes the answers; "&Limpar" drops the answers of the page shown.

#include "partners/NVDRespQuest.h"
#include "platform/Formulario.h"

#include <QDialog>
#include <vector>

class QLabel;
class QScrollArea;
class QSpinBox;
class QTextEdit;
class QToolButton;
class QAbstractButton;
class QLineEdit;

class TfrmRespQuest : public TFormulario<QDialog> {
  public:
    explicit TfrmRespQuest(TdmRespQuest& dm, QWidget* parent = nullptr);

    // The due questions of the call; false (nothing to show, the window finished) when the
    // customer does not exist or nothing is due.
    bool CarregaPerguntas();
    // Shows question Indice (from 0); with Guardar the answers of the page left are kept first.
    void MostraPergunta(int Indice, bool Guardar);
    // Writes the kept answers; false, after the message and showing the question, while an
    // answer lacks its required comment.
    bool GravaRespostas();
    // The answers of the page shown kept in the cache, its option controls removed.
    void GuardaPagina();

    void SpinEditChange();
    void sbLimpaRespostaClick();
    void sbGravaClick();
    bool FormCloseQuery();

    // The option controls of the page: "rb"/"ck" + key, their comment edits "ed" + key and the
    // marker "sb" + key of a required comment shown.
    QAbstractButton* Opcao(const QString& CODOPC) const;
    QLineEdit* Comentario(const QString& CODOPC) const;

    std::vector<TPerguntaQuestionario> Lista;
    int Atual = -1;
    bool Finalizado = false;

    QScrollArea* ScrollBox;
    QWidget* pnlPergunta;
    QTextEdit *wwdbreMSGPER, *wwdbreOBSPER;
    QLabel *lbOBSPER, *lbTitulo, *lbTotal;
    QSpinBox* SpinEdit;
    QToolButton *sbPrimeiro, *sbAnterior, *sbProximo, *sbUltimo, *sbLimpaResposta, *sbGrava, *sbSair;

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    void done(int Resultado) override;

  private:
    QString ChaveOpcao(const QString& CODOPC) const;
    void CriaOpcao(const QString& CODOPC, const QString& Nome, int Coment, bool Multipla, int& Topo);
    void MostraComentario(const QString& CODOPC, bool Mostra);
    void RemoveOpcoes();
    TdmRespQuest& dm_;
    std::vector<QWidget*> dinamicos_;
    bool fechando_ = false;
};

// Selects and shows the questions due to the customer on the channels flagged "T" (the fourth
// flag is kept for callers and not used) and stores the answers; the window is freed after the
// call. Errors reach the caller.
void AbreQuestionario(TCustomConnection* Db, const QString& FilCli, const QString& CodCli,
                      const QString& RegMkt, const QString& Reservado, const QString& RegPre,
                      const QString& RegVen, const QString& RegCli, const QString& RegSAC,
                      const QString& RegWor);
