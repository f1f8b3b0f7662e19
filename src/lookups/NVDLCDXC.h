#pragma once
// The commercial agreements of a customer that apply to an order line, and the choice of one:
// ExisteAcordo answers whether any applies; EscolheAcordo takes the only one at once or lets
// the seller choose among several (the dialog plugs in through MostraDialogo). Every value of
// the line, money included, reaches the database bound.

#include "lookups/NVULookup.h"
#include "platform/Query.h"

#include <QHash>

#include <functional>
#include <vector>

// The line an agreement is sought for.
struct TLinhaAcordo {
    double ValorUnitario = 0; // the line's unit value without discount
    double ValorTotal = 0;    // the line's total
    QString FilMat, CodMat;
    int CodCor = 0, CodTam = 0;
    QString Class1, Class2, Class3, Class4;
    QString FilVen; // the selling branch
    QString FilPgt, CodPgt;
};

// The agreement taken.
struct TAcordo {
    QString TipAco;
    double Acordo = 0;
    QString FilPgtAcordo, CodPgtAcordo;
    double VlrVen = 0;
};

// Status of EscolheAcordo.
enum TStatusAcordo : int { saAplicado = 1, saCancelado = 2, saSemDados = 3, saNenhum = 5 };

TComandoSQL MontaConsultaAcordo(const QString& FilCli, const QString& CodCli, const TLinhaAcordo& Linha);
// Whether an agreement applies to the line (answered ahead when its statement was read ahead).
bool ExisteAcordoComercial(TCustomConnection* Db, const QString& FilCli, const QString& CodCli,
                           const TLinhaAcordo& Linha);

// The same question for many lines of one customer in one statement: the lines' values go as
// arrays, a value left empty restricts nothing, as in the statement of one line. The statement
// gives the place (NV_LINHA, from 0) of each line an agreement applies to.
TComandoSQL MontaConsultaAcordos(const QString& FilCli, const QString& CodCli,
                                 const std::vector<TLinhaAcordo>& Linhas);
// What identifies a line's question: two lines of the same key have the same answer.
QString ChaveAcordo(const QString& FilCli, const QString& CodCli, const TLinhaAcordo& Linha);
// The answers of the lines by their keys (ChaveAcordo), all read by one statement (taken from the
// answers read ahead when it was).
QHash<QString, bool> AcordosDasLinhas(TCustomConnection* Db, const QString& FilCli, const QString& CodCli,
                                      const std::vector<TLinhaAcordo>& Linhas);

class TdmAchaAcordoComercial {
  public:
    explicit TdmAchaAcordoComercial(TCustomConnection* Db = nullptr);
    // The program's module forgets itself when it goes.
    ~TdmAchaAcordoComercial();
    TdmAchaAcordoComercial(const TdmAchaAcordoComercial&) = delete;
    TdmAchaAcordoComercial& operator=(const TdmAchaAcordoComercial&) = delete;

    TUniQuery qrDXC; // TIPACO, ACORDO, FILPGT, CODPGT, DESTIPACO, DESPGT, VLRVEN
    TDataSource dsDXC{&qrDXC};

    // 1 when an agreement applies, else 0.
    int ExisteAcordo(const QString& FilCli, const QString& CodCli, const TLinhaAcordo& Linha);
    // The status, and the agreement taken in Acordo.
    int EscolheAcordo(const QString& FilCli, const QString& CodCli, const TLinhaAcordo& Linha,
                      TAcordo& Acordo);

    // Shows the choice among several rows; true on OK (the current row is taken).
    std::function<bool()> MostraDialogo;

  private:
    TCustomConnection* Conexao() const;
    void AbreConsulta(const QString& FilCli, const QString& CodCli, const TLinhaAcordo& Linha);
    TCustomConnection* db_;
};

extern TdmAchaAcordoComercial* dmAchaAcordoComercial;
