/*
 * Fills a grid with stock per warehouse. The column lines that come back with the built statement
 * drive everything after it: they lay out the grid, and their field names pick the columns to
 * format, sum over one pass of the open query and show in the footers.
 */
#include "foundation/NVUFNGEREstoque.h"

#include "foundation/NVUFNGER.h"
#include "foundation/NVUMensagens.h"
#include "platform/DBGrid.h"
#include "platform/Query.h"
#include "platform/SysUtils.h"

#include <map>

void MontaGradeSaldoDepositos(TUniQuery* Query, TwwDBGrid* Grade, const QString& Referencia, bool SoAtivos) {
    try {
        const QStringList colunas = MontaConsultaSaldoDepositos(Query, Referencia, SoAtivos);
        Grade->Selected.Clear();
        for (const QString& c : colunas)
            Grade->Selected.Add(c);
        Query->Open();
        Grade->ApplySelected();

        // the quantities of every warehouse and the pending orders are totalled
        QStringList somados;
        for (const QString& c : colunas) {
            // A column line is tab-separated with the field name first, so a line starting
            // "QTD1<tab>" yields QTD1; LOC columns match no prefix and stay out of the sums.
            const QString campo = c.section(QLatin1Char('\t'), 0, 0);
            if (campo.startsWith(QLatin1String("QTD")) || campo.startsWith(QLatin1String("RES")) ||
                campo.startsWith(QLatin1String("SLD")))
                somados << campo;
        }
        for (const QString& campo : somados)
            if (TField* f = Query->FindField(campo)) FormataCampoNumerico(f, 7, 4);

        // A field absent here reads as 0 below, so an empty result still gives footers of zero.
        std::map<QString, double> totais;
        Query->DisableControls();
        try {
            for (Query->First(); !Query->Eof(); Query->Next())
                for (const QString& campo : somados)
                    if (TField* f = Query->FindField(campo)) totais[campo] += f->AsFloat();
            // The summing loop ends at Eof; this puts the cursor back on the first row.
            Query->First();
        } catch (...) {
            // Controls must be enabled again before the error reaches the outer handler, or the
            // grid would stay frozen.
            Query->EnableControls();
            throw;
        }
        Query->EnableControls();
        for (const QString& campo : somados)
            Grade->SetColumnFooter(campo, FormatFloat(QStringLiteral("#,##0.0000"), totais[campo]));
    } catch (const std::exception& e) {
        Mensagem(QStringLiteral("Ocorreu um erro ao buscar Saldo de Estoque\n\r") +
                     QString::fromUtf8(e.what()),
                 QStringLiteral("Erro"), 0);
    }
}
