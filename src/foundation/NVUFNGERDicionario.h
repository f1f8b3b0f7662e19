#pragma once
// Queries built from the data dictionary: the SELECT of a table from its column layout
// (TT_LAY, with domain descriptions and joined values), the detail query of a partner-history
// event, the display formats of numeric layout columns and the custom fields (TP_LAY) of a
// table in a record panel.

#include <QString>
#include <QStringList>

#include <vector>

class TCustomConnection;
class TDataSet;
class TQuery;
class TCustomQuery;
class TUniQuery;
class TStrings;
class TwwRecordViewPanel;

// The SELECT of Tabela from its layout. Prefixo "TD" reads the layout of "D" + Tabela.
// CamposExcluidos: column names joined by "-". Columns whose name or expression holds ":"
// are never selected. A layout that cannot be read stops the caller silently (EAbort).
QString MontaSelectLayout(const QString& Prefixo, const QString& Tabela, const QString& ColunasExtras,
                          const QString& JuncoesExtras, const QString& Condicao,
                          const QString& CamposExcluidos);

// Sets Texto as the statement unless the query already holds it, then opens the query when
// it is closed (the same statement keeps its open result).
void AbreSQL(TCustomQuery* Query, const QString& Texto);

// The detail statement of a partner-history event of Tabela (REC, PAG, IOR, IVE, IPE, ICO ...).
QString MontaSQLDetalheEvento(const QString& Prefixo, const QString& Tabela, const QString& Condicao);
void AbreDetalheEvento(const QString& Prefixo, TCustomQuery* Query, const QString& Tabela,
                       const QString& Condicao);

// Display formats of the numeric layout columns of Tabela present in Query; ColunaNome
// ("NOMCPO" or "NOMUSU") tells how the query names its columns.
void FormataCamposLayout(TQuery* Query, const QString& Tabela, const QString& ColunaNome);
void FormataCamposLayoutUni(TUniQuery* Query, const QString& Tabela, const QString& ColunaNome);
// The same in two parts, for a caller that reads a table's formats once and formats its query
// at every opening: the formats as read, then applied to the columns Query has.
struct TFormatoLayout {
    QString Coluna;
    int Tamanho = 0;
    int Decimais = 0;
};
std::vector<TFormatoLayout> LeFormatosLayout(TCustomConnection* Conexao, const QString& Tabela,
                                             const QString& ColunaNome);
void AplicaFormatosLayout(TCustomQuery* Query, const std::vector<TFormatoLayout>& Formatos);
// The statement those two read the display formats of a table with (parameter CODTAB).
QString SQLFormatosLayout();

// The record panel's lines ("FIELD<TAB>width<TAB>caption<TAB>F") of DataSet's fields, which take
// the labels of TP_LAY; CamposExcluidos holds names each followed by ",". Check-box lines
// ("FIELD;CheckBox;T;F") of the "Y"/"L" custom fields go to TiposControle when given.
QStringList CamposDoPainel(const QString& Tabela, TDataSet* DataSet, const QString& CamposExcluidos,
                           TStrings* TiposControle = nullptr);
// Lists those fields in the panel, which shows only when a field was listed (nv_foundation_ui).
void ConfiguraPainelCampos(const QString& Tabela, TwwRecordViewPanel* Painel, TDataSet* DataSet,
                           const QString& CamposExcluidos, TStrings* TiposControle = nullptr);

// True when TP_LAY marks the custom field as not nullable (names compared in upper case).
bool CampoPersonalizadoObrigatorio(const QString& Tabela, const QString& Campo);

// The name and physical table (TT_ARQ.NOMTAB, PATH) of a table code, on Db; false when the
// dictionary has no such code.
bool TabelaDoDicionario(TCustomConnection* Db, const QString& CodTab, QString& NomTab, QString& Path);
// The caption (TT_LAY.NOMUSU) of a column of the physical table Path, on Db; false when the
// dictionary does not list it.
bool RotuloColunaDicionario(TCustomConnection* Db, const QString& Path, const QString& Coluna,
                            QString& Rotulo);
