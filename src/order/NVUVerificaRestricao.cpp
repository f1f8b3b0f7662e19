/*
 * Confirms a customer by its external code, importing it into the partner registry when it is not
 * there yet, and assembles such codes from single characters. Confirma runs the restriction test,
 * the registry lookup and, if needed, Importa, then leaves the customer in Resultado. On the other
 * path Tecla collects characters in leitura_ until Enter or the timer ends the reading through
 * FimLeitura, and LeituraConcluida gets the code and name. That path only looks the name up: it
 * neither tests restrictions nor imports.
 */
#include "order/NVUVerificaRestricao.h"

#include "foundation/NVUFuncoes.h"
#include "foundation/NVUMensagens.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "platform/Query.h"

namespace {

// The customer columns an import copies from the external register, in the partner registry's names.
const char* const kColunasCliente =
    "NOMCLI, ULTNOM, NUMDOC, DOCCON, DATNAS, ESTCIV, HOMPGE, FLGTIP, INSEST, CODSEX, CATEG1, CATEG2, CATEG3, "
    "DATA01, DATA02, DATA03, DATOPE, IMPRIM, VALOR1, TOTATR, TOTPAR, MAIATR, FILPLA, CODPLA, PORPAD, ULTCOM, "
    "SIGNAT, CONJUG, NASCON, SEXCON, FILVEN, CODVEN, CODEXT, FILVIN, CODVIN, TIPDOC, NOMIMG, ISENHA, SALBON, "
    "ICM_CF";
// Like the list above, this text serves as the columns of both the INSERT and its SELECT, so a
// name added here must exist in TT_END and in TV_CLI_EXT.
const char* const kColunasEndereco =
    "TIPEND, ENDCOB, ENDCOR, NUMDOC, INSEST, ENDERE, COMPLE, CODCEP, CODDDD, "
    "NUMFON, NUMFAX, LOCTRA, REGIAO, CODLOG, FLGNAC, ESTRAN";

const QString kNaoExiste = QStringLiteral("Este Código não existe!");

} // namespace

TClienteVerificado& ClienteVerificado() {
    // One instance for the whole program, made at the first call; a change by one caller is seen
    // by the others.
    static TClienteVerificado c;
    return c;
}

TVerificaRestricao::TVerificaRestricao(TCustomConnection* Db, const QString& Filial)
    : db_(Db), filial_(Filial) {
    timer_.SetInterval(2000);
    // The handler captures this, so the object must stay where it is while the timer can fire.
    // FimLeitura stops the timer and empties leitura_ before LeituraConcluida runs.
    timer_.OnTimer = [this] {
        QString nome;
        const QString codigo = FimLeitura(nome);
        if (LeituraConcluida) LeituraConcluida(codigo, nome);
    };
}

QString TVerificaRestricao::ProximoCodigo() {
    auto q = AbreConsulta(
        db_, {QStringLiteral("SELECT MAX(CLI.CODCLI) AS CODCLI FROM TT_CLI CLI WHERE CLI.FILCLI = :FILCLI")},
        {{QStringLiteral("FILCLI"), filial_}});
    // a branch without customers starts at 1
    const int maior = q->FieldByName(QStringLiteral("CODCLI"))->AsString().trimmed().toInt();
    return PreencheEsquerda(QString::number(maior + 1), QLatin1Char(' '), 6);
}

// On true, Resultado holds the customer; on false it keeps what it held before. FocaCodigo is set
// for an empty code or a refused authorisation, not for a code that does not exist.
bool TVerificaRestricao::Confirma(const QString& Codigo) {
    ClienteImportado = false;
    FocaCodigo = false;
    const QString codigo = Codigo.trimmed();
    if (codigo.isEmpty()) {
        Mensagem(QStringLiteral("Preencha o Código!"), QStringLiteral("Aviso"), 1);
        FocaCodigo = true;
        return false;
    }
    const TValoresSQL chave{{QStringLiteral("CODEXT"), codigo}};
    {
        auto res = AbreConsulta(
            db_, {QStringLiteral("SELECT RES.MOTIVO FROM TV_RES_EXT RES WHERE RES.CODEXT = :CODEXT")}, chave);
        if (!res->IsEmpty()) {
            Mensagem(QStringLiteral("Cliente c/ restrições!\r\n") +
                         res->FieldByName(QStringLiteral("MOTIVO"))->AsString(),
                     QStringLiteral("Aviso"), 1);
            // Without an Autoriza handler the restriction stands, just as when the handler
            // refuses.
            if (!(Autoriza && Autoriza(31))) {
                FocaCodigo = true;
                return false;
            }
        }
    }
    // A lambda because the query runs again after the import; CODEXT is among the copied columns,
    // so the same key finds the new row.
    auto cliente = [&] {
        return AbreConsulta(
            db_,
            {QStringLiteral("SELECT CLI.FILCLI, CLI.CODCLI, CLI.NOMCLI, CLI.ULTNOM FROM TT_CLI CLI"
                            " WHERE CLI.CODEXT = :CODEXT")},
            chave);
    };
    auto cli = cliente();
    if (cli->IsEmpty()) {
        if (!Importa(codigo)) return false;
        cli = cliente();
        if (cli->IsEmpty()) {
            Mensagem(kNaoExiste, QStringLiteral("Aviso"), 1);
            return false;
        }
        // completeness of the imported addresses
        auto enderecos = AbreConsulta(
            db_,
            {QStringLiteral(
                "SELECT COUNT(*) AS FALTA FROM TT_END ENDE WHERE ENDE.FILCLI = :FILCLI AND ENDE.CODCLI = "
                ":CODCLI"
                " AND ENDE.CODFIL = :CODFIL AND (COALESCE(TRIM(ENDE.ENDERE), '') = '' OR"
                " COALESCE(TRIM(ENDE.COMPLE), '') = '' OR COALESCE(TRIM(ENDE.CODCEP), '') = '' OR"
                " COALESCE(TRIM(ENDE.CODDDD), '') = '' OR COALESCE(TRIM(ENDE.NUMFON), '') = '')")},
            {{QStringLiteral("FILCLI"), filial_},
             {QStringLiteral("CODCLI"), cli->FieldByName(QStringLiteral("CODCLI"))->AsString()},
             {QStringLiteral("CODFIL"), filial_}});
        // COUNT gives a row even when nothing matches, so FALTA is read without an empty test.
        if (enderecos->FieldByName(QStringLiteral("FALTA"))->AsInteger() > 0 &&
            Mensagem(QStringLiteral("Completar dados cadastrais?"), QStringLiteral("Atenção"), 3) == mrYes) {
            if (CompletaCadastro)
                CompletaCadastro(cli->FieldByName(QStringLiteral("FILCLI"))->AsString(),
                                 cli->FieldByName(QStringLiteral("CODCLI"))->AsString());
            // Set only when the user agrees to complete the data: an import with full addresses,
            // or a refusal, leaves it false.
            ClienteImportado = true;
        }
    }
    Resultado = {cli->FieldByName(QStringLiteral("FILCLI"))->AsString(),
                 cli->FieldByName(QStringLiteral("CODCLI"))->AsString(),
                 cli->FieldByName(QStringLiteral("NOMCLI"))->AsString(),
                 cli->FieldByName(QStringLiteral("ULTNOM"))->AsString(), ClienteImportado};
    return true;
}

// The external customer and its address into the partner registry, all or nothing.
bool TVerificaRestricao::Importa(const QString& Codigo) {
    // The early returns below leave without Commit, which is what keeps a half-done import from
    // staying. The new number is taken inside the same transaction.
    TTransactionGuard guarda(db_);
    const QString novo = ProximoCodigo();
    const TValoresSQL valores{{QStringLiteral("CODEXT"), Codigo},
                              {QStringLiteral("FILCLI"), filial_},
                              {QStringLiteral("CODCLI"), novo}};
    auto ext = AbreConsulta(
        db_, {QStringLiteral("SELECT EXT.CEPINF FROM TV_CLI_EXT EXT WHERE EXT.CODEXT = :CODEXT")},
        {{QStringLiteral("CODEXT"), Codigo}});
    if (ext->IsEmpty()) {
        Mensagem(kNaoExiste, QStringLiteral("Aviso"), 1);
        return false;
    }
    const QString colunas = QLatin1String(kColunasCliente);
    if (ExecutaSQL(db_,
                   {QStringLiteral("INSERT INTO TT_CLI (FILCLI, CODCLI, ") + colunas + QStringLiteral(")"),
                    QStringLiteral("SELECT :FILCLI, :CODCLI, ") + colunas +
                        QStringLiteral(" FROM TV_CLI_EXT EXT WHERE EXT.CODEXT = :CODEXT")},
                   valores) == 0) {
        Mensagem(kNaoExiste, QStringLiteral("Aviso"), 1);
        return false;
    }
    // the city of the postal code: the municipality whose range starts nearest below it (postal
    // codes compare as digit texts, byte by byte)
    QVariant cidade;
    const QString cep = ext->FieldByName(QStringLiteral("CEPINF"))->AsString().trimmed();
    if (!cep.isEmpty()) {
        // With ranges 100 to 900 and 300 to 400, code 350 lies in both, and the descending order
        // puts the one starting at 300 first.
        auto mun = AbreConsulta(
            db_,
            {QStringLiteral("SELECT MUN.CODIGO FROM TT_MUN MUN"
                            " WHERE MUN.CEPINI COLLATE \"C\" <= :CEP AND MUN.CODCEP COLLATE \"C\" >= :CEP"
                            " ORDER BY MUN.CEPINI DESC")},
            {{QStringLiteral("CEP"), cep}});
        if (!mun->IsEmpty()) cidade = mun->FieldByName(QStringLiteral("CODIGO"))->AsInteger();
    }
    const QString endereco = QLatin1String(kColunasEndereco);
    // The two column lists pair by position and must change together. A null CODCID, from an empty
    // postal code or no matching range, falls back to the external CODCID.
    ExecutaSQL(db_,
               {QStringLiteral("INSERT INTO TT_END (FILCLI, CODCLI, CODFIL, NUMEND, ") + endereco +
                    QStringLiteral(", CODCID, CONTAT, NUMERO, BAIRRO, NOMCID, SIGEST)"),
                QStringLiteral("SELECT :FILCLI, :CODCLI, :FILCLI, 1, ") + endereco +
                    QStringLiteral(
                        ", COALESCE(CAST(:CODCID AS NUMERIC), EXT.CODCID), CONTAT, NUMERO, BAIRRO, NOMCID,"
                        " SIGEST FROM TV_CLI_EXT EXT WHERE EXT.CODEXT = :CODEXT")},
               {{QStringLiteral("CODEXT"), Codigo},
                {QStringLiteral("FILCLI"), filial_},
                {QStringLiteral("CODCLI"), novo},
                {QStringLiteral("CODCID"), cidade}});
    guarda.Commit();
    return true;
}

// OK becomes true only for an Enter outside a reading. The result is false for an Enter and for
// the character that starts a reading, and true for the others, including those collected.
bool TVerificaRestricao::Tecla(QChar Caractere, bool& OK) {
    OK = false;
    const bool enter = Caractere == QLatin1Char('\r') || Caractere == QLatin1Char('\n');
    if (!Lendo()) {
        if (Caractere == QLatin1Char('@') || Caractere == QLatin1Char('%')) {
            // Either start character is stored as @, so FimLeitura needs a single test.
            leitura_ = QStringLiteral("@");
            timer_.SetEnabled(true);
            return false;
        }
        if (enter) {
            OK = true;
            return false;
        }
        return true;
    }
    if (enter) {
        // Enter ends the reading through the timer's own handler, so both ways out do the same,
        // and FimLeitura switches the timer off.
        timer_.OnTimer();
        return false;
    }
    // The timer is not restarted here: the 2 seconds run from the start character.
    leitura_ += Caractere;
    return true;
}

QString TVerificaRestricao::FimLeitura(QString& Nome) {
    timer_.SetEnabled(false);
    // Takes positions 29 to 45, with @ at 0: a reading of 40 characters gives 11, one of 29 or
    // fewer gives none and skips the query.
    const QString codigo = leitura_.startsWith(QLatin1Char('@')) ? leitura_.mid(29, 17) : leitura_;
    leitura_.clear();
    Nome.clear();
    if (!codigo.trimmed().isEmpty()) {
        auto cli = AbreConsulta(
            db_, {QStringLiteral("SELECT CLI.NOMCLI FROM TT_CLI CLI WHERE CLI.CODEXT = :CODEXT")},
            {{QStringLiteral("CODEXT"), codigo.trimmed()}});
        if (!cli->IsEmpty()) Nome = cli->FieldByName(QStringLiteral("NOMCLI"))->AsString();
    }
    // The code goes back untrimmed, and also when no customer has it, with Nome left empty;
    // Confirma trims what it is given.
    return codigo;
}
