/*
 * Prints the product history's charts as lines, with the base form's template and data.
 */
#include "lookups/NVIHIPRL.h"

TFrmimpLin::TFrmimpLin(TDmhispro& Dm, const QString& Referencia)
    : TFrmimpGraficos(QStringLiteral("FrmimpLin"), QStringLiteral("Imprime Gráficos de Linhas"),
                      QStringLiteral("Quickcharlin"), true, Dm, Referencia),
      Quickcharlin(Relatorio) {}
