#pragma once
// The questions due to a customer on the channels of a call (registration, sale, pre-sale,
// marketing, after-sales, service order), their options, the answers kept while the window is
// open and their write in one transaction. Every answer of one call carries the same time,
// read once from the server.

#include "foundation/NVUUpSQL.h"
#include "platform/Query.h"

#include <QDateTime>
#include <vector>

// The channels of a call: "T" asks for the questionnaires of that channel.
struct TCanaisQuestionario {
    QString RegMkt, RegPre, RegVen, RegCli, RegSAC, RegWor;
};

// One question of the list: the keys of its questionnaire and of the question.
struct TPerguntaQuestionario {
    QString FILQUE, CODQUE, FILPER, CODPER;
    // The list entry: the four keys at their widths (3, 5, 3, 5).
    QString Entrada() const;
    bool operator==(const TPerguntaQuestionario& o) const {
        return FILQUE == o.FILQUE && CODQUE == o.CODQUE && FILPER == o.FILPER && CODPER == o.CODPER;
    }
};

// An answer: the option chosen and its comment.
struct TRespostaQuestionario {
    QString CODOPC, COMENT;
};

class TdmRespQuest {
  public:
    explicit TdmRespQuest(TCustomConnection* Db);
    ~TdmRespQuest();
    TdmRespQuest(const TdmRespQuest&) = delete;
    TdmRespQuest& operator=(const TdmRespQuest&) = delete;

    static constexpr int MaximoPerguntas = 201;

    TQuery qrPerguntas; // the due questions in their order
    TQuery qrOpcoes;    // the options of one question, by CODOPC
    TQuery qrRespCli;   // the answers of this call, cached until written
    TNORVELUpdateSQL updRespCli;

    // ---- the call ----
    QString FilCli, CodCli; // FILCLI left-filled with "0" to 3, CODCLI with blanks to 6
    TCanaisQuestionario Canais;
    QDateTime DATHOR;    // the answer time of this call
    QString FilialAtual; // the working branch the answers are written for

    // Starts a call: the key padded, the channel flags trimmed, the answer time read from the
    // server; the answers of an earlier call are dropped.
    void IniciaChamada(const QString& Filial, const QString& Codigo, const TCanaisQuestionario& Flags);
    bool ClienteExiste();
    // The most questions asked at once (TT_CFG.MAXPER; empty counts as 0).
    int MaximoConfigurado();
    // The due questions (qrPerguntas open) as the list of distinct questions, at most 201.
    std::vector<TPerguntaQuestionario> PerguntasDevidas();
    // The question's row in qrPerguntas made current.
    bool LocalizaPergunta(const TPerguntaQuestionario& Pergunta);
    // qrOpcoes open on the options of the question.
    void AbreOpcoes(const TPerguntaQuestionario& Pergunta);

    // ---- answers ----
    // One chosen option kept in the cache with the question's keys and order.
    void GuardaResposta(const TPerguntaQuestionario& Pergunta, int NUMIQU, const QString& CODOPC,
                        const QString& Comentario);
    // The answers kept for the question, removed from the cache (they are kept again when the
    // page is left).
    std::vector<TRespostaQuestionario> RetiraRespostas(const TPerguntaQuestionario& Pergunta);
    // The lines of the answers whose option requires a comment left empty ("Resposta x da
    // Pergunta n exige comentário!", n the position in the list from 1); Indice gets the list
    // index of the last such answer.
    QStringList ComentariosFaltando(const std::vector<TPerguntaQuestionario>& Lista, int& Indice);
    // Writes the answers in one transaction; an error rolls back and is raised again.
    void GravaRespostas();

  private:
    TCustomConnection* db_;
};
