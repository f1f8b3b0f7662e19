#pragma once
// Data and rules of the prescriptions ("receitas", TT_RCT) that pharmacy lines carry: looking
// a prescription up by its number (the chooser among those with one number, or the newest of
// them when a new one was just registered) and registering a new one, its number typed or
// generated ("RCE" followed by the next value of sqNUMRCT).

#include "platform/Query.h"

#include <QDate>
#include <functional>

// A prescription as the register writes it.
struct TReceita {
    QString CodFil, NumRct;
    QDate DatRct;
    QString NomPac, RgPac;
};

// The key and patient handed back to the caller.
struct TChaveReceita {
    QString CodFil, Sequen, NomPac;
};

// How the chooser was closed: on a prescription (OK, Enter, double click, closing the window),
// with Novo (a new one is wanted) or with Desfaz (cancelled).
enum class TEscolhaReceita { Escolhida, Nova, Desfeita };

// What the order screen knows for a new prescription; without an open document (Aberto false)
// number, patient and document are typed by the user.
struct TDadosReceitaPedido {
    bool Aberto = false;
    QString NumRct, NomCli, UltNom, InsEst;
};

class TdmCadRct {
  public:
    explicit TdmCadRct(TCustomConnection* Db = nullptr);
    TdmCadRct(const TdmCadRct&) = delete;
    TdmCadRct& operator=(const TdmCadRct&) = delete;

    // The chooser's list: CODFIL, SEQUEN, NUMRCT, DATRCT, NOMPAC, RG_PAC of one number.
    TUniQuery qrDin_rct;
    TDataSource dsDin_rct{&qrDin_rct};

    // Whether a prescription has the number (numbers compared without surrounding blanks).
    bool Existe(const QString& NumRct);
    // The prescriptions of the number into qrDin_rct, by patient.
    void AbreEscolha(const QString& NumRct);
    // The prescription of the number with the highest SEQUEN; false when none.
    bool UltimaReceita(const QString& NumRct, TChaveReceita& Chave);
    // "RCE" followed by the next value of sqNUMRCT.
    QString ProximoNumero();
    // One line per missing field, each ended by a carriage return; empty when complete.
    static QString ValidaReceita(const TReceita& R);
    // Writes the prescription in one transaction; its key. Raises on failure (nothing kept).
    TChaveReceita Grava(const TReceita& R);

    // Set by a look-up of a prescription kind that generates numbers; read by the register.
    bool GeraNumeroReceita = false;

    std::vector<TDataSet*> DataSets() { return {&qrDin_rct}; }

  private:
    TCustomConnection* Conexao() const;
    TCustomConnection* db_;
};

// The look-up: with rows of the number and no new prescription just registered, the chooser
// runs (also for one row) and its outcome is the answer: a prescription gives its key and true,
// Novo empty texts and false, Desfaz "xxx" and true. Otherwise the newest prescription of the
// number is taken (GeraNumeroReceita := Tipo); the answer is whether CodFil and Sequen hold a
// key (left as they were when nothing is found).
class TLocalizaReceita {
  public:
    explicit TLocalizaReceita(TdmCadRct& Dm) : dm_(Dm) {}
    // The chooser over Dm.qrDin_rct; the key of its current row comes from the list.
    std::function<TEscolhaReceita()> MostraEscolha;
    bool LocalizaReceita(bool Tipo, bool NovaReceita, const QString& NumRct, QString& CodFil, QString& Sequen,
                         QString& NomPac);

  private:
    TdmCadRct& dm_;
};

extern TdmCadRct* dmCadRct;
