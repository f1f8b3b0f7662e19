/*
 * Widget side of the domain look-ups: the free functions forward to the shared instance given by
 * Dominio(), whose member reads the rows with ItensDominio and passes them to
 * PreencheComboDominio, where the combo's behaviour and items are set.
 */
#include "foundation/NVDDOMIN.h"

#include "foundation/NVUFNGER.h"
#include "platform/MapListCombo.h"

void TdmDominio::CarregaComboDominioFiltro(TMapListCombo& Combo, int Tipo, const QString& Filtro,
                                           const TValoresFiltro& Valores) {
    // ItensDominio would give an empty list for such a kind too, but going on would also apply the
    // domain set-up; here only the items are cleared.
    if (!Consulta(Tipo)) {
        Combo.ClearItems();
        return;
    }
    // the combo changes only once the rows are all read
    PreencheComboDominio(Combo, ItensDominio(Tipo, Filtro, Valores));
}

void PreencheComboDominio(TMapListCombo& Combo, const QStringList& Itens) {
    Combo.SetMapList(true);
    Combo.ShowMatchText = true;
    Combo.AutoDropDown = true;
    Combo.CharCase = TEditCharCase::ecNormal;
    Combo.SetItems(Itens);
}

void CarregaComboDominio(TMapListCombo& Combo, int Tipo) {
    Dominio().CarregaComboDominioFiltro(Combo, Tipo, QString());
}

void CarregaComboDominioFiltro(TMapListCombo& Combo, int Tipo, const QString& Filtro) {
    Dominio().CarregaComboDominioFiltro(Combo, Tipo, Filtro);
}

void CarregaComboDominioFiltro(TMapListCombo& Combo, int Tipo, const QString& Filtro,
                               const TValoresFiltro& Valores) {
    Dominio().CarregaComboDominioFiltro(Combo, Tipo, Filtro, Valores);
}

QString DescricaoItemCombo(const QString& Codigo, const TMapListCombo& Combo) {
    return DescricaoItemCombo(Codigo, Combo.Items());
}
