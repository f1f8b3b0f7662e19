// The program's side of its own modules (platform/BibliotecaTardia.h): each call forwards to the
// module's entry point, found on the first call (the module is loaded then).

#include "platform/BibliotecaTardia.h"
#include "platform/Graficos.h"
#include "platform/Impressoras.h"

// ---- printers ----

QStringList NomesImpressoras() {
    QStringList r;
    // The module writes into this local list through its address; the same pattern serves the
    // other calls that return a text or a struct.
    NV_FUNCAO_TARDIA(ModuloImpressao(), NvNomesImpressoras)(&r);
    return r;
}

QString NomeImpressoraPadrao() {
    QString r;
    NV_FUNCAO_TARDIA(ModuloImpressao(), NvNomeImpressoraPadrao)(&r);
    return r;
}

bool ExisteImpressoraPadrao() {
    return NV_FUNCAO_TARDIA(ModuloImpressao(), NvExisteImpressoraPadrao)();
}

TEscolhaImpressora EscolheImpressora(QWidget* Pai, const QString& NomeDialogo, bool ComIntervaloPaginas,
                                     const std::function<bool(QDialog&)>& Mostra) {
    // Starts as not accepted, with no printer and one copy. The module fills in the printer and
    // copies only after acceptance, so a refused dialog returns these defaults.
    TEscolhaImpressora r;
    // Mostra goes by address and is called before the entry point returns, so the caller's
    // function only has to live through this call.
    NV_FUNCAO_TARDIA(ModuloImpressao(), NvEscolheImpressora)
    (Pai, &NomeDialogo, ComIntervaloPaginas, &Mostra, &r);
    return r;
}

TResultadoImpressao Imprime(const TTrabalhoImpressao& Trabalho) {
    TResultadoImpressao r;
    // The module calls the job's Dialogo and Pinta functions during this call, so whatever they
    // capture must stay alive until it returns.
    NV_FUNCAO_TARDIA(ModuloImpressao(), NvImprime)(&Trabalho, &r);
    return r;
}

// ---- charts ----

QChartView* NovoGrafico(const QString& Nome, const TAparenciaGrafico& Aparencia) {
    // The module's chart pointer is handed back as it comes; the other chart calls take it as
    // their argument.
    return NV_FUNCAO_TARDIA(ModuloGraficos(), NvNovoGrafico)(&Nome, &Aparencia);
}

QWidget* WidgetGrafico(QChartView* Grafico) {
    return NV_FUNCAO_TARDIA(ModuloGraficos(), NvWidgetGrafico)(Grafico);
}

void DesenhaGrafico(QChartView* Grafico, const TGraficoDados& Dados) {
    NV_FUNCAO_TARDIA(ModuloGraficos(), NvDesenhaGrafico)(Grafico, &Dados);
}

void PintaGrafico(QPainter& Pintor, const TAparenciaGrafico& Aparencia, const TGraficoDados& Dados,
                  const QRectF& Alvo, const QSizeF& Pixels) {
    // The references go as addresses, in the order of the parameters; this call needs no chart
    // made by NovoGrafico.
    NV_FUNCAO_TARDIA(ModuloGraficos(), NvPintaGrafico)(&Pintor, &Aparencia, &Dados, &Alvo, &Pixels);
}
