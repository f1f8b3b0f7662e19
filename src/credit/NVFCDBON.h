#pragma once
// "Resgate de Bônus": a partner's bonus limit and available balance, and one operation at a time
// on it: redemption as products, as current-account credit, or a manual adjustment by a user
// allowed to make one. Each OK writes everything or nothing; after any OK the operation buttons
// wait until the partner code is left again. Opened by name ("frmResgateBonus").

#include "credit/NVDCDBON.h"
#include "platform/Formulario.h"

#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class TDBEdit;
class TDBDateEdit;
class TMapListCombo;
class TwwDBGrid;
class TField;

class TfrmResgateBonus : public TFormulario<QWidget> {
    Q_OBJECT
  public:
    // Dm: the data module (null: the process-wide one, else one of the screen's own on the
    // shared connection).
    explicit TfrmResgateBonus(TdmResgateBonus* Dm = nullptr, QWidget* parent = nullptr);
    ~TfrmResgateBonus() override;

    TdmResgateBonus& Dm() const { return *dm_; }
    // The running operation: "RP", "RC", "AJ" or empty.
    QString Modo() const { return FModo; }

    // ---- event handlers ----
    void FormShow();
    void DBParFilExit();
    void DBParCodExit();
    void DBParCodCustomDlg();
    void btResgateProdutoClick();
    void btResgateCCClick();
    void btAjusteClick();
    void btOkClick();
    void btCancelarClick();
    void DBQTDUTILIZADAExit();
    void DBVLRLANExit();
    void DBREFPROExit();
    void btInsProClick();
    void btDelProClick();
    void gdResgateProdutoFieldChanged(TField* Campo);

    // ---- own operations ----
    bool SelecionaParceiro(QString& Filial, QString& Codigo);
    void AtualizaSaldoBonus();
    void MostraSaldos(Currency Final, Currency Atual);
    bool GravaResgate();
    void HabilitaEdicao(bool Editando);
    void HabilitaResgates(bool Habilita);

    // The partner search (the look-up dialog unless replaced).
    std::function<bool(QString& Filial, QString& Codigo)> LocalizaParceiro;
    // The search of grades released for bonus (the look-up dialog unless replaced).
    std::function<bool(QString& RefPro)> LocalizaGradeBonus;
    // The bonus of the product rows (FTotalBonus).
    Currency TotalBonus() const { return FTotalBonus; }

    TMapListCombo* DBParFil;
    QLineEdit* DBParCod;
    QToolButton* btParCod;
    TDBEdit *DBNOMPAR, *dbUltNom;
    QLabel *lbMAXBON, *lbSaldoAtual, *lbSaldoFinal;
    QPushButton *btResgateProduto, *btResgateCC, *btAjuste;
    QStackedWidget* Notebook;
    QWidget *pgResgateProduto, *pgResgateCC, *pgAjuste;
    QWidget *pnResgateProduto, *pnResgateCC, *pnAjuste;
    TDBEdit* DBQTDUTILIZADA;
    TDBDateEdit* DBDATOPE;
    TDBEdit* DBVLRLAN;
    TwwDBGrid* gdResgateProduto;
    QToolButton *btInsPro, *btDelPro;
    QPushButton *btCancelar, *btOk;

  protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    bool FormKeyDown(QObject* Alvo, QKeyEvent* e);
    bool FormCloseQuery();
    void IniciaResgate(const QString& Modo);
    bool GravaCredito(QString& Mensagens);
    bool GravaAjuste(QString& Mensagens);
    bool GravaProdutos(QString& Mensagens);
    void AtualizaTotalBonus();
    void Cancela(bool DoBotao);
    QString Filial() const;
    QString Codigo() const;
    TAutorBonus Autor() const;
    bool Permite(int Numero) const;

    std::unique_ptr<TdmResgateBonus> proprio_;
    TdmResgateBonus* dm_;
    QString FModo;
    Currency FTotalBonus;
    bool mostrado_ = false;
    bool bonusUsadoEmOutra_ = false; // the last OK found the bonus spent by another workstation
    bool saindo_ = false;
    bool fechando_ = false;
};
