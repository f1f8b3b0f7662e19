#pragma once
// The plate look-up of the grade search: the head-office middleware's plate service turns a
// plate into a vehicle (brand, model, displacement, years) that fills the application
// filters. No widgets: the dialog fills its combos from what this answers.

#include "foundation/NVUJSONUtil.h"
#include "lookups/NVDLCGRA.h"

#include <QStringList>
#include <memory>

// The vehicle of the last reply.
struct TVeiculoPlaca {
    QString Placa, Cor, Marca, Modelo, Cilindrada;
    int AnoFabricacao = 0, AnoModelo = 0;
};

class TConsultaPlaca {
  public:
    explicit TConsultaPlaca(TdmAchaGra& Dm) : dm_(Dm) {}

    // Host and port of the middleware (GX_CFG) and the branch's CNPJ (TD_FIL), read once for
    // the process; false when one of them is still missing.
    bool LeConfiguracaoMiddleware(const QString& FilialAtual);
    // The JSON body of the request: {"CNPJ": ..., "Placa": ...}.
    TJSONValue MontaDadosPlaca(const QString& Placa) const;
    // Asks the vehicle of the plate. Every failure is shown in the system's words and gives
    // false (the previous vehicle is kept but not returned); a transport failure is raised
    // by the middleware client. True: Veiculo() is the new vehicle.
    bool Consulta(const QString& Placa, const QString& FilialAtual);
    const TVeiculoPlaca* Veiculo() const { return veiculo_.get(); }

    QString Host, Porta, CNPJ;
    qint64 TempoLimite = 60; // seconds

  private:
    TdmAchaGra& dm_;
    std::unique_ptr<TVeiculoPlaca> veiculo_;
};

// The three year fields from the reply: "Ano" the manufacture year (else the model year),
// "Ano Modelo", "Ano Fabricação"; false (fields left empty) when both years are 0.
struct TAnosVeiculo {
    QString Ano, AnoModelo, AnoFabricacao;
};
bool AnosVeiculo(int AnoFabricacao, int AnoModelo, TAnosVeiculo& Anos);

// The item of a combo to select for a text: the first whose description (the text before a
// tab, trimmed) equals it ignoring case, else the last item containing it; -1 when none.
int SelecionaItemCombo(const QStringList& Itens, const QString& Texto);

// The note listed when a brand or model of the reply is not registered.
QString MensagemDadosNaoEncontrados(const QString& Notas);
