#pragma once
// The authorisation requests and the further sellers of the document on the order screen, the
// statements of the document's validation, and what the authorisation screen reads: the requests qrAUT
// (TT_AUT, cached, written by updAut), the further sellers qr_Vdd (TT_VDD, cached, written by up_Vdd), a user
// with his permissions (qr_Usu), the switches of the screen (qrCFG), the credit reasons (qr_Aprovacao) and
// the branches (qr_Fil). Every statement runs on the connection given; every value is a parameter.

#include "platform/Query.h"

#include <QDateTime>

// A user as the authorisation screen knows him.
struct TUsuarioAutorizacao {
    QString FILUSU, CODUSU, APEUSU, NOMUSU, PERMIS, SENHA1, SENHA2, CSENHA;
    bool Ativo = false;
    int NIVUSU = 0;
    double SUPMAX = 0;
    bool Vazio() const { return CODUSU.isEmpty(); }
    // Character N of PERMIS is "S".
    bool Permissao(int Numero) const;
};

class TdmAutorizacao {
  public:
    explicit TdmAutorizacao(TCustomConnection* Db);
    TdmAutorizacao(const TdmAutorizacao&) = delete;
    TdmAutorizacao& operator=(const TdmAutorizacao&) = delete;

    TCustomConnection* Conexao() const { return db_; }

    TUniQuery qrAUT; // requests of one document (CODFIL, TIPPED, NUMPED)
    TUniUpdateSQL updAut;
    TUniQuery qr_Vdd; // further sellers of one document (FILPED, TIPPED, NUMPED)
    TUniUpdateSQL up_Vdd;
    TUniQuery qr_Usu;       // one user with PERMIS and ATIVO (by login name or external code)
    TUniQuery qrCFG;        // SUP_APROVA_RESTRICAO, MULT_VENDEDORES, RESERVA_ENT_FUT
    TUniQuery qr_Aprovacao; // reasons of one approval state (APROVA)
    TUniQuery qr_Fil;       // every branch, for the allocation

    // Deletes the pending requests of the document.
    void ApagaPendentes(const QString& CODFIL, const QString& TIPPED, const QString& NUMPED);
    // qrAUT and qr_Vdd on the document (pending edits dropped).
    void AbreAutorizacoes(const QString& CODFIL, const QString& TIPPED, const QString& NUMPED);
    void AbreVendedores(const QString& FILPED, const QString& TIPPED, const QString& NUMPED);
    // A user by his external code (Texto all digits, left-filled with "0" to 10) or his login
    // (upper-cased); Encontrado false when none.
    TUsuarioAutorizacao LocalizaUsuario(const QString& Texto, bool& Encontrado);
    void AbreConfiguracao();
    void AbreAprovacao(const QString& APROVA);
    // The sellers to choose from: "login<TAB>key", the key the branch, code and "T" for an active
    // seller or "F"; a deactivated seller's login says so.
    QStringList Vendedores();

    // ---- statements of the validation ----
    // The credit tolerance of the configuration (LIM_TIPTOL, LIM_PERTOL, LIM_VALTOL).
    struct TToleranciaConfigurada {
        QString TIPTOL;
        double PERTOL = 0, VALTOL = 0;
    };
    TToleranciaConfigurada Tolerancia();
    // The validity of a price table; false when the table does not exist.
    bool VigenciaTabela(const QString& CODFIL, const QString& CODPRE, QDateTime& DATMIN, QDateTime& DATMAX);
    // The credit excess the user may release (TT_USU.LIMCRE).
    double LimiteLiberacao(const QString& FILUSU, const QString& CODUSU);
    // The credit-limit restriction of a document number: the largest limit and the summed debt.
    void LimiteDocumento(const QString& NUMDOC, double& LIMITE, double& DIVIDA);
    // The plan is paid by card only (no cash, cheque, account or other means).
    bool PlanoCartao(const QString& FILPGT, const QString& CODPGT);
    // The texts of the customer's credit restrictions for a new credit value (RegrasValidacao).
    QStringList Restricoes(bool Empresa, bool Vinculos, const QString& NUMDOC, const QString& FILCLI,
                           const QString& CODCLI, double Valor);
    // Walks the customer's financial links (server function GravaVinculos); the error of a
    // cyclic link names the constraint PK_WVRES.
    void GravaVinculos(const QString& FILCLI, const QString& CODCLI);
    // The user last looked up by the authorisation screen (pending requests are stamped with him),
    // and the salesman's and supervisor's credentials, kept from one showing to the next.
    TUsuarioAutorizacao UltimoUsuario, Vendedor, Supervisor;

  private:
    TCustomConnection* db_;
};
