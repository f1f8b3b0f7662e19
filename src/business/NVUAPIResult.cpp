/*
 * Reads a service reply into a TAPIResult, whose two parts exist from construction on.
 * TAPIResultHelper finds the object to read, has the other two helpers convert its "controle" and
 * "conteudo" members, and hands the new parts to the result, which frees the ones it held. A reply
 * with no control part becomes the message text as a whole.
 */
#include "business/NVUAPIResult.h"

namespace {
QString semMarca(QString texto) {
    return texto.remove(QLatin1String(kMarcaAborte));
}
const QDateTime kDataZero(QDate(1899, 12, 30), QTime(0, 0));
} // namespace

TAPIResult::TAPIResult()
    : FControle(std::make_unique<TControle>()), FConteudo(std::make_unique<TConteudo>()) {}

TControle* TAPIResult::GetControle() {
    // Empty only after SetControle was given null, since the constructor fills it.
    if (!FControle) FControle = std::make_unique<TControle>();
    return FControle.get();
}

void TAPIResult::SetControle(TControle* controle) {
    // Setting the part already held must do nothing: reset on the same pointer would free it and
    // keep it dangling.
    if (controle != FControle.get()) FControle.reset(controle);
}

void TAPIResult::SetConteudo(TConteudo* conteudo) {
    if (conteudo != FConteudo.get()) FConteudo.reset(conteudo);
}

std::unique_ptr<TControle> TControleHelper::DoJSON(const TJSONValue& objeto) {
    auto c = std::make_unique<TControle>();
    c->Erro = TJSONUtil::LeLogico(&objeto, QStringLiteral("err"), false);
    c->Codigo =
        TEnum::RetornoControleDoCodigo(TJSONUtil::LeTexto(&objeto, QStringLiteral("cod"), QString(), false));
    c->Texto = semMarca(TJSONUtil::LeTexto(&objeto, QStringLiteral("msg"), QString(), false));
    return c;
}

std::unique_ptr<TConteudo> TConteudoHelper::DoJSON(const TJSONValue& objeto, bool ComLivre) {
    auto c = std::make_unique<TConteudo>();
    c->Inteiro = TJSONUtil::LeInt64(&objeto, QStringLiteral("int"), 0);
    c->Texto = TJSONUtil::LeTexto(&objeto, QStringLiteral("str"), QString(), false);
    c->Moeda = TJSONUtil::LeMoeda(&objeto, QStringLiteral("curr"), 0);
    c->Logico = TJSONUtil::LeLogico(&objeto, QStringLiteral("bool"), false);
    c->Data = TJSONUtil::LeDataHora(&objeto, QStringLiteral("date"), kDataZero);
    if (ComLivre) {
        if (const TJSONValue* livre = TJSONUtil::LeObjeto(&objeto, QStringLiteral("livre")))
            c->Livre = *livre;
    }
    return c;
}

std::unique_ptr<TAPIResult> TAPIResultHelper::DoJSON(const TJSONValue& objeto, bool ComConteudo) {
    auto r = std::make_unique<TAPIResult>();
    const TJSONValue* o = TJSONUtil::LeObjeto(&objeto, QStringLiteral("result"));
    if (!o) o = &objeto;
    if (const TJSONValue* controle = TJSONUtil::LeObjeto(o, QStringLiteral("controle"))) {
        r->SetControle(TControleHelper::DoJSON(*controle).release());
    } else {
        // no control part: the whole result is the message, an abort marker anywhere makes it an error
        auto c = std::make_unique<TControle>();
        // The search runs on the generated text, so a marker nested at any depth counts; Texto no
        // longer has it.
        const QString texto = TJSONUtil::Gera(*o);
        c->Texto = semMarca(texto);
        c->Erro = texto.contains(QLatin1String(kMarcaAborte));
        r->SetControle(c.release());
    }
    // Without this part the constructor's empty content stays, with a null Data instead of the
    // 30/12/1899 default used by DoJSON.
    if (ComConteudo) {
        if (const TJSONValue* conteudo = TJSONUtil::LeObjeto(o, QStringLiteral("conteudo")))
            r->SetConteudo(TConteudoHelper::DoJSON(*conteudo, true).release());
    }
    return r;
}
