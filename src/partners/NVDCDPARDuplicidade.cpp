// The duplicate check the detail grids of the partner registry run after posting a row.
#include "foundation/NVUMensagens.h"
#include "partners/NVDCDPAR.h"

namespace {

// Blanks count as empty, so a key typed as spaces is treated like null.
bool vazio(const TField* f) {
    return f->IsNull() || f->AsString().trimmed().isEmpty();
}

} // namespace

// Returns false when a key or required field is empty, after reverting the row. True means only
// that the comparison ran: a duplicate is reported and reverted, and the result is still true.
bool TdmParceiro::VerificaDuplicidade(TDataSet& DataSet, const QStringList& Chaves,
                                      const QStringList& Obrigatorios, const QString& Assunto) {
    QStringList filtro;
    for (const QString& chave : Chaves) {
        TField* f = DataSet.FieldByName(chave);
        if (vazio(f)) {
            DataSet.RevertRecord();
            return false;
        }
        // the value is quoted, so a text holding an apostrophe compares as typed
        filtro << f->FieldName + QLatin1Char('=') + QuotedStr(f->AsString());
    }
    for (const QString& obrigatorio : Obrigatorios)
        if (vazio(DataSet.FieldByName(obrigatorio))) {
            DataSet.RevertRecord();
            return false;
        }

    DataSet.DisableControls();
    const TBookmark marca = DataSet.GetBookmark();
    const QString filtroAnterior = DataSet.Filter();
    const bool filtradoAntes = DataSet.Filtered();
    const int opcoesAntes = DataSet.FilterOptions;
    int iguais = 0;
    try {
        // Makes an asterisk in the value an ordinary character; otherwise 'Ana*' would also match
        // 'Anabela'.
        DataSet.FilterOptions = foNoPartialCompare;
        DataSet.SetFilter(filtro.join(QStringLiteral(" and ")));
        DataSet.SetFiltered(true);
        for (DataSet.First(); !DataSet.Eof(); DataSet.Next())
            ++iguais;
        DataSet.SetFiltered(false);
        DataSet.FilterOptions = opcoesAntes;
        DataSet.SetFilter(filtroAnterior);
        DataSet.SetFiltered(filtradoAntes);
        // The loop left the cursor at the end, so it must return to the posted row before
        // RevertRecord, which acts on the current one.
        DataSet.GotoBookmark(marca);
    } catch (...) {
        DataSet.FilterOptions = opcoesAntes;
        DataSet.SetFilter(filtroAnterior);
        DataSet.SetFiltered(filtradoAntes);
        DataSet.EnableControls();
        throw;
    }
    // The posted row matches its own filter, so 1 is normal and 2 means another row has the same
    // keys.
    if (iguais > 1) {
        Mensagem(Assunto + QStringLiteral(" já existe! Será apagado."), QStringLiteral("Erro"), 0);
        DataSet.RevertRecord();
    }
    DataSet.FreeBookmark(marca);
    DataSet.EnableControls();
    return true;
}
