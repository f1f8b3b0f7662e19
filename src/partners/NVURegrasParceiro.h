#pragma once
// The rules of the partner form that need no window: the access check before a partner is
// loaded or created, the rights predicates, the next partner code, the colours that mark
// required fields, the rules applied when the user changes page, the table rights and the CNAE
// tree. The form asks these and applies what they answer to its controls by name.

#include "foundation/NVUFNGERUsuario.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <vector>

class TCustomConnection;
class TUniConnection;
class TQuery;

// What a control's colour says: required (clInfoBk), editable (clWindow), not editable (clBtnFace).
enum class TCorPapel { Obrigatorio, Janela, Desabilitado };

// Permission N of a permission set (N from 1).
inline bool TemPermissao(const TPermissoes& p, int n) {
    return n >= 1 && n <= int(p.size()) && p[size_t(n - 1)];
}
// Character N of a permission text is "S".
bool TemPermissaoTexto(const QString& Permissoes, int n);

// ---- access ----

struct TAcessoParceiro {
    bool Prossegue = false;
    bool PermiteLimiteCC = false;
    bool AcessoSomenteContato = false;
    // After a granted operation password, the value the session's permission 222 takes for this
    // opening of the form; -1 leaves it alone.
    int Permissao222 = -1;
};

// The authorisation prompt: asks a user and password for a permission; answers 0 granted,
// 1 refused, 2 cancelled, with the typed user's permission text.
using TPedeAutorizacao = std::function<int(int Permissao, QString& Permissoes)>;

// The access check before a load (ApenasNovo false) or a new partner (ApenasNovo true).
// SenhaOperacao other than "0" asks the prompt; otherwise the session's permissions decide, and a
// refusal shows "Usuário não tem permissão para acessar o cadastro de parceiros!".
TAcessoParceiro Prossegue(bool ApenasNovo, const QString& SenhaOperacao, const TPermissoes& Permissoes,
                          const TAcessoParceiro& Atual, const TPedeAutorizacao& Autoriza);

// The partner may be altered: always, unless it is the consumer-sale partner (VC_FILCLI,
// VC_CODCLI) and the user lacks permission 222. Nothing loaded or no configuration: true.
bool PodeAlterarParceiro(bool ParceiroCarregado, const QString& FILCLI, const QString& CODCLI,
                         const QString& VC_FILCLI, const QString& VC_CODCLI, const TPermissoes& Permissoes);
// The contacts' pick-up right: permissions 001, 032 and 421.
bool PodeAlterarRetiraProduto(const TPermissoes& Permissoes);

// ---- codes ----

// A typed partner code as stored: trimmed and right-aligned with blanks to 6.
QString CodigoParceiro(const QString& Digitado);

// The next partner code of the branch: the counter TT_COD ("CLI", probing the partner query
// Clientes on its connection); a counter past 999999, which no partner code can hold, gives
// way to the first free code the server finds (on Conexao) when that one is lower. 0 or less:
// no code could be taken (for instance inside a running transaction).
qint64 ProximoCodigoParceiro(TQuery& Clientes, TUniConnection* Conexao, const QString& Filial);

// ---- table rights ----

// "T" allowed; no row: everything allowed.
struct TDireitosTabela {
    bool Existe = false;
    QString Inclui, Altera, Exclui;
    bool PodeIncluir() const { return !Existe || Inclui == QLatin1String("T"); }
    bool PodeExcluir() const { return !Existe || Exclui == QLatin1String("T"); }
};

// ---- colours of required fields ----

struct TContextoObrigatorios {
    std::function<QString(const QString& Coluna)> Cfg; // a column of TT_CFG, trimmed
    TPermissoes Permissoes{};
    int ObrigaEmail = 0;              // parameter OBRIG_EMAIL (2 = required)
    int ObrigaCelular = 0;            // parameter OBRIG_CELULAR
    QString PaisEndereco;             // the country the address panel shows ("BRASIL" ...)
    bool ParceiroEstrangeiro = false; // the stored partner is foreign
};
// Control name -> colour.
std::map<QString, TCorPapel> CamposObrigatorios(const TContextoObrigatorios& c);

// ---- rules of the pages ----

struct TContextoAba {
    QString Pagina;       // object name of the page entered
    bool Codigo0 = false; // the branch's own partner
    bool NovoParceiro = false;
    bool PodeAlterar = true;
    int PosicaoTipoPessoa = 0; // position of the person type in its list
    int FLGTIP = 0;
    double DESCON = 0;
    bool CamposPersonalizadosCarregados = false;
    TPermissoes Permissoes{}; // at the moment of the change
    // read when the form was shown
    bool P157 = false, P158 = false, P159 = false, P193 = false;
    std::function<QString(const QString& Coluna)> Cfg; // a column of TT_CFG, trimmed
};

struct TDecisaoAba {
    bool VoltaPrimeira = false;                 // select the first page again
    QString Aviso;                              // warning titled "Aviso Permissão" (empty: none)
    std::map<QString, bool> Habilita;           // control -> enabled
    std::map<QString, bool> HabilitaComRotulos; // container -> enabled with its labels
    std::map<QString, bool> SomenteLeitura;     // control (grid, edit) -> read-only
    std::map<QString, TCorPapel> Cores;         // control -> colour
    std::map<QString, QString> Titulos;         // grid column (field) -> title, on the page's grid
    QStringList Repinta;                        // containers repainted by their enabled state
    bool MostraARC = false;                     // the return mark combo shows the current address's state
    bool CarregaPersonalizados = false;
    // the contacts grid: every field but CLASSIFICACAO editable (true) or all read-only (false)
    int ParentesEditaveis = -1;
};
TDecisaoAba RegraAba(const TContextoAba& c);
extern const QString TituloAvisoPermissao; // "Aviso Permissão"

// ---- CNAE ----

struct TNoCNAE {
    QString Texto;  // CODNAE " - " NOMNAE
    QString Codigo; // trimmed
    int Nivel = 0;
    int Pai = -1; // index of the parent node; -1: a root
};
struct TLinhaCNAE {
    QString Nome; // CODNAE " - " NOMNAE
    int Nivel = 0;
    QString Codigo;
};
// The tree of the rows in the order given: a level-1 row is a root; a row of level n under the
// node added last for level n - 1 (before any such node, under the first node).
std::vector<TNoCNAE> MontaArvoreCNAE(const std::vector<TLinhaCNAE>& Linhas);
// The rows of TT_NAE whose code begins with the first two characters of the chosen level-1
// text, ordered by code.
std::vector<TLinhaCNAE> LinhasCNAE(TCustomConnection* Conexao, const QString& TextoNivel1);
// A chosen node text of the finest level ("4741500 - NOME", "-" as 9th character): its code
// and description; otherwise "Nenhum código de CNAE foi selecionado!" and false.
bool AplicaCNAESelecionado(const QString& Texto, QString& Codigo, QString& Descricao);
