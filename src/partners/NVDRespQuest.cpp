/*
 * Runs one questionnaire call for a customer, from choosing the questions to storing the answers.
 * IniciaChamada must come first: it sets the customer key, the channel flags and DATHOR, which the
 * later queries and every stored answer share. PerguntasDevidas then builds the question list,
 * AbreOpcoes shows the options of one question, and GuardaResposta and RetiraRespostas move
 * answers into and out of the cache of qrRespCli. Nothing reaches TT_RQU until GravaRespostas
 * applies that cache. ComentariosFaltando reports missing comments but does not block the write,
 * so the caller has to check its result beforehand.
 */
#include "partners/NVDRespQuest.h"
#include "foundation/NVUFuncoesBanco.h"
#include "foundation/NVUProximoCodigo.h"
#include "platform/Connection.h"

namespace {

TField* campo(TDataSet& ds, const char* nome) {
    return ds.FieldByName(QString::fromLatin1(nome));
}

// The channel columns of a questionnaire, in the order of the call's flags.
const char* const ColunasCanal[] = {"REGMKT", "REGPRE", "REGVEN", "REGCLI", "REGSAC", "REGWOR"};

// The first moment whose answer day is already beyond a period that ended at Limite: an answer
// whose day (without its time) is before Limite was given before this moment.
QDateTime Corte(const QDateTime& Limite) {
    // With a limit of 5 March 14:30 the cut is 6 March 00:00, so an answer given on 5 March at
    // 23:00 still counts as old enough. With a limit of exactly 5 March 00:00 the cut stays there,
    // because 5 March itself is not before it.
    const QDate dia = Limite.time() == QTime(0, 0) ? Limite.date() : Limite.date().addDays(1);
    return QDateTime(dia, QTime(0, 0));
}

} // namespace

QString TPerguntaQuestionario::Entrada() const {
    // Each key is cut or blank-filled on the right, so the entry always has 16 characters and each
    // key starts at a fixed position: 0, 3, 8 and 11.
    return FILQUE.left(3).leftJustified(3) + CODQUE.left(5).leftJustified(5) +
           FILPER.left(3).leftJustified(3) + CODPER.left(5).leftJustified(5);
}

TdmRespQuest::TdmRespQuest(TCustomConnection* Db) : db_(Db) {
    for (TQuery* q : {&qrPerguntas, &qrOpcoes, &qrRespCli})
        q->SetConnection(Db);
    qrPerguntas.Name = QStringLiteral("qrPerguntas");
    qrOpcoes.Name = QStringLiteral("qrOpcoes");
    qrOpcoes.SQL.SetText(QStringLiteral("SELECT * FROM TT_OPC\n"
                                        " WHERE FILPER = :FILPER AND CODPER = :CODPER\n"
                                        " ORDER BY CODOPC"));
    qrRespCli.Name = QStringLiteral("qrRespCli");
    // Filtering on the DATHOR of the call keeps answers given at other times out of the dataset;
    // it mainly supplies the columns into which new answers are appended.
    qrRespCli.SQL.SetText(
        QStringLiteral("SELECT * FROM TT_RQU\n"
                       " WHERE FILCLI = :FILCLI AND CODCLI = :CODCLI AND DATHOR = :DATHOR"));
    qrRespCli.CachedUpdates = true;
    qrRespCli.SetUpdateObject(&updRespCli);
    // One list serves both halves of the INSERT: replacing ", " by ", :" turns "CODFIL, FILCLI"
    // into "CODFIL, :FILCLI", and the first colon comes from "VALUES (:". Keep the separator
    // exactly a comma and one blank, or parameters lose their colon.
    const QString colunas =
        QStringLiteral("CODFIL, FILCLI, CODCLI, FILQUE, CODQUE, FILPER, CODPER, CODOPC, NUMIQU, "
                       "DATHOR, COMENT");
    updRespCli.InsertSQL().SetText(
        QStringLiteral("INSERT INTO TT_RQU (") + colunas + QStringLiteral(")\nVALUES (:") +
        QString(colunas).replace(QStringLiteral(", "), QStringLiteral(", :")) + QLatin1Char(')'));
    // Runs at each Append and reads FilialAtual at that moment, so the branch must be set before
    // the first GuardaResposta.
    qrRespCli.AfterInsert = [this](TDataSet* ds) { campo(*ds, "CODFIL")->SetAsString(FilialAtual); };
}

TdmRespQuest::~TdmRespQuest() {
    // updRespCli is declared after qrRespCli and so is destroyed before it; unlinking here keeps
    // the query from holding a pointer to a dead object.
    qrRespCli.SetUpdateObject(nullptr);
}

void TdmRespQuest::IniciaChamada(const QString& Filial, const QString& Codigo,
                                 const TCanaisQuestionario& Flags) {
    // Branch "1" becomes "001" and customer "123" becomes three blanks and "123". Longer values
    // are not cut. The padded forms are what the queries compare and what the answers store.
    FilCli = Filial.trimmed().rightJustified(3, QLatin1Char('0'));
    CodCli = Codigo.trimmed().rightJustified(6, QLatin1Char(' '));
    Canais = {Flags.RegMkt.trimmed(), Flags.RegPre.trimmed(), Flags.RegVen.trimmed(),
              Flags.RegCli.trimmed(), Flags.RegSAC.trimmed(), Flags.RegWor.trimmed()};
    DATHOR = DataHoraServidor(db_);
    // The parameters are bound here but the query stays closed; GuardaResposta opens it at the
    // first answer, and an inactive query means to the other methods that there are no answers.
    qrRespCli.Close();
    qrRespCli.ParamByName(QStringLiteral("FILCLI"))->SetAsString(FilCli);
    qrRespCli.ParamByName(QStringLiteral("CODCLI"))->SetAsString(CodCli);
    qrRespCli.ParamByName(QStringLiteral("DATHOR"))->SetAsDateTime(DATHOR);
}

bool TdmRespQuest::ClienteExiste() {
    auto q = AbreConsulta(
        db_, {QStringLiteral("SELECT COUNT(*) AS N FROM TT_CLI WHERE FILCLI = :FILCLI AND CODCLI = :CODCLI")},
        {{QStringLiteral("FILCLI"), FilCli}, {QStringLiteral("CODCLI"), CodCli}});
    // COUNT(*) without GROUP BY returns exactly one row, so N can be read without testing for an
    // empty result.
    return campo(*q, "N")->AsInteger() > 0;
}

int TdmRespQuest::MaximoConfigurado() {
    auto q = AbreConsulta(db_, {QStringLiteral("SELECT MAXPER FROM TT_CFG")});
    return q->IsEmpty() ? 0 : campo(*q, "MAXPER")->AsInteger();
}

std::vector<TPerguntaQuestionario> TdmRespQuest::PerguntasDevidas() {
    const int maximo = MaximoConfigurado();
    // RES holds the customer's latest answer to each question, whichever questionnaire it came
    // from; the LEFT JOIN keeps unanswered questions, with ULTRES null. CFG joins through RES, so
    // its columns are null as well for a question never answered.
    QStringList sql{
        QStringLiteral("SELECT PER.FILPER, PER.CODPER, PER.TITPER, PER.MSGPER, PER.OBSPER, PER.MULESC,"),
        QStringLiteral("       QUE.FILQUE, QUE.CODQUE, IQU.NUMIQV"),
        QStringLiteral("  FROM TT_PER PER"),
        QStringLiteral(" INNER JOIN TT_IQU IQU ON IQU.FILPER = PER.FILPER AND IQU.CODPER = PER.CODPER"),
        QStringLiteral(" INNER JOIN TT_QUE QUE ON QUE.FILQUE = IQU.FILQUE AND QUE.CODQUE = IQU.CODQUE"),
        QStringLiteral("  LEFT JOIN (SELECT FILCLI, CODCLI, FILPER, CODPER, MAX(DATHOR) AS ULTRES"),
        QStringLiteral("               FROM TT_RQU"),
        QStringLiteral("              WHERE FILCLI = :FILCLI AND CODCLI = :CODCLI"),
        QStringLiteral("              GROUP BY FILCLI, CODCLI, FILPER, CODPER) RES"),
        QStringLiteral("         ON RES.FILPER = PER.FILPER AND RES.CODPER = PER.CODPER"),
        QStringLiteral("  LEFT JOIN TT_CFG CFG ON CFG.VC_FILCLI = RES.FILCLI AND CFG.VC_CODCLI = RES.CODCLI"),
        QStringLiteral(" WHERE PER.SIGNAT >= 0"),
        QStringLiteral("   AND :HOJE BETWEEN QUE.DATINI AND QUE.DATFIM")};
    const QString flags[] = {Canais.RegMkt, Canais.RegPre, Canais.RegVen,
                             Canais.RegCli, Canais.RegSAC, Canais.RegWor};
    // flags must follow the order of ColunasCanal, as both are read by the same index. Conditions
    // add up: with "T" for RegMkt and RegSAC, a questionnaire needs both REGMKT and REGSAC set to
    // 'T'. Any other flag value adds no condition.
    for (int i = 0; i < 6; ++i)
        if (flags[i] == QLatin1String("T"))
            sql << QStringLiteral("   AND QUE.") + QString::fromLatin1(ColunasCanal[i]) +
                       QStringLiteral(" = 'T'");
    // REPETE 1 asks a question until it has one answer, and 2 asks it again once the last answer
    // is older than its PERIOD; null or any other value asks it every time. A PERIOD outside 0 to
    // 6 makes the CASE null, so the comparison fails and an answered question is not repeated.
    sql << QStringLiteral("   AND (COALESCE(PER.REPETE, 0) NOT IN (1, 2)")
        << QStringLiteral("        OR RES.ULTRES IS NULL")
        << QStringLiteral("        OR (PER.REPETE = 2 AND RES.ULTRES < CASE PER.PERIOD WHEN 0 THEN :CORTE0")
        << QStringLiteral("                                   WHEN 1 THEN :CORTE1 WHEN 2 THEN :CORTE2")
        << QStringLiteral("                                   WHEN 3 THEN :CORTE3 WHEN 4 THEN :CORTE4")
        << QStringLiteral("                                   WHEN 5 THEN :CORTE5 WHEN 6 THEN :CORTE6 END))")
        << QStringLiteral("   AND (COALESCE(QUE.AVISTA, 'T') <> 'F' OR CFG.VC_FILCLI IS NULL)");
    // The 'O' text is a line of the WHERE and must precede ORDER BY, while the 'P' text is
    // appended to the ORDER BY line.
    if (const QString o = ClausulaLimite(maximo, 'O'); !o.isEmpty()) sql << o;
    sql << QStringLiteral(" ORDER BY IQU.NUMIQV, QUE.PRIPER DESC, PER.FORREP DESC, PER.PRIPER DESC") +
               ClausulaLimite(maximo, 'P');
    qrPerguntas.Close();
    qrPerguntas.SQL.SetText(sql.join(QLatin1Char('\n')));
    qrPerguntas.ParamByName(QStringLiteral("FILCLI"))->SetAsString(FilCli);
    qrPerguntas.ParamByName(QStringLiteral("CODCLI"))->SetAsString(CodCli);
    // Today is bound without its time, so a questionnaire whose DATFIM is a plain date is still
    // valid throughout its last day.
    qrPerguntas.ParamByName(QStringLiteral("HOJE"))->SetAsDateTime(QDateTime(DATHOR.date(), QTime(0, 0)));
    // the end of each period counted back from now: half a month, a week, 1, 2, 3, 6, 12 months
    const QDateTime cortes[] = {DATHOR.addDays(-15),  DATHOR.addDays(-7),   DATHOR.addMonths(-1),
                                DATHOR.addMonths(-2), DATHOR.addMonths(-3), DATHOR.addMonths(-6),
                                DATHOR.addMonths(-12)};
    // The array index is the PERIOD value, so the order of cortes must not change. For PERIOD 1 on
    // 20 March at 14:30, seven days back is 13 March 14:30 and the cut is 14 March 00:00: a
    // question answered on the 13th is due again, one answered on the 14th is not.
    for (int i = 0; i < 7; ++i)
        qrPerguntas.ParamByName(QStringLiteral("CORTE%1").arg(i))->SetAsDateTime(Corte(cortes[i]));
    qrPerguntas.Open();

    std::vector<TPerguntaQuestionario> lista;
    for (qrPerguntas.First(); !qrPerguntas.Eof() && int(lista.size()) < MaximoPerguntas; qrPerguntas.Next()) {
        TPerguntaQuestionario p{
            campo(qrPerguntas, "FILQUE")->AsString(), campo(qrPerguntas, "CODQUE")->AsString(),
            campo(qrPerguntas, "FILPER")->AsString(), campo(qrPerguntas, "CODPER")->AsString()};
        // The questionnaire is left out of the comparison, so a question found in two of them is
        // listed once, under the one that sorts first.
        const bool listada = std::any_of(lista.begin(), lista.end(), [&](const TPerguntaQuestionario& o) {
            return o.FILPER == p.FILPER && o.CODPER == p.CODPER;
        });
        if (!listada) lista.push_back(p);
    }
    qrPerguntas.First();
    return lista;
}

bool TdmRespQuest::LocalizaPergunta(const TPerguntaQuestionario& Pergunta) {
    // All four keys are needed, because the rows of qrPerguntas may repeat a question under
    // another questionnaire.
    return qrPerguntas.Locate(QStringLiteral("FILQUE;CODQUE;FILPER;CODPER"),
                              {Pergunta.FILQUE, Pergunta.CODQUE, Pergunta.FILPER, Pergunta.CODPER});
}

void TdmRespQuest::AbreOpcoes(const TPerguntaQuestionario& Pergunta) {
    qrOpcoes.Close();
    qrOpcoes.ParamByName(QStringLiteral("FILPER"))->SetAsString(Pergunta.FILPER);
    qrOpcoes.ParamByName(QStringLiteral("CODPER"))->SetAsString(Pergunta.CODPER);
    qrOpcoes.Open();
}

void TdmRespQuest::GuardaResposta(const TPerguntaQuestionario& Pergunta, int NUMIQU, const QString& CODOPC,
                                  const QString& Comentario) {
    if (!qrRespCli.Active()) qrRespCli.Open();
    // Append fires AfterInsert, which fills CODFIL; the other key columns are set here before Post
    // puts the row in the cache.
    qrRespCli.Append();
    campo(qrRespCli, "FILPER")->SetAsString(Pergunta.FILPER);
    campo(qrRespCli, "CODPER")->SetAsString(Pergunta.CODPER);
    campo(qrRespCli, "FILQUE")->SetAsString(Pergunta.FILQUE);
    campo(qrRespCli, "CODQUE")->SetAsString(Pergunta.CODQUE);
    campo(qrRespCli, "NUMIQU")->SetAsInteger(NUMIQU);
    campo(qrRespCli, "CODOPC")->SetAsString(CODOPC);
    campo(qrRespCli, "FILCLI")->SetAsString(FilCli);
    campo(qrRespCli, "CODCLI")->SetAsString(CodCli);
    campo(qrRespCli, "DATHOR")->SetAsDateTime(DATHOR);
    if (!Comentario.isEmpty()) campo(qrRespCli, "COMENT")->SetAsString(Comentario);
    qrRespCli.Post();
}

std::vector<TRespostaQuestionario> TdmRespQuest::RetiraRespostas(const TPerguntaQuestionario& Pergunta) {
    std::vector<TRespostaQuestionario> r;
    if (!qrRespCli.Active()) return r;
    // Delete makes the following row current, so Next is called only when the row is kept; calling
    // it in both cases would skip a row after each removal. FILQUE is not compared, in line with
    // the list, which holds each question once.
    for (qrRespCli.First(); !qrRespCli.Eof();) {
        if (campo(qrRespCli, "FILPER")->AsString() == Pergunta.FILPER &&
            campo(qrRespCli, "CODPER")->AsString() == Pergunta.CODPER) {
            r.push_back({campo(qrRespCli, "CODOPC")->AsString(), campo(qrRespCli, "COMENT")->AsString()});
            qrRespCli.Delete();
        } else
            qrRespCli.Next();
    }
    return r;
}

QStringList TdmRespQuest::ComentariosFaltando(const std::vector<TPerguntaQuestionario>& Lista, int& Indice) {
    QStringList linhas;
    if (!qrRespCli.Active()) return linhas;
    for (qrRespCli.First(); !qrRespCli.Eof();) {
        // an answer without its question is dropped
        if (campo(qrRespCli, "CODPER")->AsString().trimmed().isEmpty()) {
            qrRespCli.Delete();
            continue;
        }
        TPerguntaQuestionario p;
        p.FILPER = campo(qrRespCli, "FILPER")->AsString();
        p.CODPER = campo(qrRespCli, "CODPER")->AsString();
        const QString opcao = campo(qrRespCli, "CODOPC")->AsString();
        // Two different COMENT columns meet here: the answer's is the text typed, the option's is
        // a number, where 2 makes that text compulsory. The option is looked up only for answers
        // without text.
        if (campo(qrRespCli, "COMENT")->AsString().isEmpty()) {
            auto q = AbreConsulta(db_,
                                  {QStringLiteral("SELECT COMENT FROM TT_OPC WHERE FILPER = :FILPER AND "
                                                  "CODPER = :CODPER AND CODOPC = :CODOPC")},
                                  {{QStringLiteral("FILPER"), p.FILPER},
                                   {QStringLiteral("CODPER"), p.CODPER},
                                   {QStringLiteral("CODOPC"), opcao}});
            if (!q->IsEmpty() && campo(*q, "COMENT")->AsInteger() == 2) {
                // A match at index 2 gives "Pergunta 3" and Indice 2. A question not in Lista
                // gives position 0 and Indice -1. Indice is not touched when no comment is
                // missing, so it has meaning only if lines are returned.
                int posicao = 0;
                for (size_t i = 0; i < Lista.size(); ++i)
                    if (Lista[i].FILPER == p.FILPER && Lista[i].CODPER == p.CODPER) {
                        posicao = int(i) + 1;
                        break;
                    }
                linhas << QStringLiteral("Resposta ") + opcao.trimmed() + QStringLiteral(" da Pergunta ") +
                              QString::number(posicao) + QStringLiteral(" exige comentário!");
                Indice = posicao - 1;
            }
        }
        qrRespCli.Next();
    }
    return linhas;
}

void TdmRespQuest::GravaRespostas() {
    // The query is opened by the first stored answer, so an inactive one means there is nothing to
    // write and no transaction is started.
    if (!qrRespCli.Active()) return;
    // An exception from ApplyUpdates leaves the scope before Commit, and the guard then undoes the
    // rows already inserted.
    TTransactionGuard tx(db_);
    qrRespCli.ApplyUpdates();
    tx.Commit();
}
