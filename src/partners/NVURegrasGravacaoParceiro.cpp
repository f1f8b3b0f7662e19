/*
 * Checks a partner before it is saved, working on a plain TEstadoGravacao and leaving questions
 * and lookups to callbacks or to the caller. The rules add their messages to Erros or Avisos, each
 * preceded by a line break. Several rules also normalise the state they check, so their order
 * matters: RegrasVinculos settles the entity fields that RegrasFinais tests, and
 * RegraRemocaoPapeis works only while no error has been found. The text functions then turn the
 * result into a question or an error message. The document functions and the splitting of a full
 * name stand beside this chain and can be called on their own.
 */
#include "partners/NVURegrasGravacaoParceiro.h"

#include "foundation/QKUFNGERDocumentos.h"
#include "partners/NVURegrasParceiro.h"
#include "platform/SysUtils.h"

const QString QuebraLinha = QStringLiteral("\n\r");
const QString MsgDocumentoDuplicado =
    QStringLiteral("A Identificação informado para o parceiro já foi utilizado.");
const QString MsgCPFConjugeDuplicado =
    QStringLiteral("O CPF informado para o cônjuge do parceiro já foi utilizado.");

namespace {

void Adiciona(TResultadoValidacao& r, const QString& Mensagem) {
    // The break comes before the message, so a non-empty Erros starts with one; the text functions
    // build on that.
    r.Erros += QuebraLinha + Mensagem;
}

bool Vazio(const QString& s) {
    return s.trimmed().isEmpty();
}

QString DocumentoInvalido(const QString& Texto) {
    return QStringLiteral("Número de Identificação (CPF/CNPJ) ") + Texto +
           QStringLiteral(" inválido. inválido! Aceitar com erro?");
}

} // namespace

// Does not look at the field itself: the caller calls it for a field found empty. T makes an
// error, D only a warning, and any other rule leaves the field optional.
void ExigeCampo(const QString& Regra, const QString& Descricao, QString& Erros, QString& Avisos) {
    if (Regra == QLatin1String("T"))
        Erros += QuebraLinha + QStringLiteral("Preencha ") + Descricao + QStringLiteral(" do Parceiro.");
    else if (Regra == QLatin1String("D"))
        Avisos +=
            QuebraLinha + QStringLiteral("O campo ") + Descricao + QStringLiteral(" não foi preenchido.");
}

// Only the exact values 1 and 2 have a meaning; 0, 3 or 1.5 demand nothing.
TExigencia ExigenciaParametro(double Valor) {
    if (Valor == 1) return TExigencia::Pergunta;
    if (Valor == 2) return TExigencia::Obrigatoria;
    return TExigencia::Nenhuma;
}

// False means only that the user declined to save without the field. A mandatory field left empty
// adds its error and still returns true, so the remaining checks run and their faults are shown
// together.
bool RegraContatoPessoal(TExigencia Exigencia, bool Vazio, const QString& Campo,
                         const std::function<bool(const QString& Texto)>& Pergunta, QString& Erros) {
    if (!Vazio) return true;
    if (Exigencia == TExigencia::Pergunta)
        return Pergunta(QStringLiteral("Confirma gravar cadastro sem campo \"") + Campo +
                        QStringLiteral("\" informado?"));
    if (Exigencia == TExigencia::Obrigatoria)
        Erros += QuebraLinha + QStringLiteral("Preencha o campo \"") + Campo +
                 QStringLiteral("\" do Parceiro na aba \"Endereços\".");
    return true;
}

void RegrasIsento(TEstadoGravacao& e, TResultadoValidacao& r) {
    // Compared trimmed and in capitals, so " isento " counts as ISENTO.
    const QString insest = e.INSEST.trimmed().toUpper();
    // An unanswered choice is an error only with document type IE and a real registration, such as
    // 123456. Otherwise T is filled in and noted in IsentoPadrao, so that DesfazIsentoPadrao can
    // take it back. As this happens before the resale rules below, a defaulted T does not trigger
    // them.
    if (e.ISENTO.isEmpty()) {
        if (e.TIPDOC == QLatin1String("IE") && !insest.isEmpty() && insest != QLatin1String("ISENTO"))
            Adiciona(r, QStringLiteral("Preencha o campo \"Revenda/Consumidor Final"));
        else {
            e.ISENTO = QStringLiteral("T");
            r.IsentoPadrao = true;
        }
    }
    // ISENTO counts as having no registration, the same as an empty field. The spelling ISENTA is
    // not covered here, only by the contributor rule at the end.
    const bool semInscricao = insest.isEmpty() || insest == QLatin1String("ISENTO");
    // The resale rules apply to domestic partners only, and CLIREVSEMIE set to T lifts both.
    if (e.ISENTO == QLatin1String("F") && e.ESTRAN == QLatin1String("F")) {
        if (semInscricao && e.CLIREVSEMIE != QLatin1String("T") && e.CONTRIBUINTE == QLatin1String("T"))
            Adiciona(r, QStringLiteral("Informe uma \"Inscrição Estadual\" válida para \"Revenda\""));
        if (e.TIPDOC != QLatin1String("IE") && e.CLIREVSEMIE != QLatin1String("T"))
            Adiciona(
                r, QStringLiteral("Tipo de documento para \"Revenda\" deve ser \"IE (Inscrição Estadual)\""));
    }
    // Independent of the resale rules, so one missing registration can give two messages: a
    // domestic contributor marked for resale, without CLIREVSEMIE, gets the one above and this
    // one.
    if (e.CONTRIBUINTE == QLatin1String("T") && (semInscricao || insest == QLatin1String("ISENTA")))
        Adiciona(r, QStringLiteral("Informe uma \"Inscrição Estadual\" válida ou retire a informação de "
                                   "\"Contribuinte de ICMS\""));
}

void RegrasNomes(const TEstadoGravacao& e, TResultadoValidacao& r) {
    // With this option a natural person has the whole name in one field, so the separate name and
    // surname checks give way to the single one further down. Index 0 is needed exactly; with -1
    // the fields are still checked apart.
    const bool unidos = e.UneNomeSobrenome == QLatin1String("T") && e.IndiceTipoPessoa == 0;
    // Index -1, with no person type chosen, gets the wording for a natural person.
    if (!unidos && e.Nome.isEmpty())
        Adiciona(r, e.IndiceTipoPessoa < 1 ? QStringLiteral("Preencha o Nome do Parceiro.")
                                           : QStringLiteral("Preencha a \"Razão Social\" do Parceiro."));
    if (Vazio(e.FLGTIP)) Adiciona(r, QStringLiteral("Preencha o Tipo de pessoa."));
    if (!unidos && e.Sobrenome.isEmpty())
        Adiciona(r, e.IndiceTipoPessoa < 1 ? QStringLiteral("Preencha o Sobrenome do Parceiro.")
                                           : QStringLiteral("Preencha o \"Nome Fantasia\" do Parceiro."));
    if (unidos && Vazio(e.Nome)) Adiciona(r, QStringLiteral("Preencha o \"Nome/Sobrenome\" do Parceiro."));
    const QString inscricao = e.InscricaoDigitada.trimmed();
    // Applies to the first document type only. An empty registration passes, and so does "isento"
    // in any case; ISENTA is refused.
    if (e.IndiceTipoDocumento == 0 && !inscricao.isEmpty() && !EhNumerico(inscricao) &&
        inscricao.toUpper() != QLatin1String("ISENTO"))
        Adiciona(
            r, QStringLiteral("O campo Incrição Estadual deve-se preencher somente com números ou Isento."));
}

void RegrasVinculos(TEstadoGravacao& e, TResultadoValidacao& r) {
    // A linked partner, one under prospection or one with a locked document may be saved without
    // identification.
    if (e.Identificacao.isEmpty() && e.USADOC == QLatin1String("T") && !e.TemVinculo() && !e.EmProspeccao &&
        !e.DocumentoBloqueado)
        Adiciona(r, QStringLiteral("Preencha a Identificação do parceiro."));
    if (e.Pais.isEmpty()) Adiciona(r, QStringLiteral("Preencha o País do parceiro."));
    // For person type 0 the spouse's key must be complete or absent: either half alone is an
    // error. Other person types skip both checks.
    const bool fisica = e.ValorTipoPessoa == QLatin1String("0");
    if (fisica && !e.FilialConjuge.isEmpty() && Vazio(e.CodigoConjuge))
        Adiciona(r, QStringLiteral("Preencha o código do cônjuge."));
    if (fisica && e.FilialConjuge.isEmpty() && !Vazio(e.CodigoConjuge))
        Adiciona(r, QStringLiteral("Preencha a filial do cônjuge."));
    // Half a key is enough to expect a partner; with no name beside it, the link counts as not
    // found.
    if ((!e.FilialVinculo.isEmpty() || !e.CodigoVinculo.isEmpty()) && e.NomeVinculo.isEmpty())
        Adiciona(r, QStringLiteral("O vinculo não pode ser encontrado!"));
    // A guarantor not found is reported as such and is not also compared with the partner's own
    // key.
    if ((!e.FilialFiador.isEmpty() || !e.CodigoFiador.isEmpty()) && e.NomeFiador.isEmpty())
        Adiciona(r, QStringLiteral("O Fiador não pode ser encontrado!"));
    else if (e.FILFIA == e.FILCLI && e.CODFIA == e.CODCLI)
        Adiciona(r, QStringLiteral("O Fiador não pode ser o próprio parceiro!"));
    if (e.FILVIN == e.FILCLI && e.CODVIN == e.CODCLI)
        Adiciona(r, QStringLiteral("O vinculo não pode ser o próprio parceiro!"));
    // The same demand that EscolheFaturamento makes when the form is chosen, repeated here because
    // the link may have been emptied since.
    if (e.FilialVinculo.isEmpty() && e.CodigoVinculo.isEmpty() && e.GLOBAL == QLatin1String("G"))
        Adiciona(r, QStringLiteral(
                        "A forma de faturamento agrupado só pode ser utilizada pra clientes com vínculo!"));
    // entity data only for person type "2"
    if (e.ValorTipoPessoa != QLatin1String("2")) {
        e.DETTIP.clear();
        // ENTISE keeps its value only for person type 2 with DETTIP E. An entity of that kind with
        // ENTISE left empty stays empty here, and RegrasFinais then asks for it; in the other
        // cases F is already filled in.
        e.ENTISE = QStringLiteral("F");
    } else if (e.DETTIP != QLatin1String("E"))
        e.ENTISE = QStringLiteral("F");
}

void RegrasProspeccao(TEstadoGravacao& e, TResultadoValidacao& r) {
    if (e.VLRMIN_PEDCOM < 0)
        Adiciona(r, QStringLiteral("O campo \"Valor Mínimo para Pedido de Compra\" não pode ser negativo!"));
    if (e.EmProspeccao) {
        if (!e.InicioProspeccao.isValid())
            Adiciona(r, QStringLiteral("Informe a data inicial da prospecção!"));
        if (Vazio(e.UsuarioProspeccao))
            Adiciona(r, QStringLiteral("Informe o usuário responsável pela prospecção!"));
        // The end date is optional and may equal the start; the order is compared only when both
        // dates are valid.
        if (e.FimProspeccao.isValid() && e.InicioProspeccao.isValid() && e.FimProspeccao < e.InicioProspeccao)
            Adiciona(r, QStringLiteral("A data de prospecção inicial não pode ser maior que a final!"));
    } else {
        // Outside a prospection its data is wiped from the state, so leftovers from an earlier one
        // are not carried on.
        e.UsuarioProspeccao.clear();
        e.InicioProspeccao = QDate();
        e.FimProspeccao = QDate();
    }
}

void RegrasFinais(TEstadoGravacao& e, TResultadoValidacao& r) {
    if (e.ValorTipoPessoa == QLatin1String("2")) {
        if (e.DETTIP.isEmpty()) Adiciona(r, QStringLiteral("É necessário informar o tipo da entidade."));
        if (e.ENTISE.isEmpty())
            Adiciona(r, QStringLiteral("É necessário informar se a entidade é isenta de impostos."));
    } else
        e.DETTIP.clear();
    // 999999 still has six characters; a code of seven, such as 1000000, means the range is used
    // up.
    if (CodigoParceiro(e.CODCLI).size() > 6)
        Adiciona(r, QStringLiteral(
                        "Código \"999999\" valor máximo disponível atingido. Entre em contato com suporte."));
}

void RegraRemocaoPapeis(bool ParceiroExistente, const std::vector<TPapelCadastro>& Papeis,
                        const std::function<bool(QChar Letra)>& Movimentado, TResultadoValidacao& r) {
    // A new partner has no roles to lose, and with errors already found the save is refused
    // anyway, so the Movimentado callback is not run.
    if (!ParceiroExistente || !r.Erros.isEmpty()) return;
    bool removido = false;
    // A role counts as removed when it was loaded with the partner and is now unmarked. Without
    // such a role no movement is looked up.
    for (const TPapelCadastro& p : Papeis)
        removido = removido || (p.Carregado && !p.Marcado);
    if (!removido) return;
    // Once a role was removed, the unmarked roles are asked about in list order, including one
    // that was not loaded. The first with movements gives the only message.
    for (const TPapelCadastro& p : Papeis)
        if (!p.Marcado && Movimentado(p.Letra)) {
            Adiciona(r, QStringLiteral("Parceiro não pode deixar de ser ") + p.Rotulo + QuebraLinha +
                            QStringLiteral(" pois já foi movimentado!"));
            return;
        }
}

QString VerificaDocumento(const TEstadoGravacao& e) {
    const QString texto = e.Identificacao;
    // The length is that of the trimmed text and counts punctuation too, while the messages quote
    // the text as typed.
    const int n = int(texto.trimmed().size());
    if (e.ESTRAN == QLatin1String("T")) {
        // A foreign document may be empty or have 5 to 20 characters; its content is not checked.
        if ((n >= 1 && n <= 4) || n >= 21) return DocumentoInvalido(texto);
        return {};
    }
    if (e.TemVinculo()) return {};
    // Length and person type must agree: 11 characters for index 0, 14 for a higher one. 14
    // characters for index 0 reach the refusal below, as does an empty text. A locked document
    // skips the CPF check and that refusal, but a 14-character CNPJ is validated even when locked.
    if (e.IndiceTipoPessoa == 0 && n == 11 && !e.DocumentoBloqueado) return ValidaCPF(texto);
    if (e.IndiceTipoPessoa > 0 && n == 14) return ValidaCNPJ(texto);
    if (!e.DocumentoBloqueado) return DocumentoInvalido(texto);
    return {};
}

QString MensagemSaldoBonus(double Saldo) {
    return QStringLiteral(
               "O campo \"Quantidade máxima de bônus\" deve ser igual ou superior ao saldo atual de \"") +
           FormatFloat(QStringLiteral("###,###,###,##0.00"), Saldo) + QStringLiteral("\"!");
}

bool PerguntaAvisos(const TPermissoes& Permissoes, const TResultadoValidacao& r) {
    // The question makes sense only when warnings are all that stands in the way; with errors
    // present, TextoErros lists the warnings along with them.
    return TemPermissao(Permissoes, 1) && r.Erros.isEmpty() && !r.Avisos.isEmpty();
}

QString TextoPerguntaAvisos(const QString& Avisos) {
    // Avisos brings its own leading break, so a gap separates the question from the list.
    return QStringLiteral("Os seguintes campos, apesar de não obrigatórios, são importantes.") + QuebraLinha +
           QStringLiteral("Confirma a gravação mesmo assim?") + QuebraLinha + Avisos;
}

// Empty when there are neither errors nor warnings; warnings alone still give a text.
QString TextoErros(const TResultadoValidacao& r) {
    QString t = r.Erros;
    if (!r.Avisos.isEmpty())
        t += QuebraLinha + QuebraLinha +
             QStringLiteral("Os seguintes campos, apesar de não obrigatórios, são importantes:") + r.Avisos;
    return t;
}

void DesfazIsentoPadrao(TEstadoGravacao& e, const TResultadoValidacao& r) {
    // Clears only a T that RegrasIsento filled in. If it stayed, the next check would take it for
    // the user's own answer and no longer ask for one.
    if (r.IsentoPadrao) e.ISENTO.clear();
}

TConfirmacaoDocumento ConfirmaDocumento(const TEstadoGravacao& e, QString Documento, bool Ativo,
                                        const QString& VALIDA_NUMDOC) {
    TConfirmacaoDocumento c;
    const QString identificacao = e.Identificacao.trimmed();
    // Catches a number that raised no complaint but is practically all zeros: 00000000000 sums to
    // 0 and 00000000001 to 1, while 00000000191 sums to 11 and passes. The text set here only has
    // to be non-empty, to get past the return below.
    if (Documento.isEmpty() && !identificacao.isEmpty()) {
        int soma = 0;
        for (QChar ch : identificacao)
            if (ch.isDigit()) soma += ch.digitValue();
        if (soma <= 1) Documento = QStringLiteral("0");
    }
    if (e.USADOC != QLatin1String("T") || Documento.isEmpty()) return c;
    // Refusal needs all three conditions; if one fails, the user is asked with the text handed in.
    if (VALIDA_NUMDOC == QLatin1String("T") && Ativo && !e.DocumentoBloqueado) {
        c.Acao = TConfirmacaoDocumento::Recusa;
        c.Texto = QStringLiteral("Número de Identificação  (CPF/CNPJ) ") + e.Identificacao +
                  QStringLiteral(" inválido. inválido. Verifique!");
    } else {
        c.Acao = TConfirmacaoDocumento::Pergunta;
        c.Texto = Documento;
    }
    return c;
}

bool DocumentoDuplicado(bool CampoAlterado, bool Encontrado, bool NovoParceiro,
                        const QString& NumdocEncontrado, const QString& DocumentoAnterior) {
    if (!CampoAlterado || !Encontrado) return false;
    // An existing partner may find its own stored row, recognised by the number it had before. If
    // it had 123 and the row found also holds 123, that is no duplicate. A new partner has no
    // earlier number, so whatever is found counts.
    return NovoParceiro || NumdocEncontrado.trimmed() != DocumentoAnterior.trimmed();
}

QString SeparaNomeSobreNome(const QString& Nome, QChar Delimitador, bool Sobrenome, bool Limpa) {
    // Skipping empty parts makes repeated delimiters count as one.
    const QStringList palavras = Nome.trimmed().split(Delimitador, Qt::SkipEmptyParts);
    const int n = int(palavras.size());
    // Limpa decides about a single word: with it "Maria" gives nothing, without it "Maria" is
    // returned as the surname and the first-name part is empty.
    if (n == 0 || (Limpa && n == 1)) return {};
    static const QStringList sufixos = {QStringLiteral("FILHO"),    QStringLiteral("FILHA"),
                                        QStringLiteral("NETO"),     QStringLiteral("NETA"),
                                        QStringLiteral("SOBRINHO"), QStringLiteral("SOBRINHA"),
                                        QStringLiteral("JUNIOR"),   QStringLiteral("JÚNIOR"),
                                        QStringLiteral("JR."),      QStringLiteral("JR")};
    const bool sufixo = sufixos.contains(palavras.last().trimmed().toUpper());
    // Two words ending in a suffix, such as "Carlos Neto", cannot be split, because no surname
    // would remain between first name and suffix.
    if (sufixo && n < 3) return {};
    // A suffix stays with the word before it: "João da Silva Neto" gives "Silva Neto" here and
    // "João da" below, while "Maria Souza" gives "Souza" and "Maria".
    if (Sobrenome) return sufixo ? palavras[n - 2] + QLatin1Char(' ') + palavras[n - 1] : palavras[n - 1];
    return palavras.mid(0, sufixo ? n - 2 : n - 1).join(QLatin1Char(' '));
}

void SeparaNome(const QString& NomeCompleto, QString& NOMCLI, QString& ULTNOM) {
    // Cleared before the full name is read, so NomeCompleto must not be the same string as ULTNOM.
    ULTNOM.clear();
    NOMCLI = NomeCompleto;
    // The strict mode serves as the test whether the name can be split. "Maria" and "Carlos Neto"
    // cannot, so they stay whole in NOMCLI with ULTNOM empty.
    if (SeparaNomeSobreNome(NomeCompleto, QLatin1Char(' '), true, true).isEmpty()) return;
    ULTNOM = SeparaNomeSobreNome(NomeCompleto, QLatin1Char(' '), true, false).trimmed();
    NOMCLI = SeparaNomeSobreNome(NomeCompleto, QLatin1Char(' '), false, false).trimmed();
}
