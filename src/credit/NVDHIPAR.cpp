#include "credit/NVDHIPAR.h"

#include "foundation/NVUFNGERDicionario.h"
#include "platform/SysUtils.h"

#include <algorithm>

TdmHistParc* dmHistParc = nullptr;

TdmHistParc::TdmHistParc(TCustomConnection* Db) : db_(Db) {
    Parceiro.SQL.Add(QStringLiteral("SELECT NOMCLI,ULTNOM,NUMDOC,FILCLI,CODCLI"));
    Parceiro.SQL.Add(QStringLiteral("  FROM TV_PAR"));
    Parceiro.SQL.Add(QStringLiteral(" WHERE FILCLI = :FILPAR"));
    Parceiro.SQL.Add(QStringLiteral("   AND CODCLI = :CODPAR"));
    qr_Dev.SQL.Add(QStringLiteral(" SELECT COUNT(*) AS CONTAR  "));
    qr_Dev.SQL.Add(QStringLiteral("  FROM TT_DEV               "));
    qr_Dev.SQL.Add(QStringLiteral("  WHERE  REGEXC IS NULL "));
    qr_Dev.SQL.Add(QStringLiteral("    AND FILCLI = :FILCLI"));
    qr_Dev.SQL.Add(QStringLiteral("    AND CODCLI = :CODCLI"));
    Produto.SQL.Add(QStringLiteral("SELECT IPR.*"));
    Produto.SQL.Add(QStringLiteral("  FROM TV_IPR IPR"));
    Produto.SQL.Add(QStringLiteral(" WHERE IPR.REFPRO = :REFPRO"));
    for (TQuery* q : {&Parceiro, &qr_Dev, &Produto, &DimEventos, &Itens, &Parcelas, &Detalhes}) {
        q->DatabaseName = QStringLiteral("Geral");
        q->SetConnection(Conexao());
    }
}

TCustomConnection* TdmHistParc::Conexao() const {
    return db_ ? db_ : Session().FirstDatabase();
}

std::vector<TDataSet*> TdmHistParc::DataSets() {
    return {&Parceiro, &qr_Dev, &Produto, &DimEventos, &Itens, &Parcelas, &Detalhes};
}

bool TdmHistParc::AbreParceiro(const QString& Filial, const QString& Codigo) {
    Parceiro.Close();
    Parceiro.SetConnection(Conexao());
    Parceiro.ParamByName(QStringLiteral("FILPAR"))->SetAsString(Filial);
    Parceiro.ParamByName(QStringLiteral("CODPAR"))->SetAsString(Codigo);
    Parceiro.Open();
    return !Parceiro.IsEmpty();
}

bool TdmHistParc::Devedor(const QString& Filial, const QString& Codigo) {
    qr_Dev.Close();
    qr_Dev.SetConnection(Conexao());
    qr_Dev.ParamByName(QStringLiteral("FILCLI"))->SetAsString(Filial);
    qr_Dev.ParamByName(QStringLiteral("CODCLI"))->SetAsString(Codigo);
    qr_Dev.Open();
    const bool devedor = qr_Dev.FieldByName(QStringLiteral("CONTAR"))->AsInteger() > 0;
    qr_Dev.Close();
    return devedor;
}

bool TdmHistParc::AbreProduto(const QString& Referencia) {
    Produto.Close();
    Produto.SetConnection(Conexao());
    Produto.ParamByName(QStringLiteral("REFPRO"))->SetAsString(Referencia);
    Produto.Open();
    return !Produto.IsEmpty();
}

void TdmHistParc::AbreEventos(const TComandoSQL& Comando) {
    DimEventos.Close();
    DimEventos.SetConnection(Conexao());
    Comando.AplicaEm(DimEventos);
    DimEventos.Open();
}

void TdmHistParc::FechaEventos() {
    DimEventos.Close();
    Itens.Close();
    Parcelas.Close();
}

void TdmHistParc::AbreDetalhe(TQuery& Query, const QString& Tabela, const QString& Condicao) {
    Query.SetConnection(Conexao());
    AbreDetalheEvento(QStringLiteral("TT"), &Query, Tabela, Condicao);
    FormataCamposLayout(&Query, Tabela, QStringLiteral("NOMUSU"));
    // each column at least as wide as its title and its dates
    for (int i = 0; i < Query.FieldCount(); ++i) {
        TField* f = Query.Fields(i);
        const int titulo = int((f->DisplayLabel.isEmpty() ? f->FieldName : f->DisplayLabel).size()) + 1;
        // a date and time reads whole ("dd/mm/yyyy hh:nn:ss")
        const int minimo = f->DataType == TFieldType::ftDateTime ? 20
                           : f->DataType == TFieldType::ftDate   ? 11
                                                                 : 0;
        const int largura =
            std::max(minimo, f->DisplayWidth > 0 ? f->DisplayWidth : std::clamp(f->Size, 8, 30));
        f->DisplayWidth = std::max(largura, titulo);
    }
}
