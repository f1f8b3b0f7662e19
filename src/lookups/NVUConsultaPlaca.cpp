/*
 * Asks the middleware's plate service for a vehicle and turns the JSON reply into a TVeiculoPlaca,
 * with helpers that make filter texts, a combo position and a notice from such data. Consulta
 * checks the plate, completes the settings through LeConfiguracaoMiddleware, sends the request and
 * reads the reply twice, first for its error flag and then for the vehicle object. veiculo_ is
 * replaced only as the last step of a success, so after any failure Veiculo() still gives the
 * earlier vehicle.
 */
#include "lookups/NVUConsultaPlaca.h"

#include "business/NVUAPICadastros.h"
#include "business/NVUClientWS.h"
#include "foundation/NVUMensagens.h"
#include "platform/SysUtils.h"

namespace {
const QString kErro = QStringLiteral("Erro");
const QString kCrLf = QStringLiteral("\r\n");
} // namespace

bool TConsultaPlaca::LeConfiguracaoMiddleware(const QString& FilialAtual) {
    // Once all three values are filled the query is skipped, so a later call with another
    // FilialAtual goes on using the CNPJ already held.
    if (Host.trimmed().isEmpty() || Porta.trimmed().isEmpty() || CNPJ.trimmed().isEmpty()) {
        TComandoSQL c;
        c.Add(QStringLiteral(" SELECT GXC.GX_CFGMIDDLEWARE_HOST, GXC.GX_CFGMIDDLEWARE_PORT, FIL.CGCFIL "));
        c.Add(QStringLiteral("   FROM TD_FIL FIL "));
        c.Add(QStringLiteral("  CROSS JOIN GX_CFG GXC "));
        c.Add(QStringLiteral("  WHERE FIL.CODFIL = :CODFIL"));
        c.Parametro(QStringLiteral("CODFIL"), FilialAtual);
        dm_.Abre(dm_.qrUsoGeral, c);
        // A row found replaces all three values, including those a caller had set; without a row
        // they stay as they were and the final test decides.
        if (!dm_.qrUsoGeral.IsEmpty()) {
            Host = dm_.qrUsoGeral.Fields(0)->AsString().trimmed();
            Porta = dm_.qrUsoGeral.Fields(1)->AsString().trimmed();
            CNPJ = dm_.qrUsoGeral.Fields(2)->AsString().trimmed();
        }
        dm_.qrUsoGeral.Close();
    }
    return !Host.trimmed().isEmpty() && !Porta.trimmed().isEmpty() && !CNPJ.trimmed().isEmpty();
}

TJSONValue TConsultaPlaca::MontaDadosPlaca(const QString& Placa) const {
    TJSONValue o = TJSONValue::object();
    o["CNPJ"] = CNPJ.toStdString();
    o["Placa"] = Placa.toStdString();
    return o;
}

bool TConsultaPlaca::Consulta(const QString& Placa, const QString& FilialAtual) {
    if (Placa.trimmed().isEmpty()) {
        Mensagem(QStringLiteral("Informe uma Placa válida antes de iniciar a busca."),
                 QStringLiteral("Aviso"), 1);
        return false;
    }
    if (!LeConfiguracaoMiddleware(FilialAtual)) {
        Mensagem(
            QStringLiteral("Não foram encontradas as configurações de IP, Porta do Middleware ou Filial."),
            kErro, 0);
        return false;
    }
    QString retorno;
    // The call stands outside the try, so a transport exception reaches the caller as it is and is
    // not reported as an invalid reply.
    TClientWS::Executa(TClientWS::MontaBaseURL(Host, Porta), QLatin1String(kServicoConsultaPlaca),
                       SessaoMiddleware, MontaDadosPlaca(Placa.trimmed()), true, TempoLimite, retorno);
    const QString semObjeto = QStringLiteral("Serviço de Consulta de Placa.") + kCrLf +
                              QStringLiteral("Erro: Objeto não encontrado.");
    try {
        const std::unique_ptr<TAPIResult> r = TClientWS::TrataRetorno(retorno, true);
        if (!r) {
            Mensagem(semObjeto, kErro, 0);
            return false;
        }
        if (r->GetControle()->Erro) {
            Mensagem(QStringLiteral("Houve um erro ao executar o serviço de Consulta de Placa.") + kCrLf +
                         QStringLiteral("Erro: ") + r->GetControle()->Texto,
                     kErro, 0);
            return false;
        }
        const TJSONValue o = TJSONUtil::Interpreta(retorno);
        // The pointer refers into o, which must live until the vehicle has been read. Each level
        // is tested before it is entered, so a reply without result.conteudo.livre ends in the
        // not-found message.
        const TJSONValue* livre = nullptr;
        if (o.is_object() && o.contains("result") && o["result"].is_object() &&
            o["result"].contains("conteudo") && o["result"]["conteudo"].is_object() &&
            o["result"]["conteudo"].contains("livre"))
            livre = &o["result"]["conteudo"]["livre"];
        if (!livre || livre->is_null()) {
            Mensagem(semObjeto, kErro, 0);
            return false;
        }
        // A null "livre" means no vehicle and returns false above; a text or number there is a
        // malformed reply, and this exception takes it to the handler below.
        if (!livre->is_object()) throw Exception(QStringLiteral("o veículo não é um objeto JSON"));
        std::unique_ptr<TRetornoConsultaPlacaVeiculo> v = TRetornoConsultaPlacaVeiculoHelper::DoJSON(livre);
        if (!v) {
            Mensagem(semObjeto, kErro, 0);
            return false;
        }
        veiculo_ = std::make_unique<TVeiculoPlaca>(TVeiculoPlaca{
            v->Placa, v->Cor, v->Marca, v->Modelo, v->Cilindrada, v->AnoFabricacao, v->AnoModelo});
        return true;
    } catch (const std::exception& e) {
        // The system's own exceptions carry their text in Message; others offer only what().
        const auto* ex = dynamic_cast<const Exception*>(&e);
        Mensagem(QStringLiteral("Serviço não retornou uma resposta válida.") + kCrLf +
                     QStringLiteral("Erro: ") + (ex ? ex->Message : QString::fromLocal8Bit(e.what())) +
                     kCrLf + QStringLiteral("Por favor, tente novamente mais tarde."),
                 kErro, 0);
        // An unreadable reply does not return false like the failures above: after the message
        // EAbort is raised, so callers must let it pass or catch it.
        throw EAbort();
    }
}

bool AnosVeiculo(int AnoFabricacao, int AnoModelo, TAnosVeiculo& Anos) {
    // On false Anos is left untouched. With 0 and 2015 the result is Ano "2015", AnoModelo "2015"
    // and AnoFabricacao "0", since only Ano falls back to the other year.
    if (AnoFabricacao <= 0 && AnoModelo <= 0) return false;
    Anos.Ano = QString::number(AnoFabricacao > 0 ? AnoFabricacao : AnoModelo);
    Anos.AnoModelo = QString::number(AnoModelo);
    Anos.AnoFabricacao = QString::number(AnoFabricacao);
    return true;
}

int SelecionaItemCombo(const QStringList& Itens, const QString& Texto) {
    int escolhido = -1;
    for (int i = 0; i < Itens.size(); ++i) {
        // This weaker match respects case, looks at the whole item including what follows the tab,
        // and is overwritten by later ones. For "Gol" among "Gol Plus" and "GOL" it notes 0, then
        // the equality test returns 1. An empty text is contained in every item, so without a
        // blank description the last item wins.
        if (Itens[i].contains(Texto)) escolhido = i;
        const QString descricao = Itens[i].section(QLatin1Char('\t'), 0, 0).trimmed();
        if (descricao.compare(Texto.trimmed(), Qt::CaseInsensitive) == 0) return i;
    }
    return escolhido;
}

QString MensagemDadosNaoEncontrados(const QString& Notas) {
    return QStringLiteral("Dados do veículo não encontrados na base.") + kCrLf +
           QStringLiteral("O(s) seguinte(s) dado(s) não foi/foram cadastrado(s):") + kCrLf + Notas;
}
