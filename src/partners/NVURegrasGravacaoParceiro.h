#pragma once
// The checks of the partner save that need no window: the rules on the partner's own fields,
// the configured required fields, the identification check and its confirmation, and the
// texts the save shows. The form fills a TEstadoGravacao from its controls and data sets, runs
// the checks, applies the values they changed (ISENTO, the prospection fields, DETTIP, ENTISE)
// and shows what they answer.

#include "foundation/NVUFNGERUsuario.h"

#include <QDate>
#include <QString>
#include <functional>
#include <vector>

// Line feed then carriage return: every message appended to a list begins with it.
extern const QString QuebraLinha;

// A configured required field: "T" appends "Preencha <Descricao> do Parceiro." to Erros, "D"
// appends "O campo <Descricao> não foi preenchido." to Avisos; any other value does nothing.
void ExigeCampo(const QString& Regra, const QString& Descricao, QString& Erros, QString& Avisos);

// A typed numeric parameter that asks (1) or requires (2) a field.
enum class TExigencia { Nenhuma, Pergunta, Obrigatoria };
TExigencia ExigenciaParametro(double Valor);

// R13/R14: a natural person's e-mail or mobile left blank. Pergunta asks a Yes/No question
// titled "Confirmação de Cadastro" and answers Yes. False: the save stops without a message.
bool RegraContatoPessoal(TExigencia Exigencia, bool Vazio, const QString& Campo,
                         const std::function<bool(const QString& Texto)>& Pergunta, QString& Erros);

// A role of the partner as the form shows it.
struct TPapelCadastro {
    QChar Letra;
    QString Rotulo;         // the caption of its box
    bool Carregado = false; // held when the partner was loaded
    bool Marcado = false;   // ticked now
};

// What the save reads of the partner and of the form.
struct TEstadoGravacao {
    // the partner row
    QString FILCLI, CODCLI, FLGTIP;
    QString ISENTO, TIPDOC, INSEST, ESTRAN, CONTRIBUINTE;
    QString FILFIA, CODFIA, FILVIN, CODVIN, GLOBAL;
    QString DETTIP, ENTISE;
    double VLRMIN_PEDCOM = 0;
    // the form
    int IndiceTipoPessoa = 0;    // position of the person type in its list (0 Física)
    QString ValorTipoPessoa;     // its code ("0", "1", "2" ...)
    int IndiceTipoDocumento = 0; // position of the document type in TD_DOC by TIPDOC
    QString Nome, Sobrenome;     // the name and surname fields as shown
    QString InscricaoDigitada;   // the state registration field as shown
    QString Identificacao;       // the identification field as typed
    QString Pais;                // the country combo's value
    QString FilialConjuge, CodigoConjuge;
    QString FilialVinculo, CodigoVinculo, NomeVinculo;
    QString FilialFiador, CodigoFiador, NomeFiador;
    bool EmProspeccao = false;
    QDate InicioProspeccao, FimProspeccao;
    QString UsuarioProspeccao;
    bool DocumentoBloqueado = false; // the consumer-sale partner or the company's own partner
    // configuration
    QString UneNomeSobrenome; // TT_CFG.Une_Nome_SobreNome
    QString USADOC;           // TT_CFG.USADOC
    QString CLIREVSEMIE;      // TT_CFG.CLIREVSEMIE
    // the session and the form's state
    TPermissoes Permissoes{};
    QString FilialAtual;
    bool NovoParceiro = false;
    bool Ativo = true;                         // the partner is active (its deactivation is offered)
    bool SomenteContato = false;               // the user may save only the contact data
    bool IdentificacaoAlterada = false;        // the user changed the identification in this edit
    QString DocumentoAnterior;                 // the identification when the user entered its field
    double ObrigaEmail = 0, ObrigaCelular = 0; // parameters OBRIG_EMAIL and OBRIG_CELULAR
    bool GrupoConjuge = false;                 // the spouse or main-contact group is shown
    bool NomesUnidos = false;                  // a natural person's names are shown joined in the name field
    QString TipoDesconto;                      // the discount-type combo as shown
    std::vector<TPapelCadastro> Papeis;        // the roles in their order F M T I R N X O A C

    bool TemVinculo() const { return !FILVIN.trimmed().isEmpty() && !CODVIN.trimmed().isEmpty(); }
};

// The result of the checks; the form shows Erros and Avisos only through Desfecho.
struct TResultadoValidacao {
    QString Erros, Avisos;
    QString Documento;         // the identification question (empty: none)
    bool IsentoPadrao = false; // ISENTO was filled with "T" by this save
};

// R6-R9: the reseller/final-consumer flag and the state registration. A null ISENTO that needs
// no answer becomes "T" (IsentoPadrao).
void RegrasIsento(TEstadoGravacao& e, TResultadoValidacao& r);
// R15-R19: names, person type and the state registration's characters.
void RegrasNomes(const TEstadoGravacao& e, TResultadoValidacao& r);
// R20-R28 with the entity defaults: identification, country, spouse, link and guarantor.
void RegrasVinculos(TEstadoGravacao& e, TResultadoValidacao& r);
// R29-R30: the minimum purchase value and the prospection (cleared when not ticked).
void RegrasProspeccao(TEstadoGravacao& e, TResultadoValidacao& r);
// R31-R32: the entity data and the size of the code.
void RegrasFinais(TEstadoGravacao& e, TResultadoValidacao& r);

// L1: an existing partner loses a role only when nothing refers to it in that role (Movimentado);
// asked only when no error is pending and a role held at loading is unticked.
void RegraRemocaoPapeis(bool ParceiroExistente, const std::vector<TPapelCadastro>& Papeis,
                        const std::function<bool(QChar Letra)>& Movimentado, TResultadoValidacao& r);

// The word splitter of names (words separated by Delimitador; repeated ones count as one).
// Sobrenome: the last name (the last word, or with a family suffix such as FILHO or JÚNIOR the
// word before it and the suffix); otherwise the first names. A suffix in a name of fewer than
// three words gives an empty result; with Limpa a single word gives an empty result too.
QString SeparaNomeSobreNome(const QString& Nome, QChar Delimitador, bool Sobrenome, bool Limpa);
// A natural person's full name as first names and last name (NOMCLI, ULTNOM): a name that does
// not split stays whole in NOMCLI.
void SeparaNome(const QString& NomeCompleto, QString& NOMCLI, QString& ULTNOM);

// The identification check: empty when acceptable, else the question to ask.
QString VerificaDocumento(const TEstadoGravacao& e);

// R12: the bonus ceiling below the open balance (formatted "###,###,###,##0.00").
QString MensagemSaldoBonus(double Saldo);

// The question on optional fields (asked only with permission 001, no error and some warning).
bool PerguntaAvisos(const TPermissoes& Permissoes, const TResultadoValidacao& r);
QString TextoPerguntaAvisos(const QString& Avisos);
// The message of a save refused by its errors.
QString TextoErros(const TResultadoValidacao& r);
// A save that ends without writing (errors, or the optional fields' question answered No)
// leaves every default in place but the ISENTO it filled itself.
void DesfazIsentoPadrao(TEstadoGravacao& e, const TResultadoValidacao& r);

// The identification's confirmation after the checks passed.
struct TConfirmacaoDocumento {
    enum TAcao { Aceita, Recusa, Pergunta } Acao = Aceita;
    QString Texto; // the warning (Recusa) or the question (Pergunta)
};
// Ativo: the partner is active. An identification whose digits add up to 1 or less (zeros, or
// zeros and a single 1) is always questioned.
TConfirmacaoDocumento ConfirmaDocumento(const TEstadoGravacao& e, QString Documento, bool Ativo,
                                        const QString& VALIDA_NUMDOC);

// The duplicate identification refuses the save only when the user changed the field in this
// edit; an existing partner keeps the number it had when the user entered the field.
bool DocumentoDuplicado(bool CampoAlterado, bool Encontrado, bool NovoParceiro,
                        const QString& NumdocEncontrado, const QString& DocumentoAnterior);

extern const QString MsgDocumentoDuplicado; // "A Identificação informado para o parceiro já foi utilizado."
extern const QString MsgCPFConjugeDuplicado;
