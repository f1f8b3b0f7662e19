#pragma once
// "Pesquisa grade": the grade search dialog, one instance for the whole run. LocalizaGrade turns
// a typed reference into a grade item (a direct hit returns at once); SelecionaItens lets the
// order screen tick several items, with quantities checked against their sale multiples. The
// result grid has side panels for the stock, the batches and the vehicle applications of the
// current row, and buttons for the similar products and the plans of a product. After a choice
// dmAchaGra->qrDin_Grade stands on the chosen row until the next search.

#include "lookups/NVDLCGRA.h"
#include "lookups/NVFLookup.h"
#include "lookups/NVUConsultaPlaca.h"
#include "lookups/NVULCGRA.h"
#include "platform/IniFiles.h"

#include <QHash>
#include <QStringList>
#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class QTabWidget;
class QToolButton;
class TMapListCombo;
class TfreLotes;
class TwwDBGrid;

// Options of a call: the first imposes own production.
enum TOpcaoGrade : unsigned { ogProducaoPropria = 1 };
using TOpcoesGrade = unsigned;

class TfrmAchaGra : public TfrmLookup, public TControlesProduto {
    Q_OBJECT
  public:
    explicit TfrmAchaGra(TdmAchaGra* Dm, QWidget* parent = nullptr);
    ~TfrmAchaGra() override;

    // ---- entries ----
    bool LocalizaGrade(QString& RefPro, bool Ignorado = false, const QString& TipoServico = QString(),
                       bool AceitaBasicaEAN = false, TOpcoesGrade Opcoes = 0, bool ExcetoTipo1 = false,
                       bool SoTipo1 = false, const QString& UsaBonus = QString(),
                       const QString& FilFor = QString(), const QString& CodFor = QString(),
                       bool FornecedorFixo = false, bool BloqueiaFornecedor = false);
    bool SelecionaItens(QStringList* Referencias, QStringList* Quantidades, const QString& QuantidadePadrao,
                        bool Ignorado, TOpcoesGrade Opcoes, const QString& FilialEstoque,
                        const QString& FilPre, int CodPre, const QString& FilPgt, const QString& CodPgt,
                        bool SelecaoSimples, bool ExcetoTipo1, bool SoTipo1, const QString& FilFor,
                        const QString& CodFor, const QString& NumeroLote, bool FornecedorFixo,
                        bool BloqueiaFornecedor, bool SoEstoquesAtivos);
    bool ExisteGrade(const QString& Codigo, const QString& TipoServico, bool AceitaBasicaEAN,
                     const QString& UsaBonus);
    bool ObtemChaveGrade(const QString& RefPro, QString& FilMat, QString& CodMat, int& CodCor, int& CodTam);
    bool ProdutoDeBalanca(const QString& FilMat, const QString& CodMat);

    TAchaGrade& Regras() { return regras_; }
    TdmAchaGra& Dm() const { return *dm_; }
    TConsultaPlaca& Placa() { return placa_; }
    // The filters as the controls hold them.
    TFiltrosGrade Filtros() const;
    int Modo() const { return regras_.Contexto.Modo; }
    QString RefProEscolhida() const { return regras_.ChaveEscolhida().value(0); }

    // ---- actions ----
    void Pesquisar() override;
    void Escolher() override;
    void Cancelar();
    void Similar();
    void Planos();
    void MostraSaldo();
    void MostraLote();
    void MostraAplicacao();
    // Inverts, ticks or unticks VIRTUAL on every row.
    void MarcaLinhas(int Como); // 0 invert, 1 tick, 2 untick
    // Space in the grid: toggles the current row.
    void AlternaLinha();
    // Empties the filters; Desmarca also unticks their boxes.
    void LimpaFiltros(bool Desmarca);
    // The plate bar's "&Pesquisar" and the application page's "&Limpar Pesquisa".
    void PesquisaPlaca();
    void LimpaDadosVeiculo();
    void EscolheProdutor(bool Botao);
    void EscolheFornecedor(bool Botao);
    void EscolheClassificacao(bool Botao);

    // ---- controls ----
    QWidget* pnlEsq;
    QSplitter* Splitter;
    QTabWidget* Fichario;
    QCheckBox *CheckBoxRef, *ckREFBAS, *ckREFEAN, *ckREFFOR, *ckAtivos, *ck_TodasTabelasPreco;
    QLineEdit *edReferencia, *edREFBAS, *edREFEAN, *edREFFOR;
    QGroupBox *gbNome, *gbEspecificacao, *gbMarca, *gbPalavras, *gbDesGra, *gbGrade, *gbOutros, *gbFornecedor,
        *gbPreco;
    QLineEdit *edGradeInicia, *edGradeCom, *edEspeIni, *edEspeCom, *edMarIni, *edMarCon, *edFonetica,
        *ed_DesGraIni, *ed_DesGraCon, *edDivisao, *edSubdivisao;
    QCheckBox *ckGrafia, *chkIgnorarConcatenacao;
    QCheckBox *ck_ProprioTerceiro, *ck_EnviadosEcommerce, *ckFornecedor, *ckPrecoVenda;
    TMapListCombo *cb_ProprioTerceiro, *edFilFor;
    QLineEdit *edCodFor, *edPrecoDe, *edPrecoAte;
    QLabel *DBNOMCLI, *DBULTNOM;
    // application page
    TMapListCombo *cb_MontadoraAplicacao, *cb_VeiculoAplicacao, *cb_ModeloAplicacao, *cb_MotorAplicacao;
    QLineEdit *ed_AnoAplicacao, *ed_AnoModeloAplicacao, *ed_AnoFabricacaoAplicacao, *ed_CilindradasAplicacao,
        *ed_IniciaComAplicacao, *ed_ContemAplicacao, *ed_PlacaAplicacao;
    QPushButton *bt_PesquisarAplicacao, *bt_LimparFiltrosAplicacao;
    QComboBox* dbOrdenar;
    QPushButton *btSimilar, *btCancelar, *btPesquisar, *btOK;
    QWidget* pnl_BotaoDireita;
    QPushButton *btOK2, *btCancelar2;
    TwwDBGrid* GridItens;
    QToolButton *bt_InvSelecao, *bt_MarcaTodos, *bt_DesmarcaTodos, *bt_MostraSaldo, *btPlano, *bt_MostraLote,
        *bt_MostraAplicacao;
    QWidget *pn_AplicacaoDetalhada, *pn_Saldo, *pLote;
    TwwDBGrid *gd_AplicacaoDetalhada, *gd_Saldo;
    TfreLotes* freLotes1;

  protected:
    void AoMostrar() override;
    void AoFechar() override;
    bool TeclaPropria(QKeyEvent* e) override;
    bool PodePesquisar() const override;
    bool PodeEscolher() const override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    bool Dialogo();
    void AlternaReferencia(QCheckBox* Caixa);
    void CaixaCombo(QCheckBox* Caixa, QWidget* Combo);
    void MostraGrupos(bool Visiveis);
    void DefineColunas();
    // The box the user types into when the dialog opens: the ticked reference's field, else the
    // product name's "Inicia com" of the page shown.
    QLineEdit* CaixaInicial() const;
    void PosPesquisa(TAchaGrade::TResultado Resultado);
    void LinhaAtual();
    void FechaPaineis(bool MantemAplicacao);
    void HabilitaPaineis(bool Habilita);
    void ConfiguraFornecedor(const QString& FilFor, const QString& CodFor, bool BloqueiaFornecedor,
                             bool Selecao);
    void CilindradasAlterada();
    void DuploClique();
    void LeIni();
    void GravaIni();
    // The section of the choices kept in the ini file ("Ignora grafia", the sort order).
    TIniFile::TSecao SecaoIni() const;
    QString Apelido() const;
    QString SecaoGrade(const QString& Usuario) const;
    // The filter combos filled with the options of their domain kinds as they stand now, in one
    // round trip, each keeping its choice when the option is still there.
    void PreencheFiltros();

    TdmAchaGra* dm_;
    TAchaGrade regras_;
    TConsultaPlaca placa_;
    QStringList* referencias_ = nullptr;
    QStringList* quantidades_ = nullptr;
    bool soEstoquesAtivos_ = false;
    bool mostraConcatenacao_ = false;
    bool buscaAplicacao_ = false;
    bool producaoImposta_ = false;
    QLineEdit* caixaInicial_ = nullptr; // the box that takes the focus at the opening, until it does
};

extern TfrmAchaGra* frmAchaGra;
// The process-wide dialog, created (with its data module) on first use.
TfrmAchaGra& AchaGra();
