#pragma once
// "Consulta de Serviços Adicionais": the additional services sold with DAVs, sales and receipts
// of stand-alone services, filtered in the left panel, with the change log of the service under
// the cursor. It only reads. The filter panel is shared with the stand-alone search
// (lookups/NVFLCSERAVU.h), which shows a part of its groups.

#include "lookups/NVDLCSAV.h"
#include "lookups/NVULCSAV.h"
#include "platform/Formulario.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class TDBEdit;
class TDataFiltro;
class TMapListCombo;
class TwwDBGrid;

// The filter groups, each enabled by its check box (values are kept when it is unticked).
class TPainelFiltrosSAV : public QWidget {
    Q_OBJECT
  public:
    // Completo adds the groups of the query of services sold (DAV, sale, serial number,
    // value); Valores is the source of the value range (VALOR1, VALOR2) of that group.
    // AbreCliente opens the customer's name query for a key and returns the name shown.
    TPainelFiltrosSAV(bool Completo, TDataSource* Valores,
                      std::function<QString(const QString& Filial, const QString& Codigo)> AbreCliente,
                      QWidget* parent = nullptr);

    QCheckBox *ck_NUMSEQ, *ck_CODAVU, *ck_DataInclusao, *ck_Tipo, *ck_Cliente;
    QLineEdit *ed_NUMSEQ, *ed_CODAVU, *cd_CODCLI, *ed_NOMCLI;
    TDataFiltro *cb_DataIncDe, *cb_DataIncAte;
    TMapListCombo *cb_Tipo, *cb_FILCLI;
    QPushButton* bt_Cliente;
    QComboBox* cb_ordem;
    // the groups of the query of services sold (null in the stand-alone search)
    QCheckBox *ck_DAV = nullptr, *ck_Documento = nullptr, *ck_NUMSER = nullptr, *ck_VALSAD = nullptr;
    TMapListCombo *cb_DAV_CODFIL = nullptr, *cb_CODFIL = nullptr;
    QLineEdit *cd_DAV_NUMPED = nullptr, *ed_CODSER = nullptr, *ed_NUMECF = nullptr, *ed_NUMNOT = nullptr,
              *ed_NUMSER = nullptr;
    QPushButton* bt_DAV = nullptr;
    TDBEdit *ed_ValorDe = nullptr, *ed_ValorAte = nullptr;

    // Fills the branch combos and the service types.
    void CarregaCombos();
    // The filters as the controls hold them (a value being typed is taken).
    TFiltrosSAV Filtros() const;
    // Shows what the checks changed (a blank "Até" made today).
    void MostraFiltros(const TFiltrosSAV& Filtros);
    void Foca(TCampoSAV Campo);
    // Enables or disables the whole panel, painting every field.
    void Habilita(bool Habilitado);
    // Runs a search over the filters as they stand (today by the program's clock): shows what
    // the checks changed, focuses the field of a failed check, and closes the panel when rows
    // were found; true then.
    bool Pesquisa(const std::function<TResultadoBusca(TFiltrosSAV&, const QDate&, TCampoSAV&)>& Busca);

    // The customer's search button and the leaving of its code.
    void ClienteBotao();
    void ClienteSaida();
    // The DAV's search button, and the leaving of its number and of the sale's number.
    void DAVBotao();
    void DAVSaida();
    void NotaSaida();

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    void Liga(QCheckBox* Caixa, std::vector<QWidget*> Controles);
    void Pinta();
    void MostraCliente(const QString& Filial, const QString& Codigo);
    std::function<QString(const QString&, const QString&)> abreCliente_;
    std::vector<std::pair<QCheckBox*, std::vector<QWidget*>>> grupos_;
};

class TfrmConsultaServicosAdicionais : public TFormulario<QWidget> {
    Q_OBJECT
  public:
    explicit TfrmConsultaServicosAdicionais(TdmConsultaServicosAdicionais* Dm = nullptr,
                                            QWidget* parent = nullptr);
    ~TfrmConsultaServicosAdicionais() override;

    TdmConsultaServicosAdicionais& Dm() const { return *dm_; }

    void FormShow();
    // "&Pesquisar" (F4) and "&Desfaz" (Esc while it is enabled).
    void Pesquisar();
    void Desfaz();

    TPainelFiltrosSAV* pn_Filtros;
    QPushButton *bt_Pesquisar, *bt_Desfaz;
    TwwDBGrid *gd_ConsultaSAV, *gd_LogSAV;

  protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

  private:
    TdmConsultaServicosAdicionais* dm_;
    std::unique_ptr<TdmConsultaServicosAdicionais> proprio_;
    std::unique_ptr<TConsultaSAV> regras_;
    bool mostrado_ = false;
};

// Read-only cells of the searches' grids: clBtnFace with black text.
void PintaGradeSomenteLeitura(TwwDBGrid* Grade);
// Enter moves to the next control, except in grids and multi-line editors; true when taken.
bool EnterProximoControle(QWidget* Form, QKeyEvent* e);
