#pragma once
// "Pesquisa Fonética de produtos": finds product grades by words that sound like the words
// typed and hands back the chosen grade's reference. No direct hit; nothing is kept in the ini
// file. One instance for the whole run.

#include "lookups/NVDLCPROFON.h"
#include "lookups/NVFLookup.h"

class QLineEdit;
class QPushButton;
class TnvSplitter;
class TwwDBGrid;

class TfrmAchaProFon : public TfrmLookup {
    Q_OBJECT
  public:
    explicit TfrmAchaProFon(TdmAchaProFon* Dm, QWidget* parent = nullptr);
    ~TfrmAchaProFon() override;

    // Texto: in, searched at once when not blank; out, the chosen grade's reference or empty.
    // TextoPedido is the order screen's description-by-words box, shown in the filter. Always
    // true.
    bool LocalizaFonetica(QString& Texto, const QString& TextoPedido = QString());

    TdmAchaProFon& Dm() const { return *dm_; }
    void Pesquisar() override;
    void Escolher() override;

    QLineEdit* edNMProduto;
    TwwDBGrid* GridProdutos;
    TnvSplitter* ttSplitter1;
    QWidget* pnFiltros;
    QPushButton *btPesquisar, *btOK;

  protected:
    bool TeclaPropria(QKeyEvent* e) override;
    void AoMostrar() override;
    void AoFechar() override;

  private:
    void LinhaAtual();

    TdmAchaProFon* dm_;
    QString filmat_, codmat_, referencia_, inicial_;
};

extern TfrmAchaProFon* frmAchaProFon;
TfrmAchaProFon& AchaProFon();
