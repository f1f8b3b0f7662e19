#pragma once
// The result of a middleware service call: a control part (error flag, result code, message)
// and a content part with the service's typed values and its own object ("livre").

#include "foundation/NVUEnumeradores.h"
#include "foundation/NVUJSONUtil.h"

#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>

// JSON object "controle".
class TControle {
  public:
    QString Texto;                                             // "msg", without the "**ABORTE**" markers
    TEnumRetornoControle Codigo = TEnumRetornoControle::Outro; // "cod"
    bool Erro = false;                                         // "err"
};

// JSON object "conteudo".
class TConteudo {
  public:
    // "livre": the service's own object. A copy held by the content, so it stays valid after
    // the reply it came from is gone.
    std::optional<TJSONValue> Livre;
    QDateTime Data;      // "date"
    qint64 Inteiro = 0;  // "int"
    QString Texto;       // "str"
    bool Logico = false; // "bool"
    qint64 Moeda = 0;    // "curr", ten-thousandths
};

class TAPIResult {
  public:
    TAPIResult();
    TAPIResult(const TAPIResult&) = delete;
    TAPIResult& operator=(const TAPIResult&) = delete;

    // Never absent: an empty control part is created when none is held.
    TControle* GetControle();
    // Takes the part over; the part held before is freed.
    void SetControle(TControle* controle);
    TConteudo* GetConteudo() const { return FConteudo.get(); }
    void SetConteudo(TConteudo* conteudo);

  private:
    std::unique_ptr<TControle> FControle;
    std::unique_ptr<TConteudo> FConteudo;
};

class TControleHelper {
  public:
    TControleHelper() = delete;
    static std::unique_ptr<TControle> DoJSON(const TJSONValue& objeto);
};

class TConteudoHelper {
  public:
    TConteudoHelper() = delete;
    static std::unique_ptr<TConteudo> DoJSON(const TJSONValue& objeto, bool ComLivre);
};

class TAPIResultHelper {
  public:
    TAPIResultHelper() = delete;
    // The reply object, or its member "result" when that is an object.
    static std::unique_ptr<TAPIResult> DoJSON(const TJSONValue& objeto, bool ComConteudo);
};

// The marker the middleware puts in a message of an aborted operation.
inline constexpr const char* kMarcaAborte = "**ABORTE**";
