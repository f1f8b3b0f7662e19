#pragma once
// Data of the phonetic product search: the grades of the products whose words sound like the
// words typed (the server function produtos_nomes, spelling ignored, numbers joined to the
// next word accepted), the configured class names and the producer's name.

#include "platform/Query.h"

#include <vector>

class TdmAchaProFon {
  public:
    explicit TdmAchaProFon(TCustomConnection* Db = nullptr);
    TdmAchaProFon(const TdmAchaProFon&) = delete;
    TdmAchaProFon& operator=(const TdmAchaProFon&) = delete;

    TQuery qrDin_Produto; // FILMAT, CODMAT, REFPRO, DESMAT, ESPMAT, NOMDIV, NOMSUB
    TDataSource SrcProduto{&qrDin_Produto};
    TQuery CFG; // Class1 .. class4 of the configuration
    TDataSource SrcCFG{&CFG};
    TQuery Marca; // the producer's name (not opened by the dialog)
    TDataSource SrcMarca{&Marca};

    // "&Pesquisar": a blank text shows its error and sends nothing (false); otherwise the
    // grades of the words are listed; an empty result shows its error and is closed (false).
    bool Pesquisa(const QString& Texto);

    std::vector<TDataSet*> DataSets() { return {&qrDin_Produto, &CFG, &Marca}; }

  private:
    TCustomConnection* Conexao() const;
    TCustomConnection* db_;
};

extern TdmAchaProFon* dmAchaProFon;
